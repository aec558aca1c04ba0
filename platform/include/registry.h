// Read-only registry over human-editable text files.
//
// Files: the current user's hive is $XDG_CONFIG_HOME/rkqt/registry.ini (XDG_CONFIG_HOME defaults to
// ~/.config), the machine's is /etc/rkqt/registry.ini. When RK_REGISTRY_ROOT names a folder, the hives
// are <folder>/user/registry.ini and <folder>/machine/registry.ini instead (for tests).
//
// Format (UTF-8, one record a line; blank lines and lines starting with ';' or '#' are comments):
//
//     [HKEY_LOCAL_MACHINE\SOFTWARE\Norvane]
//     DebugTraceFolder=sz:/var/tmp/trace
//     Count=dword:42                 decimal or 0x-prefixed hexadecimal
//     Big=qword:0x100000000
//     Home=expand_sz:%HOME%/x        returned unexpanded, as Windows returns REG_EXPAND_SZ
//     Blob=binary:01 02 ff           hexadecimal bytes, blanks or commas between them allowed
//     @=sz:text                      '@' is the key's default (unnamed) value
//
// A section names its key with the hive first; a file holds the sections of its own hive only. Key paths,
// hive names and value names compare case-insensitively (ASCII letters). A key exists when a section
// names it or any key below it. A string value runs from after "sz:" to the end of the line. Lines that
// do not parse are skipped. The files are read again on every open.
//
// The 32-bit view (KEY_WOW64_32KEY) of HKEY_LOCAL_MACHINE\SOFTWARE\X is the key
// HKEY_LOCAL_MACHINE\SOFTWARE\Wow6432Node\X of the same file, as Windows lays it out; HKEY_CURRENT_USER
// has a single view shared by both. The view follows the flag alone, on both word sizes: without
// KEY_WOW64_32KEY a key is read from the 64-bit view even in the i386 build.
//
// Threading: every call may be made from any thread. An HKEY from RegOpenKeyEx* holds a snapshot of
// the key's values taken at open and is owned by the caller until RegCloseKey.
#pragma once

#include "wintypes.h"

typedef HKEY* PHKEY;
typedef DWORD REGSAM;
typedef LONG LSTATUS;

#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002u)

// Access rights. The store is read-only: asking for any right outside KEY_READ gives ERROR_ACCESS_DENIED.
#define KEY_QUERY_VALUE 0x0001u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_READ 0x00020019u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_QWORD 11u

// Results are Win32 error codes: ERROR_FILE_NOT_FOUND for a missing key or value, ERROR_INVALID_HANDLE
// for a key that is neither predefined nor open, ERROR_INVALID_PARAMETER for a bad combination of
// arguments. A null or empty sub key opens a new handle to hKey's own key; empty path components (leading,
// trailing or doubled backslashes) are ignored.
extern "C" PLATFORM_API LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions,
                                              REGSAM samDesired, PHKEY phkResult);
// Narrow text is Latin-1 (the ANSI code page here).
extern "C" PLATFORM_API LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions,
                                              REGSAM samDesired, PHKEY phkResult);

// A null or empty name reads the default value. With lpData null only the type and size are returned;
// a buffer smaller than the value gives ERROR_MORE_DATA with the required size in *lpcbData. String data
// includes its terminating NUL (two bytes in the W form, one in the A form, where characters outside
// Latin-1 become '?').
extern "C" PLATFORM_API LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved,
                                                 LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
extern "C" PLATFORM_API LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved,
                                                 LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);

// Closing a predefined key succeeds and does nothing.
extern "C" PLATFORM_API LSTATUS RegCloseKey(HKEY hKey);
