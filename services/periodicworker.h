// A periodic worker: a thread of its own (started as RunAsync starts one) that calls a callback every
// interval until it is stopped. The thread is in the multithreaded COM apartment and waits between calls
// with CoWaitForMultipleHandles.
//
// Ownership: CreatePeriodicWorker hands out the worker; StopPeriodicWorker takes it back. Stopped from
// another thread, the stop waits until the thread has left its loop and then frees the worker. Stopped
// from inside its own callback, the stop returns at once: the callback finishes and the worker frees
// itself. A callback that throws ends the worker's loop as a stop would.
//
// Threading: StopPeriodicWorker from any thread, once per worker.
#pragma once

#include <atomic>

#include "wintypes.h"

typedef void (*PeriodicCallback)(void* argument);

class CPeriodicWorker {
public:
    // The worker thread's id; 0 until it runs.
    DWORD ThreadId() const { return m_threadId; }

private:
    friend BOOL CreatePeriodicWorker(PeriodicCallback, void*, DWORD, CPeriodicWorker**);
    friend void StopPeriodicWorker(CPeriodicWorker**);

    CPeriodicWorker(PeriodicCallback callback, void* argument, DWORD intervalMs);
    ~CPeriodicWorker();
    CPeriodicWorker(const CPeriodicWorker&) = delete;
    CPeriodicWorker& operator=(const CPeriodicWorker&) = delete;

    static void Loop(void* worker);
    // On the worker thread as it leaves the loop: frees a detached worker, else tells the stopper.
    void Finish();
    // From another thread: stops the loop and waits until the worker thread has left it.
    void Close();

    PeriodicCallback m_callback;
    void* m_argument;
    HANDLE m_stop = nullptr;      // manual reset
    HANDLE m_finished = nullptr;  // manual reset
    DWORD m_intervalMs;
    std::atomic<DWORD> m_threadId{0};
    bool m_detached = false;  // only the worker thread touches it
};

// A running worker in *worker. FALSE, with *worker null, for a null callback, an INFINITE interval, or a
// thread that could not be started; FALSE for a null worker pointer.
BOOL CreatePeriodicWorker(PeriodicCallback callback, void* argument, DWORD intervalMs, CPeriodicWorker** worker);

// Stops and releases the worker in *worker, and sets *worker to null; nothing for a null worker.
void StopPeriodicWorker(CPeriodicWorker** worker);
