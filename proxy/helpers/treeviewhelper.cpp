// The tree view helper: the host names an item by its path (see qtutils/itempath.h), which is looked up
// in the view's model from its root index; the host hears back which level of the path matched
// nothing. The view's root index itself (the empty path) is no row of the view, as the invisible root
// item of a tree widget is none: it has children, but no text, selection or rectangle.
#include <QHeaderView>
#include <QTreeWidget>

#include "helpers/helperargs.h"
#include "qtutils/itempath.h"
#include "helpers/itemviewhelpers.h"
#include "qtutils/widgetthread.h"
#include "qtutils/qtstrings.h"

namespace {

// The child of parent that one path element names: VT_I4 is the child's row, VT_BSTR the exact display
// text of its column 0 ("[2]" is a text like any other); an invalid index for no such child or another
// element type.
QModelIndex FindModelChild(QAbstractItemView* view, const QModelIndex& parent, const VARIANT& element)
{
    const QAbstractItemModel* model = view->model();
    const int rows = model->rowCount(parent);
    if (element.vt == VT_I4)
        return element.lVal >= 0 && element.lVal < rows ? model->index(element.lVal, 0, parent) : QModelIndex();
    if (element.vt != VT_BSTR)
        return {};
    const QString text = BSTRToQString(element.bstrVal);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = model->index(row, 0, parent);
        if (child.isValid() && CAbstractItemViewHelper::GetIndexText(view, child) == text)
            return child;
    }
    return {};
}

// The head of every path method: the view, the out pointers and the index the path names.
template <class... Out>
HRESULT FindPathIndex(QTreeWidget* object, const VARIANT& path, QTreeView*& view, QModelIndex& index,
                      int* failedLevel, Out*... out)
{
    HRESULT hr = CheckControl(object, view, failedLevel, out...);
    if (FAILED(hr))
        return hr;
    std::vector<ATL::CComVariant> elements;
    hr = ReadItemPath(path, elements);
    return FAILED(hr) ? hr : CrkQtTreeViewHelper::FindModelIndex(view, elements, &index, failedLevel);
}

// Where an index lies, as the model-side operations take it: its row under its parent. The view's root
// index gives row -1, which names no cell.
struct Place {
    int row;
    QModelIndex parent;
};

Place PlaceOf(QAbstractItemView* view, const QModelIndex& index)
{
    if (index == view->rootIndex())
        return {-1, QModelIndex()};
    return {index.row(), index.parent()};
}

}  // namespace

QModelIndex CrkQtTreeViewHelper::GetModelIndex(QAbstractItemView* view, int row, int column,
                                               const QModelIndex& parent) const
{
    if (IsValidIndex(parent))
        return parent.model()->index(row, column, parent);
    return CAbstractItemViewHelper::GetModelIndex(view, row, column, parent);
}

HRESULT CrkQtTreeViewHelper::FindModelIndex(QAbstractItemView* view, const std::vector<ATL::CComVariant>& path,
                                            QModelIndex* index, int* failedLevel)
{
    if (view->model() == nullptr) {
        *failedLevel = 0;
        return E_FAIL;
    }
    QModelIndex current = view->rootIndex();
    for (size_t level = 0; level < path.size(); ++level) {
        current = FindModelChild(view, current, path[level]);
        if (!current.isValid()) {
            *failedLevel = static_cast<int>(level);
            return E_FAIL;
        }
    }
    *failedLevel = -1;
    *index = current;
    return S_OK;
}

QModelIndex CrkQtTreeViewHelper::TreeWidgetItemIndex(QTreeWidget* tree, QTreeWidgetItem* item)
{
    if (item == nullptr || item->treeWidget() != tree || tree->model() == nullptr)
        return {};
    // The rows from the item up to its top-level item, then the indexes down from the root: one step per
    // level, so that no depth of the tree can exhaust the stack.
    std::vector<int> rows;
    for (QTreeWidgetItem* level = item; level != nullptr; level = level->parent()) {
        QTreeWidgetItem* parent = level->parent();
        const int row = (parent != nullptr ? parent : tree->invisibleRootItem())->indexOfChild(level);
        if (row < 0)
            return {};
        rows.push_back(row);
    }
    QModelIndex index;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        index = tree->model()->index(*row, 0, index);
    return index;
}

