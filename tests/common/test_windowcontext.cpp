// The GUI-thread call executor, with the program's GUI thread (the tests' own thread) and a second Qt
// thread as targets and worker threads as callers.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/qt_test_app.h"
#include "common/window_threads.h"
#include "windowcontext.h"

namespace test_windowcontext {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

long long Ms(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

HWND Hwnd(QWidget& widget) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(widget.winId())); }

TEST(WindowContext, CallsForTheOwnThreadRunAtOnce)
{
    QWidget window;
    CallRecord byThread, byWindow;
    EXPECT_TRUE(RunOnThreadId(GetCurrentThreadId(), Record, &byThread));
    EXPECT_TRUE(RunOnWindowThread(Hwnd(window), Record, &byWindow));
    for (const CallRecord* record : {&byThread, &byWindow}) {
        EXPECT_EQ(record->runs, 1);
        EXPECT_EQ(record->thread, GetCurrentThreadId());
    }
    // No guard on the direct way: the caller sees its own exception.
    EXPECT_THROW(RunOnThreadId(GetCurrentThreadId(), Throw, nullptr), std::runtime_error);
}

TEST(WindowContext, UnreachableTargetsRunNothing)
{
    auto* gone = new QWidget;
    const HWND goneWindow = Hwnd(*gone);
    delete gone;
    std::atomic<DWORD> endedThread{0};
    std::thread([&] { endedThread = GetCurrentThreadId(); }).join();
    std::promise<void> release;
    std::atomic<DWORD> plainThread{0};
    std::thread plain([&, released = release.get_future()] {
        plainThread = GetCurrentThreadId();
        released.wait();
    });
    while (plainThread == 0)
        std::this_thread::yield();

    const struct {
        const char* target;
        std::function<bool(CallRecord*)> call;
    } cases[] = {
        {"null window", [](CallRecord* r) { return RunOnWindowThread(nullptr, Record, r); }},
        {"no such window",
         [](CallRecord* r) { return RunOnWindowThread(reinterpret_cast<HWND>(0x7654321), Record, r); }},
        {"destroyed window", [&](CallRecord* r) { return RunOnWindowThread(goneWindow, Record, r); }},
        {"thread 0", [](CallRecord* r) { return RunOnThreadId(0, Record, r); }},
        {"ended thread", [&](CallRecord* r) { return RunOnThreadId(endedThread, Record, r); }},
        {"thread without message queue", [&](CallRecord* r) { return RunOnThreadId(plainThread, Record, r); }},
    };
    for (const auto& c : cases) {
        CallRecord record;
        EXPECT_FALSE(c.call(&record)) << c.target;
        EXPECT_EQ(record.runs, 0) << c.target;
    }
    release.set_value();
    plain.join();
}

TEST(WindowContext, CrossThreadCallsRunOnTheTargetThread)
{
    const DWORD gui = GetCurrentThreadId();
    QWidget window;
    auto* child = new QWidget(&window);
    const HWND childWindow = Hwnd(*child);
    EventThread other;
    CallRecord byWindow, byThread, onOther;

    EXPECT_TRUE(FromWorker([&] { return RunOnWindowThread(childWindow, Record, &byWindow); }));
    EXPECT_TRUE(FromWorker([&] { return RunOnThreadId(gui, Record, &byThread); }));
    EXPECT_TRUE(FromWorker([&] { return RunOnThreadId(other.id(), Record, &onOther); }));
    // A null callback goes the same way and succeeds once the thread has retrieved a message.
    EXPECT_TRUE(FromWorker([&] { return RunOnThreadId(gui, nullptr, nullptr); }));

    EXPECT_EQ(byWindow.runs, 1);
    EXPECT_EQ(byWindow.thread, gui);
    EXPECT_EQ(byThread.runs, 1);
    EXPECT_EQ(byThread.thread, gui);
    EXPECT_EQ(onOther.runs, 1);
    EXPECT_EQ(onOther.thread, other.id());
}

