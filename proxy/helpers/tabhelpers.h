// The helpers of tab widgets and tool buttons.
//
// Threading: reads on the caller's thread; a tab's rectangle and the selection of a tab go to the GUI
// thread, and a call that could not run there returns RunOnWidgetThread's failure.
#pragma once

#include "helpers/basecontrolhelper.h"

class ATL_NO_VTABLE CrkQtToolButtonHelper : public CrkQtBaseControlHelper, public IrkQtToolButtonHelper {
public:
    BEGIN_COM_MAP(CrkQtToolButtonHelper)
    COM_INTERFACE_ENTRY(IrkQtToolButtonHelper)
    END_COM_MAP()

    HRESULT GetText(QToolButton*, BSTR*) override;
    HRESULT IsEnabled(QToolButton*, VARIANT_BOOL*) override;
    HRESULT IsChecked(QToolButton*, VARIANT_BOOL*) override;
    HRESULT IsCheckable(QToolButton*, VARIANT_BOOL*) override;
    HRESULT IsVisible(QToolButton*, VARIANT_BOOL*) override;
    HRESULT HasMenu(QToolButton*, VARIANT_BOOL*) override;
};

class ATL_NO_VTABLE CrkQtTabWidgetHelper : public CrkQtBaseControlHelper,
                                           public IrkQtTabWidgetHelper,
                                           public IrkQtViewPortProviderHelper {
public:
    BEGIN_COM_MAP(CrkQtTabWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtTabWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtViewPortProviderHelper)
    END_COM_MAP()

    HRESULT GetCount(QTabWidget*, int*) override;
    HRESULT GetCurrentIndex(QTabWidget*, int*) override;
    HRESULT GetTabText(QTabWidget*, int, BSTR*) override;
    HRESULT GetTabRect(QTabWidget*, int, int*, int*, int*, int*) override;
    HRESULT SelectTab(QTabWidget*, int, VARIANT_BOOL*) override;
    HRESULT IsTabEnabled(QTabWidget*, int, VARIANT_BOOL*) override;
    HRESULT GetViewPort(QWidget*, int, QWidget**) override;
};
