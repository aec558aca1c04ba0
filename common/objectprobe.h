// Probes of COM objects whose memory may be gone: an object registered in the live-object registry may
// have been freed, or freed and reused, without leaving it. Every read goes through the kernel
// (ReadProcessMemory on this process), so a page that is no longer mapped gives an answer, not a fault,
// and memory that was freed is read without a sanitizer's complaint. The object is never called.
//
// Stateless and thread-safe. An answer describes the memory as it was when it was read.
#pragma once

#include "wintypes.h"

namespace rkInprocHook {

// The object's first pointer-sized word (its virtual-table pointer); null when it cannot be read.
void* GetObjectVtable(IUnknown* object);

// True when the object's virtual table can be read and its first three slots (QueryInterface, AddRef,
// Release) point into executable code.
bool IsObjectValid(IUnknown* object);

// CoDisconnectObject for an object that IsObjectValid accepts; E_POINTER for any other.
HRESULT SafeCoDisconnectObject(IUnknown* object);

}  // namespace rkInprocHook
