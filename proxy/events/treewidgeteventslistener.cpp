#include "events/treewidgeteventslistener.h"

#include <vector>

#include <QTreeWidget>

#include "atl/atlvariant.h"
#include "qtutils/itemids.h"
#include "qtutils/itempath.h"

void CQTreeWidgetListener::Attach()
{
    CQObjectListener::Attach();
    Connect(SIGNAL(itemClicked(QTreeWidgetItem*, int)), SLOT(handleItemClicked(QTreeWidgetItem*, int)));
    Connect(SIGNAL(itemDoubleClicked(QTreeWidgetItem*, int)),
            SLOT(handleItemDoubleClicked(QTreeWidgetItem*, int)));
    Connect(SIGNAL(itemExpanded(QTreeWidgetItem*)), SLOT(handleItemExpanded(QTreeWidgetItem*)));
    Connect(SIGNAL(itemCollapsed(QTreeWidgetItem*)), SLOT(handleItemCollapsed(QTreeWidgetItem*)));
}

void CQTreeWidgetListener::handleItemClicked(QTreeWidgetItem* item, int column)
{
    ReportClick(item, column, false);
}

void CQTreeWidgetListener::handleItemDoubleClicked(QTreeWidgetItem* item, int column)
{
    ReportClick(item, column, true);
}

void CQTreeWidgetListener::handleItemExpanded(QTreeWidgetItem* item)
{
    Report(QtEvent_TreeItemExpanded, item, nullptr);
}

void CQTreeWidgetListener::handleItemCollapsed(QTreeWidgetItem* item)
{
    Report(QtEvent_TreeItemCollapsed, item, nullptr);
}

void CQTreeWidgetListener::ReportClick(QTreeWidgetItem* item, int column, bool doubleClick)
{
    auto* tree = qobject_cast<QTreeWidget*>(m_watched);
    if (tree == nullptr)
        return;
    ATL::CComVariant columnId;
    TreeColumnId(tree, column, &columnId);
    QtEventExtra_Click click{columnId, static_cast<uint8_t>(doubleClick ? 1 : 0)};  // borrows columnId's value
    Report(QtEvent_TreeItemClicked, item, &click);
}

void CQTreeWidgetListener::Report(const GUID& eventId, QTreeWidgetItem* item, void* extra)
{
    auto* tree = qobject_cast<QTreeWidget*>(m_watched);
    if (tree == nullptr)
        return;
    std::vector<ATL::CComVariant> path;
    TreeItemPath(tree, item, path);
    ATL::CComVariant payload;
    ItemPathText(path, &payload);
    FireEvent(&eventId, payload, extra);
}
