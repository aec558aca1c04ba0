// The widgets helper through the loaded library, from the host's thread, against a shown main window
// with embedded (alien) children, a native child and a child dialog; and MapToNativeWindow.
#include <QApplication>
#include <QCommandLinkButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>

#include <functional>
#include <utility>

#include "support/gui_blocker.h"
#include "qtutils/nativewindow.h"
#include "support/proxy_test_app.h"
#include "safearray.h"
#include "winuser.h"

namespace test_widgetshelper {

std::string Text(BSTR text) { return text == nullptr ? "(null)" : QString::fromUtf16(text).toStdString(); }

// Records the thread on which a widget receives focus.
class CFocusWatch : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            focusThread = QThread::currentThread();
        return false;
    }
    std::atomic<QThread*> focusThread{nullptr};
};

struct Window {
    QMainWindow* main;
    QWidget* central;
    QPushButton* first;
    QLabel* label;
    QCommandLinkButton* link;  // a QPushButton subclass
    QPushButton* second;
    QPushButton* untitled;     // empty text, but a window title
    QLineEdit* edit;
    QGroupBox* group;
    QWidget* native;
    QDialog* dialog;
    QWidget* nameA;
    QWidget* nameB;            // the same name as nameA but for letter case
    QWidget* lonely;           // only a native child and a dialog below it
    CFocusWatch* focusWatch;
};

Window* g_window = nullptr;

class WidgetsHelper : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_window = CallOnGuiThread([] {
            // Without it a native child would make all its siblings native too.
            QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
            auto* w = new Window;
            w->main = new QMainWindow;
            w->main->setObjectName(QStringLiteral("main"));
            w->central = new QWidget(w->main);
            w->main->setCentralWidget(w->central);
            w->first = new QPushButton(QStringLiteral("Go"), w->central);
            w->label = new QLabel(QStringLiteral("Hello"), w->central);
            w->link = new QCommandLinkButton(QStringLiteral("Link"), w->central);
            w->second = new QPushButton(QStringLiteral("Stop"), w->central);
            w->untitled = new QPushButton(w->central);
            w->untitled->setWindowTitle(QStringLiteral("Title"));
            w->edit = new QLineEdit(QStringLiteral("typed"), w->central);
            w->group = new QGroupBox(QStringLiteral("Box"), w->central);
            w->group->setWindowTitle(QStringLiteral("GroupTitle"));
            w->nameA = new QWidget(w->central);
            w->nameA->setObjectName(QStringLiteral("Name"));
            w->nameB = new QWidget(w->central);
            w->nameB->setObjectName(QStringLiteral("NAME"));
            // Native widgets make their ancestors native: they sit beside the central widget.
            w->native = new QWidget(w->main);
            w->native->setAttribute(Qt::WA_NativeWindow);
            w->native->setGeometry(300, 300, 40, 40);
            w->lonely = new QWidget(w->main);
            w->lonely->setGeometry(400, 300, 60, 60);
            new QDialog(w->lonely);
            auto* lonelyNative = new QWidget(w->lonely);
            lonelyNative->setAttribute(Qt::WA_NativeWindow);
            // Apart from each other, so that a point names one of them.
            const std::pair<QWidget*, QRect> places[] = {
                {w->first, {10, 20, 80, 30}},    {w->label, {10, 60, 80, 30}},   {w->link, {10, 100, 150, 50}},
                {w->second, {10, 160, 80, 30}},  {w->untitled, {10, 200, 80, 30}}, {w->edit, {10, 240, 80, 30}},
                {w->group, {10, 280, 100, 40}},  {w->nameA, {200, 20, 20, 20}}, {w->nameB, {200, 60, 20, 20}}};
            for (const auto& place : places)
                place.first->setGeometry(place.second);
            w->dialog = new QDialog(w->main);
            w->focusWatch = new CFocusWatch;
            w->edit->installEventFilter(w->focusWatch);
            w->main->resize(640, 480);
            w->main->move(50, 60);
            w->main->show();
            w->dialog->show();
            QApplication::setActiveWindow(w->main);
            return w;
        });
    }
    static void TearDownTestSuite()
    {
        RunOnGuiThread([] {
            delete g_window->main;
            delete g_window->focusWatch;
            delete g_window;
        });
        g_window = nullptr;
    }

    IrkQtWidgetsHelper* widgets() { return ProxySession().Widgets(); }
    // Focus moves only inside the active window; the dialog may have taken that place.
    static void ActivateMain()
    {
        RunOnGuiThread([] {
            QApplication::setActiveWindow(g_window->main);
            for (int i = 0; i < 100 && QApplication::activeWindow() != g_window->main; ++i) {
                QCoreApplication::processEvents();
                QThread::msleep(10);
                QApplication::setActiveWindow(g_window->main);
            }
        });
    }
    HWND MainHandle() { return reinterpret_cast<HWND>(g_window->main->winId()); }
};

