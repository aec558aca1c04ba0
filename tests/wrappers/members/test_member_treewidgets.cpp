// The tree widget, its items and the item iterator called as a host calls them, through IDispatch, beside
// the same calls made directly on twins: the answers and the trees afterwards must agree. Then the items
// of no tree, the iterator's prefix and postfix steps, and the takes, which hand items out of the tree only
// once their box is made.
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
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
#include "wrappers/wrappers_module.h"

// Some wrapped operations are ones Qt 5 keeps only as deprecated; the twins call them too.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace test_member_treewidgets {

using namespace dispatch_call;
using namespace differential;

// Three top-level items "c", "a", "b" of two columns; "c" has the children "c1" and "c2".
void Fill(QTreeWidget& tree)
{
    // Two columns, so column 1 exists for the item setters and getters in ItemsMatchTheirTwins,
    // which all write and read column 1.
    tree.setColumnCount(2);
    tree.setFocusPolicy(Qt::NoFocus);  // a tree that takes the focus makes its first item current
    // The top-level order c, a, b is not alphabetical, so a later sort visibly reorders the items
    // and Walk can tell sorted from unsorted trees.
    for (const char* text : {"c", "a", "b"})
        new QTreeWidgetItem(&tree, {text, QString(text) + " 2"});
    // Both children go under topLevelItem(0), which is "c"; inserting c2 after c1 gives the child
    // order c1, c2.
    new QTreeWidgetItem(tree.topLevelItem(0), {"c1"});
    new QTreeWidgetItem(tree.topLevelItem(0), {"c2"});
    // The tree is given a size and shown, and pending events are run, so that visualItemRect,
    // itemAt and scrollToItem in the tests read a laid-out view.
    tree.resize(300, 200);
    tree.show();
    QCoreApplication::processEvents();
}

// Every item's text in walking order, with its expanded, hidden and selected state.
QStringList Walk(QTreeWidget& tree)
{
    // The iterator is built with its default flags, so it visits children of collapsed items and
    // hidden items too, parent before children. After Fill the list is "c", "c1", "c2", "a", "b";
    // an expanded, hidden, selected item reads like "c+h*".
    QStringList out;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        out << (*it)->text(0) + ((*it)->isExpanded() ? "+" : "") + ((*it)->isHidden() ? "h" : "") +
                   ((*it)->isSelected() ? "*" : "");
    return out;
}

// Fixture for the wrapper tests; each test wraps its objects with the same manager, whose recorded
// calls and failure setting the tests read and change.
class TreeMembers : public ::testing::Test {
protected:
    // Records what the wrappers ask of their manager; the tests read calls.back() and last<T>()
    // from it and set failure to make box creation fail.
    RecordingManager manager;
};

