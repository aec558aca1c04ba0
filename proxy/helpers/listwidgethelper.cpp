// The list widget helper: rows are QListWidget rows; a row without an item is left to the list view
// helper, which looks it up in the model at the list's model column, under its root index.
#include <QListWidget>

#include "helpers/helperargs.h"
#include "helpers/itemviewhelpers.h"
#include "qtutils/nativewindow.h"
#include "qtutils/widgetthread.h"
#include "qtutils/qtstrings.h"

// The rows in the order the items were selected, not in row order.
HRESULT CrkQtListWidgetHelper::GetSelectedRows(QListWidget* object, VARIANT* rows)
{
    QListWidget* list = nullptr;
    const HRESULT hr = CheckControl(object, list, rows);
    if (FAILED(hr))
        return hr;
    QVector<int> selected;
    for (QListWidgetItem* item : list->selectedItems())
        selected.append(list->row(item));
    return PutRows(selected, rows);
}

HRESULT CrkQtListWidgetHelper::IsItemSelected(QListWidget* object, int row, VARIANT_BOOL* selected)
{
    QListWidget* list = nullptr;
    const HRESULT hr = CheckControl(object, list, selected);
    if (FAILED(hr))
        return hr;
    QListWidgetItem* item = list->item(row);
    if (item == nullptr)
        return CrkQtListViewHelper::IsItemSelected(list, row, selected);
    // As the list's selected items count it (see IsIndexSelected), asked of the item alone.
    *selected = ToVariantBool(item->isSelected() && item->flags().testFlag(Qt::ItemIsEnabled));
    return S_OK;
}

HRESULT CrkQtListWidgetHelper::GetItemText(QListWidget* object, int row, BSTR* text)
{
    QListWidget* list = nullptr;
    const HRESULT hr = CheckControl(object, list, text);
    if (FAILED(hr))
        return hr;
    QListWidgetItem* item = list->item(row);
    if (item == nullptr)
        return CrkQtListViewHelper::GetItemText(list, row, text);
    *text = QStringToBSTR(item->text());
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
    QListWidgetItem* item = list->item(row);
    if (item == nullptr)
        return CrkQtListViewHelper::GetItemRect(list, row, x, y, width, height);
    QRect rect;
    // All on the GUI thread: the list may drop the item, or go itself, while the call waits or as soon
    // as it has run.
    hr = RunOnWidgetThread(list, [list, row, item, &rect] {
        if (!IsOnScreen(list) || list->item(row) != item)
            return false;
        rect = MapRectToNativeWindow(list->viewport(), list->visualItemRect(item));
        return true;
    });
    if (SUCCEEDED(hr))
        WriteRect(rect, x, y, width, height);
    return hr;
}

// Every row, with an item or without, is selected through the selection model.
HRESULT CrkQtListWidgetHelper::SetItemSelected(QAbstractItemView* list, int row, VARIANT_BOOL select)
{
    return CrkQtListViewHelper::SetItemSelected(list, row, select);
}

HRESULT CrkQtListWidgetHelper::GetCurrentRow(QListWidget* object, int* row)
{
    return ReadControl(object, row, &QListWidget::currentRow);
}

// Brings the row into view without selecting it; row -1 stands for the first row.
HRESULT CrkQtListWidgetHelper::ScrollToItem(QWidget* object, int row)
{
    QListWidget* list = nullptr;
    const HRESULT hr = CheckControl(object, list);
    if (FAILED(hr))
        return hr;
    if (QListWidgetItem* item = list->item(row))
        return RunOnWidgetThread(list, [list, row, item] {
            if (list->item(row) != item)
                return false;
            list->scrollToItem(item, QAbstractItemView::EnsureVisible);
            return true;
        });
    return CrkQtListViewHelper::ScrollToItem(list, row);
}

HRESULT CrkQtListWidgetHelper::GetItemCount(QWidget* object, int* count)
{
    return ReadControl(object, count, &QListWidget::count);
}
