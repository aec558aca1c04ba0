#include "events/datetimeeditlistener.h"

#include "atl/atlvariant.h"
#include "events/datetext.h"
#include "qtutils/dateconv.h"

void CQDateTimeEditListener::Attach()
{
    CQObjectListener::Attach();
    Connect(SIGNAL(dateTimeChanged(QDateTime)), SLOT(handleDateTimeChanged(QDateTime)));
}

void CQDateTimeEditListener::handleDateTimeChanged(const QDateTime& value)
{
    ATL::CComVariant text;
    DateText(DateTimeToOleDate(value), &text);
    FireEvent(&QtEvent_ValueChanged, text, nullptr);
}
