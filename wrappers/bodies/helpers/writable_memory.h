// Whether the members may write into memory that a box stands on. A "QChar" box can stand on a character
// of a string's buffer (the pointer members of the string wrapper hand those out), and the buffer of the
// shared empty string or of a string literal lies in read-only memory, where a write would fault.
// Threading: answers how the memory was mapped when asked; another thread may change that at any time.
#pragma once

#include <cstddef>

namespace rkw {

// True when [address, address + size) lies in committed memory that is mapped writable.
bool WritableMemory(const void* address, std::size_t size);

}  // namespace rkw
