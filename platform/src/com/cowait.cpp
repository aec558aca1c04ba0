// Waiting in a thread that others post work to. A thread with a Qt event loop must keep serving its
// posted events while it waits (a caller may be waiting on work it posted to us), so the wait is cut into
// short slices with the thread's events processed between them; an object signalled mid-slice still ends
// the slice at once, since the kernel wait wakes on it.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <algorithm>
#include <chrono>

#include "com.h"
#include "kernel.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr DWORD kSliceMilliseconds = 5;

HRESULT Result(DWORD wait, ULONG count, DWORD* index)
{
    if (wait == WAIT_TIMEOUT)
        return RPC_S_CALLPENDING;
    if (wait == WAIT_FAILED)
        return HRESULT_FROM_WIN32(GetLastError());
    *index = wait < WAIT_OBJECT_0 + count ? wait - WAIT_OBJECT_0 : wait;
    return S_OK;
}

}  // namespace

HRESULT CoWaitForMultipleHandles(DWORD dwFlags, DWORD dwTimeout, ULONG cHandles, HANDLE* pHandles,
                                 DWORD* lpdwindex)
{
    // There are no asynchronous procedure calls and no input queues here, so those two flags change
    // nothing.
    constexpr DWORD known = COWAIT_WAITALL | COWAIT_ALERTABLE | COWAIT_INPUTAVAILABLE;
    if (!pHandles || !lpdwindex || cHandles == 0 || cHandles > MAXIMUM_WAIT_OBJECTS || (dwFlags & ~known))
        return E_INVALIDARG;
    const BOOL waitAll = (dwFlags & COWAIT_WAITALL) != 0;
    if (!QAbstractEventDispatcher::instance())
        return Result(WaitForMultipleObjects(cHandles, pHandles, waitAll, dwTimeout), cHandles, lpdwindex);

    const auto start = Clock::now();
    for (;;) {
        // Posted events are sent explicitly: when this wait runs inside the handling of a posted event,
        // the event loop's own source for them is mid-dispatch and would not deliver the rest.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        DWORD slice = kSliceMilliseconds;
        if (dwTimeout != INFINITE) {
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            const DWORD spent = static_cast<DWORD>(std::min<long long>(elapsed.count(), dwTimeout));
            slice = std::min(slice, dwTimeout - spent);
        }
        const DWORD wait = WaitForMultipleObjects(cHandles, pHandles, waitAll, slice);
        if (wait != WAIT_TIMEOUT || slice < kSliceMilliseconds)
            return Result(wait, cHandles, lpdwindex);
    }
}
