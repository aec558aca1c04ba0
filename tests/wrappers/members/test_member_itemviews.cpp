// The item views (abstract item view, list, tree and table views, header views) called as a host calls
// them, through IDispatch, beside the same calls made directly on a twin view over the same model: the
// answers and the views' state afterwards must agree. Then what the wrappers add to a plain call: boxes of
// null pointers and invalid indexes, the overloads as the type library numbers them, results that only a
// notificator can take, and the selection model a view cannot be left without.
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

#include <functional>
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

namespace test_member_itemviews {

using namespace dispatch_call;
using namespace differential;

using Creator = HRESULT (*)(void*, CStaticWrappersManager*, IDispatch**);

// A model of six rows and three columns, the first row with two children; two views of one class over it,
// the same size and shown, so that their geometry agrees.
class ViewMembers : public ::testing::Test {
protected:
    // SetUp runs before every test, so each test starts from an unsorted model with nothing
    // hidden. The model is six top-level rows of three items, each reading "r<row> c<column>"; for
    // example, row 4, column 2 reads "r4 c2". The model takes ownership of every item appended to
    // it.
    void SetUp() override
    {
        // The later indexes depend on these counts. model.index(5, 2) is the last top-level cell,
        // and column 2 is the highest column any test hides, resizes, spans or shows.
        for (int row = 0; row < 6; ++row) {
            QList<QStandardItem*> items;
            for (int column = 0; column < 3; ++column)
                items << new QStandardItem(QString("r%1 c%2").arg(row).arg(column));
            // appendRow with a list of three items adds one row and makes the model three columns
            // wide.
            model.appendRow(items);
        }
        // Row 0 gets two children that are only two columns wide. The tree test uses row 0 as its
        // expandable parent and model.index(1, 0, first) as the second child.
        model.item(0)->appendRow({new QStandardItem("child 0"), new QStandardItem("child 0 b")});
        model.item(0)->appendRow({new QStandardItem("child 1"), new QStandardItem("child 1 b")});
    }

    // Prepare is given the view and its twin in turn with identical settings. Point and rectangle
    // answers such as visualRect, indexAt and rowAt can only agree between the two when both have
    // the same model, size and visibility.
    template <class V>
    void Prepare(V& view)
    {
        view.setModel(&model);
        view.setFocusPolicy(Qt::NoFocus);  // a view that takes the focus makes its first item current
        // The fixed 320 by 240 size is the frame that fixed points such as (310, 230) and (60, 40)
        // are measured against.
        view.resize(320, 240);
        view.show();
        // Processing pending events once lets the show take effect before any test reads the
        // view's state or geometry.
        QCoreApplication::processEvents();
    }

    // StaticManager builds the real static wrappers manager, not the recording one, for the test
    // that needs wrappers created without a notificator. CreateInstance hands back an object with
    // no references; the CComPtr takes the first one, so the manager lives as long as the returned
    // pointer. EXPECT_EQ is used because gtest's ASSERT macros cannot appear in a function that
    // returns a value.
    static ATL::CComPtr<IWrappersManager> StaticManager()
    {
        ATL::CComObject<CrkQtStaticWrappersManager>* created = nullptr;
        EXPECT_EQ(ATL::CComObject<CrkQtStaticWrappersManager>::CreateInstance(&created), S_OK);
        return ATL::CComPtr<IWrappersManager>(created);
    }

    // The model is a fixture member, so it is destroyed after every view a test body declares, and
    // no view outlives the model it shows.
    QStandardItemModel model;
    // Every Wrap call in the tests is given this recording manager. The flag test reads its calls
    // list and its last stored value to see what a wrapper handed on.
    RecordingManager manager;
};

// A bool reaches Qt as true for any value but 0: every boolean setter below is given 2 or -1.
TEST_F(ViewMembers, AbstractItemViewSettingsMatchTheTwin)
{
    // Both views are list views but are wrapped as QAbstractItemView, so only the base class's
    // members are reached through IDispatch here.
    QListView view, twin;
    Prepare(view);
    Prepare(twin);
    // The wrapper is bound to view alone. The twin changes only through the direct lambdas, so a
    // difference between the two after a setting comes from the wrapped call.
    auto wrapper = Wrap(Create_wrp_QAbstractItemView, &view, &manager);
    QSize icon(20, 18);
    // icon and triggers are captured by reference in the lambdas and pointed to by the boxes, so
    // they must stay alive until the settings have been compared.
    FakeBox iconBox(&icon);
    // DoubleClicked | AnyKeyPressed is a flag set with two members. It travels as a box because
    // the setter takes a QFlags value, not a plain int.
    QAbstractItemView::EditTriggers triggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    FakeBox triggersBox(&triggers);
    using V = QAbstractItemView;
    // Each setting lists, in order: a name, the wrapped setter call, the twin's direct setter, the
    // wrapped getter call and the twin's direct getter. Getters whose result is a class go through
    // Boxed, and their twin side is rendered as Text so the two can be compared.
    std::vector<Setting<V>> settings = {
        {"alternatingRowColors", Named(u"QAbstractItemView_setAlternatingRowColors", {I4(2)}),
         [](V& v) { v.setAlternatingRowColors(true); }, Named(u"QAbstractItemView_alternatingRowColors"),
         [](V& v) { return I4(v.alternatingRowColors()); }},
        {"autoScroll", Named(u"QAbstractItemView_setAutoScroll", {I4(0)}), [](V& v) { v.setAutoScroll(false); },
         Named(u"QAbstractItemView_hasAutoScroll"), [](V& v) { return I4(v.hasAutoScroll()); }},
        {"dragDropMode", Named(u"QAbstractItemView_setDragDropMode", {I4(QAbstractItemView::InternalMove)}),
         [](V& v) { v.setDragDropMode(QAbstractItemView::InternalMove); }, Named(u"QAbstractItemView_dragDropMode"),
         [](V& v) { return I4(v.dragDropMode()); }},
        {"dragDropOverwriteMode", Named(u"QAbstractItemView_setDragDropOverwriteMode", {I4(-1)}),
         [](V& v) { v.setDragDropOverwriteMode(true); }, Named(u"QAbstractItemView_dragDropOverwriteMode"),
         [](V& v) { return I4(v.dragDropOverwriteMode()); }},
        {"dragEnabled", Named(u"QAbstractItemView_setDragEnabled", {I4(2)}), [](V& v) { v.setDragEnabled(true); },
         Named(u"QAbstractItemView_dragEnabled"), [](V& v) { return I4(v.dragEnabled()); }},
        {"dropIndicatorShown", Named(u"QAbstractItemView_setDropIndicatorShown", {I4(0)}),
         [](V& v) { v.setDropIndicatorShown(false); }, Named(u"QAbstractItemView_showDropIndicator"),
         [](V& v) { return I4(v.showDropIndicator()); }},
        {"editTriggers", Named(u"QAbstractItemView_setEditTriggers", {Dispatch(&triggersBox)}),
         [&](V& v) { v.setEditTriggers(triggers); }, Boxed<V::EditTriggers>(Named(u"QAbstractItemView_editTriggers")),
         [](V& v) { return Text(v.editTriggers()); }},
        {"horizontalScrollMode", Named(u"QAbstractItemView_setHorizontalScrollMode", {I4(1)}),
         [](V& v) { v.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel); },
         Named(u"QAbstractItemView_horizontalScrollMode"), [](V& v) { return I4(v.horizontalScrollMode()); }},
        {"verticalScrollMode", Named(u"QAbstractItemView_setVerticalScrollMode", {I4(1)}),
         [](V& v) { v.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel); },
         Named(u"QAbstractItemView_verticalScrollMode"), [](V& v) { return I4(v.verticalScrollMode()); }},
        {"iconSize", Named(u"QAbstractItemView_setIconSize", {Dispatch(&iconBox)}), [&](V& v) { v.setIconSize(icon); },
         Boxed<QSize>(Named(u"QAbstractItemView_iconSize")), [](V& v) { return Text(v.iconSize()); }},
        {"selectionBehavior", Named(u"QAbstractItemView_setSelectionBehavior", {I4(QAbstractItemView::SelectRows)}),
         [](V& v) { v.setSelectionBehavior(QAbstractItemView::SelectRows); },
         Named(u"QAbstractItemView_selectionBehavior"), [](V& v) { return I4(v.selectionBehavior()); }},
        {"selectionMode", Named(u"QAbstractItemView_setSelectionMode", {I4(QAbstractItemView::MultiSelection)}),
         [](V& v) { v.setSelectionMode(QAbstractItemView::MultiSelection); }, Named(u"QAbstractItemView_selectionMode"),
         [](V& v) { return I4(v.selectionMode()); }},
        {"tabKeyNavigation", Named(u"QAbstractItemView_setTabKeyNavigation", {I4(-1)}),
         [](V& v) { v.setTabKeyNavigation(true); }, Named(u"QAbstractItemView_tabKeyNavigation"),
         [](V& v) { return I4(v.tabKeyNavigation()); }},
        {"textElideMode", Named(u"QAbstractItemView_setTextElideMode", {I4(Qt::ElideMiddle)}),
         [](V& v) { v.setTextElideMode(Qt::ElideMiddle); }, Named(u"QAbstractItemView_textElideMode"),
         [](V& v) { return I4(v.textElideMode()); }},
    };
    // The bool setters receive 2 or -1 through the wrapper but a literal true or false on the
    // twin. The getters therefore agree only if the wrapper converts any nonzero value to true.
    CompareSettings<V>(wrapper, view, twin, settings);
}

