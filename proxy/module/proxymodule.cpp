#include "module/proxymodule.h"

#include "module/productpath.h"
#include "objectmodel/objectmanager.h"

namespace {

CProxyModule* g_instance = nullptr;

}  // namespace

CProxyModule::CProxyModule()
{
    m_lock.Init();
    g_instance = this;
}

CProxyModule::~CProxyModule()
{
    if (g_instance == this)
        g_instance = nullptr;
    m_fileTitle.clear();
    m_lock.Term();
}

CProxyModule* CProxyModule::Instance() { return g_instance; }

void CProxyModule::Attach(HMODULE self)
{
    m_module = self;
    PublishProductPath(self);
}

void CProxyModule::Detach()
{
    ATL::CComObject<CrkQtProxyModuleIntf>* moduleIntf = nullptr;
    {
        ATL::CComCritSecLock<ATL::CComCriticalSection> lock(m_lock);
        if (m_moduleIntf != nullptr)
            m_moduleIntf->NotifyModuleUnload();
        // After the listeners and before the release: the manager waits for its live objects.
        ShutdownObjectsManager();
        moduleIntf = m_moduleIntf;
        m_moduleIntf = nullptr;
    }
    if (moduleIntf != nullptr)
        moduleIntf->Release();
}

HRESULT CProxyModule::QueryModuleIntf(IUnknown** moduleIntf)
{
    if (moduleIntf == nullptr)
        return E_POINTER;
    *moduleIntf = nullptr;
    ATL::CComPtr<IlvModuleIntf> held;
    {
        ATL::CComCritSecLock<ATL::CComCriticalSection> lock(m_lock);
        if (m_moduleIntf == nullptr) {
            ATL::CComObject<CrkQtProxyModuleIntf>* created = nullptr;
            const HRESULT hr = ATL::CComObject<CrkQtProxyModuleIntf>::CreateInstance(&created);
            if (FAILED(hr))
                return hr;
            created->AddRef();
            m_moduleIntf = created;
        }
        held = m_moduleIntf;
    }
    return held->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(moduleIntf));
}

std::u16string CProxyModule::FileTitle()
{
    ATL::CComCritSecLock<ATL::CComCriticalSection> lock(m_lock);
    if (m_fileTitle.empty()) {
        WCHAR path[4096] = {};
        const DWORD length = GetModuleFileNameW(m_module, path, 4096);
        if (length > 0 && length < 4096)
            m_fileTitle = PathFindFileNameW(path);
    }
    return m_fileTitle;
}
