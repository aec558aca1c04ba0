// BSTR storage (length prefix, terminator, embedded NULs, odd byte lengths), reallocation, comparison
// and concatenation.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "oleauto.h"

namespace test_bstr {

struct BstrFree {
    void operator()(OLECHAR* b) const { SysFreeString(b); }
};
using Bstr = std::unique_ptr<OLECHAR, BstrFree>;

uint32_t prefixOf(BSTR b) { return reinterpret_cast<const uint32_t*>(b)[-1]; }

// Hosts read the 4-byte prefix directly, and C code reads up to the NUL character after the text: after
// an odd byte length, a zero byte completes the last character and a whole NUL character follows it
// (AddressSanitizer reports a terminator that reaches past the block).
void expectLayout(BSTR b, uint32_t bytes, const void* content)
{
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(prefixOf(b), bytes);
    EXPECT_EQ(SysStringByteLen(b), bytes);
    EXPECT_EQ(SysStringLen(b), bytes / 2);
    const char* raw = reinterpret_cast<const char*>(b);
    if (content) {
        EXPECT_EQ(std::memcmp(raw, content, bytes), 0);
    }
    EXPECT_EQ(raw[bytes], 0);
    EXPECT_EQ(b[(bytes + 1) / 2], u'\0');
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 8, 0u) << "text is 8-byte aligned";
}

// The characters of text followed by one more byte: a BSTR of odd byte length.
Bstr withOddByte(std::u16string_view text, char last)
{
    std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    bytes += last;
    return Bstr(SysAllocStringByteLen(bytes.data(), UINT(bytes.size())));
}

