// The host side of the wrapper library's benchmarks: a QApplication (offscreen unless QT_QPA_PLATFORM
// says otherwise), the built library loaded with dlopen as a host loads it (RK_WRAPPERS_LIBRARY), and a
// wrappers manager from its module interface. `manager` stays null when the library did not load.
//
// Threading: made and used on the program's main thread, which is the GUI thread.
#pragma once

#include <QApplication>

#include <cstdlib>
#include <string>

#include "atl/atlbase.h"
#include "frame/wrappersinterfaces.h"
#include "hostmoduleloader.h"

struct BenchWrappersHost {
    QApplication* app = nullptr;
    CHostModuleLoader loader;
    ATL::CComPtr<IWrappersManager> manager;

    explicit BenchWrappersHost(const char* programName)
    {
        static int argc = 1;
        static char* argv[] = {const_cast<char*>(programName), nullptr};
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app = new QApplication(argc, argv);
        if (!loader.Load(RK_WRAPPERS_LIBRARY))
            return;
        ATL::CComPtr<IUnknown> unknown, created;
        loader.GetModuleIntf(&unknown);
        ATL::CComQIPtr<IWrappersModule> module(unknown);
        if (!module || FAILED(module->CreateWrappersManager(&created)))
            return;
        manager = ATL::CComQIPtr<IWrappersManager>(created);
    }
};

// The DISPID of a box's member, as a host asks for it once before calling.
inline DISPID IdOf(IDispatch* box, const char16_t* name)
{
    std::u16string text(name);
    LPOLESTR names[] = {text.data()};
    DISPID id = DISPID_UNKNOWN;
    box->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    return id;
}
