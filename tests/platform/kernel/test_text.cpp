// Text: UTF-8/UTF-16/Latin-1 conversion, the Win32 conversion calls and the wide-string helpers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kernel.h"
#include "textconv.h"

namespace test_text {

TEST(TextConv, RoundTripsEveryPlane)
{
    // The text covers one, two, three and four UTF-8 bytes per character, the highest code point
    // U+10FFFF and the BMP noncharacter U+FFFF.
    const std::u16string text = u"A\u00e9\u20ac\U0001F600\U0010FFFF\uFFFF";
    const std::string utf8 = Utf16ToUtf8(text);
    EXPECT_EQ(utf8, "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf\xef\xbf\xbf");
    EXPECT_EQ(Utf8ToUtf16(utf8), text);
    // The explicit length of 3 keeps the embedded NUL, so conversion does not stop at it.
    EXPECT_EQ(Utf8ToUtf16(std::string("a\0b", 3)), std::u16string(u"a\0b", 3)) << "NULs are text";
}

TEST(TextConv, IllFormedInputBecomesReplacementCharacters)
{
    const struct {
        std::string utf8;
        std::u16string expected;
    } cases[] = {
        {"\x80", u"\uFFFD"},                  // stray continuation byte
        {"\xc3", u"\uFFFD"},                  // truncated at the end
        {"\xe2\x82" "A", u"\uFFFDA"},         // truncated: one replacement, the next character kept
        {"\xc0\xaf", u"\uFFFD\uFFFD"},        // overlong '/': the lead can never start a sequence
        {"\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD"},  // overlong three-byte form
        {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xf0\x9f\x98", u"\uFFFD"},          // truncated four-byte sequence
        {"\xff" "b", u"\uFFFDb"},
    };
    // Each ill-formed unit becomes U+FFFD, and a truncated sequence yields a single replacement
    // whose following character is still decoded.
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.expected) << testing::PrintToString(c.utf8);

    // In the other direction each unpaired surrogate becomes U+FFFD, written as three UTF-8 bytes.
    const struct {
        std::u16string utf16;
        std::string expected;
    } lone[] = {
        {u"\xD800", "\xef\xbf\xbd"},
        {u"a\xDC00z", "a\xef\xbf\xbdz"},
        {u"\xD83D\xD83D\xDE00", "\xef\xbf\xbd\xf0\x9f\x98\x80"},  // a high surrogate, then a pair
    };
    for (const auto& c : lone)
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.expected);
}

TEST(CodePage, MultiByteToWideCharCountsAndBuffers)
{
    char16_t buffer[8];
    // Length -1 means NUL-terminated and counts the NUL: h, é and NUL give 3; an explicit 3 bytes
    // give 2 units with no terminator.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "h\xc3\xa9", -1, nullptr, 0), 3) << "NUL counted";
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "h\xc3\xa9", 3, nullptr, 0), 2);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "h\xc3\xa9", -1, buffer, 8), 3);
    EXPECT_EQ(std::u16string(buffer), u"h\u00e9");
    // CP_ACP maps each byte to one unit: three bytes plus the NUL give 4.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "h\xc3\xa9", -1, buffer, 8), 4) << "Latin-1: byte by byte";
    EXPECT_EQ(std::u16string(buffer), u"h\u00c3\u00a9");
    // A four-byte sequence needs a surrogate pair; with room for one unit the call writes nothing
    // useful, returns 0 and sets ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xf0\x9f\x98\x80", 4, buffer, 2), 2) << "one pair";
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xf0\x9f\x98\x80", 4, buffer, 1), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // Without flags the bad byte becomes U+FFFD; with MB_ERR_INVALID_CHARS the whole call fails
    // with ERROR_NO_UNICODE_TRANSLATION.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\x80", 2, buffer, 8), 2);
    EXPECT_EQ(buffer[1], u'\uFFFD');
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\x80", 2, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(CodePage, WideCharToMultiByteCountsBuffersAndDefaults)
{
    char buffer[16];
    // Four UTF-8 bytes for the pair plus the NUL give 5.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\U0001F600", -1, nullptr, 0, nullptr, nullptr), 5);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\U0001F600", -1, buffer, 16, nullptr, nullptr), 5);
    EXPECT_STREQ(buffer, "\xf0\x9f\x98\x80");
    // A lone surrogate fails under WC_ERR_INVALID_CHARS, but without it becomes the three-byte
    // U+FFFD.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"\xD800", 1, buffer, 16, nullptr, nullptr),
              0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\xD800", 1, buffer, 16, nullptr, nullptr), 3) << "U+FFFD";

    BOOL usedDefault = FALSE;
    const char16_t* mixed = u"\u00e9\u20ac\U0001F600";
    // Four units in: é fits Latin-1 as one byte, € becomes '?', and the surrogate pair becomes one
    // '?', giving 3 bytes.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, mixed, 4, buffer, 16, nullptr, &usedDefault), 3)
        << "a surrogate pair becomes one default character";
    EXPECT_EQ(std::string(buffer, 3), "\xe9??");
    EXPECT_TRUE(usedDefault);
    // A caller-supplied default character replaces the built-in '?'.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u20ac", 1, buffer, 16, "*", &usedDefault), 1);
    EXPECT_EQ(buffer[0], '*');
    // usedDefault was TRUE from the call above, so this checks that an all-ASCII call clears it.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", 3, buffer, 16, nullptr, &usedDefault), 3);
    EXPECT_FALSE(usedDefault);
}

