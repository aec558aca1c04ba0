// The host's session with the proxy library: loads librkQtProxy.so as the host does (dlopen,
// GetModuleIntf), obtains the objects manager through IrkQtProxyModule and initialises it with a host
// object that answers IDispatchFactory (the test host's factory). Tests and the demo share it.
//
// Ownership: the session holds its references until Stop, which releases them and then unloads the
// library (its unload code runs when no other reference to it is left).
// Threading: start, use and stop it on a host thread while the GUI thread runs its event loop; the
// manager's interfaces may then be called from any thread.
#pragma once

#include <string>

#include "atl/atlcomcli.h"
#include "hostdispatchfactory.h"
#include "hostmoduleloader.h"
#include "objectmodel/rkqtobjectmodel.h"

class CHostProxySession {
public:
    CHostProxySession() = default;
    ~CHostProxySession() { Stop(); }
    CHostProxySession(const CHostProxySession&) = delete;
    CHostProxySession& operator=(const CHostProxySession&) = delete;

    // The proxy library of this build tree: $RK_TEST_BUILD_DIR/proxy/librkQtProxy.so, or the proxy
    // folder beside the running program's own folder.
    static std::string BuiltLibrary();

    // Every step's failure is returned; Error() then says which step failed.
    HRESULT Start(const std::string& library = BuiltLibrary());
    void Stop();
    const std::string& Error() const { return m_error; }

    IUnknown* Manager() const { return m_manager; }
    IrkQtObjectsManager* Objects() const { return m_objects; }
    IrkQtObjectsHelper* ObjectsHelper() const { return m_objectsHelper; }
    IrkQtWidgetsHelper* Widgets() const { return m_widgets; }
    CHostDispatchFactory* Factory() const { return m_factory; }

private:
    HRESULT Fail(const char* step, HRESULT hr);

    CHostModuleLoader m_loader;
    ATL::CComPtr<IUnknown> m_moduleIntf;
    ATL::CComPtr<IUnknown> m_manager;
    ATL::CComPtr<IrkQtObjectsManager> m_objects;
    ATL::CComPtr<IrkQtObjectsHelper> m_objectsHelper;
    ATL::CComPtr<IrkQtWidgetsHelper> m_widgets;
    ATL::CComPtr<CHostDispatchFactory> m_factory;
    std::string m_error;
};
