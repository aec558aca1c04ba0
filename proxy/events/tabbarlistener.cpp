#include "events/tabbarlistener.h"

#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

#include "atl/atlvariant.h"
#include "qtutils/itemids.h"

bool CQTabBarListener::OnMouseEvent(QObject* watched, QMouseEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress || event->button() != Qt::LeftButton)
        return false;
    auto* bar = qobject_cast<QTabBar*>(watched);
    if (bar == nullptr)
        return false;
    const int index = bar->tabAt(event->pos());
    auto* tabs = qobject_cast<QTabWidget*>(bar->parentWidget());
    if (index < 0 || tabs == nullptr || !tabs->isTabEnabled(index))
        return false;
    ATL::CComVariant tab;
    TabId(tabs, index, &tab);
    FireEvent(&QtEvent_TabClicked, tab, nullptr);
    return false;
}

HRESULT CQTabBarListener::FireEvent(const GUID* eventId, VARIANT payload, void* extra)
{
    const ATL::CComPtr<IrkQtEventsNotifierInternal> notifier = GetNotifier();
    if (!notifier)
        return E_FAIL;
    return notifier->FireEvent(Parent()->Watched(), &m_kind, eventId, payload, extra);
}
