// Threads: ids, handles signalled at the end, exit codes, OpenThread on our own and foreign threads.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kernel.h"

namespace test_thread {

// The tests compare thread ids against this value: the kernel's id for the calling thread from
// gettid, narrowed to DWORD.
DWORD KernelThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

// Shared between a test and the thread it starts. The thread stores its id in seenTid and then
// blocks on release. release is a manual-reset event created unsignalled, so once the test sets
// it, it stays set for any later wait.
struct Gate {
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<DWORD> seenTid{0};
    ~Gate() { CloseHandle(release); }
};

// Thread routine for CreateThread. It publishes the id it sees, waits without a time-out until the
// test opens the gate, then returns 42, which the tests expect as the exit code.
DWORD WaitAtGate(LPVOID parameter)
{
    auto* gate = static_cast<Gate*>(parameter);
    gate->seenTid = GetCurrentThreadId();
    WaitForSingleObject(gate->release, INFINITE);
    return 42;
}

// Sets *flag in its destructor, so a test can see whether a thread's stack objects were unwound.
struct Unwound {
    bool* flag;
    ~Unwound() { *flag = true; }
};

DWORD ExitEarly(LPVOID parameter)
{
    Unwound guard{static_cast<bool*>(parameter)};
    // ExitThread ends the thread here, so the return below is never reached. The test expects
    // guard's destructor to have run and the exit code to be 7, not 0.
    ExitThread(7);
    return 0;
}

TEST(Thread, IdsAreKernelThreadIds)
{
    EXPECT_EQ(GetCurrentThreadId(), KernelThreadId());
    EXPECT_EQ(GetCurrentProcessId(), DWORD(getpid()));
    DWORD inThread = 0;
    // A thread started through std::thread also gets an id, and it differs from the caller's.
    std::thread([&] { inThread = GetCurrentThreadId(); }).join();
    EXPECT_NE(inThread, GetCurrentThreadId());
}

TEST(Thread, HandleIsSignalledWhenTheThreadReturns)
{
    Gate gate;
    DWORD tid = 0;
    HANDLE thread = CreateThread(nullptr, 0, WaitAtGate, &gate, 0, &tid);
    ASSERT_NE(thread, nullptr);
    // The thread is still blocked at the gate, so a short wait on its handle times out and its
    // exit code reads STILL_ACTIVE.
    EXPECT_EQ(WaitForSingleObject(thread, 30), WAIT_TIMEOUT);
    EXPECT_EQ(gate.seenTid.load(), tid) << "the reported id is the thread's own";
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);

    // Opening the gate lets WaitAtGate return 42. The handle then becomes signalled and still
    // reports that exit code after the thread has ended.
    SetEvent(gate.release);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(Thread, ExitThreadUnwindsAndSetsTheExitCode)
{
    bool unwound = false;
    // A 64 KiB stack size and a null id pointer must both be accepted.
    HANDLE thread = CreateThread(nullptr, 64 * 1024, ExitEarly, &unwound, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(unwound);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 7u);
    CloseHandle(thread);
}

TEST(Thread, OpenThreadGivesTheSameThreadAsCreateThread)
{
    Gate gate;
    DWORD tid = 0;
    HANDLE created = CreateThread(nullptr, 0, WaitAtGate, &gate, 0, &tid);
    ASSERT_NE(created, nullptr);
    // Closing the creator's handle must not end the thread's object.
    CloseHandle(created);
    // The thread is found again from its id alone. The new handle sees it running, then sees it
    // end with exit code 42.
    HANDLE opened = OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, tid);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(WaitForSingleObject(opened, 20), WAIT_TIMEOUT);
    SetEvent(gate.release);
    EXPECT_EQ(WaitForSingleObject(opened, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(opened, &code);
    EXPECT_EQ(code, 42u);
    CloseHandle(opened);
}

TEST(Thread, OpenThreadWaitsForAThreadStartedElsewhere)
{
    std::atomic<DWORD> tid{0};
    std::atomic<bool> stop{false};
    // This thread is started by std::thread rather than CreateThread. It publishes its id and then
    // polls until stop is set.
    std::thread foreign([&] {
        tid = GetCurrentThreadId();
        while (!stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // Spin until the id is published, because OpenThread with id 0 fails.
    while (!tid)
        std::this_thread::yield();
    HANDLE opened = OpenThread(SYNCHRONIZE, FALSE, tid);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(WaitForSingleObject(opened, 30), WAIT_TIMEOUT);
    DWORD code = 0;
    GetExitCodeThread(opened, &code);
    EXPECT_EQ(code, STILL_ACTIVE);
    stop = true;
    // After join the thread has ended, so the handle opened while it ran must now be signalled.
    foreign.join();
    EXPECT_EQ(WaitForSingleObject(opened, 5000), WAIT_OBJECT_0);
    CloseHandle(opened);
}

TEST(Thread, BadArgumentsFail)
{
    // Id 0 and an id no thread has both fail with ERROR_INVALID_PARAMETER.
    EXPECT_EQ(OpenThread(SYNCHRONIZE, FALSE, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(OpenThread(SYNCHRONIZE, FALSE, 0x7FFFFFF0), nullptr) << "no such thread";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // A null start routine is refused. CREATE_SUSPENDED is refused too, with
    // ERROR_INVALID_PARAMETER.
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(CreateThread(nullptr, 0, WaitAtGate, nullptr, CREATE_SUSPENDED, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    DWORD code;
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // GetExitCodeThread on an event fails with ERROR_INVALID_HANDLE, because the handle is not a
    // thread.
    EXPECT_FALSE(GetExitCodeThread(event, &code)) << "an event is not a thread";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    CloseHandle(event);
}

TEST(Thread, CurrentThreadPseudoHandleIsAliveAndDuplicable)
{
    // The pseudo handle stands for the calling thread, which is running, so a zero wait on it
    // times out.
    EXPECT_EQ(WaitForSingleObject(GetCurrentThread(), 0), WAIT_TIMEOUT);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(GetCurrentThread(), &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    HANDLE real = nullptr;
    // Duplicating the pseudo handle gives a real handle with a value of its own, which has to be
    // closed.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &real, 0,
                                FALSE, DUPLICATE_SAME_ACCESS));
    EXPECT_NE(real, GetCurrentThread());
    EXPECT_EQ(WaitForSingleObject(real, 0), WAIT_TIMEOUT);
    CloseHandle(real);
}

TEST(Thread, LastErrorIsPerThread)
{
    // The last error is per thread: the new thread starts at 0, and its SetLastError(99) leaves
    // the caller's 1234 in place.
    SetLastError(1234);
    std::thread([] {
        EXPECT_EQ(GetLastError(), 0u);
        SetLastError(99);
    }).join();
    EXPECT_EQ(GetLastError(), 1234u);
}

}  // namespace