TEST_F(WidgetsHelper, FindsTheMainWindowByItsHandle)
{
    HWND main = nullptr;
    ASSERT_EQ(widgets()->GetMainWindowHandle(&main), S_OK);
    EXPECT_EQ(main, MainHandle());
    QWidget* found = nullptr;
    EXPECT_EQ(widgets()->FindWidget(main, &found), S_OK);
    EXPECT_EQ(found, g_window->main);

    found = g_window->first;
    EXPECT_EQ(widgets()->FindWidget(reinterpret_cast<HWND>(uintptr_t{0x7FFF1234}), &found), S_OK);
    EXPECT_EQ(found, nullptr);
}

TEST_F(WidgetsHelper, WindowHandlesOfEmbeddedAndNativeWidgets)
{
    HWND own = MainHandle(), window = nullptr;
    EXPECT_EQ(widgets()->GetOwnWindowHandle(g_window->first, &own), S_OK);
    EXPECT_EQ(own, nullptr);
    EXPECT_EQ(widgets()->GetWindowHandle(g_window->first, &window), S_OK);
    EXPECT_EQ(window, MainHandle());
    EXPECT_EQ(widgets()->GetOwnWindowHandle(g_window->native, &own), S_OK);
    EXPECT_EQ(own, reinterpret_cast<HWND>(g_window->native->internalWinId()));
    EXPECT_NE(own, nullptr);
}

TEST_F(WidgetsHelper, ListsOnlyTheEmbeddedChildrenInOrder)
{
    std::vector<QWidget*> expected = CallOnGuiThread([] {
        std::vector<QWidget*> embedded;
        for (QObject* child : g_window->central->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget != nullptr && !widget->isWindow() && !widget->testAttribute(Qt::WA_NativeWindow))
                embedded.push_back(widget);
        }
        return embedded;
    });
    ASSERT_EQ(expected.size(), 9u);

    VARIANT children;
    VariantInit(&children);
    ASSERT_EQ(widgets()->GetChildWidgets(g_window->central, &children), kRkTrue16);
    ASSERT_EQ(children.vt, VT_ARRAY | VT_UI8);
    LONG lower = -1, upper = -1;
    SafeArrayGetLBound(children.parray, 1, &lower);
    SafeArrayGetUBound(children.parray, 1, &upper);
    EXPECT_EQ(lower, 0);
    std::vector<QWidget*> listed;
    for (LONG i = lower; i <= upper; ++i) {
        ULONGLONG element = 0;
        ASSERT_EQ(SafeArrayGetElement(children.parray, &i, &element), S_OK);
        listed.push_back(reinterpret_cast<QWidget*>(static_cast<uintptr_t>(element)));
    }
    EXPECT_EQ(listed, expected);
    VariantClear(&children);

    // Nothing is stored and the VARIANT stays as it was: a dialog and a native child are not embedded, and
    // a window never shown has no native window whose thread could list its children.
    QWidget* neverShown = CallOnGuiThread([] {
        auto* window = new QWidget;
        new QLineEdit(window);
        return window;
    });
    const struct {
        const char* name;
        QWidget* parent;
    } rows[] = {{"only a native child and a dialog", g_window->lonely}, {"a window never shown", neverShown}};
    for (const auto& row : rows) {
        VARIANT untouched;
        untouched.vt = VT_I4;
        untouched.lVal = 42;
        EXPECT_EQ(widgets()->GetChildWidgets(row.parent, &untouched), 0) << row.name;
        EXPECT_EQ(untouched.vt, VT_I4) << row.name;
        EXPECT_EQ(untouched.lVal, 42) << row.name;
    }
    RunOnGuiThread([neverShown] { delete neverShown; });
}

