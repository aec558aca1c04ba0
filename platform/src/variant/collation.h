// The linguistic string order of a locale, as VarBstrCmp uses it. Internal to the OLE Automation sources;
// no state.
#pragma once

#include "wintypes.h"

#include <string_view>

namespace rk::oleauto {

// Orders two texts as the en-US sort does, whatever the locale: letters by their base letter first, then
// by their accents, then lower case before upper case; digits before letters and symbols before digits;
// hyphens and apostrophes count only when everything else is equal ("coop" < "co-op" < "cop"); NUL and
// control characters count not at all ("a" equals "a\0"). ß, æ, œ and ĳ sort as the letters they stand
// for. The NORM_* flags leave out what they name. Returns <0, 0 or >0.
int compareLinguistic(std::u16string_view left, std::u16string_view right, ULONG flags);

}  // namespace rk::oleauto
