// The event tests' fixture: the host's events notifier (from the loaded library's objects manager), a
// fresh recording sink for every test, a shown window that tests add controls to on the GUI thread, and
// real input through QtTest on the GUI thread. Subscriptions are made from the test's (host) thread.
// Include after proxy_test_app.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "atl/atlcomcli.h"
#include "events/rkqtevents.h"
#include "hosteventsink.h"
#include "hostguithread.h"
#include "kernel.h"
#include "support/variant_text.h"

inline std::string EventName(const GUID& id)
{
    static const struct {
        const GUID* id;
        const char* name;
    } names[] = {
        {&QtEvent_CheckBoxClicked, "CheckBoxClicked"},   {&QtEvent_SliderValueChanged, "SliderValueChanged"},
        {&QtEvent_ListItemClicked, "ListItemClicked"},   {&QtEvent_TableCellClicked, "TableCellClicked"},
        {&QtEvent_TreeItemClicked, "TreeItemClicked"},   {&QtEvent_TreeItemExpanded, "TreeItemExpanded"},
        {&QtEvent_TreeItemCollapsed, "TreeItemCollapsed"}, {&QtEvent_HeaderSectionClicked, "HeaderSectionClicked"},
        {&QtEvent_ComboActivated, "ComboActivated"},     {&QtEvent_ComboPopupOpen, "ComboPopupOpen"},
        {&QtEvent_ComboPopupClose, "ComboPopupClose"},   {&QtEvent_ToolButtonClicked, "ToolButtonClicked"},
        {&QtEvent_TabClicked, "TabClicked"},             {&QtEvent_ValueChanged, "ValueChanged"},
        {&QtEvent_CalendarSelectionChanged, "CalendarSelectionChanged"},
    };
    for (const auto& row : names)
        if (*row.id == id)
            return row.name;
    return rk::GuidToString(id);
}

// "EventName payload" for each record, in order: what a test compares when the order and the payloads
// are the point.
inline std::vector<std::string> Describe(const std::vector<EventRecord>& records)
{
    std::vector<std::string> lines;
    for (const EventRecord& record : records)
        lines.push_back(EventName(record.eventId) + " " + VariantText(record.payload));
    return lines;
}

// Where a click toggles a check box: its indicator and text, not the rest of its width.
inline QPoint ClickPoint(QCheckBox* box)
{
    return CallOnGuiThread([box] {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box).center();
    });
}

inline DWORD GuiThreadId()
{
    static const DWORD id = CallOnGuiThread([] { return GetCurrentThreadId(); });
    return id;
}

inline ATL::CComPtr<IrkQtEventsNotifier> SessionNotifier()
{
    ATL::CComPtr<IrkQtEventsNotifier> notifier;
    ProxySession().Manager()->QueryInterface(__uuidof(IrkQtEventsNotifier), reinterpret_cast<void**>(&notifier));
    return notifier;
}

// The references held on a COM object: each listener holds one on its notifier, so this counts them.
inline LONG References(IUnknown* object)
{
    object->AddRef();
    return static_cast<LONG>(object->Release());
}

class EventsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_notifier = SessionNotifier();
        ASSERT_TRUE(m_notifier);
        m_sink = new CHostEventSink;
        ASSERT_EQ(m_notifier->SetSink(static_cast<IQtEventSink*>(m_sink)), S_OK);
        m_window = CallOnGuiThread([] {
            auto* window = new QWidget;
            new QVBoxLayout(window);
            window->resize(480, 360);
            window->show();
            return window;
        });
    }
    void TearDown() override
    {
        EXPECT_EQ(m_notifier->UnsubscribeAll(), S_OK);
        QWidget* window = m_window;
        RunOnGuiThread([window] { delete window; });
    }

    // A control made on the GUI thread, set up there and laid out in the shown window.
    template <class W>
    W* Add(const std::function<void(W*)>& setup = {})
    {
        QWidget* window = m_window;
        return CallOnGuiThread([window, &setup] {
            auto* widget = new W;
            if (setup)
                setup(widget);
            window->layout()->addWidget(widget);
            widget->show();
            window->layout()->activate();
            return widget;
        });
    }

    HRESULT Subscribe(QObject* object, const GUID& kind) { return m_notifier->Subscribe(object, &kind); }
    std::vector<EventRecord> Events() const { return m_sink->Records(); }

    static void Click(QWidget* widget, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        RunOnGuiThread([=] { QTest::mouseClick(widget, button, {}, at); });
    }
    // The sequence a person's double click gives: QtTest's double click alone is no press.
    static void DoubleClick(QWidget* widget, QPoint at = {})
    {
        RunOnGuiThread([=] {
            QTest::mouseClick(widget, Qt::LeftButton, {}, at);
            QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
            QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
        });
    }
    static void Press(QWidget* widget, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        RunOnGuiThread([=] { QTest::mousePress(widget, button, {}, at); });
    }

    ATL::CComPtr<IrkQtEventsNotifier> m_notifier;
    ATL::CComPtr<CHostEventSink> m_sink;
    QWidget* m_window = nullptr;
};
