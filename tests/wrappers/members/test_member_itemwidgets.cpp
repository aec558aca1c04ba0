// The list and table widgets, their items and the table's selection ranges called as a host calls them,
// through IDispatch, beside the same calls made directly on twins: the answers and the widgets' state
// afterwards must agree. Then the items that belong to no widget, the overloads as the type library numbers
// them, the list results that only a notificator can take, and the takes, which hand an item out of its
// widget only once its box is made.
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <memory>
#include <vector>

#include "frame/wrappersmanager.h"
#include "frame/wrappersmodule.h"
#include "generated/wrappers_itemviews.h"
#include "support/qt_test_app.h"
#include "wrappers/members/differential.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"
#include "support/callable.h"
#include "wrappers/wrappers_module.h"

// Some wrapped operations are ones Qt 5 keeps only as deprecated; the twins call them too.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace test_member_itemwidgets {

using namespace dispatch_call;
using namespace differential;

// Puts a widget on screen at a fixed size and runs the events that showing it posts. Each wrapped
// widget and its twin go through it alike, so geometry answers such as visualItemRect,
// scrollToItem and itemAt come from laid-out rows of the same size on both sides.
template <class W>
void Show(W& widget)
{
    widget.setFocusPolicy(Qt::NoFocus);  // a widget that takes the focus makes its first item current
    // A fixed size gives the wrapped widget and its twin the same viewport, so rectangles and
    // scroll positions can be compared value for value.
    widget.resize(300, 200);
    widget.show();
    // show() leaves work queued. Running it here, before any call is compared, means the first
    // geometry query does not see a widget that has not been laid out yet.
    QCoreApplication::processEvents();
}

// The values every item class takes, one object each for both twins.
struct ItemValues {
    // Both twins take their values from this one object, so a setter called through the wrapper
    // and the same setter called directly get equal arguments.
    QString text{"text"}, tip{"tip"}, status{"status"}, help{"what's this"};
    QFont font{"Sans", 17};
    // One brush serves both foreground and background, so both rows set and read the same value.
    QBrush brush{Qt::darkCyan, Qt::Dense3Pattern};
    // One colour serves both backgroundColor and textColor.
    QColor color{10, 20, 30};
    QSize size{40, 22};
    QIcon icon{QPixmap(8, 8)};
    QVariant data{QStringLiteral("user data")};
    Qt::ItemFlags flags{Qt::ItemIsEnabled | Qt::ItemIsUserCheckable};
    // Each box holds the address of the field declared above it. Fields are initialized in
    // declaration order, so the values exist before their boxes, and the ItemValues must stay in
    // place for as long as the boxes are used.
    FakeBox textBox{&text}, tipBox{&tip}, statusBox{&status}, helpBox{&help}, fontBox{&font}, brushBox{&brush},
        colorBox{&color}, sizeBox{&size}, iconBox{&icon}, dataBox{&data}, flagsBox{&flags};
};

