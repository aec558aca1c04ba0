// The static factory's lookup: which of its native type names a caller's name is.
// Threading: reads constant tables only; any thread.
#pragma once

#include "boxing/factory_tables.h"
#include "wintypes.h"

// The factory row whose name equals typeName exactly (same length, same code units: no case folding,
// trimming or other normalisation); null for an unknown name, a null pointer, or a pointer value below
// 0x10000 (a string resource number, and this library has no string table).
const WrapperFactoryEntry* FindWrapperFactoryEntry(LPCWSTR typeName);
