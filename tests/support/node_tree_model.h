// A tree model written as applications write theirs: each index holds a pointer to its node, and the model
// reads the node of any index it is given without asking whose index it is. An index of another model makes
// it read that model's pointer (or a null one) as a node of its own.
#pragma once

#include <QAbstractItemModel>

#include <memory>
#include <vector>

class NodeTreeModel : public QAbstractItemModel {
public:
    // Three rows of two columns under the root, each with two children.
    NodeTreeModel()
    {
        for (int row = 0; row < 3; ++row) {
            Node& node = root_.Add(QStringLiteral("row %1").arg(row));
            node.Add(QStringLiteral("child %1a").arg(row));
            node.Add(QStringLiteral("child %1b").arg(row));
        }
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        const Node* node = NodeOf(parent);
        if (row < 0 || column < 0 || column >= kColumns || row >= node->Rows())
            return {};
        return createIndex(row, column, node->children[row].get());
    }

    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid())
            return {};
        Node* up = NodeOf(child)->up;
        return up == &root_ ? QModelIndex() : createIndex(up->Row(), 0, up);
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.column() > 0 ? 0 : NodeOf(parent)->Rows();
    }

    int columnCount(const QModelIndex& = QModelIndex()) const override { return kColumns; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return index.column() == 0 ? NodeOf(index)->text : QStringLiteral("second");
    }

private:
    static constexpr int kColumns = 2;

    struct Node {
        QString text;
        Node* up = nullptr;
        std::vector<std::unique_ptr<Node>> children;

        Node& Add(const QString& childText)
        {
            children.push_back(std::make_unique<Node>());
            children.back()->text = childText;
            children.back()->up = this;
            return *children.back();
        }
        int Rows() const { return static_cast<int>(children.size()); }
        int Row() const
        {
            for (int row = 0; row < up->Rows(); ++row)
                if (up->children[row].get() == this)
                    return row;
            return -1;
        }
    };

    Node* NodeOf(const QModelIndex& index) const
    {
        return index.isValid() ? static_cast<Node*>(index.internalPointer()) : const_cast<Node*>(&root_);
    }

    Node root_;
};
