// Comparisons, searches and the wildcard match.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "oleauto.h"
#include "textcompare.h"

namespace test_textcompare {

// Reduces a comparison to -1, 0 or 1, since only the sign of CompareNoCase is checked;
// CompareOrdinal is expected to return exactly those values.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(TextCompare, OrderAndEquality)
{
    // Null compares equal to an empty string and below any other text. Ordinal order puts "ABC"
    // before "abc", and u"\xFFFF" sorts above 'a', so code units compare as unsigned values.
    const struct {
        const char16_t* a;
        const char16_t* b;
        int noCase;
        int ordinal;
    } cases[] = {
        {u"ABC", u"abc", 0, -1},  {u"a", u"b", -1, -1},        {u"b", u"a", 1, 1},
        {nullptr, u"", 0, 0},     {nullptr, u"x", -1, -1},     {u"ab", u"abc", -1, -1},
        {u"\xFFFF", u"a", 1, 1},  {u"\u00c9", u"\u00e9", -1, -1},  // only ASCII letters fold
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(Sign(CompareNoCase(c.a, c.b)), c.noCase);
        // Each pair is checked in both orders, so swapping the arguments must flip the sign.
        EXPECT_EQ(Sign(CompareNoCase(c.b, c.a)), -c.noCase);
        EXPECT_EQ(CompareOrdinal(c.a, c.b), c.ordinal);
        EXPECT_EQ(CompareOrdinal(c.b, c.a), -c.ordinal);
    }

    // As the order of a sorted container: null first, case ignored.
    BSTR keys[] = {SysAllocString(u"b"), nullptr, SysAllocString(u"Abc"), SysAllocString(u"aBC")};
    // BstrLessNoCase compares pointers to BSTRs. stable_sort keeps "Abc" before "aBC" because
    // neither is less than the other.
    std::vector<BSTR*> order = {&keys[0], &keys[1], &keys[2], &keys[3]};
    std::stable_sort(order.begin(), order.end(), BstrLessNoCase);
    EXPECT_EQ(order, (std::vector<BSTR*>{&keys[1], &keys[2], &keys[3], &keys[0]}));
    // Equal keys are not less in either order, and null is not less than itself, as a sorted
    // container needs.
    EXPECT_FALSE(BstrLessNoCase(&keys[2], &keys[3]));
    EXPECT_FALSE(BstrLessNoCase(&keys[3], &keys[2]));
    EXPECT_FALSE(BstrLessNoCase(&keys[1], &keys[1]));
    for (BSTR key : keys)
        SysFreeString(key);
}

TEST(TextCompare, LengthsAndSearches)
{
    // GetBstrLength uses the stored length (3), while GetTextLength stops at the first null (1).
    BSTR embedded = SysAllocStringLen(u"a\0b", 3);
    EXPECT_EQ(GetBstrLength(embedded), 3u);
    EXPECT_EQ(GetBstrLength(nullptr), 0u);
    EXPECT_EQ(GetTextLength(embedded), 1u);
    EXPECT_EQ(GetTextLength(nullptr), 0u);
    SysFreeString(embedded);

    EXPECT_TRUE(StartsWith(u"abc", u"ab"));
    EXPECT_FALSE(StartsWith(u"abc", u"bc"));
    // Null and empty act alike: every text starts and ends with them. EndsWith compares with case.
    EXPECT_TRUE(StartsWith(u"abc", u""));
    EXPECT_TRUE(StartsWith(nullptr, nullptr));
    EXPECT_FALSE(StartsWith(u"ab", u"abc"));
    EXPECT_TRUE(EndsWith(u"abc", u"bc"));
    EXPECT_FALSE(EndsWith(u"bc", u"abc"));
    EXPECT_FALSE(EndsWith(u"abc", u"BC"));
    EXPECT_TRUE(EndsWith(u"abc", nullptr));
    // The index of the last '.' in "a.b.c" is 3; no match or a null text gives -1.
    EXPECT_EQ(LastIndexOf(u"a.b.c", u'.'), 3);
    EXPECT_EQ(LastIndexOf(u"abc", u'.'), -1);
    EXPECT_EQ(LastIndexOf(nullptr, u'.'), -1);
}

TEST(Wildcard, Matches)
{
    // '*' matches any run, '?' exactly one character, and "**" one literal '*': "***" is a literal
    // star then any run, so it matches "*abc" but not "abc". A null pattern matches only empty
    // text, and matching is case-sensitive.
    const struct {
        const char16_t* pattern;
        const char16_t* text;
        bool matches;
    } cases[] = {
        {u"a*c", u"abc", true},      {u"a*c", u"ac", true},     {u"a*c", u"abbbc", true},
        {u"a*c", u"abcd", false},    {u"a?c", u"ac", false},    {u"a?c", u"abc", true},
        {u"a**b", u"a*b", true},     {u"a**b", u"axb", false},  {u"a**b*c", u"a*bxc", true},
        {u"a**b*c", u"a*bc", true},  {u"*", u"", true},         {u"*", u"anything", true},
        {nullptr, u"", true},        {nullptr, u"a", false},    {u"", nullptr, true},
        {u"abc", u"ABC", false},     {u"*x*y", u"axbxcy", true}, {u"*x*y", u"axbxc", false},
        {u"***", u"*abc", true},     {u"***", u"abc", false},   {u"?*", u"", false},
        {u"*a", u"aaa", true},       {u"a*a*a", u"aa", false},  {u"**", u"*", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(MatchWildcard(c.pattern, c.text), c.matches);
    }
}

// Many stars against a long text that nearly matches: a match that backtracked through every star would
// not finish; this one answers at once.
TEST(Wildcard, ManyStarsOnALongText)
{
    // Forty "*a" followed by "*b", tried against 20000 'a's without and then with a final 'b'.
    std::u16string pattern;
    for (int i = 0; i < 40; ++i)
        pattern += u"*a";
    pattern += u"*b";
    const std::u16string text(20000, u'a');
    EXPECT_FALSE(MatchWildcard(pattern.c_str(), text.c_str()));
    EXPECT_TRUE(MatchWildcard(pattern.c_str(), (text + u'b').c_str()));
}

}  // namespace
