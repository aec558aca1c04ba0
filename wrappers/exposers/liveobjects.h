// The wrapper library's live-object registry: every object that the library hands to the host (an exposer,
// a manager) is listed from its creation to its destruction, so that the module can cut the clients of
// those still alive at unload and wait for them.
//
// Lifetime: the module opens the registry when it is created and drains it when it is destroyed; an object
// made or destroyed while no registry is open changes nothing.
// Threading: Add and Remove may be called from any thread, also while the module drains the registry on
// its own thread: they reach either the open registry or none.
#pragma once

#include "wintypes.h"

namespace ATL {
class CAtlModule;
}

namespace LiveObjects {

void Open();

// Cuts the clients of every listed object, waits up to `waitMs` for them to be released, and for
// `library` (the library's ATL module, whose count holds every COM object of the library until its
// release has ended; null for none) to count none, and closes the registry. A listed object leaves it
// while its release is still under way, so that module's count is what tells when no release runs the
// library's code any more.
void Drain(DWORD waitMs, ATL::CAtlModule* library);

void Add(IUnknown* object);
void Remove(IUnknown* object);

}  // namespace LiveObjects
