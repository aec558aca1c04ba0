#include "comwaits.h"

#include "kernel.h"

namespace {

// Unnamed, manual reset and never signalled: a 0 ms wait on it only serves what is pending.
class PumpEvent {
public:
    PumpEvent() : m_event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~PumpEvent()
    {
        if (m_event != nullptr)
            CloseHandle(m_event);
    }
    PumpEvent(const PumpEvent&) = delete;
    PumpEvent& operator=(const PumpEvent&) = delete;
    HANDLE handle() const { return m_event; }

private:
    HANDLE m_event;
};

}  // namespace

DWORD WaitForHandles(DWORD count, HANDLE* handles, DWORD timeoutMs)
{
    DWORD index = 0;
    return CoWaitForMultipleHandles(0, timeoutMs, count, handles, &index) == S_OK ? index : WAIT_TIMEOUT;
}

DWORD WaitForHandle(HANDLE handle, DWORD timeoutMs) { return WaitForHandles(1, &handle, timeoutMs); }

HRESULT PumpPendingCalls()
{
    static PumpEvent pump;  // created on first use, closed at exit
    HANDLE event = pump.handle();
    if (event == nullptr)
        return E_OUTOFMEMORY;
    DWORD index = 0;
    return CoWaitForMultipleHandles(0, 0, 1, &event, &index);
}

bool IsSingleThreadedApartment()
{
    IComThreadingInfo* info = nullptr;
    if (FAILED(CoGetObjectContext(IID_IComThreadingInfo, reinterpret_cast<void**>(&info))) || info == nullptr)
        return false;
    APTTYPE type = APTTYPE_MTA;
    const bool single = SUCCEEDED(info->GetCurrentApartmentType(&type)) &&
                        (type == APTTYPE_STA || type == APTTYPE_MAINSTA);
    info->Release();
    return single;
}

void SuspendMessageFilter(CMessageFilterHolder& holder)
{
    holder.filter = nullptr;
    if (IsSingleThreadedApartment())
        CoRegisterMessageFilter(nullptr, &holder.filter);
}

void RestoreMessageFilter(CMessageFilterHolder& holder)
{
    if (holder.filter == nullptr)
        return;
    IMessageFilter* meanwhile = nullptr;
    if (SUCCEEDED(CoRegisterMessageFilter(holder.filter, &meanwhile)) && meanwhile != nullptr)
        meanwhile->Release();
    holder.filter->Release();
    holder.filter = nullptr;
}
