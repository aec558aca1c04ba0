// Loads one of the system's libraries the way the host does: dlopen, then its export GetModuleIntf.
// Unload drops the loader's reference (dlclose); the library's unload code runs when no other reference
// to it is left.
//
// Threading: one loader belongs to one thread.
#pragma once

#include <string>

#include "wintypes.h"

class CHostModuleLoader {
public:
    CHostModuleLoader() = default;
    ~CHostModuleLoader() { Unload(); }
    CHostModuleLoader(const CHostModuleLoader&) = delete;
    CHostModuleLoader& operator=(const CHostModuleLoader&) = delete;

    // False with Error() set when the file cannot be loaded or has no GetModuleIntf.
    bool Load(const std::string& path);
    void Unload();
    bool IsLoaded() const { return m_handle != nullptr; }
    const std::string& Error() const { return m_error; }

    // The library's GetModuleIntf; E_UNEXPECTED when nothing is loaded.
    HRESULT GetModuleIntf(IUnknown** moduleIntf) const;
    // The library's load address: its HMODULE, which names its trace file.
    void* LoadAddress() const { return m_loadAddress; }

private:
    typedef HRESULT (*GetModuleIntfFunction)(IUnknown**);

    void* m_handle = nullptr;
    GetModuleIntfFunction m_getModuleIntf = nullptr;
    void* m_loadAddress = nullptr;
    std::string m_error;
};
