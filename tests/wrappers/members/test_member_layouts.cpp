// Layouts, their items and size policies called as a host calls them, beside the same calls on twins: box
// layouts that take items out and hand them over alive, grid positions with spans, stacked layouts, the
// margins written into the host's four variables, items whose base wrapper answers QLayoutItem's own
// defaults, and size policies changed in place.
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QStackedLayout>

#include <memory>
#include <thread>

#include "generated/wrappers_windows.h"
#include "wrappers/members/widget_test_support.h"

namespace test_member_layouts {

using namespace dispatch_call;
using namespace differential;
using widget_test::Objects;

// Fixture for the layout tests; each test gets a fresh recording manager and object helper, so
// manager.calls holds only the boxings made in that test.
class LayoutMembers : public ::testing::Test {
protected:
    // Passed to every Wrap here; tests read back what it recorded through calls.back() and
    // last<T>(), so such a check must come right after the call it concerns, with no other call in
    // between.
    RecordingManager manager;
    Objects objects;

    // Turns an alignment into the argument value the members take, so rows read
    // Align(Qt::AlignTop) rather than objects.Of(...).
    Value Align(Qt::Alignment alignment) { return objects.Of(alignment); }
};

// Each row pairs a call through the QBoxLayout wrapper with the same call on a twin layout over
// twin labels; the base-class rows then go through a QLayout wrapper of the same layout.
TEST_F(LayoutMembers, BoxLayoutsMatchTheTwin)
{
    // Two windows, so the wrapped layout's labels and the twin's labels never share a parent or a
    // layout.
    QWidget window, twinWindow;
    auto* layout = new QHBoxLayout(&window);
    auto* twin = new QHBoxLayout(&twinWindow);
    // The labels are declared after the windows, so they are destroyed first and leave their
    // layouts before the windows delete those layouts.
    QLabel first("first"), second("second");
    QLabel twinFirst("first"), twinSecond("second");
    // box and base wrap the same layout pointer, so the second list of rows starts from the state
    // the first list left.
    auto box = Wrap(Create_wrp_QBoxLayout, layout, &manager);
    auto base = Wrap(Create_wrp_QLayout, layout, &manager);
    // Order matters: the front insert makes second item 0 ahead of first, and the later
    // setStretchFactor and count rows depend on that.
    std::vector<Row> rows = {
        {"addWidget with stretch and alignment",
         [&](IDispatch* x) { return Call(x, u"QBoxLayout_addWidget", {objects.Over(&first), Int(2), Align(Qt::AlignTop)}); },
         [&] { return twin->addWidget(&twinFirst, 2, Qt::AlignTop), Value(); }},
        {"addSpacing", [](IDispatch* x) { return Call(x, u"QBoxLayout_addSpacing", {Int(7)}); },
         [&] { return twin->addSpacing(7), Value(); }},
        {"insertWidget at the front",
         [&](IDispatch* x) { return Call(x, u"QBoxLayout_insertWidget", {Int(0), objects.Over(&second), Int(0), Align(Qt::Alignment())}); },
         [&] { return twin->insertWidget(0, &twinSecond), Value(); }},
        {"insertStretch past the end appends", [](IDispatch* x) { return Call(x, u"QBoxLayout_insertStretch", {Int(99), Int(3)}); },
         [&] { return twin->insertStretch(99, 3), Value(); }},
        {"count", [](IDispatch* x) { return Call(x, u"QBoxLayout_count"); }, [&] { return Int(twin->count()); }},
        {"setDirection", [](IDispatch* x) { return Call(x, u"QBoxLayout_setDirection", {I4(QBoxLayout::TopToBottom)}); },
         [&] { return twin->setDirection(QBoxLayout::TopToBottom), Value(); }},
        {"direction", [](IDispatch* x) { return Call(x, u"QBoxLayout_direction"); }, [&] { return I4(twin->direction()); }},
        {"setSpacing", [](IDispatch* x) { return Call(x, u"QBoxLayout_setSpacing", {Int(11)}); },
         [&] { return twin->setSpacing(11), Value(); }},
        {"spacing", [](IDispatch* x) { return Call(x, u"QBoxLayout_spacing"); }, [&] { return Int(twin->spacing()); }},
        {"setStretchFactor of a held widget",
         [&](IDispatch* x) { return Call(x, u"QBoxLayout_setStretchFactor", {objects.Over(&second), Int(5)}); },
         [&] { return I4(twin->setStretchFactor(&twinSecond, 5)); }},
        {"setStretchFactor of a widget it does not hold",
         [&](IDispatch* x) { return Call(x, u"QBoxLayout_setStretchFactor", {objects.Over(&window), Int(5)}); },
         [&] { return I4(twin->setStretchFactor(&twinWindow, 5)); }},
        {"sizeHint", Boxed<QSize>([](IDispatch* x) { return Call(x, u"QBoxLayout_sizeHint"); }), [&] { return Text(twin->sizeHint()); }},
        {"minimumSize", Boxed<QSize>([](IDispatch* x) { return Call(x, u"QBoxLayout_minimumSize"); }),
         [&] { return Text(twin->minimumSize()); }},
        {"maximumSize", Boxed<QSize>([](IDispatch* x) { return Call(x, u"QBoxLayout_maximumSize"); }),
         [&] { return Text(twin->maximumSize()); }},
    };
    // The check receives the row's description, so its message names the row; comparing item
    // counts there catches a wrapped call that adds or drops an item even when its own result
    // matched.
    Compare(box, rows, [&](const char* what) { EXPECT_EQ(layout->count(), twin->count()) << what; });
    // second was inserted at index 0 and then given stretch factor 5 while held, so item 0 reports
    // 5; the call on window, which the layout does not hold, returned false and changed nothing.
    EXPECT_EQ(layout->stretch(0), 5);

    // These rows run through the QLayout wrapper on the labels already added above, so indexOf and
    // setAlignment find them.
    std::vector<Row> baseRows = {
        {"indexOf", [&](IDispatch* x) { return Call(x, u"QLayout_indexOf", {objects.Over(&first)}); },
         [&] { return Int(twin->indexOf(&twinFirst)); }},
        {"setAlignment of a held widget",
         [&](IDispatch* x) { return Call(x, u"QLayout_setAlignment_2", {objects.Over(&first), Align(Qt::AlignRight)}); },
         [&] { return I4(twin->setAlignment(&twinFirst, Qt::AlignRight)); }},
        {"setAlignment of a widget it does not hold",
         [&](IDispatch* x) { return Call(x, u"QLayout_setAlignment_2", {objects.Over(&window), Align(Qt::AlignRight)}); },
         [&] { return I4(twin->setAlignment(&twinWindow, Qt::AlignRight)); }},
        {"setSizeConstraint", [](IDispatch* x) { return Call(x, u"QLayout_setSizeConstraint", {I4(QLayout::SetFixedSize)}); },
         [&] { return twin->setSizeConstraint(QLayout::SetFixedSize), Value(); }},
        {"sizeConstraint", [](IDispatch* x) { return Call(x, u"QLayout_sizeConstraint"); }, [&] { return I4(twin->sizeConstraint()); }},
        {"setEnabled", [](IDispatch* x) { return Call(x, u"QLayout_setEnabled", {I4(0)}); }, [&] { return twin->setEnabled(false), Value(); }},
        {"isEnabled", [](IDispatch* x) { return Call(x, u"QLayout_isEnabled"); }, [&] { return I4(twin->isEnabled()); }},
        {"isEmpty", [](IDispatch* x) { return Call(x, u"QLayout_isEmpty"); }, [&] { return I4(twin->isEmpty()); }},
        {"totalSizeHint", Boxed<QSize>([](IDispatch* x) { return Call(x, u"QLayout_totalSizeHint"); }),
         [&] { return Text(twin->totalSizeHint()); }},
    };
    Compare(base, baseRows);
    // first went in with AlignTop; setAlignment_2 on a held widget replaced that with AlignRight
    // on the widget's own item, found here through indexOf.
    EXPECT_EQ(layout->itemAt(layout->indexOf(&first))->alignment(), Qt::AlignRight);
}

// itemAt and takeAt past the items box a null item and change nothing; takeAt with a valid index hands the
// item over alive, and what the layout adopted from a nested layout is its item part, not the layout itself.
TEST_F(LayoutMembers, BoxLayoutsTakeAndHandOutItems)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QLabel label("held");
    // Added directly, the label is item 0, so takeAt(0) below hands back its widget item.
    layout->addWidget(&label);
    // nested has no parent until addLayout; the parent() check below shows the box layout adopted
    // it, so it is deleted along with the window's layout.
    auto* nested = new QHBoxLayout;
    auto box = Wrap(Create_wrp_QBoxLayout, layout, &manager);
    EXPECT_EQ(Call(box, u"QBoxLayout_addLayout", {objects.Over(nested), Int(1)}).member, S_OK);
    // The index checks below need exactly the label at 0 and the nested layout at 1, so the test
    // stops here otherwise.
    ASSERT_EQ(layout->count(), 2);
    EXPECT_EQ(nested->parent(), layout);