// The setters and getters that list and table items share, named with the class's prefix.
template <class I>
std::vector<Setting<I>> ItemSettings(const std::u16string& prefix, ItemValues& v)
{
    // Builds the member name a host uses. For example, prefix u"QListWidgetItem_" and name
    // u"setText" give u"QListWidgetItem_setText".
    auto member = [prefix](const char16_t* name) { return prefix + name; };
    // A setter call takes a single argument, the box of the value. A getter call takes none.
    auto set = [&](const char16_t* name, FakeBox& box) { return Named(member(name), {Dispatch(&box)}); };
    auto get = [&](const char16_t* name) { return Named(member(name)); };
    // Each entry gives a label, the setter through the wrapper, the same setter on the twin, the
    // getter through the wrapper and the twin's getter. Object results go through Boxed with their
    // type and are compared as text. The checkState and textAlignment rows pass and compare plain
    // numbers instead. The lambdas hold on to v, so the ItemValues must outlive the returned
    // vector.
    return {
        {"text", set(u"setText", v.textBox), [&](I& i) { i.setText(v.text); }, Boxed<QString>(get(u"text")),
         [](I& i) { return Text(i.text()); }},
        {"toolTip", set(u"setToolTip", v.tipBox), [&](I& i) { i.setToolTip(v.tip); }, Boxed<QString>(get(u"toolTip")),
         [](I& i) { return Text(i.toolTip()); }},
        {"statusTip", set(u"setStatusTip", v.statusBox), [&](I& i) { i.setStatusTip(v.status); },
         Boxed<QString>(get(u"statusTip")), [](I& i) { return Text(i.statusTip()); }},
        {"whatsThis", set(u"setWhatsThis", v.helpBox), [&](I& i) { i.setWhatsThis(v.help); },
         Boxed<QString>(get(u"whatsThis")), [](I& i) { return Text(i.whatsThis()); }},
        {"font", set(u"setFont", v.fontBox), [&](I& i) { i.setFont(v.font); }, Boxed<QFont>(get(u"font")),
         [](I& i) { return Text(i.font()); }},
        {"foreground", set(u"setForeground", v.brushBox), [&](I& i) { i.setForeground(v.brush); },
         Boxed<QBrush>(get(u"foreground")), [](I& i) { return Text(i.foreground()); }},
        {"background", set(u"setBackground", v.brushBox), [&](I& i) { i.setBackground(v.brush); },
         Boxed<QBrush>(get(u"background")), [](I& i) { return Text(i.background()); }},
        {"backgroundColor", set(u"setBackgroundColor", v.colorBox), [&](I& i) { i.setBackgroundColor(v.color); },
         Boxed<QColor>(get(u"backgroundColor")), [](I& i) { return Text(i.backgroundColor()); }},
        {"textColor", set(u"setTextColor", v.colorBox), [&](I& i) { i.setTextColor(v.color); },
         Boxed<QColor>(get(u"textColor")), [](I& i) { return Text(i.textColor()); }},
        {"sizeHint", set(u"setSizeHint", v.sizeBox), [&](I& i) { i.setSizeHint(v.size); },
         Boxed<QSize>(get(u"sizeHint")), [](I& i) { return Text(i.sizeHint()); }},
        {"icon", set(u"setIcon", v.iconBox), [&](I& i) { i.setIcon(v.icon); }, Boxed<QIcon>(get(u"icon")),
         [](I& i) { return Text(i.icon()); }},
        {"flags", set(u"setFlags", v.flagsBox), [&](I& i) { i.setFlags(v.flags); },
         Boxed<Qt::ItemFlags>(get(u"flags")), [](I& i) { return Text(i.flags()); }},
        {"checkState", Named(member(u"setCheckState"), {I4(Qt::PartiallyChecked)}),
         [](I& i) { i.setCheckState(Qt::PartiallyChecked); }, get(u"checkState"), [](I& i) { return I4(i.checkState()); }},
        {"textAlignment", Named(member(u"setTextAlignment"), {Int(Qt::AlignRight | Qt::AlignBottom)}),
         [](I& i) { i.setTextAlignment(Qt::AlignRight | Qt::AlignBottom); }, get(u"textAlignment"),
         [](I& i) { return Int(i.textAlignment()); }},
        {"data", Named(member(u"setData"), {Int(Qt::UserRole + 3), Dispatch(&v.dataBox)}),
         [&](I& i) { i.setData(Qt::UserRole + 3, v.data); },
         Boxed<QVariant>(Named(member(u"data"), {Int(Qt::UserRole + 3)})),
         [](I& i) { return Text(i.data(Qt::UserRole + 3)); }},
    };
}

// Each test gets a fresh RecordingManager, which every wrapper made here is given. Later tests
// read its recorded calls, its last boxed object and its failure setting.
class ItemWidgetMembers : public ::testing::Test {
protected:
    RecordingManager manager;
};

TEST_F(ItemWidgetMembers, ListWidgetItemsMatchTheirTwins)
{
    // Both lists get the same items in the same order, so an index names matching items on either
    // side.
    QListWidget list, twins;
    list.addItems({"b", "a"});
    twins.addItems({"b", "a"});
    ItemValues values;
    // Only the first item of the first list is wrapped. The twin list is changed only by direct
    // calls.
    auto wrapper = Wrap(Create_wrp_QListWidgetItem, list.item(0), &manager);
    // Runs every shared setter and getter on the wrapped item and on the twin's first item, each
    // side through its own path.
    CompareSettings<QListWidgetItem>(wrapper, *list.item(0), *twins.item(0),
                                     ItemSettings<QListWidgetItem>(u"QListWidgetItem_", values));

    // The item's own widget, type, order and visibility, read through the widget it belongs to.
    QListWidgetItem* second = list.item(1);
    // Boxes the wrapped list's second item so it can be passed as the right-hand side of
    // operator<.
    FakeBox secondBox(second);
    // The operator< row compares texts. "b" < "a" is false, so both sides should answer 0. The
    // nonzero flags I4(2) and I4(-1) are paired with true on the twin, so any nonzero value is
    // expected to count as true.
    std::vector<Row> rows = {
        {"listWidget", Pointee(Named(u"QListWidgetItem_listWidget")), [&] { return Raw(&list); }},
        {"type", Named(u"QListWidgetItem_type"), [] { return Int(QListWidgetItem::Type); }},
        {"operator<", Named(u"QListWidgetItem_operator_LESS", {Dispatch(&secondBox)}),
         [&] { return I4(*twins.item(0) < *twins.item(1)); }},
        {"setHidden", Named(u"QListWidgetItem_setHidden", {I4(2)}), [&] { return twins.item(0)->setHidden(true), Value(); }},
        {"isHidden", Named(u"QListWidgetItem_isHidden"), [&] { return I4(twins.item(0)->isHidden()); }},
        {"setSelected", Named(u"QListWidgetItem_setSelected", {I4(-1)}),
         [&] { return twins.item(0)->setSelected(true), Value(); }},
        {"isSelected", Named(u"QListWidgetItem_isSelected"), [&] { return I4(twins.item(0)->isSelected()); }},
    };
    // After each row the check compares the first item's hidden state and the number of selected
    // items. A row can answer correctly and still fail here if it changed the widget differently.
    Compare(wrapper, rows, [&](const char* what) {
        EXPECT_EQ(list.isItemHidden(list.item(0)), twins.isItemHidden(twins.item(0))) << what;
        EXPECT_EQ(list.selectedItems().size(), twins.selectedItems().size()) << what;
    });

    // A clone belongs to no list; the host owns it.
    Answer clone = Call(wrapper, u"QListWidgetItem_clone");
    ASSERT_EQ(clone.member, S_OK);
    // The unique_ptr deletes the copy at the end of the test, because no list owns it.
    std::unique_ptr<QListWidgetItem> copy(Unbox<QListWidgetItem>(clone.result));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->listWidget(), nullptr);
    EXPECT_EQ(copy->text(), values.text);
    // Cloning does not add to the list; it still holds its two items.
    EXPECT_EQ(list.count(), 2);
}

