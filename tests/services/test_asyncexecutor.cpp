// Threads of the framework's own: fire-and-forget calls, periodic workers, COM waits and the message
// filter of a single-threaded apartment.
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "asyncexecutor.h"
#include "comwaits.h"
#include "kernel.h"
#include "periodicworker.h"

namespace test_asyncexecutor {

struct ThreadSeen {
    std::atomic<DWORD> thread{0};
    std::string name;
};

void RecordThread(void* data)
{
    auto* seen = static_cast<ThreadSeen*>(data);
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    seen->name = name;
    seen->thread = GetCurrentThreadId();
}

void ThrowAway(void*) { throw std::runtime_error("thrown on the executor's thread"); }

TEST(RunAsync, RunsOnANamedThreadOfItsOwn)
{
    ThreadSeen seen;
    HANDLE thread = reinterpret_cast<HANDLE>(1);
    const DWORD id = RunAsync(RecordThread, &seen, &thread);
    ASSERT_NE(id, 0u);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForHandle(thread, INFINITE), 0u);
    CloseHandle(thread);
    EXPECT_EQ(seen.thread, id);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(seen.name, "lvAsyncMethodEx");

    // An exception ends the function only.
    ASSERT_NE(RunAsync(ThrowAway, nullptr, &thread), 0u);
    EXPECT_EQ(WaitForHandle(thread, INFINITE), 0u);
    CloseHandle(thread);

    thread = reinterpret_cast<HANDLE>(1);
    EXPECT_EQ(RunAsync(nullptr, nullptr, &thread), 0u);
    EXPECT_EQ(thread, nullptr);
    // Linked into this program, the code's module is the program, which needs no pin.
    EXPECT_EQ(PinThisModule(), nullptr);
}

TEST(PeriodicWorker, RefusesBadArguments)
{
    CPeriodicWorker* worker = reinterpret_cast<CPeriodicWorker*>(1);
    const PeriodicCallback callback = [](void*) {};
    EXPECT_FALSE(CreatePeriodicWorker(callback, nullptr, INFINITE, &worker));
    EXPECT_EQ(worker, nullptr);
    worker = reinterpret_cast<CPeriodicWorker*>(1);
    EXPECT_FALSE(CreatePeriodicWorker(nullptr, nullptr, 10, &worker));
    EXPECT_EQ(worker, nullptr);
    EXPECT_FALSE(CreatePeriodicWorker(callback, nullptr, 10, nullptr));
    StopPeriodicWorker(&worker);  // a null worker: nothing
    StopPeriodicWorker(nullptr);
}

// What a worker's callback did, and what it is to do on its third run.
struct Ticks {
    enum class OnThird { Signal, StopItself, Throw };
    OnThird onThird;
    std::atomic<int> count{0};
    std::atomic<bool> stopReturned{false};
    CPeriodicWorker* worker = nullptr;
    HANDLE third = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Set once the test holds the worker's thread: until then the worker cannot stop itself, so neither
    // the worker nor its thread is gone before the test reads them, however late it is scheduled.
    HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~Ticks()
    {
        CloseHandle(third);
        CloseHandle(started);
    }

    static void Tick(void* data)
    {
        auto* ticks = static_cast<Ticks*>(data);
        WaitForHandle(ticks->started, INFINITE);
        if (++ticks->count != 3)
            return;
        switch (ticks->onThird) {
        case OnThird::Signal:
            break;
        case OnThird::StopItself:
            StopPeriodicWorker(&ticks->worker);
            ticks->stopReturned = ticks->worker == nullptr;
            break;
        case OnThird::Throw:
            SetEvent(ticks->third);
            throw std::runtime_error("callback failed");
        }
        SetEvent(ticks->third);
    }
};

// Stopped from outside, from inside its callback, or after its callback threw: the stop never blocks for
// ever, and no call comes after the worker's thread has ended.
TEST(PeriodicWorker, StopsFromOutsideAndFromInsideItsCallback)
{
    const struct {
        const char* name;
        Ticks::OnThird onThird;
    } cases[] = {
        {"stopped from outside", Ticks::OnThird::Signal},
        {"stopped from inside its callback", Ticks::OnThird::StopItself},
        {"callback threw", Ticks::OnThird::Throw},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ticks ticks{c.onThird};
        ASSERT_TRUE(CreatePeriodicWorker(Ticks::Tick, &ticks, 1, &ticks.worker));
        ASSERT_NE(ticks.worker, nullptr);
        HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, ticks.worker->ThreadId());
        ASSERT_NE(thread, nullptr);
        SetEvent(ticks.started);
        ASSERT_EQ(WaitForHandle(ticks.third, INFINITE), 0u);
        if (c.onThird != Ticks::OnThird::StopItself) {
            CPeriodicWorker* held = ticks.worker;  // the callback does not touch it in these cases
            StopPeriodicWorker(&held);
            EXPECT_EQ(held, nullptr);
        }
        EXPECT_EQ(WaitForHandle(thread, INFINITE), 0u);
        CloseHandle(thread);
        const int count = ticks.count;
        EXPECT_GE(count, 3);
        if (c.onThird != Ticks::OnThird::Signal) {
            EXPECT_EQ(count, 3) << "the loop ended with the third call";
        }
        if (c.onThird == Ticks::OnThird::StopItself) {
            EXPECT_TRUE(ticks.stopReturned);
        }
    }
}

