// The helpers of plain widgets, check boxes, calendars and radio buttons.
//
// Threading: reads run on the calling thread; SetCheckState and SetSelectedDate make their change on
// the widget's GUI thread and report the dispatch's failure when it did not run.
#pragma once

#include "helpers/basecontrolhelper.h"

class ATL_NO_VTABLE CrkQtControlHelper : public CrkQtBaseControlHelper, public IrkQtControlHelper {
public:
    BEGIN_COM_MAP(CrkQtControlHelper)
    COM_INTERFACE_ENTRY(IrkQtControlHelper)
    END_COM_MAP()

    HRESULT GetChildMenu(QObject*, QMenu**) override;
    HRESULT GetParentWidget(QWidget*, QWidget**) override;
    HRESULT IsEnabled(QWidget*, VARIANT_BOOL*) override;
    HRESULT IsPointVisible(QWidget*, QWidget*, int, int, VARIANT_BOOL*) override;
};

class ATL_NO_VTABLE CrkQtCheckBoxHelper : public CrkQtBaseControlHelper,
                                          public IrkQtCheckBoxHelper,
                                          public IrkQtRectProviderHelper {
public:
    BEGIN_COM_MAP(CrkQtCheckBoxHelper)
    COM_INTERFACE_ENTRY(IrkQtCheckBoxHelper)
    COM_INTERFACE_ENTRY(IrkQtRectProviderHelper)
    END_COM_MAP()

    HRESULT SetCheckState(QWidget*, int) override;
    HRESULT GetCheckState(QCheckBox*, int*) override;
    HRESULT IsTristate(QCheckBox*, VARIANT_BOOL*) override;
    HRESULT GetClickRect(QWidget*, int, LONG*, int*, int*, int*, int*) override;
};

class ATL_NO_VTABLE CrkQtCalendarWidgetHelper : public CrkQtBaseControlHelper,
                                                public IrkQtCalendarWidgetHelper,
                                                public IrkQtViewPortProviderHelper {
public:
    BEGIN_COM_MAP(CrkQtCalendarWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtCalendarWidgetHelper)
    COM_INTERFACE_ENTRY(IrkQtViewPortProviderHelper)
    END_COM_MAP()

    HRESULT SetSelectedDate(QWidget*, DATE) override;
    HRESULT GetSelectedDate(QCalendarWidget*, DATE*) override;
    HRESULT GetMinimumDate(QCalendarWidget*, DATE*) override;
    HRESULT GetMaximumDate(QCalendarWidget*, DATE*) override;
    HRESULT GetViewPort(QWidget*, int, QWidget**) override;
};

class ATL_NO_VTABLE CrkQtRadioButtonHelper : public CrkQtBaseControlHelper,
                                             public IrkQtRadioButtonHelper,
                                             public IrkQtRectProviderHelper {
public:
    BEGIN_COM_MAP(CrkQtRadioButtonHelper)
    COM_INTERFACE_ENTRY(IrkQtRadioButtonHelper)
    COM_INTERFACE_ENTRY(IrkQtRectProviderHelper)
    END_COM_MAP()

    HRESULT IsChecked(QAbstractButton*, VARIANT_BOOL*) override;
    HRESULT GetClickRect(QWidget*, int, LONG*, int*, int*, int*, int*) override;
};
