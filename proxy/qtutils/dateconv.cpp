#include "qtutils/dateconv.h"

#include "oleauto.h"

namespace {

// The DATE of the fields, or -1.0 when they do not survive the round trip (a day that does not exist,
// a year out of range, a field that does not fit a SYSTEMTIME word).
DATE FieldsToDate(int year, int month, int day, int hour, int minute, int second)
{
    SYSTEMTIME fields = {};
    fields.wYear = static_cast<WORD>(year);
    fields.wMonth = static_cast<WORD>(month);
    fields.wDay = static_cast<WORD>(day);
    fields.wHour = static_cast<WORD>(hour);
    fields.wMinute = static_cast<WORD>(minute);
    fields.wSecond = static_cast<WORD>(second);
    DATE value = 0;
    if (!SystemTimeToVariantTime(&fields, &value))
        return -1.0;
    SYSTEMTIME back = {};
    if (!VariantTimeToSystemTime(value, &back))
        return -1.0;
    if (back.wYear != year || back.wMonth != month || back.wDay != day || back.wHour != hour ||
        back.wMinute != minute || back.wSecond != second)
        return -1.0;
    return value;
}

}  // namespace

DATE QDateToVariantTime(const QDate& date)
{
    return FieldsToDate(date.year(), date.month(), date.day(), 0, 0, 0);
}

QDate VariantTimeToQDate(DATE value)
{
    SYSTEMTIME fields = {};
    if (!VariantTimeToSystemTime(value, &fields))
        return QDate();
    return QDate(fields.wYear, fields.wMonth, fields.wDay);
}

DATE DateTimeToOleDate(const QDateTime& dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    return FieldsToDate(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

QDateTime OleDateToDateTime(DATE value)
{
    SYSTEMTIME fields = {};
    if (!VariantTimeToSystemTime(value, &fields))
        return QDateTime();
    return QDateTime(QDate(fields.wYear, fields.wMonth, fields.wDay),
                     QTime(fields.wHour, fields.wMinute, fields.wSecond), Qt::LocalTime);
}
