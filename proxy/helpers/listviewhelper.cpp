// The list view helper: rows are the model's rows at the list's model column, under its root index.
// The list widget helper comes here for a row without an item.
#include <QItemSelectionModel>
#include <QListWidget>

#include "helpers/helperargs.h"
#include "helpers/itemviewhelpers.h"
#include "qtutils/widgetthread.h"
#include "qtutils/qtstrings.h"
#include "safearray.h"

HRESULT CrkQtListViewHelper::PutRows(const QVector<int>& list, VARIANT* rows)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(list.size()));
    if (array == nullptr)
        return E_OUTOFMEMORY;
    for (LONG i = 0; i < static_cast<LONG>(list.size()); ++i) {
        LONG row = list[i];
        SafeArrayPutElement(array, &i, &row);
    }
    rows->vt = VT_ARRAY | VT_I4;
    rows->parray = array;
    return S_OK;
}

// The row of every selected index, in the selection model's order; none without a selection model.
HRESULT CrkQtListViewHelper::GetSelectedRows(QListWidget* object, VARIANT* rows)
{
    QListView* list = nullptr;
    const HRESULT hr = CheckControl(object, list, rows);
    if (FAILED(hr))
        return hr;
    QVector<int> selected;
    if (const QItemSelectionModel* selection = list->selectionModel())
        for (const QModelIndex& index : selection->selectedIndexes())
            selected.append(index.row());
    return PutRows(selected, rows);
}

HRESULT CrkQtListViewHelper::IsItemSelected(QListWidget* object, int row, VARIANT_BOOL* selected)
{
    return ReadControl<QListView>(object, selected, [this, row](QListView* list) {
        return list->model() != nullptr && IsIndexSelected(list, row, list->modelColumn());
    });
}

// A null text without a model or for a row outside it.
HRESULT CrkQtListViewHelper::GetItemText(QListWidget* object, int row, BSTR* text)
{
    return ReadControl<QListView>(object, text, [this, row](QListView* list) {
        return list->model() != nullptr ? GetItemCaption(list, row, list->modelColumn()) : QString();
    });
}

// The row's rectangle in view-port coordinates as the list lays it out: (0, 0, 0, 0) for a row outside
// the model. E_FAIL without a model, the outputs left alone.
HRESULT CrkQtListViewHelper::GetItemRect(QWidget* object, int row, int* x, int* y, int* width, int* height)
{
    QListView* list = nullptr;
    HRESULT hr = CheckControl(object, list, x, y, width, height);
    if (FAILED(hr))
        return hr;
    if (list->model() == nullptr)
        return E_FAIL;
    QRect rect;
    hr = GetVisualRect(list, row, list->modelColumn(), &rect);
    if (SUCCEEDED(hr))
        WriteRect(rect, x, y, width, height);
    return hr;
}

// Selects or deselects one row through the selection model, on the list's GUI thread; the rest of the
// selection and the current item stay. Only VARIANT_TRUE selects.
HRESULT CrkQtListViewHelper::SetItemSelected(QAbstractItemView* object, int row, VARIANT_BOOL select)
{
    QListView* list = nullptr;
    const HRESULT hr = CheckControl(object, list);
    if (FAILED(hr))
        return hr;
    if (list->model() == nullptr || list->selectionModel() == nullptr)
        return E_FAIL;
    const QModelIndex index = GetModelIndex(list, row, list->modelColumn(), QModelIndex());
    if (!IsValidIndex(index))
        return E_FAIL;
    const QItemSelectionModel::SelectionFlags flags =
        select == VARIANT_TRUE ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    // A view with a model has a selection model; the one it has when the request runs selects.
    return RunOnViewIndex(list, index, [list, flags](const QModelIndex& found) {
        if (QItemSelectionModel* current = list->selectionModel())
            current->select(found, flags);
    });
}

// -1 without a current index.
HRESULT CrkQtListViewHelper::GetCurrentRow(QListWidget* object, int* row)
{
    return ReadControl<QListView>(object, row, [](QListView* list) { return list->currentIndex().row(); });
}

// Brings the row into view without selecting it; row -1 stands for the first row. E_FAIL without a
// model; nothing to do for a row outside it.
HRESULT CrkQtListViewHelper::ScrollToItem(QWidget* object, int row)
{
    QListView* list = nullptr;
    const HRESULT hr = CheckControl(object, list);
    if (FAILED(hr))
        return hr;
    if (list->model() == nullptr)
        return E_FAIL;
    return ScrollToIndex(list, row, list->modelColumn());
}

HRESULT CrkQtListViewHelper::GetItemCount(QWidget* object, int* count)
{
    return ReadControl<QListView>(object, count, [](QListView* list) {
        return list->model() != nullptr ? list->model()->rowCount(list->rootIndex()) : 0;
    });
}

// Only VARIANT_TRUE selects all; any other value clears.
HRESULT CrkQtListViewHelper::SelectAll(QWidget* list, VARIANT_BOOL all)
{
    if (const HRESULT hr = CheckClass<QListView>(list); FAILED(hr))
        return hr;
    return SelectAllOnGuiThread(list, all == VARIANT_TRUE);
}

HRESULT CrkQtListViewHelper::GetViewPort(QWidget* list, int kind, QWidget** viewport)
{
    if (viewport != nullptr)
        *viewport = nullptr;
    if (const HRESULT hr = CheckClass<QListView>(list, viewport); FAILED(hr))
        return hr;
    return GetOwnViewPort(list, kind, viewport);
}
