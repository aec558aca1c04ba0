// Type-info objects of a static library: one per type, owned by the library and counted with it. Every
// answer comes from the constant tables; Invoke lives in dispatch_invoke.cpp.
#include "typelib/static_typelib.h"

#include <algorithm>

#include "oleauto.h"
#include "typelib/typelib_descs.h"
#include "typelib/typelib_lookup.h"

namespace rk {

const StaticFunc* StaticTypeInfo::funcOf(MEMBERID memid) const
{
    int32_t local = findFuncById(data(), type(), memid);
    return local < 0 ? nullptr : &data().funcs[type().firstFunc + static_cast<uint32_t>(local)];
}

HRESULT StaticTypeInfo::QueryInterface(REFIID riid, void** ppv)
{
    return queryExtended<ITypeInfo2, ITypeInfo>(this, riid, ppv);
}

ULONG StaticTypeInfo::AddRef() { return lib_->AddRef(); }

ULONG StaticTypeInfo::Release() { return lib_->Release(); }

HRESULT StaticTypeInfo::GetTypeAttr(TYPEATTR** ppTypeAttr)
{
    if (!ppTypeAttr)
        return E_INVALIDARG;
    *ppTypeAttr = newTypeAttr(data(), type());
    return *ppTypeAttr ? S_OK : E_OUTOFMEMORY;
}

void StaticTypeInfo::ReleaseTypeAttr(TYPEATTR* pTypeAttr) { freeDesc(pTypeAttr); }

HRESULT StaticTypeInfo::GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc)
{
    if (!ppFuncDesc)
        return E_INVALIDARG;
    *ppFuncDesc = nullptr;
    if (index >= type().funcCount)
        return TYPE_E_ELEMENTNOTFOUND;
    *ppFuncDesc = newFuncDesc(data(), type(), index);
    return *ppFuncDesc ? S_OK : E_OUTOFMEMORY;
}

void StaticTypeInfo::ReleaseFuncDesc(FUNCDESC* pFuncDesc) { freeDesc(pFuncDesc); }

HRESULT StaticTypeInfo::GetVarDesc(UINT, VARDESC** ppVarDesc)
{
    if (!ppVarDesc)
        return E_INVALIDARG;
    *ppVarDesc = nullptr;
    return TYPE_E_ELEMENTNOTFOUND;  // these types have no variables
}

void StaticTypeInfo::ReleaseVarDesc(VARDESC* pVarDesc) { freeDesc(pVarDesc); }

// The member's name, then its parameters' names in declaration order.
HRESULT StaticTypeInfo::GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames)
{
    if (!rgBstrNames || !pcNames)
        return E_INVALIDARG;
    const StaticFunc* func = funcOf(memid);
    if (!func)
        return TYPE_E_ELEMENTNOTFOUND;
    UINT count = std::min<UINT>(cMaxNames, 1u + func->paramCount);
    for (UINT i = 0; i < count; ++i) {
        StaticStr name = i == 0 ? func->name : data().params[func->firstParam + i - 1].name;
        rgBstrNames[i] = SysAllocString(text(data(), name));
        if (!rgBstrNames[i]) {
            while (i > 0)
                SysFreeString(rgBstrNames[--i]);
            return E_OUTOFMEMORY;
        }
    }
    *pcNames = count;
    return S_OK;
}

HRESULT StaticTypeInfo::GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType)
{
    if (!pRefType)
        return E_INVALIDARG;
    if (type().kind != TKIND_DISPATCH || index != 0)
        return TYPE_E_ELEMENTNOTFOUND;
    *pRefType = kDispatchRefType;
    return S_OK;
}

HRESULT StaticTypeInfo::GetImplTypeFlags(UINT index, INT* pImplTypeFlags)
{
    if (!pImplTypeFlags)
        return E_INVALIDARG;
    if (type().kind != TKIND_DISPATCH || index != 0)
        return TYPE_E_ELEMENTNOTFOUND;
    *pImplTypeFlags = 0;
    return S_OK;
}

HRESULT StaticTypeInfo::GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo)
{
    if (!ppTInfo)
        return E_INVALIDARG;
    *ppTInfo = hRefType == kDispatchRefType ? dispatchTypeInfo() : nullptr;
    return *ppTInfo ? S_OK : TYPE_E_ELEMENTNOTFOUND;
}

