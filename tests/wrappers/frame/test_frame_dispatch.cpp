// The exposer's Invoke along its chain of wrapper objects, over fakes that own chosen DISPIDs: the walk,
// the DISPID cache, what is cached and what is not, and many threads on one exposer at once.
#include <thread>
#include <vector>

#include "frame/wrappersmanager.h"
#include "host/hostdispatchfactory.h"
#include "wrappers/frame/frame_test_support.h"

namespace {

constexpr DISPID kBaseMember = 0x0D001000;
constexpr DISPID kOwnMember = 0x0D001010;
constexpr DISPID kMissing = 0x0D00FFFF;

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        base.owned = {kBaseMember};
        own.owned = {kOwnMember};
        g_fakeStates[0] = &base;
        g_fakeStates[1] = &own;
        const WrapperCreator chain[] = {FakeCreator<0>, FakeCreator<1>};
        ASSERT_EQ(CreateWrapperExposer(chain, 2, nullptr, nullptr, nullptr, &exposer), S_OK);
    }
    void TearDown() override
    {
        exposer.Release();
        g_fakeStates[0] = g_fakeStates[1] = nullptr;
    }

    FakeWrapperState base, own;
    ATL::CComPtr<IDispatch> exposer;
};

TEST_F(DispatchTest, WalksTheChainOnceThenGoesStraightToTheOwner)
{
    EXPECT_EQ(InvokeId(exposer, kOwnMember), S_OK);
    EXPECT_EQ(base.invokes, 1);  // asked first, answered DISP_E_MEMBERNOTFOUND
    EXPECT_EQ(own.invokes, 1);
    EXPECT_EQ(InvokeId(exposer, kOwnMember), S_OK);
    EXPECT_EQ(base.invokes, 1);  // cached: the base is not asked again
    EXPECT_EQ(own.invokes, 2);
    EXPECT_EQ(InvokeId(exposer, kBaseMember), S_OK);
    EXPECT_EQ(base.invokes, 2);
}

TEST_F(DispatchTest, UnknownDispidIsNotCached)
{
    EXPECT_EQ(InvokeId(exposer, kMissing), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(InvokeId(exposer, kMissing), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(base.invokes, 2);
    EXPECT_EQ(own.invokes, 2);
}

// A failure of the owner (a wrong argument type, say) still names the owner: the next call goes there.
TEST_F(DispatchTest, OwnersFailureIsCached)
{
    own.answer = DISP_E_TYPEMISMATCH;
    EXPECT_EQ(InvokeId(exposer, kOwnMember), DISP_E_TYPEMISMATCH);
    own.answer = S_OK;
    EXPECT_EQ(InvokeId(exposer, kOwnMember), S_OK);
    EXPECT_EQ(base.invokes, 1);
}

// A wrapper without type information cannot tell whether a DISPID is its own; pinning the DISPID to it
// would fail that member for the exposer's whole life.
TEST_F(DispatchTest, MissingTypeInformationIsNotCached)
{
    base.available = false;
    EXPECT_EQ(InvokeId(exposer, kOwnMember), E_FAIL);
    EXPECT_EQ(own.invokes, 0);
    base.available = true;
    EXPECT_EQ(InvokeId(exposer, kOwnMember), S_OK);
    EXPECT_EQ(own.invokes, 1);
}

// Eight threads resolve names and call members of one exposer while another thread keeps setting and
// clearing the notificator of the manager that boxes for it. Meant to run under ThreadSanitizer too.
TEST(DispatchThreads, ConcurrentCallsAndNotificatorChanges)
{
    ATL::CComObject<CrkQtStaticWrappersManager>* created = nullptr;
    ASSERT_EQ(ATL::CComObject<CrkQtStaticWrappersManager>::CreateInstance(&created), S_OK);
    ATL::CComPtr<ATL::CComObject<CrkQtStaticWrappersManager>> manager(created);
    ATL::CComPtr<IDispatch> exposer;
    ASSERT_EQ(manager->CreateStaticWrapper(u"QListWidget", nullptr, &exposer), S_OK);
    ATL::CComPtr<CHostDispatchFactory> factory(new CHostDispatchFactory);
    const char16_t* const names[] = {u"QWidget_show", u"QListWidget_count", u"QFrame_frameShape",
                                     u"QAbstractItemView_clearSelection", u"QListView_spacing"};

    std::atomic<bool> stop{false};
    std::thread toggler([&] {
        for (bool set = true; !stop; set = !set)
            manager->SetNotificator(set ? static_cast<IUnknown*>(factory.p) : nullptr);
    });
    std::atomic<int> failures{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 8; ++t) {
        callers.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                HRESULT hr = E_FAIL;
                IdOfName(exposer, names[(t + i) % 5], &hr);
                // An unknown DISPID walks the whole chain, reading the cache that the lookups write.
                // (Members are not called: what a body does with a null object is not this test's concern.)
                if (hr != S_OK || InvokeId(exposer, kMissing) != DISP_E_MEMBERNOTFOUND)
                    ++failures;
                // Boxing through the manager reads the notificator while the toggler replaces it.
                int value = 0;
                ATL::CComPtr<IDispatch> boxed;
                if (FAILED(manager->CreateWrapper(u"QString", &value, &boxed)) || !boxed)
                    ++failures;
            }
        });
    }
    for (auto& caller : callers)
        caller.join();
    stop = true;
    toggler.join();
    EXPECT_EQ(failures, 0);
}

}  // namespace
