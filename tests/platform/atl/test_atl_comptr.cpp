// Interface smart pointers: every copy, move, assignment and hand-over keeps the reference count
// balanced, CComQIPtr asks for its interface, and the late-bound helpers build the right Invoke calls.
#include <gtest/gtest.h>

#include <string>

#include "atl/atlbase.h"
#include "support/countedunknown.h"
#include "support/atl_test_module.h"

namespace test_atl_comptr {

// Counts references like CountedUnknown and records the last late-bound call.
class CountedDispatch final : public IDispatch {
public:
    // Answers only IUnknown and IDispatch, and both with the same IDispatch pointer, so identity
    // checks compare equal. The output is cleared before any failure. Success adds exactly one
    // reference, which the count checks below rely on.
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch)
            return E_NOINTERFACE;
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    // The object lives on the stack and is never deleted; AddRef and Release only move the count,
    // so a test can read whether every reference taken was given back.
    ULONG AddRef() override { return static_cast<ULONG>(++m_refs); }
    ULONG Release() override { return static_cast<ULONG>(--m_refs); }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Records the name only when exactly one is passed, and otherwise leaves an empty string. It
    // answers DISPID 42 whatever the name, which the GetIDOfName check expects.
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        lastName = count == 1 ? std::u16string(names[0]) : std::u16string();
        ids[0] = 42;
        return S_OK;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT*) override
    {
        // Keeps a snapshot of the call: the DISPID, the flags, the positional and named argument
        // counts, the first named DISPID (only when there is exactly one, otherwise 0) and whether
        // a result slot was passed. params is read without a null check, so callers must always
        // pass one.
        last = {id, flags, params->cArgs, params->cNamedArgs,
                params->cNamedArgs == 1 ? params->rgdispidNamedArgs[0] : 0, result != nullptr};
        return S_OK;
    }

    LONG refs() const { return m_refs; }

    // Mirrors what Invoke captures; `last` is value-initialised so a test can reset it with `{}`
    // before each call.
    struct Call {
        DISPID id;
        WORD flags;
        UINT args;
        UINT namedArgs;
        DISPID named;
        bool wantsResult;
    } last = {};
    std::u16string lastName;

private:
    // Starts at 0 because no smart pointer holds the object yet.
    LONG m_refs = 0;
};

// Count trace: a takes 1, the copy b makes 2, and moving b into c leaves 2. c = a drops c's
// reference and adds a's, which nets 2. d takes c's reference by move. The self-copy and self-move
// through alias must keep d holding the object at 2; d = nullptr leaves only a (1), and a's
// destructor brings it to 0.
TEST(ComPtr, CopiesMovesAndAssignmentsBalanceReferences)
{
    CountedDispatch obj;
    {
        CComPtr<IDispatch> a(&obj);
        CComPtr<IDispatch> b(a);
        EXPECT_EQ(obj.refs(), 2);
        CComPtr<IDispatch> c(std::move(b));
        // A moved-from pointer must be empty, or its destructor would release a reference that now
        // belongs to c.
        EXPECT_EQ(b.p, nullptr);
        EXPECT_EQ(obj.refs(), 2);
        c = a;  // the same object again
        EXPECT_EQ(obj.refs(), 2);
        CComPtr<IDispatch> d;
        d = std::move(c);
        EXPECT_EQ(c.p, nullptr);
        CComPtr<IDispatch>& alias = d;
        // The reference makes this a real self-assignment. Releasing before adding here could
        // leave d pointing at an object it no longer counts.
        d = alias;
        d = std::move(alias);
        EXPECT_EQ(d.p, &obj);
        EXPECT_EQ(obj.refs(), 2);
        d = nullptr;
        EXPECT_EQ(obj.refs(), 1);
    }
    EXPECT_EQ(obj.refs(), 0);
}

// first goes 1 → 0 when p switches objects and second goes 0 → 1. Release both drops second's
// reference and nulls p.
TEST(ComPtr, AssigningAnotherObjectReleasesTheFirst)
{
    CountedDispatch first, second;
    CComPtr<IDispatch> p(&first);
    p = &second;
    EXPECT_EQ(first.refs(), 0);
    EXPECT_EQ(second.refs(), 1);
    p.Release();
    EXPECT_EQ(second.refs(), 0);
    EXPECT_EQ(p.p, nullptr);
}

