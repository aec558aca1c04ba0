#include "textcompare.h"

#include <string>

#include "oleauto.h"

namespace {

LPCWSTR OrEmpty(LPCWSTR text) { return text != nullptr ? text : u""; }

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

}  // namespace

int CompareNoCase(LPCWSTR a, LPCWSTR b)
{
    for (LPCWSTR x = OrEmpty(a), y = OrEmpty(b);; ++x, ++y) {
        const char16_t cx = FoldAscii(*x), cy = FoldAscii(*y);
        if (cx != cy || cx == 0)
            return int(cx) - int(cy);
    }
}

int CompareOrdinal(LPCWSTR a, LPCWSTR b)
{
    for (LPCWSTR x = OrEmpty(a), y = OrEmpty(b);; ++x, ++y) {
        if (*x != *y)
            return *x < *y ? -1 : 1;
        if (*x == 0)
            return 0;
    }
}

bool BstrLessNoCase(const BSTR* a, const BSTR* b)
{
    if (*a == nullptr || *b == nullptr)
        return *a == nullptr && *b != nullptr;
    return CompareNoCase(*a, *b) < 0;
}

UINT GetBstrLength(BSTR text) { return SysStringLen(text); }

size_t GetTextLength(LPCWSTR text) { return std::char_traits<char16_t>::length(OrEmpty(text)); }

bool StartsWith(LPCWSTR text, LPCWSTR prefix)
{
    return std::u16string_view(OrEmpty(text)).substr(0, GetTextLength(prefix)) == OrEmpty(prefix);
}

bool EndsWith(LPCWSTR text, LPCWSTR suffix)
{
    const std::u16string_view whole(OrEmpty(text)), end(OrEmpty(suffix));
    return end.size() <= whole.size() && whole.substr(whole.size() - end.size()) == end;
}

int LastIndexOf(LPCWSTR text, char16_t character)
{
    const std::u16string_view whole(OrEmpty(text));
    if (character == 0)
        return static_cast<int>(whole.size());
    const size_t at = whole.rfind(character);
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

// One pass with one resumption point: every token but a lone "*" matches exactly one character, so on a
// mismatch only the most recent lone "*" needs to take one more character (an earlier star's choice can
// always be kept). No recursion, and at most pattern-length steps per text position.
bool MatchWildcard(LPCWSTR pattern, LPCWSTR text)
{
    const char16_t* p = OrEmpty(pattern);
    const char16_t* t = OrEmpty(text);
    const char16_t* starPattern = nullptr;  // after the last lone star
    const char16_t* starText = nullptr;     // where that star's run ends now
    for (;;) {
        if (p[0] == u'*' && p[1] != u'*') {
            starPattern = ++p;
            starText = t;
            continue;
        }
        bool matched;
        int width = 1;
        if (p[0] == u'*') {  // "**": one literal asterisk
            matched = *t == u'*';
            width = 2;
        } else if (p[0] == u'?') {
            matched = *t != 0;
        } else {
            matched = *p == *t;
        }
        if (matched) {
            if (*p == 0)
                return true;
            p += width;
            ++t;
            continue;
        }
        if (starPattern == nullptr || *starText == 0)
            return false;
        p = starPattern;
        t = ++starText;
    }
}
