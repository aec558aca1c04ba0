// The harness of the proxy tests. The main thread is the application's GUI
// thread and runs the Qt event loop (offscreen unless QT_QPA_PLATFORM says otherwise, Fusion style);
// the tests run on a second thread that plays the host. ProxySession() is the host's session with the
// loaded proxy library (host/hostproxysession.h), started before the first test and stopped after
// the last; RunOnGuiThread (host/hostguithread.h) builds and changes widgets on the GUI thread.
//
// The program also defines its ATL module, so tests may create the proxy's objects in-process through
// the code they link. The main() is support/proxy_test_main.cpp, which the proxy's test programs link.
#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include "atl/atlcom.h"
#include "hostguithread.h"
#include "hostproxysession.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>
#endif

class CProxyTestModule : public ATL::CAtlModuleT<CProxyTestModule> {};
inline CProxyTestModule _AtlModule;

inline CHostProxySession& ProxySession()
{
    static CHostProxySession session;
    return session;
}

class CProxySessionEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        // The library keeps its window context for the life of the process on purpose (windowcontext.h).
        // Once the library is unloaded the leak check can no longer see that, so what the library makes
        // while it loads is left out of the check; the session's own load then only counts one more use.
        __lsan_disable();
        m_loadedForLeakCheck = dlopen(CHostProxySession::BuiltLibrary().c_str(), RTLD_NOW | RTLD_LOCAL);
        __lsan_enable();
#endif
        const HRESULT hr = ProxySession().Start();
        ASSERT_EQ(hr, S_OK) << ProxySession().Error();
    }
    void TearDown() override
    {
        ProxySession().Stop();
#if defined(__SANITIZE_ADDRESS__)
        if (m_loadedForLeakCheck != nullptr)
            dlclose(m_loadedForLeakCheck);
#endif
    }

private:
    void* m_loadedForLeakCheck = nullptr;
};
