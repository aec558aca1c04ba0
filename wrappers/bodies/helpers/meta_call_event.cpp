// Qt's private header gives the event's layout; its inline accessors read the fields.
#include "bodies/helpers/meta_call_event.h"

#include <QtCore/private/qobject_p.h>

namespace rkw {

void** MetaCallEventArgs(QMetaCallEvent* event)
{
    return event->args();
}

int MetaCallEventId(const QMetaCallEvent* event)
{
    return event->id();
}

void DestroyMetaCallEvent(QMetaCallEvent* event)
{
    event->QMetaCallEvent::~QMetaCallEvent();
}

}  // namespace rkw