// Each row sends one member through the wrapper of tree and makes the same change directly on
// twin, so the two trees must end up alike after every row.
TEST_F(TreeMembers, TreeWidgetMatchesTheTwin)
{
    // Both trees are filled alike; only tree is wrapped, and twin gets the direct calls.
    QTreeWidget tree, twin;
    Fill(tree);
    Fill(twin);
    // The wrapper holds the address of tree; it does not copy it, and tree is changed in place by
    // every call.
    auto wrapper = Wrap(Create_wrp_QTreeWidget, &tree, &manager);
    // parent is "c", the item that has the children c1 and c2.
    QTreeWidgetItem* parent = tree.topLevelItem(0);
    // The lookup goes only one level deep: a top-level item maps by its top-level index, a child
    // by its parent's top-level index and its own child index. For example c2 maps to
    // twin.topLevelItem(0)->child(1). It reads the indexes from tree at call time, which works
    // only while the two trees hold their items in the same places.
    auto same = [&](QTreeWidgetItem* item) -> QTreeWidgetItem* {  // the twin's item at the same place
        if (!item)
            return nullptr;
        QTreeWidgetItem* p = item->parent();
        return p ? twin.topLevelItem(tree.indexOfTopLevelItem(p))->child(p->indexOfChild(item))
                 : twin.topLevelItem(tree.indexOfTopLevelItem(item));
    };
    // These items are handed to tree through the wrapper; the twin's rows build fresh items with
    // the same texts, so Walk still compares equal after they are added.
    QTreeWidgetItem* added = new QTreeWidgetItem(QStringList{"d"});
    QTreeWidgetItem* inserted = new QTreeWidgetItem(QStringList{"0"});
    QList<QTreeWidgetItem*> more{new QTreeWidgetItem(QStringList{"e"}), new QTreeWidgetItem(QStringList{"f"})};
    // Arguments that travel as boxes; each value is declared once so the wrapper call and the twin
    // call read the same value.
    QStringList labels{"first", "second"};
    QString label("only"), needle("c");
    Qt::MatchFlags flags(Qt::MatchStartsWith | Qt::MatchRecursive);
    // Each FakeBox holds a pointer so Dispatch can pass it as an IDispatch argument; the boxes
    // must outlive every row that uses them.
    FakeBox parentBox(parent), addedBox(added), insertedBox(inserted), moreBox(&more), labelsBox(&labels),
        labelBox(&label), needleBox(&needle), flagsBox(&flags);
    // childBox is c2, the second child of "c"; the hidden, current-item and itemAbove rows use it.
    FakeBox childBox(parent->child(1));
    // Rows run in order and rely on the state left by earlier rows. currentItem is asked before
    // any setCurrentItem, so it returns nullptr. addTopLevelItem puts "d" at index 3, and
    // insertTopLevelItem at 1 puts "0" there and moves "d" to index 4, so topLevelItem(1) must
    // return inserted. The twin always receives true where the wrapper got I4(2) or I4(-1), so the
    // rows need any non-zero value to be read as true.
    std::vector<Row> rows = {
        {"currentItem before any", Pointee(Named(u"QTreeWidget_currentItem")), [] { return Raw(nullptr); }},
        {"topLevelItem out of range", Pointee(Named(u"QTreeWidget_topLevelItem", {Int(9)})), [] { return Raw(nullptr); }},
        {"addTopLevelItem", Named(u"QTreeWidget_addTopLevelItem", {Dispatch(&addedBox)}),
         [&] { return twin.addTopLevelItem(new QTreeWidgetItem(QStringList{"d"})), Value(); }},
        {"insertTopLevelItem", Named(u"QTreeWidget_insertTopLevelItem", {Int(1), Dispatch(&insertedBox)}),
         [&] { return twin.insertTopLevelItem(1, new QTreeWidgetItem(QStringList{"0"})), Value(); }},
        {"addTopLevelItems", Named(u"QTreeWidget_addTopLevelItems", {Dispatch(&moreBox)}),
         [&] { return twin.addTopLevelItems({new QTreeWidgetItem(QStringList{"e"}), new QTreeWidgetItem(QStringList{"f"})}), Value(); }},
        {"topLevelItemCount", Named(u"QTreeWidget_topLevelItemCount"), [&] { return Int(twin.topLevelItemCount()); }},
        {"topLevelItem", Pointee(Named(u"QTreeWidget_topLevelItem", {Int(1)})), [&] { return Raw(inserted); }},
        // Both overloads take the same argument and give the same answer; an item not at the top gives -1.
        {"indexOfTopLevelItem", Named(u"QTreeWidget_indexOfTopLevelItem", {Dispatch(&addedBox)}),
         [&] { return Int(tree.indexOfTopLevelItem(added)); }},
        {"indexOfTopLevelItem_2", Named(u"QTreeWidget_indexOfTopLevelItem_2", {Dispatch(&addedBox)}),
         [&] { return Int(tree.indexOfTopLevelItem(added)); }},
        {"indexOfTopLevelItem of a child", Named(u"QTreeWidget_indexOfTopLevelItem_2", {Dispatch(&childBox)}),
         [] { return Int(-1); }},
        {"expandItem", Named(u"QTreeWidget_expandItem", {Dispatch(&parentBox)}),
         [&] { return twin.expandItem(same(parent)), Value(); }},
        {"isItemExpanded", Named(u"QTreeWidget_isItemExpanded", {Dispatch(&parentBox)}),
         [&] { return I4(twin.isItemExpanded(same(parent))); }},
        {"itemBelow", Pointee(Named(u"QTreeWidget_itemBelow", {Dispatch(&parentBox)})),
         [&] { return Raw(parent->child(0)); }},
        {"itemAbove", Pointee(Named(u"QTreeWidget_itemAbove", {Dispatch(&childBox)})), [&] { return Raw(parent->child(0)); }},
        {"setItemHidden", Named(u"QTreeWidget_setItemHidden", {Dispatch(&childBox), I4(2)}),
         [&] { return twin.setItemHidden(same(parent->child(1)), true), Value(); }},
        {"isItemHidden", Named(u"QTreeWidget_isItemHidden", {Dispatch(&childBox)}),
         [&] { return I4(twin.isItemHidden(same(parent->child(1)))); }},
        {"setItemSelected", Named(u"QTreeWidget_setItemSelected", {Dispatch(&addedBox), I4(-1)}),
         [&] { return twin.setItemSelected(same(added), true), Value(); }},
        {"isItemSelected", Named(u"QTreeWidget_isItemSelected", {Dispatch(&addedBox)}),
         [&] { return I4(twin.isItemSelected(same(added))); }},
        {"setFirstItemColumnSpanned", Named(u"QTreeWidget_setFirstItemColumnSpanned", {Dispatch(&addedBox), I4(2)}),
         [&] { return twin.setFirstItemColumnSpanned(same(added), true), Value(); }},
        {"isFirstItemColumnSpanned", Named(u"QTreeWidget_isFirstItemColumnSpanned", {Dispatch(&addedBox)}),
         [&] { return I4(twin.isFirstItemColumnSpanned(same(added))); }},
        {"setCurrentItem", Named(u"QTreeWidget_setCurrentItem", {Dispatch(&childBox), Int(1)}),
         [&] { return twin.setCurrentItem(same(parent->child(1)), 1), Value(); }},
        {"currentColumn", Named(u"QTreeWidget_currentColumn"), [&] { return Int(twin.currentColumn()); }},
        {"setCurrentItem_2", Named(u"QTreeWidget_setCurrentItem_2", {Dispatch(&parentBox)}),
         [&] { return twin.setCurrentItem(same(parent)), Value(); }},
        {"currentItem", Pointee(Named(u"QTreeWidget_currentItem")), [&] { return Raw(parent); }},
        {"collapseItem", Named(u"QTreeWidget_collapseItem", {Dispatch(&parentBox)}),
         [&] { return twin.collapseItem(same(parent)), Value(); }},
        {"setItemExpanded", Named(u"QTreeWidget_setItemExpanded", {Dispatch(&parentBox), I4(2)}),
         [&] { return twin.setItemExpanded(same(parent), true), Value(); }},
        {"setHeaderLabels", Named(u"QTreeWidget_setHeaderLabels", {Dispatch(&labelsBox)}),
         [&] { return twin.setHeaderLabels(labels), Value(); }},
        {"setHeaderLabel", Named(u"QTreeWidget_setHeaderLabel", {Dispatch(&labelBox)}),
         [&] { return twin.setHeaderLabel(label), Value(); }},
        {"setColumnCount", Named(u"QTreeWidget_setColumnCount", {Int(3)}), [&] { return twin.setColumnCount(3), Value(); }},
        {"columnCount", Named(u"QTreeWidget_columnCount"), [&] { return Int(twin.columnCount()); }},
        {"setSortingEnabled", Named(u"QTreeWidget_setSortingEnabled", {I4(2)}),
         [&] { return twin.setSortingEnabled(true), Value(); }},
        {"isSortingEnabled", Named(u"QTreeWidget_isSortingEnabled"), [&] { return I4(twin.isSortingEnabled()); }},
        {"sortItems", Named(u"QTreeWidget_sortItems", {Int(0), I4(Qt::DescendingOrder)}),
         [&] { return twin.sortItems(0, Qt::DescendingOrder), Value(); }},
        {"sortColumn", Named(u"QTreeWidget_sortColumn"), [&] { return Int(twin.sortColumn()); }},
        {"visualItemRect", Boxed<QRect>(Named(u"QTreeWidget_visualItemRect", {Dispatch(&addedBox)})),
         [&] { return Text(twin.visualItemRect(same(added))); }},
        {"scrollToItem", Named(u"QTreeWidget_scrollToItem", {Dispatch(&addedBox), I4(QAbstractItemView::PositionAtCenter)}),
         [&] { return twin.scrollToItem(same(added), QAbstractItemView::PositionAtCenter), Value(); }},
    };
    // After each row, the check below compares the walked texts and flags, the first header label
    // and the current column of the two trees. The row's name is passed in, so a failure names the
    // row that made the trees differ.
    Compare(wrapper, rows, [&](const char* what) {
        EXPECT_EQ(Walk(tree), Walk(twin)) << what;
        EXPECT_EQ(tree.headerItem()->text(0), twin.headerItem()->text(0)) << what;
        EXPECT_EQ(tree.currentColumn(), twin.currentColumn()) << what;
    });

    // Lists of items box as copies under a name only a notificator takes.
    ASSERT_EQ(Call(wrapper, u"QTreeWidget_findItems", {Dispatch(&needleBox), Dispatch(&flagsBox), Int(0)}).member, S_OK);
    // The list is not a wrapped class, so its box is requested from the manager under the element
    // type's name, and the call is recorded there.
    EXPECT_EQ(manager.calls.back().name, u"QList<QTreeWidgetItem *>");
    // needle "c" with MatchStartsWith and MatchRecursive in column 0 finds "c" and its children
    // wherever they now sit; the recorded list must equal the direct call, order included.
    EXPECT_EQ(*manager.last<QList<QTreeWidgetItem*>>(), tree.findItems(needle, flags, 0));
    ASSERT_EQ(Call(wrapper, u"QTreeWidget_selectedItems").member, S_OK);
    // The selection holds "d", selected by the setItemSelected row through the wrapper.
    EXPECT_EQ(*manager.last<QList<QTreeWidgetItem*>>(), tree.selectedItems());
    auto staticManager = StaticManager();  // the box calls back into its manager: keep it alive
    ATL::CComPtr<IDispatch> box;
    // A box made by the static manager over the same tree, to show what a manager without a
    // notificator can answer.
    ASSERT_EQ(staticManager->CreateStaticWrapper(u"QTreeWidget", &tree, &box), S_OK);
    // The same member that succeeded through the recording wrapper fails here, because the static
    // manager has no box for a list of items.
    EXPECT_EQ(Call(box, u"QTreeWidget_selectedItems").member, E_NOINTERFACE);
    EXPECT_EQ(Call(box, u"QTreeView_indentation").result, Int(tree.indentation()));  // its chain: tree view, tree widget
    // A member of the abstract item view lies outside the chain named above, so the name is not
    // found at all, rather than failing when called.
    EXPECT_EQ(Call(box, u"QAbstractItemView_selectAll").member, DISP_E_UNKNOWNNAME);

    // clear removes every top-level item, including the ones added through the wrapper, and the
    // tree deletes them; the pointers added, inserted and more must not be used after this.
    EXPECT_EQ(Call(wrapper, u"QTreeWidget_clear").member, S_OK);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

// Pointer-returning members of the tree, and members that take a point or a cell widget, checked
// directly against the tree rather than against a twin.
TEST_F(TreeMembers, HeaderRootPointsAndWidgets)
{
    QTreeWidget tree;
    Fill(tree);
    auto wrapper = Wrap(Create_wrp_QTreeWidget, &tree, &manager);
    // Pointee unwraps the returned box, so the check compares the pointer inside the box with the
    // tree's own root item.
    EXPECT_EQ(Pointee(Named(u"QTreeWidget_invisibleRootItem"))(wrapper).result, Raw(tree.invisibleRootItem()));
    // The header item is handed to the tree through setHeaderItem and the tree takes ownership of
    // it, so the test does not delete it.
    QTreeWidgetItem* header = new QTreeWidgetItem(QStringList{"H1", "H2"});
    FakeBox headerBox(header);
    EXPECT_EQ(Call(wrapper, u"QTreeWidget_setHeaderItem", {Dispatch(&headerBox)}).member, S_OK);
    EXPECT_EQ(Pointee(Named(u"QTreeWidget_headerItem"))(wrapper).result, Raw(header));

    // The center of item "a"'s rectangle; this depends on the layout done in Fill, and both itemAt
    // overloads, one taking a QPoint box and one taking x and y, must land on "a".
    QPoint at = tree.visualItemRect(tree.topLevelItem(1)).center();
    FakeBox atBox(&at);
    EXPECT_EQ(Pointee(Named(u"QTreeWidget_itemAt", {Dispatch(&atBox)}))(wrapper).result, Raw(tree.topLevelItem(1)));
    EXPECT_EQ(Pointee(Named(u"QTreeWidget_itemAt_2", {Int(at.x()), Int(at.y())}))(wrapper).result,
              Raw(tree.topLevelItem(1)));

    QLabel* shown = new QLabel("in the cell");  // the tree owns the widget shown in a cell
    // itemBox is "b", the third top-level item; the widget goes into its column 1.
    FakeBox itemBox(tree.topLevelItem(2)), shownBox(shown);
    EXPECT_EQ(Call(wrapper, u"QTreeWidget_setItemWidget", {Dispatch(&itemBox), Int(1), Dispatch(&shownBox)}).member, S_OK);
    EXPECT_EQ(Pointee(Named(u"QTreeWidget_itemWidget", {Dispatch(&itemBox), Int(1)}))(wrapper).result, Raw(shown));
    // After removal itemWidget must answer nullptr, which shows the cell no longer holds the
    // label.
    EXPECT_EQ(Call(wrapper, u"QTreeWidget_removeItemWidget", {Dispatch(&itemBox), Int(1)}).member, S_OK);
    EXPECT_EQ(Pointee(Named(u"QTreeWidget_itemWidget", {Dispatch(&itemBox), Int(1)}))(wrapper).result, Raw(nullptr));
    // The removed cell widget is deleted later rather than at once; running the deferred deletions
    // here destroys the label inside the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Open and close are checked on the tree itself, at the same item and column given through the
    // wrapper.
    EXPECT_EQ(Call(wrapper, u"QTreeWidget_openPersistentEditor", {Dispatch(&itemBox), Int(0)}).member, S_OK);
    EXPECT_TRUE(tree.isPersistentEditorOpen(tree.topLevelItem(2), 0));
    EXPECT_EQ(Call(wrapper, u"QTreeWidget_closePersistentEditor", {Dispatch(&itemBox), Int(0)}).member, S_OK);
    EXPECT_FALSE(tree.isPersistentEditorOpen(tree.topLevelItem(2), 0));
}

// Item members: every setter through the wrapper of "c" is matched by the same setter on the
// twin's "c", and then the item operations that change children are compared the same way.
TEST_F(TreeMembers, ItemsMatchTheirTwins)
{
    QTreeWidget tree, twin;
    Fill(tree);
    Fill(twin);
    // item and other are the top-level "c" of each tree, each with the children c1 and c2.
    QTreeWidgetItem& item = *tree.topLevelItem(0);
    QTreeWidgetItem& other = *twin.topLevelItem(0);
    auto wrapper = Wrap(Create_wrp_QTreeWidgetItem, &item, &manager);
    // The values written by the setters; each lives for the whole test because its box holds its
    // address.
    QString text("text");
    QFont font("Serif", 13);
    QBrush brush(Qt::blue, Qt::CrossPattern);
    QColor color(1, 2, 3);
    QSize size(30, 30);
    QIcon icon(QPixmap(4, 4));
    QVariant data(42);
    Qt::ItemFlags flags(Qt::ItemIsEnabled | Qt::ItemIsEditable);
    FakeBox textBox(&text), fontBox(&font), brushBox(&brush), colorBox(&color), sizeBox(&size), iconBox(&icon),
        dataBox(&data), flagsBox(&flags);
    using I = QTreeWidgetItem;
    // The column setters take the column first; all write column 1.
    auto set = [](const char16_t* name, FakeBox& box) { return Named(name, {Int(1), Dispatch(&box)}); };
    // Getters read column 1, the column that set writes.
    auto get = [](const char16_t* name) { return Named(name, {Int(1)}); };
    // Each setting pairs a setter sent through the wrapper with the same setter on other, and a
    // getter through the wrapper with a direct read. Boxed<T> unwraps getters that answer with a
    // box, while checkState, textAlignment and the flag getters answer with plain numbers. The
    // boolean setters again send I4(2) or I4(-1) where the twin gets true.
    std::vector<Setting<I>> settings = {
        {"text", set(u"QTreeWidgetItem_setText", textBox), [&](I& i) { i.setText(1, text); },
         Boxed<QString>(get(u"QTreeWidgetItem_text")), [](I& i) { return Text(i.text(1)); }},
        {"toolTip", set(u"QTreeWidgetItem_setToolTip", textBox), [&](I& i) { i.setToolTip(1, text); },
         Boxed<QString>(get(u"QTreeWidgetItem_toolTip")), [](I& i) { return Text(i.toolTip(1)); }},
        {"statusTip", set(u"QTreeWidgetItem_setStatusTip", textBox), [&](I& i) { i.setStatusTip(1, text); },
         Boxed<QString>(get(u"QTreeWidgetItem_statusTip")), [](I& i) { return Text(i.statusTip(1)); }},
        {"whatsThis", set(u"QTreeWidgetItem_setWhatsThis", textBox), [&](I& i) { i.setWhatsThis(1, text); },
         Boxed<QString>(get(u"QTreeWidgetItem_whatsThis")), [](I& i) { return Text(i.whatsThis(1)); }},
        {"font", set(u"QTreeWidgetItem_setFont", fontBox), [&](I& i) { i.setFont(1, font); },
         Boxed<QFont>(get(u"QTreeWidgetItem_font")), [](I& i) { return Text(i.font(1)); }},
        {"foreground", set(u"QTreeWidgetItem_setForeground", brushBox), [&](I& i) { i.setForeground(1, brush); },
         Boxed<QBrush>(get(u"QTreeWidgetItem_foreground")), [](I& i) { return Text(i.foreground(1)); }},
        {"background", set(u"QTreeWidgetItem_setBackground", brushBox), [&](I& i) { i.setBackground(1, brush); },
         Boxed<QBrush>(get(u"QTreeWidgetItem_background")), [](I& i) { return Text(i.background(1)); }},
        {"backgroundColor", set(u"QTreeWidgetItem_setBackgroundColor", colorBox),
         [&](I& i) { i.setBackgroundColor(1, color); }, Boxed<QColor>(get(u"QTreeWidgetItem_backgroundColor")),
         [](I& i) { return Text(i.backgroundColor(1)); }},
        {"textColor", set(u"QTreeWidgetItem_setTextColor", colorBox), [&](I& i) { i.setTextColor(1, color); },
         Boxed<QColor>(get(u"QTreeWidgetItem_textColor")), [](I& i) { return Text(i.textColor(1)); }},
        {"sizeHint", set(u"QTreeWidgetItem_setSizeHint", sizeBox), [&](I& i) { i.setSizeHint(1, size); },
         Boxed<QSize>(get(u"QTreeWidgetItem_sizeHint")), [](I& i) { return Text(i.sizeHint(1)); }},
        {"icon", set(u"QTreeWidgetItem_setIcon", iconBox), [&](I& i) { i.setIcon(1, icon); },
         Boxed<QIcon>(get(u"QTreeWidgetItem_icon")), [](I& i) { return Text(i.icon(1)); }},
        {"checkState", Named(u"QTreeWidgetItem_setCheckState", {Int(1), I4(Qt::Checked)}),
         [](I& i) { i.setCheckState(1, Qt::Checked); }, get(u"QTreeWidgetItem_checkState"),
         [](I& i) { return I4(i.checkState(1)); }},
        {"textAlignment", Named(u"QTreeWidgetItem_setTextAlignment", {Int(1), Int(Qt::AlignHCenter)}),
         [](I& i) { i.setTextAlignment(1, Qt::AlignHCenter); }, get(u"QTreeWidgetItem_textAlignment"),
         [](I& i) { return Int(i.textAlignment(1)); }},
        {"data", Named(u"QTreeWidgetItem_setData", {Int(1), Int(Qt::UserRole), Dispatch(&dataBox)}),
         [&](I& i) { i.setData(1, Qt::UserRole, data); },
         Boxed<QVariant>(Named(u"QTreeWidgetItem_data", {Int(1), Int(Qt::UserRole)})),
         [](I& i) { return Text(i.data(1, Qt::UserRole)); }},
        {"flags", Named(u"QTreeWidgetItem_setFlags", {Dispatch(&flagsBox)}), [&](I& i) { i.setFlags(flags); },
         Boxed<Qt::ItemFlags>(Named(u"QTreeWidgetItem_flags")), [](I& i) { return Text(i.flags()); }},
        {"childIndicatorPolicy", Named(u"QTreeWidgetItem_setChildIndicatorPolicy", {I4(QTreeWidgetItem::ShowIndicator)}),
         [](I& i) { i.setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator); },
         Named(u"QTreeWidgetItem_childIndicatorPolicy"), [](I& i) { return I4(i.childIndicatorPolicy()); }},
        {"disabled", Named(u"QTreeWidgetItem_setDisabled", {I4(2)}), [](I& i) { i.setDisabled(true); },
         Named(u"QTreeWidgetItem_isDisabled"), [](I& i) { return I4(i.isDisabled()); }},
        // The state the tree keeps for its item, reached through the item's inline members.
        {"expanded", Named(u"QTreeWidgetItem_setExpanded", {I4(2)}), [](I& i) { i.setExpanded(true); },
         Named(u"QTreeWidgetItem_isExpanded"), [](I& i) { return I4(i.isExpanded()); }},
        {"hidden", Named(u"QTreeWidgetItem_setHidden", {I4(-1)}), [](I& i) { i.setHidden(true); },
         Named(u"QTreeWidgetItem_isHidden"), [](I& i) { return I4(i.isHidden()); }},
        {"selected", Named(u"QTreeWidgetItem_setSelected", {I4(2)}), [](I& i) { i.setSelected(true); },
         Named(u"QTreeWidgetItem_isSelected"), [](I& i) { return I4(i.isSelected()); }},
        {"firstColumnSpanned", Named(u"QTreeWidgetItem_setFirstColumnSpanned", {I4(2)}),
         [](I& i) { i.setFirstColumnSpanned(true); }, Named(u"QTreeWidgetItem_isFirstColumnSpanned"),
         [](I& i) { return I4(i.isFirstColumnSpanned()); }},
    };
    // Runs every setting on item and other and compares what the getters give back through the
    // wrapper and directly.
    CompareSettings<I>(wrapper, item, other, settings);
    // The expanded setting went through the item's own member, yet the tree reports the item
    // expanded, so that state is kept by the tree.
    EXPECT_TRUE(tree.isItemExpanded(&item));

    // added ("c0") and more ("c3", "c4") become children of item; the twin's rows build items with
    // the same texts.
    QTreeWidgetItem* added = new QTreeWidgetItem(QStringList{"c0"});
    QList<QTreeWidgetItem*> more{new QTreeWidgetItem(QStringList{"c3"}), new QTreeWidgetItem(QStringList{"c4"})};
    // firstBox is top-level "a", the right-hand side of operator<.
    FakeBox addedBox(added), moreBox(&more), firstBox(tree.topLevelItem(1));
    // The texts of the direct children in column 0, used to compare item and other after each row.
    auto children = [](QTreeWidgetItem& i) {
        QStringList out;
        for (int n = 0; n < i.childCount(); ++n)
            out << i.child(n)->text(0);
        return out;
    };
    // Row order drives the expectations. insertChild at 0 gives c0, c1, c2; insertChildren at 1
    // gives c0, c3, c4, c1, c2, so childCount is 5 and child(0) is added at index 0. The
    // descending sort on column 0 then gives c4, c3, c2, c1, c0. operator< compares "c" with "a",
    // and the twin gives the expected answer.
    std::vector<Row> rows = {
        {"columnCount", Named(u"QTreeWidgetItem_columnCount"), [&] { return Int(other.columnCount()); }},
        {"insertChild", Named(u"QTreeWidgetItem_insertChild", {Int(0), Dispatch(&addedBox)}),
         [&] { return other.insertChild(0, new QTreeWidgetItem(QStringList{"c0"})), Value(); }},
        {"insertChildren", Named(u"QTreeWidgetItem_insertChildren", {Int(1), Dispatch(&moreBox)}),
         [&] { return other.insertChildren(1, {new QTreeWidgetItem(QStringList{"c3"}), new QTreeWidgetItem(QStringList{"c4"})}), Value(); }},
        {"childCount", Named(u"QTreeWidgetItem_childCount"), [&] { return Int(other.childCount()); }},
        {"child", Pointee(Named(u"QTreeWidgetItem_child", {Int(0)})), [&] { return Raw(added); }},
        {"indexOfChild", Named(u"QTreeWidgetItem_indexOfChild", {Dispatch(&addedBox)}), [] { return Int(0); }},
        {"sortChildren", Named(u"QTreeWidgetItem_sortChildren", {Int(0), I4(Qt::DescendingOrder)}),
         [&] { return other.sortChildren(0, Qt::DescendingOrder), Value(); }},
        {"operator<", Named(u"QTreeWidgetItem_operator_LESS", {Dispatch(&firstBox)}),
         [&] { return I4(other < *twin.topLevelItem(1)); }},
        {"treeWidget", Pointee(Named(u"QTreeWidgetItem_treeWidget")), [&] { return Raw(&tree); }},
        {"parent of a top-level item", Pointee(Named(u"QTreeWidgetItem_parent")), [] { return Raw(nullptr); }},
        {"type", Named(u"QTreeWidgetItem_type"), [] { return Int(QTreeWidgetItem::Type); }},
    };
    // After every row the child texts of item and other must match in order.
    Compare(wrapper, rows, [&](const char* what) { EXPECT_EQ(children(item), children(other)) << what; });
    // A second wrapper over "c0" checks that parent gives back the item it was inserted under.
    auto childWrapper = Wrap(Create_wrp_QTreeWidgetItem, added, &manager);
    EXPECT_EQ(Pointee(Named(u"QTreeWidgetItem_parent"))(childWrapper).result, Raw(&item));

    // clone gives a new item outside any tree and without a parent, so the test owns it through
    // unique_ptr; its children carry the same texts as item's.
    std::unique_ptr<QTreeWidgetItem> clone(Unbox<QTreeWidgetItem>(Call(wrapper, u"QTreeWidgetItem_clone").result));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->treeWidget(), nullptr);
    EXPECT_EQ(clone->parent(), nullptr);
    EXPECT_EQ(children(*clone), children(item));
    // removeChild detaches "c0" from item, which leaves it without a parent.
    EXPECT_EQ(Call(wrapper, u"QTreeWidgetItem_removeChild", {Dispatch(&addedBox)}).member, S_OK);
    EXPECT_EQ(added->parent(), nullptr);
    delete added;  // removed from the tree: the host owns it
}