// Address space in use now, from the kernel's count of this process's pages.
rlim_t AddressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    statm >> pages;
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

bool UnderEmulator()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    std::getline(status, line);
    return line.find("qemu-") != std::string::npos;
}

// In a child: with almost no address space left, neither a worker nor an executor thread starts; exit
// code 0 when both say so.
void StartWithoutAddressSpace()
{
    const rlimit limit = {AddressSpaceInUse() + 2 * 1024 * 1024, RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    CPeriodicWorker* worker = reinterpret_cast<CPeriodicWorker*>(1);
    const BOOL created = CreatePeriodicWorker([](void*) {}, nullptr, 10, &worker);
    HANDLE thread = reinterpret_cast<HANDLE>(1);
    const DWORD started = RunAsync([](void*) {}, nullptr, &thread);
    _exit(!created && worker == nullptr && started == 0 && thread == nullptr ? 0 : 1);
}

// A thread that cannot get its 8 MB stack is not started, and the worker is not handed out.
TEST(PeriodicWorkerDeathTest, FailedStartIsReported)
{
    if (UnderEmulator())
        GTEST_SKIP() << "an emulator's own memory shares the address-space limit";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartWithoutAddressSpace(), testing::ExitedWithCode(0), "");
}

TEST(ComWaits, IndexesTimeOutsAndFailures)
{
    HANDLE events[2] = {CreateEventW(nullptr, TRUE, FALSE, nullptr), CreateEventW(nullptr, TRUE, TRUE, nullptr)};
    EXPECT_EQ(WaitForHandles(2, events, 0), 1u);
    EXPECT_EQ(WaitForHandle(events[0], 10), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForHandles(0, events, 0), WAIT_TIMEOUT);  // a failing wait
    EXPECT_EQ(WaitForHandle(reinterpret_cast<HANDLE>(0x7777), 0), WAIT_TIMEOUT);
    for (HANDLE event : events)
        CloseHandle(event);
    EXPECT_EQ(PumpPendingCalls(), RPC_S_CALLPENDING);
}

class HeldFilter final : public IMessageFilter {
public:
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG Release() override { return static_cast<ULONG>(--refs); }
    DWORD HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) override { return 0; }
    DWORD RetryRejectedCall(HTASK, DWORD, DWORD) override { return 0; }
    DWORD MessagePending(HTASK, DWORD, DWORD) override { return 0; }

    std::atomic<LONG> refs{0};
};

IMessageFilter* CurrentFilter()
{
    IMessageFilter* current = nullptr;
    CoRegisterMessageFilter(nullptr, &current);  // takes it out ...
    if (current != nullptr) {
        CoRegisterMessageFilter(current, nullptr);  // ... and puts it back
        current->Release();
    }
    return current;
}

TEST(MessageFilter, SuspendedAndRestoredInASingleThreadedApartment)
{
    HeldFilter original, meanwhile;
    std::thread([&] {
        EXPECT_FALSE(IsSingleThreadedApartment());  // no apartment yet
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        EXPECT_TRUE(IsSingleThreadedApartment());
        ASSERT_EQ(CoRegisterMessageFilter(&original, nullptr), S_OK);

        CMessageFilterHolder holder;
        SuspendMessageFilter(holder);
        EXPECT_EQ(holder.filter, &original);
        EXPECT_EQ(CurrentFilter(), nullptr);
        ASSERT_EQ(CoRegisterMessageFilter(&meanwhile, nullptr), S_OK);
        RestoreMessageFilter(holder);
        EXPECT_EQ(holder.filter, nullptr);
        EXPECT_EQ(CurrentFilter(), &original);
        EXPECT_EQ(meanwhile.refs, 0);
        EXPECT_EQ(original.refs, 1);
        RestoreMessageFilter(holder);  // empty: nothing
        CoUninitialize();
        EXPECT_EQ(original.refs, 0);

        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        EXPECT_FALSE(IsSingleThreadedApartment());
        holder.filter = &meanwhile;
        SuspendMessageFilter(holder);
        EXPECT_EQ(holder.filter, nullptr);
        CoUninitialize();
    }).join();
}

}  // namespace
