// The table view helper: cells are the model's cells under the table's root index; the header texts
// come from the header's model. The table widget helper comes here for a place without an item.
#include <QHeaderView>
#include <QTableWidget>

#include "helpers/helperargs.h"
#include "helpers/itemviewhelpers.h"
#include "qtutils/nativewindow.h"
#include "qtutils/widgetthread.h"
#include "qtutils/qtstrings.h"

namespace {

// The header model's display text of the section at a visual position of the header; null without
// the header or its model.
HRESULT GetHeaderText(QTableWidget* object, int section, Qt::Orientation orientation, BSTR* text)
{
    return ReadControl<QTableView>(object, text, [section, orientation](QTableView* table) {
        QHeaderView* header = orientation == Qt::Horizontal ? table->horizontalHeader() : table->verticalHeader();
        if (header == nullptr || header->model() == nullptr)
            return QString();
        return header->model()->headerData(header->logicalIndex(section), orientation, Qt::DisplayRole).toString();
    });
}

// The rectangle of the header section at a visual position, in native-window coordinates: across the
// header's view port, along the section. E_FAIL, with every output -1, without the header, for a header
// that is not on screen or for a hidden or missing section.
HRESULT GetSectionRect(QHeaderView* header, int visualIndex, int* x, int* y, int* width, int* height)
{
    *x = *y = *width = *height = -1;
    if (header == nullptr || !IsOnScreen(header->viewport()))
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
    WriteRect(MapRectToNativeWindow(viewport, section), x, y, width, height);
    return S_OK;
}

}  // namespace

HRESULT CrkQtTableViewHelper::GetRowCount(QTableWidget* object, int* count)
{
    return ReadControl<QTableView>(object, count, [](QTableView* table) {
        return table->model() != nullptr ? table->model()->rowCount(table->rootIndex()) : 0;
    });
}

HRESULT CrkQtTableViewHelper::GetColumnHeaderText(QTableWidget* table, int column, BSTR* text)
{
    return GetHeaderText(table, column, Qt::Horizontal, text);
}

HRESULT CrkQtTableViewHelper::GetRowHeaderText(QTableWidget* table, int row, BSTR* text)
{
    return GetHeaderText(table, row, Qt::Vertical, text);
}

// A null text without a model or for a cell outside it.
HRESULT CrkQtTableViewHelper::GetCellText(QTableWidget* object, int row, int column, BSTR* text)
{
    return ReadControl<QTableView>(object, text, [this, row, column](QTableView* table) {
        return table->model() != nullptr ? GetItemCaption(table, row, column) : QString();
    });
}

// Writes the cell's display data; E_FAIL without a model or for a cell outside it.
HRESULT CrkQtTableViewHelper::SetCellText(QTableWidget* object, int row, int column, BSTR text)
{
    QTableView* table = nullptr;
    const HRESULT hr = CheckControl(object, table);
    if (FAILED(hr))
        return hr;
    if (table->model() == nullptr)
        return E_FAIL;
    return SetItemCaption(table, row, column, BSTRToQString(text));
}

// Row r with column -1: the row's header section; row -1 with column c: the column's header section;
// anything else: the cell's rectangle as the table lays it out (width and height 0 at the view port's
// origin for a cell that does not exist).
HRESULT CrkQtTableViewHelper::GetCellRect(QTableView* object, int row, int column, int* x, int* y, int* width,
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
    hr = GetVisualRect(table, row, column, &rect, QModelIndex(), RectOrigin::NativeWindow);
    if (SUCCEEDED(hr))
        WriteRect(rect, x, y, width, height);
    return hr;
}

// Brings the cell into view without selecting it; row -1 or column -1 stands for 0. E_FAIL without a
// model or for a row or column beyond the model's.
HRESULT CrkQtTableViewHelper::ScrollToCell(QWidget* object, int row, int column)
{
    QTableView* table = nullptr;
    const HRESULT hr = CheckControl(object, table);
    if (FAILED(hr))
        return hr;
    const QAbstractItemModel* model = table->model();
    if (model == nullptr || row >= model->rowCount(table->rootIndex()) ||
        column >= model->columnCount(table->rootIndex()))
        return E_FAIL;
    return ScrollToIndex(table, row, column);
}

HRESULT CrkQtTableViewHelper::GetItemCount(QWidget* object, int* count)
{
    return ReadControl<QTableView>(object, count, [](QTableView* table) {
        return table->model() != nullptr ? table->model()->columnCount(table->rootIndex()) : 0;
    });
}

// Only VARIANT_TRUE selects all; any other value clears.
HRESULT CrkQtTableViewHelper::SelectAll(QWidget* table, VARIANT_BOOL all)
{
    if (const HRESULT hr = CheckClass<QTableView>(table); FAILED(hr))
        return hr;
    return SelectAllOnGuiThread(table, all == VARIANT_TRUE);
}

HRESULT CrkQtTableViewHelper::GetViewPort(QWidget* object, int kind, QWidget** viewport)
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
