// The loaded shim of librkQtWrappers.so (librkQtWrappersd.so in the 32-bit build): its one export,
// GetModuleIntf, and the load and unload of the library's process-wide objects.
//
// Load builds the objects in this file's order (trace file, ATL module, module state with its lock and
// live-object registry) and then attaches (module handle). Unload first detaches (listeners told, module
// interface released), then destroys the objects in reverse order: the registry drains before the trace
// file closes. The process-wide type library is released after all of them (frame/CMakeLists.txt links its
// code first). A module state that failed to initialise makes GetModuleIntf fail with its HRESULT, since a
// shared object, unlike a Windows library, cannot refuse to load.
#include "atl/atlcom.h"
#include "debugtrace.h"
#include "kernel.h"
#include "wrappersmodule.h"

#define RK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The trace is a function-local static created here, before every other object of the library, so it is
// destroyed after them: its footer is the library's last own step.
struct CTraceFileOpener {
    CTraceFileOpener() { OpenTraceFile(); }
};
CTraceFileOpener g_traceFile;

}  // namespace

class CQtWrappersModule : public ATL::CAtlModuleT<CQtWrappersModule> {};
CQtWrappersModule _AtlModule;

namespace {

HMODULE ThisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

class CWrappersLibrary {
public:
    CWrappersLibrary() { m_module.Attach(ThisModule()); }
    ~CWrappersLibrary() { m_module.Detach(); }

    HRESULT GetModuleIntf(IUnknown** moduleIntf) { return m_module.QueryModuleIntf(moduleIntf); }

private:
    CWrappersModule m_module;
};

CWrappersLibrary g_library;

}  // namespace

RK_EXPORT HRESULT GetModuleIntf(IUnknown** ppModuleIntf) { return g_library.GetModuleIntf(ppModuleIntf); }
