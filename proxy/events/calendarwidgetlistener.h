// CQCalendarWidgetListener: watches a QCalendarWidget (QtEventKind_Calendar). A change of the selected
// date reports QtEvent_CalendarSelectionChanged with that date as text.
#pragma once

#include "events/objectlistener.h"

class CQCalendarWidgetListener : public CQObjectListener {
    Q_OBJECT

public:
    void Attach() override;

private slots:
    void handleSelectionChanged();
};
