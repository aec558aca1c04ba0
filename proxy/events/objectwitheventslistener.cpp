#include "events/objectwitheventslistener.h"

#include <QMouseEvent>

void CQObjectWithEventsListener::Attach()
{
    CQObjectListener::Attach();
    if (m_watched != nullptr)
        m_watched->installEventFilter(this);
}

bool CQObjectWithEventsListener::OnMouseEvent(QObject*, QMouseEvent*)
{
    return false;
}

bool CQObjectWithEventsListener::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* mouse = dynamic_cast<QMouseEvent*>(event))
        return OnMouseEvent(watched, mouse);
    return false;
}
