// The ITypeInfo and member-usage answers of the run-time type information, and Invoke's dispatch to the
// hooks. Each call builds the members first (EnsureBuilt); after that the tables never change, so the
// reads below take no lock.
#include <algorithm>
#include <iterator>
#include <new>
#include <string>
#include <string_view>

#include "customtypeinfo.h"
#include "kernel.h"
#include "oleauto.h"
#include "resultvariant.h"

namespace rkInprocHook {
namespace {

// A heap copy for the caller, who gives it back through the matching Release call.
template <class T>
HRESULT HandOut(const T& source, T** out)
{
    *out = new (std::nothrow) T(source);
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CopyName(const std::u16string& name, BSTR* out)
{
    *out = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The upper-case form of a requested name and its hash, in storage of its own for the usual short names,
// so that a lookup allocates nothing. Throws std::bad_alloc when a long name cannot be copied.
class UpperCaseName {
public:
    explicit UpperCaseName(LPCOLESTR name)
    {
        const size_t length = std::char_traits<char16_t>::length(name);
        char16_t* text = m_short;
        if (length <= std::size(m_short)) {
            std::copy(name, name + length, m_short);
        } else {
            m_long.assign(name, length);
            text = m_long.data();
        }
        CharUpperBuffW(text, static_cast<DWORD>(length));
        m_text = std::u16string_view(text, length);
        m_hash = CNameIndex::Hash(m_text);
    }
    UpperCaseName(const UpperCaseName&) = delete;
    UpperCaseName& operator=(const UpperCaseName&) = delete;

    std::u16string_view Text() const { return m_text; }
    uint32_t Hash() const { return m_hash; }

private:
    char16_t m_short[64];
    std::u16string m_long;
    std::u16string_view m_text;
    uint32_t m_hash = 0;
};

bool WantsGet(WORD flags) { return (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) != 0; }
bool WantsPut(WORD flags) { return (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0; }

}  // namespace

HRESULT CCustomTypeInfo::GetTypeAttr(TYPEATTR** ppTypeAttr)
{
    if (ppTypeAttr == nullptr)
        return E_INVALIDARG;
    *ppTypeAttr = nullptr;
    const HRESULT hr = EnsureBuilt();
    if (FAILED(hr))
        return hr;
    return HandOut(m_typeAttr, ppTypeAttr);
}

HRESULT CCustomTypeInfo::GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc)
{
    const HRESULT hr = EnsureBuilt();
    if (FAILED(hr))
        return hr;
    if (ppFuncDesc == nullptr || index >= m_funcs.size())
        return E_INVALIDARG;
    *ppFuncDesc = nullptr;
    const FUNCDESC& source = m_funcs[index];
    FUNCDESC copy = source;
    copy.lprgelemdescParam = nullptr;
    if (source.cParams > 0) {
        copy.lprgelemdescParam = new (std::nothrow) ELEMDESC[source.cParams];
        if (copy.lprgelemdescParam == nullptr)
            return E_OUTOFMEMORY;
        std::copy(source.lprgelemdescParam, source.lprgelemdescParam + source.cParams, copy.lprgelemdescParam);
    }
    if (FAILED(HandOut(copy, ppFuncDesc))) {
        delete[] copy.lprgelemdescParam;
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CCustomTypeInfo::GetVarDesc(UINT index, VARDESC** ppVarDesc)
{
    const HRESULT hr = EnsureBuilt();
    if (FAILED(hr))
        return hr;
    if (ppVarDesc == nullptr || index >= m_vars.size())
        return E_INVALIDARG;
    return HandOut(m_vars[index], ppVarDesc);
}

HRESULT CCustomTypeInfo::GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType)
{
    const HRESULT hr = EnsureBuilt();
    if (FAILED(hr))
        return hr;
    if (pRefType == nullptr || index >= m_implRefTypes.size())
        return E_INVALIDARG;
    *pRefType = m_implRefTypes[index];
    return S_OK;
}

HRESULT CCustomTypeInfo::GetImplTypeFlags(UINT index, INT* pImplTypeFlags)
{
    const HRESULT hr = EnsureBuilt();
    if (FAILED(hr))
        return hr;
    if (pImplTypeFlags == nullptr || index >= m_implRefTypes.size())
        return E_INVALIDARG;
    *pImplTypeFlags = 0;
    return S_OK;
}

HRESULT CCustomTypeInfo::GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId)
{
    HRESULT hr = EnsureBuilt();
    if (FAILED(hr))
        return hr;
    if (rgszNames == nullptr || cNames != 1 || pMemId == nullptr || rgszNames[0] == nullptr)
        return E_INVALIDARG;
    try {
        const UpperCaseName upper(rgszNames[0]);
        return FindIdOfName(rgszNames, upper.Text(), upper.Hash(), pMemId);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT CCustomTypeInfo::FindIdOfName(LPOLESTR* names, std::u16string_view upperName, uint32_t hash,
                                      MEMBERID* memid)
{
    if (m_dispidByUpperName.Find(upperName, hash, memid))
        return S_OK;
    for (size_t i = 0; i < m_implTypes.size(); ++i) {
        HRESULT hr = S_OK;
        // A base of this class is asked what its GetIDsOfNames would ask, with the name it would make.
        if (CCustomTypeInfo* base = m_implBases[i]) {
            hr = base->EnsureBuilt();
            if (SUCCEEDED(hr))
                hr = base->FindIdOfName(names, upperName, hash, memid);
        } else {
            hr = m_implTypes[i]->GetIDsOfNames(names, 1, memid);
        }
        if (hr != DISP_E_UNKNOWNNAME)
            return hr;
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT CCustomTypeInfo::Invoke(PVOID pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams,
                                VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr)
{
    // The hooks write a VARIANT of the base's own, so that a failed call leaves the caller's as it was.
    VARIANT local;
    local.vt = VT_EMPTY;
    HRESULT hr = InvokeMember(pvInstance, memid, wFlags, pDispParams, &local, pExcepInfo, puArgErr);
    if (SUCCEEDED(hr) && pVarResult != nullptr) {
        hr = ClearResult(pVarResult);  // S_OK, or VariantClear's failure on the caller's old value
        if (SUCCEEDED(hr)) {
            *pVarResult = local;
            local.vt = VT_EMPTY;
        }
    }
    ClearResult(&local);
    if (hr == DISP_E_MEMBERNOTFOUND)
        return hr;
    return TranslateInvokeResult(hr, pExcepInfo);
}

HRESULT CCustomTypeInfo::InvokeMember(PVOID instance, MEMBERID memid, WORD flags, DISPPARAMS* params,
                                      VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr)
{
    if (memid == DISPID_VALUE)
        return instance != nullptr ? InvokeDefaultMember(instance, result) : DISP_E_MEMBERNOTFOUND;
    // The hooks read the arguments; a missing DISPPARAMS would reach them as a null pointer.
    if (params == nullptr)
        return E_INVALIDARG;
    const HRESULT hr = EnsureBuilt();
    if (FAILED(hr))
        return hr;
    // The first entry that fits the flags decides, so a property's put accessor is reached by
    // DISPATCH_PROPERTYPUT although its get accessor came first.
    for (UINT at = FirstEntry(memid); at != kNoEntry; at = m_entries[at].next) {
        const MemberEntry& entry = m_entries[at];
        if (entry.kind == MemberKind::Variable) {
            if (WantsGet(flags))
                return GetVariableValue(instance, entry.index, result);
            if (WantsPut(flags))
                return PutVariableValue(instance, entry.index, params->rgvarg);
            continue;
        }
        switch (entry.invkind) {
        case INVOKE_FUNC:
            if (WantsGet(flags))
                return InvokeMethod(instance, entry.index, params, result);
            break;
        case INVOKE_PROPERTYGET:
            if (WantsGet(flags))
                return InvokePropertyGet(instance, entry.index, params, result);
            break;
        case INVOKE_PROPERTYPUT:
            if (WantsPut(flags))
                return InvokePropertyPut(instance, entry.index, params);
            break;
        case INVOKE_PROPERTYPUTREF:  // never fits: no member is assigned by reference
            break;
        }
    }
    for (size_t i = 0; i < m_implTypes.size(); ++i) {
        CCustomTypeInfo* base = m_implBases[i];
        if (base == nullptr) {
            const HRESULT implHr = m_implTypes[i]->Invoke(instance, memid, flags, params, result, excepInfo, argErr);
            if (implHr != DISP_E_MEMBERNOTFOUND)
                return implHr;
            continue;
        }
        // What the base's Invoke does, without a result VARIANT of its own: result is empty, and like the
        // base's own VARIANT it keeps a value only after a success.
        const HRESULT implHr = base->InvokeMember(instance, memid, flags, params, result, excepInfo, argErr);
        if (FAILED(implHr))
            ClearResult(result);
        if (implHr != DISP_E_MEMBERNOTFOUND)
            return base->TranslateInvokeResult(implHr, excepInfo);
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT CCustomTypeInfo::GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                                          DWORD* pdwHelpContext, BSTR* pBstrHelpFile)
{
    // The type name is known from Init on: asking for it costs no build.
    if (memid == MEMBERID_NIL) {
        if (pBstrName != nullptr)
            return m_typeName.CopyTo(pBstrName);
        return S_OK;
    }
    HRESULT hr = EnsureBuilt();
    if (FAILED(hr) || pBstrName == nullptr)
        return hr;
    if (FirstEntry(memid) != kNoEntry) {
        const auto name = m_nameByDispid.find(memid);
        return CopyName(name != m_nameByDispid.end() ? name->second : std::u16string(), pBstrName);
    }
    for (const auto& implemented : m_implTypes) {
        hr = implemented->GetDocumentation(memid, pBstrName, pBstrDocString, pdwHelpContext, pBstrHelpFile);
        if (hr != DISP_E_MEMBERNOTFOUND)
            return hr;
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT CCustomTypeInfo::GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo)
{
    const HRESULT hr = EnsureBuilt();
    if (FAILED(hr))
        return hr;
    const auto found = m_typeInfoByRefType.find(hRefType);
    if (ppTInfo == nullptr || found == m_typeInfoByRefType.end())
        return E_INVALIDARG;
    *ppTInfo = found->second;
    (*ppTInfo)->AddRef();
    return S_OK;
}

HRESULT CCustomTypeInfo::GetMemberUsage(LPCOLESTR name, LONG* kind)
{
    if (kind == nullptr)
        return E_POINTER;
    *kind = MEMBER_USAGE_NONE;
    const HRESULT hr = EnsureBuilt();
    if (FAILED(hr))
        return hr;
    if (name == nullptr)
        return E_INVALIDARG;
    DISPID dispid = DISPID_UNKNOWN;
    bool own = false;
    try {
        const UpperCaseName upper(name);
        own = m_dispidByUpperName.Find(upper.Text(), upper.Hash(), &dispid);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (!own) {
        for (const auto& implemented : m_implTypes) {
            *kind = GetMemberUsageOf(implemented, name);
            if (*kind != MEMBER_USAGE_NONE)
                break;
        }
        return S_OK;
    }
    *kind = MEMBER_USAGE_MEMBER;
    for (UINT at = FirstEntry(dispid); at != kNoEntry; at = m_entries[at].next) {
        const MemberEntry& entry = m_entries[at];
        if (entry.kind == MemberKind::Variable) {
            *kind = MEMBER_USAGE_PROPERTY;
            break;
        }
        const FUNCDESC& fd = m_funcs[entry.index];
        if (fd.invkind == INVOKE_FUNC) {
            *kind = MEMBER_USAGE_METHOD;
            break;
        }
        // Any parameter makes a getter indexed: registered getters give their value through Invoke's
        // result, never through a return-value parameter.
        if (fd.invkind == INVOKE_PROPERTYGET) {
            *kind = fd.cParams <= 0 ? MEMBER_USAGE_PROPERTY : MEMBER_USAGE_INDEXED_PROPERTY;
            break;
        }
    }
    return S_OK;
}

void CCustomTypeInfo::ReleaseTypeAttr(TYPEATTR* pTypeAttr) { delete pTypeAttr; }

void CCustomTypeInfo::ReleaseFuncDesc(FUNCDESC* pFuncDesc)
{
    if (pFuncDesc == nullptr)
        return;
    delete[] pFuncDesc->lprgelemdescParam;
    delete pFuncDesc;
}

void CCustomTypeInfo::ReleaseVarDesc(VARDESC* pVarDesc) { delete pVarDesc; }

// Binding, entry points, instances and containing libraries have no meaning for a type built at run time;
// nor do GetNames' parameter names, which the registered descriptors do not carry.
HRESULT CCustomTypeInfo::GetTypeComp(ITypeComp**) { return E_NOTIMPL; }
HRESULT CCustomTypeInfo::GetNames(MEMBERID, BSTR*, UINT, UINT*) { return E_NOTIMPL; }
HRESULT CCustomTypeInfo::GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) { return E_NOTIMPL; }
HRESULT CCustomTypeInfo::AddressOfMember(MEMBERID, INVOKEKIND, PVOID*) { return E_NOTIMPL; }
HRESULT CCustomTypeInfo::CreateInstance(IUnknown*, REFIID, PVOID*) { return E_NOTIMPL; }
HRESULT CCustomTypeInfo::GetMops(MEMBERID, BSTR*) { return E_NOTIMPL; }
HRESULT CCustomTypeInfo::GetContainingTypeLib(ITypeLib**, UINT*) { return E_NOTIMPL; }

}  // namespace rkInprocHook
