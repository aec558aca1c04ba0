// Reports to the event log under the source "Veritor", and formatted debugger output. Formats are wide
// printf formats (wideformat.h: "%s" takes a UTF-16 string).
//
// A report is written whenever the event log takes a source (RegisterEventSourceW succeeds); the source is
// registered and deregistered anew for every report. A format that cannot be formatted is reported as
// "<Invalid string data>". Threading: any thread; no state.
#pragma once

#include <cstdarg>

#include "wintypes.h"

void ReportToEventLog(WORD type, LPCWSTR format, va_list args);
void ReportInformation(LPCWSTR format, ...);
void ReportWarning(LPCWSTR format, ...);
void ReportError(LPCWSTR format, ...);
void ReportEventOfType(WORD type, LPCWSTR format, ...);

// The formatted text to the debugger output as it is, without a line break.
void OutputDebugFormat(LPCWSTR format, ...);
