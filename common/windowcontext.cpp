// A request lives on its caller's stack, so the caller must not return while the target thread may
// still touch it. Its state (queued, taken, withdrawn) changes only under the queue lock: a caller leaves
// early only after it has withdrawn the request itself, or after shutdown withdrew it; once the target
// has taken it, the caller waits until the request has finished or the target thread has ended, holding
// a handle to that very thread from before the request was queued, so that a reused thread id cannot
// stand in for it.
//
// A request's ticket numbers it in the order of arrival, and its wake-up carries that ticket, with the
// context's address to tell it from other WM_NULL messages. The hook procedure runs the requests up to
// the ticket of the message it retrieved: the limit belongs to the message, not to the moment, so both
// hooks of one message run the same requests, and a run that a nested loop interrupts keeps its own.
// Two callers may post their wake-ups in the opposite order from that of their requests; a thread's hook
// record keeps the highest ticket it was woken for, so that a late wake-up still runs what a later one
// was for when the thread's marker held that one back.
#include "windowcontext.h"

#include <cxxabi.h>

#include <algorithm>
#include <vector>

#include "com.h"
#include "kernel.h"
#include "threadmarker.h"
#include "winuser.h"

namespace {

constexpr DWORD kStartLimitMs = 3000;
// How often a waiting caller looks whether the target thread's marker has come or gone.
constexpr DWORD kMarkerPollMs = 100;
constexpr DWORD kShutdownWaitMs = 2 * kStartLimitMs;
constexpr DWORD kShutdownStepMs = 10;
constexpr DWORD kRetryFailedWaitMs = 10;

std::atomic<WindowResolver> g_windowResolver{nullptr};

class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle) : m_handle(handle) {}
    ~OwnedHandle()
    {
        if (m_handle != nullptr)
            CloseHandle(m_handle);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

class InFlight {
public:
    explicit InFlight(std::atomic<int>& count) : m_count(count) { ++m_count; }
    ~InFlight() { --m_count; }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    std::atomic<int>& m_count;
};

bool RunDirect(WindowContextCallback callback, void* data)
{
    if (callback != nullptr)
        callback(data);
    return true;
}

// Tickets wrap around; far fewer than 2^31 requests are ever queued at once.
bool IssuedAfter(DWORD ticket, DWORD limit) { return static_cast<int32_t>(ticket - limit) > 0; }

}  // namespace

// The two hooks of one target thread. Destroying the record removes them.
class ClvWindowContext::CThreadHook {
public:
    // lastTicket: the ticket of the request queued last.
    static std::shared_ptr<CThreadHook> Install(DWORD threadId, DWORD lastTicket)
    {
        auto hook = std::make_shared<CThreadHook>();
        hook->wokenUpTo = lastTicket;
        hook->m_messageHook = SetWindowsHookExW(WH_GETMESSAGE, MessageHookProc, nullptr, threadId);
        if (hook->m_messageHook.load() == nullptr)
            return nullptr;
        hook->m_sentMessageHook = SetWindowsHookExW(WH_CALLWNDPROC, SentMessageHookProc, nullptr, threadId);
        if (hook->m_sentMessageHook.load() == nullptr)
            return nullptr;
        return hook;
    }
    ~CThreadHook() { Unhook(); }

    // Idempotent, and safe against a concurrent call: each handle is taken out exactly once.
    void Unhook()
    {
        for (std::atomic<HHOOK>* slot : {&m_messageHook, &m_sentMessageHook})
            if (HHOOK hook = slot->exchange(nullptr))
                UnhookWindowsHookEx(hook);
    }

    // Calls in flight that rely on these hooks, and cookies queued for the thread; guarded by the
    // context's hook lock.
    int uses = 0;
    // Runs of the hook procedure under way on the thread (nested ones included), and whether the last
    // use went while one was: the thread then removes the hooks as it leaves the procedure. Guarded by
    // the context's hook lock.
    int inside = 0;
    bool removeOnLeave = false;

