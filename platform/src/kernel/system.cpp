// The machine and the operating system as the Windows system-information records describe them.
#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "kernel.h"
#include "textconv.h"

namespace {

// The highest address a mapping can take in a process of this word size on a 64-bit kernel.
constexpr uintptr_t kMaximumAddress =
    sizeof(void*) == 8 ? uintptr_t(0x7FFFFFFFEFFFull) : uintptr_t(0xFFFFDFFFu);

bool MachineIs64Bit()
{
    utsname names;
    return uname(&names) == 0 && std::strcmp(names.machine, "x86_64") == 0;
}

void Describe(LPSYSTEM_INFO info, bool is64Bit)
{
    if (!info)
        return;
    *info = SYSTEM_INFO{};
    info->wProcessorArchitecture = is64Bit ? PROCESSOR_ARCHITECTURE_AMD64 : PROCESSOR_ARCHITECTURE_INTEL;
    info->dwProcessorType = is64Bit ? PROCESSOR_AMD_X8664 : PROCESSOR_INTEL_PENTIUM;
    info->dwPageSize = static_cast<DWORD>(sysconf(_SC_PAGESIZE));
    info->dwAllocationGranularity = info->dwPageSize;
    info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(uintptr_t(0x10000));
    info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(kMaximumAddress);
    info->dwNumberOfProcessors = static_cast<DWORD>(sysconf(_SC_NPROCESSORS_ONLN));
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        for (unsigned cpu = 0; cpu < sizeof(DWORD_PTR) * 8; ++cpu)
            if (CPU_ISSET(cpu, &allowed))
                info->dwActiveProcessorMask |= DWORD_PTR(1) << cpu;
}

}  // namespace

void GetSystemInfo(LPSYSTEM_INFO lpSystemInfo) { Describe(lpSystemInfo, sizeof(void*) == 8); }

void GetNativeSystemInfo(LPSYSTEM_INFO lpSystemInfo) { Describe(lpSystemInfo, MachineIs64Bit()); }

BOOL GetVersionExW(LPOSVERSIONINFOW lpVersionInformation)
{
    if (!lpVersionInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DWORD size = lpVersionInformation->dwOSVersionInfoSize;
    if (size != sizeof(OSVERSIONINFOW) && size != sizeof(OSVERSIONINFOEXW)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memset(lpVersionInformation, 0, size);
    lpVersionInformation->dwOSVersionInfoSize = size;
    lpVersionInformation->dwPlatformId = VER_PLATFORM_RK_LINUX;
    if (const char* reported = std::getenv("RK_REPORTED_OS_VERSION")) {
        unsigned platform = 0, major = 0, minor = 0, product = 0;
        if (std::sscanf(reported, "%u %u %u %u", &platform, &major, &minor, &product) == 4) {
            lpVersionInformation->dwPlatformId = platform;
            lpVersionInformation->dwMajorVersion = major;
            lpVersionInformation->dwMinorVersion = minor;
            if (size == sizeof(OSVERSIONINFOEXW))
                reinterpret_cast<LPOSVERSIONINFOEXW>(lpVersionInformation)->wProductType = static_cast<BYTE>(product);
        }
    }
    utsname names;
    if (uname(&names) == 0) {
        const std::u16string text = Utf8ToUtf16(std::string(names.sysname) + " " + names.release);
        text.copy(lpVersionInformation->szCSDVersion, std::size(lpVersionInformation->szCSDVersion) - 1);
    }
    return TRUE;
}