// An item of no tree: its inline members answer 0 and change nothing; its own data still works.
TEST_F(TreeMembers, ItemOfNoTree)
{
    // The second constructor argument is the item type; the last check of this test reads it back
    // through the wrapper.
    QTreeWidgetItem item(QStringList{"orphan"}, 1001);
    auto wrapper = Wrap(Create_wrp_QTreeWidgetItem, &item, &manager);
    // Each setter is called with I4(1) and must still succeed; the getter loop below runs only
    // after all four setters, so a 0 there shows the calls left nothing behind.
    for (const char16_t* setter : {u"QTreeWidgetItem_setExpanded", u"QTreeWidgetItem_setHidden",
                                   u"QTreeWidgetItem_setSelected", u"QTreeWidgetItem_setFirstColumnSpanned"})
        EXPECT_EQ(Call(wrapper, setter, {I4(1)}).member, S_OK) << Utf8(setter);
    for (const char16_t* getter : {u"QTreeWidgetItem_isExpanded", u"QTreeWidgetItem_isHidden",
                                   u"QTreeWidgetItem_isSelected", u"QTreeWidgetItem_isFirstColumnSpanned"})
        EXPECT_EQ(Call(wrapper, getter).result, I4(0)) << Utf8(getter);
    // An item made outside any tree reports no tree through the wrapper.
    EXPECT_EQ(Pointee(Named(u"QTreeWidgetItem_treeWidget"))(wrapper).result, Raw(nullptr));
    EXPECT_EQ(Call(wrapper, u"QTreeWidgetItem_type").result, Int(1001));
}