    void PushCookie(DWORD cookie)
    {
        std::lock_guard<std::mutex> lock(m_cookieLock);
        m_cookies.push_back(cookie);
    }
    bool HasCookies()
    {
        std::lock_guard<std::mutex> lock(m_cookieLock);
        return !m_cookies.empty();
    }
    // The oldest queued cookie, 0 when none is queued.
    DWORD PopCookie()
    {
        std::lock_guard<std::mutex> lock(m_cookieLock);
        if (m_cookies.empty())
            return 0;
        const DWORD cookie = m_cookies.front();
        m_cookies.pop_front();
        return cookie;
    }
    // Non-zero while the thread revokes a cookie; only the thread itself touches it.
    int revoking = 0;
    // The ticket up to which the thread has been woken, never lowered: a wake-up that arrives late,
    // after a later one that the thread's marker held back, runs the requests up to that one. Set at
    // install before any request that relies on these hooks is queued; then only the thread touches it.
    DWORD wokenUpTo = 0;

private:
    std::mutex m_cookieLock;
    std::deque<DWORD> m_cookies;
    std::atomic<HHOOK> m_messageHook{nullptr};
    std::atomic<HHOOK> m_sentMessageHook{nullptr};
};

struct ClvWindowContext::CThreadRequest {
    enum class State { Queued, Taken, Withdrawn };

    WindowContextCallback callback;
    void* data;
    DWORD threadId;
    DWORD ticket;
    // The request's one event: signalled by the target when the callback has finished, or by shutdown
    // when it withdraws the request. The state tells which.
    HANDLE finished;
    State state = State::Queued;
    // Set by the target thread when it retrieved a message that was due to run the request while its
    // marker held it back. Guarded by the queue lock.
    bool heldBack = false;
    std::atomic<bool> done{false};

    // On the target thread. Exceptions stay here: the caller learns of them through `done`, and the
    // target thread's message processing goes on. A thread that is being cancelled or ends through
    // ExitThread unwinds through here, which must not be stopped.
    void Run()
    {
        try {
            if (callback != nullptr)
                callback(data);
            done = true;
        } catch (abi::__forced_unwind&) {
            throw;
        } catch (...) {
        }
    }
};

ClvWindowContext& ClvWindowContext::Instance()
{
    // A caller still inside the context when the module goes keeps the module loaded, and the context
    // with it. A context that only this shutdown drains belongs to a process that is ending: a host
    // thread may still call in, and finds it refusing.
    struct ShutdownAtExit {
        ClvWindowContext* context;
        ~ShutdownAtExit()
        {
            const bool drainedBefore = context->m_drained;
            if (context->Shutdown() && drainedBefore)
                delete context;
        }
    };
    static ClvWindowContext* const context = new ClvWindowContext;
    static ShutdownAtExit shutdown{context};
    return *context;
}

// A callback meant for another thread never runs on the caller's: code of a widget belongs to the
// widget's thread. Once shut down, the context has no thread to hand it to.
bool ClvWindowContext::RunOnThread(DWORD threadId, WindowContextCallback callback, void* data)
{
    InFlight inFlight(m_callsInFlight);  // counted from the start, so shutdown sees every caller inside
    if (threadId == GetCurrentThreadId())
        return RunDirect(callback, data);
    return !m_shuttingDown && Submit(threadId, callback, data);
}

bool ClvWindowContext::Submit(DWORD threadId, WindowContextCallback callback, void* data)
{
    OwnedHandle thread(OpenThread(SYNCHRONIZE, FALSE, threadId));
    if (thread.get() == nullptr)
        return false;
    const std::shared_ptr<CThreadHook> hook = AcquireThreadHook(threadId);
    if (!hook)
        return false;
    struct HookUse {
        ClvWindowContext* context;
        DWORD threadId;
        const std::shared_ptr<CThreadHook>& hook;
        ~HookUse() { context->ReleaseThreadHook(threadId, hook); }
    } hookUse{this, threadId, hook};

    OwnedHandle finished(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (finished.get() == nullptr)
        return false;
    CThreadRequest request{callback, data, threadId, 0, finished.get()};
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        if (m_shuttingDown)
            return false;
        request.ticket = ++m_lastTicket;
        m_queue.push_back(&request);
    }
    PostThreadMessageW(threadId, WM_NULL, request.ticket, reinterpret_cast<LPARAM>(this));
    if (!WaitForStart(request))
        return false;

    // Taken: the target may write into the request until it signals `finished`, or until it ends.
    HANDLE handles[2] = {finished.get(), thread.get()};
    for (;;) {
        DWORD index = 0;
        if (CoWaitForMultipleHandles(0, INFINITE, 2, handles, &index) == S_OK)
            break;
        Sleep(kRetryFailedWaitMs);  // the wait itself failed; the request must outlive the target's use
    }
    return request.done;
}

