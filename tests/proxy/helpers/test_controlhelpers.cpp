// The control, check box, radio button, calendar and line edit helpers through the loaded library, from
// the host's thread, against a shown window.
#include <atomic>
#include <functional>
#include <memory>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTableView>
#include <QThread>
#include <QToolButton>

#include "support/helper_test.h"
#include "qtutils/nativewindow.h"

namespace test_controlhelpers {

using ATL::CComPtr;

// Pointers into one shown window, shared by every test in the suite; tests that change a control
// put it back or set it fully before reading it.
struct Controls {
    QCheckBox* tristate;
    QCheckBox* plain;
    QRadioButton* radio;
    QPushButton* push;
    QCalendarWidget* calendar;
    QLineEdit* edit;
    QWidget* clipped;  // partly outside its parent
    // Shared with the stateChanged lambda so the lambda keeps the slot alive by itself; atomic
    // because the GUI thread writes it while the test thread reads it.
    std::shared_ptr<std::atomic<QThread*>> checkThread;
};

Controls BuildControls(QWidget* window)
{
    // Value-initialized so every pointer starts null before the widgets are created.
    Controls c{};
    c.tristate = new QCheckBox(QStringLiteral("Tri"), window);
    c.tristate->setTristate(true);
    c.tristate->setGeometry(10, 10, 100, 25);
    c.plain = new QCheckBox(QStringLiteral("Plain"), window);
    c.plain->setGeometry(10, 40, 100, 25);
    c.radio = new QRadioButton(QStringLiteral("Radio"), window);
    c.radio->setGeometry(10, 70, 100, 25);
    c.radio->setChecked(true);
    c.push = new QPushButton(QStringLiteral("Push"), window);
    c.push->setGeometry(10, 100, 100, 25);
    c.edit = new QLineEdit(window);
    c.edit->setGeometry(10, 130, 150, 25);
    c.calendar = new QCalendarWidget(window);
    c.calendar->setGeometry(170, 10, 220, 180);
    auto* holder = new QWidget(window);
    holder->setGeometry(10, 200, 50, 50);
    c.clipped = new QWidget(holder);
    // The holder is 50 x 50 and the child starts at (30, 30), so of the child's 40 x 40 only 0 to
    // 19 on each axis is visible, which ParentEnabledAndVisiblePoints relies on.
    c.clipped->setGeometry(30, 30, 40, 40);  // only its top-left 20 x 20 lies inside the holder
    c.checkThread = std::make_shared<std::atomic<QThread*>>(nullptr);
    auto record = c.checkThread;
    // The slot records the thread that emitted the signal; tristate is the context object, so the
    // connection ends when the box is deleted.
    QObject::connect(c.tristate, &QCheckBox::stateChanged, c.tristate,
                     [record] { *record = QThread::currentThread(); });
    return c;
}

class ControlHelpers : public testing::Test {
protected:
    static void SetUpTestSuite() { s_window = std::make_unique<CShownWindow<Controls>>(BuildControls); }
    static void TearDownTestSuite() { s_window.reset(); }
    static const Controls& controls() { return **s_window; }
    static std::unique_ptr<CShownWindow<Controls>> s_window;
};
std::unique_ptr<CShownWindow<Controls>> ControlHelpers::s_window;

// The thread of the application object, taken here as the GUI thread that must carry every check
// state change.
QThread* GuiThread() { return QCoreApplication::instance()->thread(); }

TEST_F(ControlHelpers, CheckStatesBothWays)
{
    const CComPtr<IrkQtCheckBoxHelper> helper = HostHelper<IrkQtCheckBoxHelper>();
    ASSERT_TRUE(helper);
    QCheckBox* box = controls().tristate;
    const struct {
        int set;
        Qt::CheckState qt;
        int read;
    } rows[] = {{1, Qt::Checked, 1}, {2, Qt::PartiallyChecked, 2}, {7, Qt::Unchecked, 0},
                {2, Qt::PartiallyChecked, 2}, {-1, Qt::Unchecked, 0}, {0, Qt::Unchecked, 0}};
    Qt::CheckState before = CallOnGuiThread([box] { return box->checkState(); });
    for (const auto& row : rows) {
        SCOPED_TRACE(row.set);
        *controls().checkThread = nullptr;
        ASSERT_EQ(helper->SetCheckState(box, row.set), S_OK);
        EXPECT_EQ(CallOnGuiThread([box] { return box->checkState(); }), row.qt);
        // The box changed, and told of it, on its own thread.
        EXPECT_EQ(controls().checkThread->load(), row.qt != before ? GuiThread() : nullptr);
        before = row.qt;
        int state = -5;
        EXPECT_EQ(helper->GetCheckState(box, &state), S_OK);
        EXPECT_EQ(state, row.read);
    }

    VARIANT_BOOL tristate = 0;
    EXPECT_EQ(helper->IsTristate(box, &tristate), S_OK);
    EXPECT_EQ(tristate, VARIANT_TRUE);
    EXPECT_EQ(helper->IsTristate(controls().plain, &tristate), S_OK);
    EXPECT_EQ(tristate, VARIANT_FALSE);
}

TEST_F(ControlHelpers, RadioButtonState)
{
    const CComPtr<IrkQtRadioButtonHelper> helper = HostHelper<IrkQtRadioButtonHelper>();
    VARIANT_BOOL checked = 0;
    EXPECT_EQ(helper->IsChecked(controls().radio, &checked), S_OK);
    EXPECT_EQ(checked, VARIANT_TRUE);
    // The helper answers for a push button as well, reporting it unchecked.
    EXPECT_EQ(helper->IsChecked(controls().push, &checked), S_OK);  // any button
    EXPECT_EQ(checked, VARIANT_FALSE);
}

// The style's click rectangle of the button, moved into the coordinates of the window's outer frame.
TEST_F(ControlHelpers, ClickRectanglesInTheWindowFrame)
{
    struct Row {
        const char* name;
        QWidget* button;
        CComPtr<IrkQtRectProviderHelper> helper;
        QStyle::SubElement element;
        // False for the radio button, so its expected rectangle is computed without passing the
        // widget to the style.
        bool styleSeesWidget;
    };
    const Row rows[] = {
        {"check box", controls().plain, CComQIPtr<IrkQtRectProviderHelper>(HostHelper<IrkQtCheckBoxHelper>()).p,
         QStyle::SE_CheckBoxClickRect, true},
        {"radio button", controls().radio,
         CComQIPtr<IrkQtRectProviderHelper>(HostHelper<IrkQtRadioButtonHelper>()).p, QStyle::SE_RadioButtonClickRect,
         false},
    };
    // The helper reports the window as a LONG, so winId is narrowed the same way for comparison.
    const LONG windowLow = static_cast<LONG>(s_window->window()->winId());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.helper);
        const QRect style = CallOnGuiThread([&row] {
            QStyleOptionButton option;
            option.initFrom(row.button);
            return row.button->style()->subElementRect(row.element, &option,
                                                        row.styleSeesWidget ? row.button : nullptr);
        });
        ASSERT_FALSE(style.isEmpty());
        QPoint expected = style.topLeft();
        MapToNativeWindow(row.button, expected);
        const QPoint inWindow = CallOnGuiThread([&] { return row.button->mapTo(s_window->window(), style.topLeft()); });
        EXPECT_NE(expected, inWindow);  // shifted by the window's frame

