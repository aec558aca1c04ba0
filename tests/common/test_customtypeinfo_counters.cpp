// The process-wide DISPID and HREFTYPE counters, as a fresh process sees them. This program holds this one
// test only, so no other type info has drawn from the counters before it.
#include <gtest/gtest.h>

#include "common/customtypeinfo_fixture.h"

TEST(CustomTypeInfoCounters, StartAboveTheirBaseAndGrowByOneAcrossTypeInfos)
{
    const FUNCDESC method = MakeFuncDesc(INVOKE_FUNC);
    DISPID first = 0, second = 0, third = 0;
    auto base = CTestTypeInfo::Create(u"Base", [&](CTestTypeInfo& ti) {
        first = ti.Add(u"a", method);
        second = ti.Add(u"b", method);
        return S_OK;
    });
    auto derived = CTestTypeInfo::Create(u"Derived", [&](CTestTypeInfo& ti) {
        third = ti.Add(u"c", method);
        HRESULT hr = ti.AddImplementedType(base);
        return FAILED(hr) ? hr : ti.AddImplementedType(base);  // the same base again keeps its HREFTYPE
    });
    auto other = CTestTypeInfo::Create(u"Other", [&](CTestTypeInfo& ti) { return ti.AddImplementedType(base); });
    ASSERT_TRUE(base && derived && other);

    // Members are numbered when a type info is built, on its first use.
    EXPECT_EQ(base->DispidOf(u"a"), 0x0F000001);
    EXPECT_EQ(derived->DispidOf(u"c"), 0x0F000003);
    EXPECT_EQ(first, 0x0F000001);
    EXPECT_EQ(second, 0x0F000002);
    EXPECT_EQ(third, 0x0F000003);

    HREFTYPE ref0 = 0, ref1 = 0, otherRef = 0;
    ASSERT_EQ(derived->GetRefTypeOfImplType(0, &ref0), S_OK);
    ASSERT_EQ(derived->GetRefTypeOfImplType(1, &ref1), S_OK);
    ASSERT_EQ(other->GetRefTypeOfImplType(0, &otherRef), S_OK);
    EXPECT_EQ(ref0, 0x0A000001u);
    EXPECT_EQ(ref1, ref0);
    EXPECT_EQ(otherRef, 0x0A000002u);  // per type info, but drawn from the one process-wide counter
}