TEST(WindowContext, ConcurrentCallersRunInQueueOrder)
{
    struct Ordered {
        std::mutex lock;
        std::vector<std::pair<char, DWORD>> runs;
    } order;
    struct Caller {
        Ordered* order;
        char name;
        bool result = false;
        static void Run(void* data)
        {
            auto* self = static_cast<Caller*>(data);
            std::lock_guard<std::mutex> guard(self->order->lock);
            self->order->runs.emplace_back(self->name, GetCurrentThreadId());
        }
    } first{&order, 'A'}, second{&order, 'B'};
    const DWORD gui = GetCurrentThreadId();

    // The GUI thread serves nothing until both requests are queued, the first one first.
    std::thread a([&] { first.result = RunOnThreadId(gui, Caller::Run, &first); });
    std::this_thread::sleep_for(200ms);
    std::thread b([&] { second.result = RunOnThreadId(gui, Caller::Run, &second); });
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(ProcessEventsUntil([&] {
        std::lock_guard<std::mutex> guard(order.lock);
        return order.runs.size() == 2;
    }));
    a.join();
    b.join();

    EXPECT_TRUE(first.result);
    EXPECT_TRUE(second.result);
    const std::vector<std::pair<char, DWORD>> expected = {{'A', gui}, {'B', gui}};
    EXPECT_EQ(order.runs, expected);
}

TEST(WindowContext, ThrowingCallbackGivesFalseAndTheTargetLivesOn)
{
    const DWORD gui = GetCurrentThreadId();
    EXPECT_FALSE(FromWorker([&] { return RunOnThreadId(gui, Throw, nullptr); }));
    CallRecord after;
    EXPECT_TRUE(FromWorker([&] { return RunOnThreadId(gui, Record, &after); }));
    EXPECT_EQ(after.runs, 1);
}

// The application sits in a modal dialog; a request runs inside that dialog's loop and opens a modal
// dialog of its own, inside whose loop a second caller's request runs.
TEST(WindowContext, RequestsRunInsideModalLoops)
{
    struct Nesting {
        QDialog* application = nullptr;
        QDialog* inner = nullptr;
        std::atomic<bool> innerOpen{false};
        QWidget* modalSeenByOuter = nullptr;
        QWidget* modalSeenByInner = nullptr;
        bool innerRanInsideOuter = false;
    } nest;
    const DWORD gui = GetCurrentThreadId();
    QDialog application;
    nest.application = &application;
    QTimer::singleShot(15000, &application, &QDialog::reject);  // ends the test if a request is lost

    auto outer = [](void* data) {
        auto* n = static_cast<Nesting*>(data);
        n->modalSeenByOuter = QApplication::activeModalWidget();
        QDialog inner;
        n->inner = &inner;
        QTimer::singleShot(10000, &inner, &QDialog::reject);
        n->innerOpen = true;
        inner.exec();
        n->innerOpen = false;
        n->application->reject();
    };
    auto innermost = [](void* data) {
        auto* n = static_cast<Nesting*>(data);
        n->modalSeenByInner = QApplication::activeModalWidget();
        n->innerRanInsideOuter = n->innerOpen;
        n->inner->reject();
    };
    bool outerResult = false, innerResult = false;
    std::thread outerCaller, innerCaller;
    QTimer::singleShot(0, [&] {
        outerCaller = std::thread([&] { outerResult = RunOnThreadId(gui, outer, &nest); });
        innerCaller = std::thread([&] {
            while (!nest.innerOpen)
                std::this_thread::sleep_for(1ms);
            innerResult = RunOnThreadId(gui, innermost, &nest);
        });
    });
    application.exec();
    outerCaller.join();
    innerCaller.join();

    EXPECT_TRUE(outerResult);
    EXPECT_TRUE(innerResult);
    EXPECT_EQ(nest.modalSeenByOuter, &application);
    EXPECT_EQ(nest.modalSeenByInner, nest.inner);
    EXPECT_TRUE(nest.innerRanInsideOuter);
}

// A request queued while the GUI thread runs another one waits for its own wake-up: the application's
// events posted before that run first, then the request. A first callback that pumps takes the wake-up,
// and with it the request, inside itself.
struct Overlap {
    Overlap(bool pumps, DWORD gui) : pumps(pumps), gui(gui) {}

    const bool pumps;
    const DWORD gui;
    std::mutex lock;
    std::vector<std::string> seen;
    std::thread late;
    bool lateResult = false;

