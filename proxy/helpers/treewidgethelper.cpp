// The tree widget helper: the host names an item by its path (see qtutils/itempath.h) and hears back
// which level of the path matched nothing. Expanding waits until the tree confirms the new state;
// scrolling an item into view also brings its column into view. Every item is a QTreeWidgetItem, so
// none of the tree view helper's model-based members answers here.
#include <QScrollBar>
#include <QTreeWidget>

#include "helpers/treewidgetlistener.h"
#include "helpers/helperargs.h"
#include "qtutils/itempath.h"
#include "helpers/itemviewhelpers.h"
#include "qtutils/nativewindow.h"
#include "qtutils/widgetthread.h"
#include "kernel.h"
#include "qtutils/qtstrings.h"

namespace {

constexpr int kConfirmMs = 3000;        // how long Expand waits for the tree to confirm
constexpr DWORD kScrollLoopMs = 1000;   // how long ScrollToItem keeps scrolling a cell that is not shown
constexpr DWORD kScrollPauseMs = 100;
constexpr int kVisibleTries = 5;        // how often EnsureItemVisible looks whether the cell shows
constexpr DWORD kVisiblePauseMs = 200;

// The child named by one path element: VT_I4 is the child's index, VT_BSTR its exact column-0 text ("[2]"
// is a text like any other); null for no such child or another element type.
QTreeWidgetItem* FindTreeChild(QTreeWidgetItem* item, const VARIANT& element)
{
    if (element.vt == VT_I4)
        return element.lVal >= 0 && element.lVal < item->childCount() ? item->child(element.lVal) : nullptr;
    if (element.vt != VT_BSTR)
        return nullptr;
    const QString text = BSTRToQString(element.bstrVal);
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->text(0) == text)
            return item->child(i);
    return nullptr;
}

// The item the path names (an empty path: the invisible root item). E_FAIL with failedLevel the
// position of the first element that matched nothing; E_INVALIDARG for a path that is not an array of
// VARIANTs.
HRESULT FindTreeItem(QTreeWidget* tree, const VARIANT& path, QTreeWidgetItem** item, int* failedLevel)
{
    std::vector<ATL::CComVariant> elements;
    const HRESULT hr = ReadItemPath(path, elements);
    if (FAILED(hr))
        return hr;
    QTreeWidgetItem* current = tree->invisibleRootItem();
    for (size_t level = 0; level < elements.size(); ++level) {
        current = FindTreeChild(current, elements[level]);
        if (current == nullptr) {
            *failedLevel = static_cast<int>(level);
            return E_FAIL;
        }
    }
    *failedLevel = -1;
    *item = current;
    return S_OK;
}

// The head of every path method: the tree, the out pointers and the item.
template <class... Out>
HRESULT FindPathItem(QTreeWidget* object, const VARIANT& path, QTreeWidget*& tree, QTreeWidgetItem*& item,
                     int* failedLevel, Out*... out)
{
    const HRESULT hr = CheckControl(object, tree, failedLevel, out...);
    return FAILED(hr) ? hr : FindTreeItem(tree, path, &item, failedLevel);
}

// On the tree's GUI thread: whether the path still names the item that the calling thread found for it.
// The application may remove the item while a request waits; a request whose item is gone touches
// nothing of it and answers E_FAIL.
bool StillNamed(QTreeWidget* tree, const VARIANT& path, const QTreeWidgetItem* item)
{
    QTreeWidgetItem* found = nullptr;
    int failedLevel = -1;
    return SUCCEEDED(FindTreeItem(tree, path, &found, &failedLevel)) && found == item;
}

// The whole column's cell on the item's row in view-port coordinates (not only the indented text).
// On the tree's GUI thread.
QRect TreeCellRect(QTreeWidget* tree, QTreeWidgetItem* item, int column)
{
    const QRect row = tree->visualItemRect(item);
    return QRect(tree->columnViewportPosition(column), row.top(), tree->columnWidth(column), row.height());
}

HRESULT GetTreeCellRect(QTreeWidget* tree, const VARIANT& path, QTreeWidgetItem* item, int column, QRect* rect)
{
    return RunOnWidgetThread(tree, [tree, &path, item, column, rect] {
        if (!StillNamed(tree, path, item))
            return false;
        *rect = TreeCellRect(tree, item, column);
        return true;
    });
}

// Scrolls horizontally until the column shows: a column that starts left of the view port moves to its
// left edge; one that sticks out on the right moves until its right edge meets the view port's, or its
// left edge the view port's left edge when it is at least as wide. On the tree's GUI thread.
void ScrollColumnIntoView(QTreeWidget* tree, int column)
{
    const int position = tree->columnViewportPosition(column);
    QScrollBar* bar = tree->horizontalScrollBar();
    if (bar == nullptr || position == 0)
        return;
    if (position < 0) {
        bar->setValue(bar->value() + position);
        return;
    }
    const int width = tree->viewport()->width();
    const int overhang = position + qMin(tree->columnWidth(column), width) - width;
    if (overhang > 0)
        bar->setValue(bar->value() + overhang);
}