// True once the target has taken the request; false when it was withdrawn, by this caller at the end of a
// period without a marker, or by shutdown. A request that runs at once has finished when this returns:
// the caller then wakes once.
//
// The thread's hooks run only for thread messages, not for the application's own events and timers, so
// a request that the marker held back would never run once its wake-up has been retrieved. The caller
// therefore looks at the marker every kMarkerPollMs, and when it has gone (seen here, or noted by the
// thread when it held the request back) wakes the thread again, as its first post did, with a full
// period for the thread to take the request.
bool ClvWindowContext::WaitForStart(CThreadRequest& request)
{
    DWORD periodStart = GetTickCount();
    bool markerSeen = false;
    for (;;) {
        DWORD index = 0;
        HANDLE finished = request.finished;
        const DWORD waited = GetTickCount() - periodStart;
        const DWORD step = waited < kStartLimitMs ? std::min(kMarkerPollMs, kStartLimitMs - waited) : 0;
        const bool signalled = CoWaitForMultipleHandles(0, step, 1, &finished, &index) == S_OK;
        const bool marked = !signalled && ThreadMarkerEventExists(request.threadId);
        {
            std::lock_guard<std::mutex> lock(m_queueLock);
            switch (request.state) {
            case CThreadRequest::State::Taken:
                return true;
            case CThreadRequest::State::Withdrawn:
                return false;
            case CThreadRequest::State::Queued:
                break;
            }
            if (marked) {
                markerSeen = true;
                periodStart = GetTickCount();
                continue;
            }
            if (!markerSeen && !request.heldBack) {
                if (GetTickCount() - periodStart < kStartLimitMs)
                    continue;
                for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
                    if (*it == &request) {
                        m_queue.erase(it);
                        break;
                    }
                request.state = CThreadRequest::State::Withdrawn;
                return false;
            }
            markerSeen = false;
            request.heldBack = false;
        }
        PostThreadMessageW(request.threadId, WM_NULL, request.ticket, reinterpret_cast<LPARAM>(this));
        periodStart = GetTickCount();
    }
}

std::shared_ptr<ClvWindowContext::CThreadHook> ClvWindowContext::AcquireThreadHook(DWORD threadId)
{
    // Installed outside the lock; if another caller got a pair in first, this one is dropped (and
    // unhooked) after the lock is released, being declared before it.
    std::shared_ptr<CThreadHook> fresh;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_hookLock);
            auto it = m_hooks.find(threadId);
            if (it != m_hooks.end()) {
                ++it->second->uses;
                return it->second;
            }
            if (fresh) {
                fresh->uses = 1;
                m_hooks.emplace(threadId, fresh);
                return fresh;
            }
        }
        fresh = CThreadHook::Install(threadId, m_lastTicket);
        if (!fresh)
            return nullptr;
    }
}

// A caller usually lets go while the target is still inside the hook procedure that ran its request, and
// a withdrawn caller may let go while the target is inside it running the hooks below it: removing the
// hooks then would wait for the target to leave it. The target removes them itself as it leaves instead
// (LeaveThreadHook), without waiting for anyone.
void ClvWindowContext::ReleaseThreadHook(DWORD threadId, const std::shared_ptr<CThreadHook>& hook)
{
    std::shared_ptr<CThreadHook> last;  // unhooked once the lock is released
    std::lock_guard<std::mutex> lock(m_hookLock);
    if (--hook->uses != 0)
        return;
    if (hook->inside != 0) {
        hook->removeOnLeave = true;
        return;
    }
    auto it = m_hooks.find(threadId);
    if (it != m_hooks.end() && it->second == hook) {
        last = std::move(it->second);
        m_hooks.erase(it);
    }
}

