// The GUI-thread call executor, with the program's GUI thread (the tests' own thread) and a second Qt
// thread as targets and worker threads as callers.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <future>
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

// The cases that take the 3000 ms start limit, run side by side: a GUI thread that retrieves no
// message; a thread that retrieves messages but carries its marker; and a thread that retrieved its
// wake-up while marked and then, its marker gone, retrieves no further message.
TEST(WindowContext, StartLimitWithdrawsUnlessAMarkerHoldsTheCaller)
{
    const DWORD gui = GetCurrentThreadId();
    EventThread marked, freed;
    HANDLE marker = CreateEventW(nullptr, TRUE, FALSE, MarkerName(marked.id()).c_str());
    ASSERT_NE(marker, nullptr);
    HANDLE freedMarker = CreateEventW(nullptr, TRUE, FALSE, MarkerName(freed.id()).c_str());
    ASSERT_NE(freedMarker, nullptr);
    CallRecord held, blocked, released;
    std::atomic<int> heldResult{-1};
    std::thread heldCaller([&] { heldResult = RunOnThreadId(marked.id(), Record, &held); });
    std::atomic<int> releasedResult{-1};
    Clock::duration releasedWait{};
    std::thread releasedCaller([&] {
        const auto start = Clock::now();
        releasedResult = RunOnThreadId(freed.id(), Record, &released);
        releasedWait = Clock::now() - start;
    });
    // Halfway through the first period, once the thread has retrieved the wake-up while marked.
    std::thread unmarking([&] {
        std::this_thread::sleep_for(1500ms);
        freed.Invoke([] {});
        CloseHandle(freedMarker);
    });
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

    // The marker went 1.5 s into the period: without a message the request stays queued, and it is
    // withdrawn at the end of that period, not 3 s after the marker went. A later message runs nothing.
    unmarking.join();
    releasedCaller.join();
    EXPECT_EQ(releasedResult, 0);
    EXPECT_GE(Ms(releasedWait), 2900);
    EXPECT_LT(Ms(releasedWait), 4000);
    PostThreadMessageW(freed.id(), WM_NULL, 0, 0);
    freed.Invoke([] {});
    EXPECT_EQ(released.runs, 0);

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

}  // namespace
