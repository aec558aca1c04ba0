// Waits on several objects: time-outs, wait-any order, wait-all atomicity, argument checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "kernel.h"

namespace test_wait {

// Three events, all manual-reset or all auto-reset as the constructor chooses, created unsignalled
// and closed together.
struct Events {
    HANDLE h[3];
    explicit Events(BOOL manualReset)
    {
        for (auto& event : h)
            event = CreateEventW(nullptr, manualReset, FALSE, nullptr);
    }
    ~Events()
    {
        for (auto event : h)
            CloseHandle(event);
    }
};

TEST(Wait, TimesOutAfterTheGivenTime)
{
    Events events(FALSE);
    const auto start = std::chrono::steady_clock::now();
    // No event is set, so the wait must return WAIT_TIMEOUT and must not come back before 50 ms.
    EXPECT_EQ(WaitForMultipleObjects(3, events.h, FALSE, 50), WAIT_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

TEST(Wait, AnyReportsTheLowestSignalledIndexAndClaimsOnlyIt)
{
    Events events(FALSE);
    // h[2] is set before h[1], yet wait-any reports index 1, the lowest one signalled. Because the
    // events are auto-reset, only the reported one is claimed: the next wait reports 2, and the
    // third finds nothing.
    SetEvent(events.h[2]);
    SetEvent(events.h[1]);
    EXPECT_EQ(WaitForMultipleObjects(3, events.h, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(3, events.h, FALSE, 0), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(3, events.h, FALSE, 0), WAIT_TIMEOUT);
}

TEST(Wait, AllClaimsNothingUntilEveryObjectIsSignalled)
{
    Events events(FALSE);
    SetEvent(events.h[0]);
    SetEvent(events.h[2]);
    // h[1] is unsignalled, so wait-all times out and must leave h[0] and h[2] set.
    EXPECT_EQ(WaitForMultipleObjects(3, events.h, TRUE, 20), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(events.h[0], 0), WAIT_OBJECT_0) << "a failed wait-all must not reset";
    // The check above claimed h[0], so it is set again before the successful wait-all.
    SetEvent(events.h[0]);
    SetEvent(events.h[1]);
    // All three are set now, and a single wait-all claims every one of them at once.
    EXPECT_EQ(WaitForMultipleObjects(3, events.h, TRUE, 0), WAIT_OBJECT_0);
    for (auto event : events.h)
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << "each auto-reset event was claimed";
}

TEST(Wait, WakesWhenAnotherThreadSignalsTheLastObject)
{
    // The events are manual-reset, so h[0] and h[1] stay set while wait-all waits for the other
    // thread to set h[2] about 30 ms later.
    Events events(TRUE);
    SetEvent(events.h[0]);
    SetEvent(events.h[1]);
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        SetEvent(events.h[2]);
    });
    EXPECT_EQ(WaitForMultipleObjects(3, events.h, TRUE, 5000), WAIT_OBJECT_0);
    setter.join();
}

TEST(Wait, BadArgumentsFail)
{
    Events events(TRUE);
    // twice repeats one handle, withClosed holds a handle that has already been closed, and many
    // holds one entry more than the limit.
    HANDLE twice[2] = {events.h[0], events.h[0]};
    HANDLE closed = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    CloseHandle(closed);
    HANDLE withClosed[2] = {events.h[0], closed};
    HANDLE invalid = INVALID_HANDLE_VALUE;
    HANDLE many[MAXIMUM_WAIT_OBJECTS + 1];
    std::fill(std::begin(many), std::end(many), events.h[0]);
    const struct {
        DWORD count;
        const HANDLE* handles;
        BOOL all;
        DWORD error;
    } cases[] = {
        {0, events.h, FALSE, ERROR_INVALID_PARAMETER},
        {1, nullptr, FALSE, ERROR_INVALID_PARAMETER},
        {MAXIMUM_WAIT_OBJECTS + 1, many, FALSE, ERROR_INVALID_PARAMETER},
        {2, twice, TRUE, ERROR_INVALID_PARAMETER},
        {2, withClosed, FALSE, ERROR_INVALID_HANDLE},
        {1, &invalid, FALSE, ERROR_INVALID_HANDLE},
    };
    // The last error is zeroed first, so the code checked next must come from this wait. The count
    // is printed to tell the cases apart.
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, c.all, 0), WAIT_FAILED) << c.count;
        EXPECT_EQ(GetLastError(), c.error) << c.count;
    }
    // The same object twice is fine for wait-any.
    SetEvent(events.h[0]);
    // Wait-any accepts a repeated handle and reports the first index.
    EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0);
}

TEST(Handles, CloseAndDuplicate)
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE copy = nullptr;
    // DUPLICATE_CLOSE_SOURCE closes the original handle during the duplication. Closing event
    // afterwards fails, while copy still reaches the same event.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &copy, 0, FALSE,
                                DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE));
    EXPECT_FALSE(CloseHandle(event)) << "the source was closed by the duplication";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    SetEvent(copy);
    EXPECT_EQ(WaitForSingleObject(copy, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(copy));

    // A null handle and a value that is no handle fail, while closing the thread pseudo handle
    // succeeds.
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(0x12345677)));
    EXPECT_TRUE(CloseHandle(GetCurrentThread())) << "pseudo handles need no closing";
    EXPECT_FALSE(DuplicateHandle(GetCurrentProcess(), nullptr, GetCurrentProcess(), &copy, 0, FALSE, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

}  // namespace
