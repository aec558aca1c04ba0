// CWrappersModule: the wrapper library's module state: its own module handle, the module lock, the module
// interface, the cached file name and the live-object registry. The library's load code creates the one
// instance (a test program that links the library's code creates its own); Instance() finds it.
//
// Lifetime: the constructor creates the registry, the destructor drains it (cuts the clients of the
// exposers still alive and waits up to 1000 ms for them to be released) and then releases it. The
// process-wide type library must be released only after that drain, so the module is created after it
// (see frame/CMakeLists.txt) and destroyed before it.
//
// Threading: the constructor, Attach, Detach and the destructor run on the thread that loads and unloads
// the library; everything else may be called from any thread. The module lock is re-entrant.
#pragma once

#include <string>

#include "atl/atlcom.h"
#include "wrappersmoduleintf.h"

class CWrappersModule {
public:
    CWrappersModule();
    ~CWrappersModule();
    CWrappersModule(const CWrappersModule&) = delete;
    CWrappersModule& operator=(const CWrappersModule&) = delete;

    // The one instance; null before it is created and after it is destroyed.
    static CWrappersModule* Instance();

    // S_OK, or why the module cannot serve (its registry could not be created).
    HRESULT InitResult() const { return m_initResult; }
    void Attach(HMODULE self) { m_module = self; }
    // Tells the listeners of list 1, then of list 2, and drops the library's own reference to the module
    // interface. References that the host still holds keep the object alive.
    void Detach();

    // Creates the module interface on first use and hands it out as IUnknown with one reference; the
    // failure of InitResult() or of the creation otherwise.
    HRESULT QueryModuleIntf(IUnknown** moduleIntf);

    HMODULE ModuleHandle() const { return m_module; }
    ATL::CComCriticalSection& Lock() { return m_lock; }
    // The library's file name with extension and without folder, computed once.
    std::u16string FileTitle();

    // The live-object registry of the exposers. Calls made while no module exists change nothing.
    static void AddLiveObject(IUnknown* object);
    static void RemoveLiveObject(IUnknown* object);

private:
    HMODULE m_module = nullptr;
    HRESULT m_initResult = S_OK;
    ATL::CComCriticalSection m_lock;
    ATL::CComObject<CWrappersModuleIntf>* m_moduleIntf = nullptr;  // the library's own reference
    std::u16string m_fileTitle;
};
