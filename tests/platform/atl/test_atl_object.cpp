// Object lifetime: CreateInstance, the FinalConstruct/FinalRelease hooks, self-deletion and the module's
// count of live objects.
#include <gtest/gtest.h>

#include "atl/atlcom.h"
#include "support/atl_test_module.h"

namespace test_atl_object {

struct IFoo : IUnknown {
    static constexpr IID iid = {0x6b1c0a01, 0x2f3e, 0x4d5a, {0x9e, 0x01, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};
    virtual int Foo() = 0;
};

// What the objects of one test did; each test starts from a fresh record.
struct Journal {
    int constructed = 0;
    int destroyed = 0;
    int finalConstructs = 0;
    int finalReleases = 0;
    LONG refDuringFinalConstruct = -1;
    HRESULT finalConstructResult = S_OK;
    bool selfReferenceInHooks = false;  // QI/Release pairs on itself inside both hooks
};
// One record shared by every CTracked; tests read it after their objects are gone.
Journal journal;

class ATL_NO_VTABLE CTracked : public CComObjectRootEx<CComMultiThreadModel>, public IFoo {
public:
    CTracked() { ++journal.constructed; }
    ~CTracked() { ++journal.destroyed; }

    // The protection raises the count to 1 while FinalConstruct runs (checked as
    // refDuringFinalConstruct). That way a QueryInterface/Release pair inside the hook cannot drop
    // it to 0 and delete the half-made object.
    BEGIN_COM_MAP(CTracked)
    COM_INTERFACE_ENTRY(IFoo)
    END_COM_MAP()
    DECLARE_PROTECT_FINAL_CONSTRUCT()

    HRESULT FinalConstruct()
    {
        ++journal.finalConstructs;
        journal.refDuringFinalConstruct = m_dwRef;
        if (journal.selfReferenceInHooks)
            TouchSelf();
        return journal.finalConstructResult;
    }
    // Runs once as the object is destroyed, including when a failed FinalConstruct makes
    // CreateInstance delete it.
    void FinalRelease()
    {
        ++journal.finalReleases;
        if (journal.selfReferenceInHooks)
            TouchSelf();
    }
    int Foo() override { return 7; }

private:
    // A reference taken and given back, as when an object hands itself to a helper.
    void TouchSelf()
    {
        // QueryInterface dispatches to CComObject's implementation, so this takes and returns a
        // real reference on the live count.
        IFoo* p = nullptr;
        ASSERT_EQ(QueryInterface(IID_PPV_ARGS(&p)), S_OK);
        p->Release();
    }
};

class ObjectLifetime : public ::testing::Test {
protected:
    // Other objects may hold module locks, so lock checks are made against the count read here.
    void SetUp() override
    {
        journal = Journal();
        baseLocks = _AtlModule.GetLockCount();
    }
    LONG baseLocks = 0;
};

TEST_F(ObjectLifetime, ModuleObjectPublishesItself) { EXPECT_EQ(_pAtlModule, &_AtlModule); }

// CreateInstance runs FinalConstruct (seeing count 1), then returns the object at count 0 with one
// module lock taken. AddRef returns 1 and 2; the Release that reaches 0 runs FinalRelease,
// destroys the object and gives the lock back.
TEST_F(ObjectLifetime, CreatedObjectStartsUnreferencedAndDiesOnLastRelease)
{
    CComObject<CTracked>* p = nullptr;
    ASSERT_EQ(CComObject<CTracked>::CreateInstance(&p), S_OK);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_dwRef, 0);
    EXPECT_EQ(journal.finalConstructs, 1);
    EXPECT_EQ(journal.refDuringFinalConstruct, 1);
    EXPECT_EQ(_AtlModule.GetLockCount(), baseLocks + 1);

    EXPECT_EQ(p->AddRef(), 1u);
    EXPECT_EQ(p->AddRef(), 2u);
    EXPECT_EQ(p->Release(), 1u);
    EXPECT_EQ(journal.destroyed, 0);
    EXPECT_EQ(p->Release(), 0u);

    EXPECT_EQ(journal.destroyed, 1);
    EXPECT_EQ(journal.finalReleases, 1);
    EXPECT_EQ(_AtlModule.GetLockCount(), baseLocks);
}

TEST_F(ObjectLifetime, FailedFinalConstructDeletesTheObjectAndReturnsItsResult)
{
    journal.finalConstructResult = E_ABORT;
    // A non-null planted pointer, so the check proves failure writes null.
    auto* p = reinterpret_cast<CComObject<CTracked>*>(uintptr_t{0x1234});
    // FinalConstruct's HRESULT is passed through; the object was constructed once and destroyed
    // once, with FinalRelease run, and the module count is restored.
    EXPECT_EQ(CComObject<CTracked>::CreateInstance(&p), E_ABORT);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(journal.constructed, 1);
    EXPECT_EQ(journal.destroyed, 1);
    EXPECT_EQ(journal.finalReleases, 1);
    EXPECT_EQ(_AtlModule.GetLockCount(), baseLocks);
}

TEST_F(ObjectLifetime, SuccessCodesOtherThanSOkKeepTheObject)
{
    // S_FALSE is a success code, so the object is kept and S_FALSE is still returned to the
    // caller.
    journal.finalConstructResult = S_FALSE;
    CComObject<CTracked>* p = nullptr;
    EXPECT_EQ(CComObject<CTracked>::CreateInstance(&p), S_FALSE);
    ASSERT_NE(p, nullptr);
    p->AddRef();
    p->Release();
    EXPECT_EQ(journal.destroyed, 1);
}

// FinalConstruct's own QI/Release pair runs under the protection and leaves the count at 0. The
// pair inside FinalRelease must not start a second destruction: the expected totals are one
// FinalRelease and one destructor.
TEST_F(ObjectLifetime, SelfReferencesInsideTheHooksNeitherDestroyEarlyNorTwice)
{
    journal.selfReferenceInHooks = true;
    CComObject<CTracked>* p = nullptr;
    ASSERT_EQ(CComObject<CTracked>::CreateInstance(&p), S_OK);
    EXPECT_EQ(journal.destroyed, 0);  // the QI/Release inside FinalConstruct must not have deleted it
    EXPECT_EQ(p->m_dwRef, 0);
    p->AddRef();
    p->Release();
    EXPECT_EQ(journal.finalReleases, 1);
    EXPECT_EQ(journal.destroyed, 1);
}

TEST_F(ObjectLifetime, NullOutputIsRejected)
{
    // A null output is refused before anything is constructed.
    EXPECT_EQ(CComObject<CTracked>::CreateInstance(nullptr), E_POINTER);
    EXPECT_EQ(journal.constructed, 0);
}

TEST_F(ObjectLifetime, ModuleCountsEveryLiveObject)
{
    CComPtr<IFoo> objects[3];
    for (int i = 0; i < 3; ++i) {
        CComObject<CTracked>* p = nullptr;
        ASSERT_EQ(CComObject<CTracked>::CreateInstance(&p), S_OK);
        // Assigning converts the CComObject pointer to IFoo* and takes the only reference; each
        // live object adds one module lock.
        objects[i] = p;
        EXPECT_EQ(_AtlModule.GetLockCount(), baseLocks + i + 1);
    }
    // Releasing in reverse order drops exactly one module lock per destroyed object: base + 2, +
    // 1, then + 0.
    for (int i = 2; i >= 0; --i) {
        objects[i].Release();
        EXPECT_EQ(_AtlModule.GetLockCount(), baseLocks + i);
    }
    EXPECT_EQ(journal.destroyed, 3);
}

}  // namespace
