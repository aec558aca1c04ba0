// The helpers of list, table and tree widgets. Each answers its widget interface and the matching view
// interface with the same members (one overrider serves both), the item-count and selection interface
// and the view-port interface. Where a widget has no item for a place, the model side of
// CAbstractItemViewHelper answers.
//
// Threading: reads, the table's header-section rectangles among them, run on the calling thread.
// Changes (selection, texts, expansion, scrolling) and the rectangles of items and cells run on the
// view's GUI thread; one that did not run reports the dispatch's failure (E_FAIL, or the time-out when
// the GUI thread stayed busy).
#pragma once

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

class ATL_NO_VTABLE CrkQtListWidgetHelper : public CrkQtItemViewHelper,
                                            public IrkQtListWidgetHelper,
                                            public IrkQtListViewHelper {
public:
    BEGIN_COM_MAP(CrkQtListWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtListWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtListViewHelper)
    COM_INTERFACE_ENTRY(IrkQtBaseItemsWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtViewPortProviderHelper)
    END_COM_MAP()

    HRESULT GetSelectedRows(QListWidget*, VARIANT*) override;
    HRESULT IsItemSelected(QListWidget*, int, VARIANT_BOOL*) override;
    HRESULT GetItemText(QListWidget*, int, BSTR*) override;
    HRESULT GetItemRect(QWidget*, int, int*, int*, int*, int*) override;
    HRESULT SetItemSelected(QAbstractItemView*, int, VARIANT_BOOL) override;
    HRESULT GetCurrentRow(QListWidget*, int*) override;
    HRESULT ScrollToItem(QWidget*, int) override;

    HRESULT GetItemCount(QWidget*, int*) override;  // rows
    HRESULT SelectAll(QWidget*, VARIANT_BOOL) override;
    HRESULT GetViewPort(QWidget*, int, QWidget**) override;
};

class ATL_NO_VTABLE CrkQtTableWidgetHelper : public CrkQtItemViewHelper,
                                             public IrkQtTableWidgetHelper,
                                             public IrkQtTableViewHelper {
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

    HRESULT GetItemCount(QWidget*, int*) override;  // columns
    HRESULT SelectAll(QWidget*, VARIANT_BOOL) override;
    // Kind 0: the table's view port; 1: the row header's; 2: the column header's.
    HRESULT GetViewPort(QWidget*, int, QWidget**) override;
};

class ATL_NO_VTABLE CrkQtTreeWidgetHelper : public CrkQtItemViewHelper,
                                            public IrkQtTreeWidgetHelper,
                                            public IrkQtTreeViewHelper {
public:
    BEGIN_COM_MAP(CrkQtTreeWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtTreeWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtTreeViewHelper)
    COM_INTERFACE_ENTRY(IrkQtBaseItemsWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtViewPortProviderHelper)
    END_COM_MAP()

    // A valid parent is asked for its own child, in its own model.
    QModelIndex GetModelIndex(QAbstractItemView* view, int row, int column, const QModelIndex& parent) const override;

    HRESULT GetChildCount(QTreeWidget*, VARIANT, int*, int*) override;
    HRESULT GetItemText(QTreeWidget*, VARIANT, int, BSTR*, int*) override;
    HRESULT IsExpanded(QTreeWidget*, VARIANT, VARIANT_BOOL*, int*) override;
    HRESULT IsSelected(QTreeWidget*, VARIANT, VARIANT_BOOL*, int*) override;
    HRESULT IsNotHidden(QTreeWidget*, VARIANT, VARIANT_BOOL*, int*) override;
    HRESULT Expand(QTreeWidget*, VARIANT, VARIANT_BOOL, int*) override;
    HRESULT GetItemRect(QTreeWidget*, VARIANT, int, int*, int*, int*, int*, int*) override;
    HRESULT ScrollToItem(QTreeWidget*, VARIANT, int, int*) override;
    HRESULT EnsureItemVisible(QTreeWidget*, VARIANT, int, int*) override;

    HRESULT GetItemCount(QWidget*, int*) override;  // columns
    HRESULT SelectAll(QWidget*, VARIANT_BOOL) override;
    HRESULT GetViewPort(QWidget*, int, QWidget**) override;
};
