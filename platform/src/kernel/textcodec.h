// The text codecs behind textconv.h and the Win32 conversion calls: UTF-8 and Latin-1, the ANSI code page
// of this platform (Qt 4's default narrow encoding). Internal to the platform library; no state.
#pragma once

#include <string>
#include <string_view>

namespace rk {

// Appends the conversion of `in` to `out`. With `strict`, stops at the first ill-formed sequence and
// returns false; otherwise replaces each one with U+FFFD (UTF-16) or EF BF BD (UTF-8) and returns whether
// the input was well formed.
bool DecodeUtf8(std::string_view in, std::u16string& out, bool strict);
bool EncodeUtf8(std::u16string_view in, std::string& out, bool strict);

// Latin-1 maps byte n to U+00nn. Encoding turns each code point above U+00FF (a surrogate pair counts as
// one) into `fallback` and returns whether that happened.
std::u16string Latin1ToUtf16(std::string_view in);
bool Utf16ToLatin1(std::u16string_view in, std::string& out, char fallback = '?');

}  // namespace rk
