/*
 * Calls a callback on a thread of its own at a fixed interval until a stop event is set.
 * CreatePeriodicWorker makes both manual-reset events before starting Loop, which waits on m_stop
 * with the interval as its timeout and runs the callback on every other outcome.
 * StopPeriodicWorker from another thread sets m_stop, waits on m_finished in Close and deletes the
 * worker; from the worker thread itself it only sets m_detached and m_stop, and Finish then
 * deletes the worker as the loop ends.
 */
#include "periodicworker.h"

#include <new>

#include "asyncexecutor.h"
#include "com.h"
#include "kernel.h"

CPeriodicWorker::CPeriodicWorker(PeriodicCallback callback, void* argument, DWORD intervalMs)
    : m_callback(callback), m_argument(argument), m_intervalMs(intervalMs)
{
}

CPeriodicWorker::~CPeriodicWorker()
{
    for (HANDLE event : {m_stop, m_finished})
        if (event != nullptr)
            CloseHandle(event);
}

void CPeriodicWorker::Loop(void* parameter)
{
    auto* worker = static_cast<CPeriodicWorker*>(parameter);
    // Stored here as well as by the creator, so a stop made from the first callback already sees
    // the worker thread's id.
    worker->m_threadId = GetCurrentThreadId();
    // Every way out of the loop, a failed start and a throwing callback included, lets the stopper go.
    struct FinishOnExit {
        CPeriodicWorker* worker;
        ~FinishOnExit() { worker->Finish(); }
    } finish{worker};
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return;
    struct Uninitialize {
        ~Uninitialize() { CoUninitialize(); }
    } uninitialize;
    for (;;) {
        DWORD index = 0;
        // S_OK means the stop event was signalled; any other result, such as the interval timing
        // out, leads to one more callback.
        if (CoWaitForMultipleHandles(0, worker->m_intervalMs, 1, &worker->m_stop, &index) == S_OK)
            return;
        worker->m_callback(worker->m_argument);
    }
}

void CPeriodicWorker::Finish()
{
    if (m_detached)
        delete this;
    else
        SetEvent(m_finished);
}

void CPeriodicWorker::Close()
{
    SetEvent(m_stop);
    DWORD index = 0;
    // Any result but S_OK means the wait ended without m_finished being set, so it waits again.
    while (CoWaitForMultipleHandles(0, INFINITE, 1, &m_finished, &index) != S_OK) {
    }
}

BOOL CreatePeriodicWorker(PeriodicCallback callback, void* argument, DWORD intervalMs, CPeriodicWorker** worker)
{
    if (worker == nullptr)
        return FALSE;
    *worker = nullptr;
    if (callback == nullptr || intervalMs == INFINITE)
        return FALSE;
    auto* created = new (std::nothrow) CPeriodicWorker(callback, argument, intervalMs);
    if (created == nullptr)
        return FALSE;
    created->m_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    created->m_finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const DWORD threadId = created->m_stop != nullptr && created->m_finished != nullptr
                               ? RunAsync(&CPeriodicWorker::Loop, created)
                               : 0;
    // Deleting here also closes whichever event was created, through the destructor.
    if (threadId == 0) {
        delete created;
        return FALSE;
    }
    created->m_threadId = threadId;
    *worker = created;
    return TRUE;
}

void StopPeriodicWorker(CPeriodicWorker** worker)
{
    if (worker == nullptr || *worker == nullptr)
        return;
    CPeriodicWorker* stopping = *worker;
    *worker = nullptr;
    // The worker thread cannot wait for its own loop to end, so it hands the delete to Finish
    // instead.
    if (GetCurrentThreadId() == stopping->m_threadId) {
        stopping->m_detached = true;
        SetEvent(stopping->m_stop);
        return;
    }
    stopping->Close();
    delete stopping;
}
