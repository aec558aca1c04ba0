/*
 * Runs the range check against SystemInfoSnapshot's application addresses first, so a pointer
 * outside that range is reported bad without calling the kernel's probes; the unbounded forms call
 * IsBadReadPtr and IsBadCodePtr alone and turn their BOOL into bool.
 */
#include "pointertests.h"

#include "kernel.h"
#include "sysutils.h"

namespace {

bool OutsideApplicationRange(const void* p)
{
    const SYSTEM_INFO& system = SystemInfoSnapshot();
    return p < system.lpMinimumApplicationAddress || p > system.lpMaximumApplicationAddress;
}

}  // namespace

bool IsBadReadPointer(const void* p, UINT_PTR size)
{
    return OutsideApplicationRange(p) || IsBadReadPointerUnbounded(p, size);
}

bool IsBadCodePointer(const void* p) { return OutsideApplicationRange(p) || IsBadCodePointerUnbounded(p); }

bool IsBadReadPointerUnbounded(const void* p, UINT_PTR size) { return IsBadReadPtr(p, size) != FALSE; }

bool IsBadCodePointerUnbounded(const void* p)
{
    return IsBadCodePtr(reinterpret_cast<FARPROC>(const_cast<void*>(p))) != FALSE;
}