TEST_F(ViewMembers, AbstractItemViewIndexesAndSelection)
{
    QListView view, twin;
    Prepare(view);
    Prepare(twin);
    auto wrapper = Wrap(Create_wrp_QAbstractItemView, &view, &manager);
    // third is top-level row 2 and root is row 0, both in column 0, the column a list view shows
    // unless told otherwise.
    QModelIndex third = model.index(2, 0), root = model.index(0, 0);
    // Among column 0's top-level items, only "r4 c0" begins with "r4". The keyboard search
    // therefore has a single item it can reach on both views.
    QString prefix("r4");
    FakeBox thirdBox(&third), rootBox(&root), prefixBox(&prefix);
    // current renders the twin's current index as Text, the same form a boxed index from the
    // wrapper is compared in.
    auto current = [](QListView& v) { return Text(v.currentIndex()); };
    // The rows share one pair of views and build on each other. "currentIndex" reads row 2 only
    // because setCurrentIndex ran just before it. Rows for calls that return nothing use the comma
    // operator to make the twin call and then return an empty Value.
    std::vector<Row> rows = {
        // No current item yet: an invalid index, boxed like any other.
        {"currentIndex before", Boxed<QModelIndex>(Named(u"QAbstractItemView_currentIndex")), [&] { return current(twin); }},
        {"setCurrentIndex", Named(u"QAbstractItemView_setCurrentIndex", {Dispatch(&thirdBox)}),
         [&] { return twin.setCurrentIndex(third), Value(); }},
        {"currentIndex", Boxed<QModelIndex>(Named(u"QAbstractItemView_currentIndex")), [&] { return current(twin); }},
        {"keyboardSearch", Named(u"QAbstractItemView_keyboardSearch", {Dispatch(&prefixBox)}),
         [&] { return twin.keyboardSearch(prefix), Value(); }},
        {"currentIndex after search", Boxed<QModelIndex>(Named(u"QAbstractItemView_currentIndex")),
         [&] { return current(twin); }},
        {"sizeHintForRow", Named(u"QAbstractItemView_sizeHintForRow", {Int(1)}),
         [&] { return Int(twin.sizeHintForRow(1)); }},
        {"sizeHintForColumn", Named(u"QAbstractItemView_sizeHintForColumn", {Int(0)}),
         [&] { return Int(twin.sizeHintForColumn(0)); }},
        {"sizeHintForIndex", Boxed<QSize>(Named(u"QAbstractItemView_sizeHintForIndex", {Dispatch(&thirdBox)})),
         [&] { return Text(twin.sizeHintForIndex(third)); }},
        {"selectAll", Named(u"QAbstractItemView_selectAll"), [&] { return twin.selectAll(), Value(); }},
        {"clearSelection", Named(u"QAbstractItemView_clearSelection"), [&] { return twin.clearSelection(), Value(); }},
        {"setRootIndex", Named(u"QAbstractItemView_setRootIndex", {Dispatch(&rootBox)}),
         [&] { return twin.setRootIndex(root), Value(); }},
        {"rootIndex", Boxed<QModelIndex>(Named(u"QAbstractItemView_rootIndex")), [&] { return Text(twin.rootIndex()); }},
        {"inputMethodQuery", Boxed<QVariant>(Named(u"QAbstractItemView_inputMethodQuery", {I4(Qt::ImEnabled)})),
         [&] { return Text(twin.inputMethodQuery(Qt::ImEnabled)); }},
    };
    // After each row the check compares the views' state as well as the answers: the current
    // index, the selected indexes and the root index. For example, selectAll followed by
    // clearSelection must leave both selections empty.
    Compare(wrapper, rows, [&](const char* what) {
        EXPECT_EQ(view.currentIndex(), twin.currentIndex()) << what;
        EXPECT_EQ(view.selectionModel()->selectedIndexes(), twin.selectionModel()->selectedIndexes()) << what;
        EXPECT_EQ(view.rootIndex(), twin.rootIndex()) << what;
    });
}

// Pointer results box the object itself, a missing one as a box over null.
TEST_F(ViewMembers, AbstractItemViewObjectsAndEditors)
{
    // There is only one view here. Every expected value is either an object handed in or the
    // view's own, so no twin is needed.
    QListView view;
    Prepare(view);
    auto wrapper = Wrap(Create_wrp_QAbstractItemView, &view, &manager);
    QStyledItemDelegate columnDelegate, rowDelegate;
    QLabel* label = new QLabel("on the index");  // the view owns the widget it shows on an index
    // second is row 1, the row that receives rowDelegate. Qt gives a row delegate precedence over
    // a column delegate, so the per-index itemDelegate_2 must answer rowDelegate, not
    // columnDelegate.
    QModelIndex second = model.index(1, 0);
    FakeBox columnBox(&columnDelegate), rowBox(&rowDelegate), labelBox(label), secondBox(&second);
    // Pointee rows compare the object inside a box with the raw pointer the lambda returns. In the
    // first row, Raw(nullptr) stands for the box over null returned for a column that has no
    // delegate.
    std::vector<Row> rows = {
        {"itemDelegateForColumn without one", Pointee(Named(u"QAbstractItemView_itemDelegateForColumn", {Int(0)})),
         [] { return Raw(nullptr); }},
        {"setItemDelegateForColumn", Named(u"QAbstractItemView_setItemDelegateForColumn", {Int(0), Dispatch(&columnBox)}),
         [] { return Value(); }},
        {"itemDelegateForColumn", Pointee(Named(u"QAbstractItemView_itemDelegateForColumn", {Int(0)})),
         [&] { return Raw(&columnDelegate); }},
        {"setItemDelegateForRow", Named(u"QAbstractItemView_setItemDelegateForRow", {Int(1), Dispatch(&rowBox)}),
         [] { return Value(); }},
        {"itemDelegate of the index", Pointee(Named(u"QAbstractItemView_itemDelegate_2", {Dispatch(&secondBox)})),
         [&] { return Raw(&rowDelegate); }},
        {"itemDelegate", Pointee(Named(u"QAbstractItemView_itemDelegate")), [&] { return Raw(view.itemDelegate()); }},
        {"selectionModel", Pointee(Named(u"QAbstractItemView_selectionModel")),
         [&] { return Raw(view.selectionModel()); }},
        {"setIndexWidget", Named(u"QAbstractItemView_setIndexWidget", {Dispatch(&secondBox), Dispatch(&labelBox)}),
         [] { return Value(); }},
        {"indexWidget", Pointee(Named(u"QAbstractItemView_indexWidget", {Dispatch(&secondBox)})),
         [&] { return Raw(label); }},
        {"openPersistentEditor", Named(u"QAbstractItemView_openPersistentEditor", {Dispatch(&secondBox)}),
         [] { return Value(); }},
    };
    // Compare is called without a state check because the rows themselves carry the expected
    // pointers.
    Compare(wrapper, rows);
    // openPersistentEditor returns nothing, so its effect is read straight from the view.
    // closePersistentEditor is then called through the wrapper and must undo it.
    EXPECT_TRUE(view.isPersistentEditorOpen(second));
    EXPECT_EQ(Call(wrapper, u"QAbstractItemView_closePersistentEditor", {Dispatch(&secondBox)}).member, S_OK);
    EXPECT_FALSE(view.isPersistentEditorOpen(second));
}

