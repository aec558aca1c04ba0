// The handle table: a vector of object references. A handle is (slot + 1) * 4, so it is never null,
// never collides with the pseudo handles (-1, -2), and keeps the low two bits clear as Windows handles do.
#include "kernel/handles.h"
#include "kernel/waitable.h"

#include <vector>

namespace rk {
namespace {

const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));
constexpr size_t kMaxSlots = size_t(1) << 24;

struct Table {
    std::mutex lock;
    std::vector<std::shared_ptr<KernelObject>> slots;
    std::vector<size_t> freeSlots;
};

// Never destroyed: handles may still be closed by other threads or other libraries' destructors while
// the process exits.
Table& TheTable()
{
    static Table* table = new Table;
    return *table;
}

HANDLE HandleOf(size_t slot) { return reinterpret_cast<HANDLE>((slot + 1) * 4); }

// The slot of a handle value, or kMaxSlots when the value cannot be one of ours.
size_t SlotOf(HANDLE handle)
{
    const auto value = reinterpret_cast<uintptr_t>(handle);
    if (value == 0 || value % 4 != 0 || value / 4 > kMaxSlots)
        return kMaxSlots;
    return value / 4 - 1;
}

}  // namespace

HANDLE InsertHandle(std::shared_ptr<KernelObject> object)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    size_t slot;
    if (!table.freeSlots.empty()) {
        slot = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else if (table.slots.size() < kMaxSlots) {
        slot = table.slots.size();
        table.slots.emplace_back();
    } else {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    table.slots[slot] = std::move(object);
    return HandleOf(slot);
}

std::shared_ptr<KernelObject> ReferenceHandle(HANDLE handle)
{
    if (handle == kCurrentThread)
        return CurrentThreadObject();
    Table& table = TheTable();
    const size_t slot = SlotOf(handle);
    std::lock_guard<std::mutex> guard(table.lock);
    if (slot < table.slots.size() && table.slots[slot])
        return table.slots[slot];
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

}  // namespace rk

using namespace rk;

HANDLE GetCurrentProcess() { return kCurrentProcess; }

HANDLE GetCurrentThread() { return kCurrentThread; }

BOOL CloseHandle(HANDLE hObject)
{
    if (hObject == kCurrentProcess || hObject == kCurrentThread)
        return TRUE;
    // Released after the table lock: the object's destructor may take locks of its own (the event name
    // table) that are taken before the table lock elsewhere.
    std::shared_ptr<KernelObject> released;
    Table& table = TheTable();
    const size_t slot = SlotOf(hObject);
    std::lock_guard<std::mutex> guard(table.lock);
    if (slot >= table.slots.size() || !table.slots[slot]) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    released = std::move(table.slots[slot]);
    table.freeSlots.push_back(slot);
    return TRUE;
}

BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                     LPHANDLE lpTargetHandle, DWORD, BOOL, DWORD dwOptions)
{
    if (hSourceProcessHandle != kCurrentProcess || hTargetProcessHandle != kCurrentProcess) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!lpTargetHandle || (dwOptions & ~DWORD(DUPLICATE_CLOSE_SOURCE | DUPLICATE_SAME_ACCESS))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto object = ReferenceHandle(hSourceHandle);
    if (!object)
        return FALSE;
    HANDLE duplicate = InsertHandle(std::move(object));
    if (!duplicate)
        return FALSE;
    if (dwOptions & DUPLICATE_CLOSE_SOURCE)
        CloseHandle(hSourceHandle);
    *lpTargetHandle = duplicate;
    return TRUE;
}