// The iterator moves in place and boxes copies; a postfix step boxes the place before the step.
TEST(TreeIterator, PrefixAndPostfixSteps)
{
    // The iterator is wrapped directly, and every step answer is a boxed copy that iteratorOf
    // wraps again so it can be asked for its item.
    QTreeWidget tree;
    Fill(tree);  // walking order: c, c1, c2, a, b
    QTreeWidgetItem* c = tree.topLevelItem(0);
    QTreeWidgetItem* c1 = c->child(0);
    QTreeWidgetItem* c2 = c->child(1);
    QTreeWidgetItem* a = tree.topLevelItem(1);
    QTreeWidgetItem* b = tree.topLevelItem(2);
    // RecordingManager is declared after tree, so it is destroyed first, together with the boxes
    // it keeps.
    RecordingManager manager;  // after the tree: the boxed iterators go before it
    // The wrapped iterator starts on the first item, "c".
    QTreeWidgetItemIterator it(&tree);
    auto wrapper = Wrap(Create_wrp_QTreeWidgetItemIterator, &it, &manager);
    // operator* answers with a box of the current item; Unbox takes the item pointer back out.
    auto current = [&](IDispatch* w) { return Unbox<QTreeWidgetItem>(Call(w, u"QTreeWidgetItemIterator_operator_ASTERIX").result); };
    // Takes the iterator copy boxed in a call's answer and wraps it with the same manager, so its
    // own members can be called.
    auto iteratorOf = [&](const Answer& answer) {
        return Wrap(Create_wrp_QTreeWidgetItemIterator, Unbox<QTreeWidgetItemIterator>(answer.result), &manager);
    };
    EXPECT_EQ(current(wrapper), c);
    // The postfix members take an extra integer argument, passed here as 0, the way C++ postfix
    // operators do.
    Answer postfix = Call(wrapper, u"QTreeWidgetItemIterator_operator_PLUS_PLUS_2", {Int(0)});
    ASSERT_EQ(postfix.member, S_OK);
    EXPECT_EQ(current(iteratorOf(postfix)), c);  // the place before the step
    EXPECT_EQ(current(wrapper), c1);
    Answer prefix = Call(wrapper, u"QTreeWidgetItemIterator_operator_PLUS_PLUS");
    // The prefix step answers with a copy too, made after the step, so changing the copy leaves
    // the wrapped iterator alone.
    auto prefixCopy = iteratorOf(prefix);
    EXPECT_EQ(current(prefixCopy), c2);  // the place after the step
    EXPECT_EQ(current(wrapper), c2);
    Call(prefixCopy, u"QTreeWidgetItemIterator_operator_PLUS_PLUS");  // the copy moves on its own
    EXPECT_EQ(current(prefixCopy), a);
    EXPECT_EQ(current(wrapper), c2);
    // From c2, += 2 passes a and stops on b; the copy stands on b and so does the wrapped
    // iterator.
    EXPECT_EQ(current(iteratorOf(Call(wrapper, u"QTreeWidgetItemIterator_operator_PLUS_ASSIGMENT", {Int(2)}))), b);
    // Postfix -- boxes b, the place before the step, and moves the wrapped iterator back to a.
    EXPECT_EQ(current(iteratorOf(Call(wrapper, u"QTreeWidgetItemIterator_operator_MINUS_MINUS_2", {Int(0)}))), b);
    EXPECT_EQ(current(wrapper), a);
    // From a, -= 2 passes c2 and stops on c1; prefix -- then moves from c1 to c.
    EXPECT_EQ(current(iteratorOf(Call(wrapper, u"QTreeWidgetItemIterator_operator_MINUS_ASSIGMENT", {Int(2)}))), c1);
    EXPECT_EQ(current(iteratorOf(Call(wrapper, u"QTreeWidgetItemIterator_operator_MINUS_MINUS"))), c);
    // Past the last item the iterator stands on nothing: a box over null.
    Call(wrapper, u"QTreeWidgetItemIterator_operator_PLUS_ASSIGMENT", {Int(5)});
    // From c, += 5 passes c1, c2, a and b, and the fifth step leaves the iterator past the last
    // item.
    Answer end = Call(wrapper, u"QTreeWidgetItemIterator_operator_ASTERIX");
    EXPECT_EQ(end.member, S_OK);
    // Past the end the answer is still a dispatch box, not an empty variant; only the pointer
    // inside it is null.
    EXPECT_EQ(end.result.v.vt, VT_DISPATCH);
    EXPECT_EQ(Unbox<QTreeWidgetItem>(end.result), nullptr);
    // Assignment takes the other iterator's place.
    QTreeWidgetItemIterator atA(a);
    // A second iterator that starts at "a", passed in a box as the right-hand side of the
    // assignment.
    FakeBox atABox(&atA);
    // The assignment answers with a box at "a" and also moves the wrapped iterator there.
    EXPECT_EQ(current(iteratorOf(Call(wrapper, u"QTreeWidgetItemIterator_operator_ASSIGMENT", {Dispatch(&atABox)}))), a);
    EXPECT_EQ(current(wrapper), a);
}