TEST_F(ViewMembers, ListViewSettingsAndGeometryMatchTheTwin)
{
    QListView view, twin;
    Prepare(view);
    Prepare(twin);
    // The view is wrapped as QListView here, so these are the list view's own members rather than
    // the base class's.
    auto wrapper = Wrap(Create_wrp_QListView, &view, &manager);
    // The 90 by 30 grid is passed in a box because setGridSize takes a QSize.
    QSize grid(90, 30);
    FakeBox gridBox(&grid);
    using V = QListView;
    // The settings accumulate on the same two views. modelColumn switches both lists to show
    // column 2, and rowHidden hides row 3, before the geometry rows run.
    std::vector<Setting<V>> settings = {
        {"batchSize", Named(u"QListView_setBatchSize", {Int(7)}), [](V& v) { v.setBatchSize(7); },
         Named(u"QListView_batchSize"), [](V& v) { return Int(v.batchSize()); }},
        {"flow", Named(u"QListView_setFlow", {I4(QListView::LeftToRight)}), [](V& v) { v.setFlow(QListView::LeftToRight); },
         Named(u"QListView_flow"), [](V& v) { return I4(v.flow()); }},
        {"wrapping", Named(u"QListView_setWrapping", {I4(2)}), [](V& v) { v.setWrapping(true); },
         Named(u"QListView_isWrapping"), [](V& v) { return I4(v.isWrapping()); }},
        {"gridSize", Named(u"QListView_setGridSize", {Dispatch(&gridBox)}), [&](V& v) { v.setGridSize(grid); },
         Boxed<QSize>(Named(u"QListView_gridSize")), [](V& v) { return Text(v.gridSize()); }},
        {"layoutMode", Named(u"QListView_setLayoutMode", {I4(QListView::Batched)}),
         [](V& v) { v.setLayoutMode(QListView::Batched); }, Named(u"QListView_layoutMode"),
         [](V& v) { return I4(v.layoutMode()); }},
        {"modelColumn", Named(u"QListView_setModelColumn", {Int(2)}), [](V& v) { v.setModelColumn(2); },
         Named(u"QListView_modelColumn"), [](V& v) { return Int(v.modelColumn()); }},
        {"movement", Named(u"QListView_setMovement", {I4(QListView::Snap)}), [](V& v) { v.setMovement(QListView::Snap); },
         Named(u"QListView_movement"), [](V& v) { return I4(v.movement()); }},
        {"resizeMode", Named(u"QListView_setResizeMode", {I4(QListView::Adjust)}),
         [](V& v) { v.setResizeMode(QListView::Adjust); }, Named(u"QListView_resizeMode"),
         [](V& v) { return I4(v.resizeMode()); }},
        {"rowHidden", Named(u"QListView_setRowHidden", {Int(3), I4(-1)}), [](V& v) { v.setRowHidden(3, true); },
         Named(u"QListView_isRowHidden", {Int(3)}), [](V& v) { return I4(v.isRowHidden(3)); }},
        {"selectionRectVisible", Named(u"QListView_setSelectionRectVisible", {I4(2)}),
         [](V& v) { v.setSelectionRectVisible(true); }, Named(u"QListView_isSelectionRectVisible"),
         [](V& v) { return I4(v.isSelectionRectVisible()); }},
        {"spacing", Named(u"QListView_setSpacing", {Int(4)}), [](V& v) { v.setSpacing(4); },
         Named(u"QListView_spacing"), [](V& v) { return Int(v.spacing()); }},
        {"uniformItemSizes", Named(u"QListView_setUniformItemSizes", {I4(2)}), [](V& v) { v.setUniformItemSizes(true); },
         Named(u"QListView_uniformItemSizes"), [](V& v) { return I4(v.uniformItemSizes()); }},
        {"viewMode", Named(u"QListView_setViewMode", {I4(QListView::IconMode)}),
         [](V& v) { v.setViewMode(QListView::IconMode); }, Named(u"QListView_viewMode"),
         [](V& v) { return I4(v.viewMode()); }},
        {"wordWrap", Named(u"QListView_setWordWrap", {I4(2)}), [](V& v) { v.setWordWrap(true); },
         Named(u"QListView_wordWrap"), [](V& v) { return I4(v.wordWrap()); }},
    };
    // Once the settings have been compared, both lists show model column 2 with row 3 hidden, in
    // icon mode, with a 90 by 30 grid and spacing 4.
    CompareSettings<V>(wrapper, view, twin, settings);

    // Geometry after the changes above, laid out by the list view's own doItemsLayout.
    QModelIndex fifth = model.index(4, 2);
    // inside is the centre of fifth's rectangle on the twin, taken before the doItemsLayout row
    // runs. outside lies 10 pixels from the bottom-right corner of the 320 by 240 view; its
    // expected answer is written as a plain invalid index, not taken from the twin.
    QPoint inside = twin.visualRect(fifth).center(), outside(310, 230);
    FakeBox fifthBox(&fifth), insideBox(&inside), outsideBox(&outside);
    // doItemsLayout comes first, so both views are laid out again before any rectangle or point is
    // read.
    std::vector<Row> rows = {
        {"doItemsLayout", Named(u"QListView_doItemsLayout"), [&] { return twin.doItemsLayout(), Value(); }},
        {"visualRect", Boxed<QRect>(Named(u"QListView_visualRect", {Dispatch(&fifthBox)})),
         [&] { return Text(twin.visualRect(fifth)); }},
        {"indexAt an item", Boxed<QModelIndex>(Named(u"QListView_indexAt", {Dispatch(&insideBox)})),
         [&] { return Text(twin.indexAt(inside)); }},
        {"indexAt no item", Boxed<QModelIndex>(Named(u"QListView_indexAt", {Dispatch(&outsideBox)})),
         [&] { return Text(QModelIndex()); }},
        {"scrollTo", Named(u"QListView_scrollTo", {Dispatch(&fifthBox), I4(QAbstractItemView::PositionAtTop)}),
         [&] { return twin.scrollTo(fifth, QAbstractItemView::PositionAtTop), Value(); }},
        {"clearPropertyFlags", Named(u"QListView_clearPropertyFlags"), [&] { return twin.clearPropertyFlags(), Value(); }},
    };
    // This Compare has no state check; the geometry answers carry the comparison.
    Compare(wrapper, rows);
}

