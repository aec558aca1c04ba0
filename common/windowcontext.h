// The GUI-thread call executor: runs a caller's callback on the thread that owns a window (or on a given
// thread) and waits until it has run there.
//
// It needs no help from the application: for the length of a call it installs a WH_GETMESSAGE and a
// WH_CALLWNDPROC hook on the target thread (one pair per thread, shared by the calls in flight for it,
// removed when the last call lets go; see below), queues the request, wakes the thread with a posted
// WM_NULL of its own and lets the hook procedure run the request the next time the thread retrieves a
// message, also inside nested loops (modal dialogs, menus, a callback that pumps). Requests for one
// thread run one after the other in the order they were queued.
//
// The thread takes turns with the application: every request posts its own wake-up, and retrieving a
// wake-up runs the requests queued up to the one that posted it (retrieving any other message: those
// queued when the hook was called), then the thread goes back to its own events. A request queued
// meanwhile runs at its own wake-up, after the events posted before it; both hooks of one message run
// the same requests; a callback that pumps runs, inside itself, the requests of the wake-ups it
// retrieves. So no number of callers keeps the thread from its own events.
//
// Removing a hook waits until the thread has left its procedure, so that no thread runs this code once
// the hooks are gone. The last caller to let go therefore removes the hooks itself only while the thread
// is outside the procedure; while the thread is inside it (serving requests, or running the hooks below
// the executor's, which may be a host's and hold the thread as long as they like), the thread removes
// them as it leaves. So a call's answer does not wait for what runs below the executor's hooks, unless
// the thread enters the procedure in the moment between the caller's look and its removal. Shutdown
// removes the hooks itself, and so waits for the thread to leave the procedure.
//
// The callback takes a pointer to a record on the caller's stack with its inputs and outputs; the record
// stays valid because the caller waits. A callback never runs on a thread other than its target. A caller
// returns
//   - true at once after calling the callback itself when the target is the calling thread (an exception
//     of the callback then reaches the caller);
//   - false without running anything when the window or thread cannot be reached (no window of this
//     process, a thread without a message queue, a thread that has ended) or the context has been shut
//     down;
//   - false when the request has not started within 3000 ms, in which case it is withdrawn and never
//     runs, unless the target thread carries its marker event (the named event "LVMRK<pid>P<tid>",
//     created by the host's modules while the thread must not run queued requests): then the caller
//     keeps waiting for as long as the marker exists, looking at it every 100 ms. Once it has gone the
//     caller wakes the thread again as it did at first, and the thread has a new period of 3000 ms to
//     take the request: an idle or busy thread runs it at once, a blocked one lets it be withdrawn;
//     the thread looks at the marker once per message it retrieves, before it runs the requests due for
//     that message, so a marker made meanwhile stops none of those;
//   - once the target has taken the request, only when the callback has finished there (true when it
//     returned, false when it threw: the exception is caught on the target thread, which lives on) or
//     when the target thread has ended (false).
//
// Threading: every function may be called from any thread. Waiting callers keep serving the work posted
// to their own thread (CoWaitForMultipleHandles), so two GUI threads calling each other do not deadlock.
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "wintypes.h"

// Its result, if any, is ignored.
typedef void (*WindowContextCallback)(void* data);
typedef void (*WindowContextCallback2)(void* first, void* second);
// Asked for a window of this process when a window's parent chain holds none; given the window asked for.
typedef HWND (*WindowResolver)(HWND window);

// Runs the callback on the thread of the window, or of its nearest ancestor that belongs to this
// process; false, with nothing run, when there is none or it no longer exists.
bool RunOnWindowThread(HWND hWnd, WindowContextCallback callback, void* data);
// ClvWindowContext::Instance().RunOnThread.
bool RunOnThreadId(DWORD threadId, WindowContextCallback callback, void* data);
// The same with a callback of two arguments.
bool RunOnWindowThreadEx(HWND hWnd, WindowContextCallback2 callback, void* first, void* second);
bool RunOnThreadIdEx(DWORD threadId, WindowContextCallback2 callback, void* first, void* second);

// The window itself or its nearest ancestor that belongs to this process; when the chain holds none (or
// the window is null), what the window resolver answers for it, or null without a resolver.
HWND ResolveProcessWindow(HWND hWnd);
// The thread that owns ResolveProcessWindow's window, as RunOnWindowThread reaches it; 0 when there is
// no such window or it no longer exists.
DWORD ResolveWindowThread(HWND hWnd);
// Sets the process-wide window resolver (null removes it). Any thread.
void SetWindowResolver(WindowResolver resolver);
// The resolver's answer for the window; null when none is set.
HWND CallWindowResolver(HWND hWnd);

// Marks the current thread for the scope's life with a marker of the context's own
// (ClvWindowContext::CreateThreadMarker), unless it is marked already; then the scope neither makes nor
// removes a marker.
class CThreadMarkerScope {
public:
    CThreadMarkerScope();
    ~CThreadMarkerScope();
    CThreadMarkerScope(const CThreadMarkerScope&) = delete;
    CThreadMarkerScope& operator=(const CThreadMarkerScope&) = delete;

    bool CreatedMarker() const { return m_created; }

private:
    bool m_created;
};

class ClvWindowContext {
public:
    // The process-wide context, created on first use (a module calls this at its place in its load
    // order) and shut down when the module's statics are destroyed. It is freed then only when an earlier
    // Shutdown found no call inside it: the module's own, before it unloads. A context that is shut down
    // only then belongs to a process that is ending, and stays, so that a thread that calls in late finds
    // it and is refused.
    static ClvWindowContext& Instance();