TEST(CodePage, BadArgumentsFail)
{
    // Every case must return 0 and set its own error: null input, zero length, null output with
    // nonzero size, code page 1252, MB_PRECOMPOSED, a default character or usedDefault with
    // CP_UTF8, length -2 and flag 0x8000.
    char16_t wide[4];
    char narrow[4];
    BOOL used;
    const struct {
        std::function<int()> call;
        DWORD error;
    } cases[] = {
        {[&] { return MultiByteToWideChar(CP_UTF8, 0, nullptr, -1, wide, 4); }, ERROR_INVALID_PARAMETER},
        {[&] { return MultiByteToWideChar(CP_UTF8, 0, "a", 0, wide, 4); }, ERROR_INVALID_PARAMETER},
        {[&] { return MultiByteToWideChar(CP_UTF8, 0, "a", 1, nullptr, 4); }, ERROR_INVALID_PARAMETER},
        {[&] { return MultiByteToWideChar(1252, 0, "a", 1, wide, 4); }, ERROR_INVALID_PARAMETER},
        {[&] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, wide, 4); }, ERROR_INVALID_FLAGS},
        {[&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, narrow, 4, "?", nullptr); },
         ERROR_INVALID_PARAMETER},
        {[&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, narrow, 4, nullptr, &used); },
         ERROR_INVALID_PARAMETER},
        {[&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", -2, narrow, 4, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {[&] { return WideCharToMultiByte(CP_ACP, 0x8000, u"a", 1, narrow, 4, nullptr, nullptr); },
         ERROR_INVALID_FLAGS},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Clearing the error before each call keeps a stale code from passing a later case.
        SetLastError(0);
        EXPECT_EQ(cases[i].call(), 0) << i;
        EXPECT_EQ(GetLastError(), cases[i].error) << i;
    }
}

TEST(WideString, LengthCopyAndCaseMapping)
{
    EXPECT_EQ(lstrlenW(u"abc"), 3);
    EXPECT_EQ(lstrlenW(nullptr), 0);

    // The '#' fill shows which units the copy overwrote.
    char16_t buffer[4] = {u'#', u'#', u'#', u'#'};
    // With size 4, three characters and a NUL are written, and the destination pointer is
    // returned.
    EXPECT_EQ(lstrcpynW(buffer, u"abcdef", 4), buffer);
    EXPECT_EQ(std::u16string(buffer), u"abc") << "at most n-1 characters and a NUL";
    // The buffer still holds "abc" afterwards, so size 0 writes nothing, not even a NUL.
    lstrcpynW(buffer, u"xyz", 0);
    EXPECT_EQ(buffer[0], u'a') << "size 0 writes nothing";

    // Nine units: a, é, ÿ, σ, ф, ß, a surrogate pair and z.
    char16_t text[] = u"a\u00e9\u00ff\u03c3\u0444\u00df\xD83D\xDE00z";
    // The return value is the count of units processed, 9; ÿ maps to U+0178 outside Latin-1, while
    // ß stays because it has no single-unit upper case.
    EXPECT_EQ(CharUpperBuffW(text, 9), 9u);
    EXPECT_EQ(std::u16string(text), u"A\u00c9\u0178\u03a3\u0424\u00df\xD83D\xDE00Z")
        << "one-to-one per unit: sharp s and surrogates stay";
    // Only the first three units are lowered; σ and ф stay upper case.
    CharLowerBuffW(text, 3);
    EXPECT_EQ(std::u16string(text), u"a\u00e9\u00ff\u03a3\u0424\u00df\xD83D\xDE00Z")
        << "only the count given";
}