// Scrolls the item into view, again and again for up to a second while the cell's bottom-right corner
// (where it was before scrolling) is not over the view port, then brings the column into view. A tree
// that is not on screen is scrolled once: nothing of it can come to show over the view port.
HRESULT ScrollTreeItemIntoView(QTreeWidget* tree, const VARIANT& path, QTreeWidgetItem* item, int column)
{
    QWidget* viewport = tree->viewport();
    if (NativeWidgetOf(viewport) == nullptr || !IsOnScreen(viewport))
        return RunOnWidgetThread(tree, [tree, &path, item, column] {
            if (!StillNamed(tree, path, item))
                return false;
            tree->scrollToItem(item, QAbstractItemView::EnsureVisible);
            ScrollColumnIntoView(tree, column);
            return true;
        });
    QRect cell;
    HRESULT hr = GetTreeCellRect(tree, path, item, column, &cell);
    if (FAILED(hr))
        return hr;
    const QPoint corner = cell.bottomRight();
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kScrollLoopMs) {
        bool overViewport = false;
        hr = RunOnWidgetThread(tree, [tree, &path, item, viewport, &corner, &overViewport] {
            if (!StillNamed(tree, path, item))
                return false;
            tree->scrollToItem(item, QAbstractItemView::EnsureVisible);
            overViewport = IsWidgetAt(viewport, corner);
            return true;
        });
        if (FAILED(hr))
            return hr;
        if (overViewport)
            break;
        Sleep(kScrollPauseMs);
    }
    return RunOnWidgetThread(tree, [tree, column] { ScrollColumnIntoView(tree, column); });
}

// Switches the tree's animation off, or back to a value, on its GUI thread.
HRESULT SetAnimated(QTreeWidget* tree, bool animated, bool* wasAnimated)
{
    return RunOnWidgetThread(tree, [tree, animated, wasAnimated] {
        if (wasAnimated != nullptr)
            *wasAnimated = tree->isAnimated();
        tree->setAnimated(animated);
    });
}

}  // namespace

HRESULT CrkQtTreeWidgetHelper::GetChildCount(QTreeWidget* object, VARIANT path, int* count, int* failedLevel)
{
    QTreeWidget* tree = nullptr;
    QTreeWidgetItem* item = nullptr;
    const HRESULT hr = FindPathItem(object, path, tree, item, failedLevel, count);
    if (SUCCEEDED(hr))
        *count = item->childCount();
    return hr;
}

// The path VT_I4 -1 (not in an array) names the header.
HRESULT CrkQtTreeWidgetHelper::GetItemText(QTreeWidget* object, VARIANT path, int column, BSTR* text,
                                           int* failedLevel)
{
    QTreeWidget* tree = nullptr;
    QTreeWidgetItem* item = nullptr;
    HRESULT hr = CheckControl(object, tree, text, failedLevel);
    if (FAILED(hr))
        return hr;
    if (path.vt == VT_I4 && path.lVal == -1) {
        item = tree->headerItem();
        *failedLevel = -1;
    } else {
        hr = FindTreeItem(tree, path, &item, failedLevel);
        if (FAILED(hr))
            return hr;
    }
    *text = item != nullptr ? QStringToBSTR(item->text(column)) : nullptr;
    return S_OK;
}

HRESULT CrkQtTreeWidgetHelper::IsExpanded(QTreeWidget* object, VARIANT path, VARIANT_BOOL* expanded,
                                          int* failedLevel)
{
    QTreeWidget* tree = nullptr;
    QTreeWidgetItem* item = nullptr;
    const HRESULT hr = FindPathItem(object, path, tree, item, failedLevel, expanded);
    if (SUCCEEDED(hr))
        *expanded = ToVariantBool(item->treeWidget() != nullptr && item->isExpanded());
    return hr;
}

HRESULT CrkQtTreeWidgetHelper::IsSelected(QTreeWidget* object, VARIANT path, VARIANT_BOOL* selected,
                                          int* failedLevel)
{
    QTreeWidget* tree = nullptr;
    QTreeWidgetItem* item = nullptr;
    const HRESULT hr = FindPathItem(object, path, tree, item, failedLevel, selected);
    if (SUCCEEDED(hr))
        *selected = ToVariantBool(item->treeWidget() != nullptr && item->isSelected());
    return hr;
}

// An item under a collapsed parent is not hidden: only its own hidden flag counts.
HRESULT CrkQtTreeWidgetHelper::IsNotHidden(QTreeWidget* object, VARIANT path, VARIANT_BOOL* shown, int* failedLevel)
{
    QTreeWidget* tree = nullptr;
    QTreeWidgetItem* item = nullptr;
    const HRESULT hr = FindPathItem(object, path, tree, item, failedLevel, shown);
    if (SUCCEEDED(hr))
        *shown = ToVariantBool(item->treeWidget() == nullptr || !item->isHidden());
    return hr;
}

