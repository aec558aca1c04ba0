// The module's embedded type library: registration at load, the process-wide reference, and the lookup of
// one interface's type information.
#include "dispatch/module_typelib.h"

#include <atomic>

#include "kernel.h"

namespace {

constexpr DWORD kPathCapacity = 260;

// Null until the first successful load; then one reference, held until the module unloads.
std::atomic<ITypeLib*> g_typeLib{nullptr};
std::atomic<bool> g_unloading{false};

// Lives from the module's load to its unload. At unload it drops the process-wide reference first, so that
// a request arriving later fails instead of reaching a library whose tables are about to go away.
class EmbeddedTypeLib {
public:
    EmbeddedTypeLib()
    {
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(&g_typeLib), &module_);
        char16_t path[kPathCapacity];
        registered_ = filePath(path) && SUCCEEDED(RegisterEmbeddedTypeLib(path, &kWrappersTypeLib));
    }

    ~EmbeddedTypeLib()
    {
        g_unloading.store(true, std::memory_order_release);
        if (ITypeLib* lib = g_typeLib.exchange(nullptr, std::memory_order_acq_rel))
            lib->Release();
        char16_t path[kPathCapacity];
        if (registered_ && filePath(path))
            UnregisterEmbeddedTypeLib(path);
    }

    EmbeddedTypeLib(const EmbeddedTypeLib&) = delete;
    EmbeddedTypeLib& operator=(const EmbeddedTypeLib&) = delete;

    // The module's full path; false when it is unknown or does not fit the buffer.
    bool filePath(char16_t (&path)[kPathCapacity]) const
    {
        if (!module_)
            return false;
        DWORD length = GetModuleFileNameW(module_, path, kPathCapacity);
        return length > 0 && length < kPathCapacity;
    }

private:
    HMODULE module_ = nullptr;
    bool registered_ = false;
};

EmbeddedTypeLib g_embedded;

// The process-wide library, loaded on first use; null while it cannot be loaded.
ITypeLib* processTypeLib()
{
    if (g_unloading.load(std::memory_order_acquire))
        return nullptr;
    ITypeLib* lib = g_typeLib.load(std::memory_order_acquire);
    if (lib)
        return lib;
    char16_t path[kPathCapacity];
    ITypeLib* loaded = nullptr;
    if (!g_embedded.filePath(path) || (LoadTypeLib(path, &loaded), !loaded))
        return nullptr;
    if (g_typeLib.compare_exchange_strong(lib, loaded, std::memory_order_acq_rel))
        return loaded;
    loaded->Release();  // another thread installed its load first; `lib` now holds that one
    return lib;
}

}  // namespace

HRESULT LoadModuleTypeInfo(REFGUID iid, ITypeInfo** ppTInfo)
{
    if (!ppTInfo)
        return E_POINTER;
    ITypeLib* lib = processTypeLib();
    return lib ? lib->GetTypeInfoOfGuid(iid, ppTInfo) : E_FAIL;
}
