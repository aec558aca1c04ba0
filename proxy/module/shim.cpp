// librkQtProxy.so, the library the host loads: its one export, GetModuleIntf, in front of the proxy's
// code, which lives in librkQtProxyCore.so (entry.cpp). At load the shim loads that library (from its own
// folder, else where the build put it) and attaches it; at unload it has it detach and then unloads it,
// unless the host still holds objects of it or calls are still running in it. The code then stays loaded
// for the rest of the process, so that the host's late calls and releases reach live code. A shared object
// cannot keep itself loaded once its own unload has begun, hence the two libraries.
#include <dlfcn.h>

#include <string>

#include "thismodule.h"
#include "wintypes.h"

#define RK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr char kCoreName[] = "librkQtProxyCore.so";

class CProxyCore {
public:
    CProxyCore()
    {
        m_handle = Load();
        if (m_handle == nullptr)
            return;
        auto attach = reinterpret_cast<HRESULT (*)(HMODULE)>(dlsym(m_handle, "rkQtProxyCoreAttach"));
        auto getModuleIntf = reinterpret_cast<HRESULT (*)(IUnknown**)>(dlsym(m_handle, "rkQtProxyCoreGetModuleIntf"));
        auto detach = reinterpret_cast<BOOL (*)()>(dlsym(m_handle, "rkQtProxyCoreDetach"));
        if (attach == nullptr || getModuleIntf == nullptr || detach == nullptr || FAILED(attach(ThisModule())))
            return;
        m_getModuleIntf = getModuleIntf;
        m_detach = detach;
    }
    ~CProxyCore()
    {
        if (m_handle == nullptr || (m_detach != nullptr && !m_detach()))
            return;  // still in use: loaded for good
        dlclose(m_handle);
    }
    CProxyCore(const CProxyCore&) = delete;
    CProxyCore& operator=(const CProxyCore&) = delete;

    HRESULT GetModuleIntf(IUnknown** moduleIntf)
    {
        if (moduleIntf == nullptr)
            return E_POINTER;
        *moduleIntf = nullptr;
        return m_getModuleIntf != nullptr ? m_getModuleIntf(moduleIntf) : E_FAIL;
    }

private:
    static void* Load()
    {
        Dl_info self = {};
        if (dladdr(reinterpret_cast<void*>(&ThisModule), &self) != 0 && self.dli_fname != nullptr) {
            const std::string path = self.dli_fname;
            const std::string beside = path.substr(0, path.rfind('/') + 1) + kCoreName;
            if (void* core = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL))
                return core;
        }
        return dlopen(kCoreName, RTLD_NOW | RTLD_LOCAL);  // this library's run path
    }

    void* m_handle = nullptr;
    HRESULT (*m_getModuleIntf)(IUnknown**) = nullptr;
    BOOL (*m_detach)() = nullptr;
};

CProxyCore g_core;

}  // namespace

RK_EXPORT HRESULT GetModuleIntf(IUnknown** ppModuleIntf) { return g_core.GetModuleIntf(ppModuleIntf); }
