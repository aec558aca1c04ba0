// The date text reader: the text is cut into tokens (numbers, month names, AM/PM, separators), the tokens
// into a date group and a time group, and each group is then read by what it holds.
#include "variant/date_text.h"

#include "variant/calendar.h"
#include "variant/number_text.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace rk::oleauto {

namespace {

constexpr unsigned kNumberLimit = 100000;  // larger than any field, far from overflow
constexpr size_t kMaxTokens = 24;          // more than the longest date and time need

const char* const kMonthNames[] = {"january", "february", "march",     "april",   "may",      "june",
                                   "july",    "august",   "september", "october", "november", "december"};

struct Token {
    enum Kind { End, Number, Month, Meridiem, DateSeparator, TimeSeparator, DateTimeMark };
    Kind kind = End;
    unsigned value = 0;  // Number: its value; Month: 1 to 12; Meridiem: 0 for AM, 12 for PM
    int digits = 0;      // Number: how many digits it was written with
    bool spaced = false; // blanks before it
};

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDateBlank(char16_t c) { return isBlank(c) || c == 0x3000; }
char lowerAscii(char16_t c) { return char(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c); }

// The token a word stands for; End for a word that means nothing in a date.
Token wordToken(std::u16string_view word)
{
    std::string lower;
    for (char16_t c : word)
        lower += lowerAscii(c);
    Token token;
    if (lower == "am" || lower == "pm") {
        token.kind = Token::Meridiem;
        token.value = lower == "pm" ? 12 : 0;
    } else if (lower == "t") {
        token.kind = Token::DateTimeMark;
    }
    for (unsigned m = 0; m < 12; ++m) {
        const std::string_view name = kMonthNames[m];
        if (lower == name || lower == name.substr(0, 3)) {
            token.kind = Token::Month;
            token.value = m + 1;
        }
    }
    return token;
}

class DateTextReader {
public:
    bool read(const OLECHAR* text, DateText& out)
    {
        out = DateText{};
        if (!tokenize(text))
            return false;
        bool hasTime = false;
        bool joined = false;  // a 'T' joins the date to the time that follows
        size_t i = 0;
        while (at(i).kind != Token::End) {
            if (i > 0 && !at(i).spaced && !joined)
                return false;  // groups stand apart
            joined = false;
            if (startsTime(i)) {
                if (hasTime || !readTime(i, out))
                    return false;
                hasTime = true;
            } else {
                if (out.hasDate || !readDate(i, out))
                    return false;
                if (at(i).kind == Token::DateTimeMark) {  // "2000-01-01T18:00"
                    if (at(i).spaced || at(i + 1).spaced || !startsTime(i + 1))
                        return false;
                    ++i;
                    joined = true;
                }
            }
        }
        return out.hasDate || hasTime;
    }

private:
    bool tokenize(const OLECHAR* p)
    {
        size_t count = 0;
        for (;;) {
            Token token;
            for (; isDateBlank(*p); ++p)
                token.spaced = true;
            if (*p == 0) {
                m_tokens[count] = token;
                return true;
            }
            if (count == kMaxTokens - 1)
                return false;  // no room left for the end
            if (isDigit(*p)) {
                token.kind = Token::Number;
                for (; isDigit(*p); ++p, ++token.digits)
                    token.value = std::min(kNumberLimit, token.value * 10 + unsigned(*p - u'0'));
            } else if (isLetter(*p)) {
                const OLECHAR* start = p;
                while (isLetter(*p))
                    ++p;
                const bool spaced = token.spaced;
                token = wordToken(std::u16string_view(start, size_t(p - start)));
                token.spaced = spaced;
                if (token.kind == Token::End)
                    return false;
            } else if (*p == u'/' || *p == u'-' || *p == u',') {
                token.kind = Token::DateSeparator;
                ++p;
            } else if (*p == u':' || *p == u'.') {
                token.kind = Token::TimeSeparator;
                ++p;
            } else {
                return false;
            }
            m_tokens[count++] = token;
        }
    }

    const Token& at(size_t i) const { return m_tokens[i]; }

    // A number followed by a time separator or by AM/PM begins the time.
    bool startsTime(size_t i) const
    {
        return at(i).kind == Token::Number &&
               ((at(i + 1).kind == Token::TimeSeparator && !at(i + 1).spaced) || at(i + 1).kind == Token::Meridiem);
    }

    bool readTime(size_t& i, DateText& out)
    {
        unsigned fields[3] = {at(i++).value, 0, 0};
        int count = 1;
        while (at(i).kind == Token::TimeSeparator) {
            if (count == 3 || at(i).spaced || at(i + 1).kind != Token::Number || at(i + 1).spaced)
                return false;
            fields[count++] = at(i + 1).value;
            i += 2;
        }
        if (at(i).kind == Token::Meridiem) {
            if (at(i).value == 12 ? fields[0] < 12 : fields[0] == 12)
                fields[0] = (fields[0] + 12) % 24;
            ++i;
        } else if (count == 1) {
            return false;  // a lone number is no time
        }
        out.hour = fields[0];
        out.minute = fields[1];
        out.second = fields[2];
        return out.hour < 24 && out.minute < 60 && out.second < 60;
    }

    bool readDate(size_t& i, DateText& out)
    {
        const Token* numbers[3] = {};
        size_t numberCount = 0;
        unsigned month = 0;
        for (;;) {
            const Token& part = at(i++);
            if (part.kind == Token::Month) {
                if (month)
                    return false;
                month = part.value;
            } else if (part.kind == Token::Number && numberCount < 3) {
                numbers[numberCount++] = &part;
            } else {
                return false;
            }
            if (at(i).kind == Token::DateSeparator)
                ++i;  // the next part must follow
            else if (!at(i).spaced || startsTime(i) || (at(i).kind != Token::Number && at(i).kind != Token::Month))
                break;
        }
        if (month)
            return numberCount == 2 && readNamedDate(*numbers[0], *numbers[1], month, out);
        return numberCount == 3 && readNumericDate(*numbers[0], *numbers[1], *numbers[2], out);
    }

    // The day and the year around a month's name: the year is the one written with three or four digits.
    static bool readNamedDate(const Token& a, const Token& b, unsigned month, DateText& out)
    {
        if (isYear(a) == isYear(b))
            return false;
        const Token& year = isYear(a) ? a : b;
        const Token& day = isYear(a) ? b : a;
        return setDate(year.value, month, day.value, out);
    }

    static bool readNumericDate(const Token& a, const Token& b, const Token& c, DateText& out)
    {
        if (isYear(a))
            return setDate(a.value, b.value, c.value, out);
        if (!isYear(c))
            return false;
        return setDate(c.value, a.value, b.value, out) || setDate(c.value, b.value, a.value, out);
    }

    // Two-digit years are not read: which century they mean is a setting of the user's on Windows.
    static bool isYear(const Token& t) { return t.digits >= 3; }

    static bool setDate(unsigned year, unsigned month, unsigned day, DateText& out)
    {
        if (!isValidDate(year, month, day))
            return false;
        out.hasDate = true;
        out.year = year;
        out.month = month;
        out.day = day;
        return true;
    }

    Token m_tokens[kMaxTokens];
};

}  // namespace

bool parseDateText(const OLECHAR* text, DateText& out)
{
    return text && DateTextReader().read(text, out);
}

}  // namespace rk::oleauto
