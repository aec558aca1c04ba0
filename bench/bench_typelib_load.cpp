// Loading the wrapper library. First the whole load in a fresh process, as a host does it: each iteration
// forks this program (which has Qt loaded, as a host application has) and the child times dlopen of
// librkQtWrappers.so with RTLD_NOW | RTLD_LOCAL, relocations and static initialisation included; the
// child's CPU time of the call is the figure, which the other programs on the machine disturb less than
// the wall-clock time. Beside it the same for a Qt plugin library, as a yardstick. Aim: under 3 ms.
//
// Then the cost of a wrapper object's first type-information request: the library object is built over
// the generated constant tables of ZaRaviriZuva (registration at the module's load), found by the
// module's path (LoadTypeLib), and asked for one interface. LoadModuleTypeInfo does this once per process,
// so each iteration replays it over a fresh library object under a path of its own. The steady state (the
// process holds the library) is measured beside it.
#include <dlfcn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QLibraryInfo>
#include <QString>

#include "benchaims.h"
#include "dispatch/module_typelib.h"
#include "generated/iwrp_interfaces.h"
#include "platform.h"

namespace {

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The CPU seconds of dlopen(path) in a forked child, or a negative number when the child could not
// load it.
double DlopenInChild(const std::string& path)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        const double start = ThreadSeconds();
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        double seconds = ThreadSeconds() - start;
        if (!handle)
            seconds = -1;
        (void)!write(pipeEnds[1], &seconds, sizeof seconds);
        _exit(0);  // no unload, no exit handlers: only the load is measured
    }
    close(pipeEnds[1]);
    double seconds = -1;
    if (child < 0 || read(pipeEnds[0], &seconds, sizeof seconds) != sizeof seconds)
        seconds = -1;
    close(pipeEnds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return seconds;
}

void Dlopen(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        const double seconds = DlopenInChild(path);
        if (seconds < 0) {
            state.SkipWithError(("cannot load " + path).c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

const std::string kOffscreenPlugin =
    QLibraryInfo::location(QLibraryInfo::PluginsPath).toStdString() + "/platforms/libqoffscreen.so";
BENCHMARK_CAPTURE(Dlopen, WrapperLibraryInFreshProcess, std::string(RK_WRAPPERS_LIBRARY))
    ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK_CAPTURE(Dlopen, QtPluginInFreshProcess, kOffscreenPlugin)
    ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

void FirstTypeInfoRequest(benchmark::State& state)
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
BENCHMARK(FirstTypeInfoRequest)->Unit(benchmark::kMicrosecond);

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
        {{"dlopen of librkQtWrappers.so in a fresh process (CPU time)", "Dlopen/WrapperLibraryInFreshProcess",
          nullptr, 3e6, false},
         {"the same for Qt's offscreen platform plugin (yardstick)", "Dlopen/QtPluginInFreshProcess", nullptr, 0,
          false},
         {"a wrapper object's first type-information request", "FirstTypeInfoRequest", nullptr, 1e6, false}});
}
