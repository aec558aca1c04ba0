// UTF-8, UTF-16 and Latin-1 codecs. Ill-formed UTF-8 is replaced per maximal subpart (one U+FFFD for each
// longest prefix of a valid sequence, or for each stray byte), the practice Unicode recommends and
// Windows follows, so a truncated sequence costs one character and never swallows the next one.
#include "kernel/textcodec.h"

#include "textconv.h"

namespace rk {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The allowed range of the second byte of a sequence starting with `lead`, which excludes overlong
// forms, UTF-16 surrogates and code points above U+10FFFF.
void SecondByteRange(unsigned char lead, unsigned char& lo, unsigned char& hi)
{
    lo = 0x80;
    hi = 0xBF;
    if (lead == 0xE0)
        lo = 0xA0;
    else if (lead == 0xED)
        hi = 0x9F;
    else if (lead == 0xF0)
        lo = 0x90;
    else if (lead == 0xF4)
        hi = 0x8F;
}

// Decodes the sequence at the start of `in` (non-empty). Returns the bytes it spans; `cp` is the code
// point, or -1 when those bytes are an ill-formed maximal subpart.
size_t DecodeOne(std::string_view in, int32_t& cp)
{
    const auto lead = static_cast<unsigned char>(in[0]);
    cp = -1;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    size_t length;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 1;
    int32_t value = lead & (0x7F >> length);
    unsigned char lo, hi;
    SecondByteRange(lead, lo, hi);
    for (size_t i = 1; i < length; ++i) {
        if (i >= in.size())
            return i;
        const auto b = static_cast<unsigned char>(in[i]);
        if (i == 1 ? (b < lo || b > hi) : !IsContinuation(b))
            return i;
        value = (value << 6) | (b & 0x3F);
    }
    cp = value;
    return length;
}

void AppendUtf16(int32_t cp, std::u16string& out)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

void AppendUtf8(uint32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads the code point at in[i]; a lone surrogate gives -1. Advances i past what it read.
int32_t NextCodePoint(std::u16string_view in, size_t& i)
{
    const char16_t c = in[i++];
    if (c < 0xD800 || c > 0xDFFF)
        return c;
    if (c <= 0xDBFF && i < in.size() && in[i] >= 0xDC00 && in[i] <= 0xDFFF)
        return 0x10000 + ((c - 0xD800) << 10) + (in[i++] - 0xDC00);
    return -1;
}

}  // namespace

bool DecodeUtf8(std::string_view in, std::u16string& out, bool strict)
{
    out.reserve(out.size() + in.size());
    bool wellFormed = true;
    while (!in.empty()) {
        int32_t cp;
        const size_t used = DecodeOne(in, cp);
        in.remove_prefix(used);
        if (cp < 0) {
            wellFormed = false;
            if (strict)
                return false;
            out += kReplacement;
        } else {
            AppendUtf16(cp, out);
        }
    }
    return wellFormed;
}

bool EncodeUtf8(std::u16string_view in, std::string& out, bool strict)
{
    out.reserve(out.size() + in.size());
    bool wellFormed = true;
    for (size_t i = 0; i < in.size();) {
        const int32_t cp = NextCodePoint(in, i);
        if (cp < 0) {
            wellFormed = false;
            if (strict)
                return false;
        }
        AppendUtf8(cp < 0 ? kReplacement : static_cast<uint32_t>(cp), out);
    }
    return wellFormed;
}

std::u16string Latin1ToUtf16(std::string_view in)
{
    std::u16string out(in.size(), u'\0');
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = static_cast<unsigned char>(in[i]);
    return out;
}

bool Utf16ToLatin1(std::u16string_view in, std::string& out, char fallback)
{
    out.reserve(out.size() + in.size());
    bool replaced = false;
    for (size_t i = 0; i < in.size();) {
        const int32_t cp = NextCodePoint(in, i);
        const bool fits = cp >= 0 && cp <= 0xFF;
        replaced |= !fits;
        out += fits ? static_cast<char>(cp) : fallback;
    }
    return replaced;
}

}  // namespace rk

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    rk::DecodeUtf8(text, out, false);
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    rk::EncodeUtf8(text, out, false);
    return out;
}