HRESULT CrkQtTreeViewHelper::GetChildCount(QTreeWidget* object, VARIANT path, int* count, int* failedLevel)
{
    QTreeView* view = nullptr;
    QModelIndex index;
    const HRESULT hr = FindPathIndex(object, path, view, index, failedLevel, count);
    if (SUCCEEDED(hr))
        *count = view->model()->rowCount(index);
    return hr;
}

// A path whose first element is VT_I4 -1 names the header: the model's header text of the column (null
// for a column the model does not have).
HRESULT CrkQtTreeViewHelper::GetItemText(QTreeWidget* object, VARIANT path, int column, BSTR* text,
                                         int* failedLevel)
{
    QTreeView* view = nullptr;
    HRESULT hr = CheckControl(object, view, text, failedLevel);
    if (FAILED(hr))
        return hr;
    std::vector<ATL::CComVariant> elements;
    hr = ReadItemPath(path, elements);
    if (FAILED(hr))
        return hr;
    const QAbstractItemModel* model = view->model();
    if (model != nullptr && !elements.empty() && elements.front().vt == VT_I4 && elements.front().lVal == -1) {
        *failedLevel = -1;
        const bool hasColumn = column >= 0 && column < model->columnCount(view->rootIndex());
        *text = hasColumn ? QStringToBSTR(VariantToText(model->headerData(column, Qt::Horizontal, Qt::DisplayRole)))
                          : nullptr;
        return S_OK;
    }
    QModelIndex index;
    hr = FindModelIndex(view, elements, &index, failedLevel);
    if (FAILED(hr))
        return hr;
    const Place place = PlaceOf(view, index);
    *text = QStringToBSTR(GetItemCaption(view, place.row, column, place.parent));
    return S_OK;
}

HRESULT CrkQtTreeViewHelper::IsExpanded(QTreeWidget* object, VARIANT path, VARIANT_BOOL* expanded, int* failedLevel)
{
    QTreeView* view = nullptr;
    QModelIndex index;
    const HRESULT hr = FindPathIndex(object, path, view, index, failedLevel, expanded);
    if (SUCCEEDED(hr))
        *expanded = ToVariantBool(PlaceOf(view, index).row >= 0 && view->isExpanded(index));
    return hr;
}

HRESULT CrkQtTreeViewHelper::IsSelected(QTreeWidget* object, VARIANT path, VARIANT_BOOL* selected, int* failedLevel)
{
    QTreeView* view = nullptr;
    QModelIndex index;
    const HRESULT hr = FindPathIndex(object, path, view, index, failedLevel, selected);
    if (FAILED(hr))
        return hr;
    const Place place = PlaceOf(view, index);
    *selected = ToVariantBool(IsIndexSelected(view, place.row, 0, place.parent));
    return S_OK;
}

// An item under a collapsed parent is not hidden: only its own row's hidden flag counts.
HRESULT CrkQtTreeViewHelper::IsNotHidden(QTreeWidget* object, VARIANT path, VARIANT_BOOL* shown, int* failedLevel)
{
    QTreeView* view = nullptr;
    QModelIndex index;
    const HRESULT hr = FindPathIndex(object, path, view, index, failedLevel, shown);
    if (FAILED(hr))
        return hr;
    const Place place = PlaceOf(view, index);
    *shown = ToVariantBool(!view->isRowHidden(place.row, place.parent));
    return S_OK;
}