// The takes hand items out of the tree once their box is made; without it, nothing leaves the tree.
TEST_F(TreeMembers, TakesBoxFirst)
{
    // The tree's take and the item's takes share the manager; its failure setting makes every box
    // creation fail.
    QTreeWidget tree;
    Fill(tree);
    QTreeWidgetItem* c = tree.topLevelItem(0);
    auto trees = Wrap(Create_wrp_QTreeWidget, &tree, &manager);
    auto items = Wrap(Create_wrp_QTreeWidgetItem, c, &manager);

    // With box creation failing, each take must return E_OUTOFMEMORY from the manager.
    manager.failure = E_OUTOFMEMORY;
    EXPECT_EQ(Call(trees, u"QTreeWidget_takeTopLevelItem", {Int(2)}).member, E_OUTOFMEMORY);
    EXPECT_EQ(Call(items, u"QTreeWidgetItem_takeChild", {Int(0)}).member, E_OUTOFMEMORY);
    EXPECT_EQ(Call(items, u"QTreeWidgetItem_takeChildren").member, E_OUTOFMEMORY);
    // The tree still has 3 top-level items and "c" still has 2 children, so no item left the tree
    // when its box could not be made.
    EXPECT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(c->childCount(), 2);
    manager.failure = S_OK;

    // Pointers taken before the takes, so the answers can be checked by identity and the items
    // deleted afterwards.
    QTreeWidgetItem* b = tree.topLevelItem(2);
    QTreeWidgetItem* c1 = c->child(0);
    QTreeWidgetItem* c2 = c->child(1);
    // takeTopLevelItem(2) hands out "b", which then belongs to no tree.
    EXPECT_EQ(Unbox<QTreeWidgetItem>(Call(trees, u"QTreeWidget_takeTopLevelItem", {Int(2)}).result), b);
    EXPECT_EQ(b->treeWidget(), nullptr);
    // takeChild(0) hands out "c1", which then has no parent.
    EXPECT_EQ(Unbox<QTreeWidgetItem>(Call(items, u"QTreeWidgetItem_takeChild", {Int(0)}).result), c1);
    EXPECT_EQ(c1->parent(), nullptr);
    // takeChildren answers with a list boxed through the manager, as findItems does; only c2 is
    // left to take, and "c" is left with none.
    ASSERT_EQ(Call(items, u"QTreeWidgetItem_takeChildren").member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QList<QTreeWidgetItem *>");
    EXPECT_EQ(*manager.last<QList<QTreeWidgetItem*>>(), QList<QTreeWidgetItem*>{c2});
    EXPECT_EQ(c->childCount(), 0);
    // The taken items no longer belong to the tree, so the test deletes them.
    delete b;
    delete c1;
    delete c2;

    // Without a notificator the list of children has no box: the children stay.
    new QTreeWidgetItem(c, {"c3"});
    auto staticManager = StaticManager();  // the box calls back into its manager: keep it alive
    ATL::CComPtr<IDispatch> box;
    // A static box over "c", which now holds only the new child "c3".
    ASSERT_EQ(staticManager->CreateStaticWrapper(u"QTreeWidgetItem", c, &box), S_OK);
    // The list of children cannot be boxed here, so takeChildren fails with E_NOINTERFACE.
    EXPECT_EQ(Call(box, u"QTreeWidgetItem_takeChildren").member, E_NOINTERFACE);
    // childCount still reports 1, so "c3" did not leave "c" when takeChildren failed.
    EXPECT_EQ(Call(box, u"QTreeWidgetItem_childCount").result, Int(1));
}

}  // namespace
