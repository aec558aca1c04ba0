// A host that keeps the GUI thread busy: host threads call a helper back to back while the application
// runs its own timer and posts functions to itself. The GUI thread serves the requests it finds queued
// and then the application's own events, so the application keeps its pace, and every host call comes
// back. And an application that keeps its GUI thread busy: a helper read that must run there answers
// the time-out, never a value it could not read.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/gui_blocker.h"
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

// The controls whose helper reads run on the GUI thread, each with something to read (the test opens the
// combo box's popup): items, a tree item, two tabs and a menu bar entry, every control on screen.
struct ReadControls {
    QComboBox* combo;
    QListWidget* list;
    QTableWidget* table;
    QTreeWidget* tree;
    QTabWidget* tabs;
    QMenuBar* bar;
};

ReadControls MakeReadControls(QWidget* window)
{
    auto* layout = new QVBoxLayout(window);
    ReadControls c{new QComboBox, new QListWidget, new QTableWidget(2, 2), new QTreeWidget, new QTabWidget,
                   new QMenuBar};
    c.combo->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    c.list->addItems({QStringLiteral("a"), QStringLiteral("b")});
    c.table->setItem(1, 1, new QTableWidgetItem(QStringLiteral("cell")));
    new QTreeWidgetItem(c.tree, {QStringLiteral("top")});
    c.tabs->addTab(new QWidget, QStringLiteral("First"));
    c.tabs->addTab(new QWidget, QStringLiteral("Second"));
    c.bar->addMenu(QStringLiteral("File"));
    layout->setMenuBar(c.bar);
    for (QWidget* control : std::initializer_list<QWidget*>{c.combo, c.list, c.table, c.tree, c.tabs})
        layout->addWidget(control);
    return c;
}

