// The helpers of tab widgets and tool buttons.
#pragma once

#include "helpers/basecontrolhelper.h"

class ATL_NO_VTABLE CrkQtToolButtonHelper : public CrkQtBaseControlHelper, public IrkQtToolButtonHelper {
public:
    BEGIN_COM_MAP(CrkQtToolButtonHelper)
    COM_INTERFACE_ENTRY(IrkQtToolButtonHelper)
    END_COM_MAP()

    HRESULT GetText(QToolButton*, BSTR*) RK_NOT_BUILT
    HRESULT IsEnabled(QToolButton*, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT IsChecked(QToolButton*, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT IsCheckable(QToolButton*, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT IsVisible(QToolButton*, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT HasMenu(QToolButton*, VARIANT_BOOL*) RK_NOT_BUILT
};

class ATL_NO_VTABLE CrkQtTabWidgetHelper : public CrkQtBaseControlHelper,
                                           public IrkQtTabWidgetHelper,
                                           public IrkQtViewPortProviderHelper {
public:
    BEGIN_COM_MAP(CrkQtTabWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtTabWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtViewPortProviderHelper)
    END_COM_MAP()

    HRESULT GetCount(QTabWidget*, int*) RK_NOT_BUILT
    HRESULT GetCurrentIndex(QTabWidget*, int*) RK_NOT_BUILT
    HRESULT GetTabText(QTabWidget*, int, BSTR*) RK_NOT_BUILT
    HRESULT GetTabRect(QTabWidget*, int, int*, int*, int*, int*) RK_NOT_BUILT
    HRESULT SelectTab(QTabWidget*, int, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT IsTabEnabled(QTabWidget*, int, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT GetViewPort(QWidget*, int, QWidget**) RK_NOT_BUILT
};
