#include "exposers/liveobjects.h"

#include "stubmanager.h"

namespace {

// Constant-initialised and never destroyed (Drain frees its table), so that an exposer made or destroyed on
// any thread, also while the module drains the registry, reaches it without a lock or a reference of its
// own; between Drain and the next Open it accepts nothing.
rkInprocHook::CLiveObjectRegistry g_registry;

}  // namespace

namespace LiveObjects {

void Open() { g_registry.Open(); }

void Drain(DWORD waitMs, ATL::CAtlModule* library)
{
    g_registry.DisconnectAll();
    if (library != nullptr)
        g_registry.WaitForObjects(waitMs, [library] { return library->GetLockCount() == 0; });
    else
        g_registry.WaitForObjects(waitMs);
    g_registry.Close();
}

void Add(IUnknown* object) { g_registry.Add(object); }

void Remove(IUnknown* object) { g_registry.Remove(object); }

}  // namespace LiveObjects
