// The wrapper library's live-object registry: every exposer is listed from its creation to its destruction,
// so that the module can cut the clients of those still alive at unload and wait for them.
//
// Lifetime: the module opens the registry when it is created and drains it when it is destroyed; an exposer
// made or destroyed while no registry is open changes nothing.
// Threading: Add and Remove may be called from any thread, also while the module drains the registry on
// its own thread: they reach either the open registry or none.
#pragma once

#include "wintypes.h"

namespace LiveObjects {

void Open();

// Cuts the clients of every listed object, waits up to `waitMs` for them to be released and closes the
// registry. Nothing happens when it is not open.
void Drain(DWORD waitMs);

void Add(IUnknown* object);
void Remove(IUnknown* object);

}  // namespace LiveObjects
