#include "thismodule.h"

#include <atomic>

#include "kernel.h"

namespace {

std::atomic<HMODULE> g_actingAs{nullptr};

}  // namespace

HMODULE ThisModule()
{
    if (HMODULE module = g_actingAs.load())
        return module;
    static const char anchor = 0;
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&anchor), &module);
    return module;
}

void ActAsModule(HMODULE module) { g_actingAs = module; }
