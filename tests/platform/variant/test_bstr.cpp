// BSTR storage (length prefix, terminator, embedded NULs, odd byte lengths), reallocation, comparison
// and concatenation.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "oleauto.h"

namespace {

struct BstrFree {
    void operator()(OLECHAR* b) const { SysFreeString(b); }
};
using Bstr = std::unique_ptr<OLECHAR, BstrFree>;

uint32_t prefixOf(BSTR b) { return reinterpret_cast<const uint32_t*>(b)[-1]; }

// Hosts read the 4-byte prefix directly, and C code reads up to the NUL character after the text.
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
    EXPECT_EQ(raw[bytes + 1], 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 8, 0u) << "text is 8-byte aligned";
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

TEST(Bstr, CompareOrdersCodeUnitsAndFoldsCaseOnRequest)
{
    const char16_t nulB[] = u"a\0b";
    const char16_t nulC[] = u"a\0c";
    struct Case {
        int line;
        Bstr left, right;
        ULONG flags;
        HRESULT expected;
    } cases[] = {
        {__LINE__, Bstr(SysAllocString(u"a")), Bstr(SysAllocString(u"b")), 0, VARCMP_LT},
        {__LINE__, Bstr(SysAllocString(u"b")), Bstr(SysAllocString(u"a")), 0, VARCMP_GT},
        {__LINE__, Bstr(SysAllocString(u"abc")), Bstr(SysAllocString(u"abc")), 0, VARCMP_EQ},
        {__LINE__, Bstr(SysAllocString(u"ab")), Bstr(SysAllocString(u"abc")), 0, VARCMP_LT},
        {__LINE__, Bstr(SysAllocString(u"abc")), Bstr(SysAllocString(u"ab")), 0, VARCMP_GT},
        {__LINE__, Bstr(), Bstr(SysAllocString(u"")), 0, VARCMP_EQ},
        {__LINE__, Bstr(), Bstr(), 0, VARCMP_EQ},
        {__LINE__, Bstr(), Bstr(SysAllocString(u"a")), 0, VARCMP_LT},
        {__LINE__, Bstr(SysAllocString(u"QObject")), Bstr(SysAllocString(u"qobject")), 0, VARCMP_LT},
        {__LINE__, Bstr(SysAllocString(u"QObject")), Bstr(SysAllocString(u"qobject")), NORM_IGNORECASE,
         VARCMP_EQ},
        {__LINE__, Bstr(SysAllocString(u"\u00e9t\u00e9")), Bstr(SysAllocString(u"\u00c9T\u00c9")),
         NORM_IGNORECASE, VARCMP_EQ},
        {__LINE__, Bstr(SysAllocString(u"\u0436")), Bstr(SysAllocString(u"\u0416")), NORM_IGNORECASE,
         VARCMP_EQ},
        {__LINE__, Bstr(SysAllocString(u"a_")), Bstr(SysAllocString(u"A[")), NORM_IGNORECASE, VARCMP_GT},
        {__LINE__, Bstr(SysAllocStringLen(nulB, 3)), Bstr(SysAllocStringLen(nulC, 3)), 0, VARCMP_LT},
        {__LINE__, Bstr(SysAllocStringLen(nulB, 3)), Bstr(SysAllocString(u"a")), 0, VARCMP_GT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case at line " << c.line);
        EXPECT_EQ(VarBstrCmp(c.left.get(), c.right.get(), LOCALE_USER_DEFAULT, c.flags), c.expected);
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
