// A host that keeps the GUI thread busy: host threads call a helper back to back while the application
// runs its own timer and posts functions to itself. The GUI thread serves the requests it finds queued
// and then the application's own events, so the application keeps its pace, and every host call comes
// back.
#include <QCheckBox>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/helper_test.h"

namespace test_busyhost {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

long long Ms(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

// The application's side: a 10 ms timer on the GUI thread whose every tick posts two functions to that
// thread, one through QMetaObject::invokeMethod and one through QTimer::singleShot(0), and a worker
// thread of the application's that posts a function to the GUI thread every 10 ms. Each function notes
// how long it waited to run.
class CApplicationPace {
public:
    static constexpr int kIntervalMs = 10;

    CApplicationPace()
    {
        RunOnGuiThread([this] {
            m_timer = new QTimer;
            QObject::connect(m_timer, &QTimer::timeout, [this] {
                ++m_ticks;
                const Clock::time_point posted = Clock::now();
                QMetaObject::invokeMethod(m_timer, [this, posted] { NoteWait(posted); }, Qt::QueuedConnection);
                QTimer::singleShot(0, m_timer, [this, posted] { NoteWait(posted); });
            });
            m_timer->start(kIntervalMs);
        });
        m_worker = std::thread([this] {
            while (!m_stopWorker) {
                const Clock::time_point posted = Clock::now();
                QMetaObject::invokeMethod(m_timer, [this, posted] { NoteWait(posted); }, Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(kIntervalMs));
            }
        });
    }
    ~CApplicationPace()
    {
        m_stopWorker = true;
        m_worker.join();
        QTimer* timer = m_timer;
        RunOnGuiThread([timer] { delete timer; });  // after the functions posted before it have run
    }
    CApplicationPace(const CApplicationPace&) = delete;
    CApplicationPace& operator=(const CApplicationPace&) = delete;

    int Ticks() const { return m_ticks; }
    // The longest wait of a posted function that has run.
    long long LongestWaitMs()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return Ms(m_longestWait);
    }

private:
    void NoteWait(Clock::time_point posted)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_longestWait = std::max(m_longestWait, Clock::now() - posted);
    }

    QTimer* m_timer = nullptr;
    std::atomic<int> m_ticks{0};
    std::thread m_worker;
    std::atomic<bool> m_stopWorker{false};
    std::mutex m_lock;
    Clock::duration m_longestWait{};
};

// One host thread's calls: how many, how many failed, and the longest.
struct HostCalls {
    int calls = 0;
    int failures = 0;
    Clock::duration longest{};
};

TEST(BusyHost, SixHostThreadsCallingBackToBackLeaveTheApplicationItsPace)
{
    constexpr int kHostThreads = 6;
    constexpr auto kRun = 1500ms;
    // The application has 1 ms of work of its own for each change of the box (spent, not slept: a sleep
    // on a loaded machine takes much longer than asked).
    CShownWindow<QCheckBox*> window([](QWidget* parent) {
        auto* box = new QCheckBox(QStringLiteral("Busy"), parent);
        QObject::connect(box, &QCheckBox::stateChanged, [] {
            const Clock::time_point done = Clock::now() + 1ms;
            while (Clock::now() < done) {
            }
        });
        return box;
    });
    QCheckBox* box = *window;
    CApplicationPace application;
    // The timer is running before the hosts start.
    while (application.Ticks() < 2)
        std::this_thread::sleep_for(1ms);

    std::atomic<bool> stop{false};
    std::vector<HostCalls> hosts(kHostThreads);
    std::vector<std::thread> threads;
    const int ticksBefore = application.Ticks();
    const Clock::time_point start = Clock::now();
    for (HostCalls& host : hosts)
        threads.emplace_back([&stop, &host, box] {
            const ATL::CComPtr<IrkQtCheckBoxHelper> helper = HostHelper<IrkQtCheckBoxHelper>();
            while (!stop) {
                const Clock::time_point called = Clock::now();
                if (helper->SetCheckState(box, host.calls % 2 == 0 ? 2 : 0) != S_OK)
                    ++host.failures;
                host.longest = std::max(host.longest, Clock::now() - called);
                ++host.calls;
            }
        });
    std::this_thread::sleep_for(kRun);
    const int ticks = application.Ticks() - ticksBefore;
    const long long ran = Ms(Clock::now() - start);
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    RunOnGuiThread([] {});  // the functions posted while the hosts called have run

    // Bounds far from both outcomes, also under the sanitizers: a GUI thread that takes turns with the
    // application keeps nearly every tick and runs a posted function within milliseconds (still two
    // fifths of the ticks and a tenth of a second at most with twice as many busy threads as cores); one
    // that takes requests for as long as any are queued keeps a few ticks and holds the functions for
    // more than a second. On a loaded machine the latter starves the application less, as the hosts wait
    // for a core too, and may pass: the window context's own tests hold the rule itself.
    const int due = static_cast<int>(ran / CApplicationPace::kIntervalMs);
    EXPECT_GE(ticks * 5, due) << ticks << " ticks in " << ran << " ms";
    EXPECT_LE(application.LongestWaitMs(), 250);
    // Every host thread gets its turns, none waits long.
    for (int i = 0; i < kHostThreads; ++i) {
        SCOPED_TRACE("host thread " + std::to_string(i));
        EXPECT_GT(hosts[i].calls, 0);
        EXPECT_EQ(hosts[i].failures, 0);
        EXPECT_LE(Ms(hosts[i].longest), 500);
    }
}

}  // namespace test_busyhost
