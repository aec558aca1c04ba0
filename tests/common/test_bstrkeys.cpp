// BSTR keys: the order and hash that tables keyed by BSTR use.
#include <gtest/gtest.h>

#include "bstrkeys.h"
#include "oleauto.h"

namespace test_bstrkeys {

using namespace rkInprocHook;

struct OwnedBstr {
    explicit OwnedBstr(const char16_t* text, UINT length) : value(SysAllocStringLen(text, length)) {}
    ~OwnedBstr() { SysFreeString(value); }
    BSTR value;
};

TEST(BstrKeys, OrderByCodeUnitThenLength)
{
    OwnedBstr empty(u"", 0), a(u"a", 1), b(u"b", 1), ab(u"ab", 2), upperA(u"A", 1), high(u"\xFFFF", 1),
        embedded(u"a\0b", 3), a2(u"a", 1);
    const struct {
        BSTR left;
        BSTR right;
        int sign;
    } cases[] = {
        {nullptr, nullptr, 0},   {nullptr, empty.value, -1}, {empty.value, a.value, -1},
        {a.value, a2.value, 0},  {a.value, b.value, -1},     {a.value, ab.value, -1},
        {upperA.value, a.value, -1},  // exact: upper case sorts by its code unit
        {high.value, b.value, 1},     // code units are unsigned
        {a.value, embedded.value, -1}, {embedded.value, ab.value, -1},  // a NUL inside counts
    };
    for (const auto& c : cases) {
        const int forward = CompareBstr(c.left, c.right), backward = CompareBstr(c.right, c.left);
        EXPECT_EQ((forward > 0) - (forward < 0), c.sign);
        EXPECT_EQ((backward > 0) - (backward < 0), -c.sign);
    }
    EXPECT_EQ(CompareBstr(a.value, a.value), 0);
}

TEST(BstrKeys, HashIsThirtyOneFold)
{
    OwnedBstr abc(u"abc", 3), embedded(u"a\0", 2);
    EXPECT_EQ(HashBstr(nullptr), 0u);
    EXPECT_EQ(HashBstr(abc.value), size_t((97 * 31 + 98) * 31 + 99));
    EXPECT_EQ(HashBstr(embedded.value), size_t(97 * 31));
}

}  // namespace
