// DATE values: conversion to and from calendar fields, and the en-US date and time text.
//
// Calendar arithmetic is the proleptic Gregorian day count, as OLE Automation uses for every year it
// accepts (100 to 9999).
#include "oleauto.h"

#include "variant/number_text.h"

#include <cmath>
#include <cstdio>
#include <string>

using rk::oleauto::bstrFromAscii;
using rk::oleauto::isBlank;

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

bool isLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned daysInMonth(unsigned year, unsigned month)
{
    static const unsigned char days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool validDate(unsigned year, unsigned month, unsigned day)
{
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

// The fraction moves away from zero, so that before 12/30/1899 a later time is a more negative value.
DATE dateFromParts(long serial, long secondOfDay)
{
    const double time = double(secondOfDay) / kSecondsPerDay;
    return serial >= 0 ? double(serial) + time : double(serial) - time;
}

// Reads "M/D/YYYY", "YYYY-MM-DD", "H:MM[:SS] [AM|PM]" from UTF-16 text.
class DateTextParser {
public:
    DateTextParser(const OLECHAR* text) : p_(text) {}

    bool parse(SYSTEMTIME& st, bool& hasDate)
    {
        st = SYSTEMTIME{};
        skipBlanks();
        unsigned first = 0;
        if (!number(first))
            return false;
        hasDate = *p_ == u'/' || *p_ == u'-';
        if (*p_ == u'/') {
            st.wMonth = WORD(first);
            if (!separatedNumber(u'/', st.wDay) || !separatedNumber(u'/', st.wYear))
                return false;
        } else if (*p_ == u'-') {
            st.wYear = WORD(first);
            if (!separatedNumber(u'-', st.wMonth) || !separatedNumber(u'-', st.wDay))
                return false;
        }
        if (hasDate) {
            if (!validDate(st.wYear, st.wMonth, st.wDay))
                return false;
            const bool separated = *p_ == u'T' || isBlank(*p_);
            if (*p_ == u'T')
                ++p_;
            skipBlanks();
            if (atEnd())
                return true;
            if (!separated || !number(first))
                return false;
        }
        return time(first, st) && (skipBlanks(), atEnd());
    }

private:
    bool atEnd() const { return *p_ == 0; }
    void skipBlanks()
    {
        while (isBlank(*p_))
            ++p_;
    }
    bool number(unsigned& value)
    {
        value = 0;
        int digits = 0;
        for (; *p_ >= u'0' && *p_ <= u'9'; ++p_) {
            if (++digits > 4)
                return false;
            value = value * 10 + unsigned(*p_ - u'0');
        }
        return digits > 0;
    }
    bool separatedNumber(char16_t separator, WORD& value)
    {
        unsigned n = 0;
        if (*p_ != separator)
            return false;
        ++p_;
        if (!number(n))
            return false;
        value = WORD(n);
        return true;
    }
    bool word(const char16_t* upper)
    {
        const OLECHAR* q = p_;
        for (; *upper; ++upper, ++q) {
            if (*q != *upper && *q != *upper + (u'a' - u'A'))
                return false;
        }
        p_ = q;
        return true;
    }
    // The hour has been read; reads the rest of the time.
    bool time(unsigned hour, SYSTEMTIME& st)
    {
        if (!separatedNumber(u':', st.wMinute))
            return false;
        if (*p_ == u':' && !separatedNumber(u':', st.wSecond))
            return false;
        skipBlanks();
        const bool pm = word(u"PM");
        if (pm || word(u"AM")) {
            if (hour < 1 || hour > 12)
                return false;
            hour = hour % 12 + (pm ? 12 : 0);
        }
        st.wHour = WORD(hour);
        return hour < 24 && st.wMinute < 60 && st.wSecond < 60;
    }

    const OLECHAR* p_;
};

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
    if (!validDate(st.wYear, st.wMonth, st.wDay) || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59)
        return FALSE;
    const long serial = daysFromCivil(st.wYear, st.wMonth, st.wDay) - kEpoch;
    *pvtime = dateFromParts(serial, st.wHour * 3600L + st.wMinute * 60L + st.wSecond);
    return TRUE;
}

extern "C" PLATFORM_API HRESULT VarDateFromStr(LPCOLESTR strIn, LCID, ULONG, DATE* pdateOut)
{
    if (!strIn || !pdateOut)
        return E_INVALIDARG;
    SYSTEMTIME st;
    bool hasDate = false;
    if (!DateTextParser(strIn).parse(st, hasDate))
        return DISP_E_TYPEMISMATCH;
    const long serial = hasDate ? daysFromCivil(st.wYear, st.wMonth, st.wDay) - kEpoch : 0;
    *pdateOut = dateFromParts(serial, st.wHour * 3600L + st.wMinute * 60L + st.wSecond);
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