// An item of no widget: the inline members that read or change the widget's state answer 0 and change nothing.
TEST_F(ItemWidgetMembers, ItemsOfNoWidget)
{
    // Both items live on the stack and are never added to a widget, so every member that reaches
    // through the widget has none to use.
    QListWidgetItem listItem("orphan");
    QTableWidgetItem tableItem("orphan");
    auto listWrapper = Wrap(Create_wrp_QListWidgetItem, &listItem, &manager);
    auto tableWrapper = Wrap(Create_wrp_QTableWidgetItem, &tableItem, &manager);
    const struct {
        IDispatch* wrapper;
        const char16_t* member;
        std::vector<Value> args;
        Value expected;
    } cases[] = {
        {listWrapper, u"QListWidgetItem_setSelected", {I4(1)}, Value()},
        {listWrapper, u"QListWidgetItem_isSelected", {}, I4(0)},
        {listWrapper, u"QListWidgetItem_setHidden", {I4(1)}, Value()},
        {listWrapper, u"QListWidgetItem_isHidden", {}, I4(0)},
        {listWrapper, u"QListWidgetItem_listWidget", {}, Raw(nullptr)},
        {tableWrapper, u"QTableWidgetItem_setSelected", {I4(1)}, Value()},
        {tableWrapper, u"QTableWidgetItem_isSelected", {}, I4(0)},
        {tableWrapper, u"QTableWidgetItem_row", {}, Int(-1)},
        {tableWrapper, u"QTableWidgetItem_column", {}, Int(-1)},
        {tableWrapper, u"QTableWidgetItem_tableWidget", {}, Raw(nullptr)},
        {tableWrapper, u"QTableWidgetItem_type", {}, Int(QTableWidgetItem::Type)},
    };
    // Every case goes through the same Pointee call, which also serves the two cases that return a
    // widget pointer. The member name is streamed on failure to tell the cases apart.
    for (const auto& c : cases) {
        Answer answer = Pointee(Named(c.member, c.args))(c.wrapper);
        EXPECT_EQ(answer.member, S_OK) << Utf8(c.member);
        EXPECT_EQ(answer.result, c.expected) << Utf8(c.member);
    }
}