// Only VARIANT_TRUE expands; any other value collapses. The change runs on the GUI thread without the
// tree's animation; then the tree has 3 s to confirm the state (at once when it already had it).
HRESULT CrkQtTreeWidgetHelper::Expand(QTreeWidget* object, VARIANT path, VARIANT_BOOL expand, int* failedLevel)
{
    QTreeWidget* tree = nullptr;
    QTreeWidgetItem* item = nullptr;
    HRESULT hr = FindPathItem(object, path, tree, item, failedLevel);
    if (FAILED(hr))
        return hr;
    const bool expanded = expand == VARIANT_TRUE;
    // Made and deleted on the GUI thread, so that its slot never runs while it goes.
    TreeWidgetListener* listener = nullptr;
    hr = RunOnWidgetThread(tree, [tree, &path, item, expanded, &listener] {
        if (!StillNamed(tree, path, item))
            return false;
        const bool animated = tree->isAnimated();
        tree->setAnimated(false);
        listener = new TreeWidgetListener;
        listener->Watch(tree, item, expanded);
        if (expanded)
            tree->expandItem(item);
        else
            tree->collapseItem(item);
        tree->setAnimated(animated);
        return true;
    });
    const bool confirmed = SUCCEEDED(hr) && listener->Wait(kConfirmMs);
    if (listener != nullptr)
        listener->deleteLater();
    if (FAILED(hr))
        return hr;
    return confirmed ? S_OK : E_FAIL;
}

HRESULT CrkQtTreeWidgetHelper::GetItemRect(QTreeWidget* object, VARIANT path, int column, int* x, int* y,
                                           int* width, int* height, int* failedLevel)
{
    QTreeWidget* tree = nullptr;
    QTreeWidgetItem* item = nullptr;
    HRESULT hr = FindPathItem(object, path, tree, item, failedLevel, x, y, width, height);
    if (FAILED(hr))
        return hr;
    if (!IsOnScreen(tree))
        return E_FAIL;
    QRect cell;
    hr = GetTreeCellRect(tree, path, item, column, &cell);
    if (FAILED(hr))
        return hr;
    QPoint corner = cell.topLeft();
    MapToNativeWindow(tree->viewport(), corner);
    cell.moveTopLeft(corner);
    WriteRect(cell, x, y, width, height);
    return S_OK;
}

// Does not select, click or expand anything; S_OK also when the item did not come into view in time.
HRESULT CrkQtTreeWidgetHelper::ScrollToItem(QTreeWidget* object, VARIANT path, int column, int* failedLevel)
{
    QTreeWidget* tree = nullptr;
    QTreeWidgetItem* item = nullptr;
    const HRESULT hr = FindPathItem(object, path, tree, item, failedLevel);
    return FAILED(hr) ? hr : ScrollTreeItemIntoView(tree, path, item, column);
}

// Scrolls without animation, then looks up to five times whether the centre of the cell shows; S_OK
// whether or not it came to show.
HRESULT CrkQtTreeWidgetHelper::EnsureItemVisible(QTreeWidget* object, VARIANT path, int column, int* failedLevel)
{
    QTreeWidget* tree = nullptr;
    QTreeWidgetItem* item = nullptr;
    HRESULT hr = FindPathItem(object, path, tree, item, failedLevel);
    if (FAILED(hr))
        return hr;
    bool wasAnimated = false;
    hr = SetAnimated(tree, false, &wasAnimated);
    if (FAILED(hr))
        return hr;
    hr = ScrollTreeItemIntoView(tree, path, item, column);
    // A tree that is not on screen shows no cell: nothing to wait for.
    const bool onScreen = IsOnScreen(tree->viewport());
    for (int tries = 0; SUCCEEDED(hr) && onScreen && tries < kVisibleTries; ++tries) {
        if (tries > 0)
            Sleep(kVisiblePauseMs);
        bool shown = false;
        hr = RunOnWidgetThread(tree, [tree, &path, item, column, &shown] {
            if (!StillNamed(tree, path, item))
                return false;
            const QRect cell = TreeCellRect(tree, item, column);
            QWidget* viewport = tree->viewport();
            shown = viewport != nullptr &&
                    IsRectCentreVisible(viewport, cell.x(), cell.y(), cell.width(), cell.height());
            return true;
        });
        if (shown)
            break;
    }
    const HRESULT restored = SetAnimated(tree, wasAnimated, nullptr);
    return FAILED(hr) ? hr : restored;
}

HRESULT CrkQtTreeWidgetHelper::GetItemCount(QWidget* object, int* count)
{
    return ReadControl(object, count, &QTreeWidget::columnCount);
}
