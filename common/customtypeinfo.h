// Run-time type information: an ITypeInfo of kind TKIND_DISPATCH whose members a derived class registers
// on first use instead of reading them from a type library.
//
// The base owns the member tables, hands out process-wide unique DISPIDs and HREFTYPEs, answers the
// ITypeInfo queries and the member-usage interface, maps names to DISPIDs without regard to case,
// dispatches Invoke by DISPID and invoke kind to the hooks of the derived class, and falls back, member by
// member, to the type infos it implements (its base types). It never interprets the instance pointer of
// Invoke; it only passes it to the hooks.
//
// Derived classes: instantiate as CComObject<Derived>; implement BuildMembers (calling AddFunction,
// AddAccessor, AddImplementedType, AddVariable), the invoke hooks and TranslateInvokeResult; call Init
// once after creation, EnsureBuilt at the start of their own ITypeInfo overrides, and Teardown in their
// destructor (the base destructor runs it too when it was not). A derived class that adds interfaces lists
// them first in its own map and chains this one. An implemented type that is itself a CCustomTypeInfo is
// called through its members and TranslateInvokeResult, not its ITypeInfo::Invoke and GetIDsOfNames, so a
// derived class must not give those two a behaviour of their own.
//
// Ownership: holds one reference on each implemented type info, on the live-object registry and on the
// thread-safe wrapper given to Init; owns the aggregated free-threaded marshaler. The templates given to
// AddFunction/AddAccessor keep ownership of everything they point to but the parameter array, which is
// copied: their type descriptions and result codes must outlive this object.
//
// Threading: any thread may call at any time (the free-threaded marshaler is aggregated). The members are
// built once, under the object's lock, by the first call that needs them; other threads wait until that
// build has returned, while the building thread itself may call back into this object and sees the
// members registered so far. The tables change only during the build, so every later read is lock-free.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "atl/atlbase.h"
#include "atl/atlcom.h"
#include "dispidindex.h"
#include "memberusage.h"
#include "nameindex.h"
#include "typeinfo.h"

