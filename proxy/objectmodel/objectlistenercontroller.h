// CrkQtObjectController_ObjectListener: an object controller that learns of the object's destruction from
// a listener connected to its `destroyed` signal. The objects manager hands out the guarded-pointer
// controller instead; nothing in this build hands this one out.
//
// Ownership: the host's references; the controller owns its listener and holds its proxy, through which
// the listener reports (the listener holds the proxy, not the controller).
// Threading: IsAlive and the release may run on any thread. The listener is created and deleted on the
// object's thread; the pointer to it is atomic, and whichever of the object's destruction and the
// controller's release takes it first deletes it.
#pragma once

#include <atomic>

#include "atl/atlcom.h"
#include "events/rkqtevents.h"
#include "objectmodel/objectcontrollerproxy.h"
#include "objectmodel/rkqtobjectmodel.h"

class CQObjectListener;
class QObject;

class ATL_NO_VTABLE CrkQtObjectController_ObjectListener
    : public ATL::CComObjectRootEx<ATL::CComMultiThreadModelNoCS>,
      public IrkQtObjectController,
      public IrkQtEventsNotifierInternal {
public:
    BEGIN_COM_MAP(CrkQtObjectController_ObjectListener)
    COM_INTERFACE_ENTRY(IrkQtObjectController)
    COM_INTERFACE_ENTRY(IrkQtEventsNotifierInternal)
    END_COM_MAP()

    // Starts watching the object from its own thread; that call's failure is returned.
    HRESULT Attach(QObject* object);
    // The proxy with a new reference, created on first use.
    HRESULT GetProxy(IrkQtObjectProxy** proxy);
    void FinalRelease();

    VARIANT_BOOL IsAlive() override;
    // Nothing to report: only the destruction matters here.
    HRESULT FireEvent(QObject* object, const GUID* kind, const GUID* eventId, VARIANT payload,
                      void* extra) override;
    void ObjectDestroyed(QObject* object) override;

private:
    std::atomic<CQObjectListener*> m_listener{nullptr};
    DWORD m_listenerThread = 0;
    ATL::CComPtr<IrkQtObjectProxy> m_proxy;
};

// A new object-listener controller of the object as IrkQtObjectController. E_INVALIDARG for a null
// object; the failure of reaching the object's thread.
HRESULT CreateListenerController(QObject* object, IUnknown** controller);
