// Member usage, answered by a type description through its own interface and found by reading plain type
// information (a view that offers ITypeInfo alone), directly and through base types and IDispatch.
#include <gtest/gtest.h>

#include "support/countedunknown.h"
#include "common/customtypeinfo_fixture.h"
#include "memberusage.h"
#include "threadsafetypeinfo.h"

namespace test_memberusage {

using namespace rkInprocHook;

// A plain ITypeInfo over another one: forwards every call, but answers no other interface, so the
// member-usage lookups have to read the type information. Does not keep the inner object alive.
ATL::CComPtr<ITypeInfo> PlainView(ITypeInfo* inner)
{
    // CreateInstance hands back an object with no references; the CComPtr built from it on return
    // takes the first one, and a failed creation gives a null pointer.
    ATL::CComObject<CMultiThreadTypeInfoImpl>* view = nullptr;
    if (FAILED(ATL::CComObject<CMultiThreadTypeInfoImpl>::CreateInstance(&view)))
        return nullptr;
    view->SetInnerTypeInfo(inner);
    return ATL::CComPtr<ITypeInfo>(view);
}

// Knows the names its type info knows, and offers that type info (or none).
class FakeDispatch final : public IDispatch {
public:
    // Neither pointer is held with a reference, so both type infos must outlive the object; the
    // fixture's members do.
    FakeDispatch(ITypeInfo* names, ITypeInfo* offered) : m_names(names), m_offered(offered) {}

    // Answers no interface, not even IUnknown, so a lookup can only learn about members through
    // the IDispatch methods below.
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts: the object lives on the test's stack and is never freed through Release.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    // Reports one type info only when one is offered; the undescribed object reports none.
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = m_offered != nullptr ? 1 : 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** ti) override
    {
        *ti = m_offered;
        m_offered->AddRef();
        return S_OK;
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        // The requested interface and locale are dropped; the names are resolved by the inner type
        // info alone.
        return m_names->GetIDsOfNames(names, count, ids);
    }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

private:
    ITypeInfo* m_names;
    ITypeInfo* m_offered;
};

class MemberUsage : public testing::Test {
protected:
    void SetUp() override
    {
        // The base getter's only parameter is an out and retval one, while m_index is a plain in
        // parameter of type VT_I4. Both are fixture members, so the descriptions that point at
        // them stay valid for the whole test.
        m_retval.paramdesc.wParamFlags = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
        m_index.tdesc.vt = VT_I4;
        m_index.paramdesc.wParamFlags = PARAMFLAG_FIN;
        base = CTestTypeInfo::Create(u"Base", [this](CTestTypeInfo& t) {
            t.Add(u"baseMethod", MakeFuncDesc(INVOKE_FUNC));
            t.Add(u"retvalGetter", MakeFuncDesc(INVOKE_PROPERTYGET, 1, &m_retval));
            return S_OK;
        });
        derived = CTestTypeInfo::Create(u"Derived", [this](CTestTypeInfo& t) {
            // hr carries the first failure: the later steps run only while it holds success, and
            // Create receives it as the build's result.
            HRESULT hr = t.AddImplementedType(base);
            t.Add(u"method", MakeFuncDesc(INVOKE_FUNC));
            const FUNCDESC put = MakeFuncDesc(INVOKE_PROPERTYPUT, 1, &m_index);
            const DISPID property = t.Add(u"property", MakeFuncDesc(INVOKE_PROPERTYGET));
            if (SUCCEEDED(hr))
                hr = t.AddAccessor(property, &put, nullptr);
            t.Add(u"indexed", MakeFuncDesc(INVOKE_PROPERTYGET, 1, &m_index));
            // A put with no getter; the cases below expect it known by name only.
            t.Add(u"putOnly", put);
            VARDESC vd{};
            if (SUCCEEDED(hr))
                hr = t.AddVariable(u"variable", &vd, nullptr, nullptr);
            return hr;
        });
        // An ASSERT in SetUp ends the test before its body runs.
        ASSERT_TRUE(base && derived);
        baseView = PlainView(base);
        derivedView = PlainView(derived);
        ASSERT_TRUE(baseView && derivedView);
    }

    ELEMDESC m_retval{};
    ELEMDESC m_index{};
    ATL::CComPtr<CTestTypeInfo> base, derived;
    ATL::CComPtr<ITypeInfo> baseView, derivedView;
};

