// Leaf names of paths and URLs, masked URL parameters, lines of a text and pieces of a text. BSTRs handed
// out belong to the caller; a BSTR that cannot be allocated raises ATL::CAtlException(E_OUTOFMEMORY).
// Stateless and thread-safe.
#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

// *out receives the last part of the path (after its last "/" or "\"), cut before its first "?", "&" or
// "#", and with dropExtension without the part from its last "." on; null when the path is null or ends
// in a separator. "c:\dir\file.txt" gives file (with dropExtension), "dir/page.html?x=1" page.html.
void GetLeafName(BSTR* out, LPCWSTR path, bool dropExtension);

// *out receives the URL with the values of the named query parameters (case-insensitive names) replaced
// by "*": "/find?name=bob&city=paris" with city gives "/find?name=bob&city=*". The name "*" masks
// everything from the first "?", "#", ";" or "=" on: "/p?a=1" gives "/p*". No names: a copy; an empty URL:
// null. Every name in the list is freed and the list left empty, whatever happens.
void MaskUrlParameters(LPCWSTR url, std::vector<BSTR>& names, BSTR* out);

// Frees what the list held, then appends the non-empty lines of the text (split at line feeds; a
// carriage return stays with its line), last line first.
void SplitLines(BSTR text, std::vector<BSTR>& lines);

// count characters of the text from index, and the text from index on; both stop at the text's end (a
// null text is empty).
std::u16string TextPiece(LPCWSTR text, size_t index, size_t count);
std::u16string TextFrom(LPCWSTR text, size_t index);
