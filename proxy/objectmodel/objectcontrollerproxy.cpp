#include "objectmodel/objectcontrollerproxy.h"

#include "objectmodel/objectlistenercontroller.h"

// The controller is called through its class, not through QueryInterface: a controller that is being
// destroyed must not be given a new reference.
void CrkQtObjectControllerProxy::SetController(CrkQtObjectController_ObjectListener* controller)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_controller = controller;
}

VARIANT_BOOL CrkQtObjectControllerProxy::IsAlive()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_controller != nullptr ? m_controller->IsAlive() : VARIANT_FALSE;
}

HRESULT CrkQtObjectControllerProxy::FireEvent(QObject* object, const GUID* kind, const GUID* eventId,
                                              VARIANT payload, void* extra)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_controller == nullptr)
        return S_FALSE;
    ATL::CComVariant copy(payload);
    return m_controller->FireEvent(object, kind, eventId, copy, extra);
}

void CrkQtObjectControllerProxy::ObjectDestroyed(QObject* object)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_controller != nullptr)
        m_controller->ObjectDestroyed(object);
}

void CrkQtObjectControllerProxy::Detach()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_controller = nullptr;
}