TEST_F(ItemWidgetMembers, ListWidgetMatchesTheTwin)
{
    QListWidget list, twin;
    // Both lists get the same three items and are shown the same way, so every later row starts
    // from equal state.
    for (QListWidget* w : {&list, &twin}) {
        w->addItems({"pear", "apple", "plum"});
        Show(*w);
    }
    auto wrapper = Wrap(Create_wrp_QListWidget, &list, &manager);
    // With MatchContains, the needle "p" matches any item whose text holds a "p" anywhere, not
    // only at the start.
    QString fig("fig"), needle("p");
    QStringList more{"kiwi", "lime"};
    Qt::MatchFlags contains(Qt::MatchContains);
    FakeBox figBox(&fig), moreBox(&more), needleBox(&needle), containsBox(&contains);
    // The heap item is handed to the wrapped list by addItem_2. The twin gets its own "cherry"
    // item, so each list owns its own copy.
    QListWidgetItem* added = new QListWidgetItem("cherry");
    FakeBox addedBox(added);
    // Maps a twin item to the wrapped list's item at the same row, and null to null. For example,
    // if the twin's current item is at row 4, the expected answer is list.item(4).
    auto sameItem = [&](QListWidgetItem* item) { return Raw(item ? list.item(twin.row(item)) : nullptr); };
    std::vector<Row> rows = {
        {"currentItem before any", Pointee(Named(u"QListWidget_currentItem")), [] { return Raw(nullptr); }},
        // An unsorted list of three takes the new item at row 3.
        {"addItem", Named(u"QListWidget_addItem", {Dispatch(&figBox)}), [&] { return twin.addItem(fig), Value(); }},
        {"item 3", Boxed<QString>([](IDispatch* w) {
             // Reads the item at row 3 and replaces the boxed pointer with its text, so the answer
             // can be compared with the twin's text.
             Answer a = Call(w, u"QListWidget_item", {Int(3)});
             if (auto* item = Unbox<QListWidgetItem>(a.result))
                 a.result = Text(item->text());
             return a;
         }), [&] { return Text(twin.item(3)->text()); }},
        {"count", Named(u"QListWidget_count"), [&] { return Int(twin.count()); }},
        {"addItem_2", Named(u"QListWidget_addItem_2", {Dispatch(&addedBox)}),
         [&] { return twin.addItem("cherry"), Value(); }},
        {"addItems", Named(u"QListWidget_addItems", {Dispatch(&moreBox)}), [&] { return twin.addItems(more), Value(); }},
        {"insertItem_2", Named(u"QListWidget_insertItem_2", {Int(1), Dispatch(&figBox)}),
         [&] { return twin.insertItem(1, fig), Value(); }},
        {"insertItems", Named(u"QListWidget_insertItems", {Int(0), Dispatch(&moreBox)}),
         [&] { return twin.insertItems(0, more), Value(); }},
        {"row", Named(u"QListWidget_row", {Dispatch(&addedBox)}), [&] { return Int(list.row(added)); }},
        {"setCurrentRow", Named(u"QListWidget_setCurrentRow", {Int(4)}), [&] { return twin.setCurrentRow(4), Value(); }},
        {"currentRow", Named(u"QListWidget_currentRow"), [&] { return Int(twin.currentRow()); }},
        {"currentItem", Pointee(Named(u"QListWidget_currentItem")), [&] { return sameItem(twin.currentItem()); }},
        {"setCurrentItem", Named(u"QListWidget_setCurrentItem", {Dispatch(&addedBox)}),
         [&] { return twin.setCurrentRow(list.row(added)), Value(); }},
        {"setItemSelected", Named(u"QListWidget_setItemSelected", {Dispatch(&addedBox), I4(0)}),
         [&] { return twin.setItemSelected(twin.item(list.row(added)), false), Value(); }},
        {"isItemSelected", Named(u"QListWidget_isItemSelected", {Dispatch(&addedBox)}),
         [&] { return I4(twin.isItemSelected(twin.item(list.row(added)))); }},
        {"setItemHidden", Named(u"QListWidget_setItemHidden", {Dispatch(&addedBox), I4(2)}),
         [&] { return twin.setItemHidden(twin.item(list.row(added)), true), Value(); }},
        {"isItemHidden", Named(u"QListWidget_isItemHidden", {Dispatch(&addedBox)}),
         [&] { return I4(twin.isItemHidden(twin.item(list.row(added)))); }},
        {"setSortingEnabled", Named(u"QListWidget_setSortingEnabled", {I4(2)}),
         [&] { return twin.setSortingEnabled(true), Value(); }},
        {"isSortingEnabled", Named(u"QListWidget_isSortingEnabled"), [&] { return I4(twin.isSortingEnabled()); }},
        {"sortItems", Named(u"QListWidget_sortItems", {I4(Qt::DescendingOrder)}),
         [&] { return twin.sortItems(Qt::DescendingOrder), Value(); }},
        {"visualItemRect", Boxed<QRect>(Named(u"QListWidget_visualItemRect", {Dispatch(&addedBox)})),
         [&] { return Text(twin.visualItemRect(twin.item(list.row(added)))); }},
        {"scrollToItem", Named(u"QListWidget_scrollToItem", {Dispatch(&addedBox), I4(QAbstractItemView::PositionAtTop)}),
         [&] { return twin.scrollToItem(twin.item(list.row(added)), QAbstractItemView::PositionAtTop), Value(); }},
    };
    // Lists each row's text, marked "/hidden" when hidden, so order, content and visibility are
    // compared in one value.
    auto texts = [](QListWidget& w) {
        QStringList out;
        for (int row = 0; row < w.count(); ++row)
            out << w.item(row)->text() + (w.item(row)->isHidden() ? "/hidden" : "");
        return out;
    };
    // Rows run in order and each expectation depends on the state left by the rows before it. The
    // row for added is always looked up on the wrapped list, because only that list holds the
    // boxed item.
    Compare(wrapper, rows, [&](const char* what) {
        EXPECT_EQ(texts(list), texts(twin)) << what;
        EXPECT_EQ(list.currentRow(), twin.currentRow()) << what;
    });

    // The point overloads: itemAt takes a point object, itemAt_2 the two coordinates.
    QPoint at = list.visualItemRect(list.item(2)).center();
    FakeBox atBox(&at);
    EXPECT_EQ(Pointee(Named(u"QListWidget_itemAt", {Dispatch(&atBox)}))(wrapper).result, Raw(list.item(2)));
    EXPECT_EQ(Pointee(Named(u"QListWidget_itemAt_2", {Int(at.x()), Int(at.y())}))(wrapper).result, Raw(list.item(2)));

    // Lists of items box as copies under names only a notificator takes.
    Answer found = Call(wrapper, u"QListWidget_findItems", {Dispatch(&needleBox), Dispatch(&containsBox)});
    ASSERT_EQ(found.member, S_OK);
    // The last box the manager was asked for is the list of item pointers, under its template type
    // name.
    EXPECT_EQ(manager.calls.back().name, u"QList<QListWidgetItem *>");
    EXPECT_EQ(*manager.last<QList<QListWidgetItem*>>(), list.findItems(needle, contains));
    // One item is selected so that selectedItems has something to return.
    list.item(0)->setSelected(true);
    ASSERT_EQ(Call(wrapper, u"QListWidget_selectedItems").member, S_OK);
    EXPECT_EQ(*manager.last<QList<QListWidgetItem*>>(), list.selectedItems());
    auto staticManager = StaticManager();  // the box calls back into its manager: keep it alive
    ATL::CComPtr<IDispatch> box;
    // A box made by the static manager for the same list refuses the list-returning member.
    ASSERT_EQ(staticManager->CreateStaticWrapper(u"QListWidget", &list, &box), S_OK);
    EXPECT_EQ(Call(box, u"QListWidget_selectedItems").member, E_NOINTERFACE);
    EXPECT_EQ(Call(box, u"QListView_spacing").result, Int(list.spacing()));  // the chain holds the list view's wrapper

    // clear removes every item, so the count drops to 0.
    EXPECT_EQ(Call(wrapper, u"QListWidget_clear").member, S_OK);
    EXPECT_EQ(list.count(), 0);
}

