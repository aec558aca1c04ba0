#include "wrappersmodule.h"

#include <mutex>

#include "kernel.h"
#include "stubmanager.h"

namespace {

CWrappersModule* g_instance = nullptr;

// The registry pointer has its own small lock, constant-initialised, so that an exposer created or
// destroyed on another thread while the module drains and releases the registry either reaches the live
// registry or finds none.
std::mutex g_registryLock;
ATL::CComObject<rkInprocHook::CStubManager>* g_registry = nullptr;  // one reference, guarded

// A reference to the registry for one call, or null when there is none.
ATL::CComPtr<rkInprocHook::CStubManager> Registry()
{
    std::lock_guard<std::mutex> lock(g_registryLock);
    return ATL::CComPtr<rkInprocHook::CStubManager>(g_registry);
}

}  // namespace

CWrappersModule::CWrappersModule()
{
    m_lock.Init();
    ATL::CComObject<rkInprocHook::CStubManager>* registry = nullptr;
    m_initResult = ATL::CComObject<rkInprocHook::CStubManager>::CreateInstance(&registry);
    if (SUCCEEDED(m_initResult)) {
        registry->AddRef();
        std::lock_guard<std::mutex> lock(g_registryLock);
        g_registry = registry;
    }
    g_instance = this;
}

CWrappersModule::~CWrappersModule()
{
    if (ATL::CComPtr<rkInprocHook::CStubManager> registry = Registry()) {
        registry->DisconnectAll();
        registry->WaitForStubs(1000);
        ATL::CComObject<rkInprocHook::CStubManager>* held = nullptr;
        {
            std::lock_guard<std::mutex> lock(g_registryLock);
            held = g_registry;
            g_registry = nullptr;
        }
        held->Release();
    }
    if (g_instance == this)
        g_instance = nullptr;
    m_fileTitle.clear();
    m_lock.Term();
}

CWrappersModule* CWrappersModule::Instance() { return g_instance; }

void CWrappersModule::Detach()
{
    ATL::CComObject<CWrappersModuleIntf>* moduleIntf = nullptr;
    {
        ATL::CComCritSecLock<ATL::CComCriticalSection> lock(m_lock);
        if (m_moduleIntf != nullptr)
            m_moduleIntf->NotifyModuleUnload();
        moduleIntf = m_moduleIntf;
        m_moduleIntf = nullptr;
    }
    if (moduleIntf != nullptr)
        moduleIntf->Release();
}

HRESULT CWrappersModule::QueryModuleIntf(IUnknown** moduleIntf)
{
    if (moduleIntf == nullptr)
        return E_POINTER;
    *moduleIntf = nullptr;
    if (FAILED(m_initResult))
        return m_initResult;
    ATL::CComPtr<IlvModuleIntf> held;
    {
        ATL::CComCritSecLock<ATL::CComCriticalSection> lock(m_lock);
        if (m_moduleIntf == nullptr) {
            ATL::CComObject<CWrappersModuleIntf>* created = nullptr;
            const HRESULT hr = ATL::CComObject<CWrappersModuleIntf>::CreateInstance(&created);
            if (FAILED(hr))
                return hr;
            created->AddRef();
            m_moduleIntf = created;
        }
        held = m_moduleIntf;
    }
    return held->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(moduleIntf));
}

std::u16string CWrappersModule::FileTitle()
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

void CWrappersModule::AddLiveObject(IUnknown* object)
{
    if (ATL::CComPtr<rkInprocHook::CStubManager> registry = Registry())
        registry->AddStub(object);
}

void CWrappersModule::RemoveLiveObject(IUnknown* object)
{
    if (ATL::CComPtr<rkInprocHook::CStubManager> registry = Registry())
        registry->RemoveStub(object);
}
