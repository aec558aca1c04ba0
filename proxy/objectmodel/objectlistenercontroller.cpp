#include "objectmodel/objectlistenercontroller.h"

#include <QObject>

#include "events/objectlistener.h"
#include "events/objectthread.h"
#include "kernel.h"

HRESULT CrkQtObjectController_ObjectListener::GetProxy(IrkQtObjectProxy** proxy)
{
    if (proxy == nullptr)
        return E_POINTER;
    *proxy = nullptr;
    if (!m_proxy) {
        ATL::CComObject<CrkQtObjectControllerProxy>* created = nullptr;
        const HRESULT hr = ATL::CComObject<CrkQtObjectControllerProxy>::CreateInstance(&created);
        if (FAILED(hr))
            return hr;
        created->SetController(this);
        m_proxy = static_cast<IrkQtObjectProxy*>(created);
    }
    return m_proxy.CopyTo(proxy);
}

// The listener is made on the object's thread and published there, before anything on that thread can
// destroy the object and report it.
HRESULT CrkQtObjectController_ObjectListener::Attach(QObject* object)
{
    if (object == nullptr)
        return E_INVALIDARG;
    ATL::CComPtr<IrkQtObjectProxy> proxy;
    HRESULT hr = GetProxy(&proxy);
    if (FAILED(hr))
        return hr;
    ATL::CComQIPtr<IrkQtEventsNotifierInternal> notifier(proxy);
    struct CCall {
        CrkQtObjectController_ObjectListener* self;
        QObject* object;
        IrkQtEventsNotifierInternal* notifier;
    } call{this, object, notifier};
    return RunOnObjectThread(
        object,
        [](void* data) {
            auto* c = static_cast<CCall*>(data);
            auto* listener = new CQObjectListener;
            c->self->m_listenerThread = GetCurrentThreadId();
            c->self->m_listener = listener;
            listener->Watch(c->object, &QtEventKind_ObjectLifetime, c->notifier);
        },
        &call);
}

VARIANT_BOOL CrkQtObjectController_ObjectListener::IsAlive()
{
    return m_listener.load() != nullptr ? VARIANT_TRUE : VARIANT_FALSE;
}

HRESULT CrkQtObjectController_ObjectListener::FireEvent(QObject*, const GUID*, const GUID*, VARIANT, void*)
{
    return S_OK;
}

void CrkQtObjectController_ObjectListener::ObjectDestroyed(QObject*)
{
    delete m_listener.exchange(nullptr);
}

// The proxy is detached first, so no report of the object's destruction reaches this controller any
// more; a listener still held is then deleted on its own thread.
void CrkQtObjectController_ObjectListener::FinalRelease()
{
    if (m_proxy) {
        m_proxy->Detach();
        m_proxy.Release();
    }
    CQObjectListener* listener = m_listener.exchange(nullptr);
    if (listener == nullptr)
        return;
    const auto deleteListener = [](void* data) { delete static_cast<CQObjectListener*>(data); };
    if (FAILED(RunOnListenerThread(m_listenerThread, deleteListener, listener)))
        listener->deleteLater();  // the thread deletes it when it runs its events again
}

HRESULT CreateListenerController(QObject* object, IUnknown** controller)
{
    if (controller == nullptr)
        return E_POINTER;
    *controller = nullptr;
    if (object == nullptr)
        return E_INVALIDARG;
    ATL::CComObject<CrkQtObjectController_ObjectListener>* created = nullptr;
    HRESULT hr = ATL::CComObject<CrkQtObjectController_ObjectListener>::CreateInstance(&created);
    if (FAILED(hr))
        return hr;
    ATL::CComPtr<IrkQtObjectController> hold(created);
    hr = created->Attach(object);
    if (FAILED(hr))
        return hr;
    return hold->QueryInterface(__uuidof(IrkQtObjectController), reinterpret_cast<void**>(controller));
}
