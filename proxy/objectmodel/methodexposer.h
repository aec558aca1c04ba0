// A meta-method (signal, slot or invokable method) as a dispatch method of its class's description.
//
// The COM arguments come in the order of the Qt signature (rgvarg[0] is the first parameter); named
// arguments are not looked at. The call goes to the described method itself on the calling thread, as a
// direct QMetaMethod::invoke makes it: the class's meta-call with the result and argument pointers. The
// checks QMetaMethod::invoke makes of type names and counts hold by construction here, so they are not
// repeated on every call.
#pragma once

#include <QMetaMethod>

#include "objectmodel/memberexposer.h"

namespace rkQtObjectModel {

class CrkQtMethodExposer : public CrkQtMemberExposer {
public:
    // Up to this many parameters: the limit of a Qt meta-call.
    static constexpr int kMaxParameters = 10;
    static_assert(ConvertedArguments::kCapacity >= kMaxParameters);

    CrkQtMethodExposer(const QMetaMethod& method, const QMetaObject* owner, IQtTypeDescriptionServices* services);

    // False with more than ten parameters or a type (the result's included) the registry does not describe.
    bool IsSupported() const override;
    // INVOKE_FUNC only. DISP_E_TYPEMISMATCH for null parameters or a null result, DISP_E_BADPARAMCOUNT
    // for a wrong count, the argument conversion's failure, DISP_E_EXCEPTION when Qt refuses the call, the
    // boxing's failure for an object result; else S_OK with the result (VT_EMPTY for a method without one).
    HRESULT Invoke(INVOKEKIND kind, IDispatch* instance, DISPPARAMS* params, VARIANT* result) override;

private:
    // Runs the method on object with argv as a meta-call reads it (argv[0] the result's storage or null,
    // then one pointer per argument); false when the class's meta-call did not handle it.
    bool CallMetaMethod(QObject* object, void** argv) const;
    // The call of a method whose result travels as an object, with the arguments in argv[1..].
    HRESULT CallForObject(QObject* object, void** argv, IDispatch* instance, VARIANT* result);

    QMetaMethod m_method;
    std::vector<QtTypeDescriptor> m_types;  // [0] the result, then the parameters in signature order
    std::vector<ELEMDESC> m_params;
    // Parameters of C++ bool: one byte holding 0 or 1, which a VARIANT_BOOL (-1 for true) is not.
    std::vector<bool> m_nativeBool;
    int m_ownIndex = -1;  // the method's index among its own class's methods
};

}  // namespace rkQtObjectModel
