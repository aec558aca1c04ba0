#include "hostproxysession.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "module/rkqtproxymodule.h"

std::string CHostProxySession::BuiltLibrary()
{
    const char* build = std::getenv("RK_TEST_BUILD_DIR");
    if (build != nullptr)
        return std::string(build) + "/proxy/librkQtProxy.so";
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    const std::string exe(self, length > 0 ? static_cast<size_t>(length) : 0);
    return exe.substr(0, exe.rfind('/')) + "/../proxy/librkQtProxy.so";
}

HRESULT CHostProxySession::Fail(const char* step, HRESULT hr)
{
    char text[256];
    std::snprintf(text, sizeof(text), "%s failed: 0x%08X", step, static_cast<unsigned>(hr));
    m_error = text;
    Stop();
    return hr;
}

HRESULT CHostProxySession::Start(const std::string& library)
{
    Stop();
    if (!m_loader.Load(library)) {
        m_error = m_loader.Error();
        return E_FAIL;
    }
    HRESULT hr = m_loader.GetModuleIntf(&m_moduleIntf);
    if (FAILED(hr))
        return Fail("GetModuleIntf", hr);
    ATL::CComQIPtr<IrkQtProxyModule> module(m_moduleIntf);
    if (!module)
        return Fail("IrkQtProxyModule", E_NOINTERFACE);
    if (FAILED(hr = module->GetObjectsManager(&m_manager)))
        return Fail("GetObjectsManager", hr);
    m_objects = ATL::CComQIPtr<IrkQtObjectsManager>(m_manager);
    m_objectsHelper = ATL::CComQIPtr<IrkQtObjectsHelper>(m_manager);
    m_widgets = ATL::CComQIPtr<IrkQtWidgetsHelper>(m_manager);
    if (!m_objects || !m_objectsHelper || !m_widgets)
        return Fail("the manager's interfaces", E_NOINTERFACE);
    m_factory = new CHostDispatchFactory;
    if (FAILED(hr = m_objects->Initialize(static_cast<IDispatchFactory*>(m_factory))))
        return Fail("Initialize", hr);
    m_error.clear();
    return S_OK;
}

void CHostProxySession::Stop()
{
    m_widgets.Release();
    m_objectsHelper.Release();
    m_objects.Release();
    m_manager.Release();
    m_moduleIntf.Release();
    m_factory.Release();
    m_loader.Unload();
}