    // See the top of this file. A null callback is allowed: the call then only waits for the target
    // thread to retrieve a message.
    bool RunOnThread(DWORD threadId, WindowContextCallback callback, void* data);

    // From now on a call hands nothing over: it runs its callback only when the target is the calling
    // thread, and otherwise returns false at once. Requests still queued are withdrawn and their callers
    // return false; callers whose request is running are waited for (in steps of 10 ms, at most
    // 6000 ms); then every hook still installed is removed. Returns whether no call is inside the
    // context any more: false when callers were still waiting for their running requests when the time
    // was up. Their hooks then stay (their code must stay loaded anyway, and the empty queue makes them
    // do nothing), and so must the module that holds this code. Later calls do nothing more and answer
    // the same.
    bool Shutdown();

    // Thread markers of this module's own: the named event "LVMRK<pid>P<tid>" that holds the executor
    // off a thread (see the top of this file). CreateThreadMarker makes one for the thread unless such an
    // event exists already (made by anyone); true when it made one. RemoveThreadMarker closes the one it
    // made. Shutdown closes those still open.
    bool CreateThreadMarker(DWORD threadId);
    void RemoveThreadMarker(DWORD threadId);

    // Has a global-interface-table cookie revoked on the thread that registered it: queued for the thread
    // and revoked the next time it retrieves a message (the thread's hooks stay until then), or at once on
    // the calling thread when the target is the calling thread, 0, marked, shutting down, or cannot take
    // hooks. A zero cookie is ignored.
    void PostRevokeCookie(DWORD threadId, DWORD cookie);

    ClvWindowContext(const ClvWindowContext&) = delete;
    ClvWindowContext& operator=(const ClvWindowContext&) = delete;

private:
    class CThreadHook;
    struct CThreadRequest;

    ClvWindowContext() = default;
    ~ClvWindowContext() = default;

    // Queues the request for the thread and waits for it: true when its callback ran to its end there.
    bool Submit(DWORD threadId, WindowContextCallback callback, void* data);
    bool WaitForStart(CThreadRequest& request);
    // Whether a request up to the ticket `limit` or a cookie waits for the thread.
    bool HasQueuedWork(DWORD threadId, DWORD limit);
    // The thread's oldest queued request when its ticket is not after `limit`, else the queue's end.
    // Under the queue lock.
    std::deque<CThreadRequest*>::iterator NextRequest(DWORD threadId, DWORD limit);
    std::shared_ptr<CThreadHook> AcquireThreadHook(DWORD threadId);
    void ReleaseThreadHook(DWORD threadId, const std::shared_ptr<CThreadHook>& hook);
    // The target thread's side of its hook procedure: counts the run in the thread's hook record (null
    // when it has none), and at the end of the last run removes the hooks whose last use went meanwhile.
    std::shared_ptr<CThreadHook> EnterThreadHook(DWORD threadId);
    void LeaveThreadHook(DWORD threadId, const std::shared_ptr<CThreadHook>& hook);
    // Both hook procedures: serve the retrieved message (message, messageW, messageL), then pass the
    // hook's own arguments on to the rest of the chain, all of it counted as one run.
    LRESULT RunHookProcedure(UINT message, WPARAM messageW, LPARAM messageL, int code, WPARAM wParam,
                             LPARAM lParam);
    // The hook procedure's work for the message the current thread retrieved; hook is the thread's
    // record, null when it has none.
    void ServeRetrievedMessage(DWORD threadId, CThreadHook* hook, UINT message, WPARAM wParam, LPARAM lParam);
    // Runs the thread's queued requests up to the ticket `limit`, then its queued cookies.
    void ExecuteQueuedRequests(DWORD threadId, DWORD limit);
    // Notes on the thread's queued requests up to the ticket `limit` that its marker held them back.
    void HoldBackQueuedRequests(DWORD threadId, DWORD limit);
    // The hook side of PostRevokeCookie, after the thread's requests: revokes its queued cookies, each
    // giving back the hook use it held. Not nested: a revocation that pumps leaves the rest to the outer
    // call.
    void RevokeQueuedCookies(DWORD threadId);
    void CloseThreadMarkers();
    // The WH_GETMESSAGE and the WH_CALLWNDPROC hook procedures: each reads the message as its hook type
    // is given it.
    static LRESULT MessageHookProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT SentMessageHookProc(int code, WPARAM wParam, LPARAM lParam);

    // Thread id to the hooks installed on that thread; a record's use count is guarded by the lock too.
    std::mutex m_hookLock;
    std::map<DWORD, std::shared_ptr<CThreadHook>> m_hooks;
    // The requests not yet taken, for all target threads, in order of arrival. A request's state and the
    // shutting-down flag change only under this lock.
    std::mutex m_queueLock;
    std::deque<CThreadRequest*> m_queue;
    // The ticket of the request queued last: tickets number the requests in order of arrival (wrapping
    // around). Changed under the queue lock.
    std::atomic<DWORD> m_lastTicket{0};
    std::atomic<bool> m_shuttingDown{false};
    // Whether a Shutdown found no call inside the context and removed every hook.
    std::atomic<bool> m_drained{false};
    // Calls that have not returned yet.
    std::atomic<int> m_callsInFlight{0};
    // Thread id to the marker event this module made for it.
    std::mutex m_markerLock;
    std::map<DWORD, HANDLE> m_markers;
};
