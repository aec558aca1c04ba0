/*
 * Turns paths, URLs and texts into caller-owned BSTRs and strings. GetLeafName cuts a path down to
 * its last segment, MaskUrlParameters hands the URL and the name list to Masked, which blanks the
 * values of listed query parameters, SplitLines breaks a BSTR at line feeds, and TextPiece and
 * TextFrom copy substrings. Every BSTR comes from AllocOrThrow, so a failed allocation raises
 * rather than yielding null, and no state is kept between calls.
 */
#include "pathtext.h"

#include <algorithm>

#include "atl/atlbase.h"
#include "kernel.h"
#include "oleauto.h"

namespace {

constexpr size_t kMaxParameterName = 255;

// The length is passed explicitly, so an empty view gives a zero-length BSTR, not null.
BSTR AllocOrThrow(std::u16string_view text)
{
    BSTR copy = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (copy == nullptr)
        ATL::AtlThrow(E_OUTOFMEMORY);
    return copy;
}

bool IsPathSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

void FreeAll(std::vector<BSTR>& list)
{
    for (BSTR item : list)
        SysFreeString(item);
    list.clear();
}

// A single "*" entry anywhere in the list switches Masked to cutting the URL instead of masking by
// name.
bool MasksEverything(const std::vector<BSTR>& names)
{
    ATL::CComBSTR star(u"*");
    if (star.m_str == nullptr)
        ATL::AtlThrow(E_OUTOFMEMORY);
    return std::any_of(names.begin(), names.end(), [&](BSTR name) {
        return VarBstrCmp(name, star, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
    });
}

bool IsListed(const std::u16string& name, const std::vector<BSTR>& names)
{
    return std::any_of(names.begin(), names.end(),
                       [&](BSTR listed) { return lstrcmpiW(name.c_str(), listed) == 0; });
}

// "/find?name=bob&city=paris" with "city" traced: result starts as "/find?", "name" is collected
// and copied, the unlisted "=" copies "bob", "&" resets, "city" is collected, the listed "="
// writes "=*" and "paris" is dropped, giving "/find?name=bob&city=*".
std::u16string Masked(std::u16string_view url, const std::vector<BSTR>& names)
{
    if (MasksEverything(names)) {
        const size_t cut = url.find_first_of(u"?#;=");
        return cut == std::u16string_view::npos ? std::u16string(url) : std::u16string(url.substr(0, cut)) + u'*';
    }
    const size_t query = url.find_first_of(u"?#;");
    // A URL with no "?", "#" or ";", or one ending right after it, has no parameters to mask and
    // is copied unchanged.
    if (query == std::u16string_view::npos || query + 1 == url.size())
        return std::u16string(url);
    std::u16string result(url.substr(0, query + 1));
    std::u16string name;
    bool inValue = false, masking = false;
    // After the first separator only "&" and "?" start a new parameter; "#" and ";" are ordinary
    // characters, so inside a masked value they are dropped with it.
    for (char16_t c : url.substr(query + 1)) {
        if (c == u'&' || c == u'?') {
            result += c;
            name.clear();
            inValue = masking = false;
        } else if (inValue) {
            if (!masking)
                result += c;
        } else if (c == u'=') {
            inValue = true;
            masking = IsListed(name, names);
            result += masking ? u"=*" : u"=";
        } else {
            result += c;
            // Only the first kMaxParameterName characters are kept for the IsListed comparison, so
            // longer names are matched by that prefix.
            if (name.size() < kMaxParameterName)
                name += c;
        }
    }
    return result;
}

}  // namespace

void GetLeafName(BSTR* out, LPCWSTR path, bool dropExtension)
{
    if (out == nullptr)
        return;
    *out = nullptr;
    if (path == nullptr)
        return;
    std::u16string_view leaf(path);
    leaf = leaf.substr(0, leaf.find_first_of(u"?&#"));
    bool lookForExtension = dropExtension;
    // Scanning back from the end, the first "." seen is removed at most once, and the loop stops
    // at the first separator, so dots in folder names are never reached.
    for (size_t i = leaf.size(); i-- > 0;) {
        if (leaf[i] == u'.' && lookForExtension) {
            leaf = leaf.substr(0, i);
            lookForExtension = false;
        } else if (IsPathSeparator(leaf[i])) {
            // The test is against the current, possibly shortened leaf, so a path whose leaf is
            // just an extension, as "a/." with dropExtension, also yields null.
            if (i + 1 == leaf.size())
                return;  // a folder: no leaf
            leaf = leaf.substr(i + 1);
            break;
        }
    }
    *out = AllocOrThrow(leaf);
}

void MaskUrlParameters(LPCWSTR url, std::vector<BSTR>& names, BSTR* out)
{
    // The guard frees the names on every exit, including the early returns for a null out and a
    // thrown allocation failure.
    struct Consume {
        std::vector<BSTR>& names;
        ~Consume() { FreeAll(names); }
    } consume{names};
    if (out == nullptr)
        return;
    *out = nullptr;
    if (url == nullptr || *url == 0)
        return;
    const std::u16string_view whole(url);
    *out = AllocOrThrow(names.empty() ? std::u16string(whole) : Masked(whole, names));
}

// "a\nb\n" traced: the empty piece after the last feed is skipped, then "b", then "a", so the list
// ends as {b, a}.
void SplitLines(BSTR text, std::vector<BSTR>& lines)
{
    FreeAll(lines);
    // SysStringLen of null is 0, and the length comes from the BSTR, so embedded nulls stay in the
    // lines.
    const std::u16string_view whole(text != nullptr ? text : u"", SysStringLen(text));
    size_t end = whole.size();
    for (;;) {
        const size_t feed = end == 0 ? std::u16string_view::npos : whole.rfind(u'\n', end - 1);
        const size_t start = feed == std::u16string_view::npos ? 0 : feed + 1;
        if (end > start) {
            BSTR line = AllocOrThrow(whole.substr(start, end - start));
            // If push_back throws, the freshly allocated line is freed before the failure is
            // raised again as E_OUTOFMEMORY.
            try {
                lines.push_back(line);
            } catch (...) {
                SysFreeString(line);
                ATL::AtlThrow(E_OUTOFMEMORY);
            }
        }
        if (feed == std::u16string_view::npos)
            return;
        end = feed;
    }
}

std::u16string TextPiece(LPCWSTR text, size_t index, size_t count)
{
    const std::u16string_view whole(text != nullptr ? text : u"");
    // An index at or past the end gives an empty string; substr clamps count to the characters
    // left.
    return index < whole.size() ? std::u16string(whole.substr(index, count)) : std::u16string();
}

std::u16string TextFrom(LPCWSTR text, size_t index) { return TextPiece(text, index, std::u16string::npos); }