        LONG window = 0;
        int x = -1, y = -1, width = -1, height = -1;
        // Every output starts at -1 or 0, so the EXPECT_EQs below fail if the helper leaves them
        // unwritten.
        ASSERT_EQ(row.helper->GetClickRect(row.button, 99, &window, &x, &y, &width, &height), S_OK);
        EXPECT_EQ(window, windowLow);
        EXPECT_EQ(QRect(x, y, width, height), QRect(expected, style.size()));
    }
}

TEST_F(ControlHelpers, CalendarDates)
{
    const CComPtr<IrkQtCalendarWidgetHelper> helper = HostHelper<IrkQtCalendarWidgetHelper>();
    QCalendarWidget* calendar = controls().calendar;
    // The range ends at 36891.0 in OLE automation dates (days counted from 30 December 1899), so
    // any later date is clamped by the calendar.
    RunOnGuiThread([calendar] { calendar->setDateRange(QDate(1899, 1, 1), QDate(2000, 12, 31)); });

    const struct {
        DATE set;
        HRESULT result;
        QDate selected;
        DATE read;
    } rows[] = {
        {36526.0, S_OK, QDate(2000, 1, 1), 36526.0},
        {0.5, S_OK, QDate(1899, 12, 30), 0.0},          // the time of day is dropped
        {40000.0, S_OK, QDate(2000, 12, 31), 36891.0},  // the calendar keeps to its range
        {1e9, E_INVALIDARG, QDate(2000, 12, 31), 36891.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.set);
        EXPECT_EQ(helper->SetSelectedDate(calendar, row.set), row.result);
        EXPECT_EQ(CallOnGuiThread([calendar] { return calendar->selectedDate(); }), row.selected);
        DATE read = 0;
        EXPECT_EQ(helper->GetSelectedDate(calendar, &read), S_OK);
        EXPECT_EQ(read, row.read);
    }
    DATE minimum = 0, maximum = 0;
    EXPECT_EQ(helper->GetMinimumDate(calendar, &minimum), S_OK);
    EXPECT_EQ(helper->GetMaximumDate(calendar, &maximum), S_OK);
    EXPECT_EQ(minimum, -363.0);  // 1 January 1899
    EXPECT_EQ(maximum, 36891.0);
}

