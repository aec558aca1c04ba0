// The type description of one Qt class: an ITypeInfo2 of kind TKIND_DISPATCH built on first use from the
// class's object exposer. It lists the members the class declares itself and implements its
// superclass's description, so names and DISPIDs of inherited members resolve through the chain that ends
// at QObject. QObject's description adds "QtClassName", QWidget's "QtIndex" and "QtText": read-only
// properties that answer a VT_BSTR, a VT_I4 and a VT_BSTR. A property read ignores the arguments it is
// given.
//
// The host calls Invoke with its own instance object (IQtObjectAccessor gives the QObject,
// IDispatchContextProvider the context for boxing results). Custom data: "Qt" under the type GUID on the
// description and every member, 200 under the member GUID on "QtText".
//
// Ownership: created by the class registry, which caches one reference; holds its exposer (shared), its
// superclass's description and one reference on the services' owner.
// Threading: as CCustomTypeInfo (customtypeinfo.h): any thread; built once under its lock.
#pragma once

#include <memory>
#include <vector>

#include "customtypeinfo.h"

namespace rkQtObjectModel {

class CrkQtMemberExposer;
class CrkQtObjectExposer;

// {94E37ED7-36B9-4AE8-B449-ACD0013AB56A}: VT_BSTR "Qt" on every description and member.
inline constexpr GUID kQtTypeCustDataGuid = rk::GuidFromText("94E37ED7-36B9-4AE8-B449-ACD0013AB56A");
// {61FD004E-B9D7-496A-9150-712C0B51B225}: VT_I4 200 on the "QtText" member.
inline constexpr GUID kQtMemberCustDataGuid = rk::GuidFromText("61FD004E-B9D7-496A-9150-712C0B51B225");

class ATL_NO_VTABLE CrkQtCustomTypeInfo : public rkInprocHook::CCustomTypeInfo, public ITypeInfo2 {
public:
    BEGIN_COM_MAP(CrkQtCustomTypeInfo)
    COM_INTERFACE_ENTRY(ITypeInfo2)
    COM_INTERFACE_ENTRY_CHAIN(rkInprocHook::CCustomTypeInfo)
    END_COM_MAP()

    // A new description of exposer's class, registered in the services' live-object registry; *result
    // receives its ITypeInfo with one reference. superclass: the description of the class's superclass,
    // which this one implements (null for a class without one).
    static HRESULT Create(std::shared_ptr<CrkQtObjectExposer> exposer, ITypeInfo* superclass,
                          ITypeInfo** result);

    // ITypeInfo, shared by both interfaces: the base's, but for GetDocumentation, which knows the extras.
    HRESULT GetTypeAttr(TYPEATTR** a) override { return CCustomTypeInfo::GetTypeAttr(a); }
    HRESULT GetTypeComp(ITypeComp** a) override { return CCustomTypeInfo::GetTypeComp(a); }
    HRESULT GetFuncDesc(UINT a, FUNCDESC** b) override { return CCustomTypeInfo::GetFuncDesc(a, b); }
    HRESULT GetVarDesc(UINT a, VARDESC** b) override { return CCustomTypeInfo::GetVarDesc(a, b); }
    HRESULT GetNames(MEMBERID a, BSTR* b, UINT c, UINT* d) override { return CCustomTypeInfo::GetNames(a, b, c, d); }
    HRESULT GetRefTypeOfImplType(UINT a, HREFTYPE* b) override { return CCustomTypeInfo::GetRefTypeOfImplType(a, b); }
    HRESULT GetImplTypeFlags(UINT a, INT* b) override { return CCustomTypeInfo::GetImplTypeFlags(a, b); }
    HRESULT GetIDsOfNames(LPOLESTR* a, UINT b, MEMBERID* c) override { return CCustomTypeInfo::GetIDsOfNames(a, b, c); }
    HRESULT Invoke(PVOID a, MEMBERID b, WORD c, DISPPARAMS* d, VARIANT* e, EXCEPINFO* f, UINT* g) override
    {
        return CCustomTypeInfo::Invoke(a, b, c, d, e, f, g);
    }
    HRESULT GetDocumentation(MEMBERID memid, BSTR* name, BSTR* docString, DWORD* helpContext,
                             BSTR* helpFile) override;
    HRESULT GetDllEntry(MEMBERID a, INVOKEKIND b, BSTR* c, BSTR* d, WORD* e) override
    {
        return CCustomTypeInfo::GetDllEntry(a, b, c, d, e);
    }
    HRESULT GetRefTypeInfo(HREFTYPE a, ITypeInfo** b) override { return CCustomTypeInfo::GetRefTypeInfo(a, b); }
    HRESULT AddressOfMember(MEMBERID a, INVOKEKIND b, PVOID* c) override
    {
        return CCustomTypeInfo::AddressOfMember(a, b, c);
    }
    HRESULT CreateInstance(IUnknown* a, REFIID b, PVOID* c) override
    {
        return CCustomTypeInfo::CreateInstance(a, b, c);
    }
    HRESULT GetMops(MEMBERID a, BSTR* b) override { return CCustomTypeInfo::GetMops(a, b); }
    HRESULT GetContainingTypeLib(ITypeLib** a, UINT* b) override { return CCustomTypeInfo::GetContainingTypeLib(a, b); }
    void ReleaseTypeAttr(TYPEATTR* a) override { CCustomTypeInfo::ReleaseTypeAttr(a); }
    void ReleaseFuncDesc(FUNCDESC* a) override { CCustomTypeInfo::ReleaseFuncDesc(a); }
    void ReleaseVarDesc(VARDESC* a) override { CCustomTypeInfo::ReleaseVarDesc(a); }

