// The helpers of spin boxes, double spin boxes and date-time edits; all three step through the shared
// spin-box interface.
#pragma once

#include "helpers/basecontrolhelper.h"

class ATL_NO_VTABLE CrkQtSpinBoxHelper : public CrkQtBaseControlHelper,
                                         public IrkQtSpinBoxHelper,
                                         public IrkQtBaseSpinBoxHelper {
public:
    BEGIN_COM_MAP(CrkQtSpinBoxHelper)
    COM_INTERFACE_ENTRY(IrkQtSpinBoxHelper)
    COM_INTERFACE_ENTRY(IrkQtBaseSpinBoxHelper)
    END_COM_MAP()

    HRESULT SetValue(QSpinBox*, int) RK_NOT_BUILT
    HRESULT GetValue(QSpinBox*, int*) RK_NOT_BUILT
    HRESULT GetMaximum(QSpinBox*, int*) RK_NOT_BUILT
    HRESULT GetMinimum(QSpinBox*, int*) RK_NOT_BUILT
    HRESULT StepBy(QWidget*, int) RK_NOT_BUILT
};

class ATL_NO_VTABLE CrkQtDoubleSpinBoxHelper : public CrkQtBaseControlHelper,
                                               public IrkQtDoubleSpinBoxHelper,
                                               public IrkQtBaseSpinBoxHelper {
public:
    BEGIN_COM_MAP(CrkQtDoubleSpinBoxHelper)
    COM_INTERFACE_ENTRY(IrkQtDoubleSpinBoxHelper)
    COM_INTERFACE_ENTRY(IrkQtBaseSpinBoxHelper)
    END_COM_MAP()

    HRESULT SetValue(QDoubleSpinBox*, double) RK_NOT_BUILT
    HRESULT GetValue(QDoubleSpinBox*, double*) RK_NOT_BUILT
    HRESULT GetMaximum(QDoubleSpinBox*, double*) RK_NOT_BUILT
    HRESULT GetMinimum(QDoubleSpinBox*, double*) RK_NOT_BUILT
    HRESULT StepBy(QWidget*, int) RK_NOT_BUILT
};

class ATL_NO_VTABLE CrkQtDateTimeEditHelper : public CrkQtBaseControlHelper,
                                              public IrkQtDateTimeEditHelper,
                                              public IrkQtBaseSpinBoxHelper,
                                              public IrkQtViewPortProviderHelper {
public:
    BEGIN_COM_MAP(CrkQtDateTimeEditHelper)
    COM_INTERFACE_ENTRY(IrkQtDateTimeEditHelper)
    COM_INTERFACE_ENTRY(IrkQtBaseSpinBoxHelper)
    COM_INTERFACE_ENTRY(IrkQtViewPortProviderHelper)
    END_COM_MAP()

    HRESULT SetDateTime(QDateTimeEdit*, DATE) RK_NOT_BUILT
    HRESULT GetDateTime(QDateTimeEdit*, DATE*) RK_NOT_BUILT
    HRESULT GetMaximumDateTime(QDateTimeEdit*, DATE*) RK_NOT_BUILT
    HRESULT GetMinimumDateTime(QDateTimeEdit*, DATE*) RK_NOT_BUILT
    HRESULT StepBy(QWidget*, int) RK_NOT_BUILT
    HRESULT GetViewPort(QWidget*, int, QWidget**) RK_NOT_BUILT
};
