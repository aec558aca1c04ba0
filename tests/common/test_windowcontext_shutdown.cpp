// Shutting the executor down while calls are in flight, or while a thread is still inside its hook
// procedure, and calls that come after it: they hand nothing over to another thread, and run nothing on
// their own, also once the process has begun to exit. The context is process-wide and its shutdown is
// final, so this program holds only these tests, each in a process of its own.
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "hostchildprocess.h"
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

TEST(WindowContextShutdown, WithdrawsQueuedCallsWaitsForRunningOnesThenRefusesOtherThreads)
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

    // From now on a call for another thread, by its id or by its window, fails and runs nothing, not
    // even on the caller's thread; a call for the caller's own thread still runs there.
    QWidget window;
    const HWND guiWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(window.winId()));
    CallRecord byThread, byWindow, own;
    std::thread([&] {
        EXPECT_FALSE(RunOnThreadId(gui, Record, &byThread));
        EXPECT_FALSE(RunOnWindowThread(guiWindow, Record, &byWindow));
        EXPECT_FALSE(RunOnThreadId(other.id(), Record, &byThread));
    }).join();
    ProcessEventsUntil([] { return false; }, 100);
    EXPECT_EQ(byThread.runs, 0);
    EXPECT_EQ(byWindow.runs, 0);
    EXPECT_TRUE(RunOnThreadId(gui, Record, &own));
    EXPECT_EQ(own.runs, 1);
    EXPECT_EQ(own.thread, gui);
    EXPECT_TRUE(ClvWindowContext::Instance().Shutdown());  // a second shutdown changes nothing
}

// ---- At exit --------------------------------------------------------------------------------------------

EventThread* g_target = nullptr;  // runs to the end of the process

// Runs after the context's own exit-time shutdown, since it is registered before the context exists: a
// late call finds the context, fails and runs nothing.
void CallLate()
{
    CallRecord late;
    const bool ran = RunOnThreadId(g_target->id(), Record, &late);
    std::printf("late call=%d runs=%d\n", ran ? 1 : 0, late.runs.load());
    std::fflush(stdout);
}

int ChildExit(const std::string&)
{
    int argc = 1;
    char name[] = "exit";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    g_target = new EventThread;
    std::atexit(CallLate);
    CallRecord call;
    const bool ran = RunOnThreadId(g_target->id(), Record, &call);
    std::printf("call=%d on target=%d\n", ran ? 1 : 0, call.thread == g_target->id() ? 1 : 0);
    std::fflush(stdout);
    std::exit(0);
}

// ---- A thread that runs a host's hook below the executor's -------------------------------------------

constexpr auto kHoldFor = 1000ms;
std::atomic<bool> g_held{false};
std::atomic<bool> g_holding{false};

// A host's hook that holds the thread once, as it retrieves the executor's first wake-up. Installed
// before the call, it sits below the executor's hook, and runs after that hook has served the request.
LRESULT HoldOnFirstWakeUp(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg->message == WM_NULL && msg->lParam == reinterpret_cast<LPARAM>(&ClvWindowContext::Instance()) &&
        !g_held.exchange(true)) {
        g_holding = true;
        std::this_thread::sleep_for(kHoldFor);
        g_holding = false;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The call returns once its request has run, while the thread is still inside the executor's hook
// procedure, held below it; the thread is left to remove the hooks. A shutdown meanwhile removes them
// itself, and so returns only once the thread has left the procedure: the module's code may go then.
int ChildShutdownWhileHeldBelow()
{
    int argc = 1;
    char name[] = "held";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    EventThread target;
    // The message the thread posted itself as it started would otherwise run the request, ahead of the
    // wake-up, when the thread is slow to retrieve it.
    LetRetrieveAMessage(target);
    const HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, HoldOnFirstWakeUp, nullptr, target.id());
    CallRecord call;
    const bool ran = RunOnThreadId(target.id(), Record, &call);
    const auto start = Clock::now();
    while (!g_holding && Clock::now() - start < kHoldFor)
        std::this_thread::sleep_for(1ms);
    const bool heldAfterTheCall = g_holding;
    const bool drained = ClvWindowContext::Instance().Shutdown();
    std::printf("call=%d held after the call=%d drained=%d held after the shutdown=%d\n", ran ? 1 : 0,
                heldAfterTheCall ? 1 : 0, drained ? 1 : 0, g_holding.load() ? 1 : 0);
    std::fflush(stdout);
    UnhookWindowsHookEx(hook);
    return 0;
}

const bool g_isChild = RunChildCaseIfAsked([](const std::string& name) {
    return name == "exit" ? ChildExit(name) : ChildShutdownWhileHeldBelow();
});

TEST(WindowContextShutdown, ACallAfterTheShutdownAtExitFailsAndRunsNothing)
{
    const ChildResult child = RunChildCase("exit");
    ASSERT_EQ(child.exitCode, 0) << child.output;
    EXPECT_EQ(child.output, "call=1 on target=1\nlate call=0 runs=0\n");
}

TEST(WindowContextShutdown, WaitsForAThreadThatRunsTheHooksBelowTheExecutors)
{
    const ChildResult child = RunChildCase("held");
    ASSERT_EQ(child.exitCode, 0) << child.output;
    EXPECT_EQ(child.output, "call=1 held after the call=1 drained=1 held after the shutdown=0\n");
}

}  // namespace
