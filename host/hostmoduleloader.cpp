#include "hostmoduleloader.h"

#include <dlfcn.h>

bool CHostModuleLoader::Load(const std::string& path)
{
    Unload();
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        const char* error = dlerror();
        m_error = error ? error : "dlopen failed";
        return false;
    }
    m_getModuleIntf = reinterpret_cast<GetModuleIntfFunction>(dlsym(m_handle, "GetModuleIntf"));
    Dl_info info = {};
    if (m_getModuleIntf == nullptr || dladdr(reinterpret_cast<void*>(m_getModuleIntf), &info) == 0) {
        m_error = path + ": no GetModuleIntf";
        Unload();
        return false;
    }
    m_loadAddress = info.dli_fbase;
    m_error.clear();
    return true;
}

void CHostModuleLoader::Unload()
{
    if (m_handle != nullptr)
        dlclose(m_handle);
    m_handle = nullptr;
    m_getModuleIntf = nullptr;
    m_loadAddress = nullptr;
}

HRESULT CHostModuleLoader::GetModuleIntf(IUnknown** moduleIntf) const
{
    if (m_getModuleIntf == nullptr)
        return E_UNEXPECTED;
    return m_getModuleIntf(moduleIntf);
}
