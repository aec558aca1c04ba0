// Module resources: tables of bytes compiled into a module, which the module registers when it loads
// and withdraws when it unloads, and which the Windows resource calls then find by module, type and
// name. A type or name is an integer id made with MAKEINTRESOURCEW or a string; strings compare
// case-insensitively (ASCII letters).
//
// Threading: every call may be made from any thread. The registry of resources does not own the bytes:
// they stay in the module's image and are valid until the module withdraws them.
#pragma once

#include "wintypes.h"

typedef void* HRSRC;
typedef void* HGLOBAL;

#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define MAKEINTRESOURCEW(i) ((LPWSTR)(ULONG_PTR)(WORD)(i))
#define MAKEINTRESOURCE MAKEINTRESOURCEW

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_VERSION MAKEINTRESOURCEW(16)
#define RT_MANIFEST MAKEINTRESOURCEW(24)

// Adds one resource of module (its HMODULE, the load address). data must stay valid until the module
// calls UnregisterModuleResources. FALSE with ERROR_INVALID_PARAMETER for a null module, type, name or
// data, and with ERROR_ALREADY_EXISTS when the module already has that resource.
extern "C" PLATFORM_API BOOL RegisterModuleResource(HMODULE module, LPCWSTR type, LPCWSTR name,
                                                    const void* data, DWORD size);
// Withdraws every resource of module; handles found earlier become invalid.
extern "C" PLATFORM_API void UnregisterModuleResources(HMODULE module);

// A null module is the main program. Null when not found, with GetLastError() set to
// ERROR_RESOURCE_DATA_NOT_FOUND (the module has no resources), ERROR_RESOURCE_TYPE_NOT_FOUND or
// ERROR_RESOURCE_NAME_NOT_FOUND.
extern "C" PLATFORM_API HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
// The resource's bytes (null with ERROR_INVALID_HANDLE for an unknown hResInfo); LockResource returns
// them as a pointer, SizeofResource gives their size (0 and ERROR_INVALID_HANDLE when unknown).
extern "C" PLATFORM_API HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
extern "C" PLATFORM_API LPVOID LockResource(HGLOBAL hResData);
extern "C" PLATFORM_API DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
// Nothing to free: resources live in the module's image. Returns FALSE, as on Windows.
extern "C" PLATFORM_API BOOL FreeResource(HGLOBAL hResData);
