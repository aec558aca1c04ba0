// Threads for the executor's tests: a Qt thread with its own event loop to call into, callbacks that
// record where they ran, and a worker that calls while the GUI thread serves its events.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "kernel.h"
#include "winuser.h"

// A thread that runs a Qt event loop, known to the platform layer from its start.
class EventThread {
public:
    EventThread()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        Invoke([this] {
            m_id = GetCurrentThreadId();
            PostThreadMessageW(m_id, WM_NULL, 0, 0);  // makes the thread known to the platform layer
        });
    }
    ~EventThread()
    {
        m_thread.quit();
        m_thread.wait();
    }
    EventThread(const EventThread&) = delete;
    EventThread& operator=(const EventThread&) = delete;

    DWORD id() const { return m_id; }
    // Runs f in the thread and waits for it.
    template <class F>
    void Invoke(F f)
    {
        QMetaObject::invokeMethod(&m_context, f, Qt::BlockingQueuedConnection);
    }

private:
    QThread m_thread;
    QObject m_context;
    DWORD m_id = 0;
};

// Lets the thread retrieve a message and waits until it has: the posted WM_NULL runs its hooks before the
// blocking call queued behind it returns.
inline void LetRetrieveAMessage(EventThread& thread)
{
    PostThreadMessageW(thread.id(), WM_NULL, 0, 0);
    thread.Invoke([] {});
}

// What a callback saw.
struct CallRecord {
    std::atomic<int> runs{0};
    std::atomic<DWORD> thread{0};
};

inline void Record(void* data)
{
    auto* record = static_cast<CallRecord*>(data);
    record->thread = GetCurrentThreadId();
    ++record->runs;
}

inline void Throw(void*) { throw std::runtime_error("callback failed"); }

// "LVMRK<pid>P<tid>": while an event of this name exists, the thread runs no queued request.
inline std::u16string MarkerName(DWORD threadId)
{
    const std::string name = "LVMRK" + std::to_string(GetCurrentProcessId()) + "P" + std::to_string(threadId);
    return std::u16string(name.begin(), name.end());
}

// Runs `call` on a new thread while the calling (GUI) thread serves its events, and returns its result.
template <class Call>
bool FromWorker(Call call)
{
    std::atomic<bool> finished{false};
    bool result = false;
    std::thread worker([&] {
        result = call();
        finished = true;
    });
    while (!finished) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    worker.join();
    return result;
}
