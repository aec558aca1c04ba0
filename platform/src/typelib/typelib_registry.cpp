// The process-wide table of embedded type libraries, keyed by the file path of the module that embeds
// them, and the built-in description of IDispatch that every dual interface derives from.
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "typelib/static_typelib.h"

namespace rk {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::u16string, StaticTypeLib*, std::less<>> libraries;  // each holds one reference
};

Registry& registry()
{
    static Registry* instance = new Registry;  // outlives every module's unload
    return *instance;
}

// IDispatch as the automation standard library names it: an interface with no members of its own to
// describe, whose virtual table is IUnknown's three slots and IDispatch's four.
constexpr char16_t kStdStrings[] = u"\0stdole\0IDispatch\0OLE Automation";
constexpr StaticType kStdTypes[] = {{IID_IDispatch, 8, 0, TKIND_INTERFACE, 0, 0, 0, 0, 0}};
constexpr uint32_t kStdByGuid[] = {0};
constexpr StaticNameEntry kStdNames[] = {{0, kStaticNoFunc}};
constexpr StaticTypeLibData kStdole = {
    kStdStrings, 1, 18, {0x00020430, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}}, 2, 0, 0, 0, 0, 0,
    kStdTypes, 1, nullptr, 0, nullptr, nullptr, kStdByGuid, kStdNames, 1, nullptr, nullptr};

}  // namespace

ITypeInfo* dispatchTypeInfo()
{
    static StaticTypeLib* library = new StaticTypeLib(&kStdole);  // lives as long as the process
    ITypeInfo* info = nullptr;
    library->GetTypeInfo(0, &info);
    return info;
}

}  // namespace rk

using rk::registry;

extern "C" PLATFORM_API HRESULT RegisterEmbeddedTypeLib(const char16_t* modulePath, const StaticTypeLibData* data)
{
    if (!modulePath || !data)
        return E_INVALIDARG;
    try {
        std::lock_guard<std::mutex> lock(registry().mutex);
        auto [it, added] = registry().libraries.emplace(modulePath, nullptr);
        if (!added)
            return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
        try {
            it->second = new rk::StaticTypeLib(data);
        } catch (...) {
            registry().libraries.erase(it);
            throw;
        }
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

extern "C" PLATFORM_API HRESULT UnregisterEmbeddedTypeLib(const char16_t* modulePath)
{
    if (!modulePath)
        return E_INVALIDARG;
    rk::StaticTypeLib* library = nullptr;
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        auto it = registry().libraries.find(std::u16string_view(modulePath));
        if (it == registry().libraries.end())
            return TYPE_E_LIBNOTREGISTERED;
        library = it->second;
        registry().libraries.erase(it);
    }
    library->Release();
    return S_OK;
}

extern "C" PLATFORM_API HRESULT LoadTypeLibEx(LPCOLESTR szFile, REGKIND, ITypeLib** pptlib)
{
    if (!pptlib)
        return E_INVALIDARG;
    *pptlib = nullptr;
    if (!szFile)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(registry().mutex);
    auto it = registry().libraries.find(std::u16string_view(szFile));  // allocates nothing
    if (it == registry().libraries.end())
        return TYPE_E_CANTLOADLIBRARY;
    it->second->AddRef();
    *pptlib = it->second;
    return S_OK;
}

extern "C" PLATFORM_API HRESULT LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib)
{
    return LoadTypeLibEx(szFile, REGKIND_NONE, pptlib);
}
