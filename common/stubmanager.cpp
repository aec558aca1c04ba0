// An object's memory is read only through the probes of objectprobe.h, which never fault: an entry whose
// object died without removing itself may point at freed or unmapped memory.
#include "stubmanager.h"

#include <new>
#include <vector>

#include "com.h"
#include "debugtrace.h"
#include "kernel.h"
#include "objectprobe.h"

namespace rkInprocHook {

namespace {

constexpr DWORD kSleepBetweenPumpsMs = 50;

// An unnamed manual-reset event that is never signalled: CoWaitForMultipleHandles needs a handle, and
// with this one and a 0 ms time-out it only dispatches what is pending for the calling thread. Each wait
// owns its event, so a registry released during the library's static destruction never pumps on an event
// that an earlier destructor already closed.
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

    void PumpOnce()
    {
        if (m_event == nullptr)
            return;
        DWORD index = 0;
        CoWaitForMultipleHandles(0, 0, 1, &m_event, &index);
    }

private:
    HANDLE m_event;
};

}  // namespace

void CStubManager::FinalRelease() { WaitForStubs(1000); }

HRESULT CStubManager::AddStub(IUnknown* object)
{
    if (object == nullptr)
        return E_POINTER;
    void* const vtable = GetObjectVtable(object);
    ObjectLock lock(this);
    try {
        m_stubs.emplace(object, vtable);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

void CStubManager::RemoveStub(IUnknown* object)
{
    ObjectLock lock(this);
    m_stubs.erase(object);
}

size_t CStubManager::Count()
{
    ObjectLock lock(this);
    return m_stubs.size();
}

void CStubManager::DisconnectAll()
{
    std::vector<std::pair<IUnknown*, void*>> entries;
    {
        ObjectLock lock(this);
        try {
            entries.assign(m_stubs.begin(), m_stubs.end());
        } catch (const std::bad_alloc&) {
            return;  // nothing is cut; WaitForStubs still waits for the objects and drains the table
        }
    }
    for (const auto& [object, recordedVtable] : entries) {
        // The lock is not held across the probe and the disconnect, so an object may leave (or die) in
        // between: neither calls into the object, and an entry that left meanwhile is skipped.
        {
            ObjectLock lock(this);
            if (m_stubs.find(object) == m_stubs.end())
                continue;
        }
        if (GetObjectVtable(object) != recordedVtable || FAILED(SafeCoDisconnectObject(object))) {
            ObjectLock lock(this);
            const auto entry = m_stubs.find(object);
            if (entry != m_stubs.end() && entry->second == recordedVtable)  // not a newcomer at that address
                m_stubs.erase(entry);
        }
    }
}

ULONG CStubManager::WaitForStubs(ULONG timeoutMs)
{
    size_t count = Count();
    if (count == 0)
        return 0;
    DisconnectAll();
    PumpEvent pump;
    const DWORD start = GetTickCount();
    DWORD now = start;
    for (;;) {
        if (now - start > timeoutMs) {
            WriteTraceLine(u"WARNING! %u object are not removed from stub manager during %u ms!",
                           static_cast<unsigned>(count), static_cast<unsigned>(timeoutMs));
            break;
        }
        pump.PumpOnce();
        count = Count();
        if (count == 0)
            break;
        Sleep(kSleepBetweenPumpsMs);
        now = GetTickCount();
    }
    ObjectLock lock(this);
    m_stubs.clear();
    return static_cast<ULONG>(count);
}

}  // namespace rkInprocHook
