// Guarded calls over signal handlers and sigsetjmp/siglongjmp. Each thread keeps a stack of its guards
// (thread-local, linked through the guards on the callers' stacks); the process-wide handlers look at
// the faulting thread's innermost guard only.
#include "seh.h"

#include <csignal>
#include <iterator>
#include <mutex>
#include <setjmp.h>
#include <ucontext.h>

namespace {

struct Guard {
    sigjmp_buf jump;
    EXCEPTION_RECORD record;
    Guard* outer;
};

// The thread's innermost guard. Touched by RunGuarded before any guarded code runs, so the handler's
// read inside a guard never has to allocate the thread's block of thread-local storage.
thread_local Guard* t_guard = nullptr;

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_previous[std::size(kSignals)];

const struct sigaction& PreviousAction(int sig)
{
    size_t i = 0;
    while (kSignals[i] != sig)
        ++i;
    return g_previous[i];
}

DWORD FloatingPointCode(int siCode)
{
    static constexpr struct {
        int siCode;
        DWORD code;
    } kCodes[] = {
        {FPE_INTDIV, EXCEPTION_INT_DIVIDE_BY_ZERO},  {FPE_INTOVF, EXCEPTION_INT_OVERFLOW},
        {FPE_FLTDIV, EXCEPTION_FLT_DIVIDE_BY_ZERO},  {FPE_FLTOVF, EXCEPTION_FLT_OVERFLOW},
        {FPE_FLTUND, EXCEPTION_FLT_UNDERFLOW},       {FPE_FLTRES, EXCEPTION_FLT_INEXACT_RESULT},
        {FPE_FLTINV, EXCEPTION_FLT_INVALID_OPERATION}, {FPE_FLTSUB, EXCEPTION_ARRAY_BOUNDS_EXCEEDED},
    };
    for (const auto& row : kCodes)
        if (row.siCode == siCode)
            return row.code;
    return EXCEPTION_FLT_INVALID_OPERATION;
}

void Describe(int sig, const siginfo_t* info, const ucontext_t* context, EXCEPTION_RECORD* record)
{
    *record = EXCEPTION_RECORD{};
#if defined(__x86_64__)
    const greg_t pc = context->uc_mcontext.gregs[REG_RIP];
#elif defined(__i386__)
    const greg_t pc = context->uc_mcontext.gregs[REG_EIP];
#else
#error "instruction pointer of this processor"
#endif
    record->ExceptionAddress = reinterpret_cast<PVOID>(pc);
    switch (sig) {
    case SIGSEGV:
    case SIGBUS:
        record->ExceptionCode = sig == SIGSEGV ? EXCEPTION_ACCESS_VIOLATION : EXCEPTION_IN_PAGE_ERROR;
        record->NumberParameters = 2;
        // Bit 1 of the page-fault error code is set for a write.
        record->ExceptionInformation[0] = (context->uc_mcontext.gregs[REG_ERR] & 2) ? 1 : 0;
        record->ExceptionInformation[1] = reinterpret_cast<ULONG_PTR>(info->si_addr);
        break;
    case SIGFPE:
        record->ExceptionCode = FloatingPointCode(info->si_code);
        break;
    default:
        record->ExceptionCode = EXCEPTION_ILLEGAL_INSTRUCTION;
        break;
    }
}

// Behaves as if our handler were not installed.
void Chain(int sig, siginfo_t* info, void* context)
{
    const struct sigaction& previous = PreviousAction(sig);
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(sig, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(sig);
    } else if (info->si_code > 0 || previous.sa_handler == SIG_DFL) {
        // The default action ends the process: a fault meets it when its instruction runs again, a sent
        // signal once this handler returns and unblocks it. A fault cannot be ignored, so SIG_IGN gives
        // the default too, as the kernel does.
        signal(sig, SIG_DFL);
        if (info->si_code <= 0)
            raise(sig);
    }
}

void OnFault(int sig, siginfo_t* info, void* context)
{
    Guard* guard = t_guard;
    if (guard && info->si_code > 0) {  // raised by the processor, not sent by kill() or raise()
        Describe(sig, info, static_cast<const ucontext_t*>(context), &guard->record);
        t_guard = guard->outer;
        siglongjmp(guard->jump, 1);
    }
    Chain(sig, info, context);
}

void InstallHandlers()
{
    struct sigaction ours = {};
    ours.sa_sigaction = OnFault;
    ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&ours.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        // Read the previous action before replacing it, so a fault racing the install chains correctly.
        sigaction(kSignals[i], nullptr, &g_previous[i]);
        sigaction(kSignals[i], &ours, nullptr);
    }
}

// Runs fn under guard; false when a fault ended it. Kept out of line so that sigsetjmp's frame holds
// nothing of RunGuarded's that the jump could leave stale.
__attribute__((noinline)) bool CallUnderGuard(Guard& guard, void (*fn)(void*), void* context)
{
    if (sigsetjmp(guard.jump, 1) != 0)
        return false;  // the handler already popped the guard
    t_guard = &guard;
    fn(context);
    t_guard = guard.outer;
    return true;
}

}  // namespace

extern "C" DWORD RunGuarded(void (*fn)(void* context), void* context, EXCEPTION_RECORD* record)
{
    if (!fn)
        return STATUS_INVALID_PARAMETER;
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);

    Guard guard;
    guard.outer = t_guard;
    if (CallUnderGuard(guard, fn, context))
        return 0;
    if (record)
        *record = guard.record;
    return guard.record.ExceptionCode;
}
