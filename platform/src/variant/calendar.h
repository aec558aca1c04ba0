// Gregorian calendar facts shared by the DATE conversions and the date text reader. Internal to the OLE
// Automation sources.
#pragma once

namespace rk::oleauto {

inline bool isLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

inline unsigned daysInMonth(unsigned year, unsigned month)
{
    static const unsigned char days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// A day of the years a DATE holds, 100 to 9999.
inline bool isValidDate(unsigned year, unsigned month, unsigned day)
{
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

}  // namespace rk::oleauto
