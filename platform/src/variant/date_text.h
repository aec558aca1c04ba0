// Reading en-US date and time text, as VarDateFromStr does. Internal to the OLE Automation sources; no
// state.
#pragma once

#include "wintypes.h"

namespace rk::oleauto {

struct DateText {
    bool hasDate = false;
    unsigned year = 0, month = 0, day = 0;      // a valid calendar date when hasDate
    unsigned hour = 0, minute = 0, second = 0;  // a valid time of day; 0 when the text has none
};

// Reads a date, a time, or both in either order, separated by blanks (or a 'T' from date to time). Dates:
// "M/D/YYYY", "D/M/YYYY" when the first number cannot be a month, "YYYY-M-D", and a month's name or its
// three-letter abbreviation with the day and the year in any order ("2 January, 1970", "2-Jan-1970",
// "Jan 2 1970"); '/', '-' and ',' separate the parts, and so do blanks. The year has three or four digits.
// Times: "H", "H:M" or "H:M:S", with ':' or '.' between the fields ("2.5" is 2:05), followed by AM or PM,
// which is required after a lone hour ("1 am"); AM makes 12 the hour 0 and PM adds 12 to an hour below
// 12, and other hours stay as written ("13:00 AM" is 13:00). Blanks include U+3000; names and AM/PM are
// read in any case. False when the text is not such a date or time.
bool parseDateText(const OLECHAR* text, DateText& out);

}  // namespace rk::oleauto
