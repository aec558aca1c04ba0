// Version blocks built from a shared object's versioned file name (see winver.h for the rule).
#include "winver.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <sys/stat.h>

#include "kernel.h"
#include "textconv.h"

namespace {

// VS_VERSIONINFO with its fixed value and no children, as Windows lays it out.
struct VersionBlock {
    WORD wLength;
    WORD wValueLength;
    WORD wType;
    char16_t szKey[16];  // u"VS_VERSION_INFO" and its NUL
    WORD padding;        // aligns the value to 32 bits
    VS_FIXEDFILEINFO value;
};
static_assert(offsetof(VersionBlock, value) == 40 && sizeof(VersionBlock) == 92, "VS_VERSIONINFO layout");
constexpr char16_t kBlockKey[] = u"VS_VERSION_INFO";

// A.B.C.D from a name ending in ".so.A[.B[.C[.D]]]".
std::optional<std::array<DWORD, 4>> VersionFromName(std::string_view name)
{
    size_t at = name.rfind(".so.");
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = name.substr(at + 4);
    std::array<DWORD, 4> parts{};
    for (size_t i = 0;; ++i) {
        size_t dot = rest.find('.');
        std::string_view digits = rest.substr(0, dot);
        if (i == parts.size() || digits.empty() || digits.size() > 5)
            return std::nullopt;
        for (char c : digits) {
            if (c < '0' || c > '9')
                return std::nullopt;
            parts[i] = parts[i] * 10 + DWORD(c - '0');
        }
        if (parts[i] > 0xFFFF)
            return std::nullopt;
        if (dot == std::string_view::npos)
            return parts;
        rest.remove_prefix(dot + 1);
    }
}

// The file's version block, or nullopt with the last error set.
std::optional<VersionBlock> ReadVersion(LPCWSTR fileName)
{
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    char resolved[PATH_MAX];
    struct stat info;
    if (!realpath(Utf16ToUtf8(fileName).c_str(), resolved) || stat(resolved, &info) != 0 ||
        !S_ISREG(info.st_mode)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    std::string_view path(resolved);
    auto version = VersionFromName(path.substr(path.rfind('/') + 1));
    if (!version) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return std::nullopt;
    }

    VersionBlock block{};
    block.wLength = sizeof block;
    block.wValueLength = sizeof block.value;
    std::copy(std::begin(kBlockKey), std::end(kBlockKey), block.szKey);
    VS_FIXEDFILEINFO& fixed = block.value;
    fixed.dwSignature = VS_FFI_SIGNATURE;
    fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
    fixed.dwFileVersionMS = (*version)[0] << 16 | (*version)[1];
    fixed.dwFileVersionLS = (*version)[2] << 16 | (*version)[3];
    fixed.dwProductVersionMS = fixed.dwFileVersionMS;
    fixed.dwProductVersionLS = fixed.dwFileVersionLS;
    fixed.dwFileFlagsMask = VS_FFI_FILEFLAGSMASK;
    fixed.dwFileOS = VOS_UNKNOWN;
    fixed.dwFileType = VFT_DLL;
    return block;
}

}  // namespace

extern "C" DWORD GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle)
{
    if (lpdwHandle)
        *lpdwHandle = 0;
    return ReadVersion(lptstrFilename) ? DWORD(sizeof(VersionBlock)) : 0;
}

extern "C" BOOL GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData)
{
    if (!lpData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::optional<VersionBlock> block = ReadVersion(lptstrFilename);
    if (!block)
        return FALSE;
    if (dwLen < sizeof *block) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(lpData, &*block, sizeof *block);
    return TRUE;
}

extern "C" BOOL VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen)
{
    if (!pBlock || !lpSubBlock || !lplpBuffer || !puLen)
        return FALSE;
    if (std::u16string_view(lpSubBlock) != u"\\")
        return FALSE;
    auto* block = static_cast<const VersionBlock*>(pBlock);
    if (block->wLength < sizeof *block || block->wValueLength != sizeof block->value ||
        std::u16string_view(block->szKey, 15) != kBlockKey || block->value.dwSignature != VS_FFI_SIGNATURE)
        return FALSE;
    *lplpBuffer = const_cast<VS_FIXEDFILEINFO*>(&block->value);
    *puLen = sizeof block->value;
    return TRUE;
}