// Widgets shown on an item: placed, read and removed, for the list's items and the table's cells.
TEST_F(ItemWidgetMembers, WidgetsOnItemsAndCells)
{
    QListWidget list;
    list.addItems({"a", "b"});
    QTableWidget table(3, 3);
    auto lists = Wrap(Create_wrp_QListWidget, &list, &manager);
    auto tables = Wrap(Create_wrp_QTableWidget, &table, &manager);
    // The buttons start without a parent and are handed to the list and the table by the set
    // calls.
    QPushButton* onItem = new QPushButton("on the item");
    QPushButton* onCell = new QPushButton("in the cell");
    FakeBox itemBox(list.item(1)), onItemBox(onItem), onCellBox(onCell);
    // Each pair sets a widget, reads it back, removes it, then reads null, first for a list item
    // and then for cell (1, 2).
    EXPECT_EQ(Call(lists, u"QListWidget_setItemWidget", {Dispatch(&itemBox), Dispatch(&onItemBox)}).member, S_OK);
    EXPECT_EQ(Pointee(Named(u"QListWidget_itemWidget", {Dispatch(&itemBox)}))(lists).result, Raw(onItem));
    EXPECT_EQ(Call(lists, u"QListWidget_removeItemWidget", {Dispatch(&itemBox)}).member, S_OK);
    EXPECT_EQ(Pointee(Named(u"QListWidget_itemWidget", {Dispatch(&itemBox)}))(lists).result, Raw(nullptr));
    EXPECT_EQ(Call(tables, u"QTableWidget_setCellWidget", {Int(1), Int(2), Dispatch(&onCellBox)}).member, S_OK);
    EXPECT_EQ(Pointee(Named(u"QTableWidget_cellWidget", {Int(1), Int(2)}))(tables).result, Raw(onCell));
    EXPECT_EQ(Call(tables, u"QTableWidget_removeCellWidget", {Int(1), Int(2)}).member, S_OK);
    EXPECT_EQ(Pointee(Named(u"QTableWidget_cellWidget", {Int(1), Int(2)}))(tables).result, Raw(nullptr));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the removed widgets go
}

TEST_F(ItemWidgetMembers, TableWidgetItemsMatchTheirTwins)
{
    // A 4 by 6 table has only cell (2, 5) filled on each side, so the wrapped item's row and
    // column are fixed at 2 and 5.
    QTableWidget table(4, 6), twins(4, 6);
    table.setItem(2, 5, new QTableWidgetItem("b"));
    twins.setItem(2, 5, new QTableWidgetItem("b"));
    ItemValues values;
    auto wrapper = Wrap(Create_wrp_QTableWidgetItem, table.item(2, 5), &manager);
    CompareSettings<QTableWidgetItem>(wrapper, *table.item(2, 5), *twins.item(2, 5),
                                      ItemSettings<QTableWidgetItem>(u"QTableWidgetItem_", values));
    // The stack item belongs to no table and serves only as the right-hand side of operator<. "b"
    // < "a" is false, so both sides should answer 0.
    QTableWidgetItem other("a");
    FakeBox otherBox(&other);
    std::vector<Row> rows = {
        {"row", Named(u"QTableWidgetItem_row"), [] { return Int(2); }},
        {"column", Named(u"QTableWidgetItem_column"), [] { return Int(5); }},
        {"tableWidget", Pointee(Named(u"QTableWidgetItem_tableWidget")), [&] { return Raw(&table); }},
        {"operator<", Named(u"QTableWidgetItem_operator_LESS", {Dispatch(&otherBox)}),
         [&] { return I4(*twins.item(2, 5) < other); }},
        {"setSelected", Named(u"QTableWidgetItem_setSelected", {I4(2)}),
         [&] { return twins.item(2, 5)->setSelected(true), Value(); }},
        {"isSelected", Named(u"QTableWidgetItem_isSelected"), [&] { return I4(twins.item(2, 5)->isSelected()); }},
    };
    // No state check is given; only the answers are compared.
    Compare(wrapper, rows);
    // The clone belongs to no table, so the unique_ptr deletes it.
    std::unique_ptr<QTableWidgetItem> clone(Unbox<QTableWidgetItem>(Call(wrapper, u"QTableWidgetItem_clone").result));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->tableWidget(), nullptr);
    EXPECT_EQ(clone->text(), values.text);
}

