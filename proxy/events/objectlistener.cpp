#include "events/objectlistener.h"

CQObjectListener::~CQObjectListener()
{
    Detach(false);
}

void CQObjectListener::HoldNotifier(IrkQtEventsNotifierInternal* notifier)
{
    m_notifier = notifier;
}

void CQObjectListener::Watch(QObject* object, const GUID* kind, IrkQtEventsNotifierInternal* notifier)
{
    HoldNotifier(notifier);
    m_kind = *kind;
    m_watched = object;
    Attach();
}

bool CQObjectListener::Connect(const char* signal, const char* slot)
{
    return QObject::connect(m_watched, signal, this, slot, Qt::DirectConnection);
}

// A signal the object does not have gives no connection and so no events; that is all it means.
void CQObjectListener::Attach()
{
    if (m_attached)
        return;
    Connect(SIGNAL(destroyed(QObject*)), SLOT(handleDestroyed(QObject*)));
    OnAttached();
    m_attached = true;
}

void CQObjectListener::Detach(bool disconnect)
{
    if (!m_attached)
        return;
    for (CQObjectListener* child : m_children)
        delete child;
    m_children.clear();
    if (disconnect && m_watched != nullptr) {
        QObject::disconnect(m_watched, nullptr, this, nullptr);
        m_watched = nullptr;
    }
    m_attached = false;
}

HRESULT CQObjectListener::FireEvent(const GUID* eventId, VARIANT payload, void* extra)
{
    if (!m_notifier)
        return E_FAIL;
    return m_notifier->FireEvent(m_watched, &m_kind, eventId, payload, extra);
}

// The notifier deletes this listener inside the call, so nothing of it is touched afterwards; the local
// reference keeps the notifier alive until its call has returned.
void CQObjectListener::handleDestroyed(QObject*)
{
    QObject* object = m_watched;
    m_watched = nullptr;
    const ATL::CComPtr<IrkQtEventsNotifierInternal> notifier = m_notifier;
    if (notifier)
        notifier->ObjectDestroyed(object);
}