LRESULT ClvWindowContext::MessageHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    return Instance().RunHookProcedure(msg->message, msg->wParam, msg->lParam, code, wParam, lParam);
}

LRESULT ClvWindowContext::SentMessageHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    return Instance().RunHookProcedure(call->message, call->wParam, call->lParam, code, wParam, lParam);
}

// The run counts in the thread's hook record until the rest of the chain has returned too: the hooks
// below this one may be a host's, which can hold the thread for as long as they like, and a caller that
// removed the hooks meanwhile would wait for them.
LRESULT ClvWindowContext::RunHookProcedure(UINT message, WPARAM messageW, LPARAM messageL, int code, WPARAM wParam,
                                           LPARAM lParam)
{
    const DWORD threadId = GetCurrentThreadId();
    const std::shared_ptr<CThreadHook> hook = EnterThreadHook(threadId);
    ServeRetrievedMessage(threadId, hook.get(), message, messageW, messageL);
    const LRESULT result = CallNextHookEx(nullptr, code, wParam, lParam);
    LeaveThreadHook(threadId, hook);
    return result;
}

// A wake-up of this context runs the requests up to its own, or up to a later one retrieved before it;
// any other message those queued by now.
void ClvWindowContext::ServeRetrievedMessage(DWORD threadId, CThreadHook* hook, UINT message, WPARAM wParam,
                                             LPARAM lParam)
{
    const bool wakeUp = message == WM_NULL && lParam == reinterpret_cast<LPARAM>(this);
    DWORD limit = wakeUp ? static_cast<DWORD>(wParam) : m_lastTicket.load();
    if (hook != nullptr) {
        if (IssuedAfter(limit, hook->wokenUpTo))
            hook->wokenUpTo = limit;
        else
            limit = hook->wokenUpTo;
    }
    ExecuteQueuedRequests(threadId, limit);
}

std::shared_ptr<ClvWindowContext::CThreadHook> ClvWindowContext::EnterThreadHook(DWORD threadId)
{
    std::lock_guard<std::mutex> lock(m_hookLock);
    const auto found = m_hooks.find(threadId);
    if (found == m_hooks.end())
        return nullptr;
    ++found->second->inside;
    return found->second;
}

void ClvWindowContext::LeaveThreadHook(DWORD threadId, const std::shared_ptr<CThreadHook>& hook)
{
    if (!hook)
        return;
    std::shared_ptr<CThreadHook> last;
    {
        std::lock_guard<std::mutex> lock(m_hookLock);
        if (--hook->inside != 0 || !hook->removeOnLeave)
            return;
        hook->removeOnLeave = false;
        const auto it = m_hooks.find(threadId);
        // Not when a new use came meanwhile, nor when shutdown took the hooks over.
        if (hook->uses != 0 || it == m_hooks.end() || it->second != hook)
            return;
        last = std::move(it->second);
        m_hooks.erase(it);
    }
    // From inside its own procedure: the removal waits for no other call.
    last->Unhook();
}

// On the target thread, inside its message retrieval: possibly nested in a callback of an earlier
// request. Each request is out of the queue before it runs, so none runs twice, and no lock is held
// while a callback runs. A request queued after the limit stops the run, which keeps the order, and
// waits for its own wake-up: the thread returns to its events first.
void ClvWindowContext::ExecuteQueuedRequests(DWORD threadId, DWORD limit)
{
    // The marker holds queued work back; with none due (the second hook of the message whose requests
    // the first hook ran) it need not be looked up. Work held back is noted, so that its callers wake the
    // thread again once the marker has gone.
    if (!HasQueuedWork(threadId, limit))
        return;
    if (ThreadMarkerEventExists(threadId)) {
        HoldBackQueuedRequests(threadId, limit);
        return;
    }
    for (;;) {
        CThreadRequest* request = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_queueLock);
            const auto next = NextRequest(threadId, limit);
            if (next == m_queue.end())
                break;
            request = *next;
            m_queue.erase(next);
            request->state = CThreadRequest::State::Taken;
        }
        request->Run();
        SetEvent(request->finished);  // the last touch: the caller may return as soon as this is set
    }
    RevokeQueuedCookies(threadId);
}

