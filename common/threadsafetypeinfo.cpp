// The serialising type-info wrapper: each method is the inner type info's, called under the lock. It adds
// no checks of its own, so callers see exactly the inner object's results.
#include "threadsafetypeinfo.h"

namespace rkInprocHook {

template <class R, class... Params, class... Args>
R CMultiThreadTypeInfoImpl::Serialised(R (ITypeInfo::*method)(Params...), Args... args)
{
    ObjectLock lock(this);
    return (m_inner->*method)(args...);
}

HRESULT CMultiThreadTypeInfoImpl::GetTypeAttr(TYPEATTR** ppTypeAttr)
{
    return Serialised(&ITypeInfo::GetTypeAttr, ppTypeAttr);
}
HRESULT CMultiThreadTypeInfoImpl::GetTypeComp(ITypeComp** ppTComp)
{
    return Serialised(&ITypeInfo::GetTypeComp, ppTComp);
}
HRESULT CMultiThreadTypeInfoImpl::GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc)
{
    return Serialised(&ITypeInfo::GetFuncDesc, index, ppFuncDesc);
}
HRESULT CMultiThreadTypeInfoImpl::GetVarDesc(UINT index, VARDESC** ppVarDesc)
{
    return Serialised(&ITypeInfo::GetVarDesc, index, ppVarDesc);
}
HRESULT CMultiThreadTypeInfoImpl::GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames)
{
    return Serialised(&ITypeInfo::GetNames, memid, rgBstrNames, cMaxNames, pcNames);
}
HRESULT CMultiThreadTypeInfoImpl::GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType)
{
    return Serialised(&ITypeInfo::GetRefTypeOfImplType, index, pRefType);
}
HRESULT CMultiThreadTypeInfoImpl::GetImplTypeFlags(UINT index, INT* pImplTypeFlags)
{
    return Serialised(&ITypeInfo::GetImplTypeFlags, index, pImplTypeFlags);
}
HRESULT CMultiThreadTypeInfoImpl::GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId)
{
    return Serialised(&ITypeInfo::GetIDsOfNames, rgszNames, cNames, pMemId);
}
HRESULT CMultiThreadTypeInfoImpl::Invoke(PVOID pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams,
                                         VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr)
{
    return Serialised(&ITypeInfo::Invoke, pvInstance, memid, wFlags, pDispParams, pVarResult, pExcepInfo,
                      puArgErr);
}
HRESULT CMultiThreadTypeInfoImpl::GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                                                   DWORD* pdwHelpContext, BSTR* pBstrHelpFile)
{
    return Serialised(&ITypeInfo::GetDocumentation, memid, pBstrName, pBstrDocString, pdwHelpContext,
                      pBstrHelpFile);
}
HRESULT CMultiThreadTypeInfoImpl::GetDllEntry(MEMBERID memid, INVOKEKIND invKind, BSTR* pBstrDllName,
                                              BSTR* pBstrName, WORD* pwOrdinal)
{
    return Serialised(&ITypeInfo::GetDllEntry, memid, invKind, pBstrDllName, pBstrName, pwOrdinal);
}
HRESULT CMultiThreadTypeInfoImpl::GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo)
{
    return Serialised(&ITypeInfo::GetRefTypeInfo, hRefType, ppTInfo);
}
HRESULT CMultiThreadTypeInfoImpl::AddressOfMember(MEMBERID memid, INVOKEKIND invKind, PVOID* ppv)
{
    return Serialised(&ITypeInfo::AddressOfMember, memid, invKind, ppv);
}
HRESULT CMultiThreadTypeInfoImpl::CreateInstance(IUnknown* pUnkOuter, REFIID riid, PVOID* ppvObj)
{
    return Serialised(&ITypeInfo::CreateInstance, pUnkOuter, riid, ppvObj);
}
HRESULT CMultiThreadTypeInfoImpl::GetMops(MEMBERID memid, BSTR* pBstrMops)
{
    return Serialised(&ITypeInfo::GetMops, memid, pBstrMops);
}
HRESULT CMultiThreadTypeInfoImpl::GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex)
{
    return Serialised(&ITypeInfo::GetContainingTypeLib, ppTLib, pIndex);
}
void CMultiThreadTypeInfoImpl::ReleaseTypeAttr(TYPEATTR* pTypeAttr)
{
    Serialised(&ITypeInfo::ReleaseTypeAttr, pTypeAttr);
}
void CMultiThreadTypeInfoImpl::ReleaseFuncDesc(FUNCDESC* pFuncDesc)
{
    Serialised(&ITypeInfo::ReleaseFuncDesc, pFuncDesc);
}
void CMultiThreadTypeInfoImpl::ReleaseVarDesc(VARDESC* pVarDesc)
{
    Serialised(&ITypeInfo::ReleaseVarDesc, pVarDesc);
}

HRESULT CreateThreadSafeTypeInfo(ITypeInfo* typeInfo, IUnknown** wrapper)
{
    if (wrapper == nullptr)
        return E_POINTER;
    *wrapper = nullptr;
    if (typeInfo == nullptr)
        return E_INVALIDARG;
    ATL::CComAggObject<CMultiThreadTypeInfoImpl>* aggregate = nullptr;
    const HRESULT hr = ATL::CComAggObject<CMultiThreadTypeInfoImpl>::CreateInstance(typeInfo, &aggregate);
    if (FAILED(hr))
        return hr;
    aggregate->m_contained.SetInnerTypeInfo(typeInfo);
    aggregate->AddRef();
    *wrapper = aggregate;
    return S_OK;
}

}  // namespace rkInprocHook