    // Item 1 is the nested layout; itemAt boxes it under the QLayoutItem name.
    EXPECT_EQ(Call(box, u"QBoxLayout_itemAt", {Int(1)}).member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QLayoutItem");
    // QLayout derives from QObject before QLayoutItem, so its QLayoutItem part sits at another
    // address than the object; the recorded pointer equals the cast-to-item address and not the
    // raw one, which shows the item part was boxed.
    EXPECT_EQ(manager.calls.back().object, static_cast<QLayoutItem*>(nested));
    EXPECT_NE(manager.calls.back().object, static_cast<void*>(nested));
    // For both members, index 2 (equal to the count), 1000 and -1 lie outside the items; each
    // still answers S_OK and boxes a null QLayoutItem.
    for (const char16_t* member : {u"QBoxLayout_itemAt", u"QBoxLayout_takeAt"}) {
        for (INT index : {2, 1000, -1}) {
            Answer a = Call(box, member, {Int(index)});
            EXPECT_EQ(a.member, S_OK) << Utf8(member) << index;
            EXPECT_EQ(manager.calls.back().name, u"QLayoutItem");
            EXPECT_EQ(manager.calls.back().object, nullptr) << Utf8(member) << index;
        }
    }
    // None of those takeAt calls removed anything, so both items remain.
    EXPECT_EQ(layout->count(), 2);

    EXPECT_EQ(Call(box, u"QBoxLayout_takeAt", {Int(0)}).member, S_OK);
    // takeAt passes ownership to the caller, so the unique_ptr deletes the widget item at scope
    // end; deleting a QWidgetItem leaves its widget, and label is still destroyed by its own
    // scope.
    std::unique_ptr<QLayoutItem> taken(manager.last<QLayoutItem>());
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->widget(), &label);
    EXPECT_EQ(Call(box, u"QBoxLayout_count").result, Int(1));
    // With item 0 taken, the nested layout's item moved from index 1 to index 0.
    EXPECT_EQ(layout->itemAt(0)->layout(), nested);

