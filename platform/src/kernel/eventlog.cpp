// Event sources over syslog. openlog keeps the identity pointer it is given, so every source name ever
// reported under is kept for the life of the process (one string per distinct name).
#include "eventlog.h"

#include <mutex>
#include <set>
#include <string>
#include <syslog.h>
#include <unordered_set>

#include "kernel.h"
#include "textconv.h"

namespace {

struct EventSource {
    std::u16string name;
};

struct SinkSlot {
    std::mutex lock;
    EventLogSink sink = nullptr;
    void* context = nullptr;
};

SinkSlot& Sink()
{
    static auto* slot = new SinkSlot;  // never destroyed, like the sources
    return *slot;
}

std::mutex g_eventLogLock;
std::unordered_set<EventSource*>& LiveSources()
{
    static auto* sources = new std::unordered_set<EventSource*>;  // never destroyed
    return *sources;
}

// Caller holds g_eventLogLock.
const char* KeptIdentity(const std::string& name)
{
    static auto* names = new std::set<std::string>;  // never destroyed: syslog may still use them
    return names->insert(name).first->c_str();
}

int Priority(WORD type)
{
    switch (type) {
    case EVENTLOG_ERROR_TYPE:
        return LOG_ERR;
    case EVENTLOG_WARNING_TYPE:
        return LOG_WARNING;
    default:
        return LOG_INFO;
    }
}

}  // namespace

extern "C" HANDLE RegisterEventSourceW(LPCWSTR lpUNCServerName, LPCWSTR lpSourceName)
{
    if ((lpUNCServerName && *lpUNCServerName) || !lpSourceName || !*lpSourceName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* source = new EventSource{lpSourceName};
    std::lock_guard<std::mutex> lock(g_eventLogLock);
    LiveSources().insert(source);
    return source;
}

extern "C" BOOL ReportEventW(HANDLE hEventLog, WORD wType, WORD, DWORD, PSID, WORD wNumStrings, DWORD,
                             LPCWSTR* lpStrings, LPVOID)
{
    if (wNumStrings && !lpStrings) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string message;
    for (WORD i = 0; i < wNumStrings; ++i) {
        if (i)
            message += u'\n';
        if (lpStrings[i])
            message += lpStrings[i];
    }

    std::u16string name;
    {
        std::lock_guard<std::mutex> lock(g_eventLogLock);  // also keeps openlog and syslog of one report together
        auto* source = static_cast<EventSource*>(hEventLog);
        if (!LiveSources().count(source)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        name = source->name;
        openlog(KeptIdentity(Utf16ToUtf8(name)), LOG_PID, LOG_USER);
        syslog(LOG_USER | Priority(wType), "%s", Utf16ToUtf8(message).c_str());
    }
    SinkSlot& slot = Sink();
    std::lock_guard<std::mutex> guard(slot.lock);
    if (slot.sink)
        slot.sink(name.c_str(), wType, message.c_str(), slot.context);
    return TRUE;
}

extern "C" void SetEventLogSink(EventLogSink sink, void* context)
{
    SinkSlot& slot = Sink();
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.sink = sink;
    slot.context = context;
}

extern "C" BOOL DeregisterEventSource(HANDLE hEventLog)
{
    auto* source = static_cast<EventSource*>(hEventLog);
    {
        std::lock_guard<std::mutex> lock(g_eventLogLock);
        if (!LiveSources().erase(source)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    delete source;
    return TRUE;
}