TEST_F(ViewMembers, TreeViewMatchesTheTwin)
{
    QTreeView view, twin;
    Prepare(view);
    Prepare(twin);
    auto wrapper = Wrap(Create_wrp_QTreeView, &view, &manager);
    using V = QTreeView;
    // first is row 0, the parent with two children, and child is its second child. none is the
    // invalid index that stands for the top level as the parent of firstColumnSpanned.
    QModelIndex first = model.index(0, 0), child = model.index(1, 0, first), none;
    // rootBox boxes the invalid index none, while the twin's lambdas pass QModelIndex() directly,
    // so a boxed invalid index must behave as the top level.
    FakeBox firstBox(&first), childBox(&child), rootBox(&none);
    // The entries change the views in order. columnHidden hides column 2, showColumn shows it
    // again, and hideColumn hides column 1. The rows below therefore start with column 1 hidden,
    // column 0 77 pixels wide, row 0 expanded with its second child hidden, and sorting enabled.
    std::vector<Setting<V>> settings = {
        {"allColumnsShowFocus", Named(u"QTreeView_setAllColumnsShowFocus", {I4(2)}),
         [](V& v) { v.setAllColumnsShowFocus(true); }, Named(u"QTreeView_allColumnsShowFocus"),
         [](V& v) { return I4(v.allColumnsShowFocus()); }},
        {"animated", Named(u"QTreeView_setAnimated", {I4(-1)}), [](V& v) { v.setAnimated(true); },
         Named(u"QTreeView_isAnimated"), [](V& v) { return I4(v.isAnimated()); }},
        {"autoExpandDelay", Named(u"QTreeView_setAutoExpandDelay", {Int(250)}), [](V& v) { v.setAutoExpandDelay(250); },
         Named(u"QTreeView_autoExpandDelay"), [](V& v) { return Int(v.autoExpandDelay()); }},
        {"columnHidden", Named(u"QTreeView_setColumnHidden", {Int(2), I4(2)}), [](V& v) { v.setColumnHidden(2, true); },
         Named(u"QTreeView_isColumnHidden", {Int(2)}), [](V& v) { return I4(v.isColumnHidden(2)); }},
        {"showColumn", Named(u"QTreeView_showColumn", {Int(2)}), [](V& v) { v.showColumn(2); },
         Named(u"QTreeView_isColumnHidden", {Int(2)}), [](V& v) { return I4(v.isColumnHidden(2)); }},
        {"hideColumn", Named(u"QTreeView_hideColumn", {Int(1)}), [](V& v) { v.hideColumn(1); },
         Named(u"QTreeView_isColumnHidden", {Int(1)}), [](V& v) { return I4(v.isColumnHidden(1)); }},
        {"columnWidth", Named(u"QTreeView_setColumnWidth", {Int(0), Int(77)}), [](V& v) { v.setColumnWidth(0, 77); },
         Named(u"QTreeView_columnWidth", {Int(0)}), [](V& v) { return Int(v.columnWidth(0)); }},
        {"expanded", Named(u"QTreeView_setExpanded", {Dispatch(&firstBox), I4(2)}),
         [&](V& v) { v.setExpanded(first, true); }, Named(u"QTreeView_isExpanded", {Dispatch(&firstBox)}),
         [&](V& v) { return I4(v.isExpanded(first)); }},
        {"firstColumnSpanned", Named(u"QTreeView_setFirstColumnSpanned", {Int(3), Dispatch(&rootBox), I4(2)}),
         [&](V& v) { v.setFirstColumnSpanned(3, QModelIndex(), true); },
         Named(u"QTreeView_isFirstColumnSpanned", {Int(3), Dispatch(&rootBox)}),
         [&](V& v) { return I4(v.isFirstColumnSpanned(3, QModelIndex())); }},
        {"rowHidden", Named(u"QTreeView_setRowHidden", {Int(1), Dispatch(&firstBox), I4(-1)}),
         [&](V& v) { v.setRowHidden(1, first, true); }, Named(u"QTreeView_isRowHidden", {Int(1), Dispatch(&firstBox)}),
         [&](V& v) { return I4(v.isRowHidden(1, first)); }},
        {"indentation", Named(u"QTreeView_setIndentation", {Int(11)}), [](V& v) { v.setIndentation(11); },
         Named(u"QTreeView_indentation"), [](V& v) { return Int(v.indentation()); }},
        {"itemsExpandable", Named(u"QTreeView_setItemsExpandable", {I4(0)}), [](V& v) { v.setItemsExpandable(false); },
         Named(u"QTreeView_itemsExpandable"), [](V& v) { return I4(v.itemsExpandable()); }},
        {"rootIsDecorated", Named(u"QTreeView_setRootIsDecorated", {I4(0)}), [](V& v) { v.setRootIsDecorated(false); },
         Named(u"QTreeView_rootIsDecorated"), [](V& v) { return I4(v.rootIsDecorated()); }},
        {"sortingEnabled", Named(u"QTreeView_setSortingEnabled", {I4(2)}), [](V& v) { v.setSortingEnabled(true); },
         Named(u"QTreeView_isSortingEnabled"), [](V& v) { return I4(v.isSortingEnabled()); }},
        {"uniformRowHeights", Named(u"QTreeView_setUniformRowHeights", {I4(2)}),
         [](V& v) { v.setUniformRowHeights(true); }, Named(u"QTreeView_uniformRowHeights"),
         [](V& v) { return I4(v.uniformRowHeights()); }},
        {"wordWrap", Named(u"QTreeView_setWordWrap", {I4(2)}), [](V& v) { v.setWordWrap(true); },
         Named(u"QTreeView_wordWrap"), [](V& v) { return I4(v.wordWrap()); }},
    };
    CompareSettings<V>(wrapper, view, twin, settings);

    // at is a point 5 pixels in from the viewport's top-left corner. The twin's answer for the
    // same point is the expected one.
    QPoint at(5, 5);
    FakeBox atBox(&at);
    // Both views show the same model, so the sortByColumn rows reorder rows for both. The check
    // after each row compares each view's own header sort indicator, section and order.
    // collapseAll followed by expandAll leaves every parent expanded before the sorts run.
    std::vector<Row> rows = {
        {"collapse", Named(u"QTreeView_collapse", {Dispatch(&firstBox)}), [&] { return twin.collapse(first), Value(); }},
        {"expand", Named(u"QTreeView_expand", {Dispatch(&firstBox)}), [&] { return twin.expand(first), Value(); }},
        {"indexBelow", Boxed<QModelIndex>(Named(u"QTreeView_indexBelow", {Dispatch(&firstBox)})),
         [&] { return Text(twin.indexBelow(first)); }},
        {"indexAbove", Boxed<QModelIndex>(Named(u"QTreeView_indexAbove", {Dispatch(&childBox)})),
         [&] { return Text(twin.indexAbove(child)); }},
        {"indexAt", Boxed<QModelIndex>(Named(u"QTreeView_indexAt", {Dispatch(&atBox)})),
         [&] { return Text(twin.indexAt(at)); }},
        {"visualRect", Boxed<QRect>(Named(u"QTreeView_visualRect", {Dispatch(&childBox)})),
         [&] { return Text(twin.visualRect(child)); }},
        {"columnAt", Named(u"QTreeView_columnAt", {Int(100)}), [&] { return Int(twin.columnAt(100)); }},
        {"columnViewportPosition", Named(u"QTreeView_columnViewportPosition", {Int(2)}),
         [&] { return Int(twin.columnViewportPosition(2)); }},
        {"resizeColumnToContents", Named(u"QTreeView_resizeColumnToContents", {Int(2)}),
         [&] { return twin.resizeColumnToContents(2), Value(); }},
        {"expandToDepth", Named(u"QTreeView_expandToDepth", {Int(0)}), [&] { return twin.expandToDepth(0), Value(); }},
        {"collapseAll", Named(u"QTreeView_collapseAll"), [&] { return twin.collapseAll(), Value(); }},
        {"expandAll", Named(u"QTreeView_expandAll"), [&] { return twin.expandAll(), Value(); }},
        // The order is the second argument of sortByColumn, which sortByColumn_2 does not take.
        {"sortByColumn", Named(u"QTreeView_sortByColumn", {Int(1), I4(Qt::DescendingOrder)}),
         [&] { return twin.sortByColumn(1, Qt::DescendingOrder), Value(); }},
        {"sortByColumn_2", Named(u"QTreeView_sortByColumn_2", {Int(0)}), [&] { return twin.sortByColumn(0), Value(); }},
        {"header", Pointee(Named(u"QTreeView_header")), [&] { return Raw(view.header()); }},
    };
    // The check compares row 0's expansion, column 2's width and the headers' sort indicators, the
    // state the collapse, resize and sort rows change.
    Compare(wrapper, rows, [&](const char* what) {
        EXPECT_EQ(view.isExpanded(first), twin.isExpanded(first)) << what;
        EXPECT_EQ(view.columnWidth(2), twin.columnWidth(2)) << what;
        EXPECT_EQ(view.header()->sortIndicatorSection(), twin.header()->sortIndicatorSection()) << what;
        EXPECT_EQ(view.header()->sortIndicatorOrder(), twin.header()->sortIndicatorOrder()) << what;
    });
}

