// Linux paths are case-sensitive, so the folder is published exactly as the module path spells it; only
// the test for an "extensions" folder ignores case. PATH entries are separated by ':' and compared whole,
// so a longer entry that merely contains the folder's text does not count as the folder.
#include "productpath.h"

#include <cstring>

namespace {

constexpr char kVariableName[] = "Veritor14_X64_Product_Path";
constexpr char kAlternativeSuffix[] = "Alternative";

std::u16string FromAscii(const char* text) { return std::u16string(text, text + std::strlen(text)); }

bool GetVariable(LPCWSTR name, std::u16string& value)
{
    DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return false;
    // The value may change between the two calls; retry until it fits.
    for (;;) {
        value.assign(size, u'\0');
        const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
        if (length == 0)
            return false;
        if (length < size) {
            value.resize(length);
            return true;
        }
        size = length;
    }
}

}  // namespace

std::u16string GetProductPathVariableName()
{
    std::u16string name = FromAscii(kVariableName);
    const char* commandLine = GetCommandLineA();
    if (commandLine != nullptr && (std::strstr(commandLine, "/UseAlternativeProductPath") != nullptr ||
                                   std::strstr(commandLine, "-UseAlternativeProductPath") != nullptr))
        name += FromAscii(kAlternativeSuffix);
    return name;
}

std::u16string GetDirectoryPart(const std::u16string& path)
{
    const size_t slash = path.rfind(u'/');
    if (slash == std::u16string::npos)
        return std::u16string();
    return slash == 0 ? std::u16string(u"/") : path.substr(0, slash);
}

std::u16string GetProductFolder(const std::u16string& modulePath)
{
    const std::u16string folder = GetDirectoryPart(modulePath);
    const size_t slash = folder.rfind(u'/');
    const std::u16string last = slash == std::u16string::npos ? folder : folder.substr(slash + 1);
    if (lstrcmpiW(last.c_str(), u"extensions") != 0)
        return folder;
    if (slash == std::u16string::npos)
        return std::u16string();
    return slash == 0 ? std::u16string(u"/") : folder.substr(0, slash);
}

std::u16string PrependToSearchPath(const std::u16string& path, const std::u16string& folder)
{
    for (size_t start = 0;;) {
        const size_t end = path.find(u':', start);
        if (path.compare(start, end == std::u16string::npos ? std::u16string::npos : end - start, folder) == 0)
            return path;
        if (end == std::u16string::npos)
            break;
        start = end + 1;
    }
    return folder + u':' + path;
}

void PublishProductPath(HMODULE module)
{
    std::u16string modulePath(32767, u'\0');
    const DWORD length = GetModuleFileNameW(module, modulePath.data(), 32767);
    if (length == 0 || length >= 32767)
        return;
    modulePath.resize(length);
    const std::u16string folder = GetProductFolder(modulePath);
    if (folder.empty())
        return;
    SetEnvironmentVariableW(GetProductPathVariableName().c_str(), folder.c_str());
    std::u16string path;
    if (!GetVariable(u"PATH", path) || path.empty())
        return;
    const std::u16string newPath = PrependToSearchPath(path, folder);
    if (newPath != path)
        SetEnvironmentVariableW(u"PATH", newPath.c_str());
}
