// Hook chains and thread messages, with the GUI thread running Qt's event loop and worker threads posting.
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "kernel.h"
#include "support/qt_test_app.h"
#include "winuser.h"

namespace test_hooks {

// What one hook call saw.
struct HookCall {
    std::string hook;
    // Name the recording procedure gave itself, such as "getmessage", "callwndproc", "newer" or
    // "older"; CalledHooks and the nesting test compare sequences of these names.
    DWORD tid;
    // code and wParam are the hook's own arguments; the four fields after them copy the MSG or
    // CWPSTRUCT the procedure saw, and are zero for procedures that do not read the message.
    int code;
    WPARAM wParam;
    UINT message;
    WPARAM messageWParam;
    LPARAM messageLParam;
    HWND hwnd;
};

// Guards g_calls, because procedures append on the GUI thread or a QThread while the test body
// reads the list.
std::mutex g_callsLock;
std::vector<HookCall> g_calls;

void Record(HookCall call)
{
    std::lock_guard<std::mutex> guard(g_callsLock);
    g_calls.push_back(std::move(call));
}

// Returns a copy made under the lock, so callers can index and iterate it while procedures keep
// appending.
std::vector<HookCall> Calls()
{
    std::lock_guard<std::mutex> guard(g_callsLock);
    return g_calls;
}

size_t CallCount() { return Calls().size(); }

void ResetCalls()
{
    std::lock_guard<std::mutex> guard(g_callsLock);
    g_calls.clear();
}

std::vector<std::string> CalledHooks()
{
    std::vector<std::string> names;
    for (const HookCall& call : Calls())
        names.push_back(call.hook);
    return names;
}

// Records the message and changes its lParam, which the WH_CALLWNDPROC chain must then see.
LRESULT RecordGetMessage(int code, WPARAM wParam, LPARAM lParam)
{
    // For WH_GETMESSAGE, lParam points at the retrieved MSG, which the procedure may change before
    // later procedures and the delivery see it.
    auto* msg = reinterpret_cast<MSG*>(lParam);
    Record({"getmessage", GetCurrentThreadId(), code, wParam, msg->message, msg->wParam, msg->lParam, msg->hwnd});
    // A message posted with lParam 9 reaches the WH_CALLWNDPROC procedure as 109, which shows that
    // both chains handle one and the same message.
    msg->lParam += 100;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT RecordCallWndProc(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    Record({"callwndproc", GetCurrentThreadId(), code, wParam, call->message, call->wParam, call->lParam, call->hwnd});
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

const DWORD g_guiTid = GetCurrentThreadId();  // tests are started on the GUI thread

// Runs the GUI thread's posted events, which retrieves its thread messages.
void RetrieveMessages() { QCoreApplication::sendPostedEvents(); }

TEST(ThreadMessages, WorkerPostRunsBothChainsOnTheTargetThread)
{
    ResetCalls();
    HHOOK getMessage = nullptr;
    HHOOK callWndProc = nullptr;
    BOOL posted = FALSE;
    // The worker installs both hooks for the GUI thread and posts to it; joining before pumping
    // means all three calls are done before the GUI thread retrieves anything.
    std::thread worker([&] {
        getMessage = SetWindowsHookExW(WH_GETMESSAGE, RecordGetMessage, nullptr, g_guiTid);
        callWndProc = SetWindowsHookExW(WH_CALLWNDPROC, RecordCallWndProc, nullptr, g_guiTid);
        posted = PostThreadMessageW(g_guiTid, WM_NULL, 7, 9);
    });
    worker.join();
    ASSERT_NE(getMessage, nullptr);
    ASSERT_NE(callWndProc, nullptr);
    ASSERT_TRUE(posted);
    // Waits until both chains have recorded the worker's message, one call each.
    ASSERT_TRUE(ProcessEventsUntil([] { return CallCount() >= 2; }));

    // The self-posted message tells the WH_CALLWNDPROC hook it came from the thread itself.
    ASSERT_TRUE(PostThreadMessageW(g_guiTid, WM_USER + 1, 3, 4));
    RetrieveMessages();
    const std::vector<HookCall> calls = Calls();
    ASSERT_EQ(calls.size(), 4u);
    struct Expected {
        const char* hook;
        WPARAM wParam;
        UINT message;
        WPARAM messageWParam;
        LPARAM messageLParam;
    };
    // getmessage sees PM_REMOVE as its wParam; callwndproc sees 0 for the worker's message and 1
    // for the self-posted one; lParam 9 becomes 109 and 4 becomes 104 after RecordGetMessage adds
    // 100.
    const Expected expected[] = {
        {"getmessage", PM_REMOVE, WM_NULL, 7, 9},
        {"callwndproc", 0, WM_NULL, 7, 109},
        {"getmessage", PM_REMOVE, WM_USER + 1, 3, 4},
        {"callwndproc", 1, WM_USER + 1, 3, 104},
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].hook, expected[i].hook);
        EXPECT_EQ(calls[i].tid, g_guiTid);
        EXPECT_EQ(calls[i].code, HC_ACTION);
        EXPECT_EQ(calls[i].wParam, expected[i].wParam);
        EXPECT_EQ(calls[i].message, expected[i].message);
        EXPECT_EQ(calls[i].messageWParam, expected[i].messageWParam);
        EXPECT_EQ(calls[i].messageLParam, expected[i].messageLParam);
        EXPECT_EQ(calls[i].hwnd, nullptr);
    }
    // Removing both hooks keeps these recording procedures from adding calls to later tests, which
    // share g_calls.
    EXPECT_TRUE(UnhookWindowsHookEx(getMessage));
    EXPECT_TRUE(UnhookWindowsHookEx(callWndProc));
}

QDialog* g_modalDialog = nullptr;
std::atomic<int> g_modalLoopLevel{0};
std::atomic<bool> g_sawModalDialog{false};

LRESULT CloseModalDialog(int code, WPARAM wParam, LPARAM lParam)
{
    // True only when the dialog is Qt's active modal widget as the hook runs, so the message was
    // retrieved inside dialog.exec.
    g_sawModalDialog = QApplication::activeModalWidget() == g_modalDialog;
    // outer.exec gives level 1 and the nested dialog.exec level 2, so a value of at least 2 shows
    // the hook ran in the nested loop.
    g_modalLoopLevel = QThread::currentThread()->loopLevel();
    // Accepted is a result the timer's reject cannot give, so it tells the test the hook ran.
    g_modalDialog->done(QDialog::Accepted);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(ThreadMessages, HookRunsWhileTheGuiThreadSitsInAModalDialog)
{
    QDialog dialog;
    g_modalDialog = &dialog;
    // Ends the test's dialog if the hook never runs.
    QTimer::singleShot(5000, &dialog, &QDialog::reject);
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, CloseModalDialog, nullptr, g_guiTid);
    ASSERT_NE(hook, nullptr);

    std::thread worker;
    int result = -1;
    QEventLoop outer;
    // The GUI thread is busy with this call until it enters the dialog's loop, nested in `outer`, so that
    // loop is the one that retrieves the message.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            // The worker posts only once this lambda is running; it is joined after outer.exec
            // returns, since the thread object lives in the test body.
            worker = std::thread([] { PostThreadMessageW(g_guiTid, WM_NULL, 0, 0); });
            // Returns Accepted when the hook closed the dialog, or Rejected after the 5000 ms
            // timer.
            result = dialog.exec();
            outer.quit();
        },
        Qt::QueuedConnection);
    outer.exec();
    worker.join();
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(g_sawModalDialog);
    EXPECT_GE(g_modalLoopLevel, 2);
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
}

