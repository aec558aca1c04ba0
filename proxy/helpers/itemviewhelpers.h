// The helpers of list, table and tree views and widgets. A view helper answers its view interface, the
// item-count and selection interface and the view-port interface from the view's model, through
// CAbstractItemViewHelper; it serves a plain QListView, QTableView or QTreeView. The widget helper
// derives from it and adds the widget interface, with the same members (one overrider serves both): it
// answers through the widget's items, and where the list or table widget has no item for a place, the
// view helper's model-based member answers.
//
// Threading: reads, the table's header-section rectangles among them, run on the calling thread.
// Changes (selection, texts, expansion, scrolling) and the rectangles of items and cells run on the
// view's GUI thread; one that did not run reports the dispatch's failure (E_FAIL, or the time-out when
// the GUI thread stayed busy). There the item or cell is looked up again, and one that the application
// removed while the call waited is not touched: the call answers E_FAIL. Such a call does all its work
// on the view there, the on-screen check and the mapping of a rectangle included; afterwards the
// calling thread only writes out what the GUI thread copied.
#pragma once

#include <vector>

#include <QVector>

#include "atl/atlcom.h"
#include "helpers/basecontrolhelper.h"
#include "helpers/itemviewbase.h"

class QTreeWidgetItem;

class ATL_NO_VTABLE CrkQtItemViewHelper : public CrkQtBaseControlHelper,
                                          public CAbstractItemViewHelper,
                                          public IrkQtBaseItemsWidgetHelper,
                                          public IrkQtViewPortProviderHelper {
public:
    // The host's code of the view's selection mode.
    HRESULT GetSelectionMode(QWidget*, int*) override;

protected:
    // Selects every item (the view's own selectAll) or clears the selection, on the view's GUI thread.
    static HRESULT SelectAllOnGuiThread(QWidget* object, bool all);
    // Kind 0 only: the view's own view port.
    static HRESULT GetOwnViewPort(QWidget* object, int kind, QWidget** viewport);
};

// Rows are the model's rows at the list's model column, under its root index. An item's rectangle is in
// view-port coordinates.
class ATL_NO_VTABLE CrkQtListViewHelper : public CrkQtItemViewHelper, public IrkQtListViewHelper {
public:
    BEGIN_COM_MAP(CrkQtListViewHelper)
    COM_INTERFACE_ENTRY(IrkQtListViewHelper)
    COM_INTERFACE_ENTRY(IrkQtBaseItemsWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtViewPortProviderHelper)
    END_COM_MAP()

    HRESULT GetSelectedRows(QListWidget*, VARIANT*) override;  // in the selection model's order
    HRESULT IsItemSelected(QListWidget*, int, VARIANT_BOOL*) override;
    HRESULT GetItemText(QListWidget*, int, BSTR*) override;
    HRESULT GetItemRect(QWidget*, int, int*, int*, int*, int*) override;
    HRESULT SetItemSelected(QAbstractItemView*, int, VARIANT_BOOL) override;
    HRESULT GetCurrentRow(QListWidget*, int*) override;
    HRESULT ScrollToItem(QWidget*, int) override;

    HRESULT GetItemCount(QWidget*, int*) override;  // rows; 0 without a model
    HRESULT SelectAll(QWidget*, VARIANT_BOOL) override;
    HRESULT GetViewPort(QWidget*, int, QWidget**) override;

protected:
    // The rows as the host reads them: VT_ARRAY | VT_I4, lower bound 0. What rows held before is not
    // freed (an out parameter).
    static HRESULT PutRows(const QVector<int>& list, VARIANT* rows);
};

class ATL_NO_VTABLE CrkQtListWidgetHelper : public CrkQtListViewHelper, public IrkQtListWidgetHelper {
public:
    BEGIN_COM_MAP(CrkQtListWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtListWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtListViewHelper)
    COM_INTERFACE_ENTRY(IrkQtBaseItemsWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtViewPortProviderHelper)
    END_COM_MAP()

    HRESULT GetSelectedRows(QListWidget*, VARIANT*) override;  // in the order the items were selected
    HRESULT IsItemSelected(QListWidget*, int, VARIANT_BOOL*) override;
    HRESULT GetItemText(QListWidget*, int, BSTR*) override;
    HRESULT GetItemRect(QWidget*, int, int*, int*, int*, int*) override;
    HRESULT SetItemSelected(QAbstractItemView*, int, VARIANT_BOOL) override;
    HRESULT GetCurrentRow(QListWidget*, int*) override;
    HRESULT ScrollToItem(QWidget*, int) override;

    HRESULT GetItemCount(QWidget*, int*) override;  // the list's items
};

// Cells are the model's cells under the table's root index; row -1 or column -1 names a whole column or
// row where a member says so.
class ATL_NO_VTABLE CrkQtTableViewHelper : public CrkQtItemViewHelper, public IrkQtTableViewHelper {
public:
    BEGIN_COM_MAP(CrkQtTableViewHelper)
    COM_INTERFACE_ENTRY(IrkQtTableViewHelper)
    COM_INTERFACE_ENTRY(IrkQtBaseItemsWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtViewPortProviderHelper)
    END_COM_MAP()

    HRESULT GetRowCount(QTableWidget*, int*) override;  // 0 without a model
    HRESULT GetColumnHeaderText(QTableWidget*, int, BSTR*) override;
    HRESULT GetRowHeaderText(QTableWidget*, int, BSTR*) override;
    HRESULT GetCellText(QTableWidget*, int, int, BSTR*) override;
    HRESULT SetCellText(QTableWidget*, int, int, BSTR) override;
    HRESULT GetCellRect(QTableView*, int, int, int*, int*, int*, int*) override;
    HRESULT ScrollToCell(QWidget*, int, int) override;

