// Event sources: the handle and argument contract, and the sink that sees what reaches the system log
// (whose socket belongs to the system and is not read here).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eventlog.h"
#include "kernel.h"

namespace test_eventlog {

TEST(EventLog, SourceLifetimeAndReports)
{
    HANDLE source = RegisterEventSourceW(nullptr, u"rk-eventlog-test");
    ASSERT_NE(source, nullptr);
    // The null middle entry checks that a null string inside the array is accepted.
    LPCWSTR strings[] = {u"first line", nullptr, u"third line"};
    for (WORD type : {EVENTLOG_ERROR_TYPE, EVENTLOG_WARNING_TYPE, EVENTLOG_INFORMATION_TYPE, EVENTLOG_SUCCESS})
        EXPECT_TRUE(ReportEventW(source, type, 0, 1000, nullptr, 3, 0, strings, nullptr));
    // Zero strings together with a null array make a valid empty report.
    EXPECT_TRUE(ReportEventW(source, EVENTLOG_INFORMATION_TYPE, 0, 0, nullptr, 0, 0, nullptr, nullptr));

    SetLastError(0);
    // A count of two with a null array is rejected; clearing the error first makes sure the check
    // sees this call's error.
    EXPECT_FALSE(ReportEventW(source, EVENTLOG_ERROR_TYPE, 0, 0, nullptr, 2, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    EXPECT_TRUE(DeregisterEventSource(source));
    // A deregistered or foreign handle fails instead of being used.
    EXPECT_FALSE(ReportEventW(source, EVENTLOG_ERROR_TYPE, 0, 0, nullptr, 1, 0, strings, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    // A second deregistration fails because the handle is no longer known.
    EXPECT_FALSE(DeregisterEventSource(source));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(DeregisterEventSource(nullptr));
}

TEST(EventLog, RegistrationNeedsALocalNamedSource)
{
    // Each case pairs a server and a source name with whether registration should succeed.
    const struct {
        LPCWSTR server;
        LPCWSTR source;
        bool ok;
    } cases[] = {
        {nullptr, u"Veritor", true},      {u"", u"Veritor", true},         {u"\\\\other", u"Veritor", false},
        {nullptr, nullptr, false},        {nullptr, u"", false},
    };
    // A null or empty server means the local machine; a named remote server, a null source or an
    // empty source fail with ERROR_INVALID_PARAMETER.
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

namespace test_eventlog {

// One delivery to the sink, copied into owned strings so that it outlives the pointers handed to
// Collect.
struct Report {
    std::u16string source;
    WORD type;
    std::u16string message;
};

// Sink callback: context is the vector registered with SetEventLogSink, and each call appends one
// report.
void Collect(const char16_t* source, WORD type, const char16_t* message, void* context)
{
    static_cast<std::vector<Report>*>(context)->push_back({source, type, message});
}

TEST(EventLog, SinkSeesEachReportAsSent)
{
    std::vector<Report> reports;
    // The sink is installed before the source is registered and removed below before the later
    // source reports.
    SetEventLogSink(Collect, &reports);
    HANDLE source = RegisterEventSourceW(nullptr, u"Veritor");
    ASSERT_NE(source, nullptr);
    LPCWSTR strings[] = {u"first", nullptr, u"100% done"};
    EXPECT_TRUE(ReportEventW(source, EVENTLOG_WARNING_TYPE, 0, 0, nullptr, 3, 0, strings, nullptr));
    EXPECT_TRUE(DeregisterEventSource(source));
    // A report through a deregistered handle fails and must not reach the sink.
    EXPECT_FALSE(ReportEventW(source, EVENTLOG_ERROR_TYPE, 0, 0, nullptr, 1, 0, strings, nullptr));
    SetEventLogSink(nullptr, nullptr);

    HANDLE later = RegisterEventSourceW(nullptr, u"Veritor");
    EXPECT_TRUE(ReportEventW(later, EVENTLOG_ERROR_TYPE, 0, 0, nullptr, 1, 0, strings, nullptr));
    DeregisterEventSource(later);

    ASSERT_EQ(reports.size(), 1u);  // neither the failed report nor one after the sink was removed
    EXPECT_EQ(reports[0].source, u"Veritor");
    EXPECT_EQ(reports[0].type, EVENTLOG_WARNING_TYPE);
    // The strings are joined with newlines and the null entry becomes an empty line, so "first",
    // null and "100% done" give "first\n\n100% done"; the percent sign passes through without any
    // formatting.
    EXPECT_EQ(reports[0].message, u"first\n\n100% done");
}

}  // namespace
