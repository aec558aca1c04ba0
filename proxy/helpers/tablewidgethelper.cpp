// The table widget helper: cells are QTableWidget cells; a place without an item is left to the table
// view helper, which looks it up in the model under the table's root index. Row -1 or column -1 names a
// whole column or row where a method says so.
#include <QTableWidget>

#include "helpers/helperargs.h"
#include "helpers/itemviewhelpers.h"
#include "qtutils/widgetthread.h"
#include "qtutils/qtstrings.h"

HRESULT CrkQtTableWidgetHelper::GetRowCount(QTableWidget* object, int* count)
{
    return ReadControl(object, count, &QTableWidget::rowCount);
}

// The header item's text; without one, the header model's text for the section at that visual position.
HRESULT CrkQtTableWidgetHelper::GetColumnHeaderText(QTableWidget* object, int column, BSTR* text)
{
    QTableWidget* table = nullptr;
    const HRESULT hr = CheckControl(object, table, text);
    if (FAILED(hr))
        return hr;
    QTableWidgetItem* item = table->horizontalHeaderItem(column);
    if (item == nullptr)
        return CrkQtTableViewHelper::GetColumnHeaderText(table, column, text);
    *text = QStringToBSTR(item->text());
    return S_OK;
}

HRESULT CrkQtTableWidgetHelper::GetRowHeaderText(QTableWidget* object, int row, BSTR* text)
{
    QTableWidget* table = nullptr;
    const HRESULT hr = CheckControl(object, table, text);
    if (FAILED(hr))
        return hr;
    QTableWidgetItem* item = table->verticalHeaderItem(row);
    if (item == nullptr)
        return CrkQtTableViewHelper::GetRowHeaderText(table, row, text);
    *text = QStringToBSTR(item->text());
    return S_OK;
}

HRESULT CrkQtTableWidgetHelper::GetCellText(QTableWidget* object, int row, int column, BSTR* text)
{
    QTableWidget* table = nullptr;
    const HRESULT hr = CheckControl(object, table, text);
    if (FAILED(hr))
        return hr;
    QTableWidgetItem* item = table->item(row, column);
    if (item == nullptr)
        return CrkQtTableViewHelper::GetCellText(table, row, column, text);
    *text = QStringToBSTR(item->text());
    return S_OK;
}

// Writes the cell's item, or the model's display data of a cell without one. E_FAIL for a cell outside
// the model.
HRESULT CrkQtTableWidgetHelper::SetCellText(QTableWidget* object, int row, int column, BSTR text)
{
    QTableWidget* table = nullptr;
    const HRESULT hr = CheckControl(object, table);
    if (FAILED(hr))
        return hr;
    QTableWidgetItem* item = table->item(row, column);
    if (item == nullptr)
        return CrkQtTableViewHelper::SetCellText(table, row, column, text);
    const QString value = BSTRToQString(text);
    // The item is looked up again on the GUI thread: the table may have dropped it while the call waited.
    return RunOnWidgetThread(table, [table, row, column, item, &value] {
        if (table->item(row, column) != item)
            return false;
        item->setText(value);
        return true;
    });
}

// Cells and header sections are found alike with items or without.
HRESULT CrkQtTableWidgetHelper::GetCellRect(QTableView* table, int row, int column, int* x, int* y, int* width,
                                            int* height)
{
    return CrkQtTableViewHelper::GetCellRect(table, row, column, x, y, width, height);
}

// Brings the cell into view without selecting it. Column -1 stands for the row's first cell, row -1 for
// the column's first cell.
HRESULT CrkQtTableWidgetHelper::ScrollToCell(QWidget* object, int row, int column)
{
    QTableWidget* table = nullptr;
    const HRESULT hr = CheckControl(object, table);
    if (FAILED(hr))
        return hr;
    if (row >= table->rowCount() || column >= table->columnCount())
        return E_FAIL;
    int itemRow = row, itemColumn = column;
    if (column == -1 && row >= 0)
        itemColumn = 0;
    else if (row == -1 && column >= 0)
        itemRow = 0;
    if (QTableWidgetItem* item = table->item(itemRow, itemColumn))
        return RunOnWidgetThread(table, [table, itemRow, itemColumn, item] {
            if (table->item(itemRow, itemColumn) != item)
                return false;
            table->scrollToItem(item, QAbstractItemView::EnsureVisible);
            return true;
        });
    return CrkQtTableViewHelper::ScrollToCell(table, row, column);
}

HRESULT CrkQtTableWidgetHelper::GetItemCount(QWidget* object, int* count)
{
    return ReadControl(object, count, &QTableWidget::columnCount);
}
