// Guarded calls: hardware faults become exception codes and records, and the process lives on.
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <setjmp.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

#include "seh.h"

namespace test_seh {

volatile int g_sink;

// The faults take their target through the context so the compiler cannot see the fault coming.
void WriteTo(void* address) { *static_cast<volatile int*>(address) = 1; }
void ReadFrom(void* address) { g_sink = *static_cast<volatile int*>(address); }
void DivideBy(void* divisor) { g_sink = g_sink / *static_cast<volatile int*>(divisor); }
void Trap(void*) { __builtin_trap(); }
void Nothing(void*) {}

// A page with no file behind it: touching it raises SIGBUS.
void* BeyondEndOfFile()
{
    static void* page = [] {
        int fd = memfd_create("rk-seh-test", 0);
        void* p = mmap(nullptr, size_t(sysconf(_SC_PAGESIZE)), PROT_READ, MAP_SHARED, fd, 0);
        close(fd);
        return p;
    }();
    return page;
}

struct FaultCase {
    const char* what;
    void (*fn)(void*);
    void* context;
    DWORD code;
    DWORD parameters;
    ULONG_PTR written;  // ExceptionInformation[0]
    std::optional<ULONG_PTR> address;  // ExceptionInformation[1], when it is checked
};

std::vector<FaultCase> FaultCases()
{
    static int zero = 0;
    void* bus = BeyondEndOfFile();
    return {
        {"null write", WriteTo, nullptr, EXCEPTION_ACCESS_VIOLATION, 2, 1, 0},
        {"low read", ReadFrom, reinterpret_cast<void*>(0x10), EXCEPTION_ACCESS_VIOLATION, 2, 0, 0x10},
        {"divide by zero", DivideBy, &zero, EXCEPTION_INT_DIVIDE_BY_ZERO, 0, 0, 0},
        {"trap", Trap, nullptr, EXCEPTION_ILLEGAL_INSTRUCTION, 0, 0, 0},
        // The user-mode emulator that runs the i386 tests reports this address one page high; the
        // address is read by the same code for both kinds of fault, so checking it above suffices.
        {"read past end of file", ReadFrom, bus, EXCEPTION_IN_PAGE_ERROR, 2, 0, std::nullopt},
    };
}

void ExpectFaults()
{
    for (const FaultCase& c : FaultCases()) {
        SCOPED_TRACE(c.what);
        EXCEPTION_RECORD record;
        memset(&record, 0xCC, sizeof record);
        ASSERT_EQ(RunGuarded(c.fn, c.context, &record), c.code);
        EXPECT_EQ(record.ExceptionCode, c.code);
        EXPECT_EQ(record.ExceptionFlags, 0u);
        EXPECT_EQ(record.ExceptionRecord, nullptr);
        EXPECT_NE(record.ExceptionAddress, nullptr);
        ASSERT_EQ(record.NumberParameters, c.parameters);
        if (c.parameters) {
            EXPECT_EQ(record.ExceptionInformation[0], c.written);
            if (c.address) {
                EXPECT_EQ(record.ExceptionInformation[1], *c.address);
            }
        }
    }
}

TEST(Seh, FaultsBecomeCodesAndRecordsRepeatedly)
{
    // Twice: the handlers stay in place and the signal mask is restored after each recovery.
    ExpectFaults();
    ExpectFaults();
    EXPECT_EQ(RunGuarded(Nothing, nullptr, nullptr), 0u);
    EXPECT_EQ(RunGuarded(WriteTo, nullptr, nullptr), EXCEPTION_ACCESS_VIOLATION);  // record is optional
    EXPECT_EQ(RunGuarded(nullptr, nullptr, nullptr), STATUS_INVALID_PARAMETER);
}

TEST(Seh, GuardsBelongToTheirThread)
{
    std::thread worker([] { ExpectFaults(); });
    worker.join();
    ExpectFaults();
}

struct Nesting {
    DWORD innerFault = 0xFFFFFFFF;
    DWORD innerClean = 0xFFFFFFFF;
    bool continued = false;
};

void Outer(void* context)
{
    auto* nesting = static_cast<Nesting*>(context);
    nesting->innerFault = RunGuarded(Trap, nullptr, nullptr);
    nesting->innerClean = RunGuarded(Nothing, nullptr, nullptr);
    nesting->continued = true;
    WriteTo(nullptr);  // now the outer guard's fault
}

TEST(Seh, NestedGuardsCatchTheirOwnFaults)
{
    Nesting nesting;
    EXCEPTION_RECORD record{};
    EXPECT_EQ(RunGuarded(Outer, &nesting, &record), EXCEPTION_ACCESS_VIOLATION);
    EXPECT_EQ(nesting.innerFault, EXCEPTION_ILLEGAL_INSTRUCTION);
    EXPECT_EQ(nesting.innerClean, 0u);
    EXPECT_TRUE(nesting.continued);
    EXPECT_EQ(record.ExceptionInformation[0], 1u);
}

// A SIGILL handler installed before any guard, as an application's own handler would be.
sigjmp_buf g_previousJump;
volatile sig_atomic_t g_previousSignal;
void PreviousHandler(int sig, siginfo_t*, void*)
{
    g_previousSignal = sig;
    siglongjmp(g_previousJump, 1);
}
const bool g_previousInstalled = [] {
    struct sigaction action = {};
    action.sa_sigaction = PreviousHandler;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGILL, &action, nullptr) == 0;
}();

TEST(Seh, FaultsOutsideGuardsReachThePreviousHandler)
{
    ASSERT_TRUE(g_previousInstalled);
    ASSERT_EQ(RunGuarded(Nothing, nullptr, nullptr), 0u);  // the guards' handlers are in place now
    g_previousSignal = 0;
    if (sigsetjmp(g_previousJump, 1) == 0)
        Trap(nullptr);
    EXPECT_EQ(g_previousSignal, SIGILL);
    // Inside a guard the guard still comes first.
    EXPECT_EQ(RunGuarded(Trap, nullptr, nullptr), EXCEPTION_ILLEGAL_INSTRUCTION);
}

void RaiseSegv(void*) { raise(SIGSEGV); }

TEST(SehDeathTest, UnguardedAndSentSignalsKeepTheirDefaultAction)
{
    ASSERT_EQ(RunGuarded(Nothing, nullptr, nullptr), 0u);
    // After guards have come and gone, a fault outside them ends the process as it would without them.
    EXPECT_EXIT(WriteTo(nullptr), ::testing::KilledBySignal(SIGSEGV), "");
    // A signal sent by raise() is not a fault, even inside a guard.
    EXPECT_EXIT(RunGuarded(RaiseSegv, nullptr, nullptr), ::testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