// Only VARIANT_TRUE expands; any other value collapses. The change runs on the view's GUI thread; the
// call does not wait for the view to show it. The root has nothing to expand.
HRESULT CrkQtTreeViewHelper::Expand(QTreeWidget* object, VARIANT path, VARIANT_BOOL expand, int* failedLevel)
{
    QTreeView* view = nullptr;
    QModelIndex index;
    const HRESULT hr = FindPathIndex(object, path, view, index, failedLevel);
    if (FAILED(hr) || PlaceOf(view, index).row < 0)
        return hr;
    const bool expanded = expand == VARIANT_TRUE;
    return RunOnViewIndex(view, index,
                          [view, expanded](const QModelIndex& found) { view->setExpanded(found, expanded); });
}

// The item's cell in the column as the view lays it out, in view-port coordinates; (0, 0, 0, 0) for an
// item the view does not show and for the root.
HRESULT CrkQtTreeViewHelper::GetItemRect(QTreeWidget* object, VARIANT path, int column, int* x, int* y, int* width,
                                         int* height, int* failedLevel)
{
    QTreeView* view = nullptr;
    QModelIndex index;
    HRESULT hr = FindPathIndex(object, path, view, index, failedLevel, x, y, width, height);
    if (FAILED(hr))
        return hr;
    const Place place = PlaceOf(view, index);
    QRect rect;
    hr = GetVisualRect(view, place.row, column, &rect, place.parent);
    if (SUCCEEDED(hr))
        WriteRect(rect, x, y, width, height);
    return hr;
}

// Expands the item's parent, then scrolls the item's cell in the column into view once, both in one
// step on the GUI thread; selects nothing. The root stands for the first top-level row.
HRESULT CrkQtTreeViewHelper::ScrollToItem(QTreeWidget* object, VARIANT path, int column, int* failedLevel)
{
    QTreeView* view = nullptr;
    QModelIndex index;
    const HRESULT hr = FindPathIndex(object, path, view, index, failedLevel);
    if (FAILED(hr))
        return hr;
    const Place place = PlaceOf(view, index);
    const bool expandParent = place.parent.isValid();
    const QModelIndex cell = GetScrollIndex(view, place.row, column, place.parent);
    const bool scroll = IsValidIndex(cell);
    if (!expandParent && !scroll)
        return S_OK;
    const CQueuedIndex queuedParent(place.parent), queuedCell(cell);
    return RunOnWidgetThread(view, [view, expandParent, scroll, &queuedParent, &queuedCell] {
        if (expandParent) {
            const QModelIndex found = queuedParent.Find(view);
            if (!found.isValid())
                return false;
            view->setExpanded(found, true);
        }
        if (scroll) {
            const QModelIndex found = queuedCell.Find(view);
            if (!found.isValid())
                return false;
            view->scrollTo(found, QAbstractItemView::EnsureVisible);
        }
        return true;
    });
}

// The same as ScrollToItem: the view brings the cell into view in one step.
HRESULT CrkQtTreeViewHelper::EnsureItemVisible(QTreeWidget* tree, VARIANT path, int column, int* failedLevel)
{
    return CrkQtTreeViewHelper::ScrollToItem(tree, path, column, failedLevel);
}

HRESULT CrkQtTreeViewHelper::GetItemCount(QWidget* object, int* count)
{
    return ReadControl<QTreeView>(object, count, [](QTreeView* view) {
        return view->header() != nullptr ? view->header()->count() : 0;
    });
}

// Any non-zero value selects all.
HRESULT CrkQtTreeViewHelper::SelectAll(QWidget* tree, VARIANT_BOOL all)
{
    if (const HRESULT hr = CheckClass<QTreeView>(tree); FAILED(hr))
        return hr;
    return SelectAllOnGuiThread(tree, all != VARIANT_FALSE);
}

HRESULT CrkQtTreeViewHelper::GetViewPort(QWidget* tree, int kind, QWidget** viewport)
{
    if (viewport != nullptr)
        *viewport = nullptr;
    if (const HRESULT hr = CheckClass<QTreeView>(tree, viewport); FAILED(hr))
        return hr;
    return GetOwnViewPort(tree, kind, viewport);
}
