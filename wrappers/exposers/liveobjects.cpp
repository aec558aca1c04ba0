#include "exposers/liveobjects.h"

#include <mutex>

#include "atl/atlcom.h"
#include "stubmanager.h"

namespace {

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

namespace LiveObjects {

HRESULT Open()
{
    ATL::CComObject<rkInprocHook::CStubManager>* registry = nullptr;
    HRESULT hr = ATL::CComObject<rkInprocHook::CStubManager>::CreateInstance(&registry);
    if (SUCCEEDED(hr)) {
        registry->AddRef();
        std::lock_guard<std::mutex> lock(g_registryLock);
        g_registry = registry;
    }
    return hr;
}

void Drain(DWORD waitMs)
{
    ATL::CComPtr<rkInprocHook::CStubManager> registry = Registry();
    if (!registry)
        return;
    registry->DisconnectAll();
    registry->WaitForStubs(waitMs);
    ATL::CComObject<rkInprocHook::CStubManager>* held = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_registryLock);
        held = g_registry;
        g_registry = nullptr;
    }
    held->Release();
}

void Add(IUnknown* object)
{
    if (ATL::CComPtr<rkInprocHook::CStubManager> registry = Registry())
        registry->AddStub(object);
}

void Remove(IUnknown* object)
{
    if (ATL::CComPtr<rkInprocHook::CStubManager> registry = Registry())
        registry->RemoveStub(object);
}

}  // namespace LiveObjects
