// CrkQtObjectControllerProxy: the companion of the object-listener controller, through which the
// controller's listener reports, so that the listener holds a reference on the proxy and not on the
// controller (which then dies with the host's last reference). The proxy forwards to its controller
// until the controller detaches it.
//
// Ownership: the controller and its listener hold references; the proxy holds a plain pointer to the
// controller, cleared by Detach.
// Threading: reports arrive on the watched object's thread while the controller may be released on a
// host thread; the lock makes Detach wait for a forward in progress, so none reaches a dying controller.
#pragma once

#include <mutex>

#include "atl/atlcom.h"
#include "events/rkqtevents.h"
#include "objectmodel/rkqtobjectmodel.h"

class CrkQtObjectController_ObjectListener;

struct IrkQtObjectProxy : IUnknown {
    static constexpr IID iid = rk::GuidFromText("2CF34B99-9A01-4F02-8F6A-8647ACF3BA4B");
    // Forgets the controller: from now on the proxy forwards nothing.
    virtual void Detach() = 0;

protected:
    ~IrkQtObjectProxy() = default;
};

class ATL_NO_VTABLE CrkQtObjectControllerProxy : public ATL::CComObjectRootEx<ATL::CComMultiThreadModelNoCS>,
                                                 public IrkQtObjectController,
                                                 public IrkQtEventsNotifierInternal,
                                                 public IrkQtObjectProxy {
public:
    BEGIN_COM_MAP(CrkQtObjectControllerProxy)
    COM_INTERFACE_ENTRY(IrkQtObjectController)
    COM_INTERFACE_ENTRY(IrkQtEventsNotifierInternal)
    COM_INTERFACE_ENTRY(IrkQtObjectProxy)
    END_COM_MAP()

    void SetController(CrkQtObjectController_ObjectListener* controller);
    void FinalRelease() { Detach(); }

    // The controller's answer; VARIANT_FALSE without a controller.
    VARIANT_BOOL IsAlive() override;
    // Passed on to the controller; S_FALSE without one.
    HRESULT FireEvent(QObject* object, const GUID* kind, const GUID* eventId, VARIANT payload,
                      void* extra) override;
    void ObjectDestroyed(QObject* object) override;
    void Detach() override;

private:
    std::mutex m_lock;
    CrkQtObjectController_ObjectListener* m_controller = nullptr;
};
