// Interface maps: which pointer answers each IID, the identity rule for IUnknown, and the failures.
#include <gtest/gtest.h>

#include <vector>

#include "atl/atlcom.h"
#include "support/atl_test_module.h"

namespace test_atl_intmap {

// Builds a distinct IID per n by varying only the first field; the other fields are shared by
// every test IID.
#define TEST_IID(n) {0x7a2d0000 + (n), 0x1111, 0x2222, {0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}}

// Foo is pure so that CMulti's one override serves both IFoo bases.
struct IFoo : IUnknown {
    static constexpr IID iid = TEST_IID(1);
    virtual int Foo() = 0;
};
struct IBar : IUnknown {
    static constexpr IID iid = TEST_IID(2);
};
// IFooA and IFooB each derive from IFoo non-virtually, so CMulti holds two IFoo subobjects and a
// plain cast to IFoo* would be ambiguous.
struct IFooA : IFoo {
    static constexpr IID iid = TEST_IID(3);
};
struct IFooB : IFoo {
    static constexpr IID iid = TEST_IID(4);
};
struct IBase : IUnknown {
    static constexpr IID iid = TEST_IID(5);
};
// IIDs with no interface type of their own: an alias for IBar, one the map never lists, and the
// keys of the two function entries.
constexpr IID IID_Alias = TEST_IID(6);
constexpr IID IID_Missing = TEST_IID(7);
constexpr IID IID_ByFunction = TEST_IID(8);
constexpr IID IID_RefusedByFunction = TEST_IID(9);

// Inherits IFoo twice (through IFooA and IFooB), so every interface sits at its own offset and a wrong
// cast in the map shows up as a wrong pointer.
class ATL_NO_VTABLE CBase : public CComObjectRootEx<CComSingleThreadModel>, public IBase {
public:
    // Reached from CMulti only through its chain entry.
    BEGIN_COM_MAP(CBase)
    COM_INTERFACE_ENTRY(IBase)
    END_COM_MAP()
};

// Entries are searched in order and the first match answers. IFooA comes first, so it is the
// identity IUnknown. IFoo is routed through IFooB by COM_INTERFACE_ENTRY2 to resolve the
// ambiguity.
class ATL_NO_VTABLE CMulti : public CBase, public IFooA, public IFooB, public IBar {
public:
    BEGIN_COM_MAP(CMulti)
    COM_INTERFACE_ENTRY(IFooA)
    COM_INTERFACE_ENTRY2(IFoo, IFooB)
    COM_INTERFACE_ENTRY(IFooB)
    COM_INTERFACE_ENTRY(IBar)
    COM_INTERFACE_ENTRY_IID(IID_Alias, IBar)
    COM_INTERFACE_ENTRY_FUNC(IID_ByFunction, 7, AnswerIBar)
    COM_INTERFACE_ENTRY_FUNC(IID_RefusedByFunction, 0, AnswerIBar)
    COM_INTERFACE_ENTRY_IID(IID_RefusedByFunction, IFooA)  // never reached: the function's answer stands
    COM_INTERFACE_ENTRY_CHAIN(CBase)
    END_COM_MAP()

    int Foo() override { return 1; }

    // IBar when the entry's value is 7; E_NOINTERFACE otherwise.
    static HRESULT AnswerIBar(void* pThis, REFIID, void** ppv, DWORD_PTR dw)
    {
        // dw is the value stored in the map entry: 7 for IID_ByFunction, 0 for
        // IID_RefusedByFunction.
        if (dw != 7)
            return E_NOINTERFACE;
        // The cast moves the pointer to the IBar subobject; the AddRef through it reaches the
        // object's one shared count.
        IBar* bar = static_cast<CMulti*>(pThis);
        bar->AddRef();
        *ppv = bar;
        return S_OK;
    }
};

// CreateInstance leaves the object at count 0. object then takes the only reference (m_dwRef 1)
// and releases it on teardown, which destroys the object. raw is kept only to read m_dwRef and to
// compute the expected subobject addresses without taking a reference.
class InterfaceMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        CComObject<CMulti>* p = nullptr;
        ASSERT_EQ(CComObject<CMulti>::CreateInstance(&p), S_OK);
        object = p->GetUnknown();
        raw = p;
    }
    // Goes through the identity IUnknown, so every lookup walks the whole map from the top.
    HRESULT Query(REFIID iid, void** ppv) { return object->QueryInterface(iid, ppv); }

    CComPtr<IUnknown> object;  // holds the one outside reference
    CComObject<CMulti>* raw = nullptr;
};