// A thread that stays alive until released; `touch` makes it call into the layer first.
class IdleThread {
public:
    // thread_ is declared last, so lock_, changed_, tid_ and released_ are initialized before the
    // thread starts and its lambda uses them.
    explicit IdleThread(bool touch)
        : thread_([this, touch] {
              if (touch)
                  IsWindow(nullptr);
              std::unique_lock<std::mutex> lock(lock_);
              // The id is stored under lock_ and announced so Tid can wake; the thread then blocks
              // in wait, which releases the lock.
              tid_ = GetCurrentThreadId();
              changed_.notify_all();
              changed_.wait(lock, [this] { return released_; });
          })
    {
    }
    // Sets released_ under the lock, then wakes and joins the thread, so the id stays valid for
    // the whole scope of the IdleThread.
    ~IdleThread()
    {
        {
            std::lock_guard<std::mutex> guard(lock_);
            released_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    // Blocks until the thread has stored its id; 0 stands for not stored yet.
    DWORD Tid()
    {
        std::unique_lock<std::mutex> lock(lock_);
        changed_.wait(lock, [this] { return tid_ != 0; });
        return tid_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    DWORD tid_ = 0;
    bool released_ = false;
    std::thread thread_;
};

TEST(ThreadMessages, ThreadWithoutEventLoopHasNoQueue)
{
    // A thread the layer has seen and one it has not must be refused the same way, since neither
    // runs an event loop.
    for (bool touched : {false, true}) {
        SCOPED_TRACE(touched ? "thread that called the layer" : "thread unknown to the layer");
        IdleThread idle(touched);
        const DWORD tid = idle.Tid();
        // Cleared first so a stale error left by earlier calls cannot satisfy the check below.
        SetLastError(0);
        EXPECT_EQ(SetWindowsHookExW(WH_GETMESSAGE, RecordGetMessage, nullptr, tid), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        SetLastError(0);
        EXPECT_FALSE(PostThreadMessageW(tid, WM_NULL, 0, 0));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
    }
}

TEST(ThreadMessages, QThreadRunsItsOwnHooksAndDropsThemWhenItEnds)
{
    ResetCalls();
    QThread thread;
    thread.start();
    QObject inThread;
    inThread.moveToThread(&thread);
    std::atomic<DWORD> tid{0};
    HHOOK hook = nullptr;
    // BlockingQueuedConnection waits until the lambda has run on the QThread, so hook and tid are
    // set before the asserts read them.
    QMetaObject::invokeMethod(
        &inThread,
        [&] {
            hook = SetWindowsHookExW(WH_GETMESSAGE, RecordGetMessage, nullptr, GetCurrentThreadId());
            tid = GetCurrentThreadId();
        },
        Qt::BlockingQueuedConnection);
    ASSERT_NE(hook, nullptr);
    ASSERT_NE(tid.load(), g_guiTid);

    ASSERT_TRUE(PostThreadMessageW(tid, WM_NULL, 0, 0));
    // The QThread retrieves the message in its own loop; the GUI thread only waits for the record,
    // whose thread id then shows where the chain ran.
    ASSERT_TRUE(ProcessEventsUntil([] { return CallCount() == 1; }));
    EXPECT_EQ(Calls()[0].tid, tid.load());

    // Once the thread has ended, posting to its id and removing its hook both fail, so the layer
    // dropped its queue and its hook.
    thread.quit();
    thread.wait();
    SetLastError(0);
    EXPECT_FALSE(PostThreadMessageW(tid, WM_NULL, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
    SetLastError(0);
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_HANDLE));
}

LRESULT CountCalls(int code, WPARAM wParam, LPARAM lParam)
{
    Record({"count", GetCurrentThreadId(), code, wParam, 0, 0, 0, nullptr});
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(HookChain, UnhookStopsFurtherRuns)
{
    ResetCalls();
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountCalls, nullptr, g_guiTid);
    ASSERT_NE(hook, nullptr);
    ASSERT_TRUE(PostThreadMessageW(g_guiTid, WM_NULL, 0, 0));
    // RetrieveMessages runs the GUI thread's posted events right here, so the count is final when
    // checked.
    RetrieveMessages();
    EXPECT_EQ(CallCount(), 1u);

    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    ASSERT_TRUE(PostThreadMessageW(g_guiTid, WM_NULL, 0, 0));
    RetrieveMessages();
    EXPECT_EQ(CallCount(), 1u);

    SetLastError(0);
    // A handle already removed is refused like any unknown handle.
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_HANDLE));
}

// A hook that another thread removes while it runs: the removal returns only once the procedure has
// returned, so its module may go right after. A hook that removes itself does not wait for itself.
std::atomic<int> g_slowState{0};  // 1 inside the procedure, 2 let go, 3 returned
std::atomic<HHOOK> g_selfRemoving{nullptr};

// Spins with yield instead of sleeping, so the only thread IsSleeping can find asleep is the
// remover; state 3 is set only after the forward returns.
LRESULT SlowHook(int code, WPARAM wParam, LPARAM lParam)
{
    g_slowState = 1;
    while (g_slowState != 2)
        std::this_thread::yield();
    const LRESULT result = CallNextHookEx(nullptr, code, wParam, lParam);
    g_slowState = 3;
    return result;
}

LRESULT SelfRemovingHook(int code, WPARAM wParam, LPARAM lParam)
{
    Record({"self", GetCurrentThreadId(), code, wParam, 0, 0, 0, nullptr});
    // The test expects this to succeed without blocking, after which the procedure still forwards.
    EXPECT_TRUE(UnhookWindowsHookEx(g_selfRemoving));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Whether thread tid sleeps in the kernel (a removal waiting for a call to return does; a thread that
// spins on sched_yield never does).
bool IsSleeping(DWORD tid)
{
    // The stat text reads "pid (name) state ...", so the state letter sits two characters past the
    // last ')'; rfind is used because the name itself may contain ')'.
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t nameEnd = text.rfind(')');
    // A missing or short file gives false; 'S' is the interruptible sleep state that a thread
    // blocked in a wait shows.
    return nameEnd != std::string::npos && nameEnd + 2 < text.size() && text[nameEnd + 2] == 'S';
}

TEST(HookChain, RemovalWaitsForRunningCallsOfOtherThreads)
{
    g_slowState = 0;
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, SlowHook, nullptr, g_guiTid);
    ASSERT_NE(hook, nullptr);
    ASSERT_TRUE(PostThreadMessageW(g_guiTid, WM_NULL, 0, 0));
    std::atomic<int> stateWhenRemoved{-1};
    std::atomic<DWORD> removerTid{0};
    std::thread remover([&] {
        removerTid = GetCurrentThreadId();
        while (g_slowState != 1)
            std::this_thread::yield();
        // Runs while SlowHook spins on the GUI thread; the state read right after shows whether
        // the removal waited for the procedure to return.
        EXPECT_TRUE(UnhookWindowsHookEx(hook));
        stateWhenRemoved = g_slowState.load();
    });
    // Lets the procedure return only once the removal is blocked on it, or has returned without waiting,
    // which the check below reports.
    std::thread letGo([&] {
        while (g_slowState != 1 || removerTid == 0)
            std::this_thread::yield();
        // The procedure is let go only after the remover has returned or is asleep, so an early
        // return has its chance to show.
        while (stateWhenRemoved == -1 && !IsSleeping(removerTid))
            std::this_thread::yield();
        g_slowState = 2;
    });
    // The GUI thread enters SlowHook here and stays in it until letGo sets state 2.
    ASSERT_TRUE(ProcessEventsUntil([&] { return stateWhenRemoved != -1; }));
    remover.join();
    letGo.join();
    // 3 means the removal returned only after SlowHook had returned; 1 means it returned while the
    // procedure still spun.
    EXPECT_EQ(stateWhenRemoved, 3) << "the removal returned while the procedure was still running";

    ResetCalls();
    g_selfRemoving = SetWindowsHookExW(WH_GETMESSAGE, SelfRemovingHook, nullptr, g_guiTid);
    ASSERT_NE(g_selfRemoving.load(), nullptr);
    ASSERT_TRUE(PostThreadMessageW(g_guiTid, WM_NULL, 0, 0));
    ASSERT_TRUE(ProcessEventsUntil([] { return CallCount() == 1; }));
    ASSERT_TRUE(PostThreadMessageW(g_guiTid, WM_NULL, 0, 0));
    RetrieveMessages();
    // The hook removed itself during the first message, so the second runs nothing and the count
    // stays 1.
    EXPECT_EQ(CallCount(), 1u);
}

// Two hooks on one chain: `older` was installed first, so `newer` runs first and decides whether the
// message goes on.
enum class Newer { Forward, Stop, UnhookOlderThenForward, Throw, ForwardThenThrow };
Newer g_newer = Newer::Forward;
HHOOK g_older = nullptr;
LRESULT g_forwardResult = -1;

LRESULT OlderHook(int, WPARAM, LPARAM)
{
    Record({"older", GetCurrentThreadId(), 0, 0, 0, 0, 0, nullptr});
    // Returns 2 without forwarding; the forward case expects this 2 back from the newer hook's
    // CallNextHookEx.
    return 2;
}

LRESULT NewerHook(int code, WPARAM wParam, LPARAM lParam)
{
    Record({"newer", GetCurrentThreadId(), 0, 0, 0, 0, 0, nullptr});
    switch (g_newer) {
    case Newer::Forward:
        g_forwardResult = CallNextHookEx(nullptr, code, wParam, lParam);
        return g_forwardResult;
    case Newer::Stop:
        // Returns without forwarding, so the older hook never runs.
        return 1;
    case Newer::UnhookOlderThenForward:
        // Removes the older hook mid-run; the table then expects CallNextHookEx to return 0 with
        // no older call recorded.
        UnhookWindowsHookEx(g_older);
        g_forwardResult = CallNextHookEx(nullptr, code, wParam, lParam);
        return g_forwardResult;
    case Newer::Throw:
        // The table still expects the older hook to run after this throw, and the pump to survive
        // it.
        throw std::runtime_error("hook failed");
    case Newer::ForwardThenThrow:
        // The forward result is not stored, so g_forwardResult stays -1 while older still runs
        // once.
        CallNextHookEx(nullptr, code, wParam, lParam);
        throw std::runtime_error("hook failed");
    }
    return 0;
}

TEST(HookChain, NewerHookDecidesWhetherTheOlderRuns)
{
    struct Case {
        const char* name;
        Newer newer;
        std::vector<std::string> calls;
        LRESULT forwardResult;  // what CallNextHookEx gave the newer hook, -1 when it did not call it
    };
    const Case cases[] = {
        {"forward", Newer::Forward, {"newer", "older"}, 2},
        {"stop", Newer::Stop, {"newer"}, -1},
        {"unhook older, then forward", Newer::UnhookOlderThenForward, {"newer"}, 0},
        {"throw before forwarding", Newer::Throw, {"newer", "older"}, -1},
        {"throw after forwarding", Newer::ForwardThenThrow, {"newer", "older"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCalls();
        g_newer = c.newer;
        g_forwardResult = -1;
        g_older = SetWindowsHookExW(WH_GETMESSAGE, OlderHook, nullptr, g_guiTid);
        HHOOK newer = SetWindowsHookExW(WH_GETMESSAGE, NewerHook, nullptr, g_guiTid);
        ASSERT_TRUE(g_older && newer);
        ASSERT_TRUE(PostThreadMessageW(g_guiTid, WM_NULL, 0, 0));
        RetrieveMessages();
        EXPECT_EQ(CalledHooks(), c.calls);
        EXPECT_EQ(g_forwardResult, c.forwardResult);
        // Not checked: in the unhook case NewerHook already removed it, so this call fails.
        UnhookWindowsHookEx(g_older);
        EXPECT_TRUE(UnhookWindowsHookEx(newer));
    }
    // The pump lived through the throwing hooks.
    ResetCalls();
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, CountCalls, nullptr, g_guiTid);
    ASSERT_TRUE(PostThreadMessageW(g_guiTid, WM_NULL, 0, 0));
    RetrieveMessages();
    EXPECT_EQ(CallCount(), 1u);
    EXPECT_TRUE(UnhookWindowsHookEx(hook));

    // Outside any running chain, CallNextHookEx returns 0.
    EXPECT_EQ(CallNextHookEx(nullptr, HC_ACTION, 0, 0), 0) << "outside any hook";
}

// The newer hook retrieves a second message before passing the first on: the inner chain runs whole,
// and the outer CallNextHookEx still continues the outer chain.
LRESULT NestingNewer(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    Record({"newer", GetCurrentThreadId(), 0, 0, 0, msg->wParam, 0, nullptr});
    // Only wParam 1 nests; the nested message has wParam 2, so it posts nothing further.
    if (msg->wParam == 1) {
        PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 2, 0);
        // The nested run happens inside this procedure, before the outer CallNextHookEx.
        RetrieveMessages();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT NestingOlder(int, WPARAM, LPARAM lParam)
{
    Record({"older", GetCurrentThreadId(), 0, 0, 0, reinterpret_cast<const MSG*>(lParam)->wParam, 0, nullptr});
    return 0;
}

TEST(HookChain, NestedRetrievalKeepsEachRunsPlace)
{
    ResetCalls();
    HHOOK older = SetWindowsHookExW(WH_GETMESSAGE, NestingOlder, nullptr, g_guiTid);
    HHOOK newer = SetWindowsHookExW(WH_GETMESSAGE, NestingNewer, nullptr, g_guiTid);
    ASSERT_TRUE(older && newer);
    ASSERT_TRUE(PostThreadMessageW(g_guiTid, WM_NULL, 1, 0));
    RetrieveMessages();
    std::vector<std::string> sequence;
    for (const HookCall& call : Calls())
        sequence.push_back(call.hook + ":" + std::to_string(call.messageWParam));
    // newer:1 starts the outer run, the nested run gives newer:2 and older:2 whole, then the outer
    // run goes on to older:1.
    EXPECT_EQ(sequence, (std::vector<std::string>{"newer:1", "newer:2", "older:2", "older:1"}));
    EXPECT_TRUE(UnhookWindowsHookEx(newer));
    EXPECT_TRUE(UnhookWindowsHookEx(older));
}

TEST(HookChain, BadArgumentsFail)
{
    const int kKeyboardHook = 2;  // a Windows hook type this layer does not provide
    struct Case {
        const char* name;
        int idHook;
        HOOKPROC proc;
        DWORD tid;
        DWORD error;
    };
    const Case cases[] = {
        {"unsupported hook type", kKeyboardHook, CountCalls, g_guiTid, ERROR_INVALID_HOOK_FILTER},
        {"null procedure", WH_GETMESSAGE, nullptr, g_guiTid, ERROR_INVALID_FILTER_PROC},
        {"global hook", WH_GETMESSAGE, CountCalls, 0, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_EQ(SetWindowsHookExW(c.idHook, c.proc, nullptr, c.tid), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // Both null and a made-up non-null value must be refused with ERROR_INVALID_HOOK_HANDLE.
    for (HHOOK bogus : {static_cast<HHOOK>(nullptr), reinterpret_cast<HHOOK>(uintptr_t{0x7654321})}) {
        SetLastError(0);
        EXPECT_FALSE(UnhookWindowsHookEx(bogus));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_HANDLE));
    }
}

}  // namespace
