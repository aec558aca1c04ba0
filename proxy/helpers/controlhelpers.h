// The helpers of plain widgets, check boxes, calendars and radio buttons.
#pragma once

#include "helpers/basecontrolhelper.h"

class ATL_NO_VTABLE CrkQtControlHelper : public CrkQtBaseControlHelper, public IrkQtControlHelper {
public:
    BEGIN_COM_MAP(CrkQtControlHelper)
    COM_INTERFACE_ENTRY(IrkQtControlHelper)
    END_COM_MAP()

    HRESULT GetChildMenu(QObject*, QMenu**) RK_NOT_BUILT
    HRESULT GetParentWidget(QWidget*, QWidget**) RK_NOT_BUILT
    HRESULT IsEnabled(QWidget*, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT IsPointVisible(QWidget*, QWidget*, int, int, VARIANT_BOOL*) RK_NOT_BUILT
};

class ATL_NO_VTABLE CrkQtCheckBoxHelper : public CrkQtBaseControlHelper,
                                          public IrkQtCheckBoxHelper,
                                          public IrkQtRectProviderHelper {
public:
    BEGIN_COM_MAP(CrkQtCheckBoxHelper)
    COM_INTERFACE_ENTRY(IrkQtCheckBoxHelper)
    COM_INTERFACE_ENTRY(IrkQtRectProviderHelper)
    END_COM_MAP()

    HRESULT SetCheckState(QWidget*, int) RK_NOT_BUILT
    HRESULT GetCheckState(QCheckBox*, int*) RK_NOT_BUILT
    HRESULT IsTristate(QCheckBox*, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT GetClickRect(QWidget*, int, LONG*, int*, int*, int*, int*) RK_NOT_BUILT
};

class ATL_NO_VTABLE CrkQtCalendarWidgetHelper : public CrkQtBaseControlHelper,
                                                public IrkQtCalendarWidgetHelper,
                                                public IrkQtViewPortProviderHelper {
public:
    BEGIN_COM_MAP(CrkQtCalendarWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtCalendarWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtViewPortProviderHelper)
    END_COM_MAP()

    HRESULT SetSelectedDate(QWidget*, DATE) RK_NOT_BUILT
    HRESULT GetSelectedDate(QCalendarWidget*, DATE*) RK_NOT_BUILT
    HRESULT GetMinimumDate(QCalendarWidget*, DATE*) RK_NOT_BUILT
    HRESULT GetMaximumDate(QCalendarWidget*, DATE*) RK_NOT_BUILT
    HRESULT GetViewPort(QWidget*, int, QWidget**) RK_NOT_BUILT
};

class ATL_NO_VTABLE CrkQtRadioButtonHelper : public CrkQtBaseControlHelper,
                                             public IrkQtRadioButtonHelper,
                                             public IrkQtRectProviderHelper {
public:
    BEGIN_COM_MAP(CrkQtRadioButtonHelper)
    COM_INTERFACE_ENTRY(IrkQtRadioButtonHelper)
    COM_INTERFACE_ENTRY(IrkQtRectProviderHelper)
    END_COM_MAP()

    HRESULT IsChecked(QAbstractButton*, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT GetClickRect(QWidget*, int, LONG*, int*, int*, int*, int*) RK_NOT_BUILT
};
