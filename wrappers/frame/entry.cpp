// The loaded shim of librkQtWrappers.so (librkQtWrappersd.so in the 32-bit build): its one export,
// GetModuleIntf, and the library's process-wide objects in load order (loadedlibrary.h builds them at load,
// attaches, and at unload detaches and destroys them). The registry of the module state drains before the
// trace file closes. The process-wide type library is released after all of them (frame/CMakeLists.txt
// links its code first). A module state that failed to initialise makes GetModuleIntf fail with its
// HRESULT, since a shared object, unlike a Windows library, cannot refuse to load.
#include "atl/atlcom.h"
#include "debugtrace.h"
#include "frame/wrappersmodule.h"
#include "loadedlibrary.h"

#define RK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class CQtWrappersModule : public ATL::CAtlModuleT<CQtWrappersModule> {};

struct CProcessObjects {
    CTraceFileOpener traceFile;
    CQtWrappersModule atlModule;
    CWrappersModule module{&atlModule};  // the module lock, the file-name cache and the live-object registry
};

CLoadedLibrary<CProcessObjects> g_library;

}  // namespace

RK_EXPORT HRESULT GetModuleIntf(IUnknown** ppModuleIntf) { return g_library.GetModuleIntf(ppModuleIntf); }
