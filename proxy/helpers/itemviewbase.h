// CAbstractItemViewHelper: the model side of the list, table and tree helpers. They address an item
// through its widget item first and come here when there is none: the item is then a model index of the
// view's model, taken under the view's root index.
//
// Threading: text reads and the selection test run on the calling thread, like the host's other reads;
// the caption write, the rectangle (with the on-screen check and the mapping) and the scrolling run on
// the view's GUI thread, where the model and the view expect their changes (their signals reach the
// view directly there); the cell is looked up again there (CQueuedIndex), and one that went while the
// request waited gives E_FAIL.
#pragma once

#include <utility>
#include <vector>

#include <QAbstractItemView>
#include <QModelIndex>
#include <QRect>
#include <QString>
#include <QVariant>

#include "qtutils/widgetthread.h"
#include "wintypes.h"

// A model index that a request carries to the view's GUI thread. The calling thread finds the index;
// while the request waits, the application may remove its row or clear, reset or replace the model, so
// the GUI thread never uses the index as it was found: Find looks it up again there, from the model's
// top through the row and column the index and each of its parents had, and gives it only when the
// view's model still has that same index there.
class CQueuedIndex {
public:
    explicit CQueuedIndex(const QModelIndex& index);  // on the calling thread
    // On the view's GUI thread: the index, or an invalid index when it is gone.
    QModelIndex Find(const QAbstractItemView* view) const;

private:
    QModelIndex m_index;                        // only compared with what is found, never followed
    std::vector<std::pair<int, int>> m_places;  // row and column at each level, the top level first
};

// Runs action(index) on the view's GUI thread with the index found there again (CQueuedIndex): E_FAIL
// when it is gone by then, else RunOnWidgetThread's answer.
template <class Action>
HRESULT RunOnViewIndex(QAbstractItemView* view, const QModelIndex& index, Action&& action)
{
    const CQueuedIndex queued(index);
    return RunOnWidgetThread(view, [view, &queued, &action] {
        const QModelIndex found = queued.Find(view);
        if (!found.isValid())
            return false;
        action(found);
        return true;
    });
}

class CAbstractItemViewHelper {
public:
    virtual ~CAbstractItemViewHelper() = default;

    // A row and a column of at least 0 in a model (QModelIndex::isValid).
    virtual bool IsValidIndex(const QModelIndex& index) const;
    // The view model's index of row and column under parent, or under the view's root index when
    // parent is not valid; an invalid index when the view has no model or there is no such cell.
    virtual QModelIndex GetModelIndex(QAbstractItemView* view, int row, int column,
                                      const QModelIndex& parent) const;

    static QString VariantToText(const QVariant& value);
    // The index's display text.
    static QString GetIndexText(QAbstractItemView* view, const QModelIndex& index);

    // The display text of the cell; a null string when there is no such cell.
    QString GetItemCaption(QAbstractItemView* view, int row, int column, const QModelIndex& parent = {}) const;
    // Writes the text as the cell's display data (the model's own answer is not looked at). E_FAIL when
    // there is no such cell, the dispatch's failure when the write did not run.
    HRESULT SetItemCaption(QAbstractItemView* view, int row, int column, const QString& text,
                           const QModelIndex& parent = {}) const;
    enum class RectOrigin { ViewPort, NativeWindow };
    // The cell's rectangle as the view lays it out, in its view port's coordinates or in those of the
    // native window that hosts the view; the null rectangle (0, 0, -1, -1) when there is no such cell.
    // E_FAIL (and the null rectangle) for a view that is not on screen (IsOnScreen) or a cell that went
    // while the call waited; the dispatch's failure when the view could not be asked.
    HRESULT GetVisualRect(QAbstractItemView* view, int row, int column, QRect* rect, const QModelIndex& parent = {},
                          RectOrigin origin = RectOrigin::ViewPort) const;
    // The cell that ScrollToIndex scrolls to: a row or column of -1 stands for 0.
    QModelIndex GetScrollIndex(QAbstractItemView* view, int row, int column, const QModelIndex& parent) const;
    // Scrolls the cell into view without selecting it; a row or column of -1 stands for 0. Nothing to do
    // for a cell that does not exist; the dispatch's failure when the scroll did not run.
    HRESULT ScrollToIndex(QAbstractItemView* view, int row, int column, const QModelIndex& parent = {}) const;
    // Whether the cell is among the selection model's selected indexes.
    bool IsIndexSelected(QAbstractItemView* view, int row, int column, const QModelIndex& parent = {}) const;
};
