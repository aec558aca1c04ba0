// Shutting the executor down while calls are in flight. The context is process-wide and its shutdown is
// final, so this program holds this one test.
#include <QWidget>

#include <chrono>

#include "support/qt_test_app.h"
#include "common/window_threads.h"
#include "threadmarker.h"
#include "windowcontext.h"

namespace test_windowcontext_shutdown {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

long long Ms(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

struct SlowCall {
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    static void Run(void* data)
    {
        auto* self = static_cast<SlowCall*>(data);
        self->started = true;
        std::this_thread::sleep_for(500ms);
        self->finished = true;
    }
};

TEST(WindowContextShutdown, WithdrawsQueuedCallsWaitsForRunningOnesThenCallsDirectly)
{
    const DWORD gui = GetCurrentThreadId();
    EventThread other;

    // Running: a request that the other thread has taken and is still working on.
    SlowCall slow;
    std::atomic<int> slowResult{-1};
    std::thread slowCaller([&] { slowResult = RunOnThreadId(other.id(), SlowCall::Run, &slow); });
    while (!slow.started)
        std::this_thread::sleep_for(1ms);

    // Queued: a caller held by the GUI thread's marker.
    HANDLE marker = CreateEventW(nullptr, TRUE, FALSE, MarkerName(gui).c_str());
    ASSERT_NE(marker, nullptr);
    CallRecord held;
    std::atomic<int> heldResult{-1};
    std::thread heldCaller([&] { heldResult = RunOnThreadId(gui, Record, &held); });
    ProcessEventsUntil([] { return false; }, 300);

    // A marker this module made, for a thread that no call targets.
    constexpr DWORD kMarkedThread = 0x7FFFFFF0;
    ASSERT_TRUE(ClvWindowContext::Instance().CreateThreadMarker(kMarkedThread));

    const auto start = Clock::now();
    ClvWindowContext::Instance().Shutdown();
    const auto shutdownTook = Clock::now() - start;
    slowCaller.join();

    // The held caller is woken, not left to wait out its marker; its request never runs. (The marker
    // goes in any case, so that a caller left waiting fails the test instead of hanging it.)
    const bool heldWoken = ProcessEventsUntil([&] { return heldResult != -1; }, 1000);
    CloseHandle(marker);
    heldCaller.join();
    EXPECT_TRUE(heldWoken);
    EXPECT_EQ(heldResult, 0);
    ProcessEventsUntil([] { return false; }, 100);
    EXPECT_EQ(held.runs, 0);
    // The running request finished before shutdown returned.
    EXPECT_TRUE(slow.finished);
    EXPECT_EQ(slowResult, 1);
    EXPECT_LT(Ms(shutdownTook), 2000);
    EXPECT_FALSE(ThreadMarkerEventExists(kMarkedThread)) << "shutdown closes the markers it made";

    // From now on callbacks run on the caller's own thread, also for other threads' windows.
    QWidget window;
    const HWND guiWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(window.winId()));
    CallRecord byThread, byWindow;
    std::atomic<DWORD> worker{0};
    std::thread([&] {
        worker = GetCurrentThreadId();
        EXPECT_TRUE(RunOnThreadId(gui, Record, &byThread));
        EXPECT_TRUE(RunOnWindowThread(guiWindow, Record, &byWindow));
    }).join();
    for (const CallRecord* record : {&byThread, &byWindow}) {
        EXPECT_EQ(record->runs, 1);
        EXPECT_EQ(record->thread, worker);
    }
    ClvWindowContext::Instance().Shutdown();  // a second shutdown changes nothing
}

}  // namespace
