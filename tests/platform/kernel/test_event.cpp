// Events: reset modes and the in-process name table.
#include <gtest/gtest.h>

#include <thread>

#include "kernel.h"

namespace test_event {

TEST(Event, ManualResetStaysSignalledUntilReset)
{
    // Manual reset, initially unsignalled and unnamed; the zero timeout turns each wait into a
    // non-blocking poll of the state.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    // A second poll still succeeds because a satisfied wait does not clear a manual-reset event;
    // only the ResetEvent below does.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    ASSERT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(Event, AutoResetReleasesOneWaitThenResets)
{
    // Auto-reset and created signalled, so the first poll consumes the signal and the second finds
    // it clear.
    HANDLE event = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(Event, SetAndResetRejectOtherHandles)
{
    EXPECT_FALSE(SetEvent(nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    // The current thread's handle is a real handle but not an event, and it is refused with the
    // same error as null.
    EXPECT_FALSE(ResetEvent(GetCurrentThread()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(NamedEvent, SecondCreateOpensTheSameEvent)
{
    HANDLE first = CreateEventW(nullptr, TRUE, FALSE, u"rk-test-second-create");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    // The reset mode and initial state of a second create are ignored.
    HANDLE second = CreateEventW(nullptr, FALSE, TRUE, u"rk-test-second-create");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    // Each create hands out its own handle even when both reach one event.
    EXPECT_NE(first, second);
    // Unsignalled although the second create asked for an initial signal, which shows the first
    // create's state is the one kept.
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);
    SetEvent(first);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0) << "still manual reset";
    CloseHandle(first);
    CloseHandle(second);
}

TEST(NamedEvent, OpenFromAnotherThreadSignalsTheCreator)
{
    HANDLE created = CreateEventW(nullptr, FALSE, FALSE, u"rk-test-cross-thread");
    ASSERT_NE(created, nullptr);
    // The opener runs on another thread; a failed ASSERT inside the lambda only returns from it,
    // and the 5000 ms wait below then times out instead of hanging.
    std::thread opener([] {
        HANDLE opened = OpenEventW(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, u"rk-test-cross-thread");
        ASSERT_NE(opened, nullptr);
        SetEvent(opened);
        CloseHandle(opened);
    });
    // The creator's auto-reset event is released by the opener's SetEvent; joining after the wait
    // keeps the thread from outliving the test.
    EXPECT_EQ(WaitForSingleObject(created, 5000), WAIT_OBJECT_0);
    opener.join();
    CloseHandle(created);
}

TEST(NamedEvent, LivesWhileAnyHandleIsOpen)
{
    // Created through the narrow name and opened again below through the wide one, so both
    // spellings reach one name table entry.
    HANDLE created = CreateEventA(nullptr, TRUE, FALSE, "rk-test-lifetime");
    ASSERT_NE(created, nullptr);
    HANDLE opened = OpenEventA(EVENT_ALL_ACCESS, FALSE, "rk-test-lifetime");
    ASSERT_NE(opened, nullptr);
    // Closing the creator first leaves the opened handle as the only reference, which must keep
    // the event and its state alive.
    CloseHandle(created);
    SetEvent(opened);
    HANDLE again = OpenEventW(SYNCHRONIZE, FALSE, u"rk-test-lifetime");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0) << "the state survived the creator's close";
    CloseHandle(opened);
    CloseHandle(again);

    // With both remaining handles closed, the name is no longer found.
    EXPECT_EQ(OpenEventW(SYNCHRONIZE, FALSE, u"rk-test-lifetime"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    // A new create after the last close makes a fresh event.
    HANDLE fresh = CreateEventW(nullptr, TRUE, FALSE, u"rk-test-lifetime");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    // Unsignalled although the previous event with this name was set, confirming the create made a
    // new object.
    EXPECT_EQ(WaitForSingleObject(fresh, 0), WAIT_TIMEOUT);
    CloseHandle(fresh);
}

TEST(NamedEvent, NamesAreDistinctAndCaseSensitive)
{
    HANDLE lower = CreateEventW(nullptr, TRUE, FALSE, u"rk-test-case");
    // The same letters in upper case name no event, so the lookup compares names exactly.
    EXPECT_EQ(OpenEventW(SYNCHRONIZE, FALSE, u"RK-TEST-CASE"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    // A null name is a parameter error rather than a lookup miss.
    EXPECT_EQ(OpenEventW(SYNCHRONIZE, FALSE, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    CloseHandle(lower);
}

}  // namespace