TEST_F(ControlHelpers, CalendarViewPortIsTheGridOfDays)
{
    const CComQIPtr<IrkQtViewPortProviderHelper> helper(HostHelper<IrkQtCalendarWidgetHelper>());
    ASSERT_TRUE(helper);
    QWidget* viewport = nullptr;
    EXPECT_EQ(helper->GetViewPort(controls().calendar, 5, &viewport), S_OK);  // any kind
    // The grid is taken as the first QTableView child of the calendar, whose viewport the helper
    // must return.
    const QWidget* grid = CallOnGuiThread([] { return controls().calendar->findChild<QTableView*>()->viewport(); });
    EXPECT_EQ(viewport, grid);
    // Preset to a non-null widget so the failure is seen to null the output.
    viewport = controls().push;
    EXPECT_EQ(helper->GetViewPort(controls().push, 0, &viewport), E_INVALIDARG);  // no calendar
    EXPECT_EQ(viewport, nullptr);
}

TEST_F(ControlHelpers, LineEditTextAndSelection)
{
    const CComPtr<IrkQtLineEditHelper> helper = HostHelper<IrkQtLineEditHelper>();
    QLineEdit* edit = controls().edit;
    BSTR text = nullptr;
    ASSERT_EQ(helper->SetText(edit, CComBSTR(u"hello world")), S_OK);
    EXPECT_EQ(CallOnGuiThread([edit] { return edit->text(); }), QStringLiteral("hello world"));
    EXPECT_EQ(helper->GetText(edit, &text), S_OK);
    EXPECT_EQ(TakeText(text), "hello world");

    const struct {
        int start, length;
        const char* selected;
        int first, end;
    } selections[] = {{2, 3, "llo", 2, 5}, {0, 11, "hello world", 0, 11}, {-1, 0, "(null)", -1, -1}};
    for (const auto& row : selections) {
        SCOPED_TRACE(row.selected);
        RunOnGuiThread([&] {
            if (row.start < 0)
                edit->deselect();
            else
                edit->setSelection(row.start, row.length);
        });
        int first = -9, end = -9;
        EXPECT_EQ(helper->GetSelectedText(edit, &text), S_OK);
        EXPECT_EQ(TakeText(text), row.selected);
        EXPECT_EQ(helper->GetSelectionStart(edit, &first), S_OK);
        EXPECT_EQ(first, row.first);
        EXPECT_EQ(helper->GetSelectionEnd(edit, &end), S_OK);
        EXPECT_EQ(end, row.end);
    }

    EXPECT_EQ(helper->SetText(edit, nullptr), S_OK);  // a null BSTR clears
    EXPECT_EQ(helper->GetText(edit, &text), S_OK);
    // After the null BSTR the text is empty, and GetText returns a null BSTR for it rather than an
    // empty string.
    EXPECT_EQ(text, nullptr);
}

