// CComBSTR: each wrapper owns its own string, copies keep every character (embedded nulls too), and
// hand-overs move the very same allocation.
#include <gtest/gtest.h>

#include <string>

#include "atl/atlbase.h"
#include "support/atl_test_module.h"

namespace test_atl_bstr {

std::u16string Text(BSTR s) { return std::u16string(s, SysStringLen(s)); }

const std::u16string kWithNull(u"ab\0cd", 5);

TEST(ComBSTR, ConstructionFromTextAndNull)
{
    CComBSTR text(u"hello");
    EXPECT_EQ(Text(text), u"hello");
    EXPECT_EQ(text.Length(), 5u);
    CComBSTR none(static_cast<LPCOLESTR>(nullptr));
    EXPECT_EQ(none.m_str, nullptr);
    EXPECT_EQ(none.Length(), 0u);
    EXPECT_EQ(CComBSTR().m_str, nullptr);
}

TEST(ComBSTR, CopiesOwnSeparateStringsWithEveryCharacter)
{
    CComBSTR original;
    original.Attach(SysAllocStringLen(kWithNull.data(), 5));
    CComBSTR copy(original);
    EXPECT_NE(copy.m_str, original.m_str);
    EXPECT_EQ(Text(copy), kWithNull);

    CComBSTR assigned(u"old");
    assigned = original;
    EXPECT_NE(assigned.m_str, original.m_str);
    EXPECT_EQ(Text(assigned), kWithNull);
    CComBSTR& alias = assigned;
    assigned = alias;
    EXPECT_EQ(Text(assigned), kWithNull);

    BSTR raw = original.Copy();
    EXPECT_NE(raw, original.m_str);
    EXPECT_EQ(Text(raw), kWithNull);
    SysFreeString(raw);

    BSTR out = nullptr;
    EXPECT_EQ(original.CopyTo(&out), S_OK);
    EXPECT_EQ(Text(out), kWithNull);
    SysFreeString(out);
    EXPECT_EQ(original.CopyTo(nullptr), E_POINTER);
    EXPECT_EQ(CComBSTR().Copy(), nullptr);
}

TEST(ComBSTR, HandOversMoveTheSameAllocation)
{
    CComBSTR a(u"value");
    BSTR allocation = a;
    CComBSTR b(std::move(a));
    EXPECT_EQ(b.m_str, allocation);
    EXPECT_EQ(a.m_str, nullptr);

    CComBSTR c;
    c = std::move(b);
    EXPECT_EQ(c.m_str, allocation);
    EXPECT_EQ(b.m_str, nullptr);

    BSTR detached = c.Detach();
    EXPECT_EQ(detached, allocation);
    EXPECT_EQ(c.m_str, nullptr);
    c.Attach(detached);
    EXPECT_EQ(c.m_str, allocation);
    c.Attach(c.m_str);  // attaching what it already owns must not free it
    EXPECT_EQ(Text(c), u"value");
}

TEST(ComBSTR, OutParameterFillsTheWrapper)
{
    CComBSTR out;
    BSTR* slot = &out;
    *slot = SysAllocString(u"filled");
    EXPECT_EQ(Text(out), u"filled");
}

TEST(ComBSTR, AppendJoinsAndKeepsEmbeddedNulls)
{
    CComBSTR s(u"ab");
    EXPECT_EQ(s.Append(u"cd"), S_OK);
    EXPECT_EQ(Text(s), u"abcd");
    EXPECT_EQ(s.Append(u"xyz", 1), S_OK);
    EXPECT_EQ(Text(s), u"abcdx");
    EXPECT_EQ(s.Append(static_cast<LPCOLESTR>(nullptr)), S_OK);
    EXPECT_EQ(s.Append(u"", 0), S_OK);
    EXPECT_EQ(Text(s), u"abcdx");

    CComBSTR withNull;
    withNull.Attach(SysAllocStringLen(kWithNull.data(), 5));
    CComBSTR joined;
    EXPECT_EQ(joined.Append(withNull), S_OK);
    EXPECT_EQ(joined.Append(withNull), S_OK);
    EXPECT_EQ(Text(joined), kWithNull + kWithNull);

    EXPECT_EQ(s.Append(s), S_OK);  // appending itself reads the old text before replacing it
    EXPECT_EQ(Text(s), u"abcdxabcdx");
}

TEST(ComBSTR, AppendRejectsBadArgumentsAndLeavesTheString)
{
    CComBSTR s(u"keep");
    EXPECT_EQ(s.Append(u"x", -1), E_INVALIDARG);
    EXPECT_EQ(s.Append(nullptr, 3), E_INVALIDARG);
    EXPECT_EQ(Text(s), u"keep");
}

}  // namespace