// The widgets GetChildWidgets stores, in order; empty when it stores nothing.
std::vector<QWidget*> ListedChildren(IrkQtWidgetsHelper* widgets, QWidget* parent)
{
    std::vector<QWidget*> listed;
    VARIANT children;
    VariantInit(&children);
    if (widgets->GetChildWidgets(parent, &children) != kRkTrue16)
        return listed;
    EXPECT_EQ(children.vt, VT_ARRAY | VT_UI8);
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(children.parray, 1, &lower);
    SafeArrayGetUBound(children.parray, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        ULONGLONG element = 0;
        SafeArrayGetElement(children.parray, &i, &element);
        listed.push_back(reinterpret_cast<QWidget*>(static_cast<uintptr_t>(element)));
    }
    VariantClear(&children);
    return listed;
}

// The order is Qt's order of children, which raising and lowering change, not the order of creation: a
// stacked widget lowers each page it adds after the first.
TEST_F(WidgetsHelper, ChildrenComeInQtsStackingOrder)
{
    struct Made {
        QWidget* stack;
        QWidget* pages[3];
        QWidget* plain;
        QWidget* plainChildren[3];
    };
    const Made made = CallOnGuiThread([] {
        Made m{};
        auto* stack = new QStackedWidget(g_window->central);
        m.stack = stack;
        for (QWidget*& page : m.pages) {
            page = new QWidget;
            stack->addWidget(page);
        }
        m.plain = new QWidget(g_window->central);
        for (QWidget*& child : m.plainChildren)
            child = new QWidget(m.plain);
        m.plainChildren[0]->raise();
        return m;
    });
    const struct {
        const char* name;
        QWidget* parent;
        std::vector<QWidget*> expected;
    } rows[] = {
        {"pages of a stacked widget", made.stack, {made.pages[2], made.pages[1], made.pages[0]}},
        {"the first child raised", made.plain, {made.plainChildren[1], made.plainChildren[2], made.plainChildren[0]}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ListedChildren(widgets(), row.parent), row.expected) << row.name;
    RunOnGuiThread([made] {
        delete made.stack;
        delete made.plain;
    });
}

TEST_F(WidgetsHelper, IndexCountsEarlierSiblingsOfTheSameClass)
{
    const struct {
        const char* name;
        QWidget* widget;
        int index;
    } rows[] = {
        {"first button", g_window->first, 1},
        {"second button after a label and a subclass", g_window->second, 2},
        {"third button", g_window->untitled, 3},
        {"the subclass", g_window->link, 1},
        {"label", g_window->label, 1},
        {"second plain widget", g_window->nameB, 2},
    };
    for (const auto& row : rows) {
        int index = 0;
        EXPECT_EQ(widgets()->GetIndex(row.widget, &index), S_OK) << row.name;
        EXPECT_EQ(index, row.index) << row.name;
    }
}

TEST_F(WidgetsHelper, TextIsTheTextPropertyOrTheWindowTitle)
{
    const struct {
        const char* name;
        QWidget* widget;
        const char* text;
    } rows[] = {
        {"button", g_window->first, "Go"},
        {"label", g_window->label, "Hello"},
        {"button with an empty text", g_window->untitled, "(null)"},
        {"line edit: its title, not its content", g_window->edit, "(null)"},
        {"group box: no text property", g_window->group, "GroupTitle"},
    };
    for (const auto& row : rows) {
        BSTR text = nullptr;
        EXPECT_EQ(widgets()->GetText(row.widget, &text), S_OK) << row.name;
        EXPECT_EQ(Text(text), row.text) << row.name;
        SysFreeString(text);
    }
    BSTR text = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(widgets()->GetText(nullptr, &text), E_FAIL);
    EXPECT_EQ(text, nullptr);
}

// A QObject that is no widget, where the host names a widget: every method fails as GetText does and
// reads nothing of it as a widget (the object is smaller than any widget, so a read as one would be
// past its end).
TEST_F(WidgetsHelper, AnObjectThatIsNoWidgetFailsEveryMethod)
{
    auto* object = CallOnGuiThread([] { return new QObject; });
    QWidget* notWidget = reinterpret_cast<QWidget*>(object);
    int number = -7;
    VARIANT_BOOL flag = 7;
    HWND window = reinterpret_cast<HWND>(1);
    const struct {
        const char* name;
        std::function<HRESULT()> call;
    } calls[] = {
        {"IsVisible", [&] { return widgets()->IsVisible(notWidget, &flag); }},
        {"GetX", [&] { return widgets()->GetX(notWidget, &number); }},
        {"GetY", [&] { return widgets()->GetY(notWidget, &number); }},
        {"GetWidth", [&] { return widgets()->GetWidth(notWidget, &number); }},
        {"GetHeight", [&] { return widgets()->GetHeight(notWidget, &number); }},
        {"GetScreenX", [&] { return widgets()->GetScreenX(notWidget, &number); }},
        {"GetScreenY", [&] { return widgets()->GetScreenY(notWidget, &number); }},
        {"IsEnabled", [&] { return widgets()->IsEnabled(notWidget, &flag); }},
        {"HasFocus", [&] { return widgets()->HasFocus(notWidget, &flag); }},
        {"SetFocus", [&] { return widgets()->SetFocus(notWidget, VARIANT_TRUE); }},
        {"GetOwnWindowHandle", [&] { return widgets()->GetOwnWindowHandle(notWidget, &window); }},
        {"GetWindowHandle", [&] { return widgets()->GetWindowHandle(notWidget, &window); }},
        {"GetIndex", [&] { return widgets()->GetIndex(notWidget, &number); }},
    };
    for (const auto& row : calls)
        EXPECT_EQ(row.call(), E_FAIL) << row.name;
    EXPECT_EQ(number, -7);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(window, nullptr);  // the handle calls clear it first

    ATL::CComVariant children;
    EXPECT_EQ(widgets()->GetChildWidgets(notWidget, &children), 0);
    EXPECT_EQ(children.vt, VT_EMPTY);
    QWidget* found = g_window->first;
    EXPECT_EQ(widgets()->ChildAt(notWidget, 10, 10, &found), 0);
    EXPECT_EQ(found, nullptr);
    found = g_window->first;
    EXPECT_EQ(widgets()->GetFocusWidget(notWidget, &found), 0);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(widgets()->HasSiblingWithSameName(notWidget), 0);
    RunOnGuiThread([object] { delete object; });
}

TEST_F(WidgetsHelper, SiblingNamesCompareWithoutCase)
{
    const struct {
        const char* name;
        QWidget* widget;
        LONG result;
    } rows[] = {
        {"Name beside NAME", g_window->nameA, kRkTrue16},
        {"unnamed among unnamed siblings", g_window->first, kRkTrue16},
        {"no parent widget", g_window->main, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(widgets()->HasSiblingWithSameName(row.widget), row.result) << row.name;
}

// Names are equal when their upper-cased forms are, however upper-casing changes their length.
TEST_F(WidgetsHelper, SiblingNamesCompareUpperCased)
{
    const struct {
        const char16_t* name;
        const char16_t* sibling;
        LONG result;
    } rows[] = {
        {u"Name", u"nAME", kRkTrue16},
        {u"Sibling1", u"Sibling12", 0},       // one the other's beginning
        {u"Sibling12", u"Sibling1", 0},
        {u"straße", u"STRASSE", kRkTrue16},   // upper-casing makes "ß" two letters
        {u"STRASSE", u"straße", kRkTrue16},
        {u"strasse", u"straße!", 0},
        {u"école", u"ÉCOLE", kRkTrue16},
        {u"\u01C6", u"\u01C4", kRkTrue16},    // dž and DŽ
        {u"\u0131d", u"Id", kRkTrue16},        // dotless i upper-cases to I
        {u"a", u"b", 0},
        {u"", u"", kRkTrue16},
        {u"x", u"", 0},
    };
    for (const auto& row : rows) {
        QWidget* named = CallOnGuiThread([&] {
            auto* parent = new QWidget;
            auto* child = new QWidget(parent);
            child->setObjectName(QString::fromUtf16(row.name));
            (new QWidget(parent))->setObjectName(QString::fromUtf16(row.sibling));
            return child;
        });
        EXPECT_EQ(widgets()->HasSiblingWithSameName(named), row.result)
            << QString::fromUtf16(row.name).toStdString() << " beside " << QString::fromUtf16(row.sibling).toStdString();
        RunOnGuiThread([named] { delete named->parentWidget(); });
    }
}

TEST_F(WidgetsHelper, GeometryAndChildAt)
{
    int x = 0, y = 0, width = 0, height = 0;
    EXPECT_EQ(widgets()->GetX(g_window->first, &x), S_OK);
    EXPECT_EQ(widgets()->GetY(g_window->first, &y), S_OK);
    EXPECT_EQ(widgets()->GetWidth(g_window->first, &width), S_OK);
    EXPECT_EQ(widgets()->GetHeight(g_window->first, &height), S_OK);
    EXPECT_EQ(QRect(x, y, width, height), QRect(10, 20, 80, 30));

    const QPoint overButton = CallOnGuiThread([] { return g_window->first->mapToGlobal(QPoint(5, 5)); });
    const QPoint overNative = CallOnGuiThread([] { return g_window->native->mapToGlobal(QPoint(5, 5)); });
    QWidget* child = nullptr;
    EXPECT_EQ(widgets()->ChildAt(g_window->main, overButton.x(), overButton.y(), &child), kRkTrue32);
    EXPECT_EQ(child, g_window->first);
    EXPECT_EQ(widgets()->ChildAt(g_window->main, overNative.x(), overNative.y(), &child), 0);
    EXPECT_EQ(child, nullptr);
    // The point is on the screen: the button's point in the window's own coordinates lies off the window.
    const QPoint inWindow = CallOnGuiThread([] { return g_window->first->mapTo(g_window->main, QPoint(5, 5)); });
    child = g_window->first;
    EXPECT_EQ(widgets()->ChildAt(g_window->main, inWindow.x(), inWindow.y(), &child), 0);
    EXPECT_EQ(child, nullptr);

    int screenX = 0;
    EXPECT_EQ(widgets()->GetScreenX(g_window->first, &screenX), S_OK);
    EXPECT_EQ(screenX, overButton.x() - 5);
}

TEST_F(WidgetsHelper, SetFocusFromTheHostMovesItOnTheGuiThread)
{
    ActivateMain();
    VARIANT_BOOL focus = VARIANT_TRUE;
    EXPECT_EQ(widgets()->SetFocus(g_window->edit, VARIANT_FALSE), S_OK);
    EXPECT_EQ(widgets()->HasFocus(g_window->edit, &focus), S_OK);
    EXPECT_EQ(focus, VARIANT_FALSE);

    EXPECT_EQ(widgets()->SetFocus(g_window->edit, VARIANT_TRUE), S_OK);
    EXPECT_EQ(widgets()->HasFocus(g_window->edit, &focus), S_OK);
    EXPECT_EQ(focus, VARIANT_TRUE);
    EXPECT_EQ(g_window->focusWatch->focusThread.load(), QCoreApplication::instance()->thread());
    QWidget* focusChild = nullptr;
    EXPECT_EQ(widgets()->GetFocusWidget(g_window->main, &focusChild), kRkTrue32);
    EXPECT_EQ(focusChild, g_window->edit);

    // setFocus ran, so S_OK, though Qt gives a disabled widget no focus: only HasFocus tells.
    RunOnGuiThread([] {
        g_window->first->setFocus();
        g_window->edit->setEnabled(false);
    });
    EXPECT_EQ(widgets()->SetFocus(g_window->edit, VARIANT_TRUE), S_OK);
    EXPECT_EQ(widgets()->HasFocus(g_window->edit, &focus), S_OK);
    EXPECT_EQ(focus, VARIANT_FALSE);
    RunOnGuiThread([] { g_window->edit->setEnabled(true); });
}

// The widget that has the focus answers from the calling thread, so a busy GUI thread does not hold it;
// any other widget waits for the GUI thread and times out.
TEST_F(WidgetsHelper, SetFocusWhileTheGuiThreadIsBusy)
{
    ActivateMain();
    RunOnGuiThread([] { g_window->first->setFocus(); });
    ASSERT_TRUE(CallOnGuiThread([] { return g_window->first->hasFocus(); }));
    const struct {
        const char* what;
        QWidget* widget;
        HRESULT expected;
    } rows[] = {{"the widget that has the focus", g_window->first, S_OK},
                {"a widget without it", g_window->label, HRESULT_FROM_WIN32(ERROR_TIMEOUT)}};
    {
        CGuiThreadBlocker busy;
        for (const auto& row : rows)
            EXPECT_EQ(widgets()->SetFocus(row.widget, VARIANT_TRUE), row.expected) << row.what;
    }
    // The withdrawn call never runs, also once the GUI thread is free again.
    EXPECT_TRUE(CallOnGuiThread([] {
        QCoreApplication::processEvents();
        return g_window->first->hasFocus();
    }));
}

// The point is measured from the outer frame's corner as the window system places it: the platform's
// window rectangle, not Qt's frame geometry, which the code itself reads. The window has a frame (the
// offscreen platform draws one), so a point relative to the client area would not pass.
TEST_F(WidgetsHelper, MapToNativeWindowMeasuresFromTheOuterFrame)
{
    QPoint point(3, 4);
    const HWND handle = MapToNativeWindow(g_window->first, point);
    EXPECT_EQ(handle, MainHandle());
    RECT frame = {};
    ASSERT_TRUE(GetWindowRect(MainHandle(), &frame));
    const std::pair<QPoint, QPoint> onScreenAndInClient = CallOnGuiThread([] {
        return std::make_pair(g_window->first->mapToGlobal(QPoint(3, 4)),
                              g_window->first->mapTo(g_window->main, QPoint(3, 4)));
    });
    EXPECT_EQ(point, onScreenAndInClient.first - QPoint(frame.left, frame.top));
    EXPECT_NE(point, onScreenAndInClient.second) << "the window has no frame: the test proves nothing";

    // A widget that owns its native window keeps its own coordinates.
    point = QPoint(3, 4);
    EXPECT_EQ(MapToNativeWindow(g_window->native, point), reinterpret_cast<HWND>(g_window->native->internalWinId()));
    EXPECT_EQ(point, QPoint(3, 4));
    EXPECT_EQ(MapToNativeWindow(nullptr, point), nullptr);
    EXPECT_EQ(point, QPoint(3, 4));
}

}  // namespace
