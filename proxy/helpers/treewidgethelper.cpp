// The tree widget helper: the host names an item by its path (see qtutils/itempath.h) and hears back
// which level of the path matched nothing. Expanding waits until the tree confirms the new state;
// scrolling an item into view also brings its column into view. Every item is a QTreeWidgetItem, so
// none of the tree view helper's model-based members answers here.
//
// The reads find the item on the calling thread. The calls that act or measure do all their work on the
// tree in steps on its GUI thread (CTreeItemSteps), finding the item again at each step; between the
// steps the calling thread only waits, and afterwards it only writes out what the steps copied.
#include <QScrollBar>
#include <QTreeWidget>

#include "helpers/helperargs.h"
#include "helpers/itemviewhelpers.h"
#include "helpers/treeitemsteps.h"
#include "helpers/treewidgetlistener.h"
#include "kernel.h"
#include "qtutils/itempath.h"
#include "qtutils/nativewindow.h"
#include "qtutils/qtstrings.h"

namespace {

constexpr DWORD kConfirmMs = 3000;      // how long Expand waits for the tree to confirm
constexpr DWORD kConfirmPollMs = 50;
constexpr DWORD kScrollLoopMs = 1000;   // how long ScrollToItem keeps scrolling a cell that is not shown
constexpr DWORD kScrollPauseMs = 100;
constexpr int kVisibleTries = 5;        // how often EnsureItemVisible looks whether the cell shows
constexpr DWORD kVisiblePauseMs = 200;

// The control, the out pointers and the path's elements: the head of every path method.
template <class... Out>
HRESULT ReadPathCall(QTreeWidget* object, const VARIANT& path, QTreeWidget*& tree,
                     std::vector<ATL::CComVariant>& elements, int* failedLevel, Out*... out)
{
    const HRESULT hr = CheckControl(object, tree, failedLevel, out...);
    return FAILED(hr) ? hr : ReadItemPath(path, elements);
}

// A read's item, found on the calling thread.
template <class... Out>
HRESULT FindPathItem(QTreeWidget* object, const VARIANT& path, QTreeWidget*& tree, QTreeWidgetItem*& item,
                     int* failedLevel, Out*... out)
{
    std::vector<ATL::CComVariant> elements;
    const HRESULT hr = ReadPathCall(object, path, tree, elements, failedLevel, out...);
    if (FAILED(hr))
        return hr;
    item = FindTreeItem(tree, elements, failedLevel);
    return item != nullptr ? S_OK : E_FAIL;
}

// An acting call: act(steps) with the steps on the path's item; the failed level of their first look
// goes to the host when they are done.
template <class Act, class... Out>
HRESULT ActOnPathItem(QTreeWidget* object, const VARIANT& path, int* failedLevel, Act act, Out*... out)
{
    QTreeWidget* tree = nullptr;
    std::vector<ATL::CComVariant> elements;
    const HRESULT hr = ReadPathCall(object, path, tree, elements, failedLevel, out...);
    if (FAILED(hr))
        return hr;
    CTreeItemSteps steps(tree, std::move(elements));
    const HRESULT result = act(steps);
    *failedLevel = steps.FailedLevel();
    return result;
}

// The whole column's cell on the item's row in view-port coordinates (not only the indented text).
// On the tree's GUI thread.
QRect TreeCellRect(QTreeWidget* tree, QTreeWidgetItem* item, int column)
{
    const QRect row = tree->visualItemRect(item);
    return QRect(tree->columnViewportPosition(column), row.top(), tree->columnWidth(column), row.height());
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
HRESULT ScrollTreeItemIntoView(CTreeItemSteps& steps, int column)
{
    QTreeWidget* tree = steps.Tree();
    bool looping = false;
    QPoint corner;
    HRESULT hr = steps.Run([tree, column, &looping, &corner](QTreeWidgetItem* item) {
        QWidget* viewport = tree->viewport();
        looping = NativeWidgetOf(viewport) != nullptr && IsOnScreen(viewport);
        if (looping)
            corner = TreeCellRect(tree, item, column).bottomRight();
        else
            tree->scrollToItem(item, QAbstractItemView::EnsureVisible);
    });
    const DWORD start = GetTickCount();
    while (SUCCEEDED(hr) && looping && GetTickCount() - start < kScrollLoopMs) {
        bool overViewport = false;
        hr = steps.Run([tree, &corner, &overViewport](QTreeWidgetItem* item) {
            tree->scrollToItem(item, QAbstractItemView::EnsureVisible);
            overViewport = IsWidgetAt(tree->viewport(), corner);
        });
        if (overViewport)
            break;
        if (SUCCEEDED(hr))
            Sleep(kScrollPauseMs);
    }
    if (FAILED(hr))
        return hr;
    return steps.RunOnTree([tree, column] { ScrollColumnIntoView(tree, column); });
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
    HRESULT hr = S_OK;
    if (path.vt == VT_I4 && path.lVal == -1) {
        hr = CheckControl(object, tree, text, failedLevel);
        if (FAILED(hr))
            return hr;
        item = tree->headerItem();
        *failedLevel = -1;
    } else {
        hr = FindPathItem(object, path, tree, item, failedLevel, text);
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
// tree's animation; then the tree has 3 s to confirm the state: its signal for the item, or the item in
// that state when a look on the GUI thread finds it (at once when it already had it). A slot of the
// application may delete or rebuild the items while the tree expands: the item is then never touched
// again, only its signal confirms, and without one the call fails.
HRESULT CrkQtTreeWidgetHelper::Expand(QTreeWidget* object, VARIANT path, VARIANT_BOOL expand, int* failedLevel)
{
    const bool expanded = expand == VARIANT_TRUE;
    return ActOnPathItem(object, path, failedLevel, [expanded](CTreeItemSteps& steps) {
        QTreeWidget* tree = steps.Tree();
        // Made and deleted on the GUI thread, so that its slot never runs while it goes.
        TreeWidgetListener* listener = nullptr;
        bool confirmed = false;
        // On the GUI thread: whether the tree has confirmed; false when the item went unconfirmed.
        const auto look = [&steps, &listener, expanded, &confirmed] {
            if (listener->Signalled()) {
                confirmed = true;
                return true;
            }
            QTreeWidgetItem* item = steps.Item();
            if (item == nullptr)
                return false;
            confirmed = item->isExpanded() == expanded;
            return true;
        };
        HRESULT hr = steps.Run([tree, expanded, &listener, &look](QTreeWidgetItem* item) {
            const bool animated = tree->isAnimated();
            tree->setAnimated(false);
            listener = new TreeWidgetListener;
            listener->Watch(tree, item, expanded);
            if (expanded)
                tree->expandItem(item);
            else
                tree->collapseItem(item);
            tree->setAnimated(animated);
            return look();
        });
        for (DWORD waited = 0; SUCCEEDED(hr) && !confirmed && waited < kConfirmMs; waited += kConfirmPollMs) {
            Sleep(kConfirmPollMs);
            hr = steps.RunOnTree(look);
        }
        if (listener != nullptr)
            listener->deleteLater();
        if (FAILED(hr))
            return hr;
        return confirmed ? S_OK : E_FAIL;
    });
}

// The cell's rectangle, measured and mapped into the native window on the GUI thread. E_FAIL for a tree
// that is not on screen.
HRESULT CrkQtTreeWidgetHelper::GetItemRect(QTreeWidget* object, VARIANT path, int column, int* x, int* y,
                                           int* width, int* height, int* failedLevel)
{
    QRect cell;
    const HRESULT hr = ActOnPathItem(object, path, failedLevel, [column, &cell](CTreeItemSteps& steps) {
        QTreeWidget* tree = steps.Tree();
        return steps.Run([tree, column, &cell](QTreeWidgetItem* item) {
            if (!IsOnScreen(tree))
                return false;
            cell = MapRectToNativeWindow(tree->viewport(), TreeCellRect(tree, item, column));
            return true;
        });
    }, x, y, width, height);
    if (SUCCEEDED(hr))
        WriteRect(cell, x, y, width, height);
    return hr;
}

// Does not select, click or expand anything; S_OK also when the item did not come into view in time.
HRESULT CrkQtTreeWidgetHelper::ScrollToItem(QTreeWidget* object, VARIANT path, int column, int* failedLevel)
{
    return ActOnPathItem(object, path, failedLevel,
                         [column](CTreeItemSteps& steps) { return ScrollTreeItemIntoView(steps, column); });
}

// Scrolls without animation, then looks up to five times whether the centre of the cell shows; S_OK
// whether or not it came to show. A tree that is not on screen shows no cell: nothing to wait for.
HRESULT CrkQtTreeWidgetHelper::EnsureItemVisible(QTreeWidget* object, VARIANT path, int column, int* failedLevel)
{
    return ActOnPathItem(object, path, failedLevel, [column](CTreeItemSteps& steps) {
        QTreeWidget* tree = steps.Tree();
        bool wasAnimated = false;
        HRESULT hr = steps.Run([tree, &wasAnimated](QTreeWidgetItem*) {
            wasAnimated = tree->isAnimated();
            tree->setAnimated(false);
        });
        if (FAILED(hr))
            return hr;
        hr = ScrollTreeItemIntoView(steps, column);
        bool done = false;
        for (int tries = 0; SUCCEEDED(hr) && !done && tries < kVisibleTries; ++tries) {
            if (tries > 0)
                Sleep(kVisiblePauseMs);
            hr = steps.Run([tree, column, &done](QTreeWidgetItem* item) {
                QWidget* viewport = tree->viewport();
                if (viewport == nullptr || !IsOnScreen(viewport)) {
                    done = true;
                    return;
                }
                const QRect cell = TreeCellRect(tree, item, column);
                done = IsRectCentreVisible(viewport, cell.x(), cell.y(), cell.width(), cell.height());
            });
        }
        const HRESULT restored = steps.RunOnTree([tree, wasAnimated] { tree->setAnimated(wasAnimated); });
        return FAILED(hr) ? hr : restored;
    });
}

HRESULT CrkQtTreeWidgetHelper::GetItemCount(QWidget* object, int* count)
{
    return ReadControl(object, count, &QTreeWidget::columnCount);
}
