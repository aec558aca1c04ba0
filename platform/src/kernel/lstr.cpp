// Wide-string helpers. Case mapping is Unicode's simple one-to-one mapping, read from the C library's
// UTF-8 locale data, applied to each UTF-16 unit on its own (so a surrogate is left alone, as Windows
// leaves it).
#include <locale.h>
#include <wctype.h>

#include <string>

#include "kernel.h"

namespace {

locale_t UnicodeLocale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return locale;
}

template <wint_t (*Map)(wint_t, locale_t), char16_t (*Ascii)(char16_t)>
char16_t MapCase(char16_t c)
{
    if (c < 0x80)
        return Ascii(c);
    const locale_t locale = UnicodeLocale();
    if (!locale || (c >= 0xD800 && c <= 0xDFFF))
        return c;
    const wint_t mapped = Map(c, locale);
    return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
}

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; }
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; }
char16_t Upper(char16_t c) { return MapCase<towupper_l, AsciiUpper>(c); }
char16_t Lower(char16_t c) { return MapCase<towlower_l, AsciiLower>(c); }

int Sign(int value) { return (value > 0) - (value < 0); }

LPCWSTR OrEmpty(LPCWSTR text) { return text ? text : u""; }

// Orders by lower-case fold, so that punctuation sorts before letters as in a linguistic order.
int CompareFolded(LPCWSTR a, LPCWSTR b)
{
    for (;; ++a, ++b) {
        const char16_t x = Lower(*a), y = Lower(*b);
        if (x != y || !x)
            return Sign(int(x) - int(y));
    }
}

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

}  // namespace

int lstrlenW(LPCWSTR lpString)
{
    return static_cast<int>(std::char_traits<char16_t>::length(OrEmpty(lpString)));
}

int lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2)
{
    return CompareFolded(OrEmpty(lpString1), OrEmpty(lpString2));
}

int lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2)
{
    const auto widen = [](LPCSTR text) {
        std::u16string wide;
        for (const char* p = text ? text : ""; *p; ++p)
            wide += static_cast<char16_t>(static_cast<unsigned char>(*p));
        return wide;
    };
    return CompareFolded(widen(lpString1).c_str(), widen(lpString2).c_str());
}

int lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2)
{
    LPCWSTR a = OrEmpty(lpString1), b = OrEmpty(lpString2);
    if (const int folded = CompareFolded(a, b))
        return folded;
    // Equal but for case: the first difference decides, lower case first.
    for (; *a; ++a, ++b)
        if (*a != *b)
            return Lower(*a) == *a ? -1 : 1;
    return 0;
}

LPWSTR lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength)
{
    if (!lpString1 || iMaxLength <= 0)
        return lpString1;
    LPCWSTR source = OrEmpty(lpString2);
    int i = 0;
    for (; i < iMaxLength - 1 && source[i]; ++i)
        lpString1[i] = source[i];
    lpString1[i] = 0;
    return lpString1;
}

DWORD CharUpperBuffW(LPWSTR lpsz, DWORD cchLength)
{
    if (!lpsz)
        return 0;
    for (DWORD i = 0; i < cchLength; ++i)
        lpsz[i] = Upper(lpsz[i]);
    return cchLength;
}

DWORD CharLowerBuffW(LPWSTR lpsz, DWORD cchLength)
{
    if (!lpsz)
        return 0;
    for (DWORD i = 0; i < cchLength; ++i)
        lpsz[i] = Lower(lpsz[i]);
    return cchLength;
}

// The name starts after the last separator that has something other than a separator after it, so
// a trailing separator stays with the last name ("a/b/" gives "b/").
LPWSTR PathFindFileNameW(LPCWSTR pszPath)
{
    if (!pszPath)
        return nullptr;
    LPCWSTR name = pszPath;
    for (LPCWSTR p = pszPath; *p; ++p)
        if (IsSeparator(*p) && p[1] && !IsSeparator(p[1]))
            name = p + 1;
    return const_cast<LPWSTR>(name);
}

void PathStripPathW(LPWSTR pszPath)
{
    LPWSTR name = PathFindFileNameW(pszPath);
    if (name && name != pszPath)
        std::char_traits<char16_t>::move(pszPath, name, std::char_traits<char16_t>::length(name) + 1);
}
