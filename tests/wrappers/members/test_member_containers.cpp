// Page containers called as a host calls them, beside the same calls on twins: tab bars and tab widgets,
// tool boxes, stacked widgets, and splitters whose saved state brings back the pane sizes. Indexes that name
// no page give empty texts and boxes over null, as Qt answers them.
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>

#include "generated/wrappers_widgets.h"
#include "wrappers/members/widget_test_support.h"
#include "support/callable.h"

namespace test_member_containers {

using namespace dispatch_call;
using namespace differential;
using widget_test::Objects;

class ContainerMembers : public ::testing::Test {
protected:
    RecordingManager manager;
    Objects objects;
};

// Builds one string per tab from its text, tool tip and enabled flag joined by "|", so that one
// list comparison catches a difference in any of the three. For example, an enabled tab "one" with
// tool tip "tip" gives "one|tip|on". An empty bar gives an empty list.
QStringList TabTexts(const QTabBar& bar)
{
    QStringList texts;
    for (int i = 0; i < bar.count(); ++i)
        texts << bar.tabText(i) + "|" + bar.tabToolTip(i) + "|" + (bar.isTabEnabled(i) ? "on" : "off");
    return texts;
}

// The rows run in order and each one sees the state left by the earlier ones. The calls add "one"
// at 0 and "two" at 1, and insert "last" at 50, which appends at 2. Then "first" goes in at 0,
// giving first, one, two, last and a count of 4. So tool tip 1 lands on "one", disabling 2 hits
// "two", and text 3 replaces "last" with "3rd". Indexes -1 and 9 name no tab.
TEST_F(ContainerMembers, TabBars)
{
    // bar is driven only through the host wrapper b and twin only by direct calls, so any
    // difference between them comes from the wrapper.
    QTabBar bar, twin;
    auto b = Wrap(Create_wrp_QTabBar, &bar, &manager);
    std::vector<Row> rows = {
        {"addTab", [&](IDispatch* x) { return Call(x, u"QTabBar_addTab", {objects.Of(QString("one"))}); },
         [&] { return Int(twin.addTab("one")); }},
        {"addTab_2", [&](IDispatch* x) { return Call(x, u"QTabBar_addTab_2", {objects.Of(QIcon()), objects.Of(QString("two"))}); },
         [&] { return Int(twin.addTab(QIcon(), "two")); }},
        {"insertTab past the end appends", [&](IDispatch* x) { return Call(x, u"QTabBar_insertTab", {Int(50), objects.Of(QString("last"))}); },
         [&] { return Int(twin.insertTab(50, "last")); }},
        {"insertTab first", [&](IDispatch* x) { return Call(x, u"QTabBar_insertTab", {Int(0), objects.Of(QString("first"))}); },
         [&] { return Int(twin.insertTab(0, "first")); }},
        {"count", [](IDispatch* x) { return Call(x, u"QTabBar_count"); }, [&] { return Int(twin.count()); }},
        {"setTabToolTip", [&](IDispatch* x) { return Call(x, u"QTabBar_setTabToolTip", {Int(1), objects.Of(QString("tip"))}); },
         [&] { return twin.setTabToolTip(1, "tip"), Value(); }},
        {"setTabEnabled(0)", [](IDispatch* x) { return Call(x, u"QTabBar_setTabEnabled", {Int(2), I4(0)}); },
         [&] { return twin.setTabEnabled(2, false), Value(); }},
        {"setTabText", [&](IDispatch* x) { return Call(x, u"QTabBar_setTabText", {Int(3), objects.Of(QString("3rd"))}); },
         [&] { return twin.setTabText(3, "3rd"), Value(); }},
        {"tabText", Boxed<QString>([](IDispatch* x) { return Call(x, u"QTabBar_tabText", {Int(3)}); }), [&] { return Text(twin.tabText(3)); }},
        {"tabText of no tab", Boxed<QString>([](IDispatch* x) { return Call(x, u"QTabBar_tabText", {Int(-1)}); }), [&] { return Text(twin.tabText(-1)); }},
        {"tabRect of no tab", Boxed<QRect>([](IDispatch* x) { return Call(x, u"QTabBar_tabRect", {Int(9)}); }), [&] { return Text(twin.tabRect(9)); }},
        {"setTabData", [&](IDispatch* x) { return Call(x, u"QTabBar_setTabData", {Int(1), objects.Of(QVariant(17))}); },
         [&] { return twin.setTabData(1, 17), Value(); }},
        {"tabData", Boxed<QVariant>([](IDispatch* x) { return Call(x, u"QTabBar_tabData", {Int(1)}); }), [&] { return Text(twin.tabData(1)); }},
        {"setCurrentIndex", [](IDispatch* x) { return Call(x, u"QTabBar_setCurrentIndex", {Int(3)}); },
         [&] { return twin.setCurrentIndex(3), Value(); }},
        {"currentIndex", [](IDispatch* x) { return Call(x, u"QTabBar_currentIndex"); }, [&] { return Int(twin.currentIndex()); }},
        {"removeTab", [](IDispatch* x) { return Call(x, u"QTabBar_removeTab", {Int(0)}); }, [&] { return twin.removeTab(0), Value(); }},
        {"setShape", [](IDispatch* x) { return Call(x, u"QTabBar_setShape", {I4(QTabBar::TriangularSouth)}); },
         [&] { return twin.setShape(QTabBar::TriangularSouth), Value(); }},
        {"shape", [](IDispatch* x) { return Call(x, u"QTabBar_shape"); }, [&] { return I4(twin.shape()); }},
    };
    // After every row the check compares the whole tab list and the current index. A row whose
    // returned value matches but whose side effect differs still fails, and the failure is
    // labelled with the row's name.
    Compare(b, rows, [&](const char* what) {
        EXPECT_EQ(TabTexts(bar), TabTexts(twin)) << what;
        EXPECT_EQ(bar.currentIndex(), twin.currentIndex()) << what;
    });
}

// Members that return a page are checked through the manager's last record, because the page comes
// back as a boxed object rather than as a plain value.
TEST_F(ContainerMembers, TabWidgetsHandOutTheirPages)
{
    QTabWidget tabs;
    // The pages have no parent when created; addTab makes them children inside tabs, which is why
    // the end of the test has to check that clear leaves them alive.
    QWidget* first = new QWidget;
    QWidget* second = new QWidget;
    auto t = Wrap(Create_wrp_QTabWidget, &tabs, &manager);
    // The wrapper's overload suffixes do not follow Qt's order. addTab_2 takes (page, label) and
    // addTab takes (page, icon, label). Each returns the new index: 0 and then 1.
    EXPECT_EQ(Call(t, u"QTabWidget_addTab_2", {objects.Over(first), objects.Of(QString("a"))}).result, Int(0));
    EXPECT_EQ(Call(t, u"QTabWidget_addTab", {objects.Over(second), objects.Of(QIcon()), objects.Of(QString("b"))}).result, Int(1));
    EXPECT_EQ(*Unbox<QString>(Call(t, u"QTabWidget_tabText", {Int(1)}).result), "b");
    // Each case names a member that returns a widget and the pointer expected in the last boxing
    // record. Index 2 is past the two pages and no corner widget was set, so both of those expect
    // nullptr. The first page added became the current one.
    struct {
        const char* what;
        rk_test::Callable<Answer()> call;
        void* expected;
    } cases[] = {
        {"widget 1", [&] { return Call(t, u"QTabWidget_widget", {Int(1)}); }, second},
        {"widget of no page", [&] { return Call(t, u"QTabWidget_widget", {Int(2)}); }, nullptr},
        {"corner without a widget", [&] { return Call(t, u"QTabWidget_cornerWidget", {I4(Qt::TopRightCorner)}); }, nullptr},
        {"current page", [&] { return Call(t, u"QTabWidget_currentWidget"); }, first},
    };
    for (const auto& c : cases) {
        // The member succeeds even when the answer is null: a null page is boxed as "QWidget" over
        // nullptr rather than refused.
        EXPECT_EQ(c.call().member, S_OK) << c.what;
        EXPECT_EQ(manager.calls.back().name, u"QWidget") << c.what;
        EXPECT_EQ(manager.calls.back().object, c.expected) << c.what;
    }
    // Clearing takes the pages out without deleting them.
    QPointer<QWidget> kept = first;
    EXPECT_EQ(Call(t, u"QTabWidget_clear").member, S_OK);
    EXPECT_EQ(tabs.count(), 0);
    ASSERT_FALSE(kept.isNull());
    // The test deletes both pages itself. A deleted QWidget leaves its parent's children, so tabs
    // will not reach them again when it is destroyed.
    delete first;
    delete second;
}

TEST_F(ContainerMembers, ToolBoxes)
{
    QToolBox box, twin;
    auto t = Wrap(Create_wrp_QToolBox, &box, &manager);
    // The wrapper's box and the twin each get their own pages, because a widget can sit in only
    // one tool box at a time.
    QWidget pages[6];
    QWidget twinPages[6];
    // The order built by these rows is front, zero, one, end. addItem is (page, text), addItem_2
    // is (page, icon, text), insertItem_2 is (index, page, text) and insertItem is (index, page,
    // icon, text). Index 99 appends, at 3. So itemText(1) is "zero", item 2 "one" gets the tool
    // tip, and removing 0 drops "front", leaving a count of 3.
    std::vector<Row> rows = {
        {"addItem", [&](IDispatch* x) { return Call(x, u"QToolBox_addItem", {objects.Over(&pages[0]), objects.Of(QString("zero"))}); },
         [&] { return Int(twin.addItem(&twinPages[0], "zero")); }},
        {"addItem_2 appends at the count", [&](IDispatch* x) { return Call(x, u"QToolBox_addItem_2", {objects.Over(&pages[1]), objects.Of(QIcon()), objects.Of(QString("one"))}); },
         [&] { return Int(twin.addItem(&twinPages[1], QIcon(), "one")); }},
        {"insertItem_2 first", [&](IDispatch* x) { return Call(x, u"QToolBox_insertItem_2", {Int(0), objects.Over(&pages[2]), objects.Of(QString("front"))}); },
         [&] { return Int(twin.insertItem(0, &twinPages[2], "front")); }},
        {"insertItem far out", [&](IDispatch* x) { return Call(x, u"QToolBox_insertItem", {Int(99), objects.Over(&pages[3]), objects.Of(QIcon()), objects.Of(QString("end"))}); },
         [&] { return Int(twin.insertItem(99, &twinPages[3], QIcon(), "end")); }},
        {"count", [](IDispatch* x) { return Call(x, u"QToolBox_count"); }, [&] { return Int(twin.count()); }},
        {"itemText", Boxed<QString>([](IDispatch* x) { return Call(x, u"QToolBox_itemText", {Int(1)}); }), [&] { return Text(twin.itemText(1)); }},
        {"itemText of no item", Boxed<QString>([](IDispatch* x) { return Call(x, u"QToolBox_itemText", {Int(7)}); }), [&] { return Text(twin.itemText(7)); }},
        {"setItemEnabled(0)", [](IDispatch* x) { return Call(x, u"QToolBox_setItemEnabled", {Int(1), I4(0)}); },
         [&] { return twin.setItemEnabled(1, false), Value(); }},
        {"isItemEnabled", [](IDispatch* x) { return Call(x, u"QToolBox_isItemEnabled", {Int(1)}); }, [&] { return I4(twin.isItemEnabled(1)); }},
        {"setItemToolTip", [&](IDispatch* x) { return Call(x, u"QToolBox_setItemToolTip", {Int(2), objects.Of(QString("tip"))}); },
         [&] { return twin.setItemToolTip(2, "tip"), Value(); }},
        {"itemToolTip", Boxed<QString>([](IDispatch* x) { return Call(x, u"QToolBox_itemToolTip", {Int(2)}); }), [&] { return Text(twin.itemToolTip(2)); }},
        {"setCurrentIndex", [](IDispatch* x) { return Call(x, u"QToolBox_setCurrentIndex", {Int(3)}); }, [&] { return twin.setCurrentIndex(3), Value(); }},
        {"currentIndex", [](IDispatch* x) { return Call(x, u"QToolBox_currentIndex"); }, [&] { return Int(twin.currentIndex()); }},
        {"removeItem", [](IDispatch* x) { return Call(x, u"QToolBox_removeItem", {Int(0)}); }, [&] { return twin.removeItem(0), Value(); }},
        {"count after removal", [](IDispatch* x) { return Call(x, u"QToolBox_count"); }, [&] { return Int(twin.count()); }},
    };
    // No check follows the rows here, so only the values each member returns are compared.
    Compare(t, rows);
    // Index 40 names no item; the member still succeeds and boxes a null pointer.
    EXPECT_EQ(Call(t, u"QToolBox_widget", {Int(40)}).member, S_OK);
    EXPECT_EQ(manager.calls.back().object, nullptr);
    // After "front" was removed, pages[3] sits at index 2. The expected value is taken from box's
    // own indexOf rather than from a literal.
    EXPECT_EQ(Call(t, u"QToolBox_indexOf", {objects.Over(&pages[3])}).result, Int(box.indexOf(&pages[3])));
    while (box.count())
        box.removeItem(0);  // the pages are the test's own
    // The twin is emptied the same way, so that none of the test's stack pages is still inside a
    // tool box.
    while (twin.count())
        twin.removeItem(0);
}

TEST_F(ContainerMembers, SplitterStateRoundTrip)
{
    QSplitter splitter;
    // The three panes are heap widgets parented to the splitter, which deletes them.
    for (int i = 0; i < 3; ++i)
        splitter.addWidget(new QWidget);
    splitter.resize(400, 100);
    splitter.show();
    // The splitter is shown 400 pixels wide and the test waits until it is visible before the
    // sizes are set through the host.
    ProcessEventsUntil([&] { return splitter.isVisible(); });
    auto s = Wrap(Create_wrp_QSplitter, &splitter, &manager);
    EXPECT_EQ(Call(s, u"QSplitter_setSizes", {objects.Of(QList<int>{50, 150, 200})}).member, S_OK);
    // saved holds the sizes the splitter actually kept, not the literal 50, 150, 200. Later checks
    // therefore do not depend on how the splitter distributed the width.
    const QList<int> saved = splitter.sizes();
    // The whole Answer is kept because its boxed byte array is passed back into restoreState
    // further down.
    Answer state = Call(s, u"QSplitter_saveState");
    QByteArray* bytes = Unbox<QByteArray>(state.result);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(*bytes, splitter.saveState());
    QList<int>* sizes = Unbox<QList<int>>(Call(s, u"QSplitter_sizes").result);
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(*sizes, saved);

    // The sizes are changed directly so that restoreState has something to undo; the ASSERT makes
    // sure the change took.
    splitter.setSizes({300, 50, 50});
    ASSERT_NE(splitter.sizes(), saved);
    // The very box that saveState returned is handed back as the argument. I4(1) is the true that
    // restoreState reports.
    EXPECT_EQ(Call(s, u"QSplitter_restoreState", {Dispatch(state.result.v.pdispVal)}).result, I4(1));
    EXPECT_EQ(splitter.sizes(), saved);
    // Bytes that are not a saved state make restoreState answer false (I4(0)), and the sizes stay
    // as they were.
    EXPECT_EQ(Call(s, u"QSplitter_restoreState", {objects.Of(QByteArray("not a state"))}).result, I4(0));
    EXPECT_EQ(splitter.sizes(), saved);

    // The handle's range is written into the host's two integers.
    INT low = -1, high = -1;
    int twinLow = 0, twinHigh = 0;
    // low and high start at -1 and are passed by reference as VT_INT. A wrapper that never wrote
    // through them would leave -1, which the comparison with the twin's values would catch.
    EXPECT_EQ(Call(s, u"QSplitter_getRange", {Int(1), ByRef(VT_INT, &low), ByRef(VT_INT, &high)}).member, S_OK);
    splitter.getRange(1, &twinLow, &twinHigh);
    EXPECT_EQ(std::make_pair(low, high), std::make_pair(twinLow, twinHigh));

    // The splitter has panes 0 to 2, so index 3 boxes a null widget.
    EXPECT_EQ(Call(s, u"QSplitter_widget", {Int(3)}).member, S_OK);
    EXPECT_EQ(manager.calls.back().object, nullptr);
    EXPECT_EQ(Call(s, u"QSplitter_handle", {Int(1)}).member, S_OK);
    // The handle pointer from the last record is wrapped as a QSplitterHandle. Asking it for its
    // splitter has to box the same splitter under the name "QSplitter".
    auto handle = Wrap(Create_wrp_QSplitterHandle, manager.calls.back().object, &manager);
    EXPECT_EQ(Call(handle, u"QSplitterHandle_splitter").member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QSplitter");
    EXPECT_EQ(manager.calls.back().object, &splitter);
}

TEST_F(ContainerMembers, StackedWidgets)
{
    QStackedWidget stack;
    QWidget one, two;
    auto s = Wrap(Create_wrp_QStackedWidget, &stack, &manager);
    // one is added at 0. Inserting two at 0 then pushes one to index 1, which is why index 1 shows
    // one and indexOf(one) answers 1.
    EXPECT_EQ(Call(s, u"QStackedWidget_addWidget", {objects.Over(&one)}).result, Int(0));
    EXPECT_EQ(Call(s, u"QStackedWidget_insertWidget", {Int(0), objects.Over(&two)}).result, Int(0));
    EXPECT_EQ(Call(s, u"QStackedWidget_setCurrentIndex", {Int(1)}).member, S_OK);
    EXPECT_EQ(stack.currentWidget(), &one);
    EXPECT_EQ(Call(s, u"QStackedWidget_indexOf", {objects.Over(&one)}).result, Int(1));
    // Index 5 names no page; the member succeeds with a null box.
    EXPECT_EQ(Call(s, u"QStackedWidget_widget", {Int(5)}).member, S_OK);
    EXPECT_EQ(manager.calls.back().object, nullptr);
    // The meta-object check member is called with the stack itself, and only its success is
    // required.
    EXPECT_EQ(Call(s, u"QStackedWidget_qt_check_for_QOBJECT_macro_QStackedWidget_", {objects.Over(&stack)}).member, S_OK);
    EXPECT_EQ(Call(s, u"QStackedWidget_removeWidget", {objects.Over(&one)}).member, S_OK);
    EXPECT_EQ(Call(s, u"QStackedWidget_count").result, Int(1));
    // two is taken out directly, so the stack holds no page when the test's locals are destroyed.
    stack.removeWidget(&two);
}

}  // namespace
