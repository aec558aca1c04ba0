// Pointer tests bounded by the application address range of the system information snapshot taken at load
// (CaptureSystemInfo, sysutils.h): a pointer below its lowest or above its highest application address is
// bad without a look; any other is tested by the kernel's probes (IsBadReadPtr, IsBadCodePtr), which never
// fault. Thread-safe; before the snapshot is taken every pointer counts as bad.
#pragma once

#include "wintypes.h"

// True when p lies outside the application range or a byte of [p, p + size) cannot be read.
bool IsBadReadPointer(const void* p, UINT_PTR size);
// True when p lies outside the application range or is not in executable code.
bool IsBadCodePointer(const void* p);

// IsBadReadPtr and IsBadCodePtr as they are, without the range test.
bool IsBadReadPointerUnbounded(const void* p, UINT_PTR size);
bool IsBadCodePointerUnbounded(const void* p);
