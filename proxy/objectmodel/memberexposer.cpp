// Argument conversion, object resolution and result boxing shared by methods and properties.
#include "objectmodel/memberexposer.h"

#include <QMetaObject>
#include <QObject>

#include "atl/atlcomcli.h"
#include "hostinterfaces.h"
#include "instanceproxy.h"
#include "objectmodel/typedescriptionservices.h"
#include "resultvariant.h"

namespace rkQtObjectModel {

HRESULT ResolveInstanceObject(IUnknown* instance, const QMetaObject* cls, QObject** object)
{
    *object = nullptr;
    if (instance == nullptr)
        return E_INVALIDARG;
    ATL::CComPtr<IQtObjectAccessor> accessor;
    if (FAILED(instance->QueryInterface(__uuidof(IQtObjectAccessor), reinterpret_cast<void**>(&accessor))) ||
        !accessor)
        return E_INVALIDARG;
    void* found = nullptr;
    const HRESULT hr = accessor->GetObject(&found);
    if (FAILED(hr))
        return hr;
    QObject* qobject = static_cast<QObject*>(found);
    if (qobject == nullptr)
        return E_INVALIDARG;
    const QMetaObject* meta = qobject->metaObject();
    if (meta == nullptr || !meta->inherits(cls))
        return E_INVALIDARG;
    *object = qobject;
    return S_OK;
}

namespace {

// Whether a box's object is of the class an object parameter names.
bool IsOfParameterClass(IrkInstanceClass* box, const QtTypeDescriptor& type)
{
    return box->IsOfClass(type.argumentMeta ? nullptr : type.argumentClass.m_str, type.argumentMeta) == S_OK;
}

}  // namespace

HRESULT CrkQtMemberExposer::PrepareConvertedArgument(VARIANT* argument, const QtTypeDescriptor& type,
                                                     void** nullSlot, void** data)
{
    *data = nullptr;
    if (argument == nullptr)
        return DISP_E_TYPEMISMATCH;
    if (!type.object) {
        // An argument of the parameter's own type needs no conversion (VariantChangeType would copy it
        // onto itself).
        if (argument->vt != type.vt) {
            const HRESULT hr = VariantChangeType(argument, argument, VARIANT_ALPHABOOL, type.vt);
            if (FAILED(hr))
                return hr;
        }
        *data = GetVariantDataPointer(argument, type.byReference);
        return *data != nullptr ? S_OK : DISP_E_TYPEMISMATCH;
    }

    IDispatch* dispatch = nullptr;
    if (argument->vt == VT_DISPATCH)
        dispatch = argument->pdispVal;
    else if (argument->vt == (VT_BYREF | VT_VARIANT) && argument->pvarVal != nullptr &&
             argument->pvarVal->vt == VT_DISPATCH)
        dispatch = argument->pvarVal->pdispVal;
    else
        return DISP_E_TYPEMISMATCH;

    if (dispatch == nullptr) {
        if (type.pointerDepth == 0)
            return DISP_E_TYPEMISMATCH;
        *nullSlot = nullptr;
        *data = nullSlot;
        return S_OK;
    }
    ATL::CComPtr<IrkInstanceClass> proxy;
    if (FAILED(dispatch->QueryInterface(__uuidof(IrkInstanceClass), reinterpret_cast<void**>(&proxy))) || !proxy)
        return DISP_E_TYPEMISMATCH;
    void* native = nullptr;
    if (FAILED(proxy->GetInstance(&native)) || native == nullptr)
        return DISP_E_TYPEMISMATCH;
    if (!IsOfParameterClass(proxy, type))  // Qt would read an object of another class as this one
        return DISP_E_TYPEMISMATCH;
    *data = native;
    return S_OK;
}

HRESULT CrkQtMemberExposer::BoxResult(IDispatch* instance, QtValueBuffer& buffer, const QtTypeDescriptor& type,
                                      VARIANT* result) const
{
    IDispatch* dispatch = nullptr;
    const HRESULT hr = BoxValueResult(m_services->ObjectFactory(), instance, buffer, type.boxName, &dispatch);
    if (FAILED(hr))
        return hr;
    rkInprocHook::ClearResult(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = dispatch;
    return hr;
}

FUNCDESC CrkQtMemberExposer::MakeFuncDesc(INVOKEKIND kind, VARTYPE result)
{
    FUNCDESC fd{};
    fd.memid = MEMBERID_NIL;
    fd.funckind = FUNC_DISPATCH;
    fd.invkind = kind;
    fd.elemdescFunc.tdesc.vt = result;
    return fd;
}

}  // namespace rkQtObjectModel
