// Modules. The loaded objects are read from the dynamic loader (dl_iterate_phdr) on each call, so the list
// is never stale; an HMODULE is an object's lowest mapped address, the same address dladdr reports as its
// base. The loader's own handles come from dlopen(..., RTLD_NOLOAD), which finds an object already
// loaded (counting one more reference) without loading anything.
#include <dlfcn.h>
#include <link.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kernel.h"
#include "kernel/textcodec.h"
#include "textconv.h"

namespace {

struct Module {
    uintptr_t base;
    uintptr_t end;
    std::string name;  // the name the loader knows; empty for the main program
};

std::vector<Module> LoadedModules()
{
    std::vector<Module> modules;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
            uintptr_t low = UINTPTR_MAX, high = 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const auto& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD)
                    continue;
                low = std::min<uintptr_t>(low, segment.p_vaddr & ~(page - 1));
                high = std::max<uintptr_t>(high, segment.p_vaddr + segment.p_memsz);
            }
            auto& list = *static_cast<std::vector<Module>*>(data);
            if (low < high) {
                // The loader lists the main program first, under an empty name.
                const bool main = list.empty() && !*info->dlpi_name;
                list.push_back({info->dlpi_addr + low, info->dlpi_addr + high, main ? "" : info->dlpi_name});
            }
            return 0;
        },
        &modules);
    return modules;
}

bool IsMainProgram(const Module& module) { return module.name.empty(); }

std::string RealPath(const Module& module)
{
    char resolved[PATH_MAX];
    const char* name = IsMainProgram(module) ? "/proc/self/exe" : module.name.c_str();
    return realpath(name, resolved) ? std::string(resolved) : module.name;
}

