// Aggregation: an inner object whose interfaces belong to an outer object, the aggregate map entries
// that expose it, and the creators that decide whether a class may be aggregated.
#include <gtest/gtest.h>

#include "atl/atlcom.h"
#include "support/countedunknown.h"
#include "support/atl_test_module.h"

namespace test_atl_aggregation {

#define TEST_IID(n) {0x3c5e0000 + (n), 0x3333, 0x4444, {0x90, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}}

struct IOuter : IUnknown {
    static constexpr IID iid = TEST_IID(1);
};
struct IBaz : IUnknown {
    static constexpr IID iid = TEST_IID(2);
};
struct IQux : IUnknown {
    static constexpr IID iid = TEST_IID(3);
};
struct ILater : IUnknown {
    static constexpr IID iid = TEST_IID(4);
};
constexpr IID IID_Missing = TEST_IID(5);

int innerFinalReleases = 0;

class ATL_NO_VTABLE CInner : public CComObjectRootEx<CComMultiThreadModel>, public IBaz, public IQux {
public:
    BEGIN_COM_MAP(CInner)
    COM_INTERFACE_ENTRY(IBaz)
    COM_INTERFACE_ENTRY(IQux)
    END_COM_MAP()
    DECLARE_AGGREGATABLE(CInner)
    DECLARE_GET_CONTROLLING_UNKNOWN()

    // Seen from inside, the controlling unknown is the outer object whenever there is one.
    HRESULT FinalConstruct()
    {
        controllingAtConstruct = GetControllingUnknown();
        return S_OK;
    }
    void FinalRelease() { ++innerFinalReleases; }

    IUnknown* controllingAtConstruct = nullptr;
};

// Holds the inner object's non-delegating IUnknown, created in FinalConstruct, released in FinalRelease.
template <class Derived>
class ATL_NO_VTABLE COuterBase : public CComObjectRootEx<CComMultiThreadModel>, public IOuter {
public:
    HRESULT FinalConstruct()
    {
        IUnknown* controlling = static_cast<Derived*>(this)->GetControllingUnknown();
        return CInner::_CreatorClass::CreateInstance(controlling, IID_IUnknown,
                                                     reinterpret_cast<void**>(&m_inner));
    }
    void FinalRelease() { m_inner.Release(); }

    CComPtr<IUnknown> m_inner;
};

// Exposes only IBaz of the inner object.
class ATL_NO_VTABLE CNamedOuter : public COuterBase<CNamedOuter> {
public:
    BEGIN_COM_MAP(CNamedOuter)
    COM_INTERFACE_ENTRY(IOuter)
    COM_INTERFACE_ENTRY_AGGREGATE(IBaz::iid, m_inner)
    END_COM_MAP()
    DECLARE_GET_CONTROLLING_UNKNOWN()
};

// Offers the inner object every IID it does not answer first; the entry after the blind one must still
// be reached for the IIDs the inner object refuses.
class ATL_NO_VTABLE CBlindOuter : public COuterBase<CBlindOuter>, public ILater {
public:
    BEGIN_COM_MAP(CBlindOuter)
    COM_INTERFACE_ENTRY(IOuter)
    COM_INTERFACE_ENTRY_AGGREGATE_BLIND(m_inner)
    COM_INTERFACE_ENTRY(ILater)
    END_COM_MAP()
    DECLARE_GET_CONTROLLING_UNKNOWN()
};

template <class Outer>
class Aggregation : public ::testing::Test {
protected:
    void SetUp() override
    {
        innerFinalReleases = 0;
        baseLocks = _AtlModule.GetLockCount();
        CComObject<Outer>* p = nullptr;
        ASSERT_EQ(CComObject<Outer>::CreateInstance(&p), S_OK);
        outer = p->GetUnknown();
        raw = p;
    }

    CComPtr<IUnknown> outer;
    CComObject<Outer>* raw = nullptr;
    LONG baseLocks = 0;
};

using Outers = ::testing::Types<CNamedOuter, CBlindOuter>;
TYPED_TEST_SUITE(Aggregation, Outers);

TYPED_TEST(Aggregation, InnerInterfacesDelegateIdentityAndCountsToTheOuter)
{
    CComPtr<IBaz> baz;
    ASSERT_EQ(this->outer->QueryInterface(&baz), S_OK);
    EXPECT_NE(static_cast<void*>(baz.p), static_cast<void*>(this->raw->m_inner.p));
    EXPECT_EQ(this->raw->m_dwRef, 2);

    CComPtr<IUnknown> identity;
    ASSERT_EQ(baz->QueryInterface(&identity), S_OK);
    EXPECT_EQ(identity.p, this->outer.p);
    CComPtr<IOuter> back;
    ASSERT_EQ(baz->QueryInterface(&back), S_OK);  // an outer-only interface, reached from the inner's
    EXPECT_EQ(this->raw->m_dwRef, 4);
}

TYPED_TEST(Aggregation, InnerOwnIUnknownDoesNotDelegate)
{
    IUnknown* inner = this->raw->m_inner;
    EXPECT_NE(inner, this->outer.p);
    CComPtr<IUnknown> self;
    ASSERT_EQ(inner->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&self)), S_OK);
    EXPECT_EQ(self.p, inner);
    EXPECT_EQ(this->raw->m_dwRef, 1);  // the count taken was the inner's own
    // The inner object saw the outer as its controlling unknown while it was built.
    auto* agg = static_cast<CComAggObject<CInner>*>(inner);
    EXPECT_EQ(agg->m_contained.controllingAtConstruct, this->outer.p);
}