    // The layout's own pointer comes back from QLayout_layout.
    EXPECT_EQ(Call(Wrap(Create_wrp_QLayout, nested, &manager), u"QLayout_layout").member, S_OK);
    // Unlike itemAt above, QLayout_layout boxes under the QLayout name with the layout pointer
    // itself, not its item part.
    EXPECT_EQ(manager.calls.back().name, u"QLayout");
    EXPECT_EQ(manager.calls.back().object, nested);
}

// The four margins land in the host's variables in the order left, top, right, bottom, whatever they held.
TEST_F(LayoutMembers, ContentsMarginsIntoTheHostsVariables)
{
    QWidget window;
    auto* layout = new QGridLayout(&window);
    auto l = Wrap(Create_wrp_QLayout, layout, &manager);
    EXPECT_EQ(Call(l, u"QLayout_setContentsMargins", {Int(1), Int(2), Int(3), Int(4)}).member, S_OK);
    // Seeds that differ from the values set, including negatives, so a slot the wrapper skips or
    // fills out of order shows in the comparison.
    INT margins[4] = {-9, 99, 12345, -1};
    EXPECT_EQ(Call(l, u"QLayout_getContentsMargins", {ByRef(VT_INT, &margins[0]), ByRef(VT_INT, &margins[1]),
                                                      ByRef(VT_INT, &margins[2]), ByRef(VT_INT, &margins[3])}).member,
              S_OK);
    // Left 1, top 2, right 3, bottom 4, in the order setContentsMargins was given them.
    EXPECT_EQ(std::vector<INT>(margins, margins + 4), (std::vector<INT>{1, 2, 3, 4}));
    // Compared with Qt's own answer rather than a fixed rectangle, since the contents rectangle
    // depends on the geometry the layout has at the time.
    EXPECT_EQ(*Unbox<QRect>(Call(l, u"QLayout_contentsRect").result), layout->contentsRect());
    // setMargin sets all four sides to one value, replacing 1, 2, 3, 4 with 6 on each side.
    EXPECT_EQ(Call(l, u"QLayout_setMargin", {Int(6)}).member, S_OK);
    EXPECT_EQ(Call(l, u"QLayout_margin").result, Int(6));
    EXPECT_EQ(layout->contentsMargins(), QMargins(6, 6, 6, 6));
}