// Detach hands the reference out without Release and Attach takes it back without AddRef, so the
// count stays 1 across both. CopyTo and the typed QueryInterface each add one (2), and each is
// given back before the next check.
TEST(ComPtr, HandOversMoveOwnershipWithoutExtraReferences)
{
    CountedDispatch obj;
    CComPtr<IDispatch> p(&obj);
    IDispatch* raw = p.Detach();
    EXPECT_EQ(p.p, nullptr);
    EXPECT_EQ(obj.refs(), 1);
    p.Attach(raw);
    EXPECT_EQ(obj.refs(), 1);

    IDispatch* copy = nullptr;
    EXPECT_EQ(p.CopyTo(&copy), S_OK);
    EXPECT_EQ(copy, &obj);
    EXPECT_EQ(obj.refs(), 2);
    copy->Release();
    // A null target is refused before any AddRef, so the count stays at 1.
    EXPECT_EQ(p.CopyTo(nullptr), E_POINTER);

    CComPtr<IDispatch> out;
    EXPECT_EQ(p.QueryInterface(&out), S_OK);  // the typed QueryInterface fills an empty pointer
    EXPECT_EQ(obj.refs(), 2);
    out.Release();
    p.Release();
    EXPECT_EQ(obj.refs(), 0);
}

// Construction from an IUnknown* always goes through QueryInterface for the target interface. disp
// answers (1), plain refuses and keeps 0. A copy adds (2), a move does not (still 2), and identity
// adds a third. Reassigning to plain releases moved's reference (2), and reassigning to disp
// queries again (3). The three live pointers release on scope exit, so both objects end at 0.
TEST(ComQIPtr, AsksForItsInterfaceAndKeepsCountsBalanced)
{
    CountedDispatch disp;
    CountedUnknown plain;
    {
        CComQIPtr<IDispatch> fromUnknown(static_cast<IUnknown*>(&disp));
        EXPECT_EQ(fromUnknown.p, &disp);
        CComQIPtr<IDispatch> refused(static_cast<IUnknown*>(&plain));
        EXPECT_EQ(refused.p, nullptr);
        EXPECT_EQ(plain.refs(), 0);

        CComQIPtr<IDispatch> copy(fromUnknown);
        CComQIPtr<IDispatch> moved(std::move(copy));
        EXPECT_EQ(copy.p, nullptr);
        EXPECT_EQ(disp.refs(), 2);

        CComQIPtr<IUnknown> identity(static_cast<IDispatch*>(&disp));  // always asks, even for IUnknown
        EXPECT_EQ(identity.p, static_cast<IUnknown*>(&disp));
        EXPECT_EQ(disp.refs(), 3);

        moved = static_cast<IUnknown*>(&plain);  // lacks IDispatch: empty, old reference released
        EXPECT_EQ(moved.p, nullptr);
        EXPECT_EQ(disp.refs(), 2);
        moved = static_cast<IUnknown*>(&disp);
        EXPECT_EQ(disp.refs(), 3);
    }
    EXPECT_EQ(disp.refs(), 0);
    EXPECT_EQ(plain.refs(), 0);
}

// slot starts with one hand-taken reference. Assigning a pointer to its own slot adds then
// releases, so the count stays 1 and the object is kept. A refused query (IID_IMarshal) empties
// the slot and releases the old reference (0). A null slot address returns null and takes no
// reference.
TEST(ComPtrAssign, SelfAssignmentKeepsTheObjectAndNullTargetsAreIgnored)
{
    CountedDispatch obj;
    IUnknown* slot = &obj;
    obj.AddRef();
    EXPECT_EQ(AtlComPtrAssign(&slot, slot), &obj);
    EXPECT_EQ(obj.refs(), 1);
    EXPECT_EQ(AtlComQIPtrAssign(&slot, slot, IID_IDispatch), static_cast<IDispatch*>(&obj));
    EXPECT_EQ(obj.refs(), 1);
    EXPECT_EQ(AtlComQIPtrAssign(&slot, slot, IID_IMarshal), nullptr);
    EXPECT_EQ(obj.refs(), 0);
    EXPECT_EQ(AtlComPtrAssign(nullptr, &obj), nullptr);
    EXPECT_EQ(AtlComQIPtrAssign(nullptr, &obj, IID_IUnknown), nullptr);
    EXPECT_EQ(obj.refs(), 0);
}