TYPED_TEST(Aggregation, LastOuterReleaseDestroysBothOnce)
{
    EXPECT_EQ(_AtlModule.GetLockCount(), this->baseLocks + 2);
    this->outer.Release();
    EXPECT_EQ(innerFinalReleases, 1);
    EXPECT_EQ(_AtlModule.GetLockCount(), this->baseLocks);
}

TEST(AggregateEntries, NamedEntryAnswersOnlyItsIid)
{
    CComObject<CNamedOuter>* p = nullptr;
    ASSERT_EQ(CComObject<CNamedOuter>::CreateInstance(&p), S_OK);
    CComPtr<IUnknown> outer(p->GetUnknown());
    void* pv = reinterpret_cast<void*>(uintptr_t{0xBAD});
    EXPECT_EQ(outer->QueryInterface(IQux::iid, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
}

TEST(AggregateEntries, BlindEntryAnswersWhatTheInnerHasAndPassesOnTheRest)
{
    CComObject<CBlindOuter>* p = nullptr;
    ASSERT_EQ(CComObject<CBlindOuter>::CreateInstance(&p), S_OK);
    CComPtr<IUnknown> outer(p->GetUnknown());
    CComPtr<IQux> qux;
    EXPECT_EQ(outer->QueryInterface(&qux), S_OK);
    CComPtr<ILater> later;
    ASSERT_EQ(outer->QueryInterface(&later), S_OK);
    EXPECT_EQ(static_cast<void*>(later.p), static_cast<void*>(static_cast<ILater*>(p)));
    void* pv = reinterpret_cast<void*>(uintptr_t{0xBAD});
    EXPECT_EQ(outer->QueryInterface(IID_Missing, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
}

TEST(AggObject, CountsReferencesAgainstTheOuterUnknown)
{
    CountedUnknown outer;
    {
        CComAggObject<CInner>* agg = nullptr;
        ASSERT_EQ(CComAggObject<CInner>::CreateInstance(&outer, &agg), S_OK);
        CComPtr<IUnknown> inner(agg);
        EXPECT_EQ(outer.refs(), 0);
        {
            CComPtr<IQux> qux;
            ASSERT_EQ(inner->QueryInterface(&qux), S_OK);
            EXPECT_EQ(outer.refs(), 1);
            EXPECT_EQ(agg->m_dwRef, 1);
            CComPtr<IUnknown> unk;
            ASSERT_EQ(qux->QueryInterface(&unk), S_OK);  // goes to the outer, which answers itself
            EXPECT_EQ(unk.p, &outer);
        }
        EXPECT_EQ(outer.refs(), 0);
    }
    EXPECT_EQ(outer.refs(), 0);
}

TEST(AggObject, RefusesMissingOuter)
{
    auto* agg = reinterpret_cast<CComAggObject<CInner>*>(uintptr_t{0xBAD});
    EXPECT_EQ(CComAggObject<CInner>::CreateInstance(nullptr, &agg), E_INVALIDARG);
    EXPECT_EQ(agg, nullptr);
}

class ATL_NO_VTABLE CNotAggregatable : public CInner {
public:
    DECLARE_NOT_AGGREGATABLE(CNotAggregatable)
};
class ATL_NO_VTABLE COnlyAggregatable : public CInner {
public:
    DECLARE_ONLY_AGGREGATABLE(COnlyAggregatable)
};

TEST(Creators, HonourTheClassDeclaration)
{
    using Create = HRESULT (*)(void*, REFIID, void**);
    const Create aggregatable = CInner::_CreatorClass::CreateInstance;
    const Create notAggregatable = CNotAggregatable::_CreatorClass::CreateInstance;
    const Create onlyAggregatable = COnlyAggregatable::_CreatorClass::CreateInstance;
    struct Case {
        const char* name;
        Create create;
        bool withOuter;
        const IID& iid;
        HRESULT expected;
    };
    const Case cases[] = {
        {"aggregatable, standalone", aggregatable, false, IQux::iid, S_OK},
        {"aggregatable, aggregated", aggregatable, true, IID_IUnknown, S_OK},
        {"aggregated but not asked for IUnknown", aggregatable, true, IQux::iid, CLASS_E_NOAGGREGATION},
        {"standalone, unknown IID", aggregatable, false, IID_Missing, E_NOINTERFACE},
        {"not aggregatable, standalone", notAggregatable, false, IBaz::iid, S_OK},
        {"not aggregatable, aggregated", notAggregatable, true, IID_IUnknown, CLASS_E_NOAGGREGATION},
        {"only aggregatable, standalone", onlyAggregatable, false, IBaz::iid, E_FAIL},
        {"only aggregatable, aggregated", onlyAggregatable, true, IID_IUnknown, S_OK},
    };
    const LONG baseLocks = _AtlModule.GetLockCount();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CountedUnknown outer;
        void* pv = reinterpret_cast<void*>(uintptr_t{0xBAD});
        EXPECT_EQ(k.create(k.withOuter ? &outer : nullptr, k.iid, &pv), k.expected);
        if (SUCCEEDED(k.expected)) {
            ASSERT_NE(pv, nullptr);
            EXPECT_EQ(_AtlModule.GetLockCount(), baseLocks + 1);
            static_cast<IUnknown*>(pv)->Release();
        } else {
            EXPECT_EQ(pv, nullptr);
        }
        EXPECT_EQ(_AtlModule.GetLockCount(), baseLocks);
        EXPECT_EQ(outer.refs(), 0);
    }
}

}  // namespace