// Grid items placed three ways, then read back through getItemPosition with four by-reference
// integers, on the wrapped grid and on a twin.
TEST_F(LayoutMembers, GridPositionsAndSpans)
{
    QWidget window, twinWindow;
    auto* grid = new QGridLayout(&window);
    auto* twin = new QGridLayout(&twinWindow);
    QLabel a("a"), b("b"), c("c"), twinA("a"), twinB("b"), twinC("c");
    auto g = Wrap(Create_wrp_QGridLayout, grid, &manager);
    // pos lives outside the lambda so the test can still read what the last position call left in
    // it.
    INT pos[4] = {};
    // Each variable is seeded with -7 so an index the grid does not hold leaves -7 visible; the
    // four values are packed into a QRect as row, column, row span, column span only so one value
    // carries them into the comparison.
    auto position = [&](IDispatch* x, INT index) {
        std::fill(pos, pos + 4, -7);
        Answer answer = Call(x, u"QGridLayout_getItemPosition", {Int(index), ByRef(VT_INT, &pos[0]), ByRef(VT_INT, &pos[1]),
                                                                 ByRef(VT_INT, &pos[2]), ByRef(VT_INT, &pos[3])});
        answer.result = Text(QRect(pos[0], pos[1], pos[2], pos[3]));
        return answer;
    };
    // Same seeds and same packing on the twin, so both sides give -7s for an index that is not
    // there.
    auto twinPosition = [&](int index) {
        int r = -7, col = -7, rs = -7, cs = -7;
        twin->getItemPosition(index, &r, &col, &rs, &cs);
        return Text(QRect(r, col, rs, cs));
    };
    // Order fixes the indexes: a is item 0, b item 1, c item 2, and 3 is past the items. a starts
    // at row 1, column 2 with spans 3 and 4, so its position reads QRect(1, 2, 3, 4). Horizontal
    // spacing 3 and vertical 8 differ, so spacing() gives -1 on both sides.
    std::vector<Row> rows = {
        {"addWidget with spans",
         [&](IDispatch* x) { return Call(x, u"QGridLayout_addWidget_2", {objects.Over(&a), Int(1), Int(2), Int(3), Int(4), Align(Qt::Alignment())}); },
         [&] { return twin->addWidget(&twinA, 1, 2, 3, 4), Value(); }},
        {"addWidget at a cell",
         [&](IDispatch* x) { return Call(x, u"QGridLayout_addWidget_3", {objects.Over(&b), Int(0), Int(0), Align(Qt::AlignLeft)}); },
         [&] { return twin->addWidget(&twinB, 0, 0, Qt::AlignLeft), Value(); }},
        {"addWidget at the next free place", [&](IDispatch* x) { return Call(x, u"QGridLayout_addWidget", {objects.Over(&c)}); },
         [&] { return twin->addWidget(&twinC), Value(); }},
        {"position with spans", [&](IDispatch* x) { return position(x, 0); }, [&] { return twinPosition(0); }},
        {"position of a cell", [&](IDispatch* x) { return position(x, 1); }, [&] { return twinPosition(1); }},
        {"position of the appended widget", [&](IDispatch* x) { return position(x, 2); }, [&] { return twinPosition(2); }},
        {"position past the items leaves the variables", [&](IDispatch* x) { return position(x, 3); }, [&] { return twinPosition(3); }},
        {"rowCount", [](IDispatch* x) { return Call(x, u"QGridLayout_rowCount"); }, [&] { return Int(twin->rowCount()); }},
        {"columnCount", [](IDispatch* x) { return Call(x, u"QGridLayout_columnCount"); }, [&] { return Int(twin->columnCount()); }},
        {"setRowStretch", [](IDispatch* x) { return Call(x, u"QGridLayout_setRowStretch", {Int(2), Int(9)}); },
         [&] { return twin->setRowStretch(2, 9), Value(); }},
        {"rowStretch", [](IDispatch* x) { return Call(x, u"QGridLayout_rowStretch", {Int(2)}); }, [&] { return Int(twin->rowStretch(2)); }},
        {"setColumnMinimumWidth", [](IDispatch* x) { return Call(x, u"QGridLayout_setColumnMinimumWidth", {Int(1), Int(40)}); },
         [&] { return twin->setColumnMinimumWidth(1, 40), Value(); }},
        {"columnMinimumWidth", [](IDispatch* x) { return Call(x, u"QGridLayout_columnMinimumWidth", {Int(1)}); },
         [&] { return Int(twin->columnMinimumWidth(1)); }},
        {"setHorizontalSpacing", [](IDispatch* x) { return Call(x, u"QGridLayout_setHorizontalSpacing", {Int(3)}); },
         [&] { return twin->setHorizontalSpacing(3), Value(); }},
        {"setVerticalSpacing", [](IDispatch* x) { return Call(x, u"QGridLayout_setVerticalSpacing", {Int(8)}); },
         [&] { return twin->setVerticalSpacing(8), Value(); }},
        {"spacing of unequal spacings", [](IDispatch* x) { return Call(x, u"QGridLayout_spacing"); }, [&] { return Int(twin->spacing()); }},
        {"setOriginCorner", [](IDispatch* x) { return Call(x, u"QGridLayout_setOriginCorner", {I4(Qt::BottomRightCorner)}); },
         [&] { return twin->setOriginCorner(Qt::BottomRightCorner), Value(); }},
        {"originCorner", [](IDispatch* x) { return Call(x, u"QGridLayout_originCorner"); }, [&] { return I4(twin->originCorner()); }},
        {"count", [](IDispatch* x) { return Call(x, u"QGridLayout_count"); }, [&] { return Int(twin->count()); }},
    };
    Compare(g, rows);
    // The last position call in the rows used index 3, past the items, and it left all four seeds
    // alone.
    EXPECT_EQ(QRect(pos[0], pos[1], pos[2], pos[3]), QRect(-7, -7, -7, -7));

    // The cell rectangles follow the geometry the layout was given.
    grid->setGeometry(QRect(0, 0, 400, 300));
    // Both grids get the same rectangle, since cell rectangles follow the geometry last set; (1,
    // 2) is the first cell of a's span.
    twin->setGeometry(QRect(0, 0, 400, 300));
    EXPECT_EQ(*Unbox<QRect>(Call(g, u"QGridLayout_cellRect", {Int(1), Int(2)}).result), twin->cellRect(1, 2));

    // takeAt hands the widget's item over; the positions of the others move up.
    EXPECT_EQ(Call(g, u"QGridLayout_takeAt", {Int(0)}).member, S_OK);
    // Index 0 is a's item; the caller now owns it, and the grid keeps b and c.
    std::unique_ptr<QLayoutItem> taken(manager.last<QLayoutItem>());
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->widget(), &a);
    // Three items less the one taken.
    EXPECT_EQ(grid->count(), 2);
}

