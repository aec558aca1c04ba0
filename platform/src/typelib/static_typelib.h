// The objects that serve a StaticTypeLibData: the library (ITypeLib2) and one type-info object per type
// (ITypeInfo2). Internal to the platform library.
//
// Ownership: the library owns its type-info objects, which live exactly as long as it does; their
// AddRef/Release count the library. Threading: the tables are constant and the only mutable state (the
// reference count and the per-member call descriptions) is atomic, so every method is free-threaded.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "statictypelib.h"

namespace rk {

struct MemberCall;
class StaticTypeLib;

// QueryInterface of the library and type-info objects: each answers IUnknown, an interface and that
// interface's extension, all through the extension's one vtable.
template <class Extension, class Base>
HRESULT queryExtended(Extension* self, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == __uuidof(Base) || riid == __uuidof(Extension)) {
        *ppv = self;
        self->AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

class StaticTypeInfo final : public ITypeInfo2 {
public:
    StaticTypeInfo(StaticTypeLib* lib, uint32_t index) : lib_(lib), index_(index) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetTypeAttr(TYPEATTR** ppTypeAttr) override;
    HRESULT GetTypeComp(ITypeComp** ppTComp) override;
    HRESULT GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) override;
    HRESULT GetVarDesc(UINT index, VARDESC** ppVarDesc) override;
    HRESULT GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) override;
    HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) override;
    HRESULT GetImplTypeFlags(UINT index, INT* pImplTypeFlags) override;
    HRESULT GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) override;
    HRESULT Invoke(PVOID pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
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

    HRESULT GetTypeKind(TYPEKIND* pTypeKind) override;
    HRESULT GetTypeFlags(ULONG* pTypeFlags) override;
    HRESULT GetFuncIndexOfMemId(MEMBERID memid, INVOKEKIND invKind, UINT* pFuncIndex) override;
    HRESULT GetVarIndexOfMemId(MEMBERID memid, UINT* pVarIndex) override;
    HRESULT GetCustData(REFGUID guid, VARIANT* pVarVal) override;
    HRESULT GetFuncCustData(UINT index, REFGUID guid, VARIANT* pVarVal) override;
    HRESULT GetParamCustData(UINT indexFunc, UINT indexParam, REFGUID guid, VARIANT* pVarVal) override;
    HRESULT GetVarCustData(UINT index, REFGUID guid, VARIANT* pVarVal) override;
    HRESULT GetImplTypeCustData(UINT index, REFGUID guid, VARIANT* pVarVal) override;
    HRESULT GetDocumentation2(MEMBERID memid, LCID lcid, BSTR* pbstrHelpString, DWORD* pdwHelpStringContext,
                              BSTR* pbstrHelpStringDll) override;
    HRESULT GetAllCustData(CUSTDATA* pCustData) override;
    HRESULT GetAllFuncCustData(UINT index, CUSTDATA* pCustData) override;
    HRESULT GetAllParamCustData(UINT indexFunc, UINT indexParam, CUSTDATA* pCustData) override;
    HRESULT GetAllVarCustData(UINT index, CUSTDATA* pCustData) override;
    HRESULT GetAllImplTypeCustData(UINT index, CUSTDATA* pCustData) override;

private:
    const StaticTypeLibData& data() const;
    const StaticType& type() const { return data().types[index_]; }
    const StaticFunc* funcOf(MEMBERID memid) const;  // null when the type has no such member

    StaticTypeLib* lib_;
    uint32_t index_;
};

class StaticTypeLib final : public ITypeLib2 {
public:
    explicit StaticTypeLib(const StaticTypeLibData* data);
    ~StaticTypeLib();
    StaticTypeLib(const StaticTypeLib&) = delete;
    StaticTypeLib& operator=(const StaticTypeLib&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    UINT GetTypeInfoCount() override;
    HRESULT GetTypeInfo(UINT index, ITypeInfo** ppTInfo) override;
    HRESULT GetTypeInfoType(UINT index, TYPEKIND* pTKind) override;
    HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTinfo) override;
    HRESULT GetLibAttr(TLIBATTR** ppTLibAttr) override;
    HRESULT GetTypeComp(ITypeComp** ppTComp) override;
    HRESULT GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                             BSTR* pBstrHelpFile) override;
    HRESULT IsName(LPOLESTR szNameBuf, ULONG lHashVal, BOOL* pfName) override;
    HRESULT FindName(LPOLESTR szNameBuf, ULONG lHashVal, ITypeInfo** ppTInfo, MEMBERID* rgMemId,
                     USHORT* pcFound) override;
    void ReleaseTLibAttr(TLIBATTR* pTLibAttr) override;

    HRESULT GetCustData(REFGUID guid, VARIANT* pVarVal) override;
    HRESULT GetLibStatistics(ULONG* pcUniqueNames, ULONG* pcchUniqueNames) override;
    HRESULT GetDocumentation2(INT index, LCID lcid, BSTR* pbstrHelpString, DWORD* pdwHelpStringContext,
                              BSTR* pbstrHelpStringDll) override;
    HRESULT GetAllCustData(CUSTDATA* pCustData) override;

    const StaticTypeLibData& data() const { return *data_; }
    StaticTypeInfo* typeInfo(uint32_t index) { return &infos_[index]; }
    // The call description of function `func` (an index into data().funcs), prepared on first use;
    // null when the function's declared types cannot be called.
    const MemberCall* memberCall(uint32_t func)
    {
        const MemberCall* call = calls_[func].load(std::memory_order_acquire);
        return call ? call : prepareMemberCall(func);
    }

private:
    const MemberCall* prepareMemberCall(uint32_t func);

    std::atomic<ULONG> refs_{1};
    const StaticTypeLibData* data_;
    std::vector<StaticTypeInfo> infos_;
    std::unique_ptr<std::atomic<MemberCall*>[]> calls_;
};

inline const StaticTypeLibData& StaticTypeInfo::data() const { return lib_->data(); }

// The description of IDispatch, base of every TKIND_DISPATCH type (AddRef'ed).
ITypeInfo* dispatchTypeInfo();
inline constexpr HREFTYPE kDispatchRefType = 0xFFFFFFFEu;

}  // namespace rk
