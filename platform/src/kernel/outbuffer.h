// Copying text out to a caller's buffer by the common Win32 rule. Internal to the platform library.
#pragma once

#include <algorithm>
#include <string_view>

#include "kernel.h"

namespace rk {

// When the text and its NUL fit in `size` characters, copies them and returns the length without the
// NUL; otherwise leaves the buffer untouched and returns the size needed, NUL included. A null buffer
// counts as size 0.
template <class Char>
DWORD CopyOrMeasure(std::basic_string_view<Char> text, Char* buffer, DWORD size)
{
    if (!buffer || text.size() >= size)
        return static_cast<DWORD>(text.size() + 1);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = Char();
    return static_cast<DWORD>(text.size());
}

}  // namespace rk
