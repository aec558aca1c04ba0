// A concrete run-time type info for the tests: its members come from a builder function, and its hooks
// record which hook ran with which table index, answer VT_I4 holding that index, and return a result
// the test chooses. TranslateInvokeResult records what it was given and passes it on unchanged.
//
// The hook record is not synchronised: invoke from one thread at a time (the build may race).
// Include from one source per test program: it defines the program's ATL module object.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "atl/atlbase.h"
#include "atl/atlcom.h"
#include "customtypeinfo.h"
#include "support/atl_test_module.h"

struct HookCall {
    std::string hook;
    UINT index;
    bool operator==(const HookCall& other) const { return hook == other.hook && index == other.index; }
};

class ATL_NO_VTABLE CTestTypeInfo : public rkInprocHook::CCustomTypeInfo {
public:
    using Builder = std::function<HRESULT(CTestTypeInfo&)>;

    // A new object with one reference for the caller, initialised with the given name and registry.
    static ATL::CComPtr<CTestTypeInfo> Create(LPCOLESTR typeName, Builder build,
                                              rkInprocHook::CStubManager* registry = nullptr,
                                              IUnknown* threadSafeWrapper = nullptr)
    {
        ATL::CComObject<CTestTypeInfo>* object = nullptr;
        if (FAILED(ATL::CComObject<CTestTypeInfo>::CreateInstance(&object)))
            return nullptr;
        ATL::CComPtr<CTestTypeInfo> held(object);
        object->m_build = std::move(build);
        if (FAILED(object->Init(registry, threadSafeWrapper, typeName)))
            return nullptr;
        return held;
    }

    // The registration calls, for builders.
    using CCustomTypeInfo::AddAccessor;
    using CCustomTypeInfo::AddFunction;
    using CCustomTypeInfo::AddImplementedType;
    using CCustomTypeInfo::AddVariable;
    // Builds the members, so that ids a builder captured can be read.
    using CCustomTypeInfo::EnsureBuilt;
    using CCustomTypeInfo::HasDispid;
    using CCustomTypeInfo::HasName;

    // Registers with a new DISPID; returns it (DISPID_UNKNOWN on failure, which also fails the test).
    DISPID Add(LPCOLESTR name, const FUNCDESC& fd, UINT* funcIndex = nullptr)
    {
        DISPID dispid = DISPID_UNKNOWN;
        if (FAILED(AddFunction(name, &fd, &dispid, funcIndex, false)))
            return DISPID_UNKNOWN;
        return dispid;
    }
    // The name GetDocumentation gives for a DISPID.
    std::u16string NameOf(DISPID dispid)
    {
        ATL::CComBSTR name;
        GetDocumentation(dispid, &name, nullptr, nullptr, nullptr);
        return name.m_str ? std::u16string(name.m_str, name.Length()) : std::u16string();
    }
    DISPID DispidOf(const char16_t* name)
    {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        MEMBERID memid = DISPID_UNKNOWN;
        return SUCCEEDED(GetIDsOfNames(names, 1, &memid)) ? memid : DISPID_UNKNOWN;
    }

    HRESULT BuildMembers() override
    {
        ++builds;
        return m_build ? m_build(*this) : S_OK;
    }
    HRESULT InvokeMethod(PVOID, UINT index, DISPPARAMS*, VARIANT* result) override
    {
        return Answer("method", index, result);
    }
    HRESULT InvokePropertyGet(PVOID, UINT index, DISPPARAMS*, VARIANT* result) override
    {
        return Answer("get", index, result);
    }
    HRESULT InvokePropertyPut(PVOID, UINT index, DISPPARAMS*) override { return Answer("put", index, nullptr); }
    HRESULT GetVariableValue(PVOID, UINT index, VARIANT* result) override
    {
        return Answer("variable get", index, result);
    }
    HRESULT PutVariableValue(PVOID, UINT index, VARIANTARG*) override
    {
        return Answer("variable put", index, nullptr);
    }
    HRESULT TranslateInvokeResult(HRESULT hr, EXCEPINFO*) override
    {
        translated.push_back(hr);
        return hr;
    }

    std::atomic<int> builds{0};
    HRESULT hookResult = S_OK;
    std::function<void()> duringHook;  // runs inside every invoke hook, before it records the call
    std::vector<HookCall> calls;
    std::vector<HRESULT> translated;

private:
    HRESULT Answer(const char* hook, UINT index, VARIANT* result)
    {
        if (duringHook)
            duringHook();
        calls.push_back({hook, index});
        if (result != nullptr) {
            V_VT(result) = VT_I4;
            V_I4(result) = static_cast<LONG>(index);
        }
        return hookResult;
    }

    Builder m_build;
};

// A FUNCDESC template of the given invoke kind; parameters, when given, must outlive the registration.
inline FUNCDESC MakeFuncDesc(INVOKEKIND invkind, SHORT cParams = 0, ELEMDESC* params = nullptr)
{
    FUNCDESC fd{};
    fd.funckind = FUNC_DISPATCH;
    fd.invkind = invkind;
    fd.callconv = CC_STDCALL;
    fd.cParams = cParams;
    fd.lprgelemdescParam = params;
    fd.elemdescFunc.tdesc.vt = VT_I4;
    return fd;
}
