// The registry API over the hive files (layout and format in registry.h). An open key is a heap object
// whose address is the HKEY; the set of live keys lets a stale or foreign handle fail cleanly instead of
// being dereferenced.
#include "registry.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <unordered_set>

#include "kernel/regfile.h"
#include "textconv.h"

using rk::registry::Value;
using rk::registry::ValueMap;

namespace {

enum class Hive { User, Machine };

struct KeyRef {
    Hive hive;
    bool wow32;                     // opened in the 32-bit view
    std::vector<std::string> path;  // folded components below the hive, as the caller named them
};

struct OpenKey {
    KeyRef ref;
    ValueMap values;  // snapshot taken at open
};

std::mutex g_registryLock;
std::unordered_set<OpenKey*>& LiveKeys()
{
    static auto* keys = new std::unordered_set<OpenKey*>;  // never destroyed: keys may close at exit
    return *keys;
}

std::string HiveFile(Hive hive)
{
    const char* name = hive == Hive::User ? "user" : "machine";
    if (const char* root = std::getenv("RK_REGISTRY_ROOT"); root && *root)
        return std::string(root) + "/" + name + "/registry.ini";
    if (hive == Hive::Machine)
        return "/etc/rkqt/registry.ini";
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/rkqt/registry.ini";  // a relative value is invalid and ignored
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/rkqt/registry.ini";
    return {};
}

std::string ReadHiveFile(Hive hive)
{
    std::string path = HiveFile(hive);
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The key as stored: the 32-bit view of HKLM\SOFTWARE lives under SOFTWARE\Wow6432Node.
std::vector<std::string> StoredPath(const KeyRef& ref)
{
    std::vector<std::string> path = ref.path;
    if (ref.wow32 && ref.hive == Hive::Machine && !path.empty() && path[0] == "software" &&
        (path.size() == 1 || path[1] != "wow6432node"))
        path.insert(path.begin() + 1, "wow6432node");
    return path;
}

std::optional<ValueMap> LoadKey(const KeyRef& ref)
{
    const char* hiveName = ref.hive == Hive::User ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
    return rk::registry::FindKey(ReadHiveFile(ref.hive), hiveName, StoredPath(ref));
}

std::optional<Hive> PredefinedHive(HKEY key)
{
    if (key == HKEY_CURRENT_USER)
        return Hive::User;
    if (key == HKEY_LOCAL_MACHINE)
        return Hive::Machine;
    return std::nullopt;
}

// Caller holds g_registryLock.
OpenKey* LiveKey(HKEY key)
{
    auto* open = static_cast<OpenKey*>(key);
    return LiveKeys().count(open) ? open : nullptr;
}

LSTATUS OpenKeyUtf8(HKEY parent, const std::string& subKey, DWORD options, REGSAM sam, PHKEY result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (options != 0 || ((sam & KEY_WOW64_32KEY) && (sam & KEY_WOW64_64KEY)))
        return ERROR_INVALID_PARAMETER;
    if (sam & ~(KEY_READ | KEY_WOW64_32KEY | KEY_WOW64_64KEY))
        return ERROR_ACCESS_DENIED;

    KeyRef ref;
    if (auto hive = PredefinedHive(parent)) {
        ref = KeyRef{*hive, false, {}};
    } else {
        std::lock_guard<std::mutex> lock(g_registryLock);
        OpenKey* open = LiveKey(parent);
        if (!open)
            return ERROR_INVALID_HANDLE;
        ref = open->ref;
    }
    for (std::string& part : rk::registry::SplitKeyPath(subKey))
        ref.path.push_back(std::move(part));
    if (sam & (KEY_WOW64_32KEY | KEY_WOW64_64KEY))
        ref.wow32 = (sam & KEY_WOW64_32KEY) != 0;

    std::optional<ValueMap> values = LoadKey(ref);
    if (!values)
        return ERROR_FILE_NOT_FOUND;
    auto* open = new OpenKey{std::move(ref), std::move(*values)};
    std::lock_guard<std::mutex> lock(g_registryLock);
    LiveKeys().insert(open);
    *result = open;
    return ERROR_SUCCESS;
}

// Narrow (A) string data is Latin-1; a character outside it, surrogate pair included, becomes one '?'.
std::vector<uint8_t> NarrowString(const std::vector<uint8_t>& wide)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < wide.size(); i += 2) {
        char16_t c = char16_t(wide[i] | wide[i + 1] << 8);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < wide.size()) {
            char16_t next = char16_t(wide[i + 2] | wide[i + 3] << 8);
            if (next >= 0xDC00 && next < 0xE000)
                i += 2;
        }
        out.push_back(c < 0x100 ? uint8_t(c) : uint8_t('?'));
    }
    return out;
}