namespace rkInprocHook {

class CStubManager;

class ATL_NO_VTABLE CCustomTypeInfo : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>,
                                      public ITypeInfo,
                                      public IlvScriptFwTypeInfoMemberUsageInfo {
public:
    BEGIN_COM_MAP(CCustomTypeInfo)
    COM_INTERFACE_ENTRY(ITypeInfo)
    COM_INTERFACE_ENTRY(IlvScriptFwTypeInfoMemberUsageInfo)
    COM_INTERFACE_ENTRY_AGGREGATE(IID_IMarshal, m_marshaler.p)
    END_COM_MAP()

    // ITypeInfo. Every query but the E_NOTIMPL ones, the Release* calls, GetDocumentation(MEMBERID_NIL)
    // and Invoke(DISPID_VALUE) first builds the members and returns a failing build's HRESULT.
    HRESULT GetTypeAttr(TYPEATTR** ppTypeAttr) override;
    HRESULT GetTypeComp(ITypeComp** ppTComp) override;
    HRESULT GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) override;
    HRESULT GetVarDesc(UINT index, VARDESC** ppVarDesc) override;
    HRESULT GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) override;
    HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) override;
    HRESULT GetImplTypeFlags(UINT index, INT* pImplTypeFlags) override;
    // Exactly one name; its own names first (upper-cased lookup), then each implemented type info asked
    // with the name as given.
    HRESULT GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) override;
    // The first member entry of the DISPID that fits wFlags runs its hook with a result VARIANT of the
    // base's own, else the implemented type infos are asked in order. Every outcome but
    // DISP_E_MEMBERNOTFOUND goes through TranslateInvokeResult. DISPPARAMS are passed on untouched.
    HRESULT Invoke(PVOID pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                   EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
    // Names only: MEMBERID_NIL gives the type name, an own DISPID its registered name; the other three
    // outputs are never written by this base.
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

    // IlvScriptFwTypeInfoMemberUsageInfo: own names first, else the implemented type infos'.
    HRESULT GetMemberUsage(LPCOLESTR name, LONG* kind) override;

    // Hooks. The result VARIANTs are the base's own, never null. Indexes are function- or
    // variable-table indexes.
    virtual HRESULT BuildMembers() = 0;
    virtual HRESULT InvokeMethod(PVOID instance, UINT funcIndex, DISPPARAMS* params, VARIANT* result) = 0;
    virtual HRESULT InvokePropertyGet(PVOID instance, UINT funcIndex, DISPPARAMS* params, VARIANT* result) = 0;
    virtual HRESULT InvokePropertyPut(PVOID instance, UINT funcIndex, DISPPARAMS* params) = 0;
    virtual HRESULT GetVariableValue(PVOID instance, UINT varIndex, VARIANT* result);     // E_NOTIMPL
    virtual HRESULT PutVariableValue(PVOID instance, UINT varIndex, VARIANTARG* value);   // E_NOTIMPL
    virtual HRESULT InvokeDefaultMember(PVOID instance, VARIANT* result);                 // E_NOTIMPL
    virtual HRESULT TranslateInvokeResult(HRESULT hr, EXCEPINFO* excepInfo) = 0;
    // Turns a requested name into the base of a member name (MakeValidIdentifierBstr).
    virtual HRESULT MakeValidName(BSTR* name);
    // Appends "_" and the number in decimal.
    virtual HRESULT AppendIndexSuffix(BSTR* name, UINT number);

protected:
    CCustomTypeInfo();
    virtual ~CCustomTypeInfo();

    // Makes the object live: a fresh type GUID, the type name, the free-threaded marshaler, and
    // registration in the live-object registry (none when registry is null). threadSafeWrapper is kept
    // with one reference until Clear (may be null).
    HRESULT Init(CStubManager* registry, IUnknown* threadSafeWrapper, LPCOLESTR typeName);

    // Builds the members once. Returns the build's HRESULT to the call that ran it, S_OK to every other
    // (a failed build is not repeated; what it registered stays).
    HRESULT EnsureBuilt()
    {
        return m_buildState.load(std::memory_order_acquire) == Built ? S_OK : BuildOnce();
    }

    // For BuildMembers only. Each returns E_OUTOFMEMORY (tables unchanged) when a copy cannot be made.
    //
    // Registers a function under a unique form of name: the next process-wide DISPID, or *dispid when
    // useGivenDispid. *dispid and *funcIndex (each optional unless useGivenDispid) receive the results.
    HRESULT AddFunction(LPCOLESTR name, const FUNCDESC* funcDesc, DISPID* dispid, UINT* funcIndex,
                        bool useGivenDispid);
    // Adds a further accessor (a property's put after its get) under a DISPID that AddFunction
    // registered; E_INVALIDARG for any other DISPID.
    HRESULT AddAccessor(DISPID dispid, const FUNCDESC* funcDesc, UINT* funcIndex);
    // Appends a base type; its HREFTYPE is stable for this object (the same type info twice is listed
    // twice under one HREFTYPE).
    HRESULT AddImplementedType(ITypeInfo* typeInfo);
    // Registers a variable under a unique form of name and the next process-wide DISPID.
    HRESULT AddVariable(LPCOLESTR name, const VARDESC* varDesc, DISPID* dispid, UINT* varIndex);
    // The HREFTYPE this object uses for typeInfo, assigned from the process-wide counter on first use.
    HRESULT GetRefTypeForTypeInfo(ITypeInfo* typeInfo, HREFTYPE* refType);
    // The valid form of name, followed by "_2", "_3", ... until neither this object nor any implemented
    // type info knows it (GetIDsOfNames). upperName receives it upper-cased.
    HRESULT MakeUniqueName(LPCOLESTR name, std::u16string& uniqueName, std::u16string& upperName);
    // Whether this object itself registered the name (without regard to case; its implemented type infos
    // are not asked). Builds the members first and returns a failing build's HRESULT; E_POINTER for a null
    // out pointer; a null name is not registered.
    HRESULT HasName(LPCOLESTR name, bool* hasName);
    // Whether this object itself has members under the DISPID, after the members were built.
    bool HasDispid(DISPID dispid);

    // Leaves the live-object registry and frees everything (Clear(true)). Safe to call more than once.
    void Teardown();
    // Empties the tables and releases the wrapper, the marshaler and, when releaseImplemented, the
    // implemented type infos. The members are not built again afterwards.
    void Clear(bool releaseImplemented);

private:
    enum class MemberKind { Function, Variable };
    // The entries of one DISPID form a chain in m_entries, in the order added.
    struct MemberEntry {
        MemberKind kind;
        INVOKEKIND invkind;  // a function's, copied from its FUNCDESC for the calls
        UINT index;
        UINT next;  // position of the DISPID's next entry, or kNoEntry
    };
    static constexpr UINT kNoEntry = CDispidIndex::kAbsent;
    enum BuildState : int { NotBuilt, Building, Built };

    HRESULT BuildOnce();
    HRESULT InvokeMember(PVOID instance, MEMBERID memid, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* excepInfo, UINT* argErr);
    // GetIDsOfNames with the requested name (names[0]) already upper-cased and hashed.
    HRESULT FindIdOfName(LPOLESTR* names, std::u16string_view upperName, uint32_t hash, MEMBERID* memid);
    // Appends a copy of funcDesc under dispid; the name entries only when names are given.
    HRESULT AddFunctionDesc(DISPID dispid, const FUNCDESC& funcDesc, const std::u16string* uniqueName,
                            const std::u16string* upperName, UINT* funcIndex);
    // Adds entry (its next ignored) under dispid; the name entries only when names are given.
    HRESULT AddIndexEntries(MemberEntry entry, DISPID dispid, const std::u16string* uniqueName,
                            const std::u16string* upperName);
    // The position of the DISPID's first entry, or kNoEntry.
    UINT FirstEntry(DISPID dispid) const { return m_firstEntry.Find(dispid); }

    std::vector<ATL::CComPtr<ITypeInfo>> m_implTypes;
    std::vector<MemberEntry> m_entries;
    CDispidIndex m_firstEntry;  // DISPID -> position of its first entry in m_entries
    std::vector<FUNCDESC> m_funcs;  // each owns its parameter array
    CNameIndex m_dispidByUpperName;
    std::unordered_map<DISPID, std::u16string> m_nameByDispid;  // the registered spelling
    ATL::CComBSTR m_typeName;
    CStubManager* m_registry = nullptr;  // one reference
    ATL::CComPtr<IUnknown> m_marshaler;
    ATL::CComPtr<IUnknown> m_threadSafeWrapper;
    std::atomic<int> m_buildState{NotBuilt};
    TYPEATTR m_typeAttr;
    std::vector<HREFTYPE> m_implRefTypes;  // parallel to m_implTypes
    // Parallel to m_implTypes: the implemented type as this class, when it is one, whose members a call
    // then reaches without going through its ITypeInfo::Invoke; else null.
    std::vector<CCustomTypeInfo*> m_implBases;
    std::vector<VARDESC> m_vars;
    std::unordered_map<ITypeInfo*, HREFTYPE> m_refTypeByTypeInfo;  // one reference per key
    std::unordered_map<HREFTYPE, ITypeInfo*> m_typeInfoByRefType;
};

}  // namespace rkInprocHook
