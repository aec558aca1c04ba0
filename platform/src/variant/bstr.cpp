// BSTR storage, comparison and concatenation.
//
// Layout of one allocation: 4 bytes of padding, the 4-byte byte length, the text, then zero bytes up to
// and including a whole NUL character after the last character, so that a text of odd byte length has its
// last, half character completed with a zero byte and still ends in a NUL character that a reader
// scanning by characters finds inside the block. The padding keeps the text 8-byte aligned on both word
// sizes, as callers that treat a BSTR as an aligned buffer expect; the length sits directly before the
// text, where every BSTR reader looks for it.
#include "oleauto.h"

#include "variant/collation.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr size_t kHeader = 8;
constexpr uint32_t kMaxBytes = 0x7FFFFFF0u;  // leaves room for the header and the terminator

char* blockOf(BSTR bstr) { return reinterpret_cast<char*>(bstr) - kHeader; }

BSTR allocBytes(const void* src, UINT bytes)
{
    if (bytes > kMaxBytes)
        return nullptr;
    const size_t padded = (size_t{bytes} + 1) / sizeof(OLECHAR) * sizeof(OLECHAR) + sizeof(OLECHAR);
    char* block = static_cast<char*>(std::malloc(kHeader + padded));
    if (!block)
        return nullptr;
    const uint32_t length = bytes;
    std::memcpy(block + kHeader - sizeof(length), &length, sizeof(length));
    char* text = block + kHeader;
    if (src)
        std::memmove(text, src, bytes);
    std::memset(text + bytes, 0, padded - bytes);
    return reinterpret_cast<BSTR>(text);
}

// The bytes of the text, the odd last one included.
int compareBytes(BSTR left, BSTR right)
{
    const UINT leftBytes = SysStringByteLen(left);
    const UINT rightBytes = SysStringByteLen(right);
    const UINT common = std::min(leftBytes, rightBytes);
    if (const int c = common ? std::memcmp(left, right, common) : 0)
        return c;
    return leftBytes < rightBytes ? -1 : leftBytes > rightBytes ? 1 : 0;
}

// The characters of the text; an odd last byte reads as the character it makes with the zero byte after it.
std::u16string_view charactersOf(BSTR bstr)
{
    return {bstr, (SysStringByteLen(bstr) + 1) / sizeof(OLECHAR)};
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

extern "C" PLATFORM_API HRESULT VarBstrCmp(BSTR bstrLeft, BSTR bstrRight, LCID lcid, ULONG dwFlags)
{
    // An empty text sorts first by its length, even before NUL characters, which the sort counts for nothing.
    const UINT leftBytes = SysStringByteLen(bstrLeft), rightBytes = SysStringByteLen(bstrRight);
    if (!leftBytes || !rightBytes)
        return leftBytes == rightBytes ? VARCMP_EQ : leftBytes ? VARCMP_GT : VARCMP_LT;
    const int order = lcid == LOCALE_NEUTRAL
                          ? compareBytes(bstrLeft, bstrRight)
                          : rk::oleauto::compareLinguistic(charactersOf(bstrLeft), charactersOf(bstrRight), dwFlags);
    return order < 0 ? VARCMP_LT : order > 0 ? VARCMP_GT : VARCMP_EQ;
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
