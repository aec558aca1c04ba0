// Argument conversion, object resolution and result boxing shared by methods and properties.
#include "objectmodel/memberexposer.h"

#include <QMetaObject>
#include <QObject>

#include "atl/atlcomcli.h"
#include "hostinterfaces.h"
#include "instanceargument.h"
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

HRESULT CrkQtMemberExposer::PrepareConvertedArgument(VARIANT* argument, const QtTypeDescriptor& type,
                                                     void** slot, ConvertedArguments& converted, void** data)
{
    *data = nullptr;
    if (argument == nullptr)
        return DISP_E_TYPEMISMATCH;
    if (!type.object) {
        // An argument of the parameter's own type needs no conversion. Any other is converted into the
        // call's own VARIANT: converting the host's would free a string or release an object it still owns.
        VARIANT* source = argument;
        if (argument->vt != type.vt) {
            source = converted.Add();
            const HRESULT hr = VariantChangeType(source, argument, VARIANT_ALPHABOOL, type.vt);
            if (FAILED(hr))
                return hr;
        }
        *data = GetVariantDataPointer(source, type.byReference);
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
        *slot = nullptr;
        *data = slot;
        return S_OK;
    }
    const rkInprocHook::ObjectClass cls{type.argumentMeta ? nullptr : type.argumentClass.m_str, type.argumentMeta};
    ATL::CComPtr<IrkInstanceProxy> proxy;
    void* native = nullptr;
    bool libraryBox = false;
    if (FAILED(rkInprocHook::ResolveObjectArgument(dispatch, cls, &proxy, &native, &libraryBox)))
        return DISP_E_TYPEMISMATCH;
    // A box of the wrapper library holds the object itself, also for a pointer type: Qt reads the pointer
    // from a slot. The host's objects give a pointer type's slot, as the proxy hands it to the host's factory.
    if (libraryBox && type.pointerDepth > 0) {
        *slot = native;
        *data = slot;
        return S_OK;
    }
    if (native == nullptr)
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
