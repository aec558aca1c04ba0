// The loaded shim of librkQtProxy.so: its one export, GetModuleIntf, and the load and unload of the
// library's process-wide objects.
//
// Load builds the objects in a fixed order and then attaches (module handle, product path); unload first
// detaches (listeners told, module interface released) and then destroys the objects in reverse order.
// An initialisation that fails leaves the library loaded but makes GetModuleIntf fail with its HRESULT,
// since a shared object, unlike a Windows library, cannot refuse to load.
#include <new>
#include <optional>

#include "atl/atlcom.h"
#include "debugtrace.h"
#include "module/proxymodule.h"
#include "sysutils.h"
#include "windowcontext.h"

#define RK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class CrkQtProxyModule : public ATL::CAtlModuleT<CrkQtProxyModule> {};

struct CSystemInfoSnapshot {
    CSystemInfoSnapshot() { CaptureSystemInfo(); }
};

// The trace itself is a function-local static created here, before every other object of the library,
// so it is destroyed after them: its footer is the library's last own step.
struct CTraceFileOpener {
    CTraceFileOpener() { OpenTraceFile(); }
};

// The window context, like the trace, is created here and shut down by its own exit-time destructor,
// which therefore runs after the objects below are gone and before the trace file closes.
struct CWindowContextStarter {
    CWindowContextStarter() { ClvWindowContext::Instance(); }
};

// The process-wide objects in load order; members are destroyed in reverse order. The Parts not built
// yet take their places when they arrive: the file-mapping registry, the web tables and the cached
// process id after the window context; the type registry last.
struct CProcessObjects {
    CSystemInfoSnapshot systemInfo;
    CTraceFileOpener traceFile;
    CWindowContextStarter windowContext;
    CrkQtProxyModule atlModule;
    CProxyModule module;  // the module lock and the file-name cache
};

HMODULE ThisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

class CProxyLibrary {
public:
    CProxyLibrary()
    {
        try {
            m_objects.emplace();
        } catch (HRESULT hr) {
            m_loadResult = hr;
            return;
        } catch (const std::bad_alloc&) {
            m_loadResult = E_OUTOFMEMORY;
            return;
        } catch (...) {
            m_loadResult = E_FAIL;
            return;
        }
        m_objects->module.Attach(ThisModule());
        m_loadResult = S_OK;
    }
    ~CProxyLibrary()
    {
        if (m_objects)
            m_objects->module.Detach();
    }

    HRESULT GetModuleIntf(IUnknown** moduleIntf)
    {
        if (moduleIntf == nullptr)
            return E_POINTER;
        *moduleIntf = nullptr;
        if (FAILED(m_loadResult))
            return m_loadResult;
        return m_objects->module.QueryModuleIntf(moduleIntf);
    }

private:
    std::optional<CProcessObjects> m_objects;
    HRESULT m_loadResult = E_UNEXPECTED;
};

CProxyLibrary g_library;

}  // namespace

RK_EXPORT HRESULT GetModuleIntf(IUnknown** ppModuleIntf) { return g_library.GetModuleIntf(ppModuleIntf); }
