// A mapping that another process created under the same name keeps its own size, which may be smaller
// than the text; so the writer copies no more than the view it mapped and always ends with a zero
// character, and the reader never scans past the view it mapped.
#include "windowstrings.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "filemapping.h"
#include "oleauto.h"
#include "winuser.h"

namespace {

constexpr int kVersion = 14;
constexpr size_t kMaxNameLength = 255;

std::atomic<CWindowStringMappings*> g_registry{nullptr};

int WindowNumber(HWND window) { return static_cast<int>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window))); }

// The bytes that can be reached through a view: the pages the kernel mapped for it.
size_t ViewBytes(const void* view)
{
    MEMORY_BASIC_INFORMATION region = {};
    if (VirtualQuery(view, &region, sizeof region) == 0 || region.State != MEM_COMMIT)
        return 0;
    return static_cast<size_t>(static_cast<const BYTE*>(region.BaseAddress) + region.RegionSize -
                               static_cast<const BYTE*>(view));
}

HANDLE CreateFilledMapping(const std::string& name, BSTR text)
{
    const UINT bytes = SysStringByteLen(text);
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, bytes + sizeof(OLECHAR),
                                        name.c_str());
    if (mapping == nullptr)
        return nullptr;
    if (void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0)) {
        const size_t room = ViewBytes(view) / sizeof(OLECHAR);
        if (room > 0) {
            const size_t characters = std::min<size_t>(SysStringLen(text), room - 1);
            std::memcpy(view, text, characters * sizeof(OLECHAR));
            static_cast<OLECHAR*>(view)[characters] = 0;
        }
        UnmapViewOfFile(view);
    }
    return mapping;
}

}  // namespace

std::string MakeWindowStringMappingName(int window, LPCWSTR prefix)
{
    if (prefix == nullptr)
        return std::string();
    std::string name;
    for (LPCWSTR p = prefix; *p; ++p) {
        if (*p > 0xFF)
            return std::string();
        name += static_cast<char>(*p);
    }
    name += "W" + std::to_string(window) + "RK" + std::to_string(kVersion);
    return name.size() <= kMaxNameLength ? name : std::string();
}

CWindowStringMapping::~CWindowStringMapping()
{
    if (m_mapping != nullptr)
        CloseHandle(m_mapping);
}

bool CWindowStringMapping::HasName(HWND window, LPCWSTR prefix) const
{
    return m_name == MakeWindowStringMappingName(WindowNumber(window), prefix);
}

CWindowStringMappings::CWindowStringMappings() { g_registry = this; }

CWindowStringMappings::~CWindowStringMappings()
{
    CWindowStringMappings* self = this;
    g_registry.compare_exchange_strong(self, nullptr);
    std::lock_guard<std::mutex> lock(m_lock);
    m_entries.clear();
}

CWindowStringMappings* CWindowStringMappings::Instance() { return g_registry; }

HRESULT CWindowStringMappings::Publish(HWND window, LPCWSTR prefix, BSTR text)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto earlier = std::find_if(m_entries.begin(), m_entries.end(),
                                      [&](const auto& entry) { return entry->HasName(window, prefix); });
    if (earlier != m_entries.end())
        m_entries.erase(earlier);  // closes its mapping before the new one is made
    std::string name = MakeWindowStringMappingName(WindowNumber(window), prefix);
    HANDLE mapping = CreateFilledMapping(name, text);
    try {
        m_entries.push_back(std::make_unique<CWindowStringMapping>(mapping, std::move(name)));
    } catch (const std::bad_alloc&) {
        if (mapping != nullptr)
            CloseHandle(mapping);
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT PublishWindowString(HWND window, LPCWSTR prefix, BSTR text)
{
    if (text == nullptr || prefix == nullptr || !IsWindow(window) ||
        MakeWindowStringMappingName(WindowNumber(window), prefix).empty())
        return E_INVALIDARG;
    CWindowStringMappings* registry = CWindowStringMappings::Instance();
    if (registry == nullptr)
        return E_UNEXPECTED;
    const HRESULT hr = registry->Publish(window, prefix, text);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT ReadWindowString(HWND window, LPCWSTR prefix, BSTR* text)
{
    if (prefix == nullptr || !IsWindow(window))
        return E_INVALIDARG;
    const std::string name = MakeWindowStringMappingName(WindowNumber(window), prefix);
    if (name.empty())
        return E_INVALIDARG;
    if (text == nullptr)
        return E_POINTER;
    *text = nullptr;
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());
    if (mapping == nullptr)
        return S_FALSE;
    HRESULT hr = S_FALSE;
    if (const void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0)) {
        const auto* characters = static_cast<const OLECHAR*>(view);
        const size_t limit = ViewBytes(view) / sizeof(OLECHAR);
        const size_t length = std::find(characters, characters + limit, OLECHAR(0)) - characters;
        *text = SysAllocStringLen(characters, static_cast<UINT>(length));
        hr = *text != nullptr ? S_OK : E_OUTOFMEMORY;
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return hr;
}
