#include "helpers/treeitemsteps.h"

#include <utility>

#include <QTreeWidget>

#include "qtutils/qtstrings.h"

namespace {

// The child named by one path element; null for no such child or another element type.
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

}  // namespace

QTreeWidgetItem* FindTreeItem(QTreeWidget* tree, const std::vector<ATL::CComVariant>& path, int* failedLevel)
{
    QTreeWidgetItem* current = tree->invisibleRootItem();
    for (size_t level = 0; level < path.size(); ++level) {
        current = FindTreeChild(current, path[level]);
        if (current == nullptr) {
            *failedLevel = static_cast<int>(level);
            return nullptr;
        }
    }
    *failedLevel = -1;
    return current;
}

CTreeItemSteps::CTreeItemSteps(QTreeWidget* tree, std::vector<ATL::CComVariant> path)
    : m_guard(tree), m_tree(tree), m_path(std::move(path))
{
}

QTreeWidgetItem* CTreeItemSteps::Item()
{
    int failedLevel = -1;
    QTreeWidgetItem* found = FindTreeItem(m_tree, m_path, &failedLevel);
    if (!m_looked) {
        m_looked = true;
        m_item = found;
        m_failedLevel = failedLevel;
    }
    return found != nullptr && found == m_item ? found : nullptr;
}
