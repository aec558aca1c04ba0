// An aggregatable ITypeInfo that serialises every call to an inner type info under its own lock.
//
// Ownership: the wrapper is created aggregated by the type info it wraps (the outer object), so it
// holds no reference to it and never keeps it alive; the outer object holds the wrapper's own IUnknown
// and must release it before it is destroyed itself.
//
// Threading: every forwarded call runs under the wrapper's critical section, re-entrant on one thread.
#pragma once

#include "atl/atlcom.h"
#include "typeinfo.h"

namespace rkInprocHook {

class ATL_NO_VTABLE CMultiThreadTypeInfoImpl : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>,
                                               public ITypeInfo {
public:
    BEGIN_COM_MAP(CMultiThreadTypeInfoImpl)
    COM_INTERFACE_ENTRY(ITypeInfo)
    END_COM_MAP()

    void SetInnerTypeInfo(ITypeInfo* inner) { m_inner = inner; }

    HRESULT GetTypeAttr(TYPEATTR** ppTypeAttr) override;
    HRESULT GetTypeComp(ITypeComp** ppTComp) override;
    HRESULT GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) override;
    HRESULT GetVarDesc(UINT index, VARDESC** ppVarDesc) override;
    HRESULT GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) override;
    HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) override;
    HRESULT GetImplTypeFlags(UINT index, INT* pImplTypeFlags) override;
    HRESULT GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) override;
    HRESULT Invoke(PVOID pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                   EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
    HRESULT GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                             BSTR* pBstrHelpFile) override;
    HRESULT GetDllEntry(MEMBERID memid, INVOKEKIND invKind, BSTR* pBstrDllName, BSTR* pBstrName,
                        WORD* pwOrdinal) override;
    HRESULT GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) override;
    HRESULT AddressOfMember(MEMBERID memid, INVOKEKIND invKind, PVOID* ppv) override;
    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, PVOID* ppvObj) override;
    HRESULT GetMops(MEMBERID memid, BSTR* pBstrMops) override;
    HRESULT GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) override;
    void ReleaseTypeAttr(TYPEATTR* pTypeAttr) override;
    void ReleaseFuncDesc(FUNCDESC* pFuncDesc) override;
    void ReleaseVarDesc(VARDESC* pVarDesc) override;

private:
    template <class R, class... Params, class... Args>
    R Serialised(R (ITypeInfo::*method)(Params...), Args... args);

    ITypeInfo* m_inner = nullptr;  // the outer object: no reference
};

// A wrapper aggregated by typeInfo that serialises calls to typeInfo itself. *wrapper receives the
// aggregate's own IUnknown with one reference (QueryInterface it for the serialising ITypeInfo).
// E_POINTER for a null out pointer, E_INVALIDARG for a null type info, E_OUTOFMEMORY.
HRESULT CreateThreadSafeTypeInfo(ITypeInfo* typeInfo, IUnknown** wrapper);

}  // namespace rkInprocHook
