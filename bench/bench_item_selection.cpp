// The selection check of one row in a long list, asked from a host thread while the GUI thread runs the
// Qt event loop. The row asked is the last of 10,000 and is selected; the selection holds it alone, all
// rows in one range (as selecting all or a shift-click makes it), or all rows selected one at a time (as
// clicks with Ctrl held make it, one range a row):
// - the list widget helper of the built proxy library, loaded through the test host's session, against
//   QListWidgetItem::isSelected;
// - the list view helper (the model path that the tree view helper shares), made in-process, against
//   QItemSelectionModel::isSelected.
// The check costs what Qt's own check of one item costs: nothing more for more selected rows in a range,
// and a walk over the ranges, which Qt's check makes too, for a selection of many ranges. The program
// prints the ratios against their aims at the end; use --benchmark_repetitions (the median is used) on a
// busy machine.
#include <QListView>
#include <QListWidget>
#include <QStandardItemModel>

#include <vector>

#include "atl/atlcom.h"
#include "benchaims.h"
#include "benchproxyhost.h"
#include "helpers/itemviewhelpers.h"

namespace {

class CBenchModule : public ATL::CAtlModuleT<CBenchModule> {};
CBenchModule _AtlModule;

constexpr int kRows = 10000;
constexpr int kAskedRow = kRows - 1;

enum Selection { kOneRow, kAllInOneRange, kAllRowByRow, kSelections };

void Select(QAbstractItemView* view, Selection selection)
{
    view->setSelectionMode(QAbstractItemView::MultiSelection);
    const QAbstractItemModel* model = view->model();
    QItemSelectionModel* selectionModel = view->selectionModel();
    switch (selection) {
    case kOneRow:
        selectionModel->select(model->index(kAskedRow, 0), QItemSelectionModel::Select);
        break;
    case kAllInOneRange:
        selectionModel->select(QItemSelection(model->index(0, 0), model->index(kRows - 1, 0)),
                               QItemSelectionModel::Select);
        break;
    case kAllRowByRow:
        for (int row = 0; row < kRows; ++row)
            selectionModel->select(model->index(row, 0), QItemSelectionModel::Select);
        break;
    case kSelections:
        break;
    }
}

// Built on the GUI thread before the host thread starts: for each selection, a list widget and a list
// view over an item model.
struct Lists {
    QListWidget* widgets[kSelections];
    QListView* views[kSelections];

    Lists()
    {
        for (int i = 0; i < kSelections; ++i) {
            widgets[i] = new QListWidget;
            views[i] = new QListView;
            auto* model = new QStandardItemModel(views[i]);
            for (int row = 0; row < kRows; ++row) {
                widgets[i]->addItem(QString::number(row));
                model->appendRow(new QStandardItem(QString::number(row)));
            }
            views[i]->setModel(model);
            Select(widgets[i], static_cast<Selection>(i));
            Select(views[i], static_cast<Selection>(i));
        }
    }
    ~Lists()
    {
        for (int i = 0; i < kSelections; ++i) {
            delete widgets[i];
            delete views[i];
        }
    }
};

Lists* g_lists = nullptr;
CHostProxySession* g_session = nullptr;

void Check(benchmark::State& state, VARIANT_BOOL selected)
{
    if (selected != VARIANT_TRUE)
        state.SkipWithError("the row does not read as selected");
}

// The helper's IsItemSelected of the asked row, for every iteration.
template <class Helper>
void TimeHelper(benchmark::State& state, Helper* helper, QWidget* list)
{
    VARIANT_BOOL selected = VARIANT_FALSE;
    for (auto _ : state) {
        helper->IsItemSelected(reinterpret_cast<QListWidget*>(list), kAskedRow, &selected);
        benchmark::DoNotOptimize(selected);
    }
    Check(state, selected);
}

void ListWidgetHelper(benchmark::State& state, Selection selection)
{
    ATL::CComPtr<IrkQtListWidgetHelper> helper;
    g_session->Manager()->QueryInterface(__uuidof(IrkQtListWidgetHelper), reinterpret_cast<void**>(&helper));
    TimeHelper(state, helper.p, g_lists->widgets[selection]);
}

void QtListWidgetItem(benchmark::State& state, Selection selection)
{
    QListWidget* list = g_lists->widgets[selection];
    bool selected = false;
    for (auto _ : state) {
        const QListWidgetItem* item = list->item(kAskedRow);
        benchmark::DoNotOptimize(selected = item != nullptr && item->isSelected());
    }
    Check(state, selected ? VARIANT_TRUE : VARIANT_FALSE);
}

// The helper takes any list view where its interface names the list widget class.
void ListViewHelper(benchmark::State& state, Selection selection)
{
    ATL::CComObject<CrkQtListViewHelper>* object = nullptr;
    ATL::CComObject<CrkQtListViewHelper>::CreateInstance(&object);
    const ATL::CComPtr<IrkQtListViewHelper> helper(object);
    TimeHelper(state, helper.p, g_lists->views[selection]);
}

void QtSelectionModel(benchmark::State& state, Selection selection)
{
    const QListView* view = g_lists->views[selection];
    bool selected = false;
    for (auto _ : state) {
        const QModelIndex index = view->model()->index(kAskedRow, view->modelColumn(), view->rootIndex());
        benchmark::DoNotOptimize(selected = view->selectionModel()->isSelected(index));
    }
    Check(state, selected ? VARIANT_TRUE : VARIANT_FALSE);
}

#define RK_SELECTION_BENCHMARKS(name)                                                                         \
    BENCHMARK_CAPTURE(name, one_row, kOneRow);                                                                \
    BENCHMARK_CAPTURE(name, all_in_one_range, kAllInOneRange);                                                \
    BENCHMARK_CAPTURE(name, all_row_by_row, kAllRowByRow)
RK_SELECTION_BENCHMARKS(ListWidgetHelper);
RK_SELECTION_BENCHMARKS(QtListWidgetItem);
RK_SELECTION_BENCHMARKS(ListViewHelper);
RK_SELECTION_BENCHMARKS(QtSelectionModel);

const std::vector<BenchAim> kAims = {
    {"list widget helper's IsItemSelected, all 10,000 rows in one range vs one row",
     "ListWidgetHelper/all_in_one_range", "ListWidgetHelper/one_row", 1.5, true},
    {"list view helper's IsItemSelected, all 10,000 rows in one range vs one row", "ListViewHelper/all_in_one_range",
     "ListViewHelper/one_row", 1.5, true},
    {"list widget helper's IsItemSelected, one range, vs QListWidgetItem::isSelected",
     "ListWidgetHelper/all_in_one_range", "QtListWidgetItem/all_in_one_range", 2, true},
    {"list view helper's IsItemSelected, one range, vs QItemSelectionModel::isSelected",
     "ListViewHelper/all_in_one_range", "QtSelectionModel/all_in_one_range", 2, true},
    {"list widget helper's IsItemSelected, 10,000 ranges, vs QListWidgetItem::isSelected",
     "ListWidgetHelper/all_row_by_row", "QtListWidgetItem/all_row_by_row", 1.25, true},
    {"list view helper's IsItemSelected, 10,000 ranges, vs QItemSelectionModel::isSelected",
     "ListViewHelper/all_row_by_row", "QtSelectionModel/all_row_by_row", 1.25, true},
};

}  // namespace

int main(int argc, char** argv) { return RunProxyBenchmarksFromHost(argc, argv, kAims, g_lists, g_session); }