void ClvWindowContext::HoldBackQueuedRequests(DWORD threadId, DWORD limit)
{
    std::lock_guard<std::mutex> lock(m_queueLock);
    for (CThreadRequest* request : m_queue)
        if (request->threadId == threadId && !IssuedAfter(request->ticket, limit))
            request->heldBack = true;
}

std::deque<ClvWindowContext::CThreadRequest*>::iterator ClvWindowContext::NextRequest(DWORD threadId, DWORD limit)
{
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
        if ((*it)->threadId == threadId)
            return IssuedAfter((*it)->ticket, limit) ? m_queue.end() : it;
    return m_queue.end();
}

bool ClvWindowContext::Shutdown()
{
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        if (m_shuttingDown)
            return m_callsInFlight == 0;
        m_shuttingDown = true;
        // Woken under the lock: a withdrawn caller reads its state under the lock before it leaves.
        for (CThreadRequest* request : m_queue) {
            request->state = CThreadRequest::State::Withdrawn;
            SetEvent(request->finished);
        }
        m_queue.clear();
    }
    const DWORD start = GetTickCount();
    while (m_callsInFlight > 0 && GetTickCount() - start < kShutdownWaitMs)
        Sleep(kShutdownStepMs);
    if (m_callsInFlight > 0)
        return false;

    // The module's code must not stay in any thread's hook chain once it is gone. Removing a hook also
    // waits for any thread that is just calling it.
    std::map<DWORD, std::shared_ptr<CThreadHook>> hooks;
    {
        std::lock_guard<std::mutex> lock(m_hookLock);
        hooks.swap(m_hooks);
    }
    for (auto& entry : hooks)
        entry.second->Unhook();
    CloseThreadMarkers();
    m_drained = true;
    return true;
}

bool RunOnThreadId(DWORD threadId, WindowContextCallback callback, void* data)
{
    return ClvWindowContext::Instance().RunOnThread(threadId, callback, data);
}

HWND ResolveProcessWindow(HWND hWnd)
{
    const DWORD process = GetCurrentProcessId();
    for (HWND window = hWnd; window != nullptr; window = GetParent(window)) {
        DWORD owner = 0;
        if (GetWindowThreadProcessId(window, &owner) != 0 && owner == process)
            return window;
    }
    return CallWindowResolver(hWnd);
}

DWORD ResolveWindowThread(HWND hWnd)
{
    const HWND window = ResolveProcessWindow(hWnd);
    return window != nullptr && IsWindow(window) ? GetWindowThreadProcessId(window, nullptr) : 0;
}

bool RunOnWindowThread(HWND hWnd, WindowContextCallback callback, void* data)
{
    const DWORD threadId = ResolveWindowThread(hWnd);
    if (threadId == 0)
        return false;
    return ClvWindowContext::Instance().RunOnThread(threadId, callback, data);
}

// ---- Thread markers, deferred cookie revocation, the window resolver and the two-argument calls --------

namespace {

// Revokes on the calling thread; a table that cannot be had leaves the cookie as it is.
void RevokeGlobalInterfaceCookie(DWORD cookie)
{
    IGlobalInterfaceTable* table = nullptr;
    if (FAILED(CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IGlobalInterfaceTable, reinterpret_cast<void**>(&table))) ||
        table == nullptr)
        return;
    table->RevokeInterfaceFromGlobal(cookie);
    table->Release();
}

struct TwoArgumentCall {
    WindowContextCallback2 callback;
    void* first;
    void* second;
};

void CallWithTwoArguments(void* data)
{
    const auto* call = static_cast<const TwoArgumentCall*>(data);
    if (call->callback != nullptr)
        call->callback(call->first, call->second);
}

}  // namespace

