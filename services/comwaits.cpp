/*
 * Each function wraps one COM apartment call. The waits keep serving incoming calls, the pump
 * reuses one static event, and the holder carries one filter reference from SuspendMessageFilter
 * to RestoreMessageFilter.
 */
#include "comwaits.h"

#include "kernel.h"
#include "pumpevent.h"

DWORD WaitForHandles(DWORD count, HANDLE* handles, DWORD timeoutMs)
{
    DWORD index = 0;
    // Only S_OK means a handle was signalled; any other result, a time-out's RPC_S_CALLPENDING
    // included, becomes WAIT_TIMEOUT, and index is read only then.
    return CoWaitForMultipleHandles(0, timeoutMs, count, handles, &index) == S_OK ? index : WAIT_TIMEOUT;
}

DWORD WaitForHandle(HANDLE handle, DWORD timeoutMs) { return WaitForHandles(1, &handle, timeoutMs); }

HRESULT PumpPendingCalls()
{
    static CPumpEvent pump;  // created on first use, closed at exit
    return pump.PumpOnce();
}

bool IsSingleThreadedApartment()
{
    IComThreadingInfo* info = nullptr;
    // A failed context lookup counts as not single-threaded, so no filter is removed.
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
    // The call hands back the filter registered in the meantime with a reference, which is dropped
    // here before the holder's own reference.
    if (SUCCEEDED(CoRegisterMessageFilter(holder.filter, &meanwhile)) && meanwhile != nullptr)
        meanwhile->Release();
    holder.filter->Release();
    holder.filter = nullptr;
}
