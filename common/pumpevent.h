// CPumpEvent: serves the calls pending for the calling thread, without waiting for anything else.
// CoWaitForMultipleHandles needs a handle to wait on; this one is an unnamed manual-reset event that is
// never signalled, so a 0 ms wait on it only dispatches what is pending.
// Ownership: each instance owns its event and closes it when it goes.
#pragma once

#include "com.h"
#include "kernel.h"

class CPumpEvent {
public:
    CPumpEvent() : m_event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~CPumpEvent()
    {
        if (m_event != nullptr)
            CloseHandle(m_event);
    }
    CPumpEvent(const CPumpEvent&) = delete;
    CPumpEvent& operator=(const CPumpEvent&) = delete;

    // CoWaitForMultipleHandles's answer; E_OUTOFMEMORY when the event could not be made.
    HRESULT PumpOnce()
    {
        if (m_event == nullptr)
            return E_OUTOFMEMORY;
        DWORD index = 0;
        return CoWaitForMultipleHandles(0, 0, 1, &m_event, &index);
    }

private:
    HANDLE m_event;
};
