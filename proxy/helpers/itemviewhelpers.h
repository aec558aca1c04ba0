// The helpers of list, table and tree widgets. Each answers its widget interface and the matching view
// interface with the same members (one overrider serves both), the item-count and selection interface
// and the view-port interface.
#pragma once

#include "helpers/basecontrolhelper.h"

class ATL_NO_VTABLE CrkQtItemViewHelper : public CrkQtBaseControlHelper,
                                          public IrkQtBaseItemsWidgetHelper,
                                          public IrkQtViewPortProviderHelper {
public:
    HRESULT GetItemCount(QWidget*, int*) RK_NOT_BUILT
    HRESULT GetSelectionMode(QWidget*, int*) RK_NOT_BUILT
    HRESULT SelectAll(QWidget*, VARIANT_BOOL) RK_NOT_BUILT
    HRESULT GetViewPort(QWidget*, int, QWidget**) RK_NOT_BUILT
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

    HRESULT GetSelectedRows(QListWidget*, VARIANT*) RK_NOT_BUILT
    HRESULT IsItemSelected(QListWidget*, int, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT GetItemText(QListWidget*, int, BSTR*) RK_NOT_BUILT
    HRESULT GetItemRect(QWidget*, int, int*, int*, int*, int*) RK_NOT_BUILT
    HRESULT SetItemSelected(QAbstractItemView*, int, VARIANT_BOOL) RK_NOT_BUILT
    HRESULT GetCurrentRow(QListWidget*, int*) RK_NOT_BUILT
    HRESULT ScrollToItem(QWidget*, int) RK_NOT_BUILT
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

    HRESULT GetRowCount(QTableWidget*, int*) RK_NOT_BUILT
    HRESULT GetColumnHeaderText(QTableWidget*, int, BSTR*) RK_NOT_BUILT
    HRESULT GetRowHeaderText(QTableWidget*, int, BSTR*) RK_NOT_BUILT
    HRESULT GetCellText(QTableWidget*, int, int, BSTR*) RK_NOT_BUILT
    HRESULT SetCellText(QTableWidget*, int, int, BSTR) RK_NOT_BUILT
    HRESULT GetCellRect(QTableView*, int, int, int*, int*, int*, int*) RK_NOT_BUILT
    HRESULT ScrollToCell(QWidget*, int, int) RK_NOT_BUILT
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

    HRESULT GetChildCount(QTreeWidget*, VARIANT, int*, int*) RK_NOT_BUILT
    HRESULT GetItemText(QTreeWidget*, VARIANT, int, BSTR*, int*) RK_NOT_BUILT
    HRESULT IsExpanded(QTreeWidget*, VARIANT, VARIANT_BOOL*, int*) RK_NOT_BUILT
    HRESULT IsSelected(QTreeWidget*, VARIANT, VARIANT_BOOL*, int*) RK_NOT_BUILT
    HRESULT IsNotHidden(QTreeWidget*, VARIANT, VARIANT_BOOL*, int*) RK_NOT_BUILT
    HRESULT Expand(QTreeWidget*, VARIANT, VARIANT_BOOL, int*) RK_NOT_BUILT
    HRESULT GetItemRect(QTreeWidget*, VARIANT, int, int*, int*, int*, int*, int*) RK_NOT_BUILT
    HRESULT ScrollToItem(QTreeWidget*, VARIANT, int, int*) RK_NOT_BUILT
    HRESULT EnsureItemVisible(QTreeWidget*, VARIANT, int, int*) RK_NOT_BUILT
};