TEST_F(ItemWidgetMembers, TableWidgetMatchesTheTwin)
{
    QTableWidget table(3, 3), twin(3, 3);
    for (QTableWidget* t : {&table, &twin}) {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                t->setItem(row, column, new QTableWidgetItem(QString("%1%2").arg(char('c' - row)).arg(column)));
        Show(*t);
    }
    auto wrapper = Wrap(Create_wrp_QTableWidget, &table, &manager);
    QStringList labels{"one", "two", "three", "four"};
    // Both heap items are handed to the wrapped table by setItem and setVerticalHeaderItem. The
    // twin gets fresh items with the same text.
    QTableWidgetItem* placed = new QTableWidgetItem("placed");
    QTableWidgetItem* header = new QTableWidgetItem("header");
    // The range arguments are top row, left column, bottom row and right column: rows 0 to 1,
    // columns 1 to 2.
    QTableWidgetSelectionRange range(0, 1, 1, 2);
    FakeBox labelsBox(&labels), placedBox(placed), headerBox(header), rangeBox(&range);
    // The shape changes add up row by row: 3x3, then 4 rows, then 4 columns, then insertRow gives
    // 5 rows and insertColumn 5 columns, and each remove drops one again, back to 4x4. Cell (1, 0)
    // lies in both the inserted row and the inserted column, so it holds no item.
    std::vector<Row> rows = {
        {"rowCount", Named(u"QTableWidget_rowCount"), [&] { return Int(twin.rowCount()); }},
        {"setRowCount", Named(u"QTableWidget_setRowCount", {Int(4)}), [&] { return twin.setRowCount(4), Value(); }},
        {"setColumnCount", Named(u"QTableWidget_setColumnCount", {Int(4)}), [&] { return twin.setColumnCount(4), Value(); }},
        {"columnCount", Named(u"QTableWidget_columnCount"), [&] { return Int(twin.columnCount()); }},
        {"insertRow", Named(u"QTableWidget_insertRow", {Int(1)}), [&] { return twin.insertRow(1), Value(); }},
        {"insertColumn", Named(u"QTableWidget_insertColumn", {Int(0)}), [&] { return twin.insertColumn(0), Value(); }},
        {"removeRow", Named(u"QTableWidget_removeRow", {Int(4)}), [&] { return twin.removeRow(4), Value(); }},
        {"removeColumn", Named(u"QTableWidget_removeColumn", {Int(4)}), [&] { return twin.removeColumn(4), Value(); }},
        {"setItem", Named(u"QTableWidget_setItem", {Int(3), Int(3), Dispatch(&placedBox)}),
         [&] { return twin.setItem(3, 3, new QTableWidgetItem("placed")), Value(); }},
        {"row of the item", Named(u"QTableWidget_row", {Dispatch(&placedBox)}), [&] { return Int(3); }},
        {"column of the item", Named(u"QTableWidget_column", {Dispatch(&placedBox)}), [&] { return Int(3); }},
        {"item", Pointee(Named(u"QTableWidget_item", {Int(3), Int(3)})), [&] { return Raw(placed); }},
        {"item of an empty cell", Pointee(Named(u"QTableWidget_item", {Int(1), Int(0)})), [] { return Raw(nullptr); }},
        {"setHorizontalHeaderLabels", Named(u"QTableWidget_setHorizontalHeaderLabels", {Dispatch(&labelsBox)}),
         [&] { return twin.setHorizontalHeaderLabels(labels), Value(); }},
        {"setVerticalHeaderLabels", Named(u"QTableWidget_setVerticalHeaderLabels", {Dispatch(&labelsBox)}),
         [&] { return twin.setVerticalHeaderLabels(labels), Value(); }},
        {"setVerticalHeaderItem", Named(u"QTableWidget_setVerticalHeaderItem", {Int(2), Dispatch(&headerBox)}),
         [&] { return twin.setVerticalHeaderItem(2, new QTableWidgetItem("header")), Value(); }},
        {"verticalHeaderItem", Pointee(Named(u"QTableWidget_verticalHeaderItem", {Int(2)})), [&] { return Raw(header); }},
        {"setCurrentCell", Named(u"QTableWidget_setCurrentCell", {Int(2), Int(1)}),
         [&] { return twin.setCurrentCell(2, 1), Value(); }},
        {"currentRow", Named(u"QTableWidget_currentRow"), [&] { return Int(twin.currentRow()); }},
        {"currentColumn", Named(u"QTableWidget_currentColumn"), [&] { return Int(twin.currentColumn()); }},
        {"setRangeSelected", Named(u"QTableWidget_setRangeSelected", {Dispatch(&rangeBox), I4(2)}),
         [&] { return twin.setRangeSelected(range, true), Value(); }},
        {"setSortingEnabled", Named(u"QTableWidget_setSortingEnabled", {I4(-1)}),
         [&] { return twin.setSortingEnabled(true), Value(); }},
        {"isSortingEnabled", Named(u"QTableWidget_isSortingEnabled"), [&] { return I4(twin.isSortingEnabled()); }},
        {"sortItems", Named(u"QTableWidget_sortItems", {Int(1), I4(Qt::AscendingOrder)}),
         [&] { return twin.sortItems(1, Qt::AscendingOrder), Value(); }},
        {"visualRow", Named(u"QTableWidget_visualRow", {Int(2)}), [&] { return Int(twin.visualRow(2)); }},
        {"visualColumn", Named(u"QTableWidget_visualColumn", {Int(2)}), [&] { return Int(twin.visualColumn(2)); }},
        {"clearContents", Named(u"QTableWidget_clearContents"), [&] { return twin.clearContents(), Value(); }},
    };
    // Lists every cell's text, with "-" for an empty cell and "*" for a selected one, followed by
    // the horizontal header texts. A row that leaves different cells, selection or labels is
    // caught even when its answer matches.
    auto cells = [](QTableWidget& t) {
        QStringList out;
        for (int row = 0; row < t.rowCount(); ++row)
            for (int column = 0; column < t.columnCount(); ++column)
                out << (t.item(row, column) ? t.item(row, column)->text() : "-") +
                           (t.item(row, column) && t.item(row, column)->isSelected() ? "*" : "");
        for (int column = 0; column < t.columnCount(); ++column)
            out << (t.horizontalHeaderItem(column) ? t.horizontalHeaderItem(column)->text() : "-");
        return out;
    };
    // After each row the check compares all cells and the current row of the two tables.
    Compare(wrapper, rows, [&](const char* what) {
        EXPECT_EQ(cells(table), cells(twin)) << what;
        EXPECT_EQ(table.currentRow(), twin.currentRow()) << what;
    });
}