TEST_F(ControlHelpers, LineEditLimitsAndEcho)
{
    const CComPtr<IrkQtLineEditHelper> helper = HostHelper<IrkQtLineEditHelper>();
    QLineEdit* edit = controls().edit;
    const struct {
        QLineEdit::EchoMode mode;
        const char* mask;
    } modes[] = {{QLineEdit::Normal, "(null)"}, {QLineEdit::NoEcho, "(null)"}, {QLineEdit::Password, "*"},
                 {QLineEdit::PasswordEchoOnEdit, "*"}};
    for (const auto& row : modes) {
        RunOnGuiThread([&] { edit->setEchoMode(row.mode); });
        BSTR mask = nullptr;
        EXPECT_EQ(helper->GetPasswordChar(edit, &mask), S_OK);
        EXPECT_EQ(TakeText(mask), row.mask) << "echo mode " << row.mode;
    }
    RunOnGuiThread([edit] {
        edit->setEchoMode(QLineEdit::Normal);
        edit->setMaxLength(12);
        edit->setReadOnly(true);
    });
    int length = 0;
    VARIANT_BOOL readOnly = 0;
    EXPECT_EQ(helper->GetMaxLength(edit, &length), S_OK);
    EXPECT_EQ(length, 12);
    EXPECT_EQ(helper->IsReadOnly(edit, &readOnly), S_OK);
    EXPECT_EQ(readOnly, VARIANT_TRUE);
    // The window is shared across the suite, so read-only is turned off again for later tests.
    RunOnGuiThread([edit] { edit->setReadOnly(false); });
}

TEST_F(ControlHelpers, ChildMenuOfAControl)
{
    struct Owners {
        QMenu* menu;             // with a submenu
        QToolButton* button;     // with a child menu
        QMenu* buttonMenu;
        QMenuBar* titledBar;     // only titled menus
        QMenuBar* bar;           // a titled and an untitled menu
        QMenu* untitled;
        QWidget* plain;
    };
    // Built on the GUI thread as separate top-level objects; deleting each owner later also
    // deletes its child menus through Qt parent ownership.
    const Owners owners = CallOnGuiThread([] {
        Owners o{};
        o.menu = new QMenu(QStringLiteral("File"));
        o.menu->addMenu(QStringLiteral("Recent"));
        o.button = new QToolButton;
        o.buttonMenu = new QMenu(o.button);
        o.titledBar = new QMenuBar;
        o.titledBar->addMenu(QStringLiteral("Edit"));
        o.bar = new QMenuBar;
        o.bar->addMenu(QStringLiteral("View"));
        o.untitled = new QMenu(o.bar);
        o.plain = new QWidget;
        return o;
    });
    const CComPtr<IrkQtControlHelper> helper = HostHelper<IrkQtControlHelper>();
    // Going by the rows, only a menu created untitled as a child of a button or bar is reported;
    // the File menu's Recent submenu and the bar's Edit menu, both titled, give null.
    const std::pair<QObject*, QMenu*> rows[] = {{owners.menu, nullptr},      {owners.button, owners.buttonMenu},
                                                {owners.titledBar, nullptr}, {owners.bar, owners.untitled},
                                                {owners.plain, nullptr}};
    for (const auto& row : rows) {
        // A non-null, never-dereferenced value, so a row expecting null fails if the helper does
        // not write the output.
        QMenu* menu = reinterpret_cast<QMenu*>(1);
        EXPECT_EQ(helper->GetChildMenu(row.first, &menu), S_OK);
        EXPECT_EQ(menu, row.second) << row.first->metaObject()->className();
    }
    RunOnGuiThread([owners] {
        delete owners.menu;
        delete owners.button;
        delete owners.titledBar;
        delete owners.bar;
        delete owners.plain;
    });
}

