// The exposer's Invoke along its chain of wrapper objects, over fakes that own chosen DISPIDs: the index
// names the owner, which alone is asked; the marshaler made on demand; and many threads on one exposer at
// once.
#include <thread>
#include <vector>

#include "frame/wrappersmanager.h"
#include "hostdispatchfactory.h"
#include "wrappers/frame/frame_test_support.h"

namespace test_frame_dispatch {

constexpr DISPID kBaseMember = 0x0D001000;
constexpr DISPID kOwnMember = 0x0D001010;
constexpr DISPID kMissing = 0x0D00FFFF;

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fakeStates[0] = &base;
        g_fakeStates[1] = &own;
        const WrapperCreator chain[] = {FakeCreator<0>, FakeCreator<1>};
        ASSERT_EQ(CreateWrapperExposer(chain, 2, nullptr, nullptr, nullptr, &exposer, index.Index()), S_OK);
    }
    void TearDown() override
    {
        exposer.Release();
        g_fakeStates[0] = g_fakeStates[1] = nullptr;
    }

    static const FakeWrapperState* Owning(FakeWrapperState& state, DISPID id)
    {
        state.owned = {id};
        return &state;
    }

    FakeWrapperState base, own;
    FakeChainIndex index{Owning(base, kBaseMember), Owning(own, kOwnMember)};
    ATL::CComPtr<IDispatch> exposer;
};

TEST_F(DispatchTest, OnlyTheOwnerIsAsked)
{
    EXPECT_EQ(InvokeId(exposer, kOwnMember), S_OK);
    EXPECT_EQ(base.invokes, 0);
    EXPECT_EQ(own.invokes, 1);
    EXPECT_EQ(InvokeId(exposer, kBaseMember), S_OK);
    EXPECT_EQ(base.invokes, 1);
    EXPECT_EQ(own.invokes, 1);
}

TEST_F(DispatchTest, UnknownDispidAsksNoWrapper)
{
    EXPECT_EQ(InvokeId(exposer, kMissing), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(base.invokes, 0);
    EXPECT_EQ(own.invokes, 0);
}

// A failure of the owner (a wrong argument type, say) is the call's answer.
TEST_F(DispatchTest, OwnersFailureIsTheAnswer)
{
    own.answer = DISP_E_TYPEMISMATCH;
    EXPECT_EQ(InvokeId(exposer, kOwnMember), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(base.invokes, 0);
}

// Without type information no wrapper can say whether a DISPID or name is its own: those that no index
// entry names report the failure to load it, as a host asking a wrapper would meet it.
TEST_F(DispatchTest, MissingTypeInformationIsReportedForWhatTheIndexLacks)
{
    base.available = false;
    EXPECT_EQ(InvokeId(exposer, kMissing), E_FAIL);
    HRESULT hr = S_OK;
    EXPECT_EQ(IdOfName(exposer, u"NoSuchMember", &hr), DISPID_UNKNOWN);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(InvokeId(exposer, kOwnMember), S_OK);
    base.available = true;
    EXPECT_EQ(InvokeId(exposer, kMissing), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(IdOfName(exposer, u"NoSuchMember", &hr), DISPID_UNKNOWN);
    EXPECT_EQ(hr, DISP_E_UNKNOWNNAME);
}

// The marshaler is made when first asked for, once, also when many threads ask at once; it answers for
// the exposer's identity. Meant to run under ThreadSanitizer too.
TEST_F(DispatchTest, MarshalerIsMadeOnceOnDemand)
{
    std::vector<IMarshal*> answers(8, nullptr);
    std::vector<std::thread> askers;
    for (size_t t = 0; t < answers.size(); ++t)
        askers.emplace_back([&, t] {
            exposer->QueryInterface(IID_IMarshal, reinterpret_cast<void**>(&answers[t]));
        });
    for (auto& asker : askers)
        asker.join();
    for (IMarshal* answer : answers) {
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer, answers[0]);
    }
    ATL::CComPtr<IUnknown> identity;
    ASSERT_EQ(answers[0]->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(static_cast<void*>(identity.p), static_cast<void*>(exposer.p));
    for (IMarshal* answer : answers)
        answer->Release();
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
