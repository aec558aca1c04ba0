// The framework's trivial value helpers. Stateless but for the process-wide value, which nothing in the
// library assigns; thread-safe.
#pragma once

#include "wintypes.h"

// The value widened to 64 bits with its sign.
LONGLONG WidenToInt64(LONG value);
// The value itself.
ULONG IdentityValue(ULONG value);
// Always 1.
LONG QueryOne();
// The process-wide value: 0, as nothing sets it.
LONG QueryProcessValue();
