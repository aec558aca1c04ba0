// Version resources of shared objects. A shared object has no version resource of its own here; its
// version is the one in its versioned file name: the path as given is resolved through symbolic links
// and a trailing ".so.A[.B[.C[.D]]]" gives the file and product version A.B.C.D (missing parts are 0,
// each part at most 65535). libQt5Core.so.5, resolving to libQt5Core.so.5.15.8, has version 5.15.8.0.
// A file whose resolved name carries no such version has no version resource.
//
// The block that GetFileVersionInfoW fills has the Windows VS_VERSIONINFO layout with a
// VS_FIXEDFILEINFO value and no children. Threading: all calls may be made from any thread; the block
// belongs to the caller.
#pragma once

#include "wintypes.h"

typedef struct tagVS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
} VS_FIXEDFILEINFO;

#define VS_FFI_SIGNATURE 0xFEEF04BDu
#define VS_FFI_STRUCVERSION 0x00010000u
#define VS_FFI_FILEFLAGSMASK 0x0000003Fu
#define VOS_UNKNOWN 0x00000000u
#define VFT_DLL 0x00000002u

// The size of the file's version block, 0 when there is none: GetLastError() is ERROR_FILE_NOT_FOUND
// for a missing file and ERROR_RESOURCE_TYPE_NOT_FOUND for a file without a version. *lpdwHandle (may
// be null) is set to 0.
extern "C" PLATFORM_API DWORD GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle);

// Fills lpData with the version block; FALSE with ERROR_INSUFFICIENT_BUFFER when dwLen is too small.
// dwHandle is ignored.
extern "C" PLATFORM_API BOOL GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD dwHandle, DWORD dwLen,
                                                 LPVOID lpData);

// "\\" gives the block's VS_FIXEDFILEINFO (a pointer into pBlock) and its size; every other sub-block,
// and a block that GetFileVersionInfoW did not fill, gives FALSE.
extern "C" PLATFORM_API BOOL VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer,
                                            UINT* puLen);
