// Null-safe comparisons, lengths and searches on UTF-16 text, and a wildcard match. A null text counts as
// the empty text throughout. Stateless and thread-safe.
#pragma once

#include <cstddef>

#include "wintypes.h"

// Negative, 0 or positive; ASCII letters compare without regard to case (the C locale's folding).
int CompareNoCase(LPCWSTR a, LPCWSTR b);
// -1, 0 or 1 by the code units as unsigned 16-bit numbers.
int CompareOrdinal(LPCWSTR a, LPCWSTR b);
// The order of containers keyed by BSTR: null before everything else, then CompareNoCase.
bool BstrLessNoCase(const BSTR* a, const BSTR* b);

UINT GetBstrLength(BSTR text);
size_t GetTextLength(LPCWSTR text);
// An empty prefix or suffix always matches; the comparison is exact.
bool StartsWith(LPCWSTR text, LPCWSTR prefix);
bool EndsWith(LPCWSTR text, LPCWSTR suffix);
// The index of the last occurrence, -1 when there is none (the terminator itself is found at the end).
int LastIndexOf(LPCWSTR text, char16_t character);

// Whether the whole text matches the pattern: "*" stands for any run of characters (none included),
// "?" for any one character, "**" for one literal "*"; every other character matches itself, case
// counting. Time grows with the product of the two lengths at most, however many stars there are.
bool MatchWildcard(LPCWSTR pattern, LPCWSTR text);
