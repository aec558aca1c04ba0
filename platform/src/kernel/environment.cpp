// Environment variables. setenv and getenv are not safe against each other, so every access made here
// is serialised; the values are copied out under the lock. Other code of the process (Qt, the C library,
// the host) reads the environment without this lock, for example while a library sets its variables at
// load. What it may be walking therefore stays valid: a value is replaced in place (the C library keeps
// old values), and a new variable goes into a new array that replaces the old one, which is kept.
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "kernel/outbuffer.h"
#include "kernel/textcodec.h"
#include "textconv.h"

extern char** environ;

namespace {

std::mutex& EnvironmentLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

// Every array and entry published here, so that none is ever freed while a reader may hold it (and none
// counts as lost once it is no longer in the environment).
std::vector<void*>& Published()
{
    static auto* published = new std::vector<void*>;
    return *published;
}

// Under the lock, for a name that is not set yet.
bool AddVariable(const std::string& key, const std::string& value)
{
    size_t count = 0;
    while (environ && environ[count])
        ++count;
    try {
        Published().reserve(Published().size() + 2);  // the pushes below cannot fail then
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto* fresh = static_cast<char**>(malloc((count + 2) * sizeof(char*)));
    char* entry = strdup((key + "=" + value).c_str());
    if (!fresh || !entry) {
        free(fresh);
        free(entry);
        return false;
    }
    std::copy(environ, environ + count, fresh);
    fresh[count] = entry;
    fresh[count + 1] = nullptr;
    Published().push_back(fresh);
    Published().push_back(entry);
    __atomic_store_n(&environ, fresh, __ATOMIC_RELEASE);  // a reader sees the old array or the whole new one
    return true;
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
    bool done = false;
    if (!value)
        done = unsetenv(key.c_str()) == 0;  // moves the later entries down within the same array
    else if (getenv(key.c_str()))
        done = setenv(key.c_str(), Utf16ToUtf8(*value).c_str(), 1) == 0;
    else
        done = AddVariable(key, Utf16ToUtf8(*value));
    if (!done) {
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