std::string_view FileName(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

const Module* FindByBase(const std::vector<Module>& modules, HMODULE handle)
{
    for (const auto& module : modules)
        if (module.base == reinterpret_cast<uintptr_t>(handle))
            return &module;
    return nullptr;
}

const Module* FindByAddress(const std::vector<Module>& modules, const void* address)
{
    const auto value = reinterpret_cast<uintptr_t>(address);
    for (const auto& module : modules)
        if (value >= module.base && value < module.end)
            return &module;
    return nullptr;
}

// A name with a folder names a file; one without matches the file name the module was loaded by (a
// soname such as libQt5Core.so.5) or that of its real file (libQt5Core.so.5.15.8).
const Module* FindByName(const std::vector<Module>& modules, const std::string& name)
{
    if (name.find('/') != std::string::npos) {
        char resolved[PATH_MAX];
        const std::string wanted = realpath(name.c_str(), resolved) ? resolved : name;
        for (const auto& module : modules)
            if (module.name == name || RealPath(module) == wanted)
                return &module;
        return nullptr;
    }
    for (const auto& module : modules)
        if (!IsMainProgram(module) && FileName(module.name) == name)
            return &module;
    for (const auto& module : modules)
        if (FileName(RealPath(module)) == name)
            return &module;
    return nullptr;
}

// The loader's handle for a loaded module, counting one reference (release it with dlclose).
void* LoaderHandle(const Module& module, int extraFlags = 0)
{
    return dlopen(IsMainProgram(module) ? nullptr : module.name.c_str(), RTLD_NOW | RTLD_NOLOAD | extraFlags);
}

HMODULE ToHandle(const Module& module) { return reinterpret_cast<HMODULE>(module.base); }

// Copies a file name out by GetModuleFileName's rules.
template <class Char>
DWORD CopyFileName(const std::basic_string<Char>& text, Char* buffer, DWORD size)
{
    if (!buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const DWORD copied = static_cast<DWORD>(std::min<size_t>(text.size(), size - 1));
    std::copy_n(text.data(), copied, buffer);
    buffer[copied] = 0;
    if (copied < text.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    SetLastError(ERROR_SUCCESS);
    return copied;
}

bool ModulePath(HMODULE hModule, std::u16string& path)
{
    const auto modules = LoadedModules();
    const Module* module = hModule ? FindByBase(modules, hModule) : &modules.front();
    if (!module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return false;
    }
    path = Utf8ToUtf16(RealPath(*module));
    return true;
}

HMODULE Load(const std::string& name)
{
    if (name.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    link_map* map = nullptr;
    if (!handle || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0) {
        if (handle)
            dlclose(handle);
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // The dynamic section lies inside the object's mapping, whichever object it is.
    const auto modules = LoadedModules();
    const Module* module = FindByAddress(modules, map->l_ld);
    return module ? ToHandle(*module) : nullptr;
}

// Released when the thread has finished unwinding, so that frames of the library being released are
// gone before its code is.
struct ReleaseAtThreadExit {
    HMODULE module = nullptr;
    ~ReleaseAtThreadExit()
    {
        if (module)
            FreeLibrary(module);
    }
};
thread_local ReleaseAtThreadExit t_releaseAtExit;

}  // namespace

HMODULE GetModuleHandleW(LPCWSTR lpModuleName)
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, lpModuleName, &module);
    return module;
}

BOOL GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule)
{
    constexpr DWORD known = GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT |
                            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS;
    const bool pin = dwFlags & GET_MODULE_HANDLE_EX_FLAG_PIN;
    const bool unchanged = dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!phModule || (dwFlags & ~known) || (pin && unchanged)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *phModule = nullptr;
    const auto modules = LoadedModules();
    const Module* module = nullptr;
    if (dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)
        module = FindByAddress(modules, lpModuleName);
    else
        module = lpModuleName ? FindByName(modules, Utf16ToUtf8(lpModuleName)) : &modules.front();
    if (!module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    // The NOLOAD open is itself the extra reference the caller will release with FreeLibrary.
    if (!unchanged)
        LoaderHandle(*module, pin ? RTLD_NODELETE : 0);
    *phModule = ToHandle(*module);
    return TRUE;
}

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize)
{
    std::u16string path;
    return ModulePath(hModule, path) ? CopyFileName(path, lpFilename, nSize) : 0;
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    std::u16string path;
    if (!ModulePath(hModule, path))
        return 0;
    std::string narrow;
    rk::Utf16ToLatin1(path, narrow);
    return CopyFileName(narrow, lpFilename, nSize);
}

HMODULE LoadLibraryW(LPCWSTR lpLibFileName)
{
    return LoadLibraryExW(lpLibFileName, nullptr, 0);
}

HMODULE LoadLibraryA(LPCSTR lpLibFileName)
{
    return LoadLibraryW(lpLibFileName ? rk::Latin1ToUtf16(lpLibFileName).c_str() : nullptr);
}

HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags)
{
    if (!lpLibFileName || hFile || (dwFlags & ~DWORD(LOAD_WITH_ALTERED_SEARCH_PATH))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Load(Utf16ToUtf8(lpLibFileName));
}

BOOL FreeLibrary(HMODULE hLibModule)
{
    const auto modules = LoadedModules();
    const Module* module = FindByBase(modules, hLibModule);
    void* handle = module ? LoaderHandle(*module) : nullptr;
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    // Once for the NOLOAD open just made, once for the reference being released.
    dlclose(handle);
    dlclose(handle);
    return TRUE;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    // Windows reads a "name" below 0x10000 as an ordinal; modules here have none.
    if (reinterpret_cast<uintptr_t>(lpProcName) < 0x10000) {
        SetLastError(lpProcName ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto modules = LoadedModules();
    const Module* module = FindByBase(modules, hModule);
    void* handle = module ? LoaderHandle(*module) : nullptr;
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // dlsym also searches the module's dependencies; only the module's own definitions count.
    void* symbol = dlsym(handle, lpProcName);
    dlclose(handle);
    if (!symbol || FindByAddress(modules, symbol) != module) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

void FreeLibraryAndExitThread(HMODULE hLibModule, DWORD dwExitCode)
{
    t_releaseAtExit.module = hLibModule;
    ExitThread(dwExitCode);
}
