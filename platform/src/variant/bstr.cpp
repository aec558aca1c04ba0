// BSTR storage, comparison and concatenation.
//
// Layout of one allocation: 4 bytes of padding, the 4-byte byte length, the text, two NUL bytes. The
// padding keeps the text 8-byte aligned on both word sizes, as callers that treat a BSTR as an aligned
// buffer expect; the length sits directly before the text, where every BSTR reader looks for it.
#include "oleauto.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr size_t kHeader = 8;
constexpr uint32_t kMaxBytes = 0x7FFFFFF0u;  // leaves room for the header and the terminator

char* blockOf(BSTR bstr) { return reinterpret_cast<char*>(bstr) - kHeader; }

BSTR allocBytes(const void* src, UINT bytes)
{
    if (bytes > kMaxBytes)
        return nullptr;
    char* block = static_cast<char*>(std::malloc(kHeader + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    const uint32_t length = bytes;
    std::memcpy(block + kHeader - sizeof(length), &length, sizeof(length));
    char* text = block + kHeader;
    if (src)
        std::memmove(text, src, bytes);
    text[bytes] = 0;
    text[bytes + 1] = 0;
    return reinterpret_cast<BSTR>(text);
}

// Upper case for the scripts whose case pairs sit at fixed distances; other characters are left alone.
char16_t upperCase(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return char16_t(c - 0x20);
    if (c == 0xFF)
        return 0x178;
    // Latin Extended-A alternates upper and lower case, switching parity at 0x139 and again at 0x14A.
    if ((c >= 0x100 && c <= 0x137 && c != 0x131) || (c >= 0x14A && c <= 0x177))
        return char16_t(c & ~1u);
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1u) ? c : char16_t(c - 1);
    if (c >= 0x3B1 && c <= 0x3C9)
        return c == 0x3C2 ? char16_t(0x3A3) : char16_t(c - 0x20);  // final sigma folds to sigma
    if (c >= 0x430 && c <= 0x44F)
        return char16_t(c - 0x20);
    if (c >= 0x450 && c <= 0x45F)
        return char16_t(c - 0x50);
    return c;
}

}  // namespace

extern "C" PLATFORM_API BSTR SysAllocString(const OLECHAR* psz)
{
    if (!psz)
        return nullptr;
    const size_t n = std::char_traits<char16_t>::length(psz);
    if (n > kMaxBytes / sizeof(OLECHAR))
        return nullptr;
    return allocBytes(psz, UINT(n * sizeof(OLECHAR)));
}

extern "C" PLATFORM_API BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui)
{
    if (ui > kMaxBytes / sizeof(OLECHAR))
        return nullptr;
    return allocBytes(strIn, UINT(ui * sizeof(OLECHAR)));
}

extern "C" PLATFORM_API BSTR SysAllocStringByteLen(LPCSTR psz, UINT len)
{
    return allocBytes(psz, len);
}

extern "C" PLATFORM_API INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len)
{
    if (!pbstr)
        return FALSE;
    // Allocate before freeing: psz may point into the string being replaced. Then only the characters
    // that string holds from psz on are there to copy; a longer result keeps them and grows, as a
    // reallocation in place would.
    const BSTR old = *pbstr;
    UINT available = len;
    const auto at = reinterpret_cast<uintptr_t>(psz);
    const auto start = reinterpret_cast<uintptr_t>(old);
    const auto end = start + SysStringByteLen(old);
    if (old && at >= start && at <= end)
        available = std::min(len, UINT((end - at) / sizeof(OLECHAR)));
    BSTR fresh = SysAllocStringLen(nullptr, len);
    if (!fresh)
        return FALSE;
    if (psz) {
        std::memmove(fresh, psz, available * sizeof(OLECHAR));
        std::fill(fresh + available, fresh + len, u'\0');
    }
    SysFreeString(old);
    *pbstr = fresh;
    return TRUE;
}

extern "C" PLATFORM_API INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz)
{
    if (!psz)
        return SysReAllocStringLen(pbstr, u"", 0);
    const size_t n = std::char_traits<char16_t>::length(psz);
    if (n > kMaxBytes / sizeof(OLECHAR))
        return FALSE;
    return SysReAllocStringLen(pbstr, psz, UINT(n));
}

extern "C" PLATFORM_API UINT SysStringByteLen(BSTR bstr)
{
    if (!bstr)
        return 0;
    uint32_t length;
    std::memcpy(&length, blockOf(bstr) + kHeader - sizeof(length), sizeof(length));
    return length;
}

extern "C" PLATFORM_API UINT SysStringLen(BSTR pbstr)
{
    return SysStringByteLen(pbstr) / sizeof(OLECHAR);
}

extern "C" PLATFORM_API void SysFreeString(BSTR bstrString)
{
    if (bstrString)
        std::free(blockOf(bstrString));
}

extern "C" PLATFORM_API HRESULT VarBstrCmp(BSTR bstrLeft, BSTR bstrRight, LCID, ULONG dwFlags)
{
    const UINT leftLen = SysStringLen(bstrLeft);
    const UINT rightLen = SysStringLen(bstrRight);
    const bool ignoreCase = dwFlags & NORM_IGNORECASE;
    for (UINT i = 0; i < leftLen && i < rightLen; ++i) {
        char16_t l = bstrLeft[i];
        char16_t r = bstrRight[i];
        if (ignoreCase) {
            l = upperCase(l);
            r = upperCase(r);
        }
        if (l != r)
            return l < r ? VARCMP_LT : VARCMP_GT;
    }
    if (leftLen == rightLen)
        return VARCMP_EQ;
    return leftLen < rightLen ? VARCMP_LT : VARCMP_GT;
}

extern "C" PLATFORM_API HRESULT VarBstrCat(BSTR bstrLeft, BSTR bstrRight, LPBSTR pbstrResult)
{
    if (!pbstrResult)
        return E_INVALIDARG;
    const UINT leftBytes = SysStringByteLen(bstrLeft);
    const UINT rightBytes = SysStringByteLen(bstrRight);
    if (rightBytes > kMaxBytes - leftBytes)
        return E_OUTOFMEMORY;
    BSTR result = SysAllocStringByteLen(nullptr, leftBytes + rightBytes);
    if (!result)
        return E_OUTOFMEMORY;
    char* bytes = reinterpret_cast<char*>(result);
    if (leftBytes)
        std::memcpy(bytes, bstrLeft, leftBytes);
    if (rightBytes)
        std::memcpy(bytes + leftBytes, bstrRight, rightBytes);
    *pbstrResult = result;
    return S_OK;
}
