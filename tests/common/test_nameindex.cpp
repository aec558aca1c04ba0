// The name index of the type-information member tables: every name added is found with its DISPID and
// no other text is, through every growth of the table, for names that share a hash, and after a clear.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "nameindex.h"

namespace test_nameindex {

using rkInprocHook::CNameIndex;

DISPID Lookup(const CNameIndex& index, const std::u16string& name)
{
    DISPID dispid = DISPID_UNKNOWN;
    return index.Find(name, CNameIndex::Hash(name), &dispid) ? dispid : DISPID_UNKNOWN;
}

void Add(CNameIndex& index, const std::u16string& name, DISPID dispid)
{
    index.Reserve();
    index.Add(std::u16string(name), dispid);
}

TEST(NameIndex, FindsExactlyTheNamesAdded)
{
    // Member names of a large class, the empty name, a long one, and two names with one FNV-1a hash.
    std::vector<std::u16string> names = {u"", u"H67", u"WTAA", std::u16string(300, u'X'), u"SETENABLED"};
    for (int i = 0; i < 200; ++i)
        names.push_back(u"SLOT" + std::u16string(1, char16_t(u'A' + i % 26)) + std::u16string(i / 26 + 1, u'_'));
    ASSERT_EQ(CNameIndex::Hash(u"H67"), CNameIndex::Hash(u"WTAA"));

    CNameIndex index;
    std::map<std::u16string, DISPID> expected;
    for (const std::u16string& name : names) {
        EXPECT_EQ(DISPID_UNKNOWN, Lookup(index, name));
        const DISPID dispid = 0x0F000100 + static_cast<DISPID>(expected.size());
        Add(index, name, dispid);
        expected.emplace(name, dispid);
        for (const auto& [known, id] : expected) {  // after every growth as well
            EXPECT_EQ(id, Lookup(index, known));
            EXPECT_EQ(DISPID_UNKNOWN, Lookup(index, known + u"Z"));
        }
    }
    // A lookup compares the text, not only the hash, and the case as given.
    EXPECT_EQ(DISPID_UNKNOWN, Lookup(index, u"setenabled"));
    DISPID dispid = DISPID_UNKNOWN;
    EXPECT_FALSE(index.Find(u"WTAB", CNameIndex::Hash(u"WTAA"), &dispid));
}

TEST(NameIndex, TheFirstDispidOfANameStaysAndClearForgetsEverything)
{
    CNameIndex index;
    Add(index, u"TEXT", 7);
    Add(index, u"TEXT", 8);
    EXPECT_EQ(7, Lookup(index, u"TEXT"));

    index.Clear();
    EXPECT_EQ(DISPID_UNKNOWN, Lookup(index, u"TEXT"));
    Add(index, u"TEXT", 9);
    EXPECT_EQ(9, Lookup(index, u"TEXT"));
}

}  // namespace
