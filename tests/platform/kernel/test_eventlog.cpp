// Event sources: the handle and argument contract. What reaches the system log is not checked here: the
// log's socket belongs to the system.
#include <gtest/gtest.h>

#include "eventlog.h"
#include "kernel.h"

namespace {

TEST(EventLog, SourceLifetimeAndReports)
{
    HANDLE source = RegisterEventSourceW(nullptr, u"rk-eventlog-test");
    ASSERT_NE(source, nullptr);
    LPCWSTR strings[] = {u"first line", nullptr, u"third line"};
    for (WORD type : {EVENTLOG_ERROR_TYPE, EVENTLOG_WARNING_TYPE, EVENTLOG_INFORMATION_TYPE, EVENTLOG_SUCCESS})
        EXPECT_TRUE(ReportEventW(source, type, 0, 1000, nullptr, 3, 0, strings, nullptr));
    EXPECT_TRUE(ReportEventW(source, EVENTLOG_INFORMATION_TYPE, 0, 0, nullptr, 0, 0, nullptr, nullptr));

    SetLastError(0);
    EXPECT_FALSE(ReportEventW(source, EVENTLOG_ERROR_TYPE, 0, 0, nullptr, 2, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    EXPECT_TRUE(DeregisterEventSource(source));
    // A deregistered or foreign handle fails instead of being used.
    EXPECT_FALSE(ReportEventW(source, EVENTLOG_ERROR_TYPE, 0, 0, nullptr, 1, 0, strings, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(DeregisterEventSource(source));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(DeregisterEventSource(nullptr));
}

TEST(EventLog, RegistrationNeedsALocalNamedSource)
{
    const struct {
        LPCWSTR server;
        LPCWSTR source;
        bool ok;
    } cases[] = {
        {nullptr, u"Veritor", true},      {u"", u"Veritor", true},         {u"\\\\other", u"Veritor", false},
        {nullptr, nullptr, false},        {nullptr, u"", false},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        HANDLE source = RegisterEventSourceW(c.server, c.source);
        EXPECT_EQ(source != nullptr, c.ok);
        if (source) {
            EXPECT_TRUE(DeregisterEventSource(source));
        } else {
            EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
        }
    }
}

}  // namespace
