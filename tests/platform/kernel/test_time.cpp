// Clocks: monotonic counters and calendar time.
#include <gtest/gtest.h>
#include <time.h>

#include "kernel.h"

namespace test_time {

TEST(Clock, TickCountsAndCountersAdvanceTogether)
{
    LARGE_INTEGER frequency, before, after;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    ASSERT_TRUE(QueryPerformanceCounter(&before));
    const ULONGLONG ticks = GetTickCount64();
    Sleep(30);
    ASSERT_TRUE(QueryPerformanceCounter(&after));
    // Counter ticks are turned into milliseconds as ticks × 1000 / frequency. For example,
    // 30,000,000 ticks at 1,000,000,000 Hz give 30 ms, the least a Sleep(30) should show.
    const double elapsedMs = double(after.QuadPart - before.QuadPart) * 1000.0 / double(frequency.QuadPart);
    EXPECT_GE(elapsedMs, 30.0);
    // The tick count is allowed one millisecond less than the sleep.
    EXPECT_GE(GetTickCount64() - ticks, 29u);
    const DWORD low = static_cast<DWORD>(GetTickCount64());
    // Two reads are compared here, so up to 5 ms may pass between them. Because the subtraction is
    // unsigned, it also holds across a 32-bit wrap.
    EXPECT_LE(GetTickCount() - low, 5u) << "GetTickCount is the low 32 bits";
    // A null output pointer makes the counter call fail.
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

TEST(Clock, SystemTimeIsUtc)
{
    SYSTEMTIME now;
    const time_t seconds = time(nullptr);
    GetSystemTime(&now);
    tm utc;
    gmtime_r(&seconds, &utc);
    // time() and GetSystemTime are read close together. The year, the month (from 1) and the
    // weekday (from 0) must match gmtime's, while the local fields must match localtime's.
    EXPECT_EQ(now.wYear, utc.tm_year + 1900);
    EXPECT_EQ(now.wMonth, utc.tm_mon + 1);
    EXPECT_EQ(now.wDayOfWeek, utc.tm_wday);
    EXPECT_LT(now.wMilliseconds, 1000);
    SYSTEMTIME local;
    GetLocalTime(&local);
    tm parts;
    localtime_r(&seconds, &parts);
    EXPECT_EQ(local.wDay, parts.tm_mday);
    EXPECT_EQ(local.wHour, parts.tm_hour);
}

}  // namespace
