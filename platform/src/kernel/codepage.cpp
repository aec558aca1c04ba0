// The Win32 code-page conversions over the codecs of textcodec.cpp. Only two code pages exist here:
// UTF-8 and the ANSI code page, which is Latin-1.
#include <algorithm>
#include <cstring>
#include <string>

#include "kernel.h"
#include "kernel/textcodec.h"

namespace {

// Reads the caller's (pointer, count) pair: -1 means NUL-terminated, NUL included.
template <class Char>
bool Input(const Char* text, int count, std::basic_string_view<Char>& view)
{
    if (!text || count == 0 || count < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    view = count == -1 ? std::basic_string_view<Char>(text, std::char_traits<Char>::length(text) + 1)
                       : std::basic_string_view<Char>(text, static_cast<size_t>(count));
    return true;
}

// Size 0 asks for the length needed; otherwise the whole result must fit.
template <class Char>
int Output(const std::basic_string<Char>& result, Char* buffer, int size)
{
    if (size == 0)
        return static_cast<int>(result.size());
    if (static_cast<size_t>(size) < result.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(result.begin(), result.end(), buffer);
    return static_cast<int>(result.size());
}

int Fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

}  // namespace

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar)
{
    std::string_view in;
    if (cchWideChar < 0 || (cchWideChar > 0 && !lpWideCharStr) || !Input(lpMultiByteStr, cbMultiByte, in))
        return Fail(ERROR_INVALID_PARAMETER);
    std::u16string out;
    const bool strict = dwFlags & MB_ERR_INVALID_CHARS;
    switch (CodePage) {
    case CP_UTF8:
        if (dwFlags & ~DWORD(MB_ERR_INVALID_CHARS))
            return Fail(ERROR_INVALID_FLAGS);
        if (!rk::DecodeUtf8(in, out, strict) && strict)
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
        break;
    case CP_ACP:
        // Every byte is a Latin-1 character, so nothing is ever invalid.
        if (dwFlags & ~DWORD(MB_PRECOMPOSED | MB_ERR_INVALID_CHARS))
            return Fail(ERROR_INVALID_FLAGS);
        out = rk::Latin1ToUtf16(in);
        break;
    default:
        return Fail(ERROR_INVALID_PARAMETER);
    }
    return Output(out, lpWideCharStr, cchWideChar);
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar)
{
    std::u16string_view in;
    if (cbMultiByte < 0 || (cbMultiByte > 0 && !lpMultiByteStr) || !Input(lpWideCharStr, cchWideChar, in))
        return Fail(ERROR_INVALID_PARAMETER);
    std::string out;
    const bool strict = dwFlags & WC_ERR_INVALID_CHARS;
    switch (CodePage) {
    case CP_UTF8:
        // UTF-8 has no default character: both arguments must be null.
        if (lpDefaultChar || lpUsedDefaultChar)
            return Fail(ERROR_INVALID_PARAMETER);
        if (dwFlags & ~DWORD(WC_ERR_INVALID_CHARS))
            return Fail(ERROR_INVALID_FLAGS);
        if (!rk::EncodeUtf8(in, out, strict) && strict)
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
        break;
    case CP_ACP: {
        if (dwFlags & ~DWORD(WC_NO_BEST_FIT_CHARS))
            return Fail(ERROR_INVALID_FLAGS);
        const bool used = rk::Utf16ToLatin1(in, out, lpDefaultChar ? *lpDefaultChar : '?');
        if (lpUsedDefaultChar)
            *lpUsedDefaultChar = used;
        break;
    }
    default:
        return Fail(ERROR_INVALID_PARAMETER);
    }
    return Output(out, lpMultiByteStr, cbMultiByte);
}
