#include "sysutils.h"

#include <vector>


namespace {

constexpr BYTE kWorkstation = 1;
constexpr BYTE kDomainController = 2;

// Read once: the extended record, or the plain one when the extended form is refused.
const OSVERSIONINFOEXW& OsVersion()
{
    static const OSVERSIONINFOEXW version = [] {
        OSVERSIONINFOEXW v = {};
        v.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
        if (!GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&v))) {
            v = {};
            v.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
            GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&v));
        }
        return v;
    }();
    return version;
}

bool Platform(DWORD id) { return OsVersion().dwPlatformId == id; }
bool Nt() { return Platform(VER_PLATFORM_WIN32_NT); }
bool Version(DWORD major, DWORD minor)
{
    return OsVersion().dwMajorVersion == major && OsVersion().dwMinorVersion == minor;
}
bool Workstation() { return OsVersion().wProductType == kWorkstation; }

SYSTEM_INFO g_systemInfo = {};

}  // namespace

HRESULT GetModuleFileVersion(HMODULE module, WORD* major, WORD* minor, WORD* build, WORD* revision)
{
    WCHAR path[4096] = {};
    const DWORD length = GetModuleFileNameW(module, path, 4096);
    if (length == 0 || length >= 4096)
        return HRESULT_FROM_WIN32(length == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER);
    const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
    if (size == 0)
        return HRESULT_FROM_WIN32(GetLastError());
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(path, 0, size, block.data()))
        return HRESULT_FROM_WIN32(GetLastError());
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoSize = 0;
    if (!VerQueryValueW(block.data(), u"\\", reinterpret_cast<LPVOID*>(&info), &infoSize) || info == nullptr)
        return E_FAIL;
    if (major)
        *major = static_cast<WORD>(info->dwFileVersionMS >> 16);
    if (minor)
        *minor = static_cast<WORD>(info->dwFileVersionMS & 0xFFFF);
    if (build)
        *build = static_cast<WORD>(info->dwFileVersionLS >> 16);
    if (revision)
        *revision = static_cast<WORD>(info->dwFileVersionLS & 0xFFFF);
    return S_OK;
}

bool IsWindows95() { return Platform(VER_PLATFORM_WIN32_WINDOWS) && OsVersion().dwMinorVersion < 10; }
bool IsWindows98()
{
    const DWORD minor = OsVersion().dwMinorVersion;
    return Platform(VER_PLATFORM_WIN32_WINDOWS) && minor >= 10 && minor <= 89;
}
// The kernel-version variant of this test (minor 10 to 89 on a 4.90 kernel) needs kernel32's version
// block, which no module here carries: only the minor version 90 identifies it.
bool IsWindowsMe() { return Platform(VER_PLATFORM_WIN32_WINDOWS) && OsVersion().dwMinorVersion == 90; }
bool IsWindowsNT() { return Nt(); }
bool IsWindowsNT3() { return Nt() && OsVersion().dwMajorVersion == 3; }
bool IsWindowsNT4() { return Nt() && OsVersion().dwMajorVersion == 4; }
bool IsWindows2000() { return Nt() && Version(5, 0); }
bool IsWindowsXP() { return Nt() && (Version(5, 1) || (Version(5, 2) && Workstation())); }
bool IsWindowsServer2003() { return Nt() && Version(5, 2) && !Workstation(); }
bool IsWindowsVista() { return Nt() && Version(6, 0); }
bool IsWindows7() { return Nt() && Version(6, 1); }
bool IsWindows8Workstation() { return Nt() && Version(6, 2) && Workstation(); }
bool IsWindows8() { return Nt() && Version(6, 2); }
bool IsWindows81() { return Nt() && Version(6, 3); }
bool IsWindows10Workstation() { return Nt() && Version(10, 0) && Workstation(); }
bool IsServerWindows() { return Nt() && !Workstation(); }
bool IsDomainController() { return Nt() && OsVersion().wProductType == kDomainController; }
DWORD GetOsMajorVersion() { return OsVersion().dwMajorVersion; }
DWORD GetOsMinorVersion() { return OsVersion().dwMinorVersion; }

void CaptureSystemInfo() { GetSystemInfo(&g_systemInfo); }

const SYSTEM_INFO& SystemInfoSnapshot() { return g_systemInfo; }

void LoadOsVersionInfo() { OsVersion(); }

bool Is64BitWindows()
{
    static const bool x64 = [] {
        SYSTEM_INFO native = {};
        GetNativeSystemInfo(&native);
        return native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
    }();
    return x64;
}

bool IsWindowsNTPlatform()
{
    static const bool nt = IsWindowsNT();
    return nt;
}

bool GetFileFixedVersion(LPCWSTR path, VS_FIXEDFILEINFO* info)
{
    if (info == nullptr)
        return false;
    *info = VS_FIXEDFILEINFO{};
    const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
    if (size == 0)
        return false;
    std::vector<BYTE> block(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (!GetFileVersionInfoW(path, 0, size, block.data()) ||
        !VerQueryValueW(block.data(), u"\\", reinterpret_cast<LPVOID*>(&fixed), &fixedSize) || fixed == nullptr ||
        fixedSize < sizeof(VS_FIXEDFILEINFO))
        return false;
    *info = *fixed;
    return true;
}
