// DATE values: conversion to and from calendar fields, and the en-US date and time text.
//
// Calendar arithmetic is the proleptic Gregorian day count, as OLE Automation uses for every year it
// accepts (100 to 9999).
#include "oleauto.h"

#include "variant/calendar.h"
#include "variant/date_text.h"
#include "variant/number_text.h"

#include <cmath>
#include <cstdio>
#include <string>

using rk::oleauto::bstrFromAscii;
using rk::oleauto::isValidDate;

namespace {

constexpr long kSecondsPerDay = 86400;
constexpr long kFirstDay = -657434;  // 1/1/100
constexpr long kLastDay = 2958465;   // 12/31/9999

// Days since 1970-01-01 of a civil date.
long daysFromCivil(long year, unsigned month, unsigned day)
{
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = unsigned(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + long(dayOfEra) - 719468;
}

const long kEpoch = daysFromCivil(1899, 12, 30);  // DATE 0, in days since 1970-01-01

void civilFromSerial(long serial, SYSTEMTIME& out)
{
    const long z = serial + kEpoch + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned dayOfEra = unsigned(z - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    out.wYear = WORD(long(yearOfEra) + era * 400 + (month <= 2));
    out.wMonth = WORD(month);
    out.wDay = WORD(dayOfYear - (153 * mp + 2) / 5 + 1);
    out.wDayOfWeek = WORD(((serial % 7) + 7 + 6) % 7);  // 12/30/1899 was a Saturday
}

// The fraction moves away from zero, so that before 12/30/1899 a later time is a more negative value.
DATE dateFromParts(long serial, long secondOfDay)
{
    const double time = double(secondOfDay) / kSecondsPerDay;
    return serial >= 0 ? double(serial) + time : double(serial) - time;
}

}  // namespace

extern "C" PLATFORM_API INT VariantTimeToSystemTime(DOUBLE vtime, LPSYSTEMTIME lpSystemTime)
{
    if (!lpSystemTime || !(vtime > kFirstDay - 1.0 && vtime < kLastDay + 1.0))
        return FALSE;
    const double whole = std::trunc(vtime);
    long serial = long(whole);
    long second = std::lround(std::fabs(vtime - whole) * kSecondsPerDay);
    if (second >= kSecondsPerDay) {  // rounded up to the next midnight
        ++serial;
        second -= kSecondsPerDay;
    }
    if (serial > kLastDay)
        return FALSE;
    civilFromSerial(serial, *lpSystemTime);
    lpSystemTime->wHour = WORD(second / 3600);
    lpSystemTime->wMinute = WORD(second / 60 % 60);
    lpSystemTime->wSecond = WORD(second % 60);
    lpSystemTime->wMilliseconds = 0;
    return TRUE;
}

extern "C" PLATFORM_API INT SystemTimeToVariantTime(LPSYSTEMTIME lpSystemTime, DOUBLE* pvtime)
{
    if (!lpSystemTime || !pvtime)
        return FALSE;
    const SYSTEMTIME& st = *lpSystemTime;
    if (!isValidDate(st.wYear, st.wMonth, st.wDay) || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59)
        return FALSE;
    const long serial = daysFromCivil(st.wYear, st.wMonth, st.wDay) - kEpoch;
    *pvtime = dateFromParts(serial, st.wHour * 3600L + st.wMinute * 60L + st.wSecond);
    return TRUE;
}

extern "C" PLATFORM_API HRESULT VarDateFromStr(LPCOLESTR strIn, LCID, ULONG, DATE* pdateOut)
{
    if (!pdateOut)
        return E_INVALIDARG;
    rk::oleauto::DateText text;
    if (!rk::oleauto::parseDateText(strIn, text))
        return DISP_E_TYPEMISMATCH;
    const long serial = text.hasDate ? daysFromCivil(text.year, text.month, text.day) - kEpoch : 0;
    *pdateOut = dateFromParts(serial, text.hour * 3600L + text.minute * 60L + text.second);
    return S_OK;
}

extern "C" PLATFORM_API HRESULT VarBstrFromDate(DATE dateIn, LCID, ULONG dwFlags, BSTR* pbstrOut)
{
    if (!pbstrOut)
        return E_INVALIDARG;
    SYSTEMTIME st;
    if (!VariantTimeToSystemTime(dateIn, &st))
        return E_INVALIDARG;
    const bool both = dwFlags & LOCALE_USE_NLS;
    const bool hasDate = both || !(st.wYear == 1899 && st.wMonth == 12 && st.wDay == 30);
    const bool hasTime = both || st.wHour || st.wMinute || st.wSecond;
    std::string text;
    if (hasDate)
        text = std::to_string(st.wMonth) + "/" + std::to_string(st.wDay) + "/" + std::to_string(st.wYear);
    if (hasTime || !hasDate) {
        char time[32];
        const int hour12 = st.wHour % 12 == 0 ? 12 : st.wHour % 12;
        std::snprintf(time, sizeof time, "%d:%02d:%02d %s", hour12, st.wMinute, st.wSecond,
                      st.wHour < 12 ? "AM" : "PM");
        text += (hasDate ? " " : "") + std::string(time);
    }
    *pbstrOut = bstrFromAscii(text);
    return *pbstrOut ? S_OK : E_OUTOFMEMORY;
}
