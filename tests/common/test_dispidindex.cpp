// The DISPID index of the type-information member tables: every key added is found with its position
// and no other key is, whatever the keys' spread, through every growth of the table and after a clear.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "dispidindex.h"

namespace test_dispidindex {

using rkInprocHook::CDispidIndex;

// Keys whose Fibonacci home in a 16-slot table is the same, so they share one probe run there.
std::vector<DISPID> SameHomeKeys(size_t count)
{
    std::vector<DISPID> keys;
    for (uint32_t key = 1; keys.size() < count; ++key) {
        if (((key * 0x9E3779B9u) >> 28) == 5)
            keys.push_back(static_cast<DISPID>(key));
    }
    return keys;
}

// count keys from first on, step apart, wrapping around the 32 bits.
std::vector<DISPID> Sequence(DISPID first, int count, int step)
{
    std::vector<DISPID> keys;
    uint32_t key = static_cast<uint32_t>(first);
    for (int i = 0; i < count; ++i, key += static_cast<uint32_t>(step))
        keys.push_back(static_cast<DISPID>(key));
    return keys;
}

void ExpectIndexHolds(const CDispidIndex& index, const std::map<DISPID, UINT>& expected)
{
    for (const auto& [key, position] : expected) {
        EXPECT_EQ(position, index.Find(key)) << "key " << key;
        const auto wrapped = [](uint32_t bits) { return static_cast<DISPID>(bits); };
        const uint32_t bits = static_cast<uint32_t>(key);
        for (const DISPID near : {wrapped(bits - 1), wrapped(bits + 1), wrapped(bits ^ 0x80000000u)}) {
            if (expected.count(near) == 0) {
                EXPECT_EQ(CDispidIndex::kAbsent, index.Find(near)) << "key " << near;
            }
        }
    }
}

TEST(DispidIndex, FindsExactlyTheKeysAdded)
{
    const struct {
        const char* what;
        std::vector<DISPID> keys;
    } cases[] = {
        {"a type's consecutive DISPIDs", Sequence(0x0F000001, 300, 1)},
        {"given DISPIDs at the ends of the range and the special ones",
         {0, -1, -4, -5, INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX - 1, 1, 0x60020000}},
        {"keys that differ only in their top bits", Sequence(7, 40, 1 << 26)},
        {"keys sharing one home slot", SameHomeKeys(60)},
        {"descending keys", Sequence(0x0F0000FF, 100, -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDispidIndex index;
        std::map<DISPID, UINT> expected;
        for (const DISPID key : c.keys)
            EXPECT_EQ(CDispidIndex::kAbsent, index.Find(key)) << "key " << key;
        for (const DISPID key : c.keys) {
            const UINT position = static_cast<UINT>(expected.size()) * 3;
            index.Reserve();
            index.Add(key, position);
            expected.emplace(key, position);
            ExpectIndexHolds(index, expected);  // after every growth as well
        }
    }
}

TEST(DispidIndex, ClearForgetsEveryKeyAndTakesNewOnes)
{
    CDispidIndex index;
    for (const DISPID key : Sequence(100, 50, 1)) {
        index.Reserve();
        index.Add(key, static_cast<UINT>(key));
    }
    index.Clear();
    for (const DISPID key : Sequence(100, 50, 1))
        EXPECT_EQ(CDispidIndex::kAbsent, index.Find(key));

    index.Reserve();
    index.Add(120, 9);
    EXPECT_EQ(9u, index.Find(120));
    EXPECT_EQ(CDispidIndex::kAbsent, index.Find(121));
}

}  // namespace
