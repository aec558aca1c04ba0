#include "hostmarkerevent.h"

#include <string>

#include "kernel.h"

std::u16string CHostMarkerEvent::Name(DWORD threadId)
{
    const std::string name = "LVMRK" + std::to_string(GetCurrentProcessId()) + "P" + std::to_string(threadId);
    return std::u16string(name.begin(), name.end());
}

CHostMarkerEvent::CHostMarkerEvent(DWORD threadId)
    : m_event(CreateEventW(nullptr, TRUE, FALSE, Name(threadId).c_str()))
{
}

CHostMarkerEvent::~CHostMarkerEvent()
{
    if (m_event != nullptr)
        CloseHandle(m_event);
}
