// Loading the wrapper library, measured in fresh processes as a host meets it: each measurement starts
// typelib_load_child anew (a program linked with nothing of Qt's or of this project's), which loads
// Qt's core and GUI libraries, then times the load of QtWidgets, a Qt library of about the wrapper
// library's size (the yardstick), and of librkQtWrappers.so (RTLD_NOW | RTLD_LOCAL: relocations and
// static initialisation included, with the platform library it brings), and then the first
// GetIDsOfNames of a box, which loads the embedded type library ZaRaviriZuva. Each figure is the child's
// CPU time of the step, which the other programs on the machine disturb less than the wall-clock time.
// Aims: the load under 3 ms, the first GetIDsOfNames under 1 ms. The steady state (the process holds
// the type library) is measured beside them.
#include <dlfcn.h>

#include <QtGlobal>

#include <cstdio>
#include <string>

#include "benchaims.h"
#include "dispatch/module_typelib.h"
#include "generated/iwrp_interfaces.h"
#include "platform.h"

namespace {

// The CPU times of one fresh process's steps, in nanoseconds; negative when the process failed.
struct FreshLoad {
    double widgets = -1;
    double wrappers = -1;
    double firstLookup = -1;
};

// The folder of the Qt libraries this program uses, with its trailing slash.
std::string QtLibraryFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&qVersion), &info) || info.dli_fname == nullptr)
        return std::string();
    const std::string core = info.dli_fname;
    return core.substr(0, core.rfind('/') + 1);
}

FreshLoad LoadInFreshProcess()
{
    static const std::string folder = QtLibraryFolder();
    const std::string command = std::string("'") + RK_LOAD_CHILD + "' '" + folder + "libQt5Core.so.5' '" + folder +
                                "libQt5Gui.so.5' '" + folder + "libQt5Widgets.so.5' '" + RK_WRAPPERS_LIBRARY + "'";
    FreshLoad load;
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr)
        return load;
    long long widgets = -1, wrappers = -1, firstLookup = -1;
    if (std::fscanf(child, "%lld %lld %lld", &widgets, &wrappers, &firstLookup) == 3) {
        load.widgets = static_cast<double>(widgets);
        load.wrappers = static_cast<double>(wrappers);
        load.firstLookup = static_cast<double>(firstLookup);
    }
    if (pclose(child) != 0)
        return FreshLoad();
    return load;
}

void FreshProcess(benchmark::State& state, double FreshLoad::*figure)
{
    for (auto _ : state) {
        const FreshLoad load = LoadInFreshProcess();
        if (load.*figure < 0) {
            state.SkipWithError("the fresh process failed");
            break;
        }
        state.SetIterationTime(load.*figure * 1e-9);
    }
}

BENCHMARK_CAPTURE(FreshProcess, WrapperLibraryLoad, &FreshLoad::wrappers)
    ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK_CAPTURE(FreshProcess, QtWidgetsLoad, &FreshLoad::widgets)
    ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK_CAPTURE(FreshProcess, FirstGetIDsOfNames, &FreshLoad::firstLookup)
    ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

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

int main(int argc, char** argv)
{
    return RunBenchmarksWithAims(
        argc, argv,
        {{"dlopen of librkQtWrappers.so in a fresh process (CPU time)", "FreshProcess/WrapperLibraryLoad", nullptr,
          3e6, false},
         {"  the same / dlopen of QtWidgets in the same fresh processes (yardstick)",
          "FreshProcess/WrapperLibraryLoad", "FreshProcess/QtWidgetsLoad", 0, false},
         {"a box's first GetIDsOfNames in a fresh process (CPU time)", "FreshProcess/FirstGetIDsOfNames", nullptr,
          1e6, false}});
}