// Letters decide before case, and only an otherwise equal pair is ordered lower case first; null
// compares as the empty string.
TEST(WideString, Comparisons)
{
    const struct {
        const char16_t* a;
        const char16_t* b;
        int sensitive;
        int insensitive;
    } cases[] = {
        {u"abc", u"abc", 0, 0},
        {u"abc", u"ABC", -1, 0},   // equal but for case: lower case first
        {u"ABC", u"abd", -1, -1},  // case does not decide before the letters do
        {u"a", u"B", -1, -1},
        {u"b", u"A", 1, 1},
        {u"_", u"a", -1, -1},      // punctuation before letters
        {u"\u00e9", u"\u00c9", -1, 0},
        {u"ab", u"abc", -1, -1},
        {nullptr, u"", 0, 0},
        {nullptr, u"a", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lstrcmpW(c.a, c.b), c.sensitive) << testing::PrintToString(c.b);
        // Swapping the arguments must negate the result exactly, so results are checked as exactly
        // -1, 0 or 1.
        EXPECT_EQ(lstrcmpW(c.b, c.a), -c.sensitive) << testing::PrintToString(c.b);
        EXPECT_EQ(lstrcmpiW(c.a, c.b), c.insensitive) << testing::PrintToString(c.b);
    }
}

// Narrow text is Latin-1: its accented letters fold like their UTF-16 counterparts.
TEST(NarrowString, CaseInsensitiveComparison)
{
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"#32770", "#32770", 0}, {"Dialog", "dIALOG", 0}, {"a", "B", -1},       {"b", "A", 1},
        {"\xe9", "\xc9", 0},     {"ab", "abc", -1},       {nullptr, "", 0},     {nullptr, "a", -1},
    };
    // Both argument orders are checked, and a null string compares as empty.
    for (const auto& c : cases) {
        EXPECT_EQ(lstrcmpiA(c.a, c.b), c.expected) << (c.a ? c.a : "(null)") << " / " << c.b;
        EXPECT_EQ(lstrcmpiA(c.b, c.a), -c.expected) << (c.a ? c.a : "(null)") << " / " << c.b;
    }
}

// Both '/' and '\\' separate names; a trailing separator is kept with the last name, so "/a/b/"
// gives "b/", and "/" alone stays "/".
TEST(WideString, PathFileName)
{
    const struct {
        const char16_t* path;
        const char16_t* name;
    } cases[] = {
        {u"/usr/lib/libQt5Core.so.5", u"libQt5Core.so.5"},
        {u"C:\\dir\\file.dll", u"file.dll"},
        {u"file", u"file"},
        {u"/a/b/", u"b/"},  // a trailing separator stays with the last name
        {u"/", u"/"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::u16string(PathFindFileNameW(c.path)), c.name);
        std::u16string stripped = c.path;
        // The string is stripped in place; building a new string from c_str() stops at the NUL
        // written by the strip.
        PathStripPathW(stripped.data());
        EXPECT_EQ(std::u16string(stripped.c_str()), c.name);
    }
    // A null path gives null back, and stripping a null path does nothing.
    EXPECT_EQ(PathFindFileNameW(nullptr), nullptr);
    PathStripPathW(nullptr);
}

}  // namespace