TEST_F(ViewMembers, TableViewMatchesTheTwin)
{
    QTableView view, twin;
    Prepare(view);
    Prepare(twin);
    // The table is wrapped as QTableView, so members inherited from QAbstractItemView are reached
    // here under the table's own names only where the table lists them.
    auto wrapper = Wrap(Create_wrp_QTableView, &view, &manager);
    using V = QTableView;
    // Each hide entry is followed by one that shows the same column or row again, so the rows
    // below run with every column and row visible. The two span entries both set the same span at
    // row 2, column 0, two rows high and three columns wide, and read its parts separately:
    // rowSpan gives 2 and columnSpan gives 3.
    std::vector<Setting<V>> settings = {
        {"columnHidden", Named(u"QTableView_setColumnHidden", {Int(1), I4(2)}), [](V& v) { v.setColumnHidden(1, true); },
         Named(u"QTableView_isColumnHidden", {Int(1)}), [](V& v) { return I4(v.isColumnHidden(1)); }},
        {"showColumn", Named(u"QTableView_showColumn", {Int(1)}), [](V& v) { v.showColumn(1); },
         Named(u"QTableView_isColumnHidden", {Int(1)}), [](V& v) { return I4(v.isColumnHidden(1)); }},
        {"hideRow", Named(u"QTableView_hideRow", {Int(4)}), [](V& v) { v.hideRow(4); },
         Named(u"QTableView_isRowHidden", {Int(4)}), [](V& v) { return I4(v.isRowHidden(4)); }},
        {"rowHidden", Named(u"QTableView_setRowHidden", {Int(4), I4(0)}), [](V& v) { v.setRowHidden(4, false); },
         Named(u"QTableView_isRowHidden", {Int(4)}), [](V& v) { return I4(v.isRowHidden(4)); }},
        {"columnWidth", Named(u"QTableView_setColumnWidth", {Int(2), Int(55)}), [](V& v) { v.setColumnWidth(2, 55); },
         Named(u"QTableView_columnWidth", {Int(2)}), [](V& v) { return Int(v.columnWidth(2)); }},
        {"rowHeight", Named(u"QTableView_setRowHeight", {Int(1), Int(41)}), [](V& v) { v.setRowHeight(1, 41); },
         Named(u"QTableView_rowHeight", {Int(1)}), [](V& v) { return Int(v.rowHeight(1)); }},
        {"cornerButtonEnabled", Named(u"QTableView_setCornerButtonEnabled", {I4(0)}),
         [](V& v) { v.setCornerButtonEnabled(false); }, Named(u"QTableView_isCornerButtonEnabled"),
         [](V& v) { return I4(v.isCornerButtonEnabled()); }},
        {"gridStyle", Named(u"QTableView_setGridStyle", {I4(Qt::DotLine)}), [](V& v) { v.setGridStyle(Qt::DotLine); },
         Named(u"QTableView_gridStyle"), [](V& v) { return I4(v.gridStyle()); }},
        {"showGrid", Named(u"QTableView_setShowGrid", {I4(0)}), [](V& v) { v.setShowGrid(false); },
         Named(u"QTableView_showGrid"), [](V& v) { return I4(v.showGrid()); }},
        {"sortingEnabled", Named(u"QTableView_setSortingEnabled", {I4(-1)}), [](V& v) { v.setSortingEnabled(true); },
         Named(u"QTableView_isSortingEnabled"), [](V& v) { return I4(v.isSortingEnabled()); }},
        {"span", Named(u"QTableView_setSpan", {Int(2), Int(0), Int(2), Int(3)}), [](V& v) { v.setSpan(2, 0, 2, 3); },
         Named(u"QTableView_rowSpan", {Int(2), Int(0)}), [](V& v) { return Int(v.rowSpan(2, 0)); }},
        {"columnSpan", Named(u"QTableView_setSpan", {Int(2), Int(0), Int(2), Int(3)}), [](V& v) { v.setSpan(2, 0, 2, 3); },
         Named(u"QTableView_columnSpan", {Int(2), Int(0)}), [](V& v) { return Int(v.columnSpan(2, 0)); }},
        {"wordWrap", Named(u"QTableView_setWordWrap", {I4(0)}), [](V& v) { v.setWordWrap(false); },
         Named(u"QTableView_wordWrap"), [](V& v) { return I4(v.wordWrap()); }},
    };
    CompareSettings<V>(wrapper, view, twin, settings);

    // cell is row 5, column 2, the model's last top-level cell, so scrolling to it with
    // PositionAtBottom aims at the table's end.
    QModelIndex cell = model.index(5, 2);
    QPoint at(60, 40);
    FakeBox cellBox(&cell), atBox(&at);
    // The selection rows run on both views, and the check compares the resulting selections
    // directly. sortByColumn with a single argument sorts column 2 in whatever order the header's
    // indicator holds at that point.
    std::vector<Row> rows = {
        {"selectRow", Named(u"QTableView_selectRow", {Int(3)}), [&] { return twin.selectRow(3), Value(); }},
        {"selectColumn", Named(u"QTableView_selectColumn", {Int(2)}), [&] { return twin.selectColumn(2), Value(); }},
        {"resizeColumnsToContents", Named(u"QTableView_resizeColumnsToContents"),
         [&] { return twin.resizeColumnsToContents(), Value(); }},
        {"resizeRowToContents", Named(u"QTableView_resizeRowToContents", {Int(0)}),
         [&] { return twin.resizeRowToContents(0), Value(); }},
        {"rowAt", Named(u"QTableView_rowAt", {Int(70)}), [&] { return Int(twin.rowAt(70)); }},
        {"columnAt", Named(u"QTableView_columnAt", {Int(130)}), [&] { return Int(twin.columnAt(130)); }},
        {"rowViewportPosition", Named(u"QTableView_rowViewportPosition", {Int(3)}),
         [&] { return Int(twin.rowViewportPosition(3)); }},
        {"columnViewportPosition", Named(u"QTableView_columnViewportPosition", {Int(2)}),
         [&] { return Int(twin.columnViewportPosition(2)); }},
        {"indexAt", Boxed<QModelIndex>(Named(u"QTableView_indexAt", {Dispatch(&atBox)})),
         [&] { return Text(twin.indexAt(at)); }},
        {"visualRect", Boxed<QRect>(Named(u"QTableView_visualRect", {Dispatch(&cellBox)})),
         [&] { return Text(twin.visualRect(cell)); }},
        {"scrollTo", Named(u"QTableView_scrollTo", {Dispatch(&cellBox), I4(QAbstractItemView::PositionAtBottom)}),
         [&] { return twin.scrollTo(cell, QAbstractItemView::PositionAtBottom), Value(); }},
        // The table's overloads are numbered the other way round from the tree's.
        {"sortByColumn_2", Named(u"QTableView_sortByColumn_2", {Int(1), I4(Qt::DescendingOrder)}),
         [&] { return twin.sortByColumn(1, Qt::DescendingOrder), Value(); }},
        {"sortByColumn", Named(u"QTableView_sortByColumn", {Int(2)}), [&] { return twin.sortByColumn(2), Value(); }},
        {"horizontalHeader", Pointee(Named(u"QTableView_horizontalHeader")), [&] { return Raw(view.horizontalHeader()); }},
        {"verticalHeader", Pointee(Named(u"QTableView_verticalHeader")), [&] { return Raw(view.verticalHeader()); }},
    };
    // After each row the check compares the selected indexes, column 0's width, which
    // resizeColumnsToContents can change, and the horizontal header's sort section.
    Compare(wrapper, rows, [&](const char* what) {
        EXPECT_EQ(view.selectionModel()->selectedIndexes(), twin.selectionModel()->selectedIndexes()) << what;
        EXPECT_EQ(view.columnWidth(0), twin.columnWidth(0)) << what;
        EXPECT_EQ(view.horizontalHeader()->sortIndicatorSection(), twin.horizontalHeader()->sortIndicatorSection())
            << what;
    });
}

