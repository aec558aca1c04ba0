// The event log is the system log: an event source writes to syslog (facility LOG_USER) under the
// source's name, one message per report holding the report's strings joined with newlines. Error,
// warning and other types become LOG_ERR, LOG_WARNING and LOG_INFO.
//
// Each report calls openlog with its source's name, which also becomes the identity of the process's
// own later syslog calls that do not call openlog themselves. Threading: any thread; an event-source
// handle belongs to the caller until DeregisterEventSource and is not a kernel handle (CloseHandle does
// not take it).
#pragma once

#include "wintypes.h"

typedef void* PSID;

#define EVENTLOG_SUCCESS 0x0000
#define EVENTLOG_ERROR_TYPE 0x0001
#define EVENTLOG_WARNING_TYPE 0x0002
#define EVENTLOG_INFORMATION_TYPE 0x0004
#define EVENTLOG_AUDIT_SUCCESS 0x0008
#define EVENTLOG_AUDIT_FAILURE 0x0010

// Only the local machine: a server name other than null or empty gives null and ERROR_INVALID_PARAMETER,
// as does a null or empty source name.
extern "C" PLATFORM_API HANDLE RegisterEventSourceW(LPCWSTR lpUNCServerName, LPCWSTR lpSourceName);
// Category, event id, user and raw data are not part of a syslog message and are ignored. FALSE with
// ERROR_INVALID_HANDLE for an unknown handle and ERROR_INVALID_PARAMETER for strings without an array.
extern "C" PLATFORM_API BOOL ReportEventW(HANDLE hEventLog, WORD wType, WORD wCategory, DWORD dwEventID,
                                          PSID lpUserSid, WORD wNumStrings, DWORD dwDataSize,
                                          LPCWSTR* lpStrings, LPVOID lpRawData);
extern "C" PLATFORM_API BOOL DeregisterEventSource(HANDLE hEventLog);

// Receives every report that reaches the log, on the reporting thread: the source's name, the event type
// and the message as sent to syslog. A sink must not report to the event log itself.
typedef void (*EventLogSink)(const char16_t* source, WORD type, const char16_t* message, void* context);

// Installs the sink, or removes it when null. Calls to the sink are serialised, and once this returns
// the previous sink is neither running nor called again.
extern "C" PLATFORM_API void SetEventLogSink(EventLogSink sink, void* context);