TEST_F(LayoutMembers, StackedLayouts)
{
    QWidget window, twinWindow;
    auto* stack = new QStackedLayout(&window);
    auto* twin = new QStackedLayout(&twinWindow);
    // one and two have no parent when made; adding them to the stack puts them under the window,
    // which then deletes them.
    auto* one = new QLabel("one");
    auto* two = new QLabel("two");
    auto s = Wrap(Create_wrp_QStackedLayout, stack, &manager);
    // The twin makes its own fresh labels in each row, so the two stacks never share a widget;
    // addWidget and insertWidget answer the index used, so the rows compare those indexes.
    // Inserting at 50 into a stack of two appends, which gives index 2.
    std::vector<Row> rows = {
        {"addWidget", [&](IDispatch* x) { return Call(x, u"QStackedLayout_addWidget", {objects.Over(one)}); },
         [&] { return Int(twin->addWidget(new QLabel("one"))); }},
        {"insertWidget before it", [&](IDispatch* x) { return Call(x, u"QStackedLayout_insertWidget", {Int(0), objects.Over(two)}); },
         [&] { return Int(twin->insertWidget(0, new QLabel("two"))); }},
        {"insertWidget far past the end", [&](IDispatch* x) { return Call(x, u"QStackedLayout_insertWidget", {Int(50), objects.Over(new QLabel("three", &window))}); },
         [&] { return Int(twin->insertWidget(50, new QLabel("three", &twinWindow))); }},
        {"count", [](IDispatch* x) { return Call(x, u"QStackedLayout_count"); }, [&] { return Int(twin->count()); }},
        {"currentIndex", [](IDispatch* x) { return Call(x, u"QStackedLayout_currentIndex"); }, [&] { return Int(twin->currentIndex()); }},
        {"setCurrentIndex", [](IDispatch* x) { return Call(x, u"QStackedLayout_setCurrentIndex", {Int(2)}); },
         [&] { return twin->setCurrentIndex(2), Value(); }},
        {"setCurrentIndex out of range", [](IDispatch* x) { return Call(x, u"QStackedLayout_setCurrentIndex", {Int(7)}); },
         [&] { return twin->setCurrentIndex(7), Value(); }},
        {"currentIndex after", [](IDispatch* x) { return Call(x, u"QStackedLayout_currentIndex"); }, [&] { return Int(twin->currentIndex()); }},
    };
    Compare(s, rows);
    // After setCurrentIndex(2), and with the out-of-range setCurrentIndex(7) ignored, the current
    // widget is the one inserted at 50; the boxed pointer must match Qt's own.
    EXPECT_EQ(Call(s, u"QStackedLayout_currentWidget").member, S_OK);
    EXPECT_EQ(manager.last<QWidget>(), stack->currentWidget());
    EXPECT_EQ(Call(s, u"QStackedLayout_widget", {Int(0)}).member, S_OK);
    // two was inserted in front, so it is widget 0.
    EXPECT_EQ(manager.last<QWidget>(), two);
    // Index 3 equals the count of three widgets, so widget() gives null, still boxed under the
    // QWidget name.
    EXPECT_EQ(Call(s, u"QStackedLayout_widget", {Int(3)}).member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QWidget");
    EXPECT_EQ(manager.last<QWidget>(), nullptr);
    // one moved to index 1 when two went in front; setCurrentWidget finds it there and makes it
    // current.
    EXPECT_EQ(Call(s, u"QStackedLayout_setCurrentWidget", {objects.Over(one)}).member, S_OK);
    EXPECT_EQ(stack->currentWidget(), one);
}

// The QLayoutItem wrapper runs QLayoutItem's own functions: no widget, no layout, no spacer, no height for
// width, whatever the item; the wrappers of the item classes run theirs.
TEST_F(LayoutMembers, ItemsAnswerTheirOwnClasssFunctions)
{
    QLabel label("text");
    // The widget item does not own label; label is declared first and so outlives the item.
    QWidgetItem widgetItem(&label);
    QSpacerItem spacer(10, 20, QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The same checks run on a widget item and on a spacer item, both through the QLayoutItem
    // wrapper; the QWidgetItem and QSpacerItem wrappers below then give the real answers for the
    // same objects.
    for (QLayoutItem* item : {static_cast<QLayoutItem*>(&widgetItem), static_cast<QLayoutItem*>(&spacer)}) {
        auto base = Wrap(Create_wrp_QLayoutItem, item, &manager);
        // Pairs each member with the type name its null result is boxed under.
        struct {
            const char16_t* member;
            const char16_t* name;
        } nulls[] = {{u"QLayoutItem_widget", u"QWidget"}, {u"QLayoutItem_layout", u"QLayout"},
                     {u"QLayoutItem_spacerItem", u"QSpacerItem"}};
        for (const auto& n : nulls) {
            EXPECT_EQ(Call(base, n.member).member, S_OK) << Utf8(n.member);
            EXPECT_EQ(manager.calls.back().name, n.name);
            EXPECT_EQ(manager.calls.back().object, nullptr) << Utf8(n.member);
        }
        // QLayoutItem's defaults: no height for width, and heightForWidth gives -1 for any width,
        // here 100.
        EXPECT_EQ(Call(base, u"QLayoutItem_hasHeightForWidth").result, I4(0));
        EXPECT_EQ(Call(base, u"QLayoutItem_heightForWidth", {Int(100)}).result, Int(-1));
        // setAlignment stores the alignment in the item itself, so it shows on the real object for
        // either kind of item.
        EXPECT_EQ(Call(base, u"QLayoutItem_setAlignment", {Align(Qt::AlignBottom)}).member, S_OK);
        EXPECT_EQ(item->alignment(), Qt::AlignBottom);
    }
    EXPECT_EQ(Call(Wrap(Create_wrp_QWidgetItem, &widgetItem, &manager), u"QWidgetItem_widget").member, S_OK);
    EXPECT_EQ(manager.last<QWidget>(), &label);
    EXPECT_EQ(Call(Wrap(Create_wrp_QSpacerItem, &spacer, &manager), u"QSpacerItem_spacerItem").member, S_OK);
    EXPECT_EQ(manager.last<QSpacerItem>(), &spacer);

    // Built with the same arguments as spacer, which the rows below change in step with it.
    QSpacerItem twin(10, 20, QSizePolicy::Expanding, QSizePolicy::Fixed);
    // changeSize comes after the first sizeHint row, so that row compares the original 10 by 20
    // and the later size rows compare the changed 3 by 4 with its new policies.
    std::vector<Row> rows = {
        {"sizeHint", Boxed<QSize>([](IDispatch* x) { return Call(x, u"QSpacerItem_sizeHint"); }), [&] { return Text(twin.sizeHint()); }},
        {"changeSize", [](IDispatch* x) { return Call(x, u"QSpacerItem_changeSize", {Int(3), Int(4), I4(QSizePolicy::Fixed), I4(QSizePolicy::Minimum)}); },
         [&] { return twin.changeSize(3, 4, QSizePolicy::Fixed, QSizePolicy::Minimum), Value(); }},
        {"minimumSize", Boxed<QSize>([](IDispatch* x) { return Call(x, u"QSpacerItem_minimumSize"); }),
         [&] { return Text(twin.minimumSize()); }},
        {"maximumSize", Boxed<QSize>([](IDispatch* x) { return Call(x, u"QSpacerItem_maximumSize"); }),
         [&] { return Text(twin.maximumSize()); }},
        {"setGeometry", [&](IDispatch* x) { return Call(x, u"QSpacerItem_setGeometry", {objects.Of(QRect(5, 6, 7, 8))}); },
         [&] { return twin.setGeometry(QRect(5, 6, 7, 8)), Value(); }},
        {"geometry", Boxed<QRect>([](IDispatch* x) { return Call(x, u"QSpacerItem_geometry"); }), [&] { return Text(twin.geometry()); }},
        {"isEmpty", [](IDispatch* x) { return Call(x, u"QSpacerItem_isEmpty"); }, [&] { return I4(twin.isEmpty()); }},
    };
    Compare(Wrap(Create_wrp_QSpacerItem, &spacer, &manager), rows);

    // The assignment copies the other spacer in and boxes a copy of the result, not the spacer itself.
    QSpacerItem other(1, 2, QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto s = Wrap(Create_wrp_QSpacerItem, &spacer, &manager);
    // other is 1 by 2 with Ignored policies; after the assignment spacer itself reports 1 by 2.
    EXPECT_EQ(Call(s, u"QSpacerItem_operator_ASSIGMENT", {objects.Over(&other)}).member, S_OK);
    EXPECT_EQ(spacer.sizeHint(), QSize(1, 2));
    // The recorded boxing is marked as a copy and points elsewhere than spacer, yet holds the same
    // 1 by 2 size.
    EXPECT_TRUE(manager.calls.back().copy);
    EXPECT_NE(manager.last<QSpacerItem>(), &spacer);
    EXPECT_EQ(manager.last<QSpacerItem>()->sizeHint(), QSize(1, 2));
}

// expandingDirections and the item's flags box under names that the static factory does not know.
TEST_F(LayoutMembers, FlagResultsNeedANotificator)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    // The stretch is a spacer that expands along the box, so the horizontal box layout expands
    // horizontally only.
    layout->addStretch();
    QSpacerItem spacer(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The boxing of this manager refuses these flag results, which the refused answers below show
    // as E_NOINTERFACE with an empty result.
    widget_test::RealManager real;
    // Each case pairs a factory with an object it can wrap, the member, the type name the
    // recording manager sees and the flags expected.
    struct {
        HRESULT (*create)(void*, CStaticWrappersManager*, IDispatch**);
        void* object;
        const char16_t* member;
        const char16_t* name;
        // The QLayout case expects QLayout's own version, taken with a qualified call that skips
        // QBoxLayout's override; the QBoxLayout case expects Horizontal from the stretch.
        Qt::Orientations expected;
    } cases[] = {
        {Create_wrp_QLayout, layout, u"QLayout_expandingDirections", u"QFlags<enum Qt::Orientation>",
         layout->QLayout::expandingDirections()},
        {Create_wrp_QBoxLayout, layout, u"QBoxLayout_expandingDirections", u"QFlags<enum Qt::Orientation>", Qt::Horizontal},
        {Create_wrp_QSpacerItem, &spacer, u"QSpacerItem_expandingDirections", u"QFlags<enum Qt::Orientation>",
         Qt::Horizontal | Qt::Vertical},
        {Create_wrp_QSizePolicy, &policy, u"QSizePolicy_expandingDirections", u"QFlags<enum Qt::Orientation>", Qt::Horizontal},
    };
    // Each member is called twice: through the real manager, which refuses it, and through the
    // recording manager, which accepts it and records the flags under the given name.
    for (const auto& c : cases) {
        Answer refused = Call(Wrap(c.create, c.object, real.boxing()), c.member);
        EXPECT_EQ(refused.member, E_NOINTERFACE) << Utf8(c.member);
        EXPECT_EQ(refused.result.v.vt, VT_EMPTY) << Utf8(c.member);
        EXPECT_EQ(Call(Wrap(c.create, c.object, &manager), c.member).member, S_OK) << Utf8(c.member);
        EXPECT_EQ(manager.calls.back().name, c.name);
        // last<Qt::Orientations>() is dereferenced, so each case must have boxed a non-null value.
        EXPECT_EQ(*manager.last<Qt::Orientations>(), c.expected) << Utf8(c.member);
    }
    // alignment and controlTypes also return flag types, and the real manager refuses them in the
    // same way.
    EXPECT_EQ(Call(Wrap(Create_wrp_QLayoutItem, &spacer, real.boxing()), u"QLayoutItem_alignment").member, E_NOINTERFACE);
    EXPECT_EQ(Call(Wrap(Create_wrp_QLayoutItem, &spacer, real.boxing()), u"QLayoutItem_controlTypes").member, E_NOINTERFACE);
}

// Size policies are values: a host thread may change its own copy in place with Qt's inline setters.
TEST_F(LayoutMembers, SizePoliciesChangedInPlaceFromAHostThread)
{
    // PushButton gives controlType a start other than the default, so setControlType visibly
    // changes it.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum, QSizePolicy::PushButton);
    // twin starts equal to policy, and same stays untouched as the reference for the equality
    // rows.
    QSizePolicy twin = policy;
    QSizePolicy same = policy;
    // The wrapped calls run on this thread while policy, twin and same live on the test thread's
    // stack, captured by reference; join below ends the thread before they are read or go out of
    // scope.
    std::thread host([&] {
        auto p = Wrap(Create_wrp_QSizePolicy, &policy, &manager);
        // Stretches become 255 horizontal and 3 vertical, the policies MinimumExpanding horizontal
        // and Minimum vertical; transpose swaps both pairs, so horizontalPolicy then reads Minimum
        // and the policy no longer equals same. 255 is the largest stretch a byte argument holds,
        // and 7 for setHeightForWidth meets true on the twin.
        std::vector<Row> rows = {
            {"equal to a copy", [&](IDispatch* x) { return Call(x, u"QSizePolicy_operator_EQUAL", {objects.Over(&same)}); },
             [&] { return I4(twin == same); }},
            {"not unequal to a copy", [&](IDispatch* x) { return Call(x, u"QSizePolicy_operator_NOTEQUAL", {objects.Over(&same)}); },
             [&] { return I4(twin != same); }},
            {"setHorizontalStretch 255", [](IDispatch* x) { return Call(x, u"QSizePolicy_setHorizontalStretch", {UI1(255)}); },
             [&] { return twin.setHorizontalStretch(255), Value(); }},
            {"horizontalStretch", [](IDispatch* x) { return Call(x, u"QSizePolicy_horizontalStretch"); },
             [&] { return Int(twin.horizontalStretch()); }},
            {"verticalStretch unchanged", [](IDispatch* x) { return Call(x, u"QSizePolicy_verticalStretch"); },
             [&] { return Int(twin.verticalStretch()); }},
            {"setVerticalStretch", [](IDispatch* x) { return Call(x, u"QSizePolicy_setVerticalStretch", {UI1(3)}); },
             [&] { return twin.setVerticalStretch(3), Value(); }},
            {"setHeightForWidth with 7", [](IDispatch* x) { return Call(x, u"QSizePolicy_setHeightForWidth", {I4(7)}); },
             [&] { return twin.setHeightForWidth(true), Value(); }},
            {"hasHeightForWidth", [](IDispatch* x) { return Call(x, u"QSizePolicy_hasHeightForWidth"); },
             [&] { return I4(twin.hasHeightForWidth()); }},
            {"setHorizontalPolicy", [](IDispatch* x) { return Call(x, u"QSizePolicy_setHorizontalPolicy", {I4(QSizePolicy::MinimumExpanding)}); },
             [&] { return twin.setHorizontalPolicy(QSizePolicy::MinimumExpanding), Value(); }},
            {"horizontalPolicy", [](IDispatch* x) { return Call(x, u"QSizePolicy_horizontalPolicy"); },
             [&] { return I4(twin.horizontalPolicy()); }},
            {"verticalPolicy", [](IDispatch* x) { return Call(x, u"QSizePolicy_verticalPolicy"); }, [&] { return I4(twin.verticalPolicy()); }},
            {"controlType", [](IDispatch* x) { return Call(x, u"QSizePolicy_controlType"); }, [&] { return I4(twin.controlType()); }},
            {"setControlType", [](IDispatch* x) { return Call(x, u"QSizePolicy_setControlType", {I4(QSizePolicy::Slider)}); },
             [&] { return twin.setControlType(QSizePolicy::Slider), Value(); }},
            {"transpose", [](IDispatch* x) { return Call(x, u"QSizePolicy_transpose"); }, [&] { return twin.transpose(), Value(); }},
            {"horizontalPolicy after transpose", [](IDispatch* x) { return Call(x, u"QSizePolicy_horizontalPolicy"); },
             [&] { return I4(twin.horizontalPolicy()); }},
            {"now unequal", [&](IDispatch* x) { return Call(x, u"QSizePolicy_operator_NOTEQUAL", {objects.Over(&same)}); },
             [&] { return I4(twin != same); }},
        };
        // The check, named by the row's description, compares the whole wrapped policy with the
        // twin, so a setter that writes the wrong field fails even where the row's own result
        // matched.
        Compare(p, rows, [&](const char* what) { EXPECT_EQ(policy, twin) << what; });
    });
    // The host thread must end before the final checks read policy.
    host.join();
    EXPECT_EQ(policy.horizontalStretch(), 3);  // transposed: the stretches swapped places
    EXPECT_EQ(policy.verticalStretch(), 255);
}

// An object argument that gives no widget or item adds nothing: Qt would dereference a null one, so null is
// refused as well, for the members that pass the pointer on unchecked.
TEST_F(LayoutMembers, BadObjectArgumentsAddNothing)
{
    QWidget window;
    auto* box = new QVBoxLayout(&window);
    // grid and stack have no parent widget; they only serve as targets whose counts must stay
    // zero.
    QGridLayout grid;
    QStackedLayout stack;
    QLabel label;
    BadObjectArguments bad(&label);
    auto l = Wrap(Create_wrp_QLayout, box, &manager);
    auto b = Wrap(Create_wrp_QBoxLayout, box, &manager);
    auto g = Wrap(Create_wrp_QGridLayout, &grid, &manager);
    auto s = Wrap(Create_wrp_QStackedLayout, &stack, &manager);
    // Each case goes to every member below that passes its object argument on, and each must give
    // the case's expected code with an empty result.
    for (const auto& c : bad.cases()) {
        // The calls are made while the list is built, so every member sees the case before any
        // check runs; QBoxLayout_addWidget gets a valid label and the bad argument in its
        // alignment slot.
        std::vector<std::pair<const char*, Answer>> answers = {
            {"QLayout_addWidget", Call(l, u"QLayout_addWidget", {Dispatch(c.argument)})},
            {"QBoxLayout_addWidget alignment", Call(b, u"QBoxLayout_addWidget", {objects.Over(&label), Int(0), Dispatch(c.argument)})},
            {"QGridLayout_addWidget", Call(g, u"QGridLayout_addWidget", {Dispatch(c.argument)})},
            {"QGridLayout_addItem", Call(g, u"QGridLayout_addItem", {Dispatch(c.argument), Int(0), Int(0), Int(1), Int(1), Align({})})},
            {"QStackedLayout_addWidget", Call(s, u"QStackedLayout_addWidget", {Dispatch(c.argument)})},
            {"QStackedLayout_insertWidget", Call(s, u"QStackedLayout_insertWidget", {Int(0), Dispatch(c.argument)})},
            {"QStackedLayout_addItem", Call(s, u"QStackedLayout_addItem", {Dispatch(c.argument)})},
            {"QLayout_closestAcceptableSize", Call(l, u"QLayout_closestAcceptableSize", {Dispatch(c.argument), objects.Of(QSize(3, 3))})},
        };
        for (const auto& [member, answer] : answers) {
            EXPECT_EQ(answer.member, c.expected) << c.what << " " << member;
            EXPECT_EQ(answer.result.v.vt, VT_EMPTY) << c.what << " " << member;
        }
    }
    // Once all calls have returned, the case objects must report no references left.
    EXPECT_EQ(bad.refs(), 0);
    // Neither the box, the grid nor the stack gained an item.
    EXPECT_EQ(box->count() + grid.count() + stack.count(), 0);
    // None of the refused additions put label under the window.
    EXPECT_EQ(label.parentWidget(), nullptr);
    // No refused call boxed any result.
    EXPECT_TRUE(manager.calls.empty());

    // Where Qt tests for null itself, a null widget still reaches it: no item holds it, nothing changes.
    EXPECT_EQ(Call(l, u"QLayout_indexOf", {Dispatch(nullptr)}).result, Int(-1));
    // No item holds null, so setAlignment_2 returns false, boxed as 0.
    EXPECT_EQ(Call(l, u"QLayout_setAlignment_2", {Dispatch(nullptr), Align(Qt::AlignLeft)}).result, I4(0));
}

}  // namespace
