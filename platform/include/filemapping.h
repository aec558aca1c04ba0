// Page-file-backed file mappings, named or not. A named mapping is the POSIX shared-memory object
// "/rkqt-<uid>-<name>", where <uid> is the user's numeric id and <name> the UTF-8 name with every byte
// other than an ASCII letter, digit, '.', '_' or '-' written as %XX (upper-case hexadecimal); names are
// case-sensitive, so other processes of the same user meet the same memory. An unnamed mapping is
// anonymous memory shared only through its handles.
//
// Lifetime: a mapping lives while a handle (closed with CloseHandle) or a view refers to it. Within the
// process, opening a name that is alive gives the same mapping. The process that created a name removes
// it from shared memory when its mapping ends; a name left behind by a process that crashed is found by
// the next create, which then reports ERROR_ALREADY_EXISTS. Threading: every call may be made from any
// thread.
#pragma once

#include "kernel.h"

#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define SEC_COMMIT 0x08000000u

#define FILE_MAP_COPY 0x0001u
#define FILE_MAP_WRITE 0x0002u
#define FILE_MAP_READ 0x0004u
#define FILE_MAP_ALL_ACCESS 0x000F001Fu

#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_INVALID_ADDRESS 487L
#define ERROR_MAPPED_ALIGNMENT 1132L

// hFile must be INVALID_HANDLE_VALUE (no file-backed mappings; ERROR_INVALID_HANDLE otherwise).
// flProtect is PAGE_READWRITE or PAGE_READONLY, optionally with SEC_COMMIT; the size must not be 0.
// On success the last error is ERROR_ALREADY_EXISTS when the name existed (the existing mapping, with
// its own size, is returned) and ERROR_SUCCESS otherwise. lpAttributes is ignored.
extern "C" PLATFORM_API HANDLE CreateFileMappingW(HANDLE hFile, LPSECURITY_ATTRIBUTES lpAttributes,
                                                  DWORD flProtect, DWORD dwMaximumSizeHigh,
                                                  DWORD dwMaximumSizeLow, LPCWSTR lpName);
// The narrow forms take Latin-1 names.
extern "C" PLATFORM_API HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES lpAttributes,
                                                  DWORD flProtect, DWORD dwMaximumSizeHigh,
                                                  DWORD dwMaximumSizeLow, LPCSTR lpName);
// Null with ERROR_FILE_NOT_FOUND when no mapping has the name. The access (FILE_MAP_READ, FILE_MAP_WRITE
// or FILE_MAP_ALL_ACCESS) limits the views of this handle.
extern "C" PLATFORM_API HANDLE OpenFileMappingW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName);
extern "C" PLATFORM_API HANDLE OpenFileMappingA(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCSTR lpName);

// Maps dwNumberOfBytesToMap bytes (0: to the end) from the offset, which must be a multiple of the page
// size (ERROR_MAPPED_ALIGNMENT). A range past the mapping's end, or write access through a read-only
// mapping or handle, gives ERROR_ACCESS_DENIED. FILE_MAP_COPY is not offered (ERROR_INVALID_PARAMETER).
extern "C" PLATFORM_API LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess,
                                             DWORD dwFileOffsetHigh, DWORD dwFileOffsetLow,
                                             SIZE_T dwNumberOfBytesToMap);
// lpBaseAddress must be an address MapViewOfFile returned (ERROR_INVALID_ADDRESS otherwise).
extern "C" PLATFORM_API BOOL UnmapViewOfFile(LPCVOID lpBaseAddress);
