// Member names made usable as script identifiers: a letter first, then letters, digits and underscores.
// Letters and digits are Unicode's (per UTF-16 unit). Thread-safe; no state.
#pragma once

#include <string>

#include "wintypes.h"

namespace rkInprocHook {

// A first character that is not a letter becomes 'z'; every other character that is neither letter nor
// digit becomes '_'; an empty name becomes "not_valid_name". So "2nd value" becomes "znd_value".
void MakeValidIdentifier(std::u16string& name);

// The same for the text of a BSTR up to its first NUL (a null BSTR counts as empty); *name is replaced by
// a new BSTR holding the result. E_POINTER for a null pointer, E_OUTOFMEMORY (and *name unchanged).
HRESULT MakeValidIdentifierBstr(BSTR* name);

}  // namespace rkInprocHook
