// Conversions between the UTF-16 text of COM and the UTF-8 text of Linux, file names and Qt.
// Ill-formed input never fails: each ill-formed sequence (a lone surrogate, a stray or truncated UTF-8
// sequence, an overlong or out-of-range encoding) becomes one U+FFFD. Thread-safe; no state.
#pragma once

#include <string>
#include <string_view>

#include "wintypes.h"

PLATFORM_API std::u16string Utf8ToUtf16(std::string_view text);
PLATFORM_API std::string Utf16ToUtf8(std::u16string_view text);
