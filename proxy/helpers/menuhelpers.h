// The helpers of menus and menu bars. The menu bar helper answers the menu interface too (through the
// menu helper's map, chained behind its own entries), with the menu bar as the menu.
//
// Actions are named by their position in the widget's action list; a position outside the list gives
// E_FAIL. Threading: the menu helper reads everything on the caller's thread; the menu bar helper does
// all its work on an entry (its place, the layout, its rectangle in the bar or the extension menu, the
// mapping to the screen, its window) in one step on the bar's GUI thread.
#pragma once

#include "helpers/basecontrolhelper.h"

class ATL_NO_VTABLE CrkQtMenuHelper : public CrkQtBaseControlHelper, public IrkQtMenuHelper {
public:
    BEGIN_COM_MAP(CrkQtMenuHelper)
    COM_INTERFACE_ENTRY(IrkQtMenuHelper)
    END_COM_MAP()

    HRESULT GetActionText(QWidget*, int, BSTR*) override;
    HRESULT GetActionCount(QWidget*, int*) override;
    HRESULT GetSubMenu(QWidget*, int, QMenu**) override;
    HRESULT GetActionPath(QWidget*, int, BSTR*) override;
    HRESULT GetActionIndexAt(QWidget*, int, int, int*) override;
    HRESULT GetOwner(QWidget*, QWidget**, VARIANT_BOOL*) override;
    HRESULT IsSubMenuVisible(QWidget*, int, VARIANT_BOOL*) override;
    HRESULT IsEnabled(QWidget*, int, VARIANT_BOOL*) override;
    HRESULT IsChecked(QWidget*, int, VARIANT_BOOL*) override;
    HRESULT IsCheckable(QWidget*, int, VARIANT_BOOL*) override;
    HRESULT IsSeparator(QWidget*, int, VARIANT_BOOL*) override;
    HRESULT HasIcon(QWidget*, int, VARIANT_BOOL*) override;
    HRESULT GetActionRect(QWidget*, VARIANT_BOOL, int, int*, int*, int*, int*) override;
    HRESULT GetAction(QWidget*, int, QAction**) override;
    HRESULT GetWindowHandle(QWidget*, int, int*) override;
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

    HRESULT FindMenuByTitle(QWidget*, BSTR, QMenu**) override;
    HRESULT IsActionOnBar(QWidget*, int, VARIANT_BOOL*) override;
    HRESULT GetViewPort(QWidget*, int, QWidget**) override;

    // The menu helper's, replaced: an entry lies on the bar or in the menu of the bar's extension button.
    HRESULT GetActionRect(QWidget*, VARIANT_BOOL, int, int*, int*, int*, int*) override;
    HRESULT GetWindowHandle(QWidget*, int, int*) override;
};
