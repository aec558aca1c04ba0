/*
 * Turns free text into lower-camel-case identifiers by appending filtered words to a buffer that
 * the caller sizes; MakeUniqueIdentifier sizes that buffer and appends the first alternative that
 * adds something. The character tests are plain ASCII ranges, so accented and other non-ASCII
 * letters are dropped like punctuation.
 */
#include "identifiers.h"

#include <algorithm>

#include "kernel.h"
#include "oleauto.h"

namespace {

bool IsAsciiUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsAsciiLower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
char16_t ToUpper(char16_t c) { return IsAsciiLower(c) ? c - (u'a' - u'A') : c; }
char16_t ToLower(char16_t c) { return IsAsciiUpper(c) ? c + (u'a' - u'A') : c; }

bool IsSeparator(char16_t c) { return c == u'$' || c == u'+' || c == u'.'; }

size_t LengthOf(LPCWSTR text) { return text != nullptr ? std::char_traits<char16_t>::length(text) : 0; }

}  // namespace

HRESULT ReplaceNameSeparators(BSTR* text)
{
    if (text != nullptr && *text != nullptr)
        std::replace_if(*text, *text + SysStringLen(*text), IsSeparator, u'_');
    return S_OK;
}

void ReplaceNameSeparators(std::u16string& text) { std::replace_if(text.begin(), text.end(), IsSeparator, u'_'); }

bool AppendIdentifierWords(char16_t* buffer, int* length, LPCWSTR source, int maximum)
{
    if (buffer == nullptr || length == nullptr || *length < 0)
        return false;
    const int start = *length;
    // Appending to a non-empty identifier starts a new word: "file name" appended to "open" gives
    // openFileName.
    bool capitalise = *length > 0;
    for (LPCWSTR c = source != nullptr ? source : u""; *c != 0 && *length < maximum; ++c) {
        if (IsAsciiUpper(*c) || IsAsciiLower(*c) || IsAsciiDigit(*c)) {
            // Only the source's very first character can be a class prefix, so "xOK" keeps every
            // letter and gives xok.
            const bool classPrefix = c == source && IsAsciiUpper(c[0]) && IsAsciiUpper(c[1]);
            // Leading digits are skipped until a letter is kept: "3D View" gives dView.
            if (*length == 0 && (IsAsciiDigit(*c) || classPrefix))
                continue;
            buffer[(*length)++] = capitalise ? ToUpper(*c) : ToLower(*c);
            capitalise = false;
        } else if (*length > 0) {
            capitalise = true;
        }
    }
    // The terminator goes at index *length, which can equal maximum, hence the maximum + 1
    // characters.
    buffer[*length] = 0;
    return *length > start;
}

HRESULT MakeUniqueIdentifier(LPCWSTR text, const std::vector<BSTR>& alternatives, int maximum, BSTR* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (maximum <= 0 || text == nullptr)
        return E_INVALIDARG;
    // The identifier cannot outgrow its sources, so a large maximum costs no more than they do.
    size_t longest = LengthOf(text);
    for (BSTR alternative : alternatives)
        longest += LengthOf(alternative);
    // For example, maximum 255, text "Save As..." (10 characters) and one alternative "Cancel" (6)
    // give room 16 and a 17-character buffer.
    const int room = static_cast<int>(std::min<size_t>(static_cast<size_t>(maximum), longest));
    std::u16string buffer(static_cast<size_t>(room) + 1, u'\0');
    int length = 0;
    AppendIdentifierWords(buffer.data(), &length, text, room);
    // Once the text's words fill the room, no alternative can add anything, so each alternative is
    // tried and the loop ends without a break.
    for (BSTR alternative : alternatives)
        if (alternative != nullptr && lstrcmpiW(alternative, text) != 0 &&
            AppendIdentifierWords(buffer.data(), &length, alternative, room))
            break;
    *out = SysAllocStringLen(buffer.data(), static_cast<UINT>(length));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT MakeIdentifier(LPCWSTR text, BSTR alternative, int maximum, BSTR* out)
{
    return MakeUniqueIdentifier(text, std::vector<BSTR>{alternative}, maximum, out);
}

std::u16string StripTypePrefix(const std::u16string& name, char16_t letter)
{
    // size() > 2 makes name[2] valid; a two-character name such as "CB" comes back unchanged.
    if (name.size() > 2 && name[0] == letter && IsAsciiUpper(name[1]) && IsAsciiLower(name[2]))
        return name.substr(1);
    return name;
}