LSTATUS QueryValueUtf8(HKEY key, const std::string& name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                       LPDWORD size, bool narrow)
{
    if (reserved || (data && !size))
        return ERROR_INVALID_PARAMETER;

    std::optional<ValueMap> loaded;
    std::unique_lock<std::mutex> lock(g_registryLock, std::defer_lock);
    const ValueMap* values = nullptr;
    if (auto hive = PredefinedHive(key)) {
        loaded = LoadKey(KeyRef{*hive, false, {}});
        values = &*loaded;  // a hive's root always exists
    } else {
        lock.lock();  // held while reading the snapshot, so a concurrent close cannot free it
        OpenKey* open = LiveKey(key);
        if (!open)
            return ERROR_INVALID_HANDLE;
        values = &open->values;
    }

    auto found = values->find(rk::registry::FoldCase(name));
    if (found == values->end())
        return ERROR_FILE_NOT_FOUND;
    const Value& value = found->second;
    const bool isString = value.type == REG_SZ || value.type == REG_EXPAND_SZ;
    const std::vector<uint8_t> bytes = narrow && isString ? NarrowString(value.data) : value.data;

    if (type)
        *type = value.type;
    if (!size)
        return ERROR_SUCCESS;
    const auto needed = DWORD(bytes.size());
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data)
        std::memcpy(data, bytes.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

std::string Utf8FromWide(LPCWSTR text) { return text ? Utf16ToUtf8(text) : std::string(); }

std::string Utf8FromLatin1(LPCSTR text)
{
    std::u16string wide;
    for (; text && *text; ++text)
        wide.push_back(char16_t(static_cast<unsigned char>(*text)));
    return Utf16ToUtf8(wide);
}

}  // namespace

extern "C" LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                                 PHKEY phkResult)
{
    return OpenKeyUtf8(hKey, Utf8FromWide(lpSubKey), ulOptions, samDesired, phkResult);
}

extern "C" LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                                 PHKEY phkResult)
{
    return OpenKeyUtf8(hKey, Utf8FromLatin1(lpSubKey), ulOptions, samDesired, phkResult);
}

extern "C" LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                    LPBYTE lpData, LPDWORD lpcbData)
{
    return QueryValueUtf8(hKey, Utf8FromWide(lpValueName), lpReserved, lpType, lpData, lpcbData, false);
}

extern "C" LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                    LPBYTE lpData, LPDWORD lpcbData)
{
    return QueryValueUtf8(hKey, Utf8FromLatin1(lpValueName), lpReserved, lpType, lpData, lpcbData, true);
}

extern "C" LSTATUS RegCloseKey(HKEY hKey)
{
    if (PredefinedHive(hKey))
        return ERROR_SUCCESS;
    std::unique_ptr<OpenKey> open;
    {
        std::lock_guard<std::mutex> lock(g_registryLock);
        open.reset(LiveKey(hKey));
        if (!open)
            return ERROR_INVALID_HANDLE;
        LiveKeys().erase(open.get());
    }
    return ERROR_SUCCESS;
}