TEST_F(ControlHelpers, ParentEnabledAndVisiblePoints)
{
    const CComPtr<IrkQtControlHelper> helper = HostHelper<IrkQtControlHelper>();
    QWidget* window = s_window->window();
    QWidget* parent = nullptr;
    EXPECT_EQ(helper->GetParentWidget(controls().push, &parent), S_OK);
    EXPECT_EQ(parent, window);
    EXPECT_EQ(helper->GetParentWidget(window, &parent), S_OK);
    EXPECT_EQ(parent, nullptr);

    VARIANT_BOOL enabled = 0;
    RunOnGuiThread([] { controls().push->setEnabled(false); });
    EXPECT_EQ(helper->IsEnabled(controls().push, &enabled), S_OK);
    EXPECT_EQ(enabled, VARIANT_FALSE);
    RunOnGuiThread([] { controls().push->setEnabled(true); });
    EXPECT_EQ(helper->IsEnabled(controls().push, &enabled), S_OK);
    EXPECT_EQ(enabled, VARIANT_TRUE);

    // Points relative to the window's outer frame: the clipped widget sits at (40, 230) in the client area.
    const QPoint frame =
        CallOnGuiThread([window] { return window->geometry().topLeft() - window->frameGeometry().topLeft(); });
    const struct {
        const char* name;
        QWidget* relativeTo;
        QPoint point;
        VARIANT_BOOL visible;
    } rows[] = {
        {"own, inside", nullptr, {5, 5}, VARIANT_TRUE},
        {"own, outside the parent", nullptr, {25, 25}, VARIANT_FALSE},
        {"own, outside the widget", nullptr, {-1, 5}, VARIANT_FALSE},
        {"frame, inside", window, QPoint(45, 235) + frame, VARIANT_TRUE},
        {"frame, clipped", window, QPoint(65, 255) + frame, VARIANT_FALSE},
        {"itself", controls().clipped, {5, 5}, VARIANT_TRUE},
        {"not an ancestor", controls().push, QPoint(35, 135), VARIANT_TRUE},  // through the screen
    };
    for (const auto& row : rows) {
        // Starts at 1, neither VARIANT_TRUE nor VARIANT_FALSE, so every row must have the helper
        // write a result.
        VARIANT_BOOL visible = 1;
        EXPECT_EQ(helper->IsPointVisible(controls().clipped, row.relativeTo, row.point.x(), row.point.y(), &visible),
                  S_OK)
            << row.name;
        EXPECT_EQ(visible, row.visible) << row.name;
    }
}

