// BSTRs as keys of ordered and hashed tables: compared and hashed code unit by code unit over their whole
// length (SysStringLen), so embedded NULs count and a null BSTR is a key of its own. Stateless and
// thread-safe.
#pragma once

#include <cstddef>

#include "wintypes.h"

namespace rkInprocHook {

// Negative, 0 or positive: the same pointer is equal; a null BSTR comes before any other; otherwise the
// first differing code unit decides (as an unsigned number), then the shorter text comes first.
int CompareBstr(BSTR a, BSTR b);

// h = 31 * h + unit over the code units, from 0; a null BSTR hashes as the empty text.
size_t HashBstr(BSTR text);

struct BstrKeyHash {
    size_t operator()(BSTR text) const { return HashBstr(text); }
};

struct BstrKeyEqual {
    bool operator()(BSTR a, BSTR b) const { return CompareBstr(a, b) == 0; }
};

}  // namespace rkInprocHook
