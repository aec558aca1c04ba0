#include "frame/wrappersmanager.h"

#include <cstdint>
#include <utility>

#include "exposers/liveobjects.h"
#include "oleauto.h"

namespace {

// Hands a native pointer to the host's factory. The host takes the name as a BSTR, which also reads as
// the plain wide string it stands for; the BSTR is ours and freed after the call. *handedOver tells
// whether the host received the object.
HRESULT CallNotificator(IDispatchFactory* notificator, LPCWSTR typeName, void* object, IDispatch** result,
                        bool* handedOver)
{
    *handedOver = false;
    BSTR name = nullptr;
    if (typeName != nullptr) {
        if (reinterpret_cast<uintptr_t>(typeName) < 0x10000)
            return E_INVALIDARG;  // a resource number, not a string
        name = SysAllocString(typeName);
        if (name == nullptr)
            return E_OUTOFMEMORY;
    }
    *handedOver = true;
    const HRESULT hr = notificator->CreateDispatch(object, 0, name, VARIANT_TRUE, VARIANT_TRUE, VARIANT_TRUE, result);
    SysFreeString(name);
    return hr;
}

}  // namespace

HRESULT CrkQtStaticWrappersManager::FinalConstruct()
{
    LiveObjects::Add(GetUnknown());
    return S_OK;
}

void CrkQtStaticWrappersManager::FinalRelease() { LiveObjects::Remove(GetUnknown()); }

HRESULT CrkQtStaticWrappersManager::SetNotificator(IUnknown* notificator)
{
    // Boxing calls the notificator as an IDispatchFactory: an object that answers none has no
    // CreateDispatch to call, and the notificator held so far stays.
    ATL::CComPtr<IDispatchFactory> kept;
    if (notificator != nullptr &&
        (FAILED(notificator->QueryInterface(__uuidof(IDispatchFactory), reinterpret_cast<void**>(&kept))) || !kept))
        return E_NOINTERFACE;
    {
        ObjectLock lock(this);
        std::swap(m_spNotificator.p, kept.p);
    }
    return S_OK;  // `kept` now holds the old notificator and releases it outside the lock
}

HRESULT CrkQtStaticWrappersManager::CreateStaticWrapper(LPCWSTR typeName, void* object, IDispatch** result)
{
    return CStaticWrappersManager::CreateWrapper(typeName, object, result);
}

HRESULT CrkQtStaticWrappersManager::CreateWrapper(LPCWSTR typeName, void* object, IDispatch** result)
{
    ATL::CComPtr<IDispatchFactory> notificator = Notificator();
    if (!notificator)
        return CStaticWrappersManager::CreateWrapper(typeName, object, result);
    bool handedOver = false;
    return CallNotificator(notificator, typeName, object, result, &handedOver);
}

HRESULT CrkQtStaticWrappersManager::CreateCopyWrapper(LPCWSTR typeName, void* copy, NativeCopyDeleter deleter,
                                                      IDispatch** result)
{
    if (deleter == nullptr)
        return E_INVALIDARG;
    ATL::CComPtr<IDispatchFactory> notificator = Notificator();
    if (!notificator)
        return CStaticWrappersManager::CreateCopyWrapper(typeName, copy, deleter, result);
    bool handedOver = false;
    const HRESULT hr = CallNotificator(notificator, typeName, copy, result, &handedOver);
    if (!handedOver)
        deleter(copy);
    return hr;
}

ATL::CComPtr<IDispatchFactory> CrkQtStaticWrappersManager::Notificator()
{
    ObjectLock lock(this);
    return m_spNotificator;
}
