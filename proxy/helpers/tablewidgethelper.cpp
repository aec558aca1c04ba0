// The table widget helper: cells are QTableWidget cells; a cell without an item is looked up in the
// model under the table's root index. Row -1 or column -1 names a whole column or row where a method
// says so.
#include <QHeaderView>
#include <QTableWidget>

#include "helpers/helperargs.h"
#include "helpers/itemviewhelpers.h"
#include "helpers/nativewindow.h"
#include "helpers/widgetthread.h"
#include "objectmodel/qtstrings.h"

namespace {

// A header section's text: its header item's, else the header model's display text for the section at
// that visual position; null without either.
HRESULT GetHeaderText(QTableWidget* object, int section, Qt::Orientation orientation, BSTR* text)
{
    QTableWidget* table = nullptr;
    const HRESULT hr = CheckControl(object, table, text);
    if (FAILED(hr))
        return hr;
    *text = nullptr;
    const bool horizontal = orientation == Qt::Horizontal;
    QTableWidgetItem* item = horizontal ? table->horizontalHeaderItem(section) : table->verticalHeaderItem(section);
    if (item != nullptr) {
        *text = QStringToBSTR(item->text());
        return S_OK;
    }
    QHeaderView* header = horizontal ? table->horizontalHeader() : table->verticalHeader();
    if (header != nullptr && header->model() != nullptr)
        *text = QStringToBSTR(
            header->model()->headerData(header->logicalIndex(section), orientation, Qt::DisplayRole).toString());
    return S_OK;
}

// The rectangle of the header section at a visual position, in native-window coordinates: across the
// header's view port, along the section. E_FAIL, with every output -1, without the header or for a
// hidden or missing section.
HRESULT GetSectionRect(QHeaderView* header, int visualIndex, int* x, int* y, int* width, int* height)
{
    *x = *y = *width = *height = -1;
    if (header == nullptr)
        return E_FAIL;
    const int logical = header->logicalIndex(visualIndex);
    // Qt places a hidden section at its neighbour's position (with size 0) rather than at -1.
    if (header->sectionPosition(logical) == -1 || header->isSectionHidden(logical))
        return E_FAIL;
    QWidget* viewport = header->viewport();
    QRect section;
    if (header->orientation() == Qt::Vertical)
        section = QRect(viewport->x(), header->sectionViewportPosition(logical), viewport->width(),
                        header->sectionSize(logical));
    else
        section = QRect(header->sectionViewportPosition(logical), viewport->y(), header->sectionSize(logical),
                        viewport->height());
    QPoint corner = section.topLeft();
    MapToNativeWindow(viewport, corner);
    section.moveTopLeft(corner);
    WriteRect(section, x, y, width, height);
    return S_OK;
}

}  // namespace

HRESULT CrkQtTableWidgetHelper::GetRowCount(QTableWidget* object, int* count)
{
    QTableWidget* table = nullptr;
    const HRESULT hr = CheckControl(object, table, count);
    if (SUCCEEDED(hr))
        *count = table->rowCount();
    return hr;
}

HRESULT CrkQtTableWidgetHelper::GetColumnHeaderText(QTableWidget* table, int column, BSTR* text)
{
    return GetHeaderText(table, column, Qt::Horizontal, text);
}

HRESULT CrkQtTableWidgetHelper::GetRowHeaderText(QTableWidget* table, int row, BSTR* text)
{
    return GetHeaderText(table, row, Qt::Vertical, text);
}

HRESULT CrkQtTableWidgetHelper::GetCellText(QTableWidget* object, int row, int column, BSTR* text)
{
    QTableWidget* table = nullptr;
    const HRESULT hr = CheckControl(object, table, text);
    if (FAILED(hr))
        return hr;
    *text = nullptr;
    if (QTableWidgetItem* item = table->item(row, column))
        *text = QStringToBSTR(item->text());
    else if (table->model() != nullptr)
        *text = QStringToBSTR(GetItemCaption(table, row, column));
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
    const QString value = BSTRToQString(text);
    if (QTableWidgetItem* item = table->item(row, column))
        return RunOnWidgetThread(table, [item, &value] { item->setText(value); });
    if (table->model() == nullptr)
        return E_FAIL;
    return SetItemCaption(table, row, column, value);
}

// Row r with column -1: the row's header section; row -1 with column c: the column's header section;
// anything else: the cell's rectangle as the table lays it out (width and height 0 at the view port's
// origin for a cell that does not exist).
HRESULT CrkQtTableWidgetHelper::GetCellRect(QTableView* object, int row, int column, int* x, int* y, int* width,
                                            int* height)
{
    QTableView* table = nullptr;
    HRESULT hr = CheckControl(object, table, x, y, width, height);
    if (FAILED(hr))
        return hr;
    if (column == -1 && row >= 0)
        return GetSectionRect(table->verticalHeader(), row, x, y, width, height);
    if (row == -1 && column >= 0)
        return GetSectionRect(table->horizontalHeader(), column, x, y, width, height);
    if (table->model() == nullptr)
        return E_FAIL;
    QRect rect;
    hr = GetVisualRect(table, row, column, &rect);
    if (FAILED(hr))
        return hr;
    QPoint corner = rect.topLeft();
    MapToNativeWindow(table->viewport(), corner);
    rect.moveTopLeft(corner);
    WriteRect(rect, x, y, width, height);
    return S_OK;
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
        return RunOnWidgetThread(table, [table, item] { table->scrollToItem(item, QAbstractItemView::EnsureVisible); });
    if (table->model() == nullptr)
        return E_FAIL;
    return ScrollToIndex(table, row, column);
}

HRESULT CrkQtTableWidgetHelper::GetItemCount(QWidget* object, int* count)
{
    QTableWidget* table = nullptr;
    const HRESULT hr = CheckControl(object, table, count);
    if (SUCCEEDED(hr))
        *count = table->columnCount();
    return hr;
}

HRESULT CrkQtTableWidgetHelper::SelectAll(QWidget* table, VARIANT_BOOL all)
{
    return SelectAllOnGuiThread(table, all == VARIANT_TRUE);
}

HRESULT CrkQtTableWidgetHelper::GetViewPort(QWidget* object, int kind, QWidget** viewport)
{
    if (viewport == nullptr)
        return E_POINTER;
    *viewport = nullptr;
    QTableView* table = qobject_cast<QTableView*>(object);
    if (table == nullptr || kind < 0 || kind > 2)
        return E_INVALIDARG;
    QAbstractScrollArea* area = table;
    if (kind != 0)
        area = kind == 1 ? static_cast<QAbstractScrollArea*>(table->verticalHeader()) : table->horizontalHeader();
    if (area != nullptr)
        *viewport = area->viewport();
    return S_OK;
}
