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
}

CWrappersModule* CWrappersModule::Instance() { return g_instance; }

HRESULT CWrappersModule::QueryModuleIntf(IUnknown** moduleIntf)
{
    if (moduleIntf == nullptr)
        return E_POINTER;
    *moduleIntf = nullptr;
    if (FAILED(m_initResult))
        return m_initResult;
    return CLibraryModule::QueryModuleIntf(moduleIntf);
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