    void Note(const char* what)
    {
        std::lock_guard<std::mutex> guard(lock);
        seen.emplace_back(what);
    }
    size_t Seen()
    {
        std::lock_guard<std::mutex> guard(lock);
        return seen.size();
    }
    static void Second(void* data) { static_cast<Overlap*>(data)->Note("second"); }
    // Posts a function of the application's, then has a host thread queue the second request.
    static void First(void* data)
    {
        auto* self = static_cast<Overlap*>(data);
        self->Note("first");
        QMetaObject::invokeMethod(qApp, [self] { self->Note("application"); }, Qt::QueuedConnection);
        self->late = std::thread([self] { self->lateResult = RunOnThreadId(self->gui, Second, self); });
        if (self->pumps) {
            ProcessEventsUntil([self] { return self->Seen() == 3; });
            self->Note("first ends");
        } else {
            std::this_thread::sleep_for(300ms);  // time enough for the second request to be queued
        }
    }
};

TEST(WindowContext, RequestQueuedDuringAnotherWaitsForItsOwnWakeUp)
{
    const struct {
        bool pumps;
        std::vector<std::string> expected;
    } cases[] = {
        {false, {"first", "application", "second"}},
        {true, {"first", "application", "second", "first ends"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pumps ? "the first callback pumps" : "the first callback does not pump");
        Overlap overlap(c.pumps, GetCurrentThreadId());
        bool firstResult = false;
        std::thread early([&] { firstResult = RunOnThreadId(overlap.gui, Overlap::First, &overlap); });
        EXPECT_TRUE(ProcessEventsUntil([&] { return overlap.Seen() == c.expected.size(); }));
        early.join();
        overlap.late.join();
        EXPECT_TRUE(firstResult);
        EXPECT_TRUE(overlap.lateResult);
        EXPECT_EQ(overlap.seen, c.expected);
    }
}

// The two cases that take the 3000 ms start limit, run side by side: a GUI thread that retrieves no
// message, and a thread that retrieves messages but carries its marker past that period.
TEST(WindowContext, StartLimitWithdrawsUnlessAMarkerHoldsTheCaller)
{
    const DWORD gui = GetCurrentThreadId();
    EventThread marked;
    HANDLE marker = CreateEventW(nullptr, TRUE, FALSE, MarkerName(marked.id()).c_str());
    ASSERT_NE(marker, nullptr);
    CallRecord held, blocked;
    std::atomic<int> heldResult{-1};
    std::thread heldCaller([&] { heldResult = RunOnThreadId(marked.id(), Record, &held); });
    std::this_thread::sleep_for(100ms);

    // The GUI thread serves no events while it waits for this caller.
    const auto start = Clock::now();
    bool blockedResult = true;
    std::thread([&] { blockedResult = RunOnThreadId(gui, Record, &blocked); }).join();
    const auto waited = Clock::now() - start;
    EXPECT_FALSE(blockedResult);
    EXPECT_GE(Ms(waited), 2900);
    EXPECT_LT(Ms(waited), 4000);
    // Withdrawn: it does not run once the GUI thread retrieves messages again.
    ProcessEventsUntil([] { return false; }, 200);
    EXPECT_EQ(blocked.runs, 0);

    // Past the first period: the marked thread retrieves messages, yet runs nothing, and its caller waits.
    PostThreadMessageW(marked.id(), WM_NULL, 0, 0);
    marked.Invoke([] {});
    EXPECT_EQ(heldResult, -1);
    EXPECT_EQ(held.runs, 0);

    // Without the marker the request runs on the next message.
    CloseHandle(marker);
    PostThreadMessageW(marked.id(), WM_NULL, 0, 0);
    heldCaller.join();
    EXPECT_EQ(heldResult, 1);
    EXPECT_EQ(held.runs, 1);
    EXPECT_EQ(held.thread, marked.id());
}

// Sees whether the thread retrieved a wake-up of the executor's own.
std::atomic<bool> g_wakeUpRetrieved{false};
LRESULT NoteWakeUp(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg->message == WM_NULL && msg->lParam == reinterpret_cast<LPARAM>(&ClvWindowContext::Instance()))
        g_wakeUpRetrieved = true;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A request that the marker held back after the thread had retrieved its wake-up: once the marker has
// gone, the caller wakes the thread again, so that the request runs without help from anyone else's
// message, on an idle thread and on one that serves only its own timer events. A thread that blocks as
// the marker goes still lets the request be withdrawn, a full period later, and never runs it. The rows
// run side by side, each on its own thread.
TEST(WindowContext, AHeldRequestRunsOnceTheMarkerHasGone)
{
    struct Outcome {
        CallRecord record;
        std::atomic<int> result{-1};
        Clock::duration waited{};
        std::atomic<int> timerTicks{0};
    };
    // Marks the thread, calls it from a caller thread and lets the marker go after markedMs; beforeRelease
    // runs just before the marker goes. Returns once the caller has returned.
    const auto callWhileMarked = [](EventThread& target, Outcome& outcome, int markedMs,
                                    const std::function<void()>& beforeRelease) {
        HANDLE marker = CreateEventW(nullptr, TRUE, FALSE, MarkerName(target.id()).c_str());
        ASSERT_NE(marker, nullptr);
        const auto start = Clock::now();
        std::thread caller([&] {
            outcome.result = RunOnThreadId(target.id(), Record, &outcome.record);
            outcome.waited = Clock::now() - start;
        });
        std::this_thread::sleep_for(100ms);
        target.Invoke([] {});  // after the wake-up, which the thread retrieved while marked
        std::this_thread::sleep_until(start + std::chrono::milliseconds(markedMs));
        if (beforeRelease)
            beforeRelease();
        EXPECT_EQ(outcome.record.runs, 0) << "ran while marked";
        CloseHandle(marker);
        caller.join();
    };
    const struct {
        const char* name;
        std::function<void(EventThread&, Outcome&)> scenario;
        bool runs;
        int minWaitMs, maxWaitMs;
    } cases[] = {
        {"an idle thread, the marker gone within the first period",
         [&](EventThread& target, Outcome& outcome) { callWhileMarked(target, outcome, 1500, {}); }, true, 1500,
         2500},
        {"a thread that serves its own timer every 20 ms, the marker gone after the first period",
         [&](EventThread& target, Outcome& outcome) {
             std::unique_ptr<QTimer> timer;
             target.Invoke([&] {
                 timer = std::make_unique<QTimer>();
                 QObject::connect(timer.get(), &QTimer::timeout, [&outcome] { ++outcome.timerTicks; });
                 timer->start(20);
             });
             callWhileMarked(target, outcome, 4000, {});
             target.Invoke([&] { timer.reset(); });
             EXPECT_GT(outcome.timerTicks, 100);
         },
         true, 4000, 5000},
        {"a thread that blocks for 4 s as the marker goes after 1.5 s",
         [&](EventThread& target, Outcome& outcome) {
             std::atomic<bool> blocking{false};
             std::thread blocker;
             callWhileMarked(target, outcome, 1500, [&] {
                 blocker = std::thread([&] {
                     target.Invoke([&] {
                         blocking = true;
                         std::this_thread::sleep_for(4000ms);
                     });
                 });
                 while (!blocking)
                     std::this_thread::yield();
             });
             blocker.join();
             LetRetrieveAMessage(target);  // the withdrawn request does not run afterwards
         },
         false, 4400, 5500},
        {"a marker that the thread makes for 50 ms around its own event loop, unseen by the caller",
         [&](EventThread& target, Outcome& outcome) {
             const HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, NoteWakeUp, nullptr, target.id());
             ASSERT_NE(hook, nullptr);
             std::thread caller;
             const auto start = Clock::now();
             target.Invoke([&] {
                 HANDLE marker = CreateEventW(nullptr, TRUE, FALSE, MarkerName(GetCurrentThreadId()).c_str());
                 caller = std::thread([&] {
                     outcome.result = RunOnThreadId(target.id(), Record, &outcome.record);
                     outcome.waited = Clock::now() - start;
                 });
                 QElapsedTimer clock;
                 clock.start();
                 while (!g_wakeUpRetrieved && clock.elapsed() < 2000)
                     QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                 EXPECT_TRUE(g_wakeUpRetrieved);
                 EXPECT_EQ(outcome.record.runs, 0) << "ran while marked";
                 CloseHandle(marker);
             });
             caller.join();
             UnhookWindowsHookEx(hook);
         },
         true, 0, 1000},
    };
    constexpr size_t kCases = std::size(cases);
    EventThread targets[kCases];
    Outcome outcomes[kCases];
    std::vector<std::thread> scenarios;
    for (size_t i = 0; i < kCases; ++i)
        scenarios.emplace_back([&, i] { cases[i].scenario(targets[i], outcomes[i]); });
    for (std::thread& scenario : scenarios)
        scenario.join();
    for (size_t i = 0; i < kCases; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(outcomes[i].result, cases[i].runs ? 1 : 0);
        EXPECT_EQ(outcomes[i].record.runs, cases[i].runs ? 1 : 0);
        if (cases[i].runs)
            EXPECT_EQ(outcomes[i].record.thread, targets[i].id());
        EXPECT_GE(Ms(outcomes[i].waited), cases[i].minWaitMs);
        EXPECT_LT(Ms(outcomes[i].waited), cases[i].maxWaitMs);
    }
}

