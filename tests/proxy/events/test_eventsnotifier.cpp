// The events notifier's bookkeeping as a host sees it: the sink, what Subscribe accepts and refuses, one
// listener per subscribed object (each listener holds one reference on the notifier, which counts them),
// the end of a subscription when its object dies or the host drops it, and the host's thread racing with
// the GUI thread's events and deletions.
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <chrono>
#include <thread>

#include "support/proxy_test_app.h"

#include "events/eventsnotifier.h"
#include "objectmodel/objectmanager.h"
#include "proxy/events/events_fixture.h"
#include "support/countedunknown.h"
#include "support/gui_blocker.h"

namespace test_eventsnotifier {

using ATL::CComPtr;
using Lines = std::vector<std::string>;

// ---- The sink -------------------------------------------------------------------------------------------

TEST_F(EventsTest, SetSinkHoldsOneReferenceAndKeepsItAgainstWhatIsNoSink)
{
    const LONG held = References(static_cast<IQtEventSink*>(m_sink));
    EXPECT_EQ(m_notifier->SetSink(static_cast<IQtEventSink*>(m_sink)), S_OK);
    EXPECT_EQ(References(static_cast<IQtEventSink*>(m_sink)), held);

    CountedUnknown notASink;
    EXPECT_EQ(m_notifier->SetSink(nullptr), E_FAIL);
    EXPECT_EQ(m_notifier->SetSink(&notASink), E_FAIL);
    EXPECT_EQ(notASink.refs(), 0);
    QSpinBox* spin = Add<QSpinBox>();
    ASSERT_EQ(Subscribe(spin, QtEventKind_SpinBox), S_OK);
    RunOnGuiThread([spin] { spin->setValue(3); });
    EXPECT_EQ(Describe(Events()), (Lines{"ValueChanged VT_I4(3)"}));  // the sink stayed

    CComPtr<CHostEventSink> next(new CHostEventSink);
    ASSERT_EQ(m_notifier->SetSink(static_cast<IQtEventSink*>(next)), S_OK);
    EXPECT_EQ(References(static_cast<IQtEventSink*>(m_sink)), held - 1);
    RunOnGuiThread([spin] { spin->setValue(4); });
    EXPECT_EQ(Describe(next->Records()), (Lines{"ValueChanged VT_I4(4)"}));
    EXPECT_EQ(Events().size(), 1u);
}

TEST(EventsNotifier, DropsEventsThatArriveBeforeASink)
{
    ATL::CComObject<CrkQtEventsNotifier>* created = nullptr;
    ASSERT_EQ(ATL::CComObject<CrkQtEventsNotifier>::CreateInstance(&created), S_OK);
    CComPtr<IrkQtEventsNotifier> notifier(created);
    QSpinBox* spin = CallOnGuiThread([] {
        auto* box = new QSpinBox;
        box->show();
        return box;
    });
    const GUID kind = QtEventKind_SpinBox;
    ASSERT_EQ(notifier->Subscribe(spin, &kind), S_OK);
    RunOnGuiThread([spin] { spin->setValue(1); });

    CComPtr<CHostEventSink> sink(new CHostEventSink);
    ASSERT_EQ(notifier->SetSink(static_cast<IQtEventSink*>(sink)), S_OK);
    RunOnGuiThread([spin] { spin->setValue(2); });
    EXPECT_EQ(Describe(sink->Records()), (Lines{"ValueChanged VT_I4(2)"}));
    EXPECT_EQ(notifier->UnsubscribeAll(), S_OK);
    RunOnGuiThread([spin] { delete spin; });
}

// ---- Subscribe ------------------------------------------------------------------------------------------

TEST_F(EventsTest, SubscribeRefusesAnObjectOfAnotherClass)
{
    QPushButton* button = Add<QPushButton>();
    QCheckBox* box = Add<QCheckBox>();
    QObject* plain = CallOnGuiThread([this] { return new QObject(m_window); });
    const LONG base = References(m_notifier);

    EXPECT_EQ(m_notifier->Subscribe(box, nullptr), E_POINTER);
    EXPECT_EQ(Subscribe(nullptr, QtEventKind_CheckBox), E_INVALIDARG);
    const struct {
        QObject* object;
        GUID kind;
    } refused[] = {
        {button, QtEventKind_CheckBox}, {button, QtEventKind_ComboBox}, {box, QtEventKind_TabWidget},
        {box, QtEventKind_HeaderView},  {plain, QtEventKind_SpinBox},
    };
    for (const auto& row : refused)
        EXPECT_EQ(Subscribe(row.object, row.kind), E_INVALIDARG) << rk::GuidToString(row.kind);
    EXPECT_EQ(References(m_notifier), base);

    // Any button may be watched as a tool button; a refused kind leaves the subscription as it was.
    EXPECT_EQ(Subscribe(button, QtEventKind_ToolButton), S_OK);
    ASSERT_EQ(Subscribe(box, QtEventKind_CheckBox), S_OK);
    EXPECT_EQ(Subscribe(box, QtEventKind_SpinBox), E_INVALIDARG);
    EXPECT_EQ(References(m_notifier), base + 2);
    Click(box, ClickPoint(box));
    EXPECT_EQ(Describe(Events()), (Lines{"CheckBoxClicked VT_I4(1)"}));
}

TEST_F(EventsTest, AnObjectHasOneListenerWhateverItWasSubscribedAs)
{
    QCheckBox* box = Add<QCheckBox>();
    const LONG base = References(m_notifier);
    ASSERT_EQ(Subscribe(box, QtEventKind_CheckBox), S_OK);
    ASSERT_EQ(Subscribe(box, QtEventKind_CheckBox), S_OK);
    EXPECT_EQ(References(m_notifier), base + 1);
    Click(box, ClickPoint(box));
    EXPECT_EQ(Describe(Events()), (Lines{"CheckBoxClicked VT_I4(1)"}));

    m_sink->Clear();
    ASSERT_EQ(Subscribe(box, QtEventKind_ToolButton), S_OK);
    EXPECT_EQ(References(m_notifier), base + 1);
    Click(box, ClickPoint(box));
    EXPECT_EQ(Describe(Events()), (Lines{"ToolButtonClicked VT_BOOL(0)"}));
    EXPECT_EQ(Events().front().kind, QtEventKind_ToolButton);

    // A kind no listener watches (the controller's own among them) only drops the subscription.
    m_sink->Clear();
    EXPECT_EQ(Subscribe(box, QtEventKind_ObjectLifetime), S_OK);
    EXPECT_EQ(Subscribe(box, rk::GuidFromText("00000000-0000-0000-0000-000000000001")), S_OK);
    EXPECT_EQ(References(m_notifier), base);
    Click(box, ClickPoint(box));
    EXPECT_EQ(Describe(Events()), Lines{});
}

TEST_F(EventsTest, ADeletedObjectTakesItsSubscriptionAlong)
{
    QSpinBox* spin = Add<QSpinBox>();
    QTabWidget* tabs = Add<QTabWidget>([](QTabWidget* t) { t->addTab(new QWidget, QStringLiteral("only")); });
    const LONG base = References(m_notifier);
    ASSERT_EQ(Subscribe(spin, QtEventKind_SpinBox), S_OK);
    ASSERT_EQ(Subscribe(tabs, QtEventKind_TabWidget), S_OK);
    EXPECT_EQ(References(m_notifier), base + 3);  // the tab widget's listener and its tab bar child

    // A spin box's destruction changes no value; a tab widget's reports no press.
    RunOnGuiThread([spin, tabs] {
        delete spin;
        delete tabs;
    });
    EXPECT_EQ(References(m_notifier), base);
    EXPECT_EQ(Describe(Events()), Lines{});
}

TEST_F(EventsTest, UnsubscribeAllDropsEveryListener)
{
    EXPECT_EQ(m_notifier->UnsubscribeAll(), S_OK);
    QCheckBox* box = Add<QCheckBox>();
    QSpinBox* spin = Add<QSpinBox>();
    const LONG base = References(m_notifier);
    ASSERT_EQ(Subscribe(box, QtEventKind_CheckBox), S_OK);
    ASSERT_EQ(Subscribe(spin, QtEventKind_SpinBox), S_OK);
    EXPECT_EQ(m_notifier->UnsubscribeAll(), S_OK);
    EXPECT_EQ(References(m_notifier), base);
    Click(box, ClickPoint(box));
    RunOnGuiThread([spin] { spin->setValue(5); });
    EXPECT_EQ(Describe(Events()), Lines{});
}

TEST_F(EventsTest, UnsubscribeAllReportsAGuiThreadThatDoesNotAnswer)
{
    QSpinBox* spin = Add<QSpinBox>();
    ASSERT_EQ(Subscribe(spin, QtEventKind_SpinBox), S_OK);
    {
        CGuiThreadBlocker busy;
        EXPECT_TRUE(FAILED(m_notifier->UnsubscribeAll()));
    }
    // Nothing was dropped behind the host's back: the subscription still works and can be dropped now.
    RunOnGuiThread([spin] { spin->setValue(2); });
    EXPECT_EQ(Describe(Events()), (Lines{"ValueChanged VT_I4(2)"}));
    EXPECT_EQ(m_notifier->UnsubscribeAll(), S_OK);
}

TEST(EventsNotifier, ManagerShutdownDropsTheSubscriptions)
{
    CComPtr<IUnknown> manager;
    ASSERT_EQ(GetObjectsManager(&manager), S_OK);
    CComPtr<IrkQtEventsNotifier> notifier;
    ASSERT_EQ(manager->QueryInterface(__uuidof(IrkQtEventsNotifier), reinterpret_cast<void**>(&notifier)), S_OK);
    CComPtr<CHostEventSink> sink(new CHostEventSink);
    ASSERT_EQ(notifier->SetSink(static_cast<IQtEventSink*>(sink)), S_OK);
    QSpinBox* spin = CallOnGuiThread([] {
        auto* box = new QSpinBox;
        box->show();
        return box;
    });
    const LONG base = References(notifier);
    const GUID kind = QtEventKind_SpinBox;
    ASSERT_EQ(notifier->Subscribe(spin, &kind), S_OK);

    ShutdownObjectsManager();
    EXPECT_EQ(References(notifier), base - 1);  // no listener, and the manager's reference is gone
    CComPtr<IUnknown> none;
    EXPECT_EQ(manager->QueryInterface(__uuidof(IrkQtEventsNotifier), reinterpret_cast<void**>(&none)),
              E_NOINTERFACE);
    RunOnGuiThread([spin] { spin->setValue(9); });
    EXPECT_EQ(Describe(sink->Records()), Lines{});
    RunOnGuiThread([spin] { delete spin; });
}

// ---- The host's thread against the GUI thread -----------------------------------------------------------

// A spin box whose value the GUI thread changes on every pass of its event loop, until stopped.
class CTickingSpinBox {
public:
    CTickingSpinBox()
    {
        m_spin = CallOnGuiThread([] {
            auto* box = new QSpinBox;
            box->setRange(0, 1000);
            box->setWrapping(true);
            box->show();
            return box;
        });
        QSpinBox* spin = m_spin;
        m_timer = CallOnGuiThread([spin] {
            auto* timer = new QTimer(spin);
            QObject::connect(timer, &QTimer::timeout, spin, [spin] { spin->stepBy(1); });
            timer->start(0);
            return timer;
        });
    }
    ~CTickingSpinBox()
    {
        QSpinBox* spin = m_spin;
        RunOnGuiThread([spin] { delete spin; });
    }
    QSpinBox* Spin() const { return m_spin; }
    void Stop()
    {
        QTimer* timer = m_timer;
        RunOnGuiThread([timer] { timer->stop(); });
    }

private:
    QSpinBox* m_spin = nullptr;
    QTimer* m_timer = nullptr;
};

TEST_F(EventsTest, HostSubscribesAndUnsubscribesWhileEventsFire)
{
    CTickingSpinBox ticking;
    const LONG base = References(m_notifier);
    CComPtr<CHostEventSink> other(new CHostEventSink);
    for (int round = 0; round < 200; ++round) {
        ASSERT_EQ(Subscribe(ticking.Spin(), QtEventKind_SpinBox), S_OK);
        IQtEventSink* sink = round % 2 ? static_cast<IQtEventSink*>(other) : static_cast<IQtEventSink*>(m_sink);
        ASSERT_EQ(m_notifier->SetSink(sink), S_OK);
        // The first round waits for an event, so that events do fire between the calls however busy the
        // machine is: the GUI thread takes the host's queued requests before the ticking timer.
        for (int wait = 0; round == 0 && wait < 1000 && Events().empty(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(m_notifier->UnsubscribeAll(), S_OK);
    }
    EXPECT_EQ(References(m_notifier), base);
    EXPECT_FALSE(Events().empty() && other->Records().empty());

    // Once UnsubscribeAll has returned, nothing more arrives.
    m_sink->Clear();
    other->Clear();
    RunOnGuiThread([] {});
    RunOnGuiThread([] {});
    ticking.Stop();
    EXPECT_EQ(Events().size() + other->Records().size(), 0u);
}

TEST_F(EventsTest, HostUnsubscribesWhileTheGuiThreadDeletesTheObjects)
{
    const LONG base = References(m_notifier);
    for (int round = 0; round < 50; ++round) {
        std::vector<QSpinBox*> spins(4);
        for (QSpinBox*& spin : spins) {
            spin = Add<QSpinBox>();
            ASSERT_EQ(Subscribe(spin, QtEventKind_SpinBox), S_OK);
        }
        for (QSpinBox* spin : spins)
            spin->deleteLater();  // the GUI thread deletes them when it next runs its events
        ASSERT_EQ(m_notifier->UnsubscribeAll(), S_OK);
        RunOnGuiThread([] {});  // the deletions have run
        EXPECT_EQ(References(m_notifier), base);
    }
}

}  // namespace
