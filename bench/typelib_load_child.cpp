// The fresh process of bench_typelib_load's load benchmark, started anew for each measurement. It is linked
// with nothing of Qt's or of this project's, so that every library it times is loaded here for the first
// time: Qt's core and GUI libraries first (not timed), then QtWidgets, a Qt library of about the wrapper
// library's size (the yardstick), then the wrapper library; then it boxes an object and times the box's
// first GetIDsOfNames, which loads the embedded type library. It prints the three CPU times in
// nanoseconds on one line ("<widgets> <wrappers> <first GetIDsOfNames>"), and exits 1 when a step failed.
//
// Usage: typelib_load_child <libQt5Core> <libQt5Gui> <libQt5Widgets> <librkQtWrappers>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

#include "frame/wrappersinterfaces.h"

namespace {

long long ThreadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Loads the library and gives the CPU time it took; negative when it could not be loaded.
long long TimedLoad(const char* path, void** handle)
{
    const long long start = ThreadNanoseconds();
    *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    const long long spent = ThreadNanoseconds() - start;
    return *handle != nullptr ? spent : -1;
}

template <class I>
I* Query(IUnknown* object)
{
    void* answer = nullptr;
    return object != nullptr && object->QueryInterface(__uuidof(I), &answer) == S_OK ? static_cast<I*>(answer) : nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    void* handle = nullptr;
    if (TimedLoad(argv[1], &handle) < 0 || TimedLoad(argv[2], &handle) < 0)
        return 1;
    const long long widgets = TimedLoad(argv[3], &handle);
    const long long wrappers = TimedLoad(argv[4], &handle);
    if (widgets < 0 || wrappers < 0)
        return 1;
    typedef HRESULT (*GetModuleIntfFunction)(IUnknown**);
    auto getModuleIntf = reinterpret_cast<GetModuleIntfFunction>(dlsym(handle, "GetModuleIntf"));
    IUnknown* moduleIntf = nullptr;
    if (getModuleIntf == nullptr || getModuleIntf(&moduleIntf) != S_OK)
        return 1;
    IWrappersModule* module = Query<IWrappersModule>(moduleIntf);
    IUnknown* created = nullptr;
    if (module == nullptr || module->CreateWrappersManager(&created) != S_OK)
        return 1;
    IWrappersManager* manager = Query<IWrappersManager>(created);
    IDispatch* box = nullptr;
    if (manager == nullptr || manager->CreateStaticWrapper(u"QWidget", nullptr, &box) != S_OK)
        return 1;
    char16_t name[] = u"QWidget_show";
    LPOLESTR names[] = {name};
    DISPID id = DISPID_UNKNOWN;
    const IID none{};
    const long long start = ThreadNanoseconds();
    const HRESULT hr = box->GetIDsOfNames(none, names, 1, 0, &id);
    const long long firstLookup = ThreadNanoseconds() - start;
    if (hr != S_OK)
        return 1;
    std::printf("%lld %lld %lld\n", widgets, wrappers, firstLookup);
    std::fflush(stdout);
    _exit(0);  // no unload, no exit handlers: only the load and the first lookup are measured
}