// A host's hook that holds the thread for the message kHoldMessage: its wParam gives how long, in ms, and
// its lParam points to a flag that is set while the hook holds.
constexpr UINT kHoldMessage = WM_USER + 7;

void HoldIfAsked(UINT message, WPARAM milliseconds, LPARAM holding)
{
    if (message != kHoldMessage)
        return;
    auto* flag = reinterpret_cast<std::atomic<bool>*>(holding);
    *flag = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    *flag = false;
}

LRESULT HoldOnRetrievedMessage(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    HoldIfAsked(msg->message, msg->wParam, msg->lParam);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT HoldOnSentMessage(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    HoldIfAsked(call->message, call->wParam, call->lParam);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A host's hook that holds the thread long past the start limit, while a call's marker goes: the call
// is withdrawn at the end of its period, whether the host's hook sits below the executor's (made before
// the call began, so the thread holds inside the executor's hook procedure) or above it, and whichever
// of the two hook types it is. The withdrawn request never runs, and the next call runs as usual. The rows
// run side by side, each on its own thread.
TEST(WindowContext, AWithdrawnCallAnswersWhileAHostsHookHoldsTheThread)
{
    constexpr int kHoldMs = 6000;
    const struct {
        const char* name;
        int hookType;
        HOOKPROC proc;
        bool hookedBeforeTheCall;
    } cases[] = {
        {"a message hook below the executor's", WH_GETMESSAGE, HoldOnRetrievedMessage, true},
        {"a sent-message hook below the executor's", WH_CALLWNDPROC, HoldOnSentMessage, true},
        {"a message hook above the executor's", WH_GETMESSAGE, HoldOnRetrievedMessage, false},
    };
    struct Outcome {
        CallRecord record;
        std::atomic<int> result{-1};
        Clock::duration sinceMarkerWent{};
        int laterCallResult = -1;
    };
    constexpr size_t kCases = std::size(cases);
    EventThread targets[kCases];
    Outcome outcomes[kCases];
    std::vector<std::thread> scenarios;
    for (size_t i = 0; i < kCases; ++i)
        scenarios.emplace_back([&, i] {
            EventThread& target = targets[i];
            Outcome& outcome = outcomes[i];
            HHOOK hook = nullptr;
            const auto installHook = [&] {
                hook = SetWindowsHookExW(cases[i].hookType, cases[i].proc, nullptr, target.id());
                ASSERT_NE(hook, nullptr);
            };
            if (cases[i].hookedBeforeTheCall)
                installHook();
            HANDLE marker = CreateEventW(nullptr, TRUE, FALSE, MarkerName(target.id()).c_str());
            std::atomic<Clock::time_point> markerWent{Clock::time_point::max()};
            std::thread caller([&] {
                outcome.result = RunOnThreadId(target.id(), Record, &outcome.record);
                outcome.sinceMarkerWent = Clock::now() - markerWent.load();
            });
            std::this_thread::sleep_for(100ms);
            target.Invoke([] {});  // after the wake-up, which the thread retrieved while marked
            if (!cases[i].hookedBeforeTheCall)
                installHook();
            std::atomic<bool> holding{false};
            PostThreadMessageW(target.id(), kHoldMessage, kHoldMs, reinterpret_cast<LPARAM>(&holding));
            while (!holding)
                std::this_thread::yield();
            markerWent = Clock::now();
            CloseHandle(marker);
            caller.join();
            while (holding)
                std::this_thread::sleep_for(10ms);
            LetRetrieveAMessage(target);  // the withdrawn request does not run afterwards
            UnhookWindowsHookEx(hook);
            CallRecord later;
            outcome.laterCallResult = RunOnThreadId(target.id(), Record, &later) ? later.runs.load() : -1;
        });
    for (std::thread& scenario : scenarios)
        scenario.join();
    for (size_t i = 0; i < kCases; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(outcomes[i].result, 0);
        EXPECT_EQ(outcomes[i].record.runs, 0);
        EXPECT_GE(Ms(outcomes[i].sinceMarkerWent), 2900);
        EXPECT_LT(Ms(outcomes[i].sinceMarkerWent), 4500) << "the call waited for the host's hook";
        EXPECT_EQ(outcomes[i].laterCallResult, 1);
    }
}

}  // namespace
