// Dates between Qt and OLE DATE values (days since 30 December 1899, the time of day as the fraction).
// Both directions go field by field through a SYSTEMTIME with whole seconds; milliseconds are dropped.
//
// Threading: pure functions, any thread.
#pragma once

#include <QDate>
#include <QDateTime>

#include "wintypes.h"

// The DATE of the day at midnight; -1.0 when the date has none (invalid, or outside years 100..9999).
DATE QDateToVariantTime(const QDate& date);
// The day of the DATE (the time of day dropped); an invalid QDate when the DATE cannot be converted.
QDate VariantTimeToQDate(DATE value);
// The DATE of the date-time's fields as they stand (its time spec is not consulted); -1.0 when the
// fields do not convert to a DATE and back unchanged.
DATE DateTimeToOleDate(const QDateTime& dateTime);
// The DATE as a local date-time; invalid when the DATE cannot be converted.
QDateTime OleDateToDateTime(DATE value);
