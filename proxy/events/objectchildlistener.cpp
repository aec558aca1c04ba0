#include "events/objectchildlistener.h"

void CQObjectChildListener::WatchAsChild(CQObjectListener* parent, QObject* object, const GUID* kind)
{
    m_parent = parent;
    const bool ownKind = kind != nullptr && *kind != GUID_NULL;
    HoldNotifier(parent->GetNotifier());
    m_kind = ownKind ? *kind : parent->Kind();
    m_watched = object;
    Attach();
}