// The first name is a member (case-insensitive); the others are names of its parameters, answered with
// their indexes. Misses are DISPID_UNKNOWN: every slot when the member is unknown.
HRESULT StaticTypeInfo::GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId)
{
    if (!rgszNames || !pMemId || cNames == 0 || !rgszNames[0])
        return E_INVALIDARG;
    int32_t local = findFuncByName(data(), type(), rgszNames[0]);
    if (local < 0) {
        std::fill(pMemId, pMemId + cNames, DISPID_UNKNOWN);
        return DISP_E_UNKNOWNNAME;
    }
    const StaticFunc& func = data().funcs[type().firstFunc + static_cast<uint32_t>(local)];
    pMemId[0] = func.memid;
    HRESULT hr = S_OK;
    // A member has a handful of parameters: a short walk beats an index here.
    for (UINT n = 1; n < cNames; ++n) {
        pMemId[n] = DISPID_UNKNOWN;
        for (uint16_t p = 0; rgszNames[n] && p < func.paramCount; ++p)
            if (compareFolded(text(data(), data().params[func.firstParam + p].name), rgszNames[n]) == 0) {
                pMemId[n] = p;
                break;
            }
        if (pMemId[n] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

// MEMBERID_NIL describes the type itself.
HRESULT StaticTypeInfo::GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                                         DWORD* pdwHelpContext, BSTR* pBstrHelpFile)
{
    StaticStr name = type().name, doc = type().doc;
    if (memid != MEMBERID_NIL) {
        const StaticFunc* func = funcOf(memid);
        if (!func)
            return TYPE_E_ELEMENTNOTFOUND;
        name = func->name;
        doc = func->doc;
    }
    return getDocumentation(data(), name, doc, pBstrName, pBstrDocString, pdwHelpContext, pBstrHelpFile);
}

HRESULT StaticTypeInfo::GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex)
{
    if (ppTLib) {
        lib_->AddRef();
        *ppTLib = lib_;
    }
    if (pIndex)
        *pIndex = index_;
    return S_OK;
}

HRESULT StaticTypeInfo::GetTypeKind(TYPEKIND* pTypeKind)
{
    if (!pTypeKind)
        return E_INVALIDARG;
    *pTypeKind = static_cast<TYPEKIND>(type().kind);
    return S_OK;
}

HRESULT StaticTypeInfo::GetTypeFlags(ULONG* pTypeFlags)
{
    if (!pTypeFlags)
        return E_INVALIDARG;
    *pTypeFlags = type().flags;
    return S_OK;
}

HRESULT StaticTypeInfo::GetFuncIndexOfMemId(MEMBERID memid, INVOKEKIND invKind, UINT* pFuncIndex)
{
    if (!pFuncIndex)
        return E_INVALIDARG;
    int32_t local = findFuncById(data(), type(), memid);
    if (local < 0 || invKind != INVOKE_FUNC)
        return TYPE_E_ELEMENTNOTFOUND;
    *pFuncIndex = static_cast<UINT>(local);
    return S_OK;
}

HRESULT StaticTypeInfo::GetVarIndexOfMemId(MEMBERID, UINT*) { return TYPE_E_ELEMENTNOTFOUND; }

HRESULT StaticTypeInfo::GetCustData(REFGUID guid, VARIANT* pVarVal)
{
    return getCustData(data(), type().firstCustData, type().custDataCount, guid, pVarVal);
}

HRESULT StaticTypeInfo::GetAllCustData(CUSTDATA* pCustData)
{
    return getAllCustData(data(), type().firstCustData, type().custDataCount, pCustData);
}

HRESULT StaticTypeInfo::GetFuncCustData(UINT index, REFGUID guid, VARIANT* pVarVal)
{
    if (index >= type().funcCount)
        return TYPE_E_ELEMENTNOTFOUND;
    const StaticFunc& func = data().funcs[type().firstFunc + index];
    return getCustData(data(), func.firstCustData, func.custDataCount, guid, pVarVal);
}

HRESULT StaticTypeInfo::GetAllFuncCustData(UINT index, CUSTDATA* pCustData)
{
    if (index >= type().funcCount)
        return TYPE_E_ELEMENTNOTFOUND;
    const StaticFunc& func = data().funcs[type().firstFunc + index];
    return getAllCustData(data(), func.firstCustData, func.custDataCount, pCustData);
}

// ---- Not provided by static type libraries ----------------------------------------------------------------
HRESULT StaticTypeInfo::GetTypeComp(ITypeComp** ppTComp)
{
    if (ppTComp)
        *ppTComp = nullptr;
    return E_NOTIMPL;
}
HRESULT StaticTypeInfo::GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) { return E_NOTIMPL; }
HRESULT StaticTypeInfo::AddressOfMember(MEMBERID, INVOKEKIND, PVOID*) { return E_NOTIMPL; }
HRESULT StaticTypeInfo::CreateInstance(IUnknown*, REFIID, PVOID*) { return E_NOTIMPL; }
HRESULT StaticTypeInfo::GetMops(MEMBERID, BSTR*) { return E_NOTIMPL; }
HRESULT StaticTypeInfo::GetParamCustData(UINT, UINT, REFGUID, VARIANT*) { return E_NOTIMPL; }
HRESULT StaticTypeInfo::GetVarCustData(UINT, REFGUID, VARIANT*) { return E_NOTIMPL; }
HRESULT StaticTypeInfo::GetImplTypeCustData(UINT, REFGUID, VARIANT*) { return E_NOTIMPL; }
HRESULT StaticTypeInfo::GetDocumentation2(MEMBERID, LCID, BSTR*, DWORD*, BSTR*) { return E_NOTIMPL; }
HRESULT StaticTypeInfo::GetAllParamCustData(UINT, UINT, CUSTDATA*) { return E_NOTIMPL; }
HRESULT StaticTypeInfo::GetAllVarCustData(UINT, CUSTDATA*) { return E_NOTIMPL; }
HRESULT StaticTypeInfo::GetAllImplTypeCustData(UINT, CUSTDATA*) { return E_NOTIMPL; }

}  // namespace rk
