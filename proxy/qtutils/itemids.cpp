#include "qtutils/itemids.h"

#include <algorithm>

#include <QComboBox>
#include <QHeaderView>
#include <QListView>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

#include "qtutils/mnemonic.h"
#include "qtutils/qtstrings.h"
#include "oleauto.h"

namespace {

void SetIndex(VARIANT* result, int index)
{
    VariantClear(result);
    result->vt = VT_I4;
    result->lVal = index;
}

void SetCaption(VARIANT* result, const QString& caption)
{
    VariantClear(result);
    result->vt = VT_BSTR;
    result->bstrVal = QStringToBSTR(caption);
}

}  // namespace

CControlItems TreeWidgetItems(QTreeWidgetItem* parent)
{
    return {[parent] { return parent->childCount(); }, [parent](int i) { return parent->child(i)->text(0); }};
}

CControlItems TreeHeaderItems(QTreeWidget* tree)
{
    return {[tree] { return tree->header() != nullptr ? tree->header()->count() : 0; },
            [tree](int i) { return tree->header() != nullptr ? tree->headerItem()->text(i) : QString(); }};
}

CControlItems ComboBoxItems(QComboBox* combo)
{
    return {[combo] { return combo->count(); }, [combo](int i) { return combo->itemText(i); }};
}

CControlItems TabWidgetItems(QTabWidget* tabs)
{
    return {[tabs] { return tabs->count(); }, [tabs](int i) { return StripMnemonic(tabs->tabText(i)); }};
}

namespace {

QString TextOf(const QTableWidgetItem* item) { return item != nullptr ? item->text() : QString(); }

}  // namespace

CControlItems VTableHeaderItems(QTableWidget* table)
{
    return {[table] { return table->verticalHeader() != nullptr ? table->rowCount() : 0; },
            [table](int i) {
                return table->verticalHeader() != nullptr ? TextOf(table->verticalHeaderItem(i)) : QString();
            }};
}

CControlItems HTableHeaderItems(QTableWidget* table)
{
    return {[table] { return table->horizontalHeader() != nullptr ? table->columnCount() : 0; },
            [table](int i) {
                return table->horizontalHeader() != nullptr ? TextOf(table->horizontalHeaderItem(i)) : QString();
            }};
}

CControlItems ListWidgetItems(QListWidget* list)
{
    return {[list] { return list->count(); },
            [list](int i) {
                const QListWidgetItem* item = list->item(i);
                return item != nullptr ? item->text() : QString();
            }};
}

CControlItems ModelChildItems(const QAbstractItemModel* model, const QModelIndex& parent)
{
    return {[model, parent] { return model->rowCount(parent); },
            [model, parent](int i) { return model->index(i, 0, parent).data(Qt::DisplayRole).toString(); }};
}

void ItemCaptionOrIndex(const CControlItems& items, int index, VARIANT* result)
{
    const QString caption = items.text(index);
    if (!caption.isEmpty()) {
        const int count = items.count();
        bool unique = true;
        for (int i = 0; i < count && unique; ++i)
            unique = i == index || items.text(i) != caption;
        if (unique) {
            SetCaption(result, caption);
            return;
        }
    }
    SetIndex(result, index);
}

// Both paths are collected from the item up, one step per level, and then turned round: an application's
// tree may be deeper than a call per level would leave room for on the stack.
void TreeItemPath(QTreeWidget* tree, QTreeWidgetItem* item, std::vector<ATL::CComVariant>& path)
{
    const size_t start = path.size();
    for (; item != nullptr; item = item->parent()) {
        QTreeWidgetItem* parent = item->parent() != nullptr ? item->parent() : tree->invisibleRootItem();
        path.emplace_back();
        ItemCaptionOrIndex(TreeWidgetItems(parent), parent->indexOfChild(item), &path.back());
    }
    std::reverse(path.begin() + static_cast<std::ptrdiff_t>(start), path.end());
}

void TreeModelItemPath(QAbstractItemView* view, const QModelIndex& index, std::vector<ATL::CComVariant>& path)
{
    const size_t start = path.size();
    const QModelIndex root = view->rootIndex();
    for (QModelIndex level = index; level.isValid() && level != root; level = level.parent()) {
        path.emplace_back();
        ItemCaptionOrIndex(ModelChildItems(level.model(), level.parent()), level.row(), &path.back());
    }
    std::reverse(path.begin() + static_cast<std::ptrdiff_t>(start), path.end());
}

void TreeColumnId(QTreeWidget* tree, int column, VARIANT* result)
{
    ItemCaptionOrIndex(TreeHeaderItems(tree), column, result);
}

void ComboItemId(QComboBox* combo, int index, VARIANT* result)
{
    ItemCaptionOrIndex(ComboBoxItems(combo), index, result);
}

void TabId(QTabWidget* tabs, int index, VARIANT* result) { ItemCaptionOrIndex(TabWidgetItems(tabs), index, result); }

void HeaderSectionId(QHeaderView* header, int visualIndex, VARIANT* result)
{
    QAbstractItemModel* model = header != nullptr ? header->model() : nullptr;
    if (model == nullptr) {
        SetIndex(result, visualIndex);
        return;
    }
    const Qt::Orientation orientation = header->orientation();
    const int logical = header->logicalIndex(visualIndex);
    const QVariant value = model->headerData(logical, orientation, Qt::DisplayRole);
    for (int i = 0; i < header->count(); ++i)
        if (i != logical && model->headerData(i, orientation, Qt::DisplayRole) == value) {
            SetIndex(result, visualIndex);
            return;
        }
    const QString text = value.toString();
    if (text.isEmpty())
        SetIndex(result, visualIndex);
    else
        SetCaption(result, text);
}

void TableCellIds(QTableView* table, const QModelIndex& index, VARIANT* rowId, VARIANT* columnId)
{
    HeaderSectionId(table->verticalHeader(), index.row(), rowId);
    HeaderSectionId(table->horizontalHeader(), index.column(), columnId);
}

void ListIndexId(QListView* list, const QModelIndex& index, VARIANT* result)
{
    const QVariant value = index.data(Qt::DisplayRole);
    const QAbstractItemModel* model = index.model();
    if (value.type() != QVariant::String || model == nullptr) {
        SetIndex(result, index.row());
        return;
    }
    const QModelIndex root = list->rootIndex();
    const int rows = model->rowCount(root);
    for (int i = 0; i < rows; ++i) {
        const QModelIndex sibling = model->index(i, list->modelColumn(), root);
        if (sibling != index && sibling.data(Qt::DisplayRole) == value) {
            SetIndex(result, index.row());
            return;
        }
    }
    const QString text = value.toString();
    if (text.isEmpty())
        SetIndex(result, index.row());
    else
        SetCaption(result, text);
}

void ListWidgetItemId(QListWidget* list, QListWidgetItem* item, VARIANT* result)
{
    ItemCaptionOrIndex(ListWidgetItems(list), list->row(item), result);
}

void TableCellIdsFromItems(QTableWidget* table, int row, int column, VARIANT* rowId, VARIANT* columnId)
{
    if (column == -1 || row != -1)
        ItemCaptionOrIndex(VTableHeaderItems(table), row, rowId);
    if (column != -1)
        ItemCaptionOrIndex(HTableHeaderItems(table), column, columnId);
}
