// Critical sections: re-entrant for the owner, exclusive across threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "kernel.h"

namespace test_critical_section {

// The probe runs on another thread because the owner would simply re-enter. The join completes
// before entered is read.
bool TryEnterFromOtherThread(CRITICAL_SECTION* cs)
{
    bool entered = false;
    std::thread([&] {
        entered = TryEnterCriticalSection(cs);
        // The probe leaves only if it entered, so it never changes the section's state.
        if (entered)
            LeaveCriticalSection(cs);
    }).join();
    return entered;
}

TEST(CriticalSection, OwnerReentersAndHoldsUntilLastLeave)
{
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    EXPECT_TRUE(TryEnterCriticalSection(&cs));
    EnterCriticalSection(&cs);
    // Every enter by the owner counts, including the successful TryEnter, which makes 3.
    EXPECT_EQ(cs.RecursionCount, 3);
    // The owner's thread id is stored in the pointer-sized OwningThread field.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(cs.OwningThread), GetCurrentThreadId());

    LeaveCriticalSection(&cs);
    LeaveCriticalSection(&cs);
    // After two of the three leaves, the section is still held by this thread.
    EXPECT_FALSE(TryEnterFromOtherThread(&cs)) << "still held once";
    LeaveCriticalSection(&cs);
    EXPECT_TRUE(TryEnterFromOtherThread(&cs));
    DeleteCriticalSection(&cs);
}

TEST(CriticalSection, LeaveByNonOwnerDoesNotRelease)
{
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    // Another thread's leave must not release a section that this thread owns.
    std::thread([&] { LeaveCriticalSection(&cs); }).join();
    EXPECT_FALSE(TryEnterFromOtherThread(&cs));
    LeaveCriticalSection(&cs);
    DeleteCriticalSection(&cs);
}

TEST(CriticalSection, NullRecordIsIgnored)
{
    // Initialisation with a null record fails with ERROR_INVALID_PARAMETER. The calls after it
    // take null without failing.
    EXPECT_FALSE(InitializeCriticalSectionAndSpinCount(nullptr, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EnterCriticalSection(nullptr);
    EXPECT_FALSE(TryEnterCriticalSection(nullptr));
    LeaveCriticalSection(nullptr);
    DeleteCriticalSection(nullptr);
}

// A plain counter updated in two steps loses updates unless the section excludes the other threads;
// the nested enter checks that re-entry inside contention keeps the count right.
class CriticalSectionExclusion : public testing::TestWithParam<DWORD> {};

TEST_P(CriticalSectionExclusion, NoUpdateIsLost)
{
    CRITICAL_SECTION cs;
    // The parameter is the spin count: 0 checks the path without spinning, and 4000 the path with
    // it.
    ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&cs, GetParam()));
    constexpr int kThreads = 6, kRounds = 20000;
    // volatile keeps the read and the write as separate memory accesses, so an unguarded
    // interleaving would lose counts.
    volatile long counter = 0;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                EnterCriticalSection(&cs);
                EnterCriticalSection(&cs);
                // A nonzero value before the increment means another thread was inside at the same
                // time.
                if (inside.fetch_add(1) != 0)
                    overlapped = true;
                const long value = counter;
                counter = value + 1;
                inside.fetch_sub(1);
                LeaveCriticalSection(&cs);
                LeaveCriticalSection(&cs);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(counter, long(kThreads) * kRounds);
    // LockCount is expected back at 0 once every enter has been matched by a leave.
    EXPECT_EQ(cs.LockCount, 0);
    DeleteCriticalSection(&cs);
}

INSTANTIATE_TEST_SUITE_P(SpinCounts, CriticalSectionExclusion, testing::Values(0u, 4000u));

}  // namespace
