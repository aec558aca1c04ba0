// The process-wide table of registered module resources. Modules carry a handful of resources each, so
// a list searched in order serves; an HRSRC is the address of its entry, checked against the list
// before use so that a handle outliving its module's registration fails cleanly.
#include "resources.h"

#include <list>
#include <mutex>
#include <string>

#include "kernel.h"

namespace {

// An integer id, or a string folded to upper case (id 0).
struct ResourceKey {
    WORD id;
    std::u16string name;

    static ResourceKey From(LPCWSTR text)
    {
        if (IS_INTRESOURCE(text))
            return {WORD(reinterpret_cast<ULONG_PTR>(text)), {}};
        std::u16string name(text);
        for (char16_t& c : name)
            if (c >= u'a' && c <= u'z')
                c = char16_t(c - (u'a' - u'A'));
        return {0, std::move(name)};
    }
    bool operator==(const ResourceKey& other) const { return id == other.id && name == other.name; }
};

struct Entry {
    HMODULE module;
    ResourceKey type;
    ResourceKey name;
    const void* data;
    DWORD size;
};

std::mutex g_resourcesLock;
std::list<Entry>& Entries()
{
    static auto* entries = new std::list<Entry>;  // never destroyed: modules may withdraw theirs at exit
    return *entries;
}

// Caller holds g_resourcesLock.
const Entry* LiveEntry(HRSRC handle)
{
    for (const Entry& entry : Entries())
        if (&entry == handle)
            return &entry;
    return nullptr;
}

}  // namespace

extern "C" BOOL RegisterModuleResource(HMODULE module, LPCWSTR type, LPCWSTR name, const void* data,
                                       DWORD size)
{
    if (!module || !type || !name || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Entry added{module, ResourceKey::From(type), ResourceKey::From(name), data, size};
    std::lock_guard<std::mutex> lock(g_resourcesLock);
    for (const Entry& entry : Entries()) {
        if (entry.module == module && entry.type == added.type && entry.name == added.name) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
    }
    Entries().push_back(std::move(added));
    return TRUE;
}

extern "C" void UnregisterModuleResources(HMODULE module)
{
    std::lock_guard<std::mutex> lock(g_resourcesLock);
    Entries().remove_if([module](const Entry& entry) { return entry.module == module; });
}

extern "C" HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType)
{
    if (!lpName || !lpType) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!hModule)
        hModule = GetModuleHandleW(nullptr);
    const ResourceKey type = ResourceKey::From(lpType);
    const ResourceKey name = ResourceKey::From(lpName);
    DWORD error = ERROR_RESOURCE_DATA_NOT_FOUND;
    std::lock_guard<std::mutex> lock(g_resourcesLock);
    for (Entry& entry : Entries()) {
        if (entry.module != hModule)
            continue;
        if (!(entry.type == type)) {
            error = error == ERROR_RESOURCE_DATA_NOT_FOUND ? ERROR_RESOURCE_TYPE_NOT_FOUND : error;
            continue;
        }
        if (!(entry.name == name)) {
            error = ERROR_RESOURCE_NAME_NOT_FOUND;
            continue;
        }
        return &entry;
    }
    SetLastError(error);
    return nullptr;
}

extern "C" HGLOBAL LoadResource(HMODULE, HRSRC hResInfo)
{
    std::lock_guard<std::mutex> lock(g_resourcesLock);
    const Entry* entry = LiveEntry(hResInfo);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return const_cast<void*>(entry->data);
}

extern "C" LPVOID LockResource(HGLOBAL hResData) { return hResData; }

extern "C" DWORD SizeofResource(HMODULE, HRSRC hResInfo)
{
    std::lock_guard<std::mutex> lock(g_resourcesLock);
    const Entry* entry = LiveEntry(hResInfo);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return entry->size;
}

extern "C" BOOL FreeResource(HGLOBAL) { return FALSE; }
