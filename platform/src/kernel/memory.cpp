// Memory: address-space queries answered from /proc/self/maps, probes that read through the kernel, and
// the local heap of FormatMessage.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// Whether /proc/self/maps leaves out execute rights: this very code then shows without them.
bool MapsHideExecuteRights()
{
    static const bool hidden = [] {
        Mapping own;
        uintptr_t next = 0;
        return FindMapping(reinterpret_cast<uintptr_t>(&IsBadCodePtr), own, next) && own.permissions[2] != 'x';
    }();
    return hidden;
}

constexpr size_t kProbeSlice = 4096;

// Where the kernel lacks process_vm_readv, or an emulator (qemu-user) does not pass it on, a pipe carries
// the bytes instead: write() reports an unreadable page as EFAULT.
size_t CopySliceThroughPipe(uintptr_t address, size_t size, char* buffer)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return 0;
    const ssize_t written = write(ends[1], reinterpret_cast<const void*>(address), size);
    const ssize_t copied = written > 0 ? read(ends[0], buffer, static_cast<size_t>(written)) : 0;
    close(ends[0]);
    close(ends[1]);
    return written == static_cast<ssize_t>(size) && copied == written ? size : 0;
}

// Copies one slice of this process's memory into buffer through the kernel; the bytes copied, which fall
// short when an unreadable page is met (the kernel copies page by page).
size_t CopySlice(uintptr_t address, size_t size, char* buffer)
{
    struct iovec local = {buffer, size};
    struct iovec remote = {reinterpret_cast<void*>(address), size};
    const ssize_t copied = process_vm_readv(static_cast<pid_t>(GetCurrentProcessId()), &local, 1, &remote, 1, 0);
    if (copied < 0 && errno == ENOSYS)
        return CopySliceThroughPipe(address, size, buffer);
    return copied > 0 ? static_cast<size_t>(copied) : 0;
}

// Copies [address, address + size) into buffer (null: into a scratch slice); the bytes copied before the
// first unreadable one.
size_t CopyMemory(uintptr_t address, size_t size, char* buffer)
{
    if (address == 0 || (size > 0 && size - 1 > UINTPTR_MAX - address))
        return 0;
    char scratch[kProbeSlice];
    size_t done = 0;
    while (done < size) {
        const size_t slice = std::min(size - done, kProbeSlice);
        const size_t copied = CopySlice(address + done, slice, buffer ? buffer + done : scratch);
        done += copied;
        if (copied < slice)
            break;
    }
    return done;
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

BOOL IsBadReadPtr(LPCVOID lp, UINT_PTR ucb)
{
    if (ucb == 0)
        return FALSE;
    return CopyMemory(reinterpret_cast<uintptr_t>(lp), ucb, nullptr) == ucb ? FALSE : TRUE;
}

BOOL ReadProcessMemory(HANDLE hProcess, LPCVOID lpBaseAddress, LPVOID lpBuffer, SIZE_T nSize,
                       SIZE_T* lpNumberOfBytesRead)
{
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = 0;
    if (hProcess != GetCurrentProcess()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (nSize > 0 && !lpBuffer) {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    const size_t copied = nSize ? CopyMemory(reinterpret_cast<uintptr_t>(lpBaseAddress), nSize,
                                             static_cast<char*>(lpBuffer))
                                : 0;
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = copied;
    if (copied < nSize) {
        SetLastError(ERROR_PARTIAL_COPY);
        return FALSE;
    }
    return TRUE;
}

BOOL IsBadCodePtr(FARPROC lpfn)
{
    if (!lpfn)
        return TRUE;
    const auto address = reinterpret_cast<uintptr_t>(lpfn);
    Mapping mapping;
    uintptr_t next = 0;
    if (!FindMapping(address, mapping, next))
        return TRUE;
    if (mapping.permissions[2] == 'x')
        return FALSE;
    // A user-mode emulator (qemu-user) lists its guest's code as readable only; there a readable mapping
    // of a loaded module's file is the best sign of code that the mappings give.
    Dl_info module;
    const bool moduleCode = MapsHideExecuteRights() && mapping.permissions[0] == 'r' && mapping.hasFile &&
                            dladdr(reinterpret_cast<void*>(address), &module) && module.dli_fbase;
    return moduleCode ? FALSE : TRUE;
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
