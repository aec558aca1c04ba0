// Process and system utilities: the file version of a loaded module or a file, the operating-system
// version predicates and the system information taken at load.
//
// The version predicates test for Windows releases. This system is not Windows (GetVersionExW reports a
// platform id of its own), so every predicate is false here, which sends callers down their "other
// system" path. Threading: every function may be called from any thread; the version record is read
// once per process.
#pragma once

#include "kernel.h"
#include "winver.h"

// The four parts of the module's file version. Outputs may be null; on failure none is written and the
// result is HRESULT_FROM_WIN32 of the failing call (E_FAIL when the version block has no root value).
HRESULT GetModuleFileVersion(HMODULE module, WORD* major, WORD* minor, WORD* build, WORD* revision);

bool IsWindows95();
bool IsWindows98();
bool IsWindowsMe();
bool IsWindowsNT();
bool IsWindowsNT3();
bool IsWindowsNT4();
bool IsWindows2000();
bool IsWindowsXP();
bool IsWindowsServer2003();
bool IsWindowsVista();
bool IsWindows7();
bool IsWindows8Workstation();
bool IsWindows8();
bool IsWindows81();
bool IsWindows10Workstation();
bool IsServerWindows();
bool IsDomainController();
DWORD GetOsMajorVersion();
DWORD GetOsMinorVersion();

// Takes the snapshot of GetSystemInfo; the library does it once at load.
void CaptureSystemInfo();
// The snapshot (zero-filled before CaptureSystemInfo).
const SYSTEM_INFO& SystemInfoSnapshot();

// Reads the operating-system version record into its cache (once per process); the predicates do it on
// first use.
void LoadOsVersionInfo();
// True when the machine's processor is x86-64 (GetNativeSystemInfo), whatever this program's word size.
bool Is64BitWindows();
// IsWindowsNT, evaluated on the first call and kept.
bool IsWindowsNTPlatform();

// The whole fixed version block of a file: *info is zero-filled, then filled; false when the file has no
// version block (info stays zero).
bool GetFileFixedVersion(LPCWSTR path, VS_FIXEDFILEINFO* info);
