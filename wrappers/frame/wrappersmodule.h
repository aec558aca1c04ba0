// CWrappersModule: the wrapper library's module state (librarymodule.h: module handle, module lock, module
// interface, cached file name) and the lifetime of the live-object registry (exposers/liveobjects.h). The
// library's load code creates the one instance (a test program that links the library's code creates its
// own); Instance() finds it.
//
// Lifetime: the constructor opens the registry, the destructor drains it (cuts the clients of the
// exposers and managers still alive and waits up to 1000 ms for them to be released, and for every other
// release of a library object to end) and then closes it. The process-wide type library must be released
// only after that drain, so the module is created after it (see wrappers/CMakeLists.txt) and destroyed
// before it.
//
// Threading: the constructor, Attach, Detach and the destructor run on the thread that loads and unloads
// the library; everything else may be called from any thread. The module lock is re-entrant.
#pragma once

#include "frame/wrappersmoduleintf.h"
#include "librarymodule.h"

class CWrappersModule : public CLibraryModule<CWrappersModuleIntf> {
public:
    // library: the library's ATL module, whose count of live objects the unload waits for as well; null
    // in a program that links the library's code, whose ATL module counts the program's objects too.
    explicit CWrappersModule(ATL::CAtlModule* library = nullptr);
    ~CWrappersModule();

    // The one instance; null before it is created and after it is destroyed.
    static CWrappersModule* Instance();

private:
    ATL::CAtlModule* m_library;
};
