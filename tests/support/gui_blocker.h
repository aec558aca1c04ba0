// Holds the GUI thread inside one event handler until Release(), so that a test can show what happens
// to calls that need that thread while it is busy.
#pragma once

#include <condition_variable>
#include <mutex>

#include <QCoreApplication>

class CGuiThreadBlocker {
public:
    // Returns once the GUI thread is held.
    CGuiThreadBlocker()
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this] {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_holding = true;
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_released; });
                m_holding = false;
                m_changed.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_holding; });
    }
    ~CGuiThreadBlocker() { Release(); }
    CGuiThreadBlocker(const CGuiThreadBlocker&) = delete;
    CGuiThreadBlocker& operator=(const CGuiThreadBlocker&) = delete;

    // Lets the GUI thread go and waits until it has left the handler.
    void Release()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_holding; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_released = false;
};
