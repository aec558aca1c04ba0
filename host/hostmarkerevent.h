// A marker event of the host: the named event "LVMRK<pid>P<tid>" for one thread of this process,
// existing from construction to destruction (the platform's named events live while a handle is open).
//
// Threading: create and destroy on any thread; the thread it names is given explicitly.
#pragma once

#include <string>

#include "wintypes.h"

class CHostMarkerEvent {
public:
    explicit CHostMarkerEvent(DWORD threadId);
    ~CHostMarkerEvent();
    CHostMarkerEvent(const CHostMarkerEvent&) = delete;
    CHostMarkerEvent& operator=(const CHostMarkerEvent&) = delete;

    // The event's name for a thread of this process.
    static std::u16string Name(DWORD threadId);
    bool IsValid() const { return m_event != nullptr; }

private:
    HANDLE m_event;
};