bool ClvWindowContext::CreateThreadMarker(DWORD threadId)
{
    if (ThreadMarkerEventExists(threadId))
        return false;
    WCHAR name[kThreadMarkerNameSize];
    FormatThreadMarkerName(threadId, name, kThreadMarkerNameSize);
    std::lock_guard<std::mutex> lock(m_markerLock);
    if (m_markers.count(threadId) != 0)
        return false;
    HANDLE marker = CreateEventW(nullptr, TRUE, FALSE, name);
    if (marker == nullptr)
        return false;
    try {
        m_markers.emplace(threadId, marker);
    } catch (const std::bad_alloc&) {
        CloseHandle(marker);
        return false;
    }
    return true;
}

void ClvWindowContext::RemoveThreadMarker(DWORD threadId)
{
    std::lock_guard<std::mutex> lock(m_markerLock);
    const auto marker = m_markers.find(threadId);
    if (marker == m_markers.end())
        return;
    CloseHandle(marker->second);
    m_markers.erase(marker);
}

CThreadMarkerScope::CThreadMarkerScope()
    : m_created(ClvWindowContext::Instance().CreateThreadMarker(GetCurrentThreadId()))
{
}

CThreadMarkerScope::~CThreadMarkerScope()
{
    if (m_created)
        ClvWindowContext::Instance().RemoveThreadMarker(GetCurrentThreadId());
}

void ClvWindowContext::CloseThreadMarkers()
{
    std::lock_guard<std::mutex> lock(m_markerLock);
    for (const auto& marker : m_markers)
        CloseHandle(marker.second);
    m_markers.clear();
}

void ClvWindowContext::PostRevokeCookie(DWORD threadId, DWORD cookie)
{
    if (cookie == 0)
        return;
    // Counted before the shutdown flag is read, as a call is: a shutdown that begins meanwhile waits for
    // this one and then removes the hooks it may install.
    InFlight inFlight(m_callsInFlight);
    if (threadId != 0 && threadId != GetCurrentThreadId() && !m_shuttingDown &&
        !ThreadMarkerEventExists(threadId)) {
        // The use taken here stays with the cookie until the thread has revoked it.
        if (const std::shared_ptr<CThreadHook> hook = AcquireThreadHook(threadId)) {
            hook->PushCookie(cookie);
            PostThreadMessageW(threadId, WM_NULL, 0, 0);
            return;
        }
    }
    RevokeGlobalInterfaceCookie(cookie);
}

bool ClvWindowContext::HasQueuedWork(DWORD threadId, DWORD limit)
{
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        if (NextRequest(threadId, limit) != m_queue.end())
            return true;
    }
    std::lock_guard<std::mutex> lock(m_hookLock);
    const auto found = m_hooks.find(threadId);
    return found != m_hooks.end() && found->second->HasCookies();
}

void ClvWindowContext::RevokeQueuedCookies(DWORD threadId)
{
    for (;;) {
        std::shared_ptr<CThreadHook> hook;
        {
            std::lock_guard<std::mutex> lock(m_hookLock);
            const auto found = m_hooks.find(threadId);
            if (found != m_hooks.end())
                hook = found->second;
        }
        if (!hook || hook->revoking != 0)
            return;
        const DWORD cookie = hook->PopCookie();
        if (cookie == 0)
            return;
        ++hook->revoking;
        RevokeGlobalInterfaceCookie(cookie);
        --hook->revoking;
        ReleaseThreadHook(threadId, hook);
    }
}

void SetWindowResolver(WindowResolver resolver) { g_windowResolver = resolver; }

HWND CallWindowResolver(HWND hWnd)
{
    const WindowResolver resolver = g_windowResolver;
    return resolver != nullptr ? resolver(hWnd) : nullptr;
}

bool RunOnWindowThreadEx(HWND hWnd, WindowContextCallback2 callback, void* first, void* second)
{
    TwoArgumentCall call{callback, first, second};
    return RunOnWindowThread(hWnd, CallWithTwoArguments, &call);
}

bool RunOnThreadIdEx(DWORD threadId, WindowContextCallback2 callback, void* first, void* second)
{
    TwoArgumentCall call{callback, first, second};
    return RunOnThreadId(threadId, CallWithTwoArguments, &call);
}
