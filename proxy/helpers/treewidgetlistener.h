// TreeWidgetListener: learns whether a tree widget item has expanded or collapsed. The tree helper's
// Expand makes one on the GUI thread, lets it watch the item, makes the change there and then asks it,
// on the GUI thread, whether the tree's signal came.
//
// Threading: Watch connects directly, so handleAction runs on the thread that emits (the tree's GUI
// thread) and only raises a flag; it compares the item it is given with the watched one and never
// follows either pointer, since a slot of the application may delete the item before this one runs.
// Delete the listener on the thread it belongs to (deleteLater from elsewhere): then the slot cannot be
// running while it goes.
#pragma once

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
    // Whether the watched signal came for the item since Watch. On the GUI thread.
    bool Signalled() const { return m_signalled; }

public slots:
    void handleAction(QTreeWidgetItem* item);

private:
    void Disconnect();

    bool m_signalled = false;
    QPointer<QTreeWidget> m_tree;  // the tree may go before the listener
    const QTreeWidgetItem* m_item = nullptr;
};
