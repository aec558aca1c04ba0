// The loaded shim of librkQtProxy.so: its one export, GetModuleIntf, and the library's process-wide objects
// in load order (loadedlibrary.h builds them at load, attaches, and at unload detaches and destroys them).
#include "atl/atlcom.h"
#include "debugtrace.h"
#include "loadedlibrary.h"
#include "module/proxymodule.h"
#include "sysutils.h"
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

// The process-wide objects in load order; members are destroyed in reverse order. The type registry,
// still to come, takes its place last.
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

CLoadedLibrary<CProcessObjects> g_library;

}  // namespace

RK_EXPORT HRESULT GetModuleIntf(IUnknown** ppModuleIntf) { return g_library.GetModuleIntf(ppModuleIntf); }
