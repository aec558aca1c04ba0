// The cost of a wrapper object's first type-information request in a fresh process: the library object is
// built over the generated constant tables of ZaRaviriZuva (registration at the module's load), found by
// the module's path (LoadTypeLib), and asked for one interface. LoadModuleTypeInfo does this once per
// process, so each iteration replays it over a fresh library object under a path of its own. Aim: under
// 1 ms. The steady state (the process holds the library) is measured beside it.
#include <benchmark/benchmark.h>

#include "dispatch/module_typelib.h"
#include "generated/iwrp_interfaces.h"
#include "platform.h"

namespace {

void FirstLoadInFreshProcess(benchmark::State& state)
{
    const char16_t path[] = u"/bench/fresh/librkQtWrappers.so";
    for (auto _ : state) {
        RegisterEmbeddedTypeLib(path, &kWrappersTypeLib);
        ITypeLib* lib = nullptr;
        ITypeInfo* info = nullptr;
        LoadTypeLib(path, &lib);
        if (!lib || FAILED(lib->GetTypeInfoOfGuid(__uuidof(Iwrp_QActionGroup), &info))) {
            state.SkipWithError("the library could not be loaded");
            break;
        }
        benchmark::DoNotOptimize(info);
        info->Release();
        lib->Release();
        UnregisterEmbeddedTypeLib(path);
    }
}
BENCHMARK(FirstLoadInFreshProcess)->Unit(benchmark::kMicrosecond);

void LoadModuleTypeInfoLoaded(benchmark::State& state)
{
    for (auto _ : state) {
        ITypeInfo* info = nullptr;
        LoadModuleTypeInfo(__uuidof(Iwrp_QWidget), &info);
        if (!info) {
            state.SkipWithError("the module's library could not be loaded");
            break;
        }
        benchmark::DoNotOptimize(info);
        info->Release();
    }
}
BENCHMARK(LoadModuleTypeInfoLoaded)->Unit(benchmark::kMicrosecond);

}  // namespace
