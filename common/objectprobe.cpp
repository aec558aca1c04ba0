// No signal guard surrounds these probes: nothing here can fault. The reads go through the kernel, and
// CoDisconnectObject takes the object as an identity without calling it.
#include "objectprobe.h"

#include "com.h"
#include "kernel.h"

namespace rkInprocHook {

namespace {

bool ReadWords(const void* address, void** words, size_t count)
{
    return ReadProcessMemory(GetCurrentProcess(), address, words, count * sizeof(void*), nullptr) != FALSE;
}

}  // namespace

void* GetObjectVtable(IUnknown* object)
{
    void* vtable = nullptr;
    return ReadWords(object, &vtable, 1) ? vtable : nullptr;
}

bool IsObjectValid(IUnknown* object)
{
    void* const vtable = GetObjectVtable(object);
    void* slots[3] = {};
    if (vtable == nullptr || !ReadWords(vtable, slots, 3))
        return false;
    for (void* slot : slots)
        if (IsBadCodePtr(reinterpret_cast<FARPROC>(slot)))
            return false;
    return true;
}

HRESULT SafeCoDisconnectObject(IUnknown* object)
{
    return IsObjectValid(object) ? CoDisconnectObject(object, 0) : E_POINTER;
}

}  // namespace rkInprocHook
