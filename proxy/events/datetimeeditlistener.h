// CQDateTimeEditListener: watches a QDateTimeEdit (QtEventKind_DateTimeEdit). Every change reports
// QtEvent_ValueChanged with the date and time as text (that of DATE -1.0 for a value a DATE cannot hold).
#pragma once

#include "events/objectlistener.h"

class QDateTime;

class CQDateTimeEditListener : public CQObjectListener {
    Q_OBJECT

public:
    void Attach() override;

private slots:
    void handleDateTimeChanged(const QDateTime& value);
};
