// TreeWidgetListener: waits until a tree widget item has expanded or collapsed. The tree helper's Expand
// watches the item, makes the change on the GUI thread and then waits on its own thread for the tree to
// confirm it.
//
// Threading: Watch connects directly, so handleAction runs on the thread that emits (the tree's GUI
// thread) and only raises an atomic flag; Wait may run on any thread and reads the item's state there,
// like the host's other reads. Delete the listener on the thread it belongs to (deleteLater from
// elsewhere): then the slot cannot be running while it goes.
#pragma once

#include <atomic>

#include <QObject>
#include <QPointer>
#include <QTreeWidget>

class TreeWidgetListener : public QObject {
    Q_OBJECT

public:
    TreeWidgetListener() = default;
    ~TreeWidgetListener() override;

    // Watches the tree for the item's itemExpanded (expand true) or itemCollapsed signal, replacing what
    // was watched before. Whether the connection was made.
    bool Watch(QTreeWidget* tree, QTreeWidgetItem* item, bool expand);
    // True at once when the item is already in the state watched for; otherwise whether its signal came
    // (since Watch) within the time, checked every 50 ms. False at once without a connection.
    bool Wait(int milliseconds);

public slots:
    void handleAction(QTreeWidgetItem* item);

private:
    void Disconnect();

    std::atomic<bool> m_signalled{false};
    QPointer<QTreeWidget> m_tree;  // the tree may go before the listener
    QTreeWidgetItem* m_item = nullptr;
    bool m_connected = false;
    bool m_expand = false;
};
