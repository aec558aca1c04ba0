#include "events/calendarwidgetlistener.h"

#include <QCalendarWidget>

#include "atl/atlvariant.h"
#include "events/datetext.h"
#include "qtutils/dateconv.h"

void CQCalendarWidgetListener::Attach()
{
    CQObjectListener::Attach();
    Connect(SIGNAL(selectionChanged()), SLOT(handleSelectionChanged()));
}

void CQCalendarWidgetListener::handleSelectionChanged()
{
    auto* calendar = qobject_cast<QCalendarWidget*>(m_watched);
    if (calendar == nullptr)
        return;
    ATL::CComVariant text;
    DateText(QDateToVariantTime(calendar->selectedDate()), &text);
    FireEvent(&QtEvent_CalendarSelectionChanged, text, nullptr);
}
