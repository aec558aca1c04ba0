// DATE values: calendar fields both ways (negative dates included), rounding to seconds, the range, and
// the en-US date text both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "oleauto.h"

namespace test_vardate {

// Keeps only the low byte of each UTF-16 unit, which is enough for the ASCII texts here; the
// length comes from SysStringLen, not from a terminating NUL.
std::string narrow(BSTR b)
{
    std::string s;
    for (UINT i = 0; i < SysStringLen(b); ++i)
        s += char(b[i]);
    return s;
}

// One second as a fraction of a day, the unit of a DATE.
constexpr double kSecond = 1.0 / 86400;

struct Moment {
    // Fields follow SYSTEMTIME's order and meaning; dayOfWeek counts from 0 for Sunday, so
    // 12/31/1899 is 0.
    WORD year, month, day, hour, minute, second, dayOfWeek;
};

TEST(VarDate, CalendarFieldsRoundTrip)
{
    struct Case {
        int line;
        Moment moment;
        DATE date;
    } cases[] = {
        {__LINE__, {1899, 12, 30, 0, 0, 0, 6}, 0.0},
        {__LINE__, {1899, 12, 30, 12, 0, 0, 6}, 0.5},
        {__LINE__, {1899, 12, 31, 0, 0, 0, 0}, 1.0},
        {__LINE__, {1900, 1, 1, 0, 0, 0, 1}, 2.0},
        // Before 12/30/1899 the time of day counts away from zero.
        {__LINE__, {1899, 12, 29, 6, 0, 0, 5}, -1.25},
        {__LINE__, {1899, 12, 29, 18, 0, 0, 5}, -1.75},
        {__LINE__, {1800, 1, 1, 6, 0, 0, 3}, -36522.25},
        {__LINE__, {1600, 2, 29, 0, 0, 0, 2}, -109512.0},
        {__LINE__, {100, 1, 1, 0, 0, 0, 5}, -657434.0},
        {__LINE__, {2024, 1, 31, 13, 5, 0, 3}, 45322 + (13 * 3600 + 5 * 60) * kSecond},
        {__LINE__, {9999, 12, 31, 23, 59, 59, 5}, 2958465 + 86399 * kSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case at line " << c.line);
        const Moment& m = c.moment;
        // wDayOfWeek is given as 0 for every case and each case still converts, so the weekday
        // given on input does not have to match the date.
        SYSTEMTIME st{m.year, m.month, 0, m.day, m.hour, m.minute, m.second, 999};  // ms ignored
        DOUBLE date = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(&st, &date));
        // Compared within a few units in the last place, because a time of day in seconds is not
        // exact as a fraction.
        EXPECT_DOUBLE_EQ(date, c.date);

        SYSTEMTIME back{};
        ASSERT_TRUE(VariantTimeToSystemTime(c.date, &back));
        EXPECT_EQ(back.wYear, m.year);
        EXPECT_EQ(back.wMonth, m.month);
        EXPECT_EQ(back.wDay, m.day);
        EXPECT_EQ(back.wHour, m.hour);
        EXPECT_EQ(back.wMinute, m.minute);
        EXPECT_EQ(back.wSecond, m.second);
        // The reverse conversion reports whole seconds with milliseconds set to 0, and fills in
        // the weekday.
        EXPECT_EQ(back.wMilliseconds, 0);
        EXPECT_EQ(back.wDayOfWeek, m.dayOfWeek);
    }
}

TEST(VarDate, TimesRoundToTheNearestSecondAcrossMidnight)
{
    // Each case gives a DATE and the day, hour, minute and second it must round to; all of them
    // fall in December 1899, which the month check relies on.
    struct Case {
        int line;
        DATE date;
        WORD day, hour, minute, second;
    } cases[] = {
        {__LINE__, 0.5 + 0.4 * kSecond, 30, 12, 0, 0},
        {__LINE__, 0.5 + 0.6 * kSecond, 30, 12, 0, 1},
        {__LINE__, 1.0 - 0.2 * kSecond, 31, 0, 0, 0},    // up into the next day
        {__LINE__, -1.0 - 0.9999999, 30, 0, 0, 0},     // 12/29 23:59:59.99 becomes 12/30 midnight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case at line " << c.line);
        SYSTEMTIME st{};
        // A carry past 23:59:59 moves the day as well, not only the time.
        ASSERT_TRUE(VariantTimeToSystemTime(c.date, &st));
        EXPECT_EQ(st.wMonth, 12);
        EXPECT_EQ(st.wDay, c.day);
        EXPECT_EQ(st.wHour, c.hour);
        EXPECT_EQ(st.wMinute, c.minute);
        EXPECT_EQ(st.wSecond, c.second);
    }
}

TEST(VarDate, OutOfRangeAndInvalidFieldsFail)
{
    SYSTEMTIME st{};
    // Values past either end of the range fail, including one only a tenth of a second short of
    // DATE_MAX + 1, as do NaN and infinity.
    for (DATE date : {DATE_MAX + 1.0, DATE_MAX + 1.0 - 0.1 * kSecond, DATE_MIN - 1.0, double(NAN), double(INFINITY)})
        EXPECT_FALSE(VariantTimeToSystemTime(date, &st)) << date;
    EXPECT_FALSE(VariantTimeToSystemTime(0.0, nullptr));

    // Each entry has one invalid field: month 13 or 0, February 29 in 1900 (not a leap year),
    // April 31, a year below 100 or above 9999, hour 24, minute 60 or second 60.
    const SYSTEMTIME invalid[] = {
        {2000, 13, 0, 1, 0, 0, 0, 0}, {2000, 0, 0, 1, 0, 0, 0, 0},  {1900, 2, 0, 29, 0, 0, 0, 0},
        {2001, 4, 0, 31, 0, 0, 0, 0}, {99, 1, 0, 1, 0, 0, 0, 0},    {10000, 1, 0, 1, 0, 0, 0, 0},
        {2000, 1, 0, 1, 24, 0, 0, 0}, {2000, 1, 0, 1, 0, 60, 0, 0}, {2000, 1, 0, 1, 0, 0, 60, 0},
    };
    // Preset so that each failure is shown to leave the output untouched.
    DOUBLE date = 123;
    for (SYSTEMTIME s : invalid) {
        EXPECT_FALSE(SystemTimeToVariantTime(&s, &date)) << s.wYear << "-" << s.wMonth << "-" << s.wDay;
        EXPECT_EQ(date, 123);
    }
    // 2000 is divisible by 400 and so is a leap year, which makes February 29 convert.
    SYSTEMTIME leap{2000, 2, 0, 29, 0, 0, 0, 0};
    EXPECT_TRUE(SystemTimeToVariantTime(&leap, &date));
    EXPECT_FALSE(SystemTimeToVariantTime(nullptr, &date));
}

TEST(VarDate, TextRoundTrip)
{
    // Each DATE must format to its text and parse back to the same DATE. A zero day part prints
    // only the time, and a zero fraction with a nonzero day prints only the date.
    struct Case {
        int line;
        DATE date;
        const char* text;
    } cases[] = {
        {__LINE__, 0.0, "12:00:00 AM"},  // the time alone on 12/30/1899
        {__LINE__, 0.75, "6:00:00 PM"},
        {__LINE__, 36526.0, "1/1/2000"},  // the date alone at midnight
        {__LINE__, 36526.5, "1/1/2000 12:00:00 PM"},
        {__LINE__, 45322 + (13 * 3600 + 5 * 60 + 9) * kSecond, "1/31/2024 1:05:09 PM"},
        {__LINE__, -1.25, "12/29/1899 6:00:00 AM"},
        {__LINE__, -657434.0, "1/1/100"},
        {__LINE__, 2958465 + 86399 * kSecond, "12/31/9999 11:59:59 PM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case at line " << c.line);
        BSTR text = nullptr;
        // LOCALE_USER_DEFAULT is expected to give the en-US forms listed.
        ASSERT_EQ(VarBstrFromDate(c.date, LOCALE_USER_DEFAULT, 0, &text), S_OK);
        EXPECT_EQ(narrow(text), c.text);
        DATE back = 0;
        ASSERT_EQ(VarDateFromStr(text, LOCALE_USER_DEFAULT, 0, &back), S_OK);
        EXPECT_DOUBLE_EQ(back, c.date);
        SysFreeString(text);
    }
    BSTR text = nullptr;
    // An out-of-range DATE and a null output are both reported as E_INVALIDARG.
    EXPECT_EQ(VarBstrFromDate(DATE_MAX + 1.0, 0, 0, &text), E_INVALIDARG);
    EXPECT_EQ(VarBstrFromDate(0.0, 0, 0, nullptr), E_INVALIDARG);
}

// The forms an en-US Windows reads, and what it makes of them.
TEST(VarDate, TextFormsAndRejectedText)
{
    constexpr double kHour = 3600 * kSecond;
    // This is 1/2/1970; the 13-1-1970 cases are eleven days later, at 25581.
    constexpr DATE jan2nd1970 = 25570.0;
    // Each text comes with its expected result. In the '.' forms the fields are hours, minutes and
    // seconds, so 1.5.2 is 3600 + 300 + 2 = 3902 seconds. A three-digit year such as 999 is taken
    // literally, giving -329080.
    struct Case {
        int line;
        const char16_t* text;
        HRESULT hr;
        DATE date;
    } cases[] = {
        {__LINE__, u"2000-01-01", S_OK, 36526.0},
        {__LINE__, u"2000-01-01T18:00:00", S_OK, 36526.75},
        {__LINE__, u"  2000-01-01 18:00  ", S_OK, 36526.75},
        {__LINE__, u"1/1/2000 6:00 pm", S_OK, 36526.75},
        {__LINE__, u"6:00 PM 1/1/2000", S_OK, 36526.75},
        {__LINE__, u"12:30 AM", S_OK, 30 * 60 * kSecond},
        {__LINE__, u"12:30 PM", S_OK, 0.5 + 30 * 60 * kSecond},
        {__LINE__, u"23:59:59", S_OK, 86399 * kSecond},
        // Month names and their abbreviations, with the day and the year around them.
        {__LINE__, u"2 January, 1970", S_OK, jan2nd1970},
        {__LINE__, u"2-Jan-1970", S_OK, jan2nd1970},
        {__LINE__, u"January 2, 1970", S_OK, jan2nd1970},
        {__LINE__, u"jan 2 1970", S_OK, jan2nd1970},
        {__LINE__, u"1970 JANUARY 2", S_OK, jan2nd1970},
        {__LINE__, u"2 Jan 1970 13:05", S_OK, jan2nd1970 + 13 * kHour + 5 * 60 * kSecond},
        // Day first when the first number cannot be a month.
        {__LINE__, u"13-1-1970", S_OK, 25581.0},
        {__LINE__, u"13/1/1970", S_OK, 25581.0},
        {__LINE__, u"1/13/1970", S_OK, 25581.0},
        // A year of three digits is that year.
        {__LINE__, u"1/2/999", S_OK, -329080.0},
        {__LINE__, u"999-01-02", S_OK, -329080.0},
        {__LINE__, u"1/1/100", S_OK, -657434.0},
        // AM and PM: after a lone hour too; AM turns 12 into 0, PM adds 12 below 12, other hours stay.
        {__LINE__, u"1 am", S_OK, kHour},
        {__LINE__, u"1pm", S_OK, 13 * kHour},
        {__LINE__, u"12 AM", S_OK, 0.0},
        {__LINE__, u"12 pm", S_OK, 0.5},
        {__LINE__, u"00:00 AM", S_OK, 0.0},
        {__LINE__, u"0:00 PM", S_OK, 0.5},
        {__LINE__, u"13:00 AM", S_OK, 13 * kHour},
        {__LINE__, u"13:00 PM", S_OK, 13 * kHour},
        // '.' separates the fields of a time.
        {__LINE__, u"2.5", S_OK, 2 * kHour + 5 * 60 * kSecond},
        {__LINE__, u"1.5.2", S_OK, 3902 * kSecond},
        {__LINE__, u"1/1/2000 1.30 PM", S_OK, 36526.0 + 13.5 * kHour},
        // U+3000 is a blank.
        {__LINE__, u"\u30001/1/2000\u300012:00 PM\u3000", S_OK, 36526.5},
        {__LINE__, u"2\u3000January\u30001970", S_OK, jan2nd1970},
        // Not dates or times.
        {__LINE__, u"", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"hello", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"5", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"1 2", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"am", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"2/30/2000", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"13/13/2000", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"1/1/2000 25:00", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"24 AM", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"1:2:3:4", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"1:00 2:00", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"1/1/2000 6:00 xyz", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"1/1/2000x6:00", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"1/1/2000/", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"Jan Feb 2 1970", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"2 Jan 1970 1971", DISP_E_TYPEMISMATCH, 0},
        // Kept apart from Windows on purpose (see the README): two-digit years, a date without its day or
        // year, and names of weekdays.
        {__LINE__, u"1/1/99", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"2 Jan 70", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"January 1970", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"1/2", DISP_E_TYPEMISMATCH, 0},
        {__LINE__, u"Friday, January 2, 1970", DISP_E_TYPEMISMATCH, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case at line " << c.line);
        // Preset to -99 so a failure is shown to leave the output alone; on success the output
        // must equal the case's DATE.
        DATE date = -99;
        EXPECT_EQ(VarDateFromStr(c.text, LOCALE_USER_DEFAULT, 0, &date), c.hr);
        EXPECT_DOUBLE_EQ(date, SUCCEEDED(c.hr) ? c.date : -99);
    }
    DATE date = -99;
    // A null string fails like the empty one, while a null output pointer is reported as
    // E_INVALIDARG.
    EXPECT_EQ(VarDateFromStr(nullptr, 0, 0, &date), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(date, -99);
    EXPECT_EQ(VarDateFromStr(u"1/1/2000", 0, 0, nullptr), E_INVALIDARG);
}

}  // namespace
