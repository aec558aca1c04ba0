// CrkQtBaseObjectManager: the process-wide hub through which the host reaches the Qt object model.
// One object answers IrkQtObjectsManager (its identity), IrkQtObjectsHelper and IrkQtWidgetsHelper;
// IrkQtEventsNotifier is passed to the events notifier (a COM object of its own identity); every other
// IID goes to the aggregated controls helper, which answers the eighteen control-helper IIDs. After
// shutdown the notifier and helper IIDs give E_NOINTERFACE.
//
// Ownership: the process holds one reference from the first GetObjectsManager until
// ShutdownObjectsManager; the manager holds the controls helper (its inner IUnknown), the events
// notifier, the host's IDispatchFactory and its live-object registry (both from Initialize). Shutdown
// drops every subscription, so no listener of this library outlives it. The factory is released only
// when the manager goes, so that the type descriptions, which hold the manager, can use it without a
// reference of their own.
// Threading: any thread. Counts are atomic; m_lock guards the members that Initialize and shutdown
// change, except the factory the descriptions borrow, which is published once for lock-free reads.
// Widget reads run on the calling thread; SetFocus and GetChildWidgets run on the widget's GUI thread.
#pragma once

#include <atomic>
#include <mutex>

#include "atl/atlcom.h"
#include "events/rkqtevents.h"
#include "hostinterfaces.h"
#include "objectmodel/classregistry.h"
#include "objectmodel/managertypeservices.h"
#include "objectmodel/rkqtobjectmodel.h"
#include "stubmanager.h"

class ATL_NO_VTABLE CrkQtBaseObjectManager : public ATL::CComObjectRootEx<ATL::CComMultiThreadModelNoCS>,
                                             public IrkQtObjectsManager,
                                             public IrkQtObjectsHelper,
                                             public IrkQtWidgetsHelper {
public:
    BEGIN_COM_MAP(CrkQtBaseObjectManager)
    COM_INTERFACE_ENTRY(IrkQtObjectsManager)
    COM_INTERFACE_ENTRY(IrkQtObjectsHelper)
    COM_INTERFACE_ENTRY(IrkQtWidgetsHelper)
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtEventsNotifier), EventsNotifier())
    COM_INTERFACE_ENTRY_AGGREGATE_BLIND(ControlsHelper())
    END_COM_MAP()

    HRESULT FinalConstruct();
    void FinalRelease();

    // Drops the subscriptions, waits for the live type descriptions to go (up to 1000 ms) and drops the
    // members. Idempotent; the object stays callable.
    void Shutdown();

    // For the type descriptions: the live-object registry and the host's factory, with new references.
    // E_UNEXPECTED before a successful Initialize and after shutdown.
    HRESULT GetStubManager(rkInprocHook::CStubManager** stubManager);
    HRESULT GetObjectFactory(IDispatchFactory** factory);
    // The host's factory without a new reference and without the lock, for the calls of the type
    // descriptions: valid as long as the manager lives; null before a successful Initialize and after
    // shutdown.
    IDispatchFactory* BorrowObjectFactory() const { return m_borrowedFactory.load(std::memory_order_acquire); }

    // IrkQtObjectsManager
    HRESULT Initialize(IUnknown* host) override;
    HRESULT GetObjectTypeInfo(QObject* object, ITypeInfo** result) override;

    // IrkQtObjectsHelper
    HRESULT GetObjectName(QObject* object, BSTR* name) override;
    HRESULT GetClassName(QObject* object, BSTR* name) override;
    LONG IsObject(QObject* object) override;
    LONG IsWidget(QObject* object) override;
    HRESULT StringToBSTR(const QString* text, BSTR* result) override;
    HRESULT GetObjectController(QObject* object, IUnknown** controller) override;
    HRESULT GetMetaObjectClassName(const QMetaObject* meta, BSTR* name) override;
    HRESULT GetMetaObject(QObject* object, const QMetaObject** meta) override;
    HRESULT ReadPointer(void* const* location, void** value) override;

    // IrkQtWidgetsHelper (widgetshelper.cpp)
    HRESULT IsVisible(QWidget* widget, VARIANT_BOOL* visible) override;
    HRESULT GetX(QWidget* widget, int* x) override;
    HRESULT GetY(QWidget* widget, int* y) override;
    HRESULT GetWidth(QWidget* widget, int* width) override;
    HRESULT GetHeight(QWidget* widget, int* height) override;
    HRESULT GetScreenX(QWidget* widget, int* x) override;
    HRESULT GetScreenY(QWidget* widget, int* y) override;
    HRESULT IsEnabled(QWidget* widget, VARIANT_BOOL* enabled) override;
    HRESULT HasFocus(QWidget* widget, VARIANT_BOOL* focus) override;
    HRESULT SetFocus(QWidget* widget, VARIANT_BOOL set) override;
    HRESULT ReservedMethod() override;
    HRESULT GetOwnWindowHandle(QWidget* widget, HWND* window) override;
    HRESULT GetWindowHandle(QWidget* widget, HWND* window) override;
    HRESULT FindWidget(HWND window, QWidget** widget) override;
    HRESULT GetMainWindowHandle(HWND* window) override;
    HRESULT GetIndex(QWidget* widget, int* index) override;
    LONG GetChildWidgets(QWidget* widget, VARIANT* children) override;
    LONG ChildAt(QWidget* widget, int x, int y, QWidget** child) override;
    LONG GetFocusWidget(QWidget* widget, QWidget** focus) override;
    HRESULT GetText(QWidget* widget, BSTR* text) override;
    LONG HasSiblingWithSameName(QWidget* widget) override;

private:
    // Copies taken under the lock, so a QueryInterface racing with shutdown holds what it calls.
    ATL::CComPtr<IUnknown> EventsNotifier();
    ATL::CComPtr<IUnknown> ControlsHelper();
    HRESULT GetScreenPosition(QWidget* widget, int* x, int* y);

    std::mutex m_lock;
    bool m_initialized = false;
    bool m_shutDown = false;
    ATL::CComPtr<rkInprocHook::CStubManager> m_stubManager;
    ATL::CComPtr<IDispatchFactory> m_objectFactory;
    std::atomic<IDispatchFactory*> m_borrowedFactory{nullptr};  // m_objectFactory while it may be used
    ATL::CComPtr<IUnknown> m_controlsHelper;  // inner IUnknown of the aggregate
    ATL::CComPtr<IUnknown> m_eventsNotifier;
    rkQtObjectModel::CManagerTypeServices m_typeServices{*this};
    rkQtObjectModel::CrkQtClassRegistry m_classes{&m_typeServices};  // the type descriptions, per class
};

// The process's manager with a new reference for the caller, created on first use; a failed creation
// is returned (and retried by the next call).
HRESULT GetObjectsManager(IUnknown** manager);
// Shuts the manager down and drops the process's reference; the next GetObjectsManager makes a new one.
void ShutdownObjectsManager();
