// Building a Qt class's description from its exposer, the extra members, and the custom data.
#include "objectmodel/qtcustomtypeinfo.h"

#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include "objectmodel/objectexposer.h"
#include "objectmodel/typedescriptionservices.h"
#include "stubmanager.h"
#include "threadsafetypeinfo.h"

namespace rkQtObjectModel {

const CrkQtCustomTypeInfo::ExtraMember CrkQtCustomTypeInfo::kExtras[kExtraCount] = {
    {u"QtClassName", u"The name of the object's class.", VT_BSTR},
    {u"QtIndex", u"The index of the Qt object.", VT_I4},
    {u"QtText", u"The value of the object's text property or the value of the widgetTitle property.", VT_BSTR},
};

HRESULT CrkQtCustomTypeInfo::Create(std::shared_ptr<CrkQtObjectExposer> exposer, ITypeInfo* superclass,
                                    ITypeInfo** result)
{
    *result = nullptr;
    ATL::CComObject<CrkQtCustomTypeInfo>* object = nullptr;
    HRESULT hr = ATL::CComObject<CrkQtCustomTypeInfo>::CreateInstance(&object);
    if (FAILED(hr))
        return hr;
    ATL::CComPtr<ITypeInfo2> held(object);
    IQtTypeDescriptionServices* services = exposer->Services();
    ATL::CComPtr<rkInprocHook::CStubManager> stubs;
    hr = services->GetStubManager(&stubs);
    if (FAILED(hr))
        return hr;
    object->m_owner = services->Owner();
    object->m_exposer = std::move(exposer);
    object->m_superclass = superclass;

    // The serialising wrapper is kept by the base, but never handed out: QueryInterface for ITypeInfo
    // always gives the description itself.
    ATL::CComPtr<IUnknown> wrapper;
    hr = rkInprocHook::CreateThreadSafeTypeInfo(held, &wrapper);
    if (FAILED(hr))
        return hr;
    hr = object->Init(stubs, wrapper, object->m_exposer->ClassName().c_str());
    if (FAILED(hr))
        return hr;
    return held->QueryInterface(__uuidof(ITypeInfo), reinterpret_cast<void**>(result));
}

CrkQtCustomTypeInfo::~CrkQtCustomTypeInfo() { Teardown(); }

HRESULT CrkQtCustomTypeInfo::AddExtra(Extra extra)
{
    FUNCDESC fd{};
    fd.memid = MEMBERID_NIL;
    fd.funckind = FUNC_DISPATCH;
    fd.invkind = INVOKE_PROPERTYGET;
    fd.callconv = CC_STDCALL;
    fd.elemdescFunc.tdesc.vt = kExtras[extra].vt;
    return AddFunction(kExtras[extra].name, &fd, &m_extraDispid[extra], &m_extraFunc[extra], false);
}

HRESULT CrkQtCustomTypeInfo::BuildMembers()
{
    HRESULT hr = S_OK;
    const QMetaObject* meta = m_exposer->MetaObject();
    if (meta == &QObject::staticMetaObject) {
        hr = AddExtra(kClassName);
        if (FAILED(hr))
            return hr;
    } else if (meta == &QWidget::staticMetaObject) {
        for (Extra extra : {kIndex, kText}) {
            hr = AddExtra(extra);
            if (FAILED(hr))
                return hr;
        }
    }

    // The superclass first, so that an own name that the chain already knows gets a numbered form.
    if (m_superclass) {
        hr = AddImplementedType(m_superclass);
        if (FAILED(hr))
            return hr;
    }

    const auto& members = m_exposer->Members();
    for (size_t member = 0; member < members.size(); ++member) {
        const std::vector<FUNCDESC>& funcs = members[member]->FuncDescs();
        DISPID dispid = DISPID_UNKNOWN;
        for (size_t accessor = 0; accessor < funcs.size(); ++accessor) {
            UINT funcIndex = 0;
            hr = accessor == 0
                     ? AddFunction(members[member]->Name().c_str(), &funcs[0], &dispid, &funcIndex, false)
                     : AddAccessor(dispid, &funcs[accessor], &funcIndex);
            if (FAILED(hr))
                return hr;
            if (m_memberOfFunc.size() <= funcIndex)
                m_memberOfFunc.resize(funcIndex + 1, nullptr);
            m_memberOfFunc[funcIndex] = members[member].get();
        }
    }
    return hr;
}

HRESULT CrkQtCustomTypeInfo::InvokeOwnMember(PVOID instance, UINT funcIndex, INVOKEKIND kind, DISPPARAMS* params,
                                             VARIANT* result)
{
    CrkQtMemberExposer* member = funcIndex < m_memberOfFunc.size() ? m_memberOfFunc[funcIndex] : nullptr;
    if (member == nullptr)
        return DISP_E_MEMBERNOTFOUND;
    return member->Invoke(kind, static_cast<IDispatch*>(instance), params, result);
}

HRESULT CrkQtCustomTypeInfo::InvokeMethod(PVOID instance, UINT funcIndex, DISPPARAMS* params, VARIANT* result)
{
    return InvokeOwnMember(instance, funcIndex, INVOKE_FUNC, params, result);
}

HRESULT CrkQtCustomTypeInfo::InvokePropertyPut(PVOID instance, UINT funcIndex, DISPPARAMS* params)
{
    return InvokeOwnMember(instance, funcIndex, INVOKE_PROPERTYPUT, params, nullptr);
}

HRESULT CrkQtCustomTypeInfo::InvokePropertyGet(PVOID instance, UINT funcIndex, DISPPARAMS* params, VARIANT* result)
{
    for (int extra = 0; extra < kExtraCount; ++extra) {
        if (funcIndex == m_extraFunc[extra])
            return InvokeExtra(static_cast<Extra>(extra), instance, result);
    }
    return InvokeOwnMember(instance, funcIndex, INVOKE_PROPERTYGET, params, result);
}

HRESULT CrkQtCustomTypeInfo::InvokeExtra(Extra extra, PVOID instance, VARIANT* result)
{
    QObject* object = nullptr;
    const HRESULT hr = ResolveInstanceObject(static_cast<IDispatch*>(instance), m_exposer->MetaObject(), &object);
    if (FAILED(hr))
        return hr;
    // The type is set first, so that a failure leaves a result of that type.
    VariantClear(result);
    result->vt = kExtras[extra].vt;
    IQtTypeDescriptionServices* services = m_exposer->Services();
    switch (extra) {
    case kClassName: return services->GetObjectClassName(object, &result->bstrVal);
    case kIndex: return services->GetWidgetIndex(object, &result->lVal);
    default: return services->GetWidgetText(object, &result->bstrVal);
    }
}

HRESULT CrkQtCustomTypeInfo::GetDocumentation(MEMBERID memid, BSTR* name, BSTR* docString, DWORD* helpContext,
                                              BSTR* helpFile)
{
    if (memid != MEMBERID_NIL) {
        const HRESULT hr = EnsureBuilt();
        if (FAILED(hr))
            return hr;
        for (int extra = 0; extra < kExtraCount; ++extra) {
            if (memid != m_extraDispid[extra])
                continue;
            if (name != nullptr && (*name = SysAllocString(kExtras[extra].name)) == nullptr)
                return E_OUTOFMEMORY;
            if (docString != nullptr && (*docString = SysAllocString(kExtras[extra].doc)) == nullptr) {
                if (name != nullptr) {
                    SysFreeString(*name);
                    *name = nullptr;
                }
                return E_OUTOFMEMORY;
            }
            return S_OK;
        }
    }
    return CCustomTypeInfo::GetDocumentation(memid, name, docString, helpContext, helpFile);
}

HRESULT CrkQtCustomTypeInfo::GetCustData(REFGUID guid, VARIANT* value)
{
    if (value == nullptr)
        return E_INVALIDARG;
    if (guid != kQtTypeCustDataGuid)
        return E_NOTIMPL;
    BSTR text = SysAllocString(u"Qt");
    if (text == nullptr)
        return E_OUTOFMEMORY;
    VariantClear(value);
    value->vt = VT_BSTR;
    value->bstrVal = text;
    return S_OK;
}

HRESULT CrkQtCustomTypeInfo::GetFuncCustData(UINT index, REFGUID guid, VARIANT* value)
{
    if (value == nullptr)
        return E_INVALIDARG;
    const HRESULT hr = EnsureBuilt();
    if (FAILED(hr))
        return hr;
    if (guid == kQtMemberCustDataGuid && index == m_extraFunc[kText]) {
        VariantClear(value);
        value->vt = VT_I4;
        value->lVal = 200;
        return S_OK;
    }
    return GetCustData(guid, value);
}

HRESULT CrkQtCustomTypeInfo::FillCustData(CUSTDATA* custData, UINT index, bool perFunction)
{
    if (custData == nullptr)
        return E_INVALIDARG;
    const HRESULT built = EnsureBuilt();
    if (FAILED(built))
        return built;
    const bool text = perFunction && index == m_extraFunc[kText];
    const GUID guids[] = {kQtTypeCustDataGuid, kQtMemberCustDataGuid};
    const DWORD count = text ? 2 : 1;
    auto* items = static_cast<CUSTDATAITEM*>(CoTaskMemAlloc(sizeof(CUSTDATAITEM) * count));
    if (items == nullptr)
        return E_OUTOFMEMORY;
    HRESULT hr = S_OK;
    for (DWORD i = 0; i < count; ++i) {
        items[i].guid = guids[i];
        VariantInit(&items[i].varValue);
        hr = perFunction ? GetFuncCustData(index, guids[i], &items[i].varValue)
                         : GetCustData(guids[i], &items[i].varValue);
    }
    custData->cCustData = count;
    custData->prgCustData = items;
    return hr;
}

HRESULT CrkQtCustomTypeInfo::GetAllCustData(CUSTDATA* custData) { return FillCustData(custData, 0, false); }

HRESULT CrkQtCustomTypeInfo::GetAllFuncCustData(UINT index, CUSTDATA* custData)
{
    return FillCustData(custData, index, true);
}

}  // namespace rkQtObjectModel
