// Item identifiers: a VARIANT that names an item among its siblings the way the host prefers to see
// it: VT_BSTR with the item's caption when the caption is non-empty and no sibling shows the same text,
// else VT_I4 with the item's 0-based index (row, column, section or tab). The functions never fail: any
// doubt gives the index. Each result VARIANT must be initialised by the caller; it is cleared first.
//
// Threading: they read the control on the calling thread (the event listeners call them on the GUI
// thread).
#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "atl/atlcom.h"
#include "wintypes.h"

class QAbstractItemModel;
class QAbstractItemView;
class QComboBox;
class QHeaderView;
class QListView;
class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The items of one control: how many, and the caption of each.
struct CControlItems {
    std::function<int()> count;
    std::function<QString(int index)> text;
};

CControlItems TreeWidgetItems(QTreeWidgetItem* parent);  // children, column-0 text
CControlItems TreeHeaderItems(QTreeWidget* tree);         // header sections
CControlItems ComboBoxItems(QComboBox* combo);
CControlItems TabWidgetItems(QTabWidget* tabs);           // tab texts without accelerator marks
CControlItems VTableHeaderItems(QTableWidget* table);     // row header items (none without the header)
CControlItems HTableHeaderItems(QTableWidget* table);     // column header items (none without the header)
CControlItems ListWidgetItems(QListWidget* list);
CControlItems ModelChildItems(const QAbstractItemModel* model, const QModelIndex& parent);  // column-0 text

// The identifier of items[index] among its siblings.
void ItemCaptionOrIndex(const CControlItems& items, int index, VARIANT* result);

// The identifiers of the tree item and its ancestors, top level first, appended to path.
void TreeItemPath(QTreeWidget* tree, QTreeWidgetItem* item, std::vector<ATL::CComVariant>& path);
// The same for a model index of a tree view, from the view's root index down; nothing for the root
// index itself or an invalid index.
void TreeModelItemPath(QAbstractItemView* view, const QModelIndex& index, std::vector<ATL::CComVariant>& path);
void TreeColumnId(QTreeWidget* tree, int column, VARIANT* result);
void ComboItemId(QComboBox* combo, int index, VARIANT* result);
void TabId(QTabWidget* tabs, int index, VARIANT* result);
// A header section given by its visual index; its text comes from the model's header data.
void HeaderSectionId(QHeaderView* header, int visualIndex, VARIANT* result);
// A table cell: the row through the vertical header, the column through the horizontal one.
void TableCellIds(QTableView* table, const QModelIndex& index, VARIANT* rowId, VARIANT* columnId);
// A list row: its display text when that is a non-empty string no other row shows.
void ListIndexId(QListView* list, const QModelIndex& index, VARIANT* result);
// A list widget item, among the texts of the list's items.
void ListWidgetItemId(QListWidget* list, QListWidgetItem* item, VARIANT* result);
// A table widget cell by the texts of its header items. A column of -1 sets only the row id; otherwise
// the column id is set, and the row id too unless the row is -1.
void TableCellIdsFromItems(QTableWidget* table, int row, int column, VARIANT* rowId, VARIANT* columnId);
