// The helpers of menus and menu bars. The menu bar helper answers the menu interface too (through the
// menu helper's map, chained behind its own entries), with the menu bar as the menu.
#pragma once

#include "helpers/basecontrolhelper.h"

class ATL_NO_VTABLE CrkQtMenuHelper : public CrkQtBaseControlHelper, public IrkQtMenuHelper {
public:
    BEGIN_COM_MAP(CrkQtMenuHelper)
    COM_INTERFACE_ENTRY(IrkQtMenuHelper)
    END_COM_MAP()

    HRESULT GetActionText(QWidget*, int, BSTR*) RK_NOT_BUILT
    HRESULT GetActionCount(QWidget*, int*) RK_NOT_BUILT
    HRESULT GetSubMenu(QWidget*, int, QMenu**) RK_NOT_BUILT
    HRESULT GetActionPath(QWidget*, int, BSTR*) RK_NOT_BUILT
    HRESULT GetActionIndexAt(QWidget*, int, int, int*) RK_NOT_BUILT
    HRESULT GetOwner(QWidget*, QWidget**, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT IsSubMenuVisible(QWidget*, int, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT IsEnabled(QWidget*, int, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT IsChecked(QWidget*, int, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT IsCheckable(QWidget*, int, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT IsSeparator(QWidget*, int, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT HasIcon(QWidget*, int, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT GetActionRect(QWidget*, VARIANT_BOOL, int, int*, int*, int*, int*) RK_NOT_BUILT
    HRESULT GetAction(QWidget*, int, QAction**) RK_NOT_BUILT
    HRESULT GetWindowHandle(QWidget*, int, int*) RK_NOT_BUILT
};

class ATL_NO_VTABLE CrkQtMenuBarHelper : public CrkQtMenuHelper,
                                         public IrkQtMenuBarHelper,
                                         public IrkQtViewPortProviderHelper {
public:
    BEGIN_COM_MAP(CrkQtMenuBarHelper)
    COM_INTERFACE_ENTRY(IrkQtMenuBarHelper)
    COM_INTERFACE_ENTRY(IrkQtViewPortProviderHelper)
    COM_INTERFACE_ENTRY_CHAIN(CrkQtMenuHelper)
    END_COM_MAP()

    HRESULT FindMenuByTitle(QWidget*, BSTR, QMenu**) RK_NOT_BUILT
    HRESULT IsActionOnBar(QWidget*, int, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT GetViewPort(QWidget*, int, QWidget**) RK_NOT_BUILT
};
