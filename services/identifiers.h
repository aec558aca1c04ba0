// Program identifiers built from free text (a caption, a label): lower camel case of the ASCII letters and
// digits, and the helpers around them. Stateless and thread-safe.
#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

// Every "$", "+" and "." becomes "_", in place. S_OK (also for a null pointer or BSTR).
HRESULT ReplaceNameSeparators(BSTR* text);
void ReplaceNameSeparators(std::u16string& text);

// Appends the words of source (up to its first zero character; null appends nothing) to the identifier
// of *length characters in buffer, which has room for maximum + 1 characters: ASCII letters and digits
// are kept, each run of other characters starts a new capitalised word once the identifier has begun;
// an identifier never starts with a digit, nor with the first letter of a source that starts with two
// capitals (a class prefix such as the C of CFileDialog); letters are lower-cased otherwise. Stops at
// maximum characters and terminates the buffer. True when a character was appended. "Save As..." gives
// saveAs, "&Open File" openFile, "CFileDialog" filedialog, "OK" k.
bool AppendIdentifierWords(char16_t* buffer, int* length, LPCWSTR source, int maximum);

// The identifier of text, followed by the words of the first alternative that is not null, differs
// from text (without regard to case) and adds something. *out receives it (an empty identifier is an
// empty BSTR). E_POINTER for a null out pointer, E_INVALIDARG for a null text or a maximum below 1,
// E_OUTOFMEMORY.
HRESULT MakeUniqueIdentifier(LPCWSTR text, const std::vector<BSTR>& alternatives, int maximum, BSTR* out);
// MakeUniqueIdentifier with the one alternative.
HRESULT MakeIdentifier(LPCWSTR text, BSTR alternative, int maximum, BSTR* out);

// The name without its first character when that is `letter` and is followed by an upper-case and a
// lower-case ASCII letter (CButton gives Button for C); otherwise the name itself.
std::u16string StripTypePrefix(const std::u16string& name, char16_t letter);