// Identity is compared through IUnknown. Non-null against null is unequal, and two empty sides are
// equal. Any references the comparison takes must be given back, so both objects end at 0.
TEST(ComPtr, IsEqualObjectComparesIdentities)
{
    CountedDispatch a, b;
    CComPtr<IDispatch> pa(&a);
    EXPECT_TRUE(pa.IsEqualObject(static_cast<IUnknown*>(&a)));
    EXPECT_FALSE(pa.IsEqualObject(static_cast<IUnknown*>(&b)));
    EXPECT_FALSE(pa.IsEqualObject(nullptr));
    EXPECT_TRUE(CComPtr<IDispatch>().IsEqualObject(nullptr));
    pa.Release();
    EXPECT_EQ(a.refs(), 0);
    EXPECT_EQ(b.refs(), 0);
}

TEST(DispatchPtr, HelpersBuildTheirInvokeCalls)
{
    CountedDispatch obj;
    CComPtr<IDispatch> p(&obj);
    // Zero-filled VARIANTs have vt == VT_EMPTY; arg is only passed through and result only
    // receives.
    VARIANT arg = {};
    VARIANT result = {};
    struct Case {
        const char* name;
        // The lambdas capture nothing, so each converts to this plain function pointer.
        HRESULT (*call)(CComPtr<IDispatch>&, VARIANT*, VARIANT*);
        CountedDispatch::Call expected;
    };
    // Expected shapes: a property get has no arguments but wants a result. A property put passes
    // one argument named DISPID_PROPERTYPUT and no result slot. Method calls carry only positional
    // arguments.
    const Case cases[] = {
        {"GetProperty", [](CComPtr<IDispatch>& d, VARIANT*, VARIANT* r) { return d.GetProperty(7, r); },
         {7, DISPATCH_PROPERTYGET, 0, 0, 0, true}},
        {"PutProperty", [](CComPtr<IDispatch>& d, VARIANT* a, VARIANT*) { return d.PutProperty(7, a); },
         {7, DISPATCH_PROPERTYPUT, 1, 1, DISPID_PROPERTYPUT, false}},
        {"Invoke0", [](CComPtr<IDispatch>& d, VARIANT*, VARIANT* r) { return d.Invoke0(8, r); },
         {8, DISPATCH_METHOD, 0, 0, 0, true}},
        {"Invoke1", [](CComPtr<IDispatch>& d, VARIANT* a, VARIANT*) { return d.Invoke1(9, a); },
         {9, DISPATCH_METHOD, 1, 0, 0, false}},
        {"InvokeN", [](CComPtr<IDispatch>& d, VARIANT* a, VARIANT* r) { return d.InvokeN(10, a, 1, r); },
         {10, DISPATCH_METHOD, 1, 0, 0, true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Reset before each call, so a helper that never reached Invoke leaves zeros and fails on
        // the DISPID.
        obj.last = {};
        EXPECT_EQ(k.call(p, &arg, &result), S_OK);
        EXPECT_EQ(obj.last.id, k.expected.id);
        EXPECT_EQ(obj.last.flags, k.expected.flags);
        EXPECT_EQ(obj.last.args, k.expected.args);
        EXPECT_EQ(obj.last.namedArgs, k.expected.namedArgs);
        EXPECT_EQ(obj.last.named, k.expected.named);
        EXPECT_EQ(obj.last.wantsResult, k.expected.wantsResult);
    }

    DISPID id = 0;
    // GetIDOfName passes the single name through, and the object always answers 42.
    EXPECT_EQ(p.GetIDOfName(u"Caption", &id), S_OK);
    EXPECT_EQ(id, 42);
    EXPECT_EQ(obj.lastName, u"Caption");
}

TEST(DispatchPtr, BadCallsFailCleanly)
{
    CComPtr<IDispatch> empty;
    VARIANT result = {};
    DISPID id = 0;
    // An empty pointer fails with E_POINTER without calling anything.
    EXPECT_EQ(empty.Invoke0(1, &result), E_POINTER);
    EXPECT_EQ(empty.GetProperty(1, &result), E_POINTER);
    EXPECT_EQ(empty.GetIDOfName(u"x", &id), E_POINTER);

    CountedDispatch obj;
    CComPtr<IDispatch> p(&obj);
    // An argument count of -1 or 2 with no argument array is rejected before any Invoke.
    EXPECT_EQ(p.InvokeN(1, nullptr, -1), E_INVALIDARG);
    EXPECT_EQ(p.InvokeN(1, nullptr, 2), E_INVALIDARG);
}

}  // namespace
