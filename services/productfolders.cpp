/*
 * Derives product folders from the registry, the environment or module paths, and loads libraries
 * from them. Joined adds "/" and a name only to a non-empty folder, so a missing folder stays
 * empty through every derived folder. LoadProductLibrary tries the extensions folder, then the
 * product folder, then a name that has a "/", and on failure leaves an error description through
 * SetErrorInfoDescription.
 */
#include "productfolders.h"

#include <vector>

#include "errortext.h"
#include "kernel.h"
#include "productpath.h"
#include "registry.h"
#include "thismodule.h"
#include "wideformat.h"

namespace {

constexpr char16_t kSetupKey[] = u"SOFTWARE\\Norvane\\Veritor\\14.0\\Setup\\";
constexpr size_t kMaxErrorText = 520;

std::u16string ModulePath(HMODULE module)
{
    // 32767 characters is the longest extended-length Windows path; a length equal to the buffer
    // size means truncation and a length of 0 means failure, and both give an empty path.
    std::u16string path(32767, u'\0');
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length < path.size() ? length : 0);
    return path;
}

std::u16string Joined(const std::u16string& folder, const std::u16string& name)
{
    return folder.empty() ? std::u16string() : folder + u'/' + name;
}

}  // namespace

std::u16string GetRegistryProductPath(bool x64)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSetupKey, 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
        return std::u16string();
    LPCWSTR valueName = x64 ? u"Product Path x64" : u"Product Path";
    std::u16string path;
    DWORD type = REG_NONE, bytes = 0;
    if (RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS && type == REG_SZ) {
        // The buffer is zero-filled and two bytes longer than the value, so the string read from
        // it is always terminated.
        std::vector<BYTE> data(bytes + sizeof(char16_t), 0);  // room for a terminator the value may lack
        DWORD size = bytes;
        if (RegQueryValueExW(key, valueName, nullptr, &type, data.data(), &size) == ERROR_SUCCESS && type == REG_SZ)
            path = reinterpret_cast<const char16_t*>(data.data());
    }
    RegCloseKey(key);
    return path;
}

std::u16string GetRegistryProductBinFolder(bool x64)
{
    const std::u16string path = GetRegistryProductPath(x64);
    // "bin" is appended with no separator of its own.
    return path.empty() ? path : path + u"bin";
}

std::u16string GetRegistryExtensionsFolder(bool x64) { return Joined(GetRegistryProductBinFolder(x64), u"extensions"); }

std::u16string GetProductFolder()
{
    if (ThisModule() == GetModuleHandleW(nullptr))
        return GetProcessImageFolder();
    const std::u16string name = GetProductPathVariableName();
    std::u16string value;
    // GetEnvironmentVariableW returns the needed size, terminator included, when the buffer is too
    // small, and 0 when the variable is unset, which yields an empty value; a 300-character value
    // returns 301 first, then 300 on the retry.
    for (DWORD size = 260;;) {
        value.assign(size, u'\0');
        const DWORD length = GetEnvironmentVariableW(name.c_str(), value.data(), size);
        if (length < size) {
            value.resize(length);
            return value;
        }
        size = length;  // the value grew meanwhile, or needs more room
    }
}

std::u16string GetExtensionsFolder() { return Joined(GetProductFolder(), u"extensions"); }

void RemoveProductPathVariable() { SetEnvironmentVariableW(GetProductPathVariableName().c_str(), nullptr); }

std::u16string GetProcessImageFolder() { return GetDirectoryPart(ModulePath(nullptr)); }

std::u16string GetLibraryFolder() { return GetDirectoryPart(ModulePath(ThisModule())); }

ATL::CComBSTR GetFileNameOfPath(LPCWSTR path)
{
    if (path == nullptr)
        return ATL::CComBSTR();
    const std::u16string whole(path);
    // Only "/" counts as a separator here, not "\".
    const size_t slash = whole.rfind(u'/');
    return ATL::CComBSTR(whole.substr(slash == std::u16string::npos ? 0 : slash + 1).c_str());
}

ATL::CComBSTR GetFolderOfPath(const ATL::CComBSTR& path)
{
    if (path.m_str == nullptr)
        return ATL::CComBSTR();
    return ATL::CComBSTR(GetDirectoryPart(std::u16string(path.m_str, path.Length())).c_str());
}

HMODULE LoadProductLibrary(LPCWSTR fileName)
{
    const std::u16string name = fileName != nullptr ? fileName : u"";
    const std::u16string productFolder = GetProductFolder();
    if (!name.empty()) {
        for (const std::u16string& candidate : {Joined(GetExtensionsFolder(), name), Joined(productFolder, name)})
            if (!candidate.empty())
                if (HMODULE module = LoadLibraryW(candidate.c_str()))
                    return module;
        // A bare name is never handed to LoadLibraryW's own search; only a name containing "/" is
        // tried as given.
        if (name.find(u'/') != std::u16string::npos)
            if (HMODULE module = LoadLibraryW(name.c_str()))
                return module;
    }
    std::u16string text;
    FormatWide(text, u"File %s not found.\nProduct located at : %s", name.c_str(), productFolder.c_str());
    // The text is cut to kMaxErrorText - 1 characters, 519.
    if (text.size() >= kMaxErrorText)
        text.resize(kMaxErrorText - 1);
    SetErrorInfoDescription(E_FAIL, text.c_str(), 0);
    return nullptr;
}
