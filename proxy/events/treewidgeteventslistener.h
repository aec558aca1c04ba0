// CQTreeWidgetListener: watches a QTreeWidget (QtEventKind_TreeWidget) for the host (the tree helper's wait
// for an expansion is TreeWidgetListener, in helpers/treewidgetlistener.h). Clicks and double clicks report
// QtEvent_TreeItemClicked with the item's path (its identifier and its ancestors', "|"-joined when more than
// one) and a QtEventExtra_Click with the column's identifier; expanding and collapsing an item report
// QtEvent_TreeItemExpanded and QtEvent_TreeItemCollapsed with the path.
#pragma once

#include "events/objectlistener.h"

class QTreeWidgetItem;

class CQTreeWidgetListener : public CQObjectListener {
    Q_OBJECT

public:
    void Attach() override;

private slots:
    void handleItemClicked(QTreeWidgetItem* item, int column);
    void handleItemDoubleClicked(QTreeWidgetItem* item, int column);
    void handleItemExpanded(QTreeWidgetItem* item);
    void handleItemCollapsed(QTreeWidgetItem* item);

private:
    void ReportClick(QTreeWidgetItem* item, int column, bool doubleClick);
    void Report(const GUID& eventId, QTreeWidgetItem* item, void* extra);
};