    HRESULT GetItemCount(QWidget*, int*) override;  // columns; 0 without a model
    HRESULT SelectAll(QWidget*, VARIANT_BOOL) override;
    // Kind 0: the table's view port; 1: the row header's; 2: the column header's.
    HRESULT GetViewPort(QWidget*, int, QWidget**) override;
};

class ATL_NO_VTABLE CrkQtTableWidgetHelper : public CrkQtTableViewHelper, public IrkQtTableWidgetHelper {
public:
    BEGIN_COM_MAP(CrkQtTableWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtTableWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtTableViewHelper)
    COM_INTERFACE_ENTRY(IrkQtBaseItemsWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtViewPortProviderHelper)
    END_COM_MAP()

    HRESULT GetRowCount(QTableWidget*, int*) override;
    HRESULT GetColumnHeaderText(QTableWidget*, int, BSTR*) override;
    HRESULT GetRowHeaderText(QTableWidget*, int, BSTR*) override;
    HRESULT GetCellText(QTableWidget*, int, int, BSTR*) override;
    HRESULT SetCellText(QTableWidget*, int, int, BSTR) override;
    HRESULT GetCellRect(QTableView*, int, int, int*, int*, int*, int*) override;
    HRESULT ScrollToCell(QWidget*, int, int) override;

    HRESULT GetItemCount(QWidget*, int*) override;  // the table's columns
};

// Items are model indexes found by their path (see qtutils/itempath.h): a VT_I4 element is a row under
// the parent, a VT_BSTR element the exact display text of column 0; the path starts at the view's root
// index. A path whose first element is VT_I4 -1 names the header, for the item text. A view without a
// model has no items: every path fails at level 0. Rectangles are in view-port coordinates.
class ATL_NO_VTABLE CrkQtTreeViewHelper : public CrkQtItemViewHelper, public IrkQtTreeViewHelper {
public:
    BEGIN_COM_MAP(CrkQtTreeViewHelper)
    COM_INTERFACE_ENTRY(IrkQtTreeViewHelper)
    COM_INTERFACE_ENTRY(IrkQtBaseItemsWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtViewPortProviderHelper)
    END_COM_MAP()

    // A valid parent is asked for its own child, in its own model.
    QModelIndex GetModelIndex(QAbstractItemView* view, int row, int column, const QModelIndex& parent) const override;

    // The index the path's elements name (an empty path: the view's root index). E_FAIL with
    // failedLevel the position of the first element that matched nothing, 0 when the view has no model.
    static HRESULT FindModelIndex(QAbstractItemView* view, const std::vector<ATL::CComVariant>& path,
                                  QModelIndex* index, int* failedLevel);
    // The tree widget's model index of the item (column 0); an invalid index for the invisible root item
    // or an item of another tree.
    static QModelIndex TreeWidgetItemIndex(QTreeWidget* tree, QTreeWidgetItem* item);

    HRESULT GetChildCount(QTreeWidget*, VARIANT, int*, int*) override;
    HRESULT GetItemText(QTreeWidget*, VARIANT, int, BSTR*, int*) override;
    HRESULT IsExpanded(QTreeWidget*, VARIANT, VARIANT_BOOL*, int*) override;
    HRESULT IsSelected(QTreeWidget*, VARIANT, VARIANT_BOOL*, int*) override;
    HRESULT IsNotHidden(QTreeWidget*, VARIANT, VARIANT_BOOL*, int*) override;
    HRESULT Expand(QTreeWidget*, VARIANT, VARIANT_BOOL, int*) override;  // does not wait for the view
    HRESULT GetItemRect(QTreeWidget*, VARIANT, int, int*, int*, int*, int*, int*) override;
    HRESULT ScrollToItem(QTreeWidget*, VARIANT, int, int*) override;
    HRESULT EnsureItemVisible(QTreeWidget*, VARIANT, int, int*) override;

    HRESULT GetItemCount(QWidget*, int*) override;  // the header's sections
    HRESULT SelectAll(QWidget*, VARIANT_BOOL) override;
    HRESULT GetViewPort(QWidget*, int, QWidget**) override;
};

class ATL_NO_VTABLE CrkQtTreeWidgetHelper : public CrkQtTreeViewHelper, public IrkQtTreeWidgetHelper {
public:
    BEGIN_COM_MAP(CrkQtTreeWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtTreeWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtTreeViewHelper)
    COM_INTERFACE_ENTRY(IrkQtBaseItemsWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtViewPortProviderHelper)
    END_COM_MAP()

    HRESULT GetChildCount(QTreeWidget*, VARIANT, int*, int*) override;
    HRESULT GetItemText(QTreeWidget*, VARIANT, int, BSTR*, int*) override;
    HRESULT IsExpanded(QTreeWidget*, VARIANT, VARIANT_BOOL*, int*) override;
    HRESULT IsSelected(QTreeWidget*, VARIANT, VARIANT_BOOL*, int*) override;
    HRESULT IsNotHidden(QTreeWidget*, VARIANT, VARIANT_BOOL*, int*) override;
    HRESULT Expand(QTreeWidget*, VARIANT, VARIANT_BOOL, int*) override;
    HRESULT GetItemRect(QTreeWidget*, VARIANT, int, int*, int*, int*, int*, int*) override;
    HRESULT ScrollToItem(QTreeWidget*, VARIANT, int, int*) override;
    HRESULT EnsureItemVisible(QTreeWidget*, VARIANT, int, int*) override;

    HRESULT GetItemCount(QWidget*, int*) override;  // the tree's columns
};
