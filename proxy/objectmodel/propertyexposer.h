// A Qt property as a dispatch property of its class's description: a get accessor when readable and a
// put accessor when writable, under one DISPID. Reads and writes go through QMetaProperty on the
// calling thread.
//
// Enum and flag properties travel as VT_I4 and are written as int, the form QMetaProperty::write
// accepts for them. A dock widget's own "windowTitle" is left out, so that the name reaches QWidget's.
#pragma once

#include <QMetaProperty>

#include "objectmodel/memberexposer.h"

namespace rkQtObjectModel {

class CrkQtPropertyExposer : public CrkQtMemberExposer {
public:
    CrkQtPropertyExposer(const QMetaProperty& property, const QMetaObject* owner,
                         IQtTypeDescriptionServices* services);

    // False for a type that is neither a scalar, an enum or flag type, nor a Qt value type (or a pointer
    // to QObject or QWidget), for a property that is neither readable nor writable, and for the dock
    // widget's "windowTitle".
    bool IsSupported() const override;
    // INVOKE_PROPERTYGET: a read into result (E_FAIL when Qt gives no value or it cannot be converted, the
    // boxing's failure for an object value). INVOKE_PROPERTYPUT: a write of rgvarg[0] (DISP_E_TYPEMISMATCH
    // for null parameters, DISP_E_BADPARAMCOUNT unless exactly one argument, the argument conversion's
    // failure, E_FAIL when Qt refuses the value).
    HRESULT Invoke(INVOKEKIND kind, IDispatch* instance, DISPPARAMS* params, VARIANT* result) override;

private:
    HRESULT Read(IDispatch* instance, VARIANT* result);
    HRESULT Write(IDispatch* instance, DISPPARAMS* params);

    QMetaProperty m_property;
    QtTypeDescriptor m_type;
    bool m_enum = false;
};

}  // namespace rkQtObjectModel
