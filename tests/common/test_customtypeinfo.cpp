// The run-time type information base: unique member names, the ITypeInfo answers, Invoke's choice of hook
// by invoke kind, and the fall-back to implemented (base) type infos.
#include <gtest/gtest.h>

#include "common/customtypeinfo_fixture.h"
#include "stubmanager.h"
#include "support/countedunknown.h"
#include "validname.h"

namespace test_customtypeinfo {

using rkInprocHook::MakeValidIdentifier;

const FUNCDESC kMethod = MakeFuncDesc(INVOKE_FUNC);
const FUNCDESC kGetter = MakeFuncDesc(INVOKE_PROPERTYGET);
const FUNCDESC kSetter = MakeFuncDesc(INVOKE_PROPERTYPUT);

int g_instance;  // any instance pointer: the base never looks at it

HRESULT CallInvoke(ITypeInfo* ti, DISPID dispid, WORD flags, VARIANT* result, PVOID instance = &g_instance)
{
    DISPPARAMS params = {nullptr, nullptr, 0, 0};
    return ti->Invoke(instance, dispid, flags, &params, result, nullptr, nullptr);
}

TEST(CustomTypeInfoNames, InvalidCharactersAreReplaced)
{
    const struct {
        std::u16string in, out;
    } cases[] = {
        {u"value", u"value"},     {u"2nd value", u"znd_value"}, {u"_private", u"zprivate"},
        {u"a-b c", u"a_b_c"},     {u"", u"not_valid_name"},     {u"x9", u"x9"},
        {u"\u00e9t\u00e9", u"\u00e9t\u00e9"},  // letters beyond ASCII stay
    };
    for (const auto& c : cases) {
        std::u16string name = c.in;
        MakeValidIdentifier(name);
        EXPECT_EQ(name, c.out);
    }
}

TEST(CustomTypeInfoNames, ClashesGetNumberedSuffixesAndKeepTheCallersCase)
{
    auto base = CTestTypeInfo::Create(u"Base", [](CTestTypeInfo& ti) {
        ti.Add(u"Text", kGetter);
        return S_OK;
    });
    DISPID value1 = 0, value2 = 0, value3 = 0, text = 0, invalid = 0, empty = 0;
    auto ti = CTestTypeInfo::Create(u"Derived", [&](CTestTypeInfo& t) {
        HRESULT hr = t.AddImplementedType(base);
        value1 = t.Add(u"value", kMethod);
        value2 = t.Add(u"value", kMethod);
        value3 = t.Add(u"VALUE", kGetter);
        text = t.Add(u"text", kGetter);  // the base knows "Text"
        invalid = t.Add(u"1 x", kMethod);
        empty = t.Add(u"", kMethod);
        return hr;
    });
    ASSERT_TRUE(base && ti);
    ASSERT_EQ(ti->EnsureBuilt(), S_OK);
    EXPECT_EQ(ti->NameOf(value1), u"value");
    EXPECT_EQ(ti->NameOf(value2), u"value_2");
    EXPECT_EQ(ti->NameOf(value3), u"VALUE_3");
    EXPECT_EQ(ti->NameOf(text), u"text_2");
    EXPECT_EQ(ti->NameOf(invalid), u"z_x");
    EXPECT_EQ(ti->NameOf(empty), u"not_valid_name");

    // Lookups ignore case; the base's own member stays reachable under its name.
    EXPECT_EQ(ti->DispidOf(u"VALUE_2"), value2);
    EXPECT_EQ(ti->DispidOf(u"Text_2"), text);
    EXPECT_EQ(ti->DispidOf(u"TEXT"), base->DispidOf(u"Text"));
    EXPECT_EQ(ti->DispidOf(u"missing"), DISPID_UNKNOWN);

    LPOLESTR two[] = {const_cast<LPOLESTR>(u"value"), const_cast<LPOLESTR>(u"text_2")};
    MEMBERID ids[2] = {};
    EXPECT_EQ(ti->GetIDsOfNames(two, 2, ids), E_INVALIDARG);
    LPOLESTR none[] = {nullptr};
    EXPECT_EQ(ti->GetIDsOfNames(none, 1, ids), E_INVALIDARG);
    EXPECT_EQ(ti->GetIDsOfNames(two, 1, nullptr), E_INVALIDARG);
}

// Only the object's own registrations count, without regard to case, after the members were built.
TEST(CustomTypeInfoNames, OwnNamesAndDispids)
{
    auto base = CTestTypeInfo::Create(u"Base", [](CTestTypeInfo& t) {
        t.Add(u"inBase", kMethod);
        return S_OK;
    });
    DISPID own = 0;
    auto ti = CTestTypeInfo::Create(u"Derived", [&](CTestTypeInfo& t) {
        HRESULT hr = t.AddImplementedType(base);
        own = t.Add(u"value", kMethod);
        t.Add(u"value", kMethod);
        return hr;
    });
    ASSERT_TRUE(base && ti);
    const struct {
        const char16_t* name;
        bool has;
    } names[] = {{u"value", true}, {u"VALUE_2", true}, {u"inBase", false}, {u"missing", false}, {nullptr, false}};
    for (const auto& c : names) {
        SCOPED_TRACE(&c - names);
        bool has = !c.has;
        EXPECT_EQ(ti->HasName(c.name, &has), S_OK);
        EXPECT_EQ(has, c.has);
    }
    EXPECT_EQ(ti->HasName(u"value", nullptr), E_POINTER);
    EXPECT_TRUE(ti->HasDispid(own));
    EXPECT_FALSE(ti->HasDispid(base->DispidOf(u"inBase")));
    EXPECT_FALSE(ti->HasDispid(DISPID_UNKNOWN));

    auto failing = CTestTypeInfo::Create(u"Failing", [](CTestTypeInfo& t) {
        t.Add(u"before", kMethod);
        return E_OUTOFMEMORY;
    });
    ASSERT_TRUE(failing);
    bool has = true;
    EXPECT_EQ(failing->HasName(u"before", &has), E_OUTOFMEMORY);  // the build's failure, once
    EXPECT_EQ(failing->HasName(u"before", &has), S_OK);           // then what it registered
    EXPECT_TRUE(has);
}

TEST(CustomTypeInfoQueries, TypeAttributesAndDescriptors)
{
    ELEMDESC params[2] = {};
    params[0].tdesc.vt = VT_BSTR;
    params[1].tdesc.vt = VT_I4;
    params[1].paramdesc.wParamFlags = PARAMFLAG_FOPT;
    const FUNCDESC withParams = MakeFuncDesc(INVOKE_FUNC, 2, params);
    DISPID dispid = 0;
    auto base = CTestTypeInfo::Create(u"Base", nullptr);
    auto ti = CTestTypeInfo::Create(u"Widget", [&](CTestTypeInfo& t) {
        dispid = t.Add(u"call", withParams);
        return t.AddImplementedType(base);
    });
    auto other = CTestTypeInfo::Create(u"Other", nullptr);
    ASSERT_TRUE(base && ti && other);

    EXPECT_EQ(ti->GetTypeAttr(nullptr), E_INVALIDARG);
    EXPECT_EQ(ti->builds, 0) << "a null out pointer is refused before the build";
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(ti->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
    EXPECT_EQ(attr->cFuncs, 1);
    EXPECT_EQ(attr->cVars, 0);
    EXPECT_EQ(attr->cImplTypes, 1);
    EXPECT_EQ(attr->memidConstructor, MEMBERID_NIL);
    EXPECT_EQ(attr->memidDestructor, MEMBERID_NIL);
    EXPECT_NE(attr->guid, GUID_NULL);
    TYPEATTR* otherAttr = nullptr;
    ASSERT_EQ(other->GetTypeAttr(&otherAttr), S_OK);
    EXPECT_NE(attr->guid, otherAttr->guid) << "every instance has a GUID of its own";
    other->ReleaseTypeAttr(otherAttr);
    ti->ReleaseTypeAttr(attr);

    FUNCDESC* fd = nullptr;
    ASSERT_EQ(ti->GetFuncDesc(0, &fd), S_OK);
    EXPECT_EQ(fd->memid, dispid);
    EXPECT_EQ(fd->invkind, INVOKE_FUNC);
    ASSERT_EQ(fd->cParams, 2);
    EXPECT_NE(fd->lprgelemdescParam, params) << "the caller gets a parameter array of its own";
    EXPECT_EQ(fd->lprgelemdescParam[0].tdesc.vt, VT_BSTR);
    EXPECT_EQ(fd->lprgelemdescParam[1].paramdesc.wParamFlags, PARAMFLAG_FOPT);
    ti->ReleaseFuncDesc(fd);
    ti->ReleaseFuncDesc(nullptr);
    EXPECT_EQ(ti->GetFuncDesc(1, &fd), E_INVALIDARG);
    EXPECT_EQ(ti->GetFuncDesc(0, nullptr), E_INVALIDARG);
    VARDESC* vd = nullptr;
    EXPECT_EQ(ti->GetVarDesc(0, &vd), E_INVALIDARG);

    HREFTYPE ref = 0;
    INT flags = -1;
    ASSERT_EQ(ti->GetRefTypeOfImplType(0, &ref), S_OK);
    EXPECT_EQ(ti->GetImplTypeFlags(0, &flags), S_OK);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(ti->GetRefTypeOfImplType(1, &ref), E_INVALIDARG);
    EXPECT_EQ(ti->GetImplTypeFlags(1, &flags), E_INVALIDARG);
    ATL::CComPtr<ITypeInfo> referenced;
    ASSERT_EQ(ti->GetRefTypeInfo(ref, &referenced), S_OK);
    EXPECT_EQ(referenced.p, static_cast<ITypeInfo*>(base));
    ATL::CComPtr<ITypeInfo> unknown;
    EXPECT_EQ(ti->GetRefTypeInfo(ref + 1000, &unknown), E_INVALIDARG);
    EXPECT_EQ(ti->GetRefTypeInfo(ref, nullptr), E_INVALIDARG);

    BSTR bstr = nullptr;
    EXPECT_EQ(ti->GetTypeComp(nullptr), E_NOTIMPL);
    EXPECT_EQ(ti->GetNames(dispid, &bstr, 1, nullptr), E_NOTIMPL);
    EXPECT_EQ(ti->GetDllEntry(dispid, INVOKE_FUNC, &bstr, &bstr, nullptr), E_NOTIMPL);
    EXPECT_EQ(ti->GetMops(dispid, &bstr), E_NOTIMPL);
    EXPECT_EQ(ti->GetContainingTypeLib(nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(ti->builds, 1);
}

TEST(CustomTypeInfoQueries, DocumentationGivesNamesOnly)
{
    DISPID dispid = 0;
    auto ti = CTestTypeInfo::Create(u"QWidget", [&](CTestTypeInfo& t) {
        dispid = t.Add(u"Show", kMethod);
        return S_OK;
    });
    ASSERT_TRUE(ti);
    ATL::CComBSTR name;
    ASSERT_EQ(ti->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::u16string(name.m_str), u"QWidget");
    EXPECT_EQ(ti->builds, 0) << "the type name needs no build";
    ASSERT_EQ(ti->EnsureBuilt(), S_OK);

    ATL::CComBSTR memberName, doc;
    DWORD helpContext = 77;
    ASSERT_EQ(ti->GetDocumentation(dispid, &memberName, &doc, &helpContext, nullptr), S_OK);
    EXPECT_EQ(std::u16string(memberName.m_str), u"Show");
    EXPECT_EQ(doc.m_str, nullptr);
    EXPECT_EQ(helpContext, 77u);
    EXPECT_EQ(ti->GetDocumentation(dispid, nullptr, nullptr, nullptr, nullptr), S_OK);
    ATL::CComBSTR missing;
    EXPECT_EQ(ti->GetDocumentation(dispid + 1000, &missing, nullptr, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
}

// For each member kind and each dispatch flag: which hook runs (or that nothing fits).
TEST(CustomTypeInfoInvoke, TheFirstEntryFittingTheFlagsRunsItsHook)
{
    UINT methodIndex = 0, getIndex = 0, putIndex = 0, putRefIndex = 0, putOnlyIndex = 0, variableIndex = 0;
    DISPID method = 0, property = 0, putRefOnly = 0, putOnly = 0, variable = 0;
    auto ti = CTestTypeInfo::Create(u"T", [&](CTestTypeInfo& t) {
        method = t.Add(u"method", kMethod, &methodIndex);
        property = t.Add(u"property", kGetter, &getIndex);
        HRESULT hr = t.AddAccessor(property, &kSetter, &putIndex);
        const FUNCDESC putRef = MakeFuncDesc(INVOKE_PROPERTYPUTREF);
        putRefOnly = t.Add(u"putRefOnly", putRef, &putRefIndex);
        putOnly = t.Add(u"putOnly", kSetter, &putOnlyIndex);
        VARDESC vd{};
        vd.varkind = VAR_DISPATCH;
        if (SUCCEEDED(hr))
            hr = t.AddVariable(u"variable", &vd, &variable, &variableIndex);
        return hr;
    });
    ASSERT_TRUE(ti);
    ASSERT_EQ(ti->EnsureBuilt(), S_OK);
    ASSERT_EQ(variableIndex, 0u);

    const struct {
        DISPID* dispid;
        WORD flags;
        const char* hook;  // null: nothing fits
        UINT* index;
    } cases[] = {
        {&method, DISPATCH_METHOD, "method", &methodIndex},
        {&method, DISPATCH_PROPERTYGET, "method", &methodIndex},
        {&method, DISPATCH_PROPERTYPUT, nullptr, nullptr},
        {&property, DISPATCH_PROPERTYGET, "get", &getIndex},
        {&property, DISPATCH_METHOD, "get", &getIndex},
        {&property, DISPATCH_PROPERTYPUT, "put", &putIndex},
        {&property, DISPATCH_PROPERTYPUTREF, "put", &putIndex},
        {&putRefOnly, DISPATCH_PROPERTYPUTREF, nullptr, nullptr},
        {&putOnly, DISPATCH_PROPERTYGET, nullptr, nullptr},
        {&putOnly, DISPATCH_PROPERTYPUT, "put", &putOnlyIndex},
        {&variable, DISPATCH_PROPERTYGET, "variable get", &variableIndex},
        {&variable, DISPATCH_PROPERTYPUT, "variable put", &variableIndex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "DISPID " << std::hex << *c.dispid << " flags " << c.flags);
        ti->calls.clear();
        ti->translated.clear();
        ATL::CComVariant result;
        const HRESULT hr = CallInvoke(ti, *c.dispid, c.flags, &result);
        if (c.hook == nullptr) {
            EXPECT_EQ(hr, DISP_E_MEMBERNOTFOUND);
            EXPECT_TRUE(ti->calls.empty());
            EXPECT_TRUE(ti->translated.empty()) << "DISP_E_MEMBERNOTFOUND is not translated";
            continue;
        }
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(ti->calls, std::vector<HookCall>({{c.hook, *c.index}}));
        EXPECT_EQ(ti->translated, std::vector<HRESULT>({S_OK}));
    }
}

TEST(CustomTypeInfoInvoke, ResultsReachTheCallerThroughTheBasesOwnVariant)
{
    DISPID getter = 0;
    auto ti = CTestTypeInfo::Create(u"T", [&](CTestTypeInfo& t) {
        t.Add(u"first", kMethod);
        getter = t.Add(u"second", kGetter);
        return S_OK;
    });
    ASSERT_TRUE(ti);
    ASSERT_EQ(ti->EnsureBuilt(), S_OK);

    // The caller's old value is cleared and replaced by the hook's.
    ATL::CComVariant result(u"old text");
    EXPECT_EQ(CallInvoke(ti, getter, DISPATCH_PROPERTYGET, &result), S_OK);
    EXPECT_EQ(result, ATL::CComVariant(1));

    // Without a result pointer the hook still gets a VARIANT, and its success code stands.
    ti->hookResult = S_FALSE;
    EXPECT_EQ(CallInvoke(ti, getter, DISPATCH_PROPERTYGET, nullptr), S_FALSE);
    // With one, success counts as S_OK.
    EXPECT_EQ(CallInvoke(ti, getter, DISPATCH_PROPERTYGET, &result), S_OK);
    ti->hookResult = E_FAIL;
    ATL::CComVariant untouched(5);
    EXPECT_EQ(CallInvoke(ti, getter, DISPATCH_PROPERTYGET, &untouched), E_FAIL);
    EXPECT_EQ(untouched, ATL::CComVariant(5));
    EXPECT_EQ(ti->translated, std::vector<HRESULT>({S_OK, S_FALSE, S_OK, E_FAIL}));

    DISPPARAMS params = {nullptr, nullptr, 0, 0};
    EXPECT_EQ(ti->Invoke(&params, getter, DISPATCH_PROPERTYGET, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
}

TEST(CustomTypeInfoInvoke, DefaultMemberNeedsAnInstanceAndNoBuild)
{
    auto ti = CTestTypeInfo::Create(u"T", nullptr);
    ASSERT_TRUE(ti);
    ATL::CComVariant result;
    EXPECT_EQ(CallInvoke(ti, DISPID_VALUE, DISPATCH_PROPERTYGET, &result, nullptr), DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(ti->translated.empty());
    EXPECT_EQ(CallInvoke(ti, DISPID_VALUE, DISPATCH_PROPERTYGET, &result), E_NOTIMPL);
    EXPECT_EQ(ti->translated, std::vector<HRESULT>({E_NOTIMPL}));
    EXPECT_EQ(ti->builds, 0);
}

TEST(CustomTypeInfoInvoke, MembersOfBaseTypesRunInTheTypeInfoThatRegisteredThem)
{
    DISPID baseMethod = 0, basePut = 0, ownMethod = 0;
    auto base = CTestTypeInfo::Create(u"Base", [&](CTestTypeInfo& t) {
        baseMethod = t.Add(u"baseMethod", kMethod);
        basePut = t.Add(u"baseProperty", kSetter);
        return S_OK;
    });
    auto derived = CTestTypeInfo::Create(u"Derived", [&](CTestTypeInfo& t) {
        HRESULT hr = t.AddImplementedType(base);
        ownMethod = t.Add(u"own", kMethod);
        return hr;
    });
    ASSERT_TRUE(base && derived);
    ASSERT_EQ(derived->EnsureBuilt(), S_OK);  // builds the base too, while making "own" unique

    ATL::CComVariant result;
    EXPECT_EQ(CallInvoke(derived, baseMethod, DISPATCH_METHOD, &result), S_OK);
    EXPECT_EQ(base->calls, std::vector<HookCall>({{"method", 0}}));
    EXPECT_TRUE(derived->calls.empty());
    EXPECT_EQ(result, ATL::CComVariant(0));
    ATL::CComBSTR name;
    ASSERT_EQ(derived->GetDocumentation(baseMethod, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::u16string(name.m_str), u"baseMethod");

    // A member the derived type does not have for these flags goes to the base as well.
    base->calls.clear();
    EXPECT_EQ(CallInvoke(derived, basePut, DISPATCH_PROPERTYPUT, nullptr), S_OK);
    EXPECT_EQ(base->calls, std::vector<HookCall>({{"put", 1}}));

    // The base's failure is the derived type's failure, passed through the base's translation and then
    // its own; the caller's result keeps its value, although the base's hook wrote one.
    base->hookResult = E_ABORT;
    base->translated.clear();
    derived->translated.clear();
    ATL::CComVariant untouched(u"kept");
    EXPECT_EQ(CallInvoke(derived, baseMethod, DISPATCH_METHOD, &untouched), E_ABORT);
    EXPECT_EQ(untouched, ATL::CComVariant(u"kept"));
    EXPECT_EQ(base->translated, std::vector<HRESULT>({E_ABORT}));
    EXPECT_EQ(derived->translated, std::vector<HRESULT>({E_ABORT}));

    // Unknown to both: not found, untranslated.
    derived->translated.clear();
    EXPECT_EQ(CallInvoke(derived, ownMethod + 1000, DISPATCH_METHOD, &result), DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(derived->translated.empty());
}

TEST(CustomTypeInfoObject, InterfacesAndTheThreadSafeWrapper)
{
    CountedUnknown wrapper;
    auto ti = CTestTypeInfo::Create(u"T", nullptr, nullptr, &wrapper);
    ASSERT_TRUE(ti);
    EXPECT_EQ(wrapper.refs(), 1);

    ATL::CComPtr<ITypeInfo> typeInfo;
    ASSERT_EQ(ti->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(&typeInfo)), S_OK);
    EXPECT_EQ(typeInfo.p, static_cast<ITypeInfo*>(ti.p)) << "the object itself, never the wrapper";
    ATL::CComPtr<IlvScriptFwTypeInfoMemberUsageInfo> usage;
    EXPECT_EQ(ti->QueryInterface(IID_PPV_ARGS(&usage)), S_OK);
    ATL::CComPtr<IMarshal> marshal;
    EXPECT_EQ(ti->QueryInterface(IID_PPV_ARGS(&marshal)), S_OK) << "the free-threaded marshaler";
    ATL::CComPtr<IUnknown> identity, viaMarshal;
    ASSERT_EQ(ti->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    ASSERT_EQ(marshal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&viaMarshal)), S_OK);
    EXPECT_EQ(identity, viaMarshal) << "the marshaler belongs to the type info's identity";
    ATL::CComPtr<IDispatch> dispatch;
    EXPECT_EQ(ti->QueryInterface(IID_PPV_ARGS(&dispatch)), E_NOINTERFACE);

    typeInfo.Release();
    usage.Release();
    marshal.Release();
    identity.Release();
    viaMarshal.Release();
    ti.Release();
    EXPECT_EQ(wrapper.refs(), 0) << "the wrapper's reference goes with the type info";
}

TEST(CustomTypeInfoObject, StaysInTheLiveObjectRegistryWhileAlive)
{
    ATL::CComObject<rkInprocHook::CStubManager>* created = nullptr;
    ASSERT_EQ(ATL::CComObject<rkInprocHook::CStubManager>::CreateInstance(&created), S_OK);
    ATL::CComPtr<rkInprocHook::CStubManager> registry(created);

    auto leaving = CTestTypeInfo::Create(u"Leaving", nullptr, registry);
    ASSERT_TRUE(leaving);
    leaving.Release();
    EXPECT_EQ(registry->WaitForStubs(0), 0u) << "a destroyed type info has left the registry";

    auto staying = CTestTypeInfo::Create(u"Staying", nullptr, registry);
    ASSERT_TRUE(staying);
    EXPECT_EQ(registry->WaitForStubs(0), 1u);
}

}  // namespace
