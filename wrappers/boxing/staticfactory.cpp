// The factory finds a name by one probe of a hash table whose key reads a fixed number of code units,
// then one comparison of the whole name with the row's: measuring the name and comparing it are the only
// costs that grow with its length, and both go sixteen bytes at a step where the processor allows.
#include "boxing/staticfactory.h"

#include <cstdint>
#include <cstring>

#include "boxing/factory_index.h"
#include "statictypelib.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Pointer values below this are resource numbers, not strings.
constexpr uintptr_t kFirstStringAddress = 0x10000;

// The number of code units before the terminator. With SSE2 it reads whole aligned 16-byte blocks: such a
// block never crosses a page, so the bytes around the text that it also reads are always mapped. They are
// not the text's own, which is why the address sanitizer is not asked to check this function.
__attribute__((no_sanitize_address)) size_t TextLength(const char16_t* text)
{
#if defined(__SSE2__)
    const uintptr_t address = reinterpret_cast<uintptr_t>(text);
    if (address % sizeof(char16_t) == 0) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i* block = reinterpret_cast<const __m128i*>(address & ~uintptr_t(15));
        // Bytes of the first block before the text do not count.
        unsigned zeros = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_load_si128(block), zero)) & (~0u << (address & 15));
        while (zeros == 0)
            zeros = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_load_si128(++block), zero));
        const uintptr_t end = reinterpret_cast<uintptr_t>(block) + static_cast<unsigned>(__builtin_ctz(zeros));
        return (end - address) / sizeof(char16_t);
    }
#endif
    size_t length = 0;
    while (text[length])
        ++length;
    return length;
}

uint64_t Window(const char16_t* units)
{
    uint64_t word = 0;
    for (unsigned k = 0; k < 4; ++k)
        word |= static_cast<uint64_t>(units[k]) << (16 * k);
    return word;
}

uint64_t Mix(uint64_t state, uint64_t word) { return (state ^ word) * kStaticHashMultiplier; }

}  // namespace

uint32_t FactoryNameKey(const char16_t* name, size_t length)
{
    uint64_t state = Mix(0, length);
    if (length < 4) {
        uint64_t word = 0;
        for (size_t k = 0; k < length; ++k)
            word |= static_cast<uint64_t>(name[k]) << (16 * k);
        state = Mix(state, word);
    } else {
        state = Mix(Mix(Mix(state, Window(name)), Window(name + length - 4)), Window(name + length / 2 - 2));
    }
    return static_cast<uint32_t>(state >> 32);
}

const WrapperFactoryEntry* FindWrapperFactoryEntry(LPCWSTR typeName)
{
    if (reinterpret_cast<uintptr_t>(typeName) < kFirstStringAddress)
        return nullptr;
    const size_t length = TextLength(typeName);
    const uint32_t key = FactoryNameKey(typeName, length);
    for (uint32_t k = 0;; ++k) {
        const uint16_t slot = kWrapperFactoryByKey[StaticHashProbe(key, k, kWrapperFactoryKeyMask)];
        if (slot == 0)
            return nullptr;
        const WrapperFactoryEntry& entry = kWrapperFactory[slot - 1];
        if (kWrapperFactoryKeys[slot - 1] == key && entry.nameLength == length &&
            std::memcmp(FactoryName(entry), typeName, length * sizeof(char16_t)) == 0)
            return &entry;
    }
}
