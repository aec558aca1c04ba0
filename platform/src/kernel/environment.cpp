// Environment variables. setenv and getenv are not safe against each other, so every access made here
// is serialised; the values are copied out under the lock.
#include <stdlib.h>

#include <mutex>
#include <optional>
#include <string>

#include "kernel/outbuffer.h"
#include "kernel/textcodec.h"
#include "textconv.h"

namespace {

std::mutex& EnvironmentLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::optional<std::u16string> Get(std::u16string_view name)
{
    const std::string key = Utf16ToUtf8(name);
    std::lock_guard<std::mutex> guard(EnvironmentLock());
    const char* value = getenv(key.c_str());
    if (!value)
        return std::nullopt;
    return Utf8ToUtf16(value);
}

bool ValidName(std::u16string_view name) { return !name.empty() && name.find(u'=') == name.npos; }

BOOL Set(std::u16string_view name, const std::optional<std::u16string>& value)
{
    if (!ValidName(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string key = Utf16ToUtf8(name);
    std::lock_guard<std::mutex> guard(EnvironmentLock());
    const int result = value ? setenv(key.c_str(), Utf16ToUtf8(*value).c_str(), 1) : unsetenv(key.c_str());
    if (result != 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    return TRUE;
}

// Shared by both forms: finds the value, then copies it in the caller's encoding.
template <class Char, class Convert>
DWORD GetInto(const std::u16string& name, Char* buffer, DWORD size, Convert convert)
{
    const auto value = Get(name);
    if (!value) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    // An empty value reads as length 0 with no error, which tells it apart from a missing variable.
    SetLastError(ERROR_SUCCESS);
    const std::basic_string<Char> text = convert(*value);
    return rk::CopyOrMeasure<Char>(text, buffer, size);
}

}  // namespace

DWORD GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize)
{
    if (!lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return GetInto(lpName, lpBuffer, nSize, [](const std::u16string& value) { return value; });
}

DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize)
{
    if (!lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return GetInto(rk::Latin1ToUtf16(lpName), lpBuffer, nSize, [](const std::u16string& value) {
        std::string narrow;
        rk::Utf16ToLatin1(value, narrow);
        return narrow;
    });
}

BOOL SetEnvironmentVariableW(LPCWSTR lpName, LPCWSTR lpValue)
{
    return Set(lpName ? lpName : u"", lpValue ? std::optional<std::u16string>(lpValue) : std::nullopt);
}

BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue)
{
    return Set(lpName ? rk::Latin1ToUtf16(lpName) : u"",
               lpValue ? std::optional<std::u16string>(rk::Latin1ToUtf16(lpValue)) : std::nullopt);
}
