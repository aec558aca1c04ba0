// printf-style formatting of UTF-16 format texts, with the wide-format conventions that the trace and
// message texts of this system are written in: "%s" takes a UTF-16 string, "%S" and "%hs" a narrow
// (Latin-1) one, "%c" a UTF-16 unit, "%p" prints the pointer as upper-case hexadecimal with leading
// zeros (16 digits on x86-64, 8 on i386). Flags, width, precision (also "*") and the length modifiers
// h, hh, l, ll, I, I32, I64, z, j, t, L are understood; integer arguments take the C types of the
// compiler in use. Stateless and thread-safe.
#pragma once

#include <cstdarg>
#include <string>

#include "wintypes.h"

// Appends the formatted text to `out`. False for a format the rules above do not cover (an unknown
// conversion, "%n", a directive cut off by the end of the format); `out` then holds what was formatted
// before it.
bool FormatWideV(std::u16string& out, LPCWSTR format, va_list args);
bool FormatWide(std::u16string& out, LPCWSTR format, ...);
