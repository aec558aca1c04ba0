// Threading models and critical sections: reference counts that survive concurrent use, object locks
// that exclude other threads, and the locks' re-entrancy and failure cases.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "atl/atlcom.h"
#include "support/atl_test_module.h"

namespace test_atl_threading {

struct IFoo : IUnknown {
    static constexpr IID iid = {0x5d8f0001, 0x5555, 0x6666, {0xA0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}};
};

// Shared by every CShared instantiation and counts FinalRelease runs; each test that checks it
// resets it first.
std::atomic<int> destroyed{0};

// The thread model decides how AddRef/Release count and what ObjectLock locks.
template <class ThreadModel>
class ATL_NO_VTABLE CShared : public CComObjectRootEx<ThreadModel>, public IFoo {
public:
    BEGIN_COM_MAP(CShared)
    COM_INTERFACE_ENTRY(IFoo)
    END_COM_MAP()

    void FinalRelease() { ++destroyed; }

    long unguarded = 0;  // changed only under the object's lock
};

// Thread count for RunOnThreads; expected totals are kThreads times the per-thread rounds.
constexpr int kThreads = 8;

template <class F>
void RunOnThreads(F work)
{
    // All threads spin until go is set, so they start their work nearly together and their calls
    // overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            while (!go.load())
                std::this_thread::yield();
            work();
        });
    go = true;
    // Joining every thread before returning keeps go and work alive for as long as the threads use
    // them.
    for (std::thread& t : threads)
        t.join();
}

template <class ThreadModel>
class InterlockedModel : public ::testing::Test {};
using InterlockedModels = ::testing::Types<CComMultiThreadModel, CComMultiThreadModelNoCS>;
TYPED_TEST_SUITE(InterlockedModel, InterlockedModels);

TYPED_TEST(InterlockedModel, ConcurrentAddRefReleaseEndsAtZero)
{
    destroyed = 0;
    CComObject<CShared<TypeParam>>* p = nullptr;
    ASSERT_EQ(CComObject<CShared<TypeParam>>::CreateInstance(&p), S_OK);
    // The extra reference keeps the count at least 1 while threads run, so no thread can drop it
    // to 0 and destroy the object mid-test.
    p->AddRef();
    constexpr int kRounds = 20000;
    RunOnThreads([p] {
        for (int i = 0; i < kRounds; ++i)
            p->AddRef();
        for (int i = 0; i < kRounds; ++i)
            p->Release();
    });
    // 8 threads × 20000 AddRef and Release each. Any lost update leaves something other than 1
    // here, or destroys the object early.
    EXPECT_EQ(p->m_dwRef, 1);
    EXPECT_EQ(destroyed.load(), 0);
    p->Release();
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(ObjectLock, ExcludesOtherThreadsAndNests)
{
    typedef CShared<CComMultiThreadModel> Shared;
    CComObject<Shared>* p = nullptr;
    ASSERT_EQ(CComObject<Shared>::CreateInstance(&p), S_OK);
    // hold keeps the object alive for the whole test, since CreateInstance left it at 0.
    CComPtr<IUnknown> hold(p->GetUnknown());
    constexpr int kRounds = 20000;
    RunOnThreads([p] {
        for (int i = 0; i < kRounds; ++i) {
            Shared::ObjectLock outer(p);
            Shared::ObjectLock inner(p);  // the owner may lock again
            ++p->unguarded;
        }
    });
    // 8 × 20000 = 160000; the increment is a plain long, so the total is exact only if ObjectLock
    // let one thread in at a time.
    EXPECT_EQ(p->unguarded, long{kThreads} * kRounds);
}

TEST(CritSecLock, HoldsForItsScopeAndReleasesOnlyItsOwnHold)
{
    CComAutoCriticalSection cs;
    std::atomic<bool> taken{false};
    std::thread other;
    {
        // The guard takes one hold, and cs.Lock adds a second on the same thread, so the section
        // is re-entrant.
        CComCritSecLock<CComAutoCriticalSection> lock(cs);
        ASSERT_EQ(cs.Lock(), S_OK);  // a second, separate hold by the same thread
        other = std::thread([&] {
            // Blocks in the guard's constructor until both holds are released.
            CComCritSecLock<CComAutoCriticalSection> wait(cs);
            taken = true;
        });
        // The first Unlock gives back the guard's hold. The second finds the guard no longer
        // holding and leaves cs.Lock's hold in place, so the other thread stays blocked.
        lock.Unlock();
        lock.Unlock();  // must not give up the separate hold
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(taken.load());
        // Releases the last hold; the guard's destructor must not unlock again, and the other
        // thread then acquires.
        cs.Unlock();
    }
    other.join();
    EXPECT_TRUE(taken.load());
}

TEST(CritSecLock, DeferredLockTakesNothingUntilAsked)
{
    CComAutoCriticalSection cs;
    // Passing false constructs the guard without locking, so another thread can still take and
    // release cs.
    CComCritSecLock<CComAutoCriticalSection> lock(cs, false);
    std::thread([&] {
        EXPECT_EQ(cs.Lock(), S_OK);
        cs.Unlock();
    }).join();
    // The guard now holds, and its destructor releases that hold at scope end.
    EXPECT_EQ(lock.Lock(), S_OK);
}

TEST(SafeDeleteCriticalSection, FailsBeforeInitAndTermIsRepeatable)
{
    CComSafeDeleteCriticalSection cs;
    // Before Init both calls fail with E_UNEXPECTED rather than touching an unset section.
    EXPECT_EQ(cs.Lock(), E_UNEXPECTED);
    EXPECT_EQ(cs.Unlock(), E_UNEXPECTED);
    {
        CComCritSecLock<CComSafeDeleteCriticalSection> lock(cs);
        EXPECT_EQ(lock.Lock(), E_UNEXPECTED);  // the guard stayed unlocked and may try again
    }
    // Once initialised it locks and unlocks normally. Term may be repeated and leaves the section
    // refusing locks again.
    ASSERT_EQ(cs.Init(), S_OK);
    EXPECT_EQ(cs.Lock(), S_OK);
    EXPECT_EQ(cs.Unlock(), S_OK);
    EXPECT_EQ(cs.Term(), S_OK);
    EXPECT_EQ(cs.Term(), S_OK);
    EXPECT_EQ(cs.Lock(), E_UNEXPECTED);
}

TEST(ModuleLock, CountsFromManyThreads)
{
    const LONG base = _AtlModule.GetLockCount();
    constexpr int kRounds = 20000;
    // 8 × 20000 = 160000 Lock calls from all threads at once must all be counted, and the same
    // number of Unlock calls must bring the count back to base.
    RunOnThreads([] {
        for (int i = 0; i < kRounds; ++i)
            _pAtlModule->Lock();
    });
    EXPECT_EQ(_AtlModule.GetLockCount(), base + kThreads * kRounds);
    RunOnThreads([] {
        for (int i = 0; i < kRounds; ++i)
            _pAtlModule->Unlock();
    });
    EXPECT_EQ(_AtlModule.GetLockCount(), base);
}

}  // namespace
