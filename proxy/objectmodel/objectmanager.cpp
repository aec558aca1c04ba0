#include "objectmodel/objectmanager.h"

#include <QMetaObject>
#include <QObject>

#include "events/eventsnotifier.h"
#include "helpers/controlshelper.h"
#include "objectmodel/objectcontroller.h"
#include "qtutils/qtstrings.h"

namespace {

std::mutex g_singletonLock;
ATL::CComObject<CrkQtBaseObjectManager>* g_manager = nullptr;  // the process's reference

constexpr DWORD kStubWaitMs = 1000;

}  // namespace

HRESULT CrkQtBaseObjectManager::FinalConstruct()
{
    ATL::CComAggObject<CrkQtControlsHelper>* helper = nullptr;
    HRESULT hr = ATL::CComAggObject<CrkQtControlsHelper>::CreateInstance(GetUnknown(), &helper);
    if (FAILED(hr))
        return hr;
    m_controlsHelper = static_cast<IUnknown*>(helper);
    ATL::CComObject<CrkQtEventsNotifier>* notifier = nullptr;
    hr = ATL::CComObject<CrkQtEventsNotifier>::CreateInstance(&notifier);
    if (FAILED(hr))
        return hr;
    m_eventsNotifier = notifier->GetUnknown();
    return S_OK;
}

void CrkQtBaseObjectManager::FinalRelease()
{
    Shutdown();
    // No description holds the manager any more, so none can be using the factory.
    m_objectFactory.Release();
}

void CrkQtBaseObjectManager::Shutdown()
{
    ATL::CComPtr<rkInprocHook::CStubManager> stubManager;
    ATL::CComPtr<IUnknown> controlsHelper, eventsNotifier;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_shutDown = true;
        // The factory itself stays until FinalRelease: a description may be in a call that read it.
        m_borrowedFactory.store(nullptr, std::memory_order_release);
        stubManager.Attach(m_stubManager.Detach());
        controlsHelper.Attach(m_controlsHelper.Detach());
        eventsNotifier.Attach(m_eventsNotifier.Detach());
    }
    // The listeners are code of this library: none may stay connected to the application's objects.
    if (const ATL::CComQIPtr<IrkQtEventsNotifier> notifier{eventsNotifier.p})
        notifier->UnsubscribeAll();
    // The class registry's own references go first (the descriptions hold the manager, and the wait
    // would otherwise always run out); the wait is then for the host's.
    m_classes.Clear();
    // The wait pumps COM calls, so no lock may be held while it runs.
    if (stubManager)
        stubManager->WaitForStubs(kStubWaitMs);
    // Released in this order when the locals go: notifier, helper, registry.
}

ATL::CComPtr<IUnknown> CrkQtBaseObjectManager::EventsNotifier()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_eventsNotifier;
}

ATL::CComPtr<IUnknown> CrkQtBaseObjectManager::ControlsHelper()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_controlsHelper;
}

HRESULT CrkQtBaseObjectManager::GetStubManager(rkInprocHook::CStubManager** stubManager)
{
    if (stubManager == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_lock);
    *stubManager = nullptr;
    if (!m_initialized || m_shutDown)
        return E_UNEXPECTED;
    return m_stubManager.CopyTo(stubManager);
}

HRESULT CrkQtBaseObjectManager::GetObjectFactory(IDispatchFactory** factory)
{
    if (factory == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_lock);
    *factory = nullptr;
    if (!m_initialized || m_shutDown)
        return E_UNEXPECTED;
    return m_objectFactory.CopyTo(factory);
}