// The header that QTableView_horizontalHeader boxes is the table's own: the calls on its box act on it.
TEST_F(ViewMembers, HeaderViewMatchesTheTwin)
{
    QTableView table, twinTable;
    Prepare(table);
    Prepare(twinTable);
    auto tableWrapper = Wrap(Create_wrp_QTableView, &table, &manager);
    // QTableView_horizontalHeader's box must unbox to the table's own header pointer before that
    // header is wrapped and driven below.
    Answer boxed = Call(tableWrapper, u"QTableView_horizontalHeader");
    ASSERT_EQ(boxed.member, S_OK);
    ASSERT_EQ(Unbox<QHeaderView>(boxed.result), table.horizontalHeader());
    QHeaderView& header = *table.horizontalHeader();
    // The twin header belongs to a second table prepared the same way, so it starts with the same
    // model, size and three sections.
    QHeaderView& twin = *twinTable.horizontalHeader();
    auto wrapper = Wrap(Create_wrp_QHeaderView, &header, &manager);
    // Right alignment combined with vertical centring is a flag set, passed to setDefaultAlignment
    // in a box.
    Qt::Alignment right(Qt::AlignRight | Qt::AlignVCenter);
    FakeBox rightBox(&right);
    using V = QHeaderView;
    // The entries accumulate on both headers. After hideSection(1) and setSectionHidden(2, true),
    // hiddenSectionCount reads 2. showSection(1) and setSectionHidden(2, false) then leave nothing
    // hidden, so sectionsHidden reads false. moveSection(0, 2) changes the visual order to 1, 2,
    // 0, so visualIndex(0) is 2. swapSections(0, 1) swaps visual positions, giving 2, 1, 0, so
    // logicalIndex(0) is 2.
    std::vector<Setting<V>> settings = {
        {"cascadingSectionResizes", Named(u"QHeaderView_setCascadingSectionResizes", {I4(2)}),
         [](V& v) { v.setCascadingSectionResizes(true); }, Named(u"QHeaderView_cascadingSectionResizes"),
         [](V& v) { return I4(v.cascadingSectionResizes()); }},
        {"defaultAlignment", Named(u"QHeaderView_setDefaultAlignment", {Dispatch(&rightBox)}),
         [&](V& v) { v.setDefaultAlignment(right); }, Boxed<Qt::Alignment>(Named(u"QHeaderView_defaultAlignment")),
         [](V& v) { return Text(v.defaultAlignment()); }},
        {"defaultSectionSize", Named(u"QHeaderView_setDefaultSectionSize", {Int(64)}),
         [](V& v) { v.setDefaultSectionSize(64); }, Named(u"QHeaderView_defaultSectionSize"),
         [](V& v) { return Int(v.defaultSectionSize()); }},
        {"highlightSections", Named(u"QHeaderView_setHighlightSections", {I4(-1)}),
         [](V& v) { v.setHighlightSections(true); }, Named(u"QHeaderView_highlightSections"),
         [](V& v) { return I4(v.highlightSections()); }},
        {"minimumSectionSize", Named(u"QHeaderView_setMinimumSectionSize", {Int(12)}),
         [](V& v) { v.setMinimumSectionSize(12); }, Named(u"QHeaderView_minimumSectionSize"),
         [](V& v) { return Int(v.minimumSectionSize()); }},
        {"hideSection", Named(u"QHeaderView_hideSection", {Int(1)}), [](V& v) { v.hideSection(1); },
         Named(u"QHeaderView_isSectionHidden", {Int(1)}), [](V& v) { return I4(v.isSectionHidden(1)); }},
        {"hiddenSectionCount", Named(u"QHeaderView_setSectionHidden", {Int(2), I4(2)}),
         [](V& v) { v.setSectionHidden(2, true); }, Named(u"QHeaderView_hiddenSectionCount"),
         [](V& v) { return Int(v.hiddenSectionCount()); }},
        {"showSection", Named(u"QHeaderView_showSection", {Int(1)}), [](V& v) { v.showSection(1); },
         Named(u"QHeaderView_isSectionHidden", {Int(1)}), [](V& v) { return I4(v.isSectionHidden(1)); }},
        {"sectionsHidden", Named(u"QHeaderView_setSectionHidden", {Int(2), I4(0)}),
         [](V& v) { v.setSectionHidden(2, false); }, Named(u"QHeaderView_sectionsHidden"),
         [](V& v) { return I4(v.sectionsHidden()); }},
        {"sortIndicator", Named(u"QHeaderView_setSortIndicator", {Int(2), I4(Qt::DescendingOrder)}),
         [](V& v) { v.setSortIndicator(2, Qt::DescendingOrder); }, Named(u"QHeaderView_sortIndicatorOrder"),
         [](V& v) { return I4(v.sortIndicatorOrder()); }},
        {"sortIndicatorSection", Named(u"QHeaderView_setSortIndicator", {Int(1), I4(Qt::AscendingOrder)}),
         [](V& v) { v.setSortIndicator(1, Qt::AscendingOrder); }, Named(u"QHeaderView_sortIndicatorSection"),
         [](V& v) { return Int(v.sortIndicatorSection()); }},
        {"sortIndicatorShown", Named(u"QHeaderView_setSortIndicatorShown", {I4(2)}),
         [](V& v) { v.setSortIndicatorShown(true); }, Named(u"QHeaderView_isSortIndicatorShown"),
         [](V& v) { return I4(v.isSortIndicatorShown()); }},
        {"stretchLastSection", Named(u"QHeaderView_setStretchLastSection", {I4(2)}),
         [](V& v) { v.setStretchLastSection(true); }, Named(u"QHeaderView_stretchLastSection"),
         [](V& v) { return I4(v.stretchLastSection()); }},
        {"resizeSection", Named(u"QHeaderView_resizeSection", {Int(0), Int(90)}), [](V& v) { v.resizeSection(0, 90); },
         Named(u"QHeaderView_sectionSize", {Int(0)}), [](V& v) { return Int(v.sectionSize(0)); }},
        {"moveSection", Named(u"QHeaderView_moveSection", {Int(0), Int(2)}), [](V& v) { v.moveSection(0, 2); },
         Named(u"QHeaderView_visualIndex", {Int(0)}), [](V& v) { return Int(v.visualIndex(0)); }},
        {"swapSections", Named(u"QHeaderView_swapSections", {Int(0), Int(1)}), [](V& v) { v.swapSections(0, 1); },
         Named(u"QHeaderView_logicalIndex", {Int(0)}), [](V& v) { return Int(v.logicalIndex(0)); }},
        {"setOffset", Named(u"QHeaderView_setOffset", {Int(3)}), [](V& v) { v.setOffset(3); },
         Named(u"QHeaderView_offset"), [](V& v) { return Int(v.offset()); }},
        {"offset", Named(u"QHeaderView_setOffsetToSectionPosition", {Int(1)}),
         [](V& v) { v.setOffsetToSectionPosition(1); }, Named(u"QHeaderView_offset"), [](V& v) { return Int(v.offset()); }},
        {"offsetToLastSection", Named(u"QHeaderView_setOffsetToLastSection"), [](V& v) { v.setOffsetToLastSection(); },
         Named(u"QHeaderView_offset"), [](V& v) { return Int(v.offset()); }},
    };
    // The header wrapper is compared against twinTable's header, not against the header it wraps.
    CompareSettings<V>(wrapper, header, twin, settings);

    // These rows read the headers as the settings left them: three sections, horizontal
    // orientation, and the moved and resized sections. Only resizeSections and headerDataChanged
    // change anything.
    std::vector<Row> rows = {
        {"count", Named(u"QHeaderView_count"), [&] { return Int(twin.count()); }},
        {"sectionsMoved", Named(u"QHeaderView_sectionsMoved"), [&] { return I4(twin.sectionsMoved()); }},
        {"length", Named(u"QHeaderView_length"), [&] { return Int(twin.length()); }},
        {"orientation", Named(u"QHeaderView_orientation"), [&] { return I4(twin.orientation()); }},
        {"sectionPosition", Named(u"QHeaderView_sectionPosition", {Int(1)}), [&] { return Int(twin.sectionPosition(1)); }},
        {"sectionSizeHint", Named(u"QHeaderView_sectionSizeHint", {Int(2)}), [&] { return Int(twin.sectionSizeHint(2)); }},
        {"sectionViewportPosition", Named(u"QHeaderView_sectionViewportPosition", {Int(2)}),
         [&] { return Int(twin.sectionViewportPosition(2)); }},
        {"stretchSectionCount", Named(u"QHeaderView_stretchSectionCount"), [&] { return Int(twin.stretchSectionCount()); }},
        {"visualIndexAt", Named(u"QHeaderView_visualIndexAt", {Int(40)}), [&] { return Int(twin.visualIndexAt(40)); }},
        {"logicalIndexAt", Named(u"QHeaderView_logicalIndexAt", {Int(40)}), [&] { return Int(twin.logicalIndexAt(40)); }},
        // A horizontal header reads the first coordinate and ignores the second.
        {"logicalIndexAt_2", Named(u"QHeaderView_logicalIndexAt_2", {Int(40), Int(9999)}),
         [&] { return Int(twin.logicalIndexAt(40)); }},
        {"sizeHint", Boxed<QSize>(Named(u"QHeaderView_sizeHint")), [&] { return Text(twin.sizeHint()); }},
        {"resizeSections", Named(u"QHeaderView_resizeSections", {I4(QHeaderView::ResizeToContents)}),
         [&] { return twin.resizeSections(QHeaderView::ResizeToContents), Value(); }},
        {"headerDataChanged", Named(u"QHeaderView_headerDataChanged", {I4(Qt::Horizontal), Int(0), Int(1)}),
         [&] { return twin.headerDataChanged(Qt::Horizontal, 0, 1), Value(); }},
        {"saveState", Boxed<QByteArray>(Named(u"QHeaderView_saveState")), [&] { return Text(twin.saveState()); }},
    };
    // After each row the check compares the size of all three sections, the state that
    // resizeSections can change.
    Compare(wrapper, rows, [&](const char* what) {
        for (int section = 0; section < 3; ++section)
            EXPECT_EQ(header.sectionSize(section), twin.sectionSize(section)) << what << " " << section;
    });

    // A vertical header reads the second coordinate.
    QHeaderView& vertical = *table.verticalHeader();
    // The vertical header of the same table gets a wrapper of its own.
    auto verticalWrapper = Wrap(Create_wrp_QHeaderView, &vertical, &manager);
    // The first argument is set to 9999 so that only the second one, 45, can decide the answer.
    EXPECT_EQ(Call(verticalWrapper, u"QHeaderView_logicalIndexAt_2", {Int(9999), Int(45)}).result,
              Int(vertical.logicalIndexAt(45)));
    // The third overload takes a boxed point instead of two ints. For a vertical header only its y
    // value of 45 is expected to matter, matching the direct call on the same point.
    QPoint point(0, 45);
    FakeBox pointBox(&point);
    EXPECT_EQ(Call(verticalWrapper, u"QHeaderView_logicalIndexAt_3", {Dispatch(&pointBox)}).result,
              Int(vertical.logicalIndexAt(point)));
}

