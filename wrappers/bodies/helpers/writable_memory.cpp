// The answer comes from the process's memory map (VirtualQuery), not from a trial write: a write into a
// read-only page is a fault, not an error code.
#include "bodies/helpers/writable_memory.h"

#include <cstdint>

#include "kernel.h"

namespace rkw {

bool WritableMemory(const void* address, std::size_t size)
{
    const auto* at = static_cast<const unsigned char*>(address);
    const auto* end = at + size;
    while (at < end) {
        MEMORY_BASIC_INFORMATION region{};
        if (VirtualQuery(at, &region, sizeof region) == 0 || region.State != MEM_COMMIT ||
            (region.Protect & (PAGE_READWRITE | PAGE_EXECUTE_READWRITE)) == 0)
            return false;
        at = static_cast<const unsigned char*>(region.BaseAddress) + region.RegionSize;
    }
    return true;
}

}  // namespace rkw
