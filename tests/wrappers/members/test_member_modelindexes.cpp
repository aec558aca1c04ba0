// Model indexes given to the members of models and of the objects that show them, called as a host calls
// them, through IDispatch: an index of another model is refused before Qt reads the node it holds, while
// the root and the object's own indexes answer as the same call made directly. The models whose indexes
// go astray are the ones that read their pointers back: a tree widget's, a directory model and a tree
// model of the kind applications write.
#include <QCompleter>
#include <QDirModel>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include "generated/wrappers_itemviews.h"
#include "support/node_tree_model.h"
#include "support/qt_test_app.h"
#include "wrappers/members/differential.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"

// QDirModel, whose members are among those called, is one that Qt 5 keeps only as deprecated.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace test_member_modelindexes {

using namespace dispatch_call;
using differential::Text;

// The models of the test, each with items below its top level, and valid indexes of three kinds that belong
// to none of the objects under test: a list model's row (no pointer), a standard item model's row (its
// pointer: the parent item) and a directory model's folder (its pointer: the folder's node).
class ModelIndexes : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int row = 0; row < 3; ++row) {
            auto* item = new QTreeWidgetItem(QStringList{QStringLiteral("top %1").arg(row)});
            item->addChild(new QTreeWidgetItem(QStringList{QStringLiteral("child")}));
            tree.addTopLevelItem(item);
        }
        auto* parent = new QStandardItem(QStringLiteral("parent"));
        parent->appendRow(new QStandardItem(QStringLiteral("child")));
        items.appendRow(parent);
        foreign = {{"a list model's row", list.index(1)},
                   {"a standard item model's child", items.index(0, 0, items.index(0, 0))},
                   {"a directory model's folder", otherDir.index(QDir::tempPath())}};
        for (const auto& [what, index] : foreign)
            ASSERT_TRUE(index.isValid()) << what;
    }

    NodeTreeModel nodes;
    QTreeWidget tree;
    QStringListModel list{{QStringLiteral("one"), QStringLiteral("two")}};
    QStandardItemModel items;
    QDirModel dir, otherDir;  // the second one's indexes are foreign to every object
    std::vector<std::pair<const char*, QModelIndex>> foreign;
    RecordingManager manager;
};

// A member that takes a model index, called with an index at its place, beside the same call made directly,
// which must answer the same for the root and the object's own index.
struct IndexCall {
    const char* what;
    IDispatch* wrapper;
    const char16_t* member;
    std::function<std::vector<Value>(Value)> arguments;  // from the boxed index
    std::function<Value(const QModelIndex&)> direct;
    QModelIndex own;
    Value (*result)(const Value&) = [](const Value& v) { return v; };  // a boxed result: the text of its object
};

template <class T>
Value TextOf(const Value& boxed)
{
    const T* object = Unbox<T>(boxed);
    return object ? Text(*object) : boxed;
}

