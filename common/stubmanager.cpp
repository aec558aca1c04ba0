// An object's memory is read directly only while the object registers itself; afterwards only through the
// probes of objectprobe.h, which never fault: an entry whose object died without removing itself may point
// at freed or unmapped memory.
#include "stubmanager.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "com.h"
#include "debugtrace.h"
#include "kernel.h"
#include "objectprobe.h"
#include "pumpevent.h"

namespace rkInprocHook {

namespace {

constexpr DWORD kSleepBetweenPumpsMs = 50;
constexpr size_t kInitialSlots = 16;

}  // namespace

// Pointers to objects are at least 8-byte aligned, so their low bits carry nothing; Fibonacci hashing
// spreads the rest over the table.
size_t CLiveObjectRegistry::SlotOf(IUnknown* object) const
{
    const uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object)) >> 3;
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (m_capacity - 1);
}

size_t CLiveObjectRegistry::Find(IUnknown* object) const
{
    if (m_capacity == 0)
        return 0;
    for (size_t slot = SlotOf(object);; slot = (slot + 1) & (m_capacity - 1)) {
        if (m_slots[slot].object == object)
            return slot;
        if (m_slots[slot].object == nullptr)
            return m_capacity;
    }
}

// Backward-shift deletion: the entries after the hole that probed past it move up, so that no probe
// meets an empty slot before its object and no marker of a removed entry is needed.
void CLiveObjectRegistry::EraseSlot(size_t hole)
{
    const size_t mask = m_capacity - 1;
    for (size_t next = (hole + 1) & mask; m_slots[next].object != nullptr; next = (next + 1) & mask) {
        const size_t home = SlotOf(m_slots[next].object);
        // The entry may fill the hole when its home slot does not lie in (hole, next], cyclically.
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = Entry{nullptr, nullptr};
    --m_count;
}

bool CLiveObjectRegistry::Resize(size_t capacity)
{
    auto* slots = new (std::nothrow) Entry[capacity]();
    if (slots == nullptr)
        return false;
    Entry* const old = m_slots;
    const size_t oldCapacity = m_capacity;
    m_slots = slots;
    m_capacity = capacity;
    for (size_t i = 0; i < oldCapacity; ++i) {
        if (old[i].object == nullptr)
            continue;
        size_t slot = SlotOf(old[i].object);
        while (m_slots[slot].object != nullptr)
            slot = (slot + 1) & (m_capacity - 1);
        m_slots[slot] = old[i];
    }
    delete[] old;
    return true;
}

void CLiveObjectRegistry::ClearTable()
{
    delete[] m_slots;
    m_slots = nullptr;
    m_capacity = 0;
    m_count = 0;
}

void CLiveObjectRegistry::Open()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_open = true;
}

void CLiveObjectRegistry::Close()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_open = false;
    ClearTable();
}

HRESULT CLiveObjectRegistry::Add(IUnknown* object)
{
    if (object == nullptr)
        return E_POINTER;
    // The object registers itself while it is being made, so its memory is alive: no probe is needed.
    void* vtable = nullptr;
    std::memcpy(&vtable, object, sizeof vtable);
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_open)
        return S_OK;
    if ((m_count + 1) * 2 > m_capacity && !Resize(m_capacity == 0 ? kInitialSlots : m_capacity * 2))
        return E_OUTOFMEMORY;
    size_t slot = SlotOf(object);
    while (m_slots[slot].object != nullptr) {
        if (m_slots[slot].object == object)
            return S_OK;
        slot = (slot + 1) & (m_capacity - 1);
    }
    m_slots[slot] = Entry{object, vtable};
    ++m_count;
    return S_OK;
}

void CLiveObjectRegistry::Remove(IUnknown* object)
{
    if (object == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    const size_t slot = Find(object);
    if (slot == m_capacity)
        return;
    EraseSlot(slot);
    // A table left mostly empty after a peak shrinks again; a failed shrink keeps the larger one.
    if (m_capacity > kInitialSlots && m_count * 8 < m_capacity)
        Resize(m_capacity / 2);
}

void CLiveObjectRegistry::RemoveIfUnchanged(IUnknown* object, void* vtable)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const size_t slot = Find(object);
    if (slot != m_capacity && m_slots[slot].vtable == vtable)
        EraseSlot(slot);
}

bool CLiveObjectRegistry::Contains(IUnknown* object)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return Find(object) != m_capacity;
}

size_t CLiveObjectRegistry::Count()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_count;
}

std::vector<CLiveObjectRegistry::Entry> CLiveObjectRegistry::Snapshot()
{
    std::vector<Entry> entries;
    std::lock_guard<std::mutex> lock(m_lock);
    try {
        entries.reserve(m_count);
    } catch (const std::bad_alloc&) {
        return entries;
    }
    for (size_t i = 0; i < m_capacity; ++i)
        if (m_slots[i].object != nullptr)
            entries.push_back(m_slots[i]);
    return entries;
}

void CLiveObjectRegistry::DisconnectAll()
{
    // Without memory for the list nothing is cut; WaitForObjects still waits for the objects and drains
    // the table.
    for (const Entry& entry : Snapshot()) {
        // The lock is not held across the probe and the disconnect, so an object may leave (or die) in
        // between: neither calls into the object, and an entry that left meanwhile is skipped.
        if (!Contains(entry.object))
            continue;
        if (GetObjectVtable(entry.object) != entry.vtable || FAILED(SafeCoDisconnectObject(entry.object)))
            RemoveIfUnchanged(entry.object, entry.vtable);
    }
}

ULONG CLiveObjectRegistry::WaitForObjects(ULONG timeoutMs, const std::function<bool()>& othersGone)
{
    const auto allGone = [&othersGone](size_t count) { return count == 0 && (!othersGone || othersGone()); };
    size_t count = Count();
    if (allGone(count))
        return 0;
    DisconnectAll();
    // The wait's own event, so that a registry released during the library's static destruction never
    // pumps on an event that an earlier destructor already closed.
    CPumpEvent pump;
    const DWORD start = GetTickCount();
    DWORD now = start;
    for (;;) {
        if (now - start > timeoutMs) {
            if (count != 0)
                WriteTraceLine(u"WARNING! %u object are not removed from stub manager during %u ms!",
                               static_cast<unsigned>(count), static_cast<unsigned>(timeoutMs));
            break;
        }
        pump.PumpOnce();
        count = Count();
        if (allGone(count))
            break;
        Sleep(kSleepBetweenPumpsMs);
        now = GetTickCount();
    }
    std::lock_guard<std::mutex> lock(m_lock);
    ClearTable();
    return static_cast<ULONG>(count);
}

void CStubManager::FinalRelease() { WaitForStubs(1000); }

}  // namespace rkInprocHook
