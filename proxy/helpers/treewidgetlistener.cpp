#include "helpers/treewidgetlistener.h"

TreeWidgetListener::~TreeWidgetListener()
{
    Disconnect();
}

void TreeWidgetListener::Disconnect()
{
    if (m_tree != nullptr)
        QObject::disconnect(m_tree, nullptr, this, nullptr);
    m_tree = nullptr;
}

bool TreeWidgetListener::Watch(QTreeWidget* tree, QTreeWidgetItem* item, bool expand)
{
    Disconnect();
    m_tree = tree;
    m_item = item;
    m_signalled = false;
    const char* signal = expand ? SIGNAL(itemExpanded(QTreeWidgetItem*)) : SIGNAL(itemCollapsed(QTreeWidgetItem*));
    return tree != nullptr &&
           static_cast<bool>(QObject::connect(tree, signal, this, SLOT(handleAction(QTreeWidgetItem*)),
                                              Qt::DirectConnection));
}

void TreeWidgetListener::handleAction(QTreeWidgetItem* item)
{
    if (item == m_item)
        m_signalled = true;
}