TEST_F(ModelIndexes, AnIndexOfAnotherModelIsRefusedAndTheModelsOwnAnswersAsQt)
{
    QTreeView view;
    view.setModel(&nodes);
    QItemSelectionModel selection(&nodes);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&nodes);
    QCompleter completer(&dir);
    auto treeWidget = Wrap(Create_wrp_QTreeView, static_cast<QTreeView*>(&tree), &manager);
    auto treeView = Wrap(Create_wrp_QTreeView, &view, &manager);
    auto views = Wrap(Create_wrp_QAbstractItemView, static_cast<QAbstractItemView*>(&view), &manager);
    auto dirModel = Wrap(Create_wrp_QDirModel, &dir, &manager);
    auto selections = Wrap(Create_wrp_QItemSelectionModel, &selection, &manager);
    auto proxies = Wrap(Create_wrp_QSortFilterProxyModel, &proxy, &manager);
    auto completers = Wrap(Create_wrp_QCompleter, &completer, &manager);
    const QModelIndex treeParent = tree.model()->index(1, 0), nodeParent = nodes.index(2, 0);
    const QModelIndex folder = dir.index(QDir::tempPath());
    auto alone = [](Value index) { return std::vector<Value>{index}; };
    auto afterRow = [](Value index) { return std::vector<Value>{Int(0), index}; };
    auto afterRowThenFalse = [](Value index) { return std::vector<Value>{Int(0), index, I4(0)}; };
    const std::vector<IndexCall> calls = {
        // Qt finds the row below the parent through the tree widget's model, which reads the parent's pointer
        // as its item.
        {"tree widget isRowHidden", treeWidget, u"QTreeView_isRowHidden", afterRow,
         [&](const QModelIndex& i) { return I4(tree.isRowHidden(0, i)); }, treeParent},
        {"tree widget setRowHidden", treeWidget, u"QTreeView_setRowHidden", afterRowThenFalse,
         [&](const QModelIndex& i) { return tree.setRowHidden(0, i, false), Value(); }, treeParent},
        {"tree widget setFirstColumnSpanned", treeWidget, u"QTreeView_setFirstColumnSpanned", afterRowThenFalse,
         [&](const QModelIndex& i) { return tree.setFirstColumnSpanned(0, i, false), Value(); }, treeParent},
        {"tree view over nodes isExpanded", treeView, u"QTreeView_isExpanded", alone,
         [&](const QModelIndex& i) { return I4(view.isExpanded(i)); }, nodeParent},
        {"abstract view sizeHintForIndex", views, u"QAbstractItemView_sizeHintForIndex", alone,
         [&](const QModelIndex& i) { return Text(view.sizeHintForIndex(i)); }, nodeParent, TextOf<QSize>},
        // hasChildren reads the node of any valid index.
        {"directory model hasChildren", dirModel, u"QDirModel_hasChildren", alone,
         [&](const QModelIndex& i) { return I4(dir.hasChildren(i)); }, folder},
        {"selection model isRowSelected", selections, u"QItemSelectionModel_isRowSelected", afterRow,
         [&](const QModelIndex& i) { return I4(selection.isRowSelected(0, i)); }, nodeParent},
        {"proxy model rowCount", proxies, u"QSortFilterProxyModel_rowCount", alone,
         [&](const QModelIndex& i) { return Int(proxy.rowCount(i)); }, proxy.index(0, 0)},
        {"completer pathFromIndex", completers, u"QCompleter_pathFromIndex", alone,
         [&](const QModelIndex& i) { return Text(completer.pathFromIndex(i)); }, folder, TextOf<QString>},
    };
    for (const IndexCall& c : calls) {
        for (const auto& [what, index] : foreign) {
            QModelIndex given = index;
            FakeBox box(&given);
            EXPECT_EQ(Call(c.wrapper, c.member, c.arguments(Dispatch(&box))).member, DISP_E_BADINDEX)
                << c.what << ", " << what;
        }
        EXPECT_TRUE(manager.calls.empty()) << c.what << ": a refused call boxes nothing";
        for (QModelIndex given : {QModelIndex(), c.own}) {
            const char* which = given.isValid() ? ", its own index" : ", the root";
            FakeBox box(&given);
            const Answer answer = Call(c.wrapper, c.member, c.arguments(Dispatch(&box)));
            EXPECT_EQ(answer.member, S_OK) << c.what << which;
            EXPECT_EQ(c.result(answer.result), c.direct(given)) << c.what << which;
        }
        manager.calls.clear();
    }
    // Nothing that was refused reached the tree.
    for (int row = 0; row < tree.topLevelItemCount(); ++row)
        EXPECT_FALSE(tree.isRowHidden(0, tree.model()->index(row, 0))) << row;
}

// A proxy model maps from its source model's indexes and selections, and to the source from its own.
TEST_F(ModelIndexes, AProxyMapsFromItsSourceAndToItFromItsOwn)
{
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&nodes);
    proxy.sort(0, Qt::DescendingOrder);
    auto wrapper = Wrap(Create_wrp_QSortFilterProxyModel, &proxy, &manager);
    QModelIndex source = nodes.index(1, 0, nodes.index(0, 0)), own = proxy.index(2, 1);
    QItemSelection sourceSelection(nodes.index(0, 0), nodes.index(1, 1)), ownSelection(proxy.index(0, 0), own);
    FakeBox sourceBox(&source), ownBox(&own), sourceSelectionBox(&sourceSelection), ownSelectionBox(&ownSelection);
    struct Row {
        const char* what;
        const char16_t* member;
        FakeBox* given;
        HRESULT expected;
    };
    const Row rows[] = {
        {"mapFromSource of a source index", u"QSortFilterProxyModel_mapFromSource", &sourceBox, S_OK},
        {"mapFromSource of its own index", u"QSortFilterProxyModel_mapFromSource", &ownBox, DISP_E_BADINDEX},
        {"mapToSource of its own index", u"QSortFilterProxyModel_mapToSource", &ownBox, S_OK},
        {"mapToSource of a source index", u"QSortFilterProxyModel_mapToSource", &sourceBox, DISP_E_BADINDEX},
        {"mapSelectionFromSource of a source selection", u"QSortFilterProxyModel_mapSelectionFromSource",
         &sourceSelectionBox, S_OK},
        {"mapSelectionFromSource of its own selection", u"QSortFilterProxyModel_mapSelectionFromSource",
         &ownSelectionBox, DISP_E_BADINDEX},
        {"the abstract proxy's mapSelectionFromSource of its own selection",
         u"QAbstractProxyModel_mapSelectionFromSource", &ownSelectionBox, DISP_E_BADINDEX},
        {"mapSelectionToSource of its own selection", u"QSortFilterProxyModel_mapSelectionToSource",
         &ownSelectionBox, S_OK},
        {"mapSelectionToSource of a source selection", u"QSortFilterProxyModel_mapSelectionToSource",
         &sourceSelectionBox, DISP_E_BADINDEX},
    };
    auto abstract = Wrap(Create_wrp_QAbstractProxyModel, static_cast<QAbstractProxyModel*>(&proxy), &manager);
    for (const Row& row : rows) {
        const bool base = std::u16string(row.member).rfind(u"QAbstractProxyModel", 0) == 0;
        EXPECT_EQ(Call(base ? abstract : wrapper, row.member, {Dispatch(row.given)}).member, row.expected) << row.what;
    }
    // The accepted ones answer as Qt.
    EXPECT_EQ(*Unbox<QModelIndex>(Call(wrapper, u"QSortFilterProxyModel_mapFromSource", {Dispatch(&sourceBox)}).result),
              proxy.mapFromSource(source));
    EXPECT_EQ(*Unbox<QModelIndex>(Call(wrapper, u"QSortFilterProxyModel_mapToSource", {Dispatch(&ownBox)}).result),
              proxy.mapToSource(own));
    const Answer mapped =
        Call(wrapper, u"QSortFilterProxyModel_mapSelectionFromSource", {Dispatch(&sourceSelectionBox)});
    EXPECT_EQ(*Unbox<QItemSelection>(mapped.result), proxy.mapSelectionFromSource(sourceSelection));
}

