// CProxyModule: the proxy library's module state: its own module handle, the module lock, the module
// interface and the cached file name. The library's load code creates the one instance (its place in
// the load order is the library's business, see entry.cpp); Instance() finds it.
//
// Threading: Attach and Detach run on the thread that loads and unloads the library; QueryModuleIntf
// and FileTitle may be called from any thread. The module lock is re-entrant.
#pragma once

#include <string>

#include "atl/atlcom.h"
#include "module/proxymoduleintf.h"

class CProxyModule {
public:
    CProxyModule();
    ~CProxyModule();
    CProxyModule(const CProxyModule&) = delete;
    CProxyModule& operator=(const CProxyModule&) = delete;

    // The one instance; null before it is created and after it is destroyed.
    static CProxyModule* Instance();

    // Stores the module handle and publishes the product path (productpath.h).
    void Attach(HMODULE self);
    // Tells the listeners of list 1, then of list 2, and drops the library's own reference to the
    // module interface. References that the host still holds keep the object alive.
    void Detach();

    // Creates the module interface on first use and hands it out as IUnknown with one reference.
    HRESULT QueryModuleIntf(IUnknown** moduleIntf);

    HMODULE ModuleHandle() const { return m_module; }
    ATL::CComCriticalSection& Lock() { return m_lock; }
    // The library's file name with extension and without folder, computed once.
    std::u16string FileTitle();

private:
    HMODULE m_module = nullptr;
    ATL::CComCriticalSection m_lock;
    ATL::CComObject<CrkQtProxyModuleIntf>* m_moduleIntf = nullptr;  // the library's own reference
    std::u16string m_fileTitle;
};
