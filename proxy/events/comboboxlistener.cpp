#include "events/comboboxlistener.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "atl/atlvariant.h"
#include "qtutils/controlfacts.h"
#include "qtutils/itemids.h"
#include "sysutils.h"

namespace {

// The arrow's rectangle in the box's coordinates, as the box's style lays it out.
QRect ArrowRect(QComboBox* box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, nullptr);
    if (IsWindowsVista()) {  // that system's style draws the arrow mirrored
        const int width = box->width();
        arrow.setCoords(width - arrow.right(), arrow.top(), width - arrow.left(), arrow.bottom());
    }
    return arrow;
}

}  // namespace

void CQComboBoxListener::Attach()
{
    CQObjectWithEventsListener::Attach();
    Connect(SIGNAL(activated(int)), SLOT(handleActivated(int)));
}

void CQComboBoxListener::handleActivated(int index)
{
    auto* box = qobject_cast<QComboBox*>(m_watched);
    if (box == nullptr)
        return;
    ATL::CComVariant item;
    ComboItemId(box, index, &item);
    FireEvent(&QtEvent_ComboActivated, item, nullptr);
}

// The popup state is read here, before the box handles the press that changes it.
bool CQComboBoxListener::OnMouseEvent(QObject* watched, QMouseEvent* event)
{
    auto* box = qobject_cast<QComboBox*>(watched);
    if (box == nullptr || event->type() != QEvent::MouseButtonPress)
        return false;
    const bool onArrow = ArrowRect(box).contains(event->pos());
    if ((onArrow || !box->isEditable()) && box->isEnabled() && box->count() > 0 &&
        event->button() == Qt::LeftButton) {
        bool open = false;
        IsComboPopupVisible(box, &open);  // asked on the box's own thread, where it always runs
        const GUID& eventId = open ? QtEvent_ComboPopupClose : QtEvent_ComboPopupOpen;
        FireEvent(&eventId, ATL::CComVariant(), nullptr);
    }
    return false;
}
