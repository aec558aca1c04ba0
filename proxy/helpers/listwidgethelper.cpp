// The list widget helper: rows are QListWidget rows; a row without an item is looked up in the model at
// the list's model column, under its root index.
#include <QListWidget>

#include "helpers/helperargs.h"
#include "helpers/itemviewhelpers.h"
#include "helpers/nativewindow.h"
#include "helpers/widgetthread.h"
#include "objectmodel/qtstrings.h"
#include "safearray.h"

// The rows in the order the items were selected, not in row order.
HRESULT CrkQtListWidgetHelper::GetSelectedRows(QListWidget* object, VARIANT* rows)
{
    QListWidget* list = nullptr;
    const HRESULT hr = CheckControl(object, list, rows);
    if (FAILED(hr))
        return hr;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(selected.size()));
    if (array == nullptr)
        return E_OUTOFMEMORY;
    for (LONG i = 0; i < static_cast<LONG>(selected.size()); ++i) {
        LONG row = list->row(selected[i]);
        SafeArrayPutElement(array, &i, &row);
    }
    // An out parameter: what the VARIANT held before is not the list's to free.
    rows->vt = VT_ARRAY | VT_I4;
    rows->parray = array;
    return S_OK;
}

HRESULT CrkQtListWidgetHelper::IsItemSelected(QListWidget* object, int row, VARIANT_BOOL* selected)
{
    QListWidget* list = nullptr;
    const HRESULT hr = CheckControl(object, list, selected);
    if (FAILED(hr))
        return hr;
    if (QListWidgetItem* item = list->item(row))
        *selected = ToVariantBool(list->selectedItems().contains(item));
    else
        *selected = ToVariantBool(list->model() != nullptr && IsIndexSelected(list, row, list->modelColumn()));
    return S_OK;
}

HRESULT CrkQtListWidgetHelper::GetItemText(QListWidget* object, int row, BSTR* text)
{
    QListWidget* list = nullptr;
    const HRESULT hr = CheckControl(object, list, text);
    if (FAILED(hr))
        return hr;
    *text = nullptr;
    if (QListWidgetItem* item = list->item(row))
        *text = QStringToBSTR(item->text());
    else if (list->model() != nullptr)
        *text = QStringToBSTR(GetItemCaption(list, row, list->modelColumn()));
    return S_OK;
}

// An item's rectangle in native-window coordinates. A row without an item gives the model's rectangle
// in view-port coordinates: the null rectangle (0, 0, 0, 0) for a row beyond the last.
HRESULT CrkQtListWidgetHelper::GetItemRect(QWidget* object, int row, int* x, int* y, int* width, int* height)
{
    QListWidget* list = nullptr;
    HRESULT hr = CheckControl(object, list, x, y, width, height);
    if (FAILED(hr))
        return hr;
    QRect rect;
    if (QListWidgetItem* item = list->item(row)) {
        hr = RunOnWidgetThread(list, [list, item, &rect] { rect = list->visualItemRect(item); });
        if (FAILED(hr))
            return hr;
        QPoint corner = rect.topLeft();
        MapToNativeWindow(list->viewport(), corner);
        rect.moveTopLeft(corner);
    } else {
        if (list->model() == nullptr)
            return E_FAIL;
        hr = GetVisualRect(list, row, list->modelColumn(), &rect);
        if (FAILED(hr))
            return hr;
    }
    WriteRect(rect, x, y, width, height);
    return S_OK;
}

// Selects or deselects one row through the selection model; the rest of the selection and the current
// item stay. Only VARIANT_TRUE selects.
HRESULT CrkQtListWidgetHelper::SetItemSelected(QAbstractItemView* object, int row, VARIANT_BOOL select)
{
    QListView* list = nullptr;
    const HRESULT hr = CheckControl(object, list);
    if (FAILED(hr))
        return hr;
    QItemSelectionModel* selection = list->selectionModel();
    if (list->model() == nullptr || selection == nullptr)
        return E_FAIL;
    const QModelIndex index = GetModelIndex(list, row, list->modelColumn(), QModelIndex());
    if (!IsValidIndex(index))
        return E_FAIL;
    const QItemSelectionModel::SelectionFlags flags =
        select == VARIANT_TRUE ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    return RunOnWidgetThread(list, [selection, &index, flags] { selection->select(index, flags); });
}

HRESULT CrkQtListWidgetHelper::GetCurrentRow(QListWidget* object, int* row)
{
    QListWidget* list = nullptr;
    const HRESULT hr = CheckControl(object, list, row);
    if (SUCCEEDED(hr))
        *row = list->currentRow();
    return hr;
}

// Brings the row into view without selecting it; row -1 stands for the first row.
HRESULT CrkQtListWidgetHelper::ScrollToItem(QWidget* object, int row)
{
    QListWidget* list = nullptr;
    const HRESULT hr = CheckControl(object, list);
    if (FAILED(hr))
        return hr;
    if (QListWidgetItem* item = list->item(row))
        return RunOnWidgetThread(list, [list, item] { list->scrollToItem(item, QAbstractItemView::EnsureVisible); });
    if (list->model() == nullptr)
        return E_FAIL;
    return ScrollToIndex(list, row, list->modelColumn());
}

HRESULT CrkQtListWidgetHelper::GetItemCount(QWidget* object, int* count)
{
    QListWidget* list = nullptr;
    const HRESULT hr = CheckControl(object, list, count);
    if (SUCCEEDED(hr))
        *count = list->count();
    return hr;
}

HRESULT CrkQtListWidgetHelper::SelectAll(QWidget* list, VARIANT_BOOL all)
{
    return SelectAllOnGuiThread(list, all == VARIANT_TRUE);
}

HRESULT CrkQtListWidgetHelper::GetViewPort(QWidget* list, int kind, QWidget** viewport)
{
    return GetOwnViewPort(list, kind, viewport);
}
