// CProxyModule: the proxy library's module state (librarymodule.h: module handle, module lock, module
// interface, cached file name). Attaching also publishes the product path, and detaching shuts the objects
// manager down. The library's load code creates the one instance (its place in the load order is the
// library's business, see entry.cpp); Instance() finds it.
//
// Threading: as CLibraryModule.
#pragma once

#include "librarymodule.h"
#include "module/proxymoduleintf.h"

class CProxyModule : public CLibraryModule<CrkQtProxyModuleIntf> {
public:
    CProxyModule();
    ~CProxyModule();

    // The one instance; null before it is created and after it is destroyed.
    static CProxyModule* Instance();

    // Stores the module handle and publishes the product path (productpath.h).
    void Attach(HMODULE self);
    // Tells the listeners of list 1, then of list 2, shuts the objects manager down and drops the
    // library's own reference to the module interface. References that the host still holds keep the
    // object alive.
    void Detach();
};