TEST_F(InterfaceMap, EachEntryAnswersWithItsOwnSubobject)
{
    struct Case {
        const char* name;
        const IID& iid;
        void* expected;
    };
    CMulti* c = raw;
    const Case cases[] = {
        {"IFooA", IFooA::iid, static_cast<IFooA*>(c)},
        {"IFoo via IFooB", IFoo::iid, static_cast<IFoo*>(static_cast<IFooB*>(c))},
        {"IFooB", IFooB::iid, static_cast<IFooB*>(c)},
        {"IBar", IBar::iid, static_cast<IBar*>(c)},
        {"alias IID for IBar", IID_Alias, static_cast<IBar*>(c)},
        {"function entry", IID_ByFunction, static_cast<IBar*>(c)},
        {"chained base map", IBase::iid, static_cast<IBase*>(c)},
    };
    // Each success adds one reference on top of the fixture's (2), which is dropped again before
    // the next case.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        void* pv = nullptr;
        ASSERT_EQ(Query(k.iid, &pv), S_OK);
        EXPECT_EQ(pv, k.expected);
        EXPECT_EQ(raw->m_dwRef, 2);
        static_cast<IUnknown*>(pv)->Release();
    }
}

TEST_F(InterfaceMap, IUnknownThroughEveryInterfaceIsTheFirstEntry)
{
    // IFooA's subobject is the identity because it is the first map entry.
    IUnknown* const identity = static_cast<IFooA*>(raw);
    EXPECT_EQ(raw->GetUnknown(), identity);
    for (const IID* iid : {&IID_IUnknown, &IFooA::iid, &IFoo::iid, &IFooB::iid, &IBar::iid, &IID_Alias,
                           &IBase::iid}) {
        CComPtr<IUnknown> itf;
        // &itf yields the address of the CComPtr's inner pointer, which must still be empty; the
        // CComPtr then owns the reference that is written there.
        ASSERT_EQ(Query(*iid, reinterpret_cast<void**>(&itf)), S_OK);
        CComPtr<IUnknown> unk;
        ASSERT_EQ(itf->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk)), S_OK);
        EXPECT_EQ(unk.p, identity);
    }
    // Every CComPtr in the loop released at the end of its round, leaving only the fixture's
    // reference.
    EXPECT_EQ(raw->m_dwRef, 1);
}

TEST_F(InterfaceMap, FailuresClearTheOutputAndTakeNoReference)
{
    // A non-null value is planted first, so the check proves a failed query writes null rather
    // than leaving the output untouched.
    void* pv = reinterpret_cast<void*>(uintptr_t{0xBAD});
    EXPECT_EQ(Query(IID_Missing, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
    pv = reinterpret_cast<void*>(uintptr_t{0xBAD});
    EXPECT_EQ(Query(IID_RefusedByFunction, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
    // A null output is refused with E_POINTER whether or not the IID is in the map.
    EXPECT_EQ(Query(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(Query(IID_Missing, nullptr), E_POINTER);
    EXPECT_EQ(raw->m_dwRef, 1);
}

TEST_F(InterfaceMap, QueryThroughAnyInterfaceKeepsOneCount)
{
    CComPtr<IFooB> b;
    // The typed QueryInterface derives the IID from IFooB. A second query through b reaches the
    // same count: 1 + 1 + 1 = 3.
    ASSERT_EQ(object->QueryInterface(&b), S_OK);
    CComPtr<IBar> bar;
    ASSERT_EQ(b->QueryInterface(&bar), S_OK);
    EXPECT_EQ(raw->m_dwRef, 3);
    b.Release();
    bar.Release();
    EXPECT_EQ(raw->m_dwRef, 1);
}

}  // namespace