// Every index of a selection must be of the selection model's model; one of no model's reaches a view
// without one only as the root.
TEST_F(ModelIndexes, EveryIndexOfASelectionAndAViewWithoutAModel)
{
    QItemSelectionModel selection(&nodes);
    auto wrapper = Wrap(Create_wrp_QItemSelectionModel, &selection, &manager);
    QItemSelection mixed(nodes.index(0, 0), nodes.index(1, 1));
    mixed.select(list.index(0), list.index(1));
    QItemSelection own(nodes.index(0, 0), nodes.index(1, 1));
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Select;
    FakeBox mixedBox(&mixed), ownBox(&own), flagsBox(&flags);
    EXPECT_EQ(Call(wrapper, u"QItemSelectionModel_select_2", {Dispatch(&mixedBox), Dispatch(&flagsBox)}).member,
              DISP_E_BADINDEX);
    EXPECT_FALSE(selection.hasSelection());
    EXPECT_EQ(Call(wrapper, u"QItemSelectionModel_select_2", {Dispatch(&ownBox), Dispatch(&flagsBox)}).member, S_OK);
    EXPECT_EQ(selection.selectedIndexes().size(), 4);

    QListView bare;
    auto view = Wrap(Create_wrp_QAbstractItemView, static_cast<QAbstractItemView*>(&bare), &manager);
    QModelIndex root, index = nodes.index(0, 0);
    FakeBox rootBox(&root), indexBox(&index);
    EXPECT_EQ(Call(view, u"QAbstractItemView_setCurrentIndex", {Dispatch(&indexBox)}).member, DISP_E_BADINDEX);
    EXPECT_EQ(Call(view, u"QAbstractItemView_setCurrentIndex", {Dispatch(&rootBox)}).member, S_OK);
}

// A delegate's help event finds the index's rectangle in the view it is given: the index must be of that
// view's model. Without a view Qt answers at once.
TEST_F(ModelIndexes, ADelegatesHelpEventTakesIndexesOfTheViewsModel)
{
    QTreeView view;
    view.setModel(&nodes);
    view.resize(200, 200);
    view.show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return view.isVisible(); }));
    QAbstractItemDelegate* delegate = view.itemDelegate();
    auto wrapper = Wrap(Create_wrp_QAbstractItemDelegate, delegate, &manager);
    QHelpEvent event(QEvent::ToolTip, QPoint(4, 4), view.mapToGlobal(QPoint(4, 4)));
    QStyleOptionViewItem option;
    QModelIndex own = nodes.index(1, 0, nodes.index(0, 0));
    FakeBox eventBox(&event), viewBox(static_cast<QAbstractItemView*>(&view)), noView(nullptr), optionBox(&option),
        ownBox(&own);
    for (const auto& [what, index] : foreign) {
        QModelIndex given = index;
        FakeBox box(&given);
        EXPECT_EQ(Call(wrapper, u"QAbstractItemDelegate_helpEvent",
                       {Dispatch(&eventBox), Dispatch(&viewBox), Dispatch(&optionBox), Dispatch(&box)})
                      .member,
                  DISP_E_BADINDEX)
            << what;
        const Answer alone = Call(wrapper, u"QAbstractItemDelegate_helpEvent",
                                  {Dispatch(&eventBox), Dispatch(&noView), Dispatch(&optionBox), Dispatch(&box)});
        EXPECT_EQ(alone.member, S_OK) << what;
        EXPECT_EQ(alone.result, I4(0)) << what;
    }
    const Answer answer = Call(wrapper, u"QAbstractItemDelegate_helpEvent",
                               {Dispatch(&eventBox), Dispatch(&viewBox), Dispatch(&optionBox), Dispatch(&ownBox)});
    EXPECT_EQ(answer.member, S_OK);
    EXPECT_EQ(answer.result, I4(delegate->helpEvent(&event, &view, option, own)));
}

}  // namespace
