// librkQtProxy.so, the library the host loads: its one export, GetModuleIntf, in front of the proxy's
// code, which lives in librkQtProxyCore.so (entry.cpp). At load the shim loads that library (from its own
// folder, else from its run path, where the build put it) and attaches it; at unload it has it detach and then unloads it,
// unless the host still holds objects of it or calls are still running in it. The code then stays loaded
// for the rest of the process, so that the host's late calls and releases reach live code. A shared object
// cannot keep itself loaded once its own unload has begun, hence the two libraries.
#include <dlfcn.h>

#include <string>
#include <vector>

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
    // Beside this library, else in the folders of its own library search path (its run path). These are
    // looked up here, since which object calls dlopen, and so whose run path applies, is not certain
    // when a tool such as a sanitizer stands between.
    static void* Load()
    {
        Dl_info self = {};
        if (dladdr(reinterpret_cast<void*>(&ThisModule), &self) == 0 || self.dli_fname == nullptr)
            return nullptr;
        const std::string path = self.dli_fname;
        std::vector<std::string> folders{path.substr(0, path.rfind('/'))};
        if (void* shim = dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD)) {
            Dl_serinfo size = {};
            if (dlinfo(shim, RTLD_DI_SERINFOSIZE, &size) == 0) {
                std::vector<char> buffer(size.dls_size);
                auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
                *info = size;
                if (dlinfo(shim, RTLD_DI_SERINFO, info) == 0)
                    for (unsigned i = 0; i < info->dls_cnt; ++i)
                        folders.push_back(info->dls_serpath[i].dls_name);
            }
            dlclose(shim);
        }
        for (const std::string& folder : folders)
            if (void* core = dlopen((folder + "/" + kCoreName).c_str(), RTLD_NOW | RTLD_LOCAL))
                return core;
        return nullptr;
    }

    void* m_handle = nullptr;
    HRESULT (*m_getModuleIntf)(IUnknown**) = nullptr;
    BOOL (*m_detach)() = nullptr;
};

CProxyCore g_core;

}  // namespace

RK_EXPORT HRESULT GetModuleIntf(IUnknown** ppModuleIntf) { return g_core.GetModuleIntf(ppModuleIntf); }