// Arguments a host must not pass give a failure, never a crash.
TEST_F(ControlHelpers, ArgumentsThatAreNotTheControl)
{
    const CComPtr<IrkQtControlHelper> control = HostHelper<IrkQtControlHelper>();
    const CComPtr<IrkQtCheckBoxHelper> check = HostHelper<IrkQtCheckBoxHelper>();
    const CComPtr<IrkQtCalendarWidgetHelper> calendar = HostHelper<IrkQtCalendarWidgetHelper>();
    const CComPtr<IrkQtLineEditHelper> edit = HostHelper<IrkQtLineEditHelper>();
    const CComPtr<IrkQtRadioButtonHelper> radio = HostHelper<IrkQtRadioButtonHelper>();
    QObject notAWidget;
    // The casts only change the static type: the helper has to detect the real class of the object
    // to refuse it with E_INVALIDARG rather than use it as the wrong class.
    auto* pushAsBox = reinterpret_cast<QCheckBox*>(controls().push);  // what a confused host might pass
    auto* pushAsEdit = reinterpret_cast<QLineEdit*>(controls().push);
    auto* object = reinterpret_cast<QWidget*>(&notAWidget);
    int number = 0;
    VARIANT_BOOL flag = 0;
    DATE date = 0;
    BSTR text = nullptr;
    QMenu* menu = nullptr;
    QWidget* push = controls().push;
    const struct {
        const char* call;
        std::function<HRESULT()> run;
        HRESULT expected;
    } rows[] = {
        {"GetCheckState(push button)", [&] { return check->GetCheckState(pushAsBox, &number); }, E_INVALIDARG},
        {"GetCheckState(null)", [&] { return check->GetCheckState(nullptr, &number); }, E_INVALIDARG},
        {"GetCheckState(box, null)", [&] { return check->GetCheckState(controls().plain, nullptr); }, E_POINTER},
        {"SetCheckState(push button)", [&] { return check->SetCheckState(push, 1); }, E_INVALIDARG},
        {"SetSelectedDate(edit)", [&] { return calendar->SetSelectedDate(controls().edit, 36526.0); }, E_INVALIDARG},
        {"GetSelectedDate(null)", [&] { return calendar->GetSelectedDate(nullptr, &date); }, E_INVALIDARG},
        {"SetText(check box)", [&] { return edit->SetText(controls().plain, nullptr); }, E_INVALIDARG},
        {"GetText(push button)", [&] { return edit->GetText(pushAsEdit, &text); }, E_INVALIDARG},
        {"IsChecked(check box, null)", [&] { return radio->IsChecked(controls().plain, nullptr); }, E_POINTER},
        {"IsEnabled(an object)", [&] { return control->IsEnabled(object, &flag); }, E_INVALIDARG},
        {"IsPointVisible(relative to an object)",
         [&] { return control->IsPointVisible(push, object, 0, 0, &flag); }, E_INVALIDARG},
        {"GetChildMenu(null)", [&] { return control->GetChildMenu(nullptr, &menu); }, E_INVALIDARG},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.run(), row.expected) << row.call;
    // The push button, passed in several rows as the wrong type, still has its text afterward.
    EXPECT_EQ(CallOnGuiThread([] { return controls().push->text(); }), QStringLiteral("Push"));
}

// A window that was never shown has no native window, so no GUI thread takes the change: the helpers
// say so instead of reporting a change that did not happen.
TEST(ControlHelperActions, ReportAChangeThatDidNotRun)
{
    struct Hidden {
        QWidget* window;
        QCheckBox* box;
        QCalendarWidget* calendar;
        QLineEdit* edit;
    };
    // The window is never shown, so none of the three controls below has a native window.
    const Hidden hidden = CallOnGuiThread([] {
        auto* window = new QWidget;
        return Hidden{window, new QCheckBox(window), new QCalendarWidget(window),
                      new QLineEdit(QStringLiteral("old"), window)};
    });
    EXPECT_EQ(HostHelper<IrkQtCheckBoxHelper>()->SetCheckState(hidden.box, 1), E_FAIL);
    EXPECT_EQ(HostHelper<IrkQtCalendarWidgetHelper>()->SetSelectedDate(hidden.calendar, 36526.0), E_FAIL);
    EXPECT_EQ(HostHelper<IrkQtLineEditHelper>()->SetText(hidden.edit, CComBSTR(u"new")), E_FAIL);
    EXPECT_EQ(CallOnGuiThread([hidden] { return hidden.box->checkState(); }), Qt::Unchecked);
    // The selected date is not the one requested, so the failed SetSelectedDate left the calendar
    // unchanged.
    EXPECT_NE(CallOnGuiThread([hidden] { return hidden.calendar->selectedDate(); }), QDate(2000, 1, 1));
    EXPECT_EQ(CallOnGuiThread([hidden] { return hidden.edit->text(); }), QStringLiteral("old"));
    RunOnGuiThread([hidden] { delete hidden.window; });
}

}  // namespace