template <class T>
std::string Text(const T& value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

using ReadCall = std::function<HRESULT(const ReadControls& c, std::string* outs)>;

// One read that runs on the control's GUI thread: the call, which gives its out-parameters as text, and
// that text once the read has run (null: not compared) and when it could not run.
struct GuiThreadRead {
    const char* name;
    ReadCall call;
    const char* outsWhenRun;
    const char* outsWhenNotRun;
};

// A read of a rectangle, whose out-parameters are the rectangle's text.
ReadCall RectRead(std::function<HRESULT(const ReadControls& c, HelperRect* rect)> read)
{
    return [read](const ReadControls& c, std::string* outs) {
        HelperRect rect;
        const HRESULT hr = read(c, &rect);
        *outs = Text(rect);
        return hr;
    };
}

template <class I, class Own>
ATL::CComPtr<I> Further()
{
    return QueryHelper<I>(HostHelper<Own>());
}

const GuiThreadRead kGuiThreadReads[] = {
    {"combo box IsPopupVisible",
     [](const ReadControls& c, std::string* outs) {
         VARIANT_BOOL visible = 7;
         const HRESULT hr = HostHelper<IrkQtComboBoxHelper>()->IsPopupVisible(c.combo, &visible);
         *outs = Text(visible);
         return hr;
     },
     "-1", "0"},
    {"combo box GetItemCount",
     [](const ReadControls& c, std::string* outs) {
         int count = -7;
         const HRESULT hr = Further<IrkQtBaseItemsWidgetHelper, IrkQtComboBoxHelper>()->GetItemCount(c.combo, &count);
         *outs = Text(count);
         return hr;
     },
     "3", "0"},
    {"combo box GetViewPort",
     [](const ReadControls& c, std::string* outs) {
         QWidget* viewport = c.combo;
         const HRESULT hr =
             Further<IrkQtViewPortProviderHelper, IrkQtComboBoxHelper>()->GetViewPort(c.combo, 0, &viewport);
         *outs = viewport == nullptr ? "null" : viewport == c.combo ? "unchanged" : "view port";
         return hr;
     },
     "view port", "null"},
    {"combo box GetItemRect",
     RectRead([](const ReadControls& c, HelperRect* r) {
         return HostHelper<IrkQtComboBoxHelper>()->GetItemRect(c.combo, 1, &r->x, &r->y, &r->width, &r->height);
     }),
     nullptr, "(-7, -7, -7 x -7)"},
    {"list widget GetItemRect",
     RectRead([](const ReadControls& c, HelperRect* r) {
         return HostHelper<IrkQtListWidgetHelper>()->GetItemRect(c.list, 1, &r->x, &r->y, &r->width, &r->height);
     }),
     nullptr, "(-7, -7, -7 x -7)"},
    // A row without an item is measured in the list's model.
    {"list widget GetItemRect, row without an item",
     RectRead([](const ReadControls& c, HelperRect* r) {
         return HostHelper<IrkQtListWidgetHelper>()->GetItemRect(c.list, 5, &r->x, &r->y, &r->width, &r->height);
     }),
     "(0, 0, 0 x 0)", "(-7, -7, -7 x -7)"},
    {"table widget GetCellRect",
     RectRead([](const ReadControls& c, HelperRect* r) {
         return HostHelper<IrkQtTableWidgetHelper>()->GetCellRect(c.table, 1, 1, &r->x, &r->y, &r->width, &r->height);
     }),
     nullptr, "(-7, -7, -7 x -7)"},
    {"tree widget GetItemRect",
     [](const ReadControls& c, std::string* outs) {
         HelperRect rect;
         int failedLevel = -7;
         const HRESULT hr = HostHelper<IrkQtTreeWidgetHelper>()->GetItemRect(
             c.tree, Path({ATL::CComVariant(0)}), 0, &rect.x, &rect.y, &rect.width, &rect.height, &failedLevel);
         *outs = Text(rect) + " level " + Text(failedLevel);
         return hr;
     },
     nullptr, "(-7, -7, -7 x -7) level -1"},
    {"tab widget GetTabRect",
     RectRead([](const ReadControls& c, HelperRect* r) {
         return HostHelper<IrkQtTabWidgetHelper>()->GetTabRect(c.tabs, 1, &r->x, &r->y, &r->width, &r->height);
     }),
     nullptr, "(0, 0, -1 x -1)"},
    {"menu bar IsActionOnBar",
     [](const ReadControls& c, std::string* outs) {
         VARIANT_BOOL onBar = 7;
         const HRESULT hr = HostHelper<IrkQtMenuBarHelper>()->IsActionOnBar(c.bar, 0, &onBar);
         *outs = Text(onBar);
         return hr;
     },
     "-1", "7"},
    {"menu bar GetActionRect",
     RectRead([](const ReadControls& c, HelperRect* r) {
         return Further<IrkQtMenuHelper, IrkQtMenuBarHelper>()->GetActionRect(c.bar, VARIANT_FALSE, 0, &r->x, &r->y,
                                                                              &r->width, &r->height);
     }),
     nullptr, "(-7, -7, -7 x -7)"},
    {"menu bar GetWindowHandle",
     [](const ReadControls& c, std::string* outs) {
         int window = -7;
         const HRESULT hr = Further<IrkQtMenuHelper, IrkQtMenuBarHelper>()->GetWindowHandle(c.bar, 0, &window);
         *outs = window == 0 ? "0" : window == -7 ? "unchanged" : "window";
         return hr;
     },
     "window", "0"},
};

struct ReadOutcome {
    HRESULT hr = E_UNEXPECTED;
    std::string outs;
};

// Each read answers while the GUI thread is free; while the application holds that thread past the
// executor's start limit, each answers the time-out, with its out-parameters as its neighbours leave
// them after a failure. The reads wait side by side, so the test waits the limit once.
TEST(BusyHost, GuiThreadReadsAnswerTheTimeOutWhileTheApplicationHoldsItsThread)
{
    CShownWindow<ReadControls> window(MakeReadControls);
    const ReadControls& controls = *window;
    RunOnGuiThread([&controls] { controls.combo->showPopup(); });

    for (const GuiThreadRead& read : kGuiThreadReads) {
        SCOPED_TRACE(read.name);
        std::string outs;
        EXPECT_EQ(read.call(controls, &outs), S_OK);
        if (read.outsWhenRun != nullptr) {
            EXPECT_EQ(outs, read.outsWhenRun);
        }
    }

    std::vector<ReadOutcome> outcomes(std::size(kGuiThreadReads));
    {
        CGuiThreadBlocker busy;
        std::vector<std::thread> hosts;
        for (size_t i = 0; i < outcomes.size(); ++i)
            hosts.emplace_back([&controls, &outcomes, i] {
                outcomes[i].hr = kGuiThreadReads[i].call(controls, &outcomes[i].outs);
            });
        for (std::thread& host : hosts)
            host.join();
    }
    for (size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE(kGuiThreadReads[i].name);
        EXPECT_EQ(outcomes[i].hr, HRESULT_FROM_WIN32(ERROR_TIMEOUT));
        EXPECT_EQ(outcomes[i].outs, kGuiThreadReads[i].outsWhenNotRun);
    }
    RunOnGuiThread([&controls] { controls.combo->hidePopup(); });
}

}  // namespace test_busyhost
