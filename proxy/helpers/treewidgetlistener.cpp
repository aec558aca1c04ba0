#include "helpers/treewidgetlistener.h"

#include "kernel.h"

namespace {

constexpr int kPollMs = 50;

}  // namespace

TreeWidgetListener::~TreeWidgetListener()
{
    Disconnect();
    m_item = nullptr;
    m_connected = false;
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
    m_expand = expand;
    // A signal counts from here on, so that one that comes before Wait starts is not lost.
    m_signalled = false;
    const char* signal = expand ? SIGNAL(itemExpanded(QTreeWidgetItem*)) : SIGNAL(itemCollapsed(QTreeWidgetItem*));
    m_connected = tree != nullptr &&
                  static_cast<bool>(QObject::connect(tree, signal, this, SLOT(handleAction(QTreeWidgetItem*)),
                                                     Qt::DirectConnection));
    return m_connected;
}

bool TreeWidgetListener::Wait(int milliseconds)
{
    if (!m_connected)
        return false;
    const bool expanded = m_item != nullptr && m_item->isExpanded();  // false outside a tree
    if (expanded == m_expand)
        return true;
    for (int waited = 0; waited < milliseconds && !m_signalled; waited += kPollMs)
        Sleep(kPollMs);
    return m_signalled;
}

void TreeWidgetListener::handleAction(QTreeWidgetItem* item)
{
    if (item == m_item)
        m_signalled = true;
}
