// The selection check of each helper that answers it for one row, against the selection model's own list
// of selected indexes: a selected row, an unselected one, a selected row that is hidden, one that can no
// longer be selected and one that is disabled. Calls from the host's thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QListView>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTreeView>

#include "support/helper_test.h"
#include "helpers/itemviewhelpers.h"

namespace test_itemselection {

using ATL::CComPtr;
using ATL::CComVariant;

// The rows' states, in row order.
enum Row { kSelected, kUnselected, kHidden, kNotSelectable, kDisabled, kRows };
// Labels for each row, indexed by Row; the loop's SCOPED_TRACE joins one with the helper's name,
// so a failure names the helper and the row state.
const char* const kRowNames[kRows] = {"selected", "unselected", "selected, hidden", "selected, not selectable",
                                      "selected, disabled"};
// The answer each helper must give per row: the hidden row still counts as selected, while the
// rows that lost ItemIsSelectable or ItemIsEnabled after being selected count as unselected. The
// loop also requires every answer to agree with the selection model's own list.
const VARIANT_BOOL kExpected[kRows] = {VARIANT_TRUE, VARIANT_FALSE, VARIANT_TRUE, VARIANT_FALSE, VARIANT_FALSE};

// The three views under test, each built over the same five rows by BuildViews and read by the
// test through the shown window.
struct Views {
    QListWidget* listWidget;
    QListView* listView;
    QTreeView* treeView;
};

// Builds a one-column model with kRows items titled "r0" to "r4". It is parented to the view it is
// set on, so it goes away with that view.
QStandardItemModel* RowsModel(QObject* parent)
{
    auto* model = new QStandardItemModel(parent);
    for (int row = 0; row < kRows; ++row)
        model->appendRow(new QStandardItem(QStringLiteral("r%1").arg(row)));
    return model;
}

// Every row but kUnselected is selected while it can be; then the rows take their states.
void SetStates(QAbstractItemView* view, const std::function<void(int row, Qt::ItemFlags off)>& clearFlags,
               const std::function<void(int row)>& hide)
{
    // Every selection is made while all rows are still selectable and enabled. Only afterwards are
    // flags taken away and a row hidden, so the last three rows are rows that were selected and
    // then changed state.
    for (int row = 0; row < kRows; ++row)
        if (row != kUnselected)
            view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::Select);
    hide(kHidden);
    clearFlags(kNotSelectable, Qt::ItemIsSelectable);
    clearFlags(kDisabled, Qt::ItemIsEnabled);
}

// Called with the window that CShownWindow shows; every view is a child of that window, so it goes
// away with the window.
Views BuildViews(QWidget* window)
{
    Views v{};
    v.listWidget = new QListWidget(window);
    for (int row = 0; row < kRows; ++row)
        v.listWidget->addItem(QStringLiteral("r%1").arg(row));
    v.listView = new QListView(window);
    v.listView->setModel(RowsModel(v.listView));
    v.treeView = new QTreeView(window);
    v.treeView->setModel(RowsModel(v.treeView));
    int x = 0;
    // Places the views side by side at x = 0, 130 and 260, each 120 wide with 10 pixels between
    // them.
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{v.listWidget, v.listView, v.treeView}) {
        view->setGeometry(x, 0, 120, 150);
        x += 130;
        view->setSelectionMode(QAbstractItemView::MultiSelection);
    }

    // The list widget keeps its own items, so its flags change on the QListWidgetItem and it hides
    // a row through QListWidget::setRowHidden.
    QListWidget* list = v.listWidget;
    SetStates(
        list, [list](int row, Qt::ItemFlags off) { list->item(row)->setFlags(list->item(row)->flags() & ~off); },
        [list](int row) { list->setRowHidden(row, true); });
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{v.listView, v.treeView}) {
        // Both of these views were given a QStandardItemModel by RowsModel above, so the cast
        // matches what was set.
        auto* model = static_cast<QStandardItemModel*>(view->model());
        SetStates(
            view, [model](int row, Qt::ItemFlags off) { model->item(row)->setFlags(model->item(row)->flags() & ~off); },
            [view](int row) {
                // QListView hides a row by number alone. QTreeView also needs the parent index,
                // and the root QModelIndex() stands for the top-level rows used here.
                if (auto* listView = qobject_cast<QListView*>(view))
                    listView->setRowHidden(row, true);
                else
                    static_cast<QTreeView*>(view)->setRowHidden(row, QModelIndex(), true);
            });
    }
    return v;
}

// Whether the row is among the selection model's selected indexes.
bool QtListsRow(QAbstractItemView* view, int row)
{
    // Reads the selection model on the GUI thread because the test runs on the host's thread. It
    // compares against the column 0 index, the column these models have.
    return CallOnGuiThread([view, row] {
        return view->selectionModel()->selectedIndexes().contains(view->model()->index(row, 0));
    });
}

TEST(ItemSelection, EachHelperAnswersForOneRowAsTheSelectionModelListsIt)
{
    const CShownWindow<Views> window(BuildViews);
    // The list widget helper comes from the host, while the list view and tree view helpers are
    // made in-process.
    const CComPtr<IrkQtListWidgetHelper> listWidget = HostHelper<IrkQtListWidgetHelper>();
    const CComPtr<IrkQtListViewHelper> listView = InProcessHelper<CrkQtListViewHelper, IrkQtListViewHelper>();
    const CComPtr<IrkQtTreeViewHelper> treeView = InProcessHelper<CrkQtTreeViewHelper, IrkQtTreeViewHelper>();
    ASSERT_TRUE(listWidget && listView && treeView);

    const struct {
        const char* helper;
        QAbstractItemView* view;
        std::function<HRESULT(int row, VARIANT_BOOL*)> isSelected;
    } helpers[] = {
        {"list widget", window->listWidget,
         [&](int row, VARIANT_BOOL* selected) { return listWidget->IsItemSelected(window->listWidget, row, selected); }},
        {"list view", window->listView,
         [&](int row, VARIANT_BOOL* selected) {
             // The interface takes a QListWidget*, so the list view's pointer is passed through
             // AsWidget under that type.
             return listView->IsItemSelected(AsWidget<QListWidget>(window->listView), row, selected);
         }},
        {"tree view", window->treeView,
         [&](int row, VARIANT_BOOL* selected) {
             // failedLevel is an out-parameter that the test never reads; it starts at 7 only so
             // that it holds a set value.
             int failedLevel = 7;
             // A path of one element, the row number, addresses a top-level row of the tree.
             return treeView->IsSelected(AsWidget<QTreeWidget>(window->treeView), Path({CComVariant(row)}), selected,
                                         &failedLevel);
         }},
    };
    for (const auto& helper : helpers)
        for (int row = 0; row < kRows; ++row) {
            SCOPED_TRACE(std::string(helper.helper) + ", " + kRowNames[row]);
            // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so the next check fails unless
            // the helper wrote an answer.
            VARIANT_BOOL selected = 7;
            EXPECT_EQ(helper.isSelected(row, &selected), S_OK);
            EXPECT_EQ(selected, kExpected[row]);
            // Compares the helper's answer with the selection model's list for the same row. Both
            // must agree, including for the hidden, unselectable and disabled rows.
            EXPECT_EQ(selected == VARIANT_TRUE, QtListsRow(helper.view, row));
        }
}

}  // namespace test_itemselection
