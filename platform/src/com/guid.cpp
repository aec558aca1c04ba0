// GUID creation and the braced text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#include <sys/random.h>

#include <cerrno>

#include "com.h"

namespace {

constexpr int kGuidTextLength = 38;  // braces, 32 digits, 4 hyphens; no NUL

// Offsets of each byte's two digits in the braced text, in the order the GUID's fields are read.
constexpr int kByteOffsets[16] = {1, 3, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 29, 31, 33, 35};
constexpr int kHyphenOffsets[4] = {9, 14, 19, 24};

// The 16 bytes in text order: Data1..Data3 big-endian as written, then Data4.
void guidBytes(const GUID& g, uint8_t out[16])
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(g.Data1 >> (24 - 8 * i));
    out[4] = static_cast<uint8_t>(g.Data2 >> 8);
    out[5] = static_cast<uint8_t>(g.Data2);
    out[6] = static_cast<uint8_t>(g.Data3 >> 8);
    out[7] = static_cast<uint8_t>(g.Data3);
    for (int i = 0; i < 8; ++i)
        out[8 + i] = g.Data4[i];
}

template <typename Char>
void formatGuid(const GUID& g, Char* text)
{
    static const char digits[] = "0123456789ABCDEF";
    uint8_t bytes[16];
    guidBytes(g, bytes);
    text[0] = '{';
    for (int off : kHyphenOffsets)
        text[off] = '-';
    for (int i = 0; i < 16; ++i) {
        text[kByteOffsets[i]] = digits[bytes[i] >> 4];
        text[kByteOffsets[i] + 1] = digits[bytes[i] & 0xF];
    }
    text[kGuidTextLength - 1] = '}';
    text[kGuidTextLength] = 0;
}

int hexValue(OLECHAR c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

bool parseGuid(LPCOLESTR text, GUID* out)
{
    // Check every position before reading the next, so short text stops at its NUL.
    for (int i = 0; i < kGuidTextLength; ++i) {
        const OLECHAR c = text[i];
        if (i == 0 ? c != u'{' : i == kGuidTextLength - 1 ? c != u'}' : c == 0)
            return false;
    }
    if (text[kGuidTextLength] != 0)
        return false;
    for (int off : kHyphenOffsets)
        if (text[off] != u'-')
            return false;
    uint8_t b[16];
    for (int i = 0; i < 16; ++i) {
        const int hi = hexValue(text[kByteOffsets[i]]);
        const int lo = hexValue(text[kByteOffsets[i] + 1]);
        if (hi < 0 || lo < 0)
            return false;
        b[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    out->Data1 = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    out->Data2 = static_cast<uint16_t>(b[4] << 8 | b[5]);
    out->Data3 = static_cast<uint16_t>(b[6] << 8 | b[7]);
    for (int i = 0; i < 8; ++i)
        out->Data4[i] = b[8 + i];
    return true;
}

HRESULT guidToTaskString(REFGUID guid, LPOLESTR* out)
{
    if (!out)
        return E_INVALIDARG;
    *out = static_cast<LPOLESTR>(CoTaskMemAlloc((kGuidTextLength + 1) * sizeof(OLECHAR)));
    if (!*out)
        return E_OUTOFMEMORY;
    formatGuid(guid, *out);
    return S_OK;
}

// A null string stands for GUID_NULL, as OLE reads it.
HRESULT guidFromString(LPCOLESTR text, GUID* out, HRESULT malformed)
{
    if (!out)
        return E_INVALIDARG;
    if (!text) {
        *out = GUID_NULL;
        return S_OK;
    }
    return parseGuid(text, out) ? S_OK : malformed;
}

}  // namespace

std::string rk::GuidToString(REFGUID guid)
{
    char text[kGuidTextLength + 1];
    formatGuid(guid, text);
    return text;
}

extern "C" {

PLATFORM_API HRESULT CoCreateGuid(GUID* pguid)
{
    if (!pguid)
        return E_INVALIDARG;
    uint8_t bytes[sizeof(GUID)];
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno != EINTR)
            return E_FAIL;
        if (n > 0)
            got += static_cast<size_t>(n);
    }
    std::memcpy(pguid, bytes, sizeof bytes);
    // RFC 4122 version 4 (random) in the variant 1 layout.
    pguid->Data3 = static_cast<uint16_t>((pguid->Data3 & 0x0FFF) | 0x4000);
    pguid->Data4[0] = static_cast<uint8_t>((pguid->Data4[0] & 0x3F) | 0x80);
    return S_OK;
}

PLATFORM_API int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax)
{
    if (!lpsz || cchMax < kGuidTextLength + 1)
        return 0;
    formatGuid(rguid, lpsz);
    return kGuidTextLength + 1;
}

PLATFORM_API HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz) { return guidToTaskString(rclsid, lplpsz); }

PLATFORM_API HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz) { return guidToTaskString(rclsid, lplpsz); }

PLATFORM_API HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid)
{
    return guidFromString(lpsz, pclsid, CO_E_CLASSSTRING);
}

PLATFORM_API HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid) { return guidFromString(lpsz, lpiid, E_INVALIDARG); }

}  // extern "C"