// The round trip needs only one header: its own state before and after restoreState is the
// reference.
TEST_F(ViewMembers, HeaderStateRoundTrip)
{
    QTableView table;
    Prepare(table);
    QHeaderView& header = *table.horizontalHeader();
    auto wrapper = Wrap(Create_wrp_QHeaderView, &header, &manager);
    // Resizing section 1 and moving section 0 before saving puts a non-default size and order into
    // the state, so a later restore can be seen to work.
    header.resizeSection(1, 123);
    header.moveSection(0, 2);
    Answer saved = Call(wrapper, u"QHeaderView_saveState");
    ASSERT_EQ(saved.member, S_OK);
    // The state is copied out of the box so it can be boxed again as restoreState's argument.
    QByteArray state = *Unbox<QByteArray>(saved.result);
    EXPECT_EQ(state, header.saveState());
    // These two calls undo the earlier changes. moveSection(2, 0) returns logical section 0 to
    // visual 0, and section 1 shrinks to 40. Restoring must bring back 123 and visual index 2.
    header.resizeSection(1, 40);
    header.moveSection(2, 0);
    FakeBox stateBox(&state);
    // restoreState reports success as the bool 1, and the header then shows the saved size and
    // order again.
    EXPECT_EQ(Call(wrapper, u"QHeaderView_restoreState", {Dispatch(&stateBox)}).result, I4(1));
    EXPECT_EQ(header.sectionSize(1), 123);
    EXPECT_EQ(header.visualIndex(0), 2);
    // Bytes that are not a saved header state make restoreState answer 0 and leave the header as
    // it was, with section 1 still 123 pixels wide.
    QByteArray garbage("not a header state");
    FakeBox garbageBox(&garbage);
    EXPECT_EQ(Call(wrapper, u"QHeaderView_restoreState", {Dispatch(&garbageBox)}).result, I4(0));
    EXPECT_EQ(header.sectionSize(1), 123);
}

