// Argument conversion, object resolution and result boxing shared by methods and properties.
#include "objectmodel/memberexposer.h"

#include <QMetaObject>
#include <QObject>

#include "atl/atlcomcli.h"
#include "hostinterfaces.h"
#include "instanceproxy.h"
#include "objectmodel/typedescriptionservices.h"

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

HRESULT CrkQtMemberExposer::PrepareArgument(VARIANT* argument, const QtTypeDescriptor& type, void** nullSlot,
                                            void** data)
{
    *data = nullptr;
    if (argument == nullptr)
        return DISP_E_TYPEMISMATCH;
    if (!type.object) {
        const HRESULT hr = VariantChangeType(argument, argument, VARIANT_ALPHABOOL, type.vt);
        if (FAILED(hr))
            return hr;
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
    ATL::CComPtr<IrkInstanceProxy> proxy;
    if (FAILED(dispatch->QueryInterface(__uuidof(IrkInstanceProxy), reinterpret_cast<void**>(&proxy))) || !proxy)
        return DISP_E_TYPEMISMATCH;
    void* native = nullptr;
    if (FAILED(proxy->GetInstance(&native)) || native == nullptr)
        return DISP_E_TYPEMISMATCH;
    *data = native;
    return S_OK;
}

HRESULT CrkQtMemberExposer::BoxResult(IDispatch* instance, QtValueBuffer& buffer, const QtTypeDescriptor& type,
                                      VARIANT* result) const
{
    ATL::CComPtr<IDispatchFactory> factory;
    HRESULT hr = m_services->GetObjectFactory(&factory);
    if (FAILED(hr))
        return hr;
    IDispatch* dispatch = nullptr;
    hr = BoxValueResult(factory, instance, buffer, type.name, &dispatch);
    if (FAILED(hr))
        return hr;
    VariantClear(result);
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
