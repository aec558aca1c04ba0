// Tree widget items named by the host's item paths (qtutils/itempath.h), and the steps of a call that
// acts on one of them on the tree's GUI thread.
#pragma once

#include <type_traits>
#include <vector>

#include "atl/atlcom.h"
#include "qtutils/widgetthread.h"
#include "wintypes.h"

class QTreeWidget;
class QTreeWidgetItem;

// The item the path's elements name (an empty path: the invisible root item): VT_I4 is a child's index,
// VT_BSTR its exact column-0 text ("[2]" is a text like any other). Null, with failedLevel the position
// of the first element that matched nothing, when there is none; else failedLevel -1. Reads the tree on
// the calling thread.
QTreeWidgetItem* FindTreeItem(QTreeWidget* tree, const std::vector<ATL::CComVariant>& path, int* failedLevel);

// The item a call acts on, followed through the call's steps on the tree's GUI thread. One guard on the
// tree, taken when the call starts, carries every step. The first step finds the item by its path; each
// later one finds it again and goes on only while the path still names that same item, since the
// application may delete or rebuild the tree's items between steps (or inside one, from a slot).
//
// Threading: made and run on the calling thread; the tree and its items are read only inside the steps.
class CTreeItemSteps {
public:
    CTreeItemSteps(QTreeWidget* tree, std::vector<ATL::CComVariant> path);

    // Runs action(item) on the GUI thread with the path's item. E_FAIL when the path names no item, or no
    // longer the first step's, or the tree has gone; an action that returns bool may fail the step too.
    template <class Action>
    HRESULT Run(Action&& action)
    {
        return RunOnTree([this, &action] {
            QTreeWidgetItem* item = Item();
            if (item == nullptr)
                return false;
            if constexpr (std::is_same_v<std::invoke_result_t<Action&, QTreeWidgetItem*>, bool>) {
                return action(item);
            } else {
                action(item);
                return true;
            }
        });
    }
    // Runs function() on the GUI thread through the tree's guard, for a step that looks for the item
    // itself (Item) or needs none.
    template <class Function>
    HRESULT RunOnTree(Function&& function)
    {
        return m_guard.Run(std::forward<Function>(function));
    }

    // Inside a step: the call's item when the path still names it, else null. The first look decides
    // which item is the call's.
    QTreeWidgetItem* Item();
    QTreeWidget* Tree() const { return m_tree; }  // only to be used inside a step
    // The level of the path that matched nothing at the first look; -1 when it found the item or did not
    // run.
    int FailedLevel() const { return m_failedLevel; }

private:
    CWidgetGuard m_guard;
    QTreeWidget* const m_tree;
    const std::vector<ATL::CComVariant> m_path;
    bool m_looked = false;
    QTreeWidgetItem* m_item = nullptr;  // only compared with what a later look finds, never followed
    int m_failedLevel = -1;
};