TEST(Bstr, AllocationKeepsLengthEmbeddedNulsAndTerminator)
{
    const char16_t withNul[] = u"a\0b";
    struct Case {
        int line;
        Bstr bstr;
        uint32_t bytes;
        const void* content;
    } cases[] = {
        {__LINE__, Bstr(SysAllocString(u"abc")), 6, u"abc"},
        {__LINE__, Bstr(SysAllocString(u"")), 0, nullptr},
        {__LINE__, Bstr(SysAllocStringLen(withNul, 3)), 6, withNul},
        {__LINE__, Bstr(SysAllocStringLen(u"abcdef", 2)), 4, u"ab"},
        {__LINE__, Bstr(SysAllocStringLen(nullptr, 5)), 10, nullptr},
        {__LINE__, Bstr(SysAllocStringByteLen("abc", 3)), 3, "abc"},
        {__LINE__, Bstr(SysAllocStringByteLen("a\0b\0c", 5)), 5, "a\0b\0c"},
        {__LINE__, Bstr(SysAllocStringByteLen(nullptr, 1)), 1, nullptr},
        {__LINE__, Bstr(SysAllocStringByteLen("", 0)), 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case at line " << c.line);
        expectLayout(c.bstr.get(), c.bytes, c.content);
    }
}

TEST(Bstr, NullMeansEmptyAndHugeLengthsFail)
{
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
    EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(SysAllocStringLen(nullptr, 0x80000000u), nullptr);
    EXPECT_EQ(SysAllocStringByteLen(nullptr, 0xFFFFFFFFu), nullptr);
}

TEST(Bstr, ReallocationMayReadFromTheStringItReplaces)
{
    BSTR b = SysAllocString(u"hello");
    ASSERT_TRUE(SysReAllocString(&b, b + 2));
    expectLayout(b, 6, u"llo");
    ASSERT_TRUE(SysReAllocStringLen(&b, b, 2));
    expectLayout(b, 4, u"ll");
    ASSERT_TRUE(SysReAllocStringLen(&b, nullptr, 4));
    expectLayout(b, 8, nullptr);
    ASSERT_TRUE(SysReAllocString(&b, nullptr));
    expectLayout(b, 0, nullptr);
    SysFreeString(b);

    // Growing from itself keeps the characters there are and reads nothing beyond the old string, even
    // for a length far past its end (AddressSanitizer catches a read past it).
    b = SysAllocString(u"abc");
    ASSERT_TRUE(SysReAllocStringLen(&b, b, 5));
    expectLayout(b, 10, u"abc\0\0");
    ASSERT_TRUE(SysReAllocStringLen(&b, b + 1, 4));
    expectLayout(b, 8, u"bc\0\0");
    ASSERT_TRUE(SysReAllocStringLen(&b, b + 4, 2));  // its very end: nothing to keep
    expectLayout(b, 4, u"\0\0");
    SysFreeString(b);
    b = SysAllocString(u"xy");
    ASSERT_TRUE(SysReAllocStringLen(&b, b, 1u << 24));
    EXPECT_EQ(SysStringLen(b), 1u << 24);
    EXPECT_EQ(std::u16string(b, 2), u"xy");
    SysFreeString(b);

    BSTR none = nullptr;
    ASSERT_TRUE(SysReAllocString(&none, u"x"));
    expectLayout(none, 2, u"x");
    EXPECT_FALSE(SysReAllocStringLen(&none, nullptr, 0xFFFFFFFFu));
    expectLayout(none, 2, u"x");  // unchanged on failure
    SysFreeString(none);

    EXPECT_FALSE(SysReAllocString(nullptr, u"x"));
}

// With a locale the order is the en-US sort's; without one (LOCALE_NEUTRAL) the bytes decide.
TEST(Bstr, CompareOrdersAsTheLocaleSortsOrByBytes)
{
    const char16_t nulB[] = u"a\0b";
    const char16_t nulC[] = u"a\0c";
    const char16_t nulAfter[] = u"a\0";
    constexpr LCID user = LOCALE_USER_DEFAULT;
    constexpr LCID bytes = LOCALE_NEUTRAL;
    const auto text = [](const char16_t* s) { return Bstr(SysAllocString(s)); };
    struct Case {
        int line;
        Bstr left, right;
        LCID lcid;
        ULONG flags;
        HRESULT expected;
    } cases[] = {
        {__LINE__, text(u"a"), text(u"b"), user, 0, VARCMP_LT},
        {__LINE__, text(u"b"), text(u"a"), user, 0, VARCMP_GT},
        {__LINE__, text(u"abc"), text(u"abc"), user, 0, VARCMP_EQ},
        {__LINE__, text(u"ab"), text(u"abc"), user, 0, VARCMP_LT},
        {__LINE__, text(u"abc"), text(u"ab"), user, 0, VARCMP_GT},
        {__LINE__, Bstr(), text(u""), user, 0, VARCMP_EQ},
        {__LINE__, Bstr(), Bstr(), user, 0, VARCMP_EQ},
        {__LINE__, Bstr(), text(u"a"), user, 0, VARCMP_LT},
        // A text of NUL characters alone sorts after the empty text: the length counts there.
        {__LINE__, Bstr(SysAllocStringByteLen("\0\0", 2)), text(u""), user, 0, VARCMP_GT},
        {__LINE__, Bstr(SysAllocStringByteLen("\0", 1)), Bstr(), user, 0, VARCMP_GT},
        {__LINE__, Bstr(SysAllocStringByteLen("\0\0", 2)), text(u""), bytes, 0, VARCMP_GT},
        // Case decides only between texts of the same letters, lower case first.
        {__LINE__, text(u"a"), text(u"A"), user, 0, VARCMP_LT},
        {__LINE__, text(u"A"), text(u"b"), user, 0, VARCMP_LT},
        {__LINE__, text(u"Ab"), text(u"aB"), user, 0, VARCMP_GT},
        {__LINE__, text(u"QObject"), text(u"qobject"), user, 0, VARCMP_GT},
        {__LINE__, text(u"QObject"), text(u"qobject"), user, NORM_IGNORECASE, VARCMP_EQ},
        {__LINE__, text(u"\u00e9t\u00e9"), text(u"\u00c9T\u00c9"), user, NORM_IGNORECASE, VARCMP_EQ},
        {__LINE__, text(u"\u0436"), text(u"\u0416"), user, NORM_IGNORECASE, VARCMP_EQ},
        {__LINE__, text(u"\u0436"), text(u"\u0416"), user, 0, VARCMP_LT},
        // NUL counts for nothing.
        {__LINE__, text(u"a"), Bstr(SysAllocStringLen(nulAfter, 2)), user, 0, VARCMP_EQ},
        {__LINE__, Bstr(SysAllocStringLen(nulB, 3)), Bstr(SysAllocStringLen(nulC, 3)), user, 0, VARCMP_LT},
        {__LINE__, Bstr(SysAllocStringLen(nulB, 3)), text(u"a"), user, 0, VARCMP_GT},
        {__LINE__, Bstr(SysAllocStringLen(nulB, 3)), text(u"ab"), user, 0, VARCMP_EQ},
        // Accents decide after the letters, before case; a combining accent is the precomposed one.
        {__LINE__, text(u"e"), text(u"\u00e9"), user, 0, VARCMP_LT},
        {__LINE__, text(u"\u00e9"), text(u"f"), user, 0, VARCMP_LT},
        {__LINE__, text(u"\u00e9a"), text(u"eb"), user, 0, VARCMP_LT},
        {__LINE__, text(u"\u00e9"), text(u"\u00e8"), user, 0, VARCMP_LT},
        {__LINE__, text(u"\u00e9"), text(u"E"), user, 0, VARCMP_GT},
        {__LINE__, text(u"\u00e9"), text(u"e\u0301"), user, 0, VARCMP_EQ},
        {__LINE__, text(u"r\u00e9sum\u00e9"), text(u"resume"), user, NORM_IGNORENONSPACE, VARCMP_EQ},
        {__LINE__, text(u"\u0141\u00f3d\u017a"), text(u"Lodz"), user, NORM_IGNORENONSPACE, VARCMP_EQ},
        {__LINE__, text(u"stra\u00dfe"), text(u"strasse"), user, 0, VARCMP_EQ},
        {__LINE__, text(u"\u00c6ble"), text(u"AEble"), user, 0, VARCMP_EQ},
        // Symbols, then digits, then letters; hyphens and apostrophes only when all else is equal.
        {__LINE__, text(u"!"), text(u"0"), user, 0, VARCMP_LT},
        {__LINE__, text(u"9"), text(u"a"), user, 0, VARCMP_LT},
        {__LINE__, text(u" z"), text(u"a"), user, 0, VARCMP_LT},
        {__LINE__, text(u"a_"), text(u"A["), user, NORM_IGNORECASE, VARCMP_GT},
        {__LINE__, text(u"a.b"), text(u"ab"), user, 0, VARCMP_LT},
        {__LINE__, text(u"a.b"), text(u"ab"), user, NORM_IGNORESYMBOLS, VARCMP_EQ},
        {__LINE__, text(u"coop"), text(u"co-op"), user, 0, VARCMP_LT},
        {__LINE__, text(u"co-op"), text(u"cop"), user, 0, VARCMP_LT},
        {__LINE__, text(u"it's"), text(u"its"), user, 0, VARCMP_GT},
        {__LINE__, text(u"co-op"), text(u"coop"), user, NORM_IGNORESYMBOLS, VARCMP_EQ},
        // Width, kana and kashida.
        {__LINE__, text(u"\uff21"), text(u"A"), user, 0, VARCMP_GT},
        {__LINE__, text(u"\uff21"), text(u"A"), user, NORM_IGNOREWIDTH, VARCMP_EQ},
        {__LINE__, text(u"\uff21"), text(u"a"), user, NORM_IGNORECASE, VARCMP_EQ},
        {__LINE__, text(u"\u3042"), text(u"\u30a2"), user, 0, VARCMP_LT},
        {__LINE__, text(u"\u3042"), text(u"\u30a2"), user, NORM_IGNOREKANATYPE, VARCMP_EQ},
        {__LINE__, text(u"\u0628\u0640\u0628"), text(u"\u0628\u0628"), user, 0, VARCMP_GT},
        {__LINE__, text(u"\u0628\u0640\u0628"), text(u"\u0628\u0628"), user, NORM_IGNOREKASHIDA, VARCMP_EQ},
        // An odd last byte counts.
        {__LINE__, withOddByte(u"ab", 'x'), withOddByte(u"ab", 'y'), user, 0, VARCMP_LT},
        {__LINE__, text(u"ab"), withOddByte(u"ab", 'x'), user, 0, VARCMP_LT},
        {__LINE__, withOddByte(u"ab", 'x'), withOddByte(u"ab", 'x'), user, 0, VARCMP_EQ},
        // Bytes: in the order memory holds them, a text that starts the other first.
        {__LINE__, text(u"a"), text(u"A"), bytes, 0, VARCMP_GT},
        {__LINE__, text(u"a"), Bstr(SysAllocStringLen(nulAfter, 2)), bytes, 0, VARCMP_LT},
        {__LINE__, text(u"\u0100"), text(u"\u00ff"), bytes, 0, VARCMP_LT},
        {__LINE__, withOddByte(u"ab", 'x'), withOddByte(u"ab", 'y'), bytes, 0, VARCMP_LT},
        {__LINE__, withOddByte(u"ab", 'y'), withOddByte(u"ab", 'x'), bytes, 0, VARCMP_GT},
        {__LINE__, text(u"ab"), withOddByte(u"ab", '\0'), bytes, 0, VARCMP_LT},
        {__LINE__, withOddByte(u"ab", 'x'), withOddByte(u"ab", 'x'), bytes, 0, VARCMP_EQ},
        {__LINE__, Bstr(), text(u""), bytes, 0, VARCMP_EQ},
        {__LINE__, Bstr(), text(u"a"), bytes, 0, VARCMP_LT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case at line " << c.line);
        EXPECT_EQ(VarBstrCmp(c.left.get(), c.right.get(), c.lcid, c.flags), c.expected);
        const HRESULT mirrored = c.expected == VARCMP_EQ ? VARCMP_EQ : VARCMP_LT + VARCMP_GT - c.expected;
        EXPECT_EQ(VarBstrCmp(c.right.get(), c.left.get(), c.lcid, c.flags), mirrored) << "swapped";
    }
}

TEST(Bstr, ConcatenationJoinsBytes)
{
    BSTR result = nullptr;
    Bstr ab(SysAllocString(u"ab"));
    const char16_t nul[] = u"\0z";
    Bstr withNul(SysAllocStringLen(nul, 2));
    ASSERT_EQ(VarBstrCat(ab.get(), withNul.get(), &result), S_OK);
    expectLayout(result, 8, u"ab\0z");
    SysFreeString(result);

    ASSERT_EQ(VarBstrCat(nullptr, nullptr, &result), S_OK);
    expectLayout(result, 0, nullptr);  // an empty string, not a null one
    SysFreeString(result);

    Bstr odd(SysAllocStringByteLen("xyz", 3));
    Bstr one(SysAllocStringByteLen("w", 1));
    ASSERT_EQ(VarBstrCat(odd.get(), one.get(), &result), S_OK);
    expectLayout(result, 4, "xyzw");
    SysFreeString(result);

    EXPECT_EQ(VarBstrCat(ab.get(), ab.get(), nullptr), E_INVALIDARG);
}

}  // namespace