TEST_F(MemberUsage, KindsThroughTheInterfaceAndFromTheTypeInformation)
{
    const struct {
        const char16_t* name;
        LONG answered;  // by the type description itself
        LONG read;      // from its type information
    } cases[] = {
        {u"method", MEMBER_USAGE_METHOD, MEMBER_USAGE_METHOD},
        {u"PROPERTY", MEMBER_USAGE_PROPERTY, MEMBER_USAGE_PROPERTY},
        {u"indexed", MEMBER_USAGE_INDEXED_PROPERTY, MEMBER_USAGE_INDEXED_PROPERTY},
        {u"putonly", MEMBER_USAGE_MEMBER, MEMBER_USAGE_MEMBER},  // known by name, nothing readable
        {u"Variable", MEMBER_USAGE_PROPERTY, MEMBER_USAGE_PROPERTY},
        {u"nothing", MEMBER_USAGE_NONE, MEMBER_USAGE_NONE},
        {u"BaseMethod", MEMBER_USAGE_METHOD, MEMBER_USAGE_METHOD},
        // The base answers through its own interface, which counts the return value as a parameter.
        {u"retvalGetter", MEMBER_USAGE_INDEXED_PROPERTY, MEMBER_USAGE_INDEXED_PROPERTY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        LONG kind = -1;
        // The same name is asked four ways: the type description's own method, the helper on the
        // description, the helper on the plain view, and the direct read of the view's type
        // information.
        EXPECT_EQ(derived->GetMemberUsage(c.name, &kind), S_OK);
        EXPECT_EQ(kind, c.answered);
        EXPECT_EQ(GetMemberUsageOf(derived, c.name), c.answered);
        EXPECT_EQ(GetMemberUsageOf(derivedView, c.name), c.read);
        EXPECT_EQ(FindMemberUsageInTypeInfo(derivedView, c.name), c.read);
    }
    // Read from the base's own type information, a lone return value is no parameter.
    EXPECT_EQ(GetMemberUsageOf(baseView, u"retvalgetter"), MEMBER_USAGE_PROPERTY);

    LONG kind = -1;
    // A null result pointer is refused outright, while a null name is refused but still sets the
    // kind to none.
    EXPECT_EQ(derived->GetMemberUsage(u"method", nullptr), E_POINTER);
    EXPECT_EQ(derived->GetMemberUsage(nullptr, &kind), E_INVALIDARG);
    EXPECT_EQ(kind, MEMBER_USAGE_NONE);
    EXPECT_EQ(GetMemberUsageOf(derived, nullptr), MEMBER_USAGE_NONE);
}

TEST_F(MemberUsage, ThroughDispatch)
{
    FakeDispatch described(derived, derivedView);
    // With no type info offered, the only thing left is whether GetIDsOfNames knows the name, so
    // "indexed" counts as a bare member.
    FakeDispatch undescribed(derived, nullptr);
    EXPECT_EQ(GetMemberUsageOfDispatch(&described, u"indexed"), MEMBER_USAGE_INDEXED_PROPERTY);
    EXPECT_EQ(GetMemberUsageOfDispatch(&described, u"nothing"), MEMBER_USAGE_NONE);
    EXPECT_EQ(GetMemberUsageOfDispatch(&undescribed, u"indexed"), MEMBER_USAGE_MEMBER);
    // A null dispatch is no error and gives no usage.
    EXPECT_EQ(GetMemberUsageOfDispatch(nullptr, u"indexed"), MEMBER_USAGE_NONE);
}

// An object that answers member usage itself, naming another object as the member's owner.
class SelfDescribing final : public IDispatch, public IlvObjectMemberUsageInfo {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        // Only the member-usage interface is answered; the IDispatch methods all fail.
        if (riid == IlvObjectMemberUsageInfo::iid) {
            *ppv = static_cast<IlvObjectMemberUsageInfo*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT GetMemberUsage(LPCOLESTR name, IUnknown** owner, LONG* kind) override
    {
        *owner = &m_owner;
        *kind = lstrcmpiW(name, u"answered") == 0 ? MEMBER_USAGE_METHOD : MEMBER_USAGE_NONE;
        return S_OK;
    }

    CountedUnknown m_owner;
};

TEST_F(MemberUsage, ThroughTheObjectsOwnAnswerOrItsDispatch)
{
    SelfDescribing self;
    FakeDispatch described(derived, derivedView);
    // A non-null marker shows whether each call overwrites the owner.
    IUnknown* owner = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(GetObjectMemberUsage(&self, u"Answered", &owner), MEMBER_USAGE_METHOD);
    EXPECT_EQ(owner, &self.m_owner);
    EXPECT_EQ(GetObjectMemberUsage(&self, u"indexed", &owner), MEMBER_USAGE_NONE);  // not asked elsewhere

    owner = reinterpret_cast<IUnknown*>(1);
    // Without the member-usage interface the answer comes through the dispatch and its type info,
    // and the owner is reset to null.
    EXPECT_EQ(GetObjectMemberUsage(&described, u"indexed", &owner), MEMBER_USAGE_INDEXED_PROPERTY);
    EXPECT_EQ(owner, nullptr);
    owner = reinterpret_cast<IUnknown*>(1);
    // A null object also clears the owner.
    EXPECT_EQ(GetObjectMemberUsage(nullptr, u"indexed", &owner), MEMBER_USAGE_NONE);
    EXPECT_EQ(owner, nullptr);
}

TEST(MemberNames, CompareWithoutCase)
{
    // Comparison ignores case; a null name equals the empty one, and any extra characters make two
    // names differ.
    EXPECT_TRUE(IsSameMemberName(u"QtText", u"QTTEXT"));
    EXPECT_TRUE(IsSameMemberName(nullptr, u""));
    EXPECT_FALSE(IsSameMemberName(u"QtText", u"QtText_2"));
    EXPECT_FALSE(IsSameMemberName(nullptr, u"x"));
}

}  // namespace