TEST_F(ItemWidgetMembers, TableWidgetPointsPrototypeAndRanges)
{
    // Only column 1 holds items, so the point tested below is known to fall on an item.
    QTableWidget table(3, 2);
    for (int row = 0; row < 3; ++row)
        table.setItem(row, 1, new QTableWidgetItem(QString("cell %1").arg(row)));
    Show(table);
    auto wrapper = Wrap(Create_wrp_QTableWidget, &table, &manager);
    // The table's overloads are numbered the other way round from the list's: itemAt takes coordinates.
    QPoint at = table.visualItemRect(table.item(1, 1)).center();
    FakeBox atBox(&at);
    // The two overloads must find the same item, (1, 1), whichever form the point takes.
    EXPECT_EQ(Pointee(Named(u"QTableWidget_itemAt", {Int(at.x()), Int(at.y())}))(wrapper).result, Raw(table.item(1, 1)));
    EXPECT_EQ(Pointee(Named(u"QTableWidget_itemAt_2", {Dispatch(&atBox)}))(wrapper).result, Raw(table.item(1, 1)));

    // The prototype is the table's own: a change through its box shows in the next item the table makes.
    Answer prototype = Call(wrapper, u"QTableWidget_itemPrototype");
    // The unboxed prototype must be the same pointer the table holds, not a copy.
    ASSERT_EQ(Unbox<const QTableWidgetItem>(prototype.result), table.itemPrototype());
    // The heap item is handed to the table as its new prototype, and the check below confirms the
    // table now holds that exact pointer.
    QTableWidgetItem* model = new QTableWidgetItem("from the prototype");
    FakeBox modelBox(model);
    EXPECT_EQ(Call(wrapper, u"QTableWidget_setItemPrototype", {Dispatch(&modelBox)}).member, S_OK);
    EXPECT_EQ(table.itemPrototype(), model);

    // Selected ranges box as one list; a range's counts are computed from its bounds.
    table.setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
    ASSERT_EQ(Call(wrapper, u"QTableWidget_selectedRanges").member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QList<QTableWidgetSelectionRange>");
    const auto& ranges = *manager.last<QList<QTableWidgetSelectionRange>>();
    // A single 2x2 block gives one range, whose bottom row is 1.
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges[0].bottomRow(), 1);
    // Column 0 has no items, so selectedItems yields only the items that exist in the selected
    // block.
    ASSERT_EQ(Call(wrapper, u"QTableWidget_selectedItems").member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QList<QTableWidgetItem *>");
    EXPECT_EQ(*manager.last<QList<QTableWidgetItem*>>(), table.selectedItems());

    // Rows 2 to 5 of column 1. The counts come from the bounds: rowCount is 5 - 2 + 1 = 4 and
    // columnCount is 1 - 1 + 1 = 1.
    QTableWidgetSelectionRange range(2, 1, 5, 1);
    auto ranges_ = Wrap(Create_wrp_QTableWidgetSelectionRange, &range, &manager);
    const struct {
        const char16_t* member;
        int expected;
    } bounds[] = {{u"QTableWidgetSelectionRange_topRow", 2},      {u"QTableWidgetSelectionRange_leftColumn", 1},
                  {u"QTableWidgetSelectionRange_bottomRow", 5},   {u"QTableWidgetSelectionRange_rightColumn", 1},
                  {u"QTableWidgetSelectionRange_rowCount", 4},    {u"QTableWidgetSelectionRange_columnCount", 1}};
    for (const auto& b : bounds)
        EXPECT_EQ(Call(ranges_, b.member).result, Int(b.expected)) << Utf8(b.member);
    EXPECT_EQ(Call(ranges_, u"QTableWidgetSelectionRange_DTOR_QTableWidgetSelectionRange").member, S_OK);

    // Translation overloads: for this class trUtf8 takes the count and trUtf8_2 does not.
    char text[] = "%n cells", context[] = "";
    // The source text and context go by reference as byte arrays. With count 4 the answer must
    // equal tr with the same three arguments.
    EXPECT_EQ(Boxed<QString>(Named(u"QTableWidget_trUtf8", {ByRef(VT_UI1, text), ByRef(VT_UI1, context), Int(4)}))(
                  wrapper).result,
              Text(QTableWidget::tr(text, context, 4)));
    // Only the call's success is checked for the overload without a count.
    EXPECT_EQ(Call(wrapper, u"QTableWidget_trUtf8_2", {ByRef(VT_UI1, text), ByRef(VT_UI1, context)}).member, S_OK);
}

// A take hands the item out of its widget and the host owns it; when its box cannot be made, the item stays.
TEST_F(ItemWidgetMembers, TakesBoxFirst)
{
    QListWidget list;
    list.addItems({"a", "b"});
    QTableWidget table(2, 2);
    table.setItem(1, 1, new QTableWidgetItem("cell"));
    table.setHorizontalHeaderItem(0, new QTableWidgetItem("across"));
    table.setVerticalHeaderItem(1, new QTableWidgetItem("down"));
    auto lists = Wrap(Create_wrp_QListWidget, &list, &manager);
    auto tables = Wrap(Create_wrp_QTableWidget, &table, &manager);
    // The four takes cover an item of the list, a table cell, a horizontal header and a vertical
    // header.
    const struct {
        IDispatch* wrapper;
        const char16_t* member;
        std::vector<Value> args;
        rk_test::Callable<void*()> present;  // the item in its place, null once taken
    } takes[] = {
        {lists, u"QListWidget_takeItem", {Int(1)}, [&]() -> void* { return list.count() == 2 ? list.item(1) : nullptr; }},
        {tables, u"QTableWidget_takeItem", {Int(1), Int(1)}, [&]() -> void* { return table.item(1, 1); }},
        {tables, u"QTableWidget_takeHorizontalHeaderItem", {Int(0)},
         [&]() -> void* { return table.horizontalHeaderItem(0); }},
        {tables, u"QTableWidget_takeVerticalHeaderItem", {Int(1)},
         [&]() -> void* { return table.verticalHeaderItem(1); }},
    };
    // Each take runs twice. With the manager set to fail, the call must return that failure and
    // leave the item in place. With it set to succeed, the answer is the same item and it is gone
    // from its widget.
    for (const auto& t : takes) {
        void* item = t.present();
        ASSERT_TRUE(item) << Utf8(t.member);
        manager.failure = E_OUTOFMEMORY;
        EXPECT_EQ(Call(t.wrapper, t.member, t.args).member, E_OUTOFMEMORY) << Utf8(t.member);
        EXPECT_EQ(t.present(), item) << Utf8(t.member);
        manager.failure = S_OK;
        Answer taken = Call(t.wrapper, t.member, t.args);
        EXPECT_EQ(taken.member, S_OK) << Utf8(t.member);
        EXPECT_EQ(Unbox<void>(taken.result), item) << Utf8(t.member);
        EXPECT_EQ(t.present(), nullptr) << Utf8(t.member);
    }
    // The taken items belong to no widget any more. Each object recorded under one of the two item
    // class names is deleted here, cast to its own class.
    for (const BoxCall& call : manager.calls)
        if (call.object && call.name == u"QListWidgetItem")
            delete static_cast<QListWidgetItem*>(call.object);
        else if (call.object && call.name == u"QTableWidgetItem")
            delete static_cast<QTableWidgetItem*>(call.object);
}

}  // namespace
