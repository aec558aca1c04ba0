/*
 * Every report and debug line goes through Format, which turns a null format or a failed
 * FormatWideV into a fixed placeholder text. The event-log path registers the source, writes the
 * message as its single insertion string with category and event id 0, and deregisters the source
 * again.
 */
#include "errorreport.h"

#include <string>

#include "debugout.h"
#include "eventlog.h"
#include "wideformat.h"

namespace {

constexpr char16_t kEventSource[] = u"Veritor";
constexpr char16_t kInvalidText[] = u"<Invalid string data>";

std::u16string Format(LPCWSTR format, va_list args)
{
    std::u16string text;
    if (format == nullptr || !FormatWideV(text, format, args))
        return kInvalidText;
    return text;
}

}  // namespace

void ReportToEventLog(WORD type, LPCWSTR format, va_list args)
{
    // Without a source nothing is formatted, and the va_list is left unread.
    HANDLE source = RegisterEventSourceW(nullptr, kEventSource);
    if (source == nullptr)
        return;
    const std::u16string message = Format(format, args);
    LPCWSTR strings[] = {message.c_str()};
    ReportEventW(source, type, 0, 0, nullptr, 1, 0, strings, nullptr);
    DeregisterEventSource(source);
}

// Each variadic entry point expands this to start its own va_list, so ReportToEventLog reads it
// once, between va_start and va_end.
#define RK_REPORT_WITH_TYPE(type)            \
    va_list args;                            \
    va_start(args, format);                  \
    ReportToEventLog((type), format, args);  \
    va_end(args)

void ReportInformation(LPCWSTR format, ...) { RK_REPORT_WITH_TYPE(EVENTLOG_INFORMATION_TYPE); }
void ReportWarning(LPCWSTR format, ...) { RK_REPORT_WITH_TYPE(EVENTLOG_WARNING_TYPE); }
void ReportError(LPCWSTR format, ...) { RK_REPORT_WITH_TYPE(EVENTLOG_ERROR_TYPE); }
void ReportEventOfType(WORD type, LPCWSTR format, ...) { RK_REPORT_WITH_TYPE(type); }

#undef RK_REPORT_WITH_TYPE

void OutputDebugFormat(LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    const std::u16string text = Format(format, args);
    va_end(args);
    OutputDebugStringW(text.c_str());
}