// The manager counts as initialised only once everything it needs exists, so a failed start can be
// retried and no caller ever sees a registry or factory that is missing. A manager that has been shut
// down takes no host, whether or not it had one.
HRESULT CrkQtBaseObjectManager::Initialize(IUnknown* host)
{
    if (host == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_shutDown)
        return E_UNEXPECTED;
    if (m_initialized)
        return S_OK;
    ATL::CComPtr<IDispatchFactory> factory;
    HRESULT hr = host->QueryInterface(__uuidof(IDispatchFactory), reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    if (!factory)
        return E_NOINTERFACE;
    ATL::CComObject<rkInprocHook::CStubManager>* stubManager = nullptr;
    hr = ATL::CComObject<rkInprocHook::CStubManager>::CreateInstance(&stubManager);
    if (FAILED(hr))
        return hr;
    m_stubManager = stubManager;
    m_objectFactory = factory;
    m_borrowedFactory.store(m_objectFactory.p, std::memory_order_release);
    m_initialized = true;
    return S_OK;
}

HRESULT CrkQtBaseObjectManager::GetObjectTypeInfo(QObject* object, ITypeInfo** result)
{
    if (result == nullptr)
        return E_POINTER;
    *result = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_initialized || m_shutDown)
            return E_UNEXPECTED;
    }
    return m_classes.GetObjectTypeInfo(object, result);
}

HRESULT CrkQtBaseObjectManager::GetObjectName(QObject* object, BSTR* name)
{
    if (name == nullptr)
        return E_POINTER;
    *name = nullptr;
    if (object == nullptr)
        return E_INVALIDARG;
    *name = QStringToBSTR(object->objectName());
    return S_OK;
}

HRESULT CrkQtBaseObjectManager::GetClassName(QObject* object, BSTR* name)
{
    if (object == nullptr) {
        if (name != nullptr)
            *name = nullptr;
        return name == nullptr ? E_POINTER : E_INVALIDARG;
    }
    return GetMetaObjectClassName(object->metaObject(), name);
}

LONG CrkQtBaseObjectManager::IsObject(QObject* object)
{
    return QObject::staticMetaObject.cast(object) != nullptr ? kRkTrue16 : 0;
}

LONG CrkQtBaseObjectManager::IsWidget(QObject* object)
{
    return object != nullptr && object->isWidgetType() ? kRkTrue16 : 0;
}

HRESULT CrkQtBaseObjectManager::StringToBSTR(const QString* text, BSTR* result)
{
    if (result == nullptr)
        return E_POINTER;
    *result = nullptr;
    if (text == nullptr)
        return E_INVALIDARG;
    *result = QStringToBSTR(*text);
    return S_OK;
}

HRESULT CrkQtBaseObjectManager::GetObjectController(QObject* object, IUnknown** controller)
{
    return CreateQPointerController(object, controller);
}

HRESULT CrkQtBaseObjectManager::GetMetaObjectClassName(const QMetaObject* meta, BSTR* name)
{
    if (name == nullptr)
        return E_POINTER;
    *name = nullptr;
    if (meta == nullptr)
        return E_INVALIDARG;
    // Class names are plain ASCII identifiers; Latin-1 reads them as Qt 4 did.
    *name = QStringToBSTR(QString::fromLatin1(meta->className()));
    return S_OK;
}

HRESULT CrkQtBaseObjectManager::GetMetaObject(QObject* object, const QMetaObject** meta)
{
    if (meta == nullptr)
        return E_POINTER;
    *meta = nullptr;
    if (object == nullptr)
        return E_INVALIDARG;
    *meta = object->metaObject();
    return S_OK;
}

HRESULT CrkQtBaseObjectManager::ReadPointer(void* const* location, void** value)
{
    if (value == nullptr)
        return E_POINTER;
    *value = nullptr;
    if (location == nullptr)
        return E_INVALIDARG;
    *value = *location;
    return S_OK;
}

HRESULT GetObjectsManager(IUnknown** manager)
{
    if (manager == nullptr)
        return E_POINTER;
    *manager = nullptr;
    std::lock_guard<std::mutex> lock(g_singletonLock);
    if (g_manager == nullptr) {
        ATL::CComObject<CrkQtBaseObjectManager>* created = nullptr;
        const HRESULT hr = ATL::CComObject<CrkQtBaseObjectManager>::CreateInstance(&created);
        if (FAILED(hr))
            return hr;
        created->AddRef();
        g_manager = created;
    }
    return g_manager->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(manager));
}

void ShutdownObjectsManager()
{
    ATL::CComObject<CrkQtBaseObjectManager>* manager = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_singletonLock);
        manager = g_manager;
        g_manager = nullptr;
    }
    if (manager == nullptr)
        return;
    manager->Shutdown();
    manager->Release();
}
