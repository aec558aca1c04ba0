// Hook chains. A chain run works on a copy of the chain taken when it starts, so hooks added meanwhile
// wait for the next message and hooks removed meanwhile are skipped through their `removed` flag. Runs
// nest (a hook may spin an event loop that retrieves the next message), so each thread keeps a stack of
// its runs and CallNextHookEx continues the innermost one, which is the one its caller belongs to.
//
// Once UnhookWindowsHookEx returns, no other thread is calling the procedure or about to: a run counts
// itself in the hook before it looks at `removed`, and removal waits until the count is down to the
// calls of the removing thread itself (which may remove a hook from inside it). So the module that
// holds the procedure may go once it has removed its hooks.
#include "user/hook_chain.h"

#include <cxxabi.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "kernel.h"
#include "kernel/thread_registry.h"
#include "user/window_registry.h"

namespace rk {
namespace {

struct ChainRun {
    std::vector<std::shared_ptr<Hook>> hooks;
    size_t next = 0;
};

thread_local std::vector<ChainRun*> t_runs;
// The hooks whose procedures this thread is inside, innermost last.
thread_local std::vector<const Hook*> t_inside;

std::mutex& CallsLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

std::condition_variable& CallsDone()
{
    static auto* done = new std::condition_variable;
    return *done;
}

// A run's use of one hook, from before it looks at `removed` to the procedure's return.
class HookCall {
public:
    explicit HookCall(Hook& hook) : m_hook(hook) { ++m_hook.calls; }
    ~HookCall()
    {
        if (--m_hook.calls == 0 && m_hook.removed) {
            std::lock_guard<std::mutex> guard(CallsLock());  // the remover is waiting or about to check
            CallsDone().notify_all();
        }
    }
    HookCall(const HookCall&) = delete;
    HookCall& operator=(const HookCall&) = delete;

private:
    Hook& m_hook;
};

class Inside {
public:
    explicit Inside(const Hook& hook) { t_inside.push_back(&hook); }
    ~Inside() { t_inside.pop_back(); }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;
};

// Waits until only the calling thread's own calls of the removed hook are left.
void AwaitOtherCalls(const Hook& hook)
{
    const int own = static_cast<int>(std::count(t_inside.begin(), t_inside.end(), &hook));
    std::unique_lock<std::mutex> lock(CallsLock());
    CallsDone().wait(lock, [&] { return hook.calls <= own; });
}

class ActiveRun {
public:
    explicit ActiveRun(ChainRun* run) { t_runs.push_back(run); }
    ~ActiveRun() { t_runs.pop_back(); }
    ActiveRun(const ActiveRun&) = delete;
    ActiveRun& operator=(const ActiveRun&) = delete;
};

// Calls the next live hook. A hook that throws before passing the message on is taken as one that
// returned 0 without calling the next, and the chain goes on past it; one that throws after passing it
// on has had the rest of the chain run, and its result is 0. A thread that ends inside a hook (ExitThread,
// cancellation) unwinds through here and must not be stopped.
LRESULT CallNext(ChainRun& run, int code, WPARAM wParam, LPARAM lParam)
{
    while (run.next < run.hooks.size()) {
        Hook& hook = *run.hooks[run.next++];
        HookCall call(hook);
        if (hook.removed)
            continue;
        const size_t after = run.next;
        try {
            Inside inside(hook);
            return hook.proc(code, wParam, lParam);
        } catch (abi::__forced_unwind&) {
            throw;
        } catch (...) {
            if (run.next != after)
                return 0;
        }
    }
    return 0;
}

}  // namespace

LRESULT RunHookChain(int idHook, int code, WPARAM wParam, LPARAM lParam)
{
    ChainRun run;
    run.hooks = CurrentThreadChain(HookChainIndex(idHook));
    if (run.hooks.empty())
        return 0;
    ActiveRun active(&run);
    return CallNext(run, code, wParam, lParam);
}

}  // namespace rk

HHOOK SetWindowsHookExW(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD dwThreadId)
{
    rk::TouchCurrentThread();
    const int chain = rk::HookChainIndex(idHook);
    if (chain < 0) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    if (!lpfn) {
        SetLastError(ERROR_INVALID_FILTER_PROC);
        return nullptr;
    }
    static std::atomic<uintptr_t> nextId{1};
    auto hook = std::make_shared<rk::Hook>(nextId++, lpfn);
    rk::AwaitApplicationStart();  // the application thread may not have registered itself yet
    const bool installed = dwThreadId != 0 && rk::WithQueueThread(dwThreadId, [&](rk::ThreadRecord& record) {
        auto& hooks = record.chains[chain];
        hooks.insert(hooks.begin(), hook);
    });
    if (!installed) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return reinterpret_cast<HHOOK>(hook->id);
}

LRESULT CallNextHookEx(HHOOK, int nCode, WPARAM wParam, LPARAM lParam)
{
    if (rk::t_runs.empty())
        return 0;
    return rk::CallNext(*rk::t_runs.back(), nCode, wParam, lParam);
}

BOOL UnhookWindowsHookEx(HHOOK hhk)
{
    const auto id = reinterpret_cast<uintptr_t>(hhk);
    std::shared_ptr<rk::Hook> removed;
    if (id != 0) {
        rk::FindInThreads([id, &removed](rk::ThreadRecord& record) {
            for (auto& hooks : record.chains)
                for (auto it = hooks.begin(); it != hooks.end(); ++it)
                    if ((*it)->id == id) {
                        removed = *it;
                        removed->removed = true;
                        hooks.erase(it);
                        return true;
                    }
            return false;
        });
    }
    if (!removed) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    rk::AwaitOtherCalls(*removed);  // outside the registry's lock: the calls may need it to finish
    return TRUE;
}
