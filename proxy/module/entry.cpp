// The entry of librkQtProxyCore.so, the library that holds the proxy's code. The host loads the shim
// librkQtProxy.so (shim.cpp), which loads this library and calls the three functions below: attach at its
// load, GetModuleIntf for the host, and detach at its unload, after which it unloads this library unless
// detach answers that its code is still in use. The process-wide objects are built at attach in load
// order and destroyed in reverse when this library unloads (loadedlibrary.h).
#include <optional>

#include "atl/atlcom.h"
#include "debugtrace.h"
#include "loadedlibrary.h"
#include "module/proxymodule.h"
#include "sysutils.h"
#include "thismodule.h"
#include "webobjecttypes.h"
#include "windowcontext.h"
#include "windowstrings.h"
#include "windowutils.h"

#define RK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class CrkQtProxyModule : public ATL::CAtlModuleT<CrkQtProxyModule> {};

struct CSystemInfoSnapshot {
    CSystemInfoSnapshot() { CaptureSystemInfo(); }
};

// The window context, like the trace, is created here and shut down by its own exit-time destructor,
// which therefore runs after the objects below are gone and before the trace file closes.
struct CWindowContextStarter {
    CWindowContextStarter() { ClvWindowContext::Instance(); }
};

// The process-wide objects in load order; members are destroyed in reverse order.
struct CProcessObjects {
    CSystemInfoSnapshot systemInfo;
    CTraceFileOpener traceFile;
    CWindowContextStarter windowContext;
    CWindowStringMappings windowStrings;
    CWebTagClasses webTagClasses;
    CWebObjectTypes webObjectTypes;
    CHtml5WebObjectTypes html5WebObjectTypes;
    CCachedProcessId cachedProcessId;
    CrkQtProxyModule atlModule;
    CProxyModule module;  // the module lock and the file-name cache
};

std::optional<CLoadedLibrary<CProcessObjects>> g_library;
bool g_detached = false;

}  // namespace

// shim: the library the host loaded, whose name and address this code answers to. E_UNEXPECTED when this
// library stayed loaded after an earlier detach: its objects manager and module interface are gone for
// good.
RK_EXPORT HRESULT rkQtProxyCoreAttach(HMODULE shim)
{
    if (g_detached)
        return E_UNEXPECTED;
    if (!g_library) {
        ActAsModule(shim);
        g_library.emplace();
    }
    return S_OK;
}

RK_EXPORT HRESULT rkQtProxyCoreGetModuleIntf(IUnknown** ppModuleIntf)
{
    return g_library ? g_library->GetModuleIntf(ppModuleIntf) : E_UNEXPECTED;
}

// Tells the listeners, shuts the objects manager down (waiting for the host's objects) and drops the
// module interface. TRUE when nothing of this library is in use any more: the window context is then
// shut down (waiting for calls that are running) and the library may go. FALSE when the host still holds
// objects or calls are still inside, in which case the library must stay loaded, which the trace file
// records.
//
// An object that the host still holds keeps the window context in service: the object's late calls hand
// their widget work to the GUI thread as before. A module object counts until its release has ended, and
// no call comes but from an object, so a count of zero means that none can come any more.
RK_EXPORT BOOL rkQtProxyCoreDetach()
{
    if (!g_library)
        return TRUE;
    g_detached = true;
    g_library->Detach();
    const LONG objects = ATL::_pAtlModule != nullptr ? ATL::_pAtlModule->GetLockCount() : 0;
    const bool callsLeft = objects == 0 && !ClvWindowContext::Instance().Shutdown();
    if (objects == 0 && !callsLeft)
        return TRUE;
    WriteTraceLine(u"WARNING! The library stays loaded: %d objects are still alive%s.", static_cast<int>(objects),
                   callsLeft ? u" and calls are still running in it" : u"");
    return FALSE;
}
