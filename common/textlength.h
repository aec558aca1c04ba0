// The length of a NUL-terminated UTF-16 text that a caller passed, measured sixteen bytes at a step where
// the processor allows, for lookups whose cost should depend as little as possible on the text's length.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The number of code units before the terminator. With SSE2 it reads whole aligned 16-byte blocks: such a
// block never crosses a page, so the bytes around the text that it also reads are always mapped. They are
// not the text's own (they may lie in a freed heap block, or be written by another thread meanwhile) and
// their values are never used, which is why neither the address nor the thread sanitizer is asked to check
// this function.
__attribute__((no_sanitize_address, no_sanitize_thread)) inline size_t TextLength(const char16_t* text)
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
