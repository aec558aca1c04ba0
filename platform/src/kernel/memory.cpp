// Memory: address-space queries answered from /proc/self/maps, and the local heap of FormatMessage.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel.h"

namespace {

struct Mapping {
    uintptr_t start = 0;
    uintptr_t end = 0;
    char permissions[5] = {};
    bool hasFile = false;
};

// Finds the mapping holding `address`, or the start of the next one above it (0 when none) in `next`.
bool FindMapping(uintptr_t address, Mapping& found, uintptr_t& next)
{
    next = 0;
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return false;
    char line[4096 + 128];
    bool hit = false;
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long long start, end;
        char permissions[5];
        int pathAt = 0;
        if (std::sscanf(line, "%llx-%llx %4s %*s %*s %*s %n", &start, &end, permissions, &pathAt) < 3)
            continue;
        if (address < start) {
            next = static_cast<uintptr_t>(start);
            break;
        }
        if (address < end) {
            found.start = static_cast<uintptr_t>(start);
            found.end = static_cast<uintptr_t>(end);
            std::memcpy(found.permissions, permissions, sizeof permissions);
            found.hasFile = pathAt > 0 && line[pathAt] == '/';
            hit = true;
            break;
        }
    }
    std::fclose(maps);
    return hit;
}

DWORD Protection(const char* permissions)
{
    const bool read = permissions[0] == 'r', write = permissions[1] == 'w', execute = permissions[2] == 'x';
    if (execute)
        return write ? PAGE_EXECUTE_READWRITE : read ? PAGE_EXECUTE_READ : PAGE_EXECUTE;
    if (write)
        return PAGE_READWRITE;
    return read ? PAGE_READONLY : PAGE_NOACCESS;
}

}  // namespace

SIZE_T VirtualQuery(LPCVOID lpAddress, PMEMORY_BASIC_INFORMATION lpBuffer, SIZE_T dwLength)
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const auto top = reinterpret_cast<uintptr_t>(system.lpMaximumApplicationAddress);
    const uintptr_t page = system.dwPageSize;
    const uintptr_t address = reinterpret_cast<uintptr_t>(lpAddress) & ~(page - 1);
    if (!lpBuffer || dwLength < sizeof(MEMORY_BASIC_INFORMATION)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    Mapping mapping;
    uintptr_t next = 0;
    const bool mapped = FindMapping(address, mapping, next);
    if (!mapped && address > top) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    MEMORY_BASIC_INFORMATION info{};
    info.BaseAddress = reinterpret_cast<PVOID>(address);
    if (mapped) {
        info.RegionSize = mapping.end - address;
        info.State = MEM_COMMIT;
        info.Protect = info.AllocationProtect = Protection(mapping.permissions);
        info.AllocationBase = reinterpret_cast<PVOID>(mapping.start);
        info.Type = mapping.hasFile ? MEM_MAPPED : MEM_PRIVATE;
        // Inside a loaded module (its anonymous .bss included) the allocation is the whole image.
        Dl_info module;
        if (dladdr(lpAddress, &module) && module.dli_fbase) {
            info.Type = MEM_IMAGE;
            info.AllocationBase = module.dli_fbase;
        }
    } else {
        info.RegionSize = (next ? next : top + 1) - address;
        info.State = MEM_FREE;
        info.Protect = PAGE_NOACCESS;
    }
    *lpBuffer = info;
    return sizeof info;
}

HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes)
{
    if (uFlags & ~UINT(LMEM_ZEROINIT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A zero-byte block is still a distinct block, as on Windows.
    const SIZE_T size = uBytes ? uBytes : 1;
    void* block = (uFlags & LMEM_ZEROINIT) ? std::calloc(size, 1) : std::malloc(size);
    if (!block)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

HLOCAL LocalFree(HLOCAL hMem)
{
    std::free(hMem);
    return nullptr;
}
