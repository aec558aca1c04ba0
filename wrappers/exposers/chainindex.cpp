// Probes of the generated chain tables. A name's key is its WindowKey with letters folded, so that
// hashing it costs the same for every name; only a slot with the same key and length is compared in full.
//
// A name is compared four code units (one 64-bit word) at a time, and a word that matches exactly needs
// nothing more. Member names are ASCII, so a word with a unit above 0x7F matches no member's, and the
// ASCII letters of a word fold to lower case all at once: each unit gets 0x80 - 'A' and 0x80 - 'Z' - 1
// added in its own 16 bits, which no carry leaves, and bit 7 of the two sums tells whether the unit is at
// least 'A' and whether it is above 'Z'.
#include "exposers/chainindex.h"

#include "dispatch/module_typelib.h"
#include "exposers/windowkey.h"
#include "textlength.h"

namespace {

constexpr uint64_t kUnits = 0x0001000100010001ull;  // 1 in each unit of a word
constexpr uint64_t kAboveAscii = 0xFF80ull * kUnits;

// A word of ASCII units with its letters in lower case. Another word gives some other value, which
// serves as a key but never compares equal to a member name's word.
__attribute__((always_inline)) inline uint64_t FoldAscii(uint64_t word)
{
    const uint64_t fromA = word + (0x80 - u'A') * kUnits;
    const uint64_t pastZ = word + (0x80 - u'Z' - 1) * kUnits;
    return word | ((fromA & ~pastZ & 0x80 * kUnits) >> 2);
}

// Whether a word of a caller's name equals a word of a member name with letters folded.
__attribute__((always_inline)) inline bool SameFoldedWord(uint64_t word, uint64_t member)
{
    return word == member || ((word & kAboveAscii) == 0 && FoldAscii(word) == FoldAscii(member));
}

// Whether a name equals a member name of the same length with letters folded.
bool SameFoldedName(const char16_t* name, const char16_t* member, size_t length)
{
    const size_t whole = length / 4;
    for (size_t w = 0; w < whole; ++w) {
        if (!SameFoldedWord(TextWord(name + 4 * w), TextWord(member + 4 * w)))
            return false;
    }
    return SameFoldedWord(PartialTextWord(name + 4 * whole, length % 4),
                          PartialTextWord(member + 4 * whole, length % 4));
}

}  // namespace

uint32_t ChainNameKey(const char16_t* name, size_t length)
{
    return WindowKey(name, length, [](uint64_t word) { return FoldAscii(word); });
}

bool WrapperChainIndex::FindName(const char16_t* name, uint32_t* wrapper, DISPID* id) const
{
    const size_t length = TextLength(name);
    if (length > UINT8_MAX)
        return false;  // longer than any member name
    const uint32_t key = ChainNameKey(name, length);
    for (uint32_t k = 0;; ++k) {
        const ChainNameSlot& slot = nameSlots[StaticHashProbe(key, k, nameMask)];
        if (slot.func == 0)
            return false;
        if (slot.key != key || slot.length != length)
            continue;
        const StaticFunc& func = kWrappersTypeLib.funcs[slot.func - 1];
        if (SameFoldedName(name, kWrappersTypeLib.strings + func.name, length)) {
            *wrapper = slot.wrapper;
            *id = func.memid;
            return true;
        }
    }
}

bool WrapperChainIndex::FindId(DISPID id, uint32_t* wrapper) const
{
    const uint32_t hash = StaticIdHash(id);
    for (uint32_t k = 0;; ++k) {
        const ChainIdSlot& slot = idSlots[StaticHashProbe(hash, k, idMask)];
        if (slot.wrapper == 0)
            return false;
        if (slot.id == id) {
            *wrapper = slot.wrapper - 1;
            return true;
        }
    }
}