    // ITypeInfo2: the custom data; every other method gives E_NOTIMPL.
    HRESULT GetTypeKind(TYPEKIND*) override { return E_NOTIMPL; }
    HRESULT GetTypeFlags(ULONG*) override { return E_NOTIMPL; }
    HRESULT GetFuncIndexOfMemId(MEMBERID, INVOKEKIND, UINT*) override { return E_NOTIMPL; }
    HRESULT GetVarIndexOfMemId(MEMBERID, UINT*) override { return E_NOTIMPL; }
    // "Qt" for kQtTypeCustDataGuid; E_NOTIMPL for any other GUID.
    HRESULT GetCustData(REFGUID guid, VARIANT* value) override;
    // 200 for kQtMemberCustDataGuid on "QtText"; otherwise as GetCustData, for any index.
    HRESULT GetFuncCustData(UINT index, REFGUID guid, VARIANT* value) override;
    HRESULT GetParamCustData(UINT, UINT, REFGUID, VARIANT*) override { return E_NOTIMPL; }
    HRESULT GetVarCustData(UINT, REFGUID, VARIANT*) override { return E_NOTIMPL; }
    HRESULT GetImplTypeCustData(UINT, REFGUID, VARIANT*) override { return E_NOTIMPL; }
    HRESULT GetDocumentation2(MEMBERID, LCID, BSTR*, DWORD*, BSTR*) override { return E_NOTIMPL; }
    HRESULT GetAllCustData(CUSTDATA* custData) override;
    HRESULT GetAllFuncCustData(UINT index, CUSTDATA* custData) override;
    HRESULT GetAllParamCustData(UINT, UINT, CUSTDATA*) override { return E_NOTIMPL; }
    HRESULT GetAllVarCustData(UINT, CUSTDATA*) override { return E_NOTIMPL; }
    HRESULT GetAllImplTypeCustData(UINT, CUSTDATA*) override { return E_NOTIMPL; }

    // CCustomTypeInfo hooks.
    HRESULT BuildMembers() override;
    HRESULT InvokeMethod(PVOID instance, UINT funcIndex, DISPPARAMS* params, VARIANT* result) override;
    HRESULT InvokePropertyGet(PVOID instance, UINT funcIndex, DISPPARAMS* params, VARIANT* result) override;
    HRESULT InvokePropertyPut(PVOID instance, UINT funcIndex, DISPPARAMS* params) override;
    HRESULT TranslateInvokeResult(HRESULT hr, EXCEPINFO*) override { return hr; }

protected:
    CrkQtCustomTypeInfo() = default;
    ~CrkQtCustomTypeInfo() override;

private:
    enum Extra { kClassName, kIndex, kText, kExtraCount };
    struct ExtraMember {
        const char16_t* name;
        const char16_t* doc;
        VARTYPE vt;
    };
    static const ExtraMember kExtras[kExtraCount];
    static constexpr UINT kNoFunc = ~0u;

    HRESULT AddExtra(Extra extra);
    HRESULT InvokeExtra(Extra extra, PVOID instance, VARIANT* result);
    HRESULT InvokeOwnMember(PVOID instance, UINT funcIndex, INVOKEKIND kind, DISPPARAMS* params, VARIANT* result);
    HRESULT FillCustData(CUSTDATA* custData, UINT index, bool perFunction);

    std::shared_ptr<CrkQtObjectExposer> m_exposer;
    ATL::CComPtr<IUnknown> m_owner;
    ATL::CComPtr<ITypeInfo> m_superclass;  // released before m_owner, since it holds the owner as well
    // function-table index -> the member that carries the call (null for the extras); the exposer owns them
    std::vector<CrkQtMemberExposer*> m_memberOfFunc;
    DISPID m_extraDispid[kExtraCount] = {-10, -10, -10};
    UINT m_extraFunc[kExtraCount] = {kNoFunc, kNoFunc, kNoFunc};
};

}  // namespace rkQtObjectModel