// The names the view classes answer in their own meta-object, and the translations with and without a count.
TEST_F(ViewMembers, MetaObjectMembersAndTranslations)
{
    // Neither the tree nor the header is given a model or shown; the meta-object and translation
    // members do not need one.
    QTreeView tree;
    QHeaderView header(Qt::Horizontal);
    auto trees = Wrap(Create_wrp_QTreeView, &tree, &manager);
    auto headers = Wrap(Create_wrp_QHeaderView, &header, &manager);
    // The same tree is also wrapped as QAbstractItemView, to see which class that wrapper's
    // qt_metacast is bound to.
    auto views = Wrap(Create_wrp_QAbstractItemView, &tree, &manager);
    // raw passes the class name as a by-reference VT_UI1 pointer to its characters and returns the
    // byref pointer of the result, for qt_metacast the cast object or null. The const_cast exists
    // only because ByRef takes a non-const pointer.
    auto raw = [](IDispatch* w, const char16_t* member, const char* name) {
        return Call(w, member, {ByRef(VT_UI1, const_cast<char*>(name))}).result.v.byref;
    };
    // Casting the tree to QAbstractItemView must give the base class's address within the tree,
    // the value a static_cast gives.
    EXPECT_EQ(raw(trees, u"QTreeView_qt_metacast", "QAbstractItemView"), static_cast<QAbstractItemView*>(&tree));
    // A tree view is not a header view, so the cast answers null.
    EXPECT_EQ(raw(trees, u"QTreeView_qt_metacast", "QHeaderView"), nullptr);
    EXPECT_EQ(raw(headers, u"QHeaderView_qt_metacast", "QHeaderView"), &header);
    EXPECT_EQ(raw(views, u"QAbstractItemView_qt_metacast", "QTreeView"), nullptr);  // bound to QAbstractItemView

    // The text contains %n, which the overloads that take a count fill in with that number.
    // context is passed as the second argument of tr.
    char text[] = "%n rows", context[] = "";
    // tr takes the text and the context, and tr_2 also takes a count. Each answer is expected to
    // equal what a direct tr call with the same arguments returns.
    EXPECT_EQ(Boxed<QString>(Named(u"QTreeView_tr", {ByRef(VT_UI1, text), ByRef(VT_UI1, context)}))(trees).result,
              Text(QTreeView::tr(text, context)));
    EXPECT_EQ(Boxed<QString>(Named(u"QTreeView_tr_2", {ByRef(VT_UI1, text), ByRef(VT_UI1, context), Int(3)}))(trees).result,
              Text(QTreeView::tr(text, context, 3)));
    // The header's trUtf8_2, given a count of 2, is expected to answer what QHeaderView::tr gives
    // for the same text, context and count.
    EXPECT_EQ(Boxed<QString>(Named(u"QHeaderView_trUtf8_2", {ByRef(VT_UI1, text), ByRef(VT_UI1, context), Int(2)}))(
                  headers).result,
              Text(QHeaderView::tr(text, context, 2)));
    // Three arguments to the two-argument tr are refused with DISP_E_BADPARAMCOUNT rather than
    // passed on to tr_2.
    EXPECT_EQ(Call(trees, u"QTreeView_tr", {ByRef(VT_UI1, text), ByRef(VT_UI1, context), Int(3)}).member,
              DISP_E_BADPARAMCOUNT);

    // The compile-time check resolves its argument and does nothing else.
    FakeBox treeBox(&tree);
    // The header wrapper's check is also given the box over the tree, and both wrappers answer
    // S_OK.
    EXPECT_EQ(Call(trees, u"QTreeView_qt_check_for_QOBJECT_macro_QTreeView_", {Dispatch(&treeBox)}).member, S_OK);
    EXPECT_EQ(Call(headers, u"QHeaderView_qt_check_for_QOBJECT_macro_QHeaderView_", {Dispatch(&treeBox)}).member, S_OK);
}

// Flag sets have no static wrapper: only a notificator can take them. The real manager's exposers also show
// which chains a view's box answers.
TEST_F(ViewMembers, FlagResultsNeedANotificator)
{
    QTableView table;
    Prepare(table);
    // The real manager creates wrappers with no notificator attached, unlike the recording manager
    // the other tests use.
    auto staticManager = StaticManager();
    ATL::CComPtr<IDispatch> view, header;
    // Each wrapper is created by class name: one for the table, one for its horizontal header.
    ASSERT_EQ(staticManager->CreateStaticWrapper(u"QTableView", &table, &view), S_OK);
    ASSERT_EQ(staticManager->CreateStaticWrapper(u"QHeaderView", table.horizontalHeader(), &header), S_OK);
    // editTriggers and defaultAlignment both return a flag set. Without a notificator, each
    // answers E_NOINTERFACE and leaves the result empty.
    for (auto [box, member] : {std::pair{view.p, u"QAbstractItemView_editTriggers"},
                               std::pair{header.p, u"QHeaderView_defaultAlignment"}}) {
        Answer answer = Call(box, member);
        EXPECT_EQ(answer.member, E_NOINTERFACE) << Utf8(member);
        EXPECT_EQ(answer.result.v.vt, VT_EMPTY) << Utf8(member);
    }
    EXPECT_EQ(Call(view, u"QWidget_isVisible").result, I4(1));  // the table view's chain starts with QWidget
    // showGrid belongs to QTableView itself and is answered on the same box as QWidget_isVisible.
    EXPECT_EQ(Call(view, u"QTableView_showGrid").result, I4(table.showGrid()));

    // Wrapped with the recording manager, the same editTriggers call succeeds. The manager's last
    // call names the flag type, and the value it holds equals the table's triggers.
    auto withNotificator = Wrap(Create_wrp_QAbstractItemView, &table, &manager);
    Answer triggers = Call(withNotificator, u"QAbstractItemView_editTriggers");
    ASSERT_EQ(triggers.member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QFlags<enum QAbstractItemView::EditTrigger>");
    EXPECT_EQ(*manager.last<QAbstractItemView::EditTriggers>(), table.editTriggers());
}

// Qt dereferences the selection model it is given: a missing one is refused and the view keeps its own.
TEST_F(ViewMembers, SelectionModelMustBeAnObject)
{
    QListView list;
    QTreeView tree;
    QTableView table;
    Prepare(list);
    Prepare(tree);
    Prepare(table);
    // other is a second selection model over the fixture's model, so every view can accept it.
    QItemSelectionModel other(&model);
    FakeBox otherBox(&other);
    // Each class has its own setSelectionModel member, so every view is paired with its creator
    // and the member name to call.
    const struct {
        QAbstractItemView* view;
        Creator create;
        const char16_t* member;
    } views[] = {{&list, Create_wrp_QAbstractItemView, u"QAbstractItemView_setSelectionModel"},
                 {&tree, Create_wrp_QTreeView, u"QTreeView_setSelectionModel"},
                 {&table, Create_wrp_QTableView, u"QTableView_setSelectionModel"}};
    for (const auto& v : views) {
        // The view's current selection model is kept so the checks can confirm it survives every
        // refused call.
        QItemSelectionModel* own = v.view->selectionModel();
        auto wrapper = Wrap(v.create, v.view, &manager);
        // BadObjectArguments supplies the cases, each with an argument box, the expected HRESULT
        // and a description, built around other.
        BadObjectArguments bad(&other);
        for (const auto& c : bad.cases())
            EXPECT_EQ(Call(wrapper, v.member, {Dispatch(c.argument)}).member, c.expected) << Utf8(v.member) << c.what;
        // Once the cases have run, none of the bad argument boxes may still hold a reference.
        EXPECT_EQ(bad.refs(), 0);
        // After every refused case the view still has the selection model it started with.
        EXPECT_EQ(v.view->selectionModel(), own) << Utf8(v.member);
        // A box over a real selection model is accepted, and the view then uses other.
        EXPECT_EQ(Call(wrapper, v.member, {Dispatch(&otherBox)}).member, S_OK);
        EXPECT_EQ(v.view->selectionModel(), &other) << Utf8(v.member);
        // other is declared after the views and is therefore destroyed before them. Giving each
        // view its own model back means no view is left holding other.
        v.view->setSelectionModel(own);
    }
}

}  // namespace
