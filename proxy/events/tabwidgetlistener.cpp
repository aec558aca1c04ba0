#include "events/tabwidgetlistener.h"

#include <QTabBar>
#include <QWidget>

#include "events/tabbarlistener.h"
#include "qtutils/controlfacts.h"

void CQTabWidgetListener::AddTabBarListener(QObject* object, const GUID* kind)
{
    auto* child = new CQTabBarListener;
    AddChild(child);
    child->WatchAsChild(this, object, kind);
}

void CQTabWidgetListener::OnAttached()
{
    if (QTabBar* bar = FirstChildTabBar(qobject_cast<QWidget*>(m_watched)))
        AddTabBarListener(bar, &GUID_NULL);
}
