// The helpers of spin boxes, double spin boxes and date-time edits; all three step through the shared
// spin-box interface. Date-times travel as OLE DATEs with whole seconds.
//
// Threading: reads on the caller's thread; setting and stepping go to the widget's GUI thread, and a call
// that could not run there returns RunOnWidgetThread's failure with the widget unchanged.
#pragma once

#include "helpers/basecontrolhelper.h"

// The stepping the three helpers share: the widget's virtual QAbstractSpinBox::stepBy, so that an
// application's override runs, called on the widget's GUI thread.
class ATL_NO_VTABLE CrkQtSpinBoxStepper : public IrkQtBaseSpinBoxHelper {
public:
    HRESULT StepBy(QWidget* spin, int steps) override;

protected:
    ~CrkQtSpinBoxStepper() = default;
};

class ATL_NO_VTABLE CrkQtSpinBoxHelper : public CrkQtBaseControlHelper,
                                         public IrkQtSpinBoxHelper,
                                         public CrkQtSpinBoxStepper {
public:
    BEGIN_COM_MAP(CrkQtSpinBoxHelper)
    COM_INTERFACE_ENTRY(IrkQtSpinBoxHelper)
    COM_INTERFACE_ENTRY(IrkQtBaseSpinBoxHelper)
    END_COM_MAP()

    HRESULT SetValue(QSpinBox*, int) override;
    HRESULT GetValue(QSpinBox*, int*) override;
    HRESULT GetMaximum(QSpinBox*, int*) override;
    HRESULT GetMinimum(QSpinBox*, int*) override;
};

class ATL_NO_VTABLE CrkQtDoubleSpinBoxHelper : public CrkQtBaseControlHelper,
                                               public IrkQtDoubleSpinBoxHelper,
                                               public CrkQtSpinBoxStepper {
public:
    BEGIN_COM_MAP(CrkQtDoubleSpinBoxHelper)
    COM_INTERFACE_ENTRY(IrkQtDoubleSpinBoxHelper)
    COM_INTERFACE_ENTRY(IrkQtBaseSpinBoxHelper)
    END_COM_MAP()

    HRESULT SetValue(QDoubleSpinBox*, double) override;
    HRESULT GetValue(QDoubleSpinBox*, double*) override;
    HRESULT GetMaximum(QDoubleSpinBox*, double*) override;
    HRESULT GetMinimum(QDoubleSpinBox*, double*) override;
};

class ATL_NO_VTABLE CrkQtDateTimeEditHelper : public CrkQtBaseControlHelper,
                                              public IrkQtDateTimeEditHelper,
                                              public CrkQtSpinBoxStepper,
                                              public IrkQtViewPortProviderHelper {
public:
    BEGIN_COM_MAP(CrkQtDateTimeEditHelper)
    COM_INTERFACE_ENTRY(IrkQtDateTimeEditHelper)
    COM_INTERFACE_ENTRY(IrkQtBaseSpinBoxHelper)
    COM_INTERFACE_ENTRY(IrkQtViewPortProviderHelper)
    END_COM_MAP()

    HRESULT SetDateTime(QDateTimeEdit*, DATE) override;
    HRESULT GetDateTime(QDateTimeEdit*, DATE*) override;
    HRESULT GetMaximumDateTime(QDateTimeEdit*, DATE*) override;
    HRESULT GetMinimumDateTime(QDateTimeEdit*, DATE*) override;
    HRESULT GetViewPort(QWidget*, int, QWidget**) override;
};
