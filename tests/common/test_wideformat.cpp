/*
 * Checks the wide formatter against the wide printf conventions: in a wide format %s and %c take
 * wide arguments and %S and %C narrow ones, widths, precisions and length prefixes apply as usual,
 * and %n, unknown or unfinished conversions and oversize widths fail the whole call.
 */
#include <gtest/gtest.h>

#include "textconv.h"
#include "wideformat.h"

namespace test_wideformat {

// Collects the variadic arguments for FormatWideV and turns a refusal into the text <failed>, so
// every case compares as a plain string.
std::string Format(LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string out;
    const bool ok = FormatWideV(out, format, args);
    va_end(args);
    return ok ? Utf16ToUtf8(out) : "<failed>";
}

TEST(WideFormat, ConversionsFollowTheWideConventions)
{
    const char16_t wide[] = u"wide \u00e9";
    int value = 0;
    // Length prefixes truncate the value: %hd of 70000 prints 4464 (70000 - 65536), and %hhu of
    // 300 prints 44 (300 - 256).
    struct Case {
        std::string actual;
        std::string expected;
    } cases[] = {
        {Format(u"%s|%S|%hs|%ls", wide, "narrow \xe9", "h", u"l"), "wide \u00e9|narrow \u00e9|h|l"},
        {Format(u"[%5s][%-5s][%.2s][%*s]", u"ab", u"ab", u"abc", 3, u"x"), "[   ab][ab   ][ab][  x]"},
        {Format(u"%s %S", static_cast<const char16_t*>(nullptr), static_cast<const char*>(nullptr)),
         "(null) (null)"},
        {Format(u"%c%C%hc", u'\u00fc', 'a', 'b'), "\u00fcab"},
        {Format(u"%d %i %u %x %X %o", -5, 7, 4294967295u, 255u, 255u, 8u), "-5 7 4294967295 ff FF 10"},
        {Format(u"%.4d-%.2d %5u|%-4d|%+d|%05d", 7, 3, 42u, 1, 2, -3), "0007-03    42|1   |+2|-0003"},
        {Format(u"%lld %I64u %llx %zu %hd %hhu", -1LL, 18446744073709551615ULL, 0x1234567890ULL, size_t{9},
                70000, 300),
         "-1 18446744073709551615 1234567890 9 4464 44"},
        {Format(u"%.2f %g %e", 1.005, 0.5, 1.0), "1.00 0.5 1.000000e+00"},
        {Format(u"100%% %s", u"done"), "100% done"},
        {Format(u"%p", reinterpret_cast<void*>(0xABCDEF)),
         sizeof(void*) == 8 ? "0000000000ABCDEF" : "00ABCDEF"},
        {Format(u"%n", &value), "<failed>"},
        {Format(u"%k"), "<failed>"},
        {Format(u"tail %"), "<failed>"},
        {Format(u"%99999999d", 1), "<failed>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
    // %n is refused without writing through its pointer, so value stays 0.
    EXPECT_EQ(value, 0);
}

TEST(WideFormat, LongTextIsFormattedWhole)
{
    const std::u16string text(5000, u'x');
    std::u16string out;
    ASSERT_TRUE(FormatWide(out, u"<%s>", text.c_str()));
    EXPECT_EQ(out, u"<" + text + u">");
}

TEST(WideFormat, NullFormatFails)
{
    std::u16string out;
    EXPECT_FALSE(FormatWide(out, nullptr));
}

}  // namespace
