// librkQtProxy.so loaded and unloaded the way the host does it, each case in a child process of its
// own: the product path it publishes, the listeners it tells at unload and its trace file.
#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "atl/atlbase.h"
#include "hostchildprocess.h"
#include "hostmoduleloader.h"
#include "hostmodulelistener.h"
#include "module/rkqtproxymodule.h"
#include "moduleintf.h"
#include "objectmodel/rkqtobjectmodel.h"

namespace test_module {

// Environment variable that carries the path of the placed library copy from the parent to the
// child; RunChild reads it through Variable, so if it is missing the child tries to load a library
// named "(unset)".
constexpr char kLibraryVariable[] = "RK_TEST_PROXY_LIBRARY";
constexpr char kLibraryName[] = "librkQtProxy.so";

// RK_TEST_BUILD_DIR wins when set; otherwise the library is looked for in a proxy folder beside
// the test executable's folder, e.g. /b/tests/run gives /b/tests/../proxy/librkQtProxy.so.
std::string BuiltLibrary()
{
    const char* build = std::getenv("RK_TEST_BUILD_DIR");
    if (build != nullptr)
        return std::string(build) + "/proxy/" + kLibraryName;
    // readlink writes no terminating null, hence the zeroed buffer and the size minus one; on
    // failure length is -1, exe stays empty and the result becomes "/../proxy/librkQtProxy.so".
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    const std::string exe(self, length > 0 ? static_cast<size_t>(length) : 0);
    return exe.substr(0, exe.rfind('/')) + "/../proxy/" + kLibraryName;
}

// A file that cannot be opened gives an empty string, which the trace scans below treat as a file
// with no lines.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits on '\n' only, so a trailing '\r' stays on each line, and a final newline adds no empty
// line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Prints the result as unsigned, so a failure code appears as eight hex digits starting with 8,
// not as a negative number; the expected strings in the tests use this exact form.
std::string Hex(HRESULT hr)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(hr));
    return text;
}

// "(unset)" is the marker the tests compare against, so an unset variable and one set to that text
// look the same.
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

// Whether the proxy's code (librkQtProxyCore.so, loaded by librkQtProxy.so) is loaded in this process.
bool CoreLoaded()
{
    // The callback's nonzero return stops the walk and becomes dl_iterate_phdr's result; the main
    // program's entry has an empty or null name, which the callback maps to "" so it never
    // matches.
    return dl_iterate_phdr(
               [](dl_phdr_info* info, size_t, void*) {
                   const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
                   // 19 is the length of "librkQtProxyCore.so"; the match is on the name's suffix,
                   // so any path ending in it counts.
                   return name.size() >= 19 && name.compare(name.size() - 19, 19, "librkQtProxyCore.so") == 0 ? 1 : 0;
               },
               nullptr) != 0;
}

// ---- The child's side -----------------------------------------------------------------------------------

// Prints the product-path variables and PATH after each load; "reload" loads twice.
int ChildEnvironment(const std::string& library, int loads)
{
    // Each loader is local to one iteration and is destroyed before the next load, so "reload"
    // shows what a second load does after the first loader is gone.
    for (int i = 0; i < loads; ++i) {
        CHostModuleLoader loader;
        if (!loader.Load(library)) {
            std::printf("load failed: %s\n", loader.Error().c_str());
            return 1;
        }
    }
    // The variables are read after the last loader is destroyed, so what prints is what the loads
    // left in the process environment.
    std::printf("base=%s\n", Variable("Veritor14_X64_Product_Path").c_str());
    std::printf("alternative=%s\n", Variable("Veritor14_X64_Product_PathAlternative").c_str());
    std::printf("PATH=%s\n", Variable("PATH").c_str());
    return 0;
}

// Registers listeners by the rules, unloads, and prints every result and every notice received.
int ChildListeners(const std::string& library)
{
    // One log is shared by the three listeners, so its records keep the order in which notices
    // arrived across all of them.
    auto log = std::make_shared<CHostUnloadLog>();
    ATL::CComPtr<IlvModuleListener> a(new CHostModuleListener("a", log));
    ATL::CComPtr<IlvModuleListener> b(new CHostModuleListener("b", log));
    ATL::CComPtr<IlvModuleListener> c(new CHostModuleListener("c", log));
    IlvModuleIntf* told = nullptr;
    {
        CHostModuleLoader loader;
        if (!loader.Load(library))
            return 1;
        std::printf("null out=%s\n", Hex(loader.GetModuleIntf(nullptr)).c_str());
        ATL::CComPtr<IUnknown> first, second;
        loader.GetModuleIntf(&first);
        loader.GetModuleIntf(&second);
        // Prints 1 only when both calls returned an object and both are the same pointer.
        std::printf("same object=%d\n", first != nullptr && first == second);
        ATL::CComQIPtr<IlvModuleIntf> intf(first);
        ATL::CComQIPtr<IrkQtProxyModule> proxy(first);
        if (!intf || !proxy)
            return 2;
        // Kept as a raw pointer only to compare identities with the notices after the unload; it
        // is not called after that.
        told = intf;
        // Starts non-null, so "null=1" could only come from the call writing a null pointer.
        IUnknown* manager = reinterpret_cast<IUnknown*>(1);
        const HRESULT managerResult = proxy->GetObjectsManager(&manager);
        std::printf("objects manager=%s null=%d\n", Hex(managerResult).c_str(), manager == nullptr);
        // Released only on success, since a failed call may leave the preset non-null value in
        // place.
        if (SUCCEEDED(managerResult))
            manager->Release();
        // The calls run in the order the initializers are written; the expected output has a
        // duplicate add failing while removing a listener that is not registered still answers 0.
        const std::pair<const char*, HRESULT> steps[] = {
            {"add a", intf->AddListener(a)},
            {"add a again", intf->AddListener(a)},
            {"add b to list 2", intf->AddSecondaryListener(b)},
            {"add a to list 2", intf->AddSecondaryListener(a)},
            {"add c", intf->AddListener(c)},
            {"remove c", intf->RemoveListener(c)},
            {"remove c again", intf->RemoveListener(c)},
            {"remove b from list 1", intf->RemoveListener(b)},
            {"remove c from list 2", intf->RemoveSecondaryListener(c)},
        };
        for (const auto& step : steps)
            std::printf("%s=%s\n", step.first, Hex(step.second).c_str());
    }  // the references go first, then the loader unloads the library
    // RTLD_NOLOAD only finds a library that is already loaded, so a null result means the loader's
    // unload really removed it.
    std::printf("unloaded=%d\n", dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD) == nullptr);
    std::printf("code unloaded=%d\n", !CoreLoaded());
    // The expected order is list 1's listener, then list 2's in the order they were added: a, then
    // b, then a.
    for (const auto& record : log->Records())
        std::printf("told %s: %s%s\n", record.listener.c_str(), record.moduleName.c_str(),
                    record.module == told ? "" : " (another module interface)");
    return 0;
}

// Unloads while the host still holds the objects manager, then calls and releases it: the proxy's code
// stays loaded for that, and the trace file says why.
int ChildLateRelease(const std::string& library, const std::string& folder)
{
    // Declared outside the loader's scope so the manager reference outlives the unload.
    ATL::CComPtr<IUnknown> manager;
    {
        CHostModuleLoader loader;
        if (!loader.Load(library))
            return 1;
        ATL::CComPtr<IUnknown> moduleIntf;
        loader.GetModuleIntf(&moduleIntf);
        ATL::CComQIPtr<IrkQtProxyModule> proxy(moduleIntf);
        if (!proxy || FAILED(proxy->GetObjectsManager(&manager)))
            return 2;
    }
    std::printf("unloaded=%d\n", dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD) == nullptr);
    std::printf("code unloaded=%d\n", !CoreLoaded());
    ATL::CComQIPtr<IrkQtObjectsHelper> helper(manager);
    // Prints 1 only when the late call returns 0, which shows the object still answers after the
    // library is gone.
    std::printf("late call=%d\n", helper != nullptr && helper->IsObject(nullptr) == 0);
    // Both references are dropped before "released" prints, so that line shows the releases
    // returned.
    helper.Release();
    manager.Release();
    std::printf("released\n");
    // The code that stayed has been shut down for good: a new load finds it and gives no module interface.
    {
        CHostModuleLoader again;
        ATL::CComPtr<IUnknown> moduleIntf;
        // Prints the result of GetModuleIntf when the second load succeeds, or 0 when the load
        // itself fails; the parent expects a failure code from GetModuleIntf.
        std::printf("load again=0x%08X\n", again.Load(library) ? static_cast<unsigned>(again.GetModuleIntf(&moduleIntf))
                                                                 : 0u);
    }
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return 3;
    // Every entry is read, including "." and "..", which yield empty text; each warning is printed
    // from "WARNING!" onward.
    while (dirent* entry = readdir(dir)) {
        const std::string text = ReadFile(folder + "/" + entry->d_name);
        for (const std::string& line : Lines(text))
            if (line.find("WARNING!") != std::string::npos)
                std::printf("trace:%s\n", line.substr(line.find("WARNING!")).c_str());
    }
    closedir(dir);
    return 0;
}

// Loads with a trace folder configured, then reports the file name parts and what the file ends with
// right after the unload.
int ChildTrace(const std::string& library, const std::string& folder)
{
    {
        CHostModuleLoader loader;
        if (!loader.Load(library))
            return 1;
        // The pid and load address let the parent rebuild the trace file name; the address is
        // zero-padded to two hex digits per pointer byte, 16 on a 64-bit build.
        std::printf("pid=%u\n", static_cast<unsigned>(getpid()));
        std::printf("address=%0*llX\n", static_cast<int>(2 * sizeof(void*)),
                    static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(loader.LoadAddress())));
    }
    // The folder is read only after the loader's scope has ended, so the footer check shows what
    // the file holds after the unload.
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return 2;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string text = ReadFile(folder + "/" + name);
        // The trace file uses CRLF endings; the check requires the file to be strictly longer than
        // the footer, so a file holding only the footer fails.
        const std::string footer = "The end of the trace file.\r\n";
        std::printf("file=%s\n", name.c_str());
        std::printf("footer at unload=%d\n",
                    text.size() > footer.size() && text.compare(text.size() - footer.size(), footer.size(), footer) == 0);
    }
    closedir(dir);
    return 0;
}

// Maps the child case name to its function; an unknown name exits with 3.
int RunChild(const std::string& name)
{
    const std::string library = Variable(kLibraryVariable);
    if (name == "environment")
        return ChildEnvironment(library, 1);
    if (name == "reload")
        return ChildEnvironment(library, 2);
    if (name == "listeners")
        return ChildListeners(library);
    if (name == "trace")
        return ChildTrace(library, Variable("RK_TEST_TRACE_FOLDER"));
    if (name == "late release")
        return ChildLateRelease(library, Variable("RK_TEST_TRACE_FOLDER"));
    return 3;
}

// Namespace-scope initialization runs before main, so RunChild is handed to RunChildCaseIfAsked
// before any test starts.
const bool g_isChild = RunChildCaseIfAsked(RunChild);

// ---- The parent's side ----------------------------------------------------------------------------------

class ProxyModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X's in place, so pattern then holds the created folder's name.
        char pattern[] = "/tmp/rkproxyXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        char real[4096];
        ASSERT_NE(realpath(pattern, real), nullptr);  // the library reports its path with links resolved
        m_root = real;
        // Fails early with the looked-for path when the built library is missing, instead of every
        // child reporting a failed load.
        ASSERT_TRUE(std::ifstream(BuiltLibrary()).good()) << BuiltLibrary();
    }
    void TearDown() override { std::system(("rm -rf '" + m_root + "'").c_str()); }

    // A copy of the library in root/folder; its path.
    std::string PlaceLibrary(const std::string& folder)
    {
        // mkdir -p creates nested folders such as Product/Bin/Extensions in one call.
        std::system(("mkdir -p '" + m_root + "/" + folder + "'").c_str());
        const std::string path = m_root + "/" + folder + "/" + kLibraryName;
        std::ifstream in(BuiltLibrary(), std::ios::binary);
        std::ofstream(path, std::ios::binary) << in.rdbuf();
        return path;
    }

    std::string m_root;
};

// "@" stands for the absolute product folder and "%" for the same path with the product part in
// lower case; e.g. "@/sub:/bin" becomes ROOT/Product/Bin/sub:/bin, and since that entry only
// begins with the folder, the folder is still put in front.
TEST_F(ProxyModule, LoadPublishesTheProductFolderAndPutsItInFrontOfPath)
{
    struct Case {
        const char* name;
        const char* folder;                  // where the library lies, under the test's root
        std::vector<std::string> arguments;  // of the process that loads it
        std::optional<std::string> path;     // PATH before the load: "@" is the product folder, "%" the
                                             // same in lower case
        const char* product;                 // the published folder, under the root
        bool alternative;                    // published under the alternative name
        std::optional<std::string> expectedPath;
    } cases[] = {
        {"plain", "Product/Bin", {}, "/usr/bin:/bin", "Product/Bin", false, "@:/usr/bin:/bin"},
        {"dash switch", "Product/Bin", {"-UseAlternativeProductPath"}, "/bin", "Product/Bin", true, "@:/bin"},
        {"both switches", "Product/Bin", {"x/UseAlternativeProductPath", "-UseAlternativeProductPath"}, "/bin",
         "Product/Bin", true, "@:/bin"},
        {"Extensions folder", "Product/Bin/Extensions", {}, "/bin", "Product/Bin", false, "@:/bin"},
        {"eXtensions folder", "Product/Bin/eXtensions", {}, "/bin", "Product/Bin", false, "@:/bin"},
        {"MyExtensions folder", "Product/MyExtensions", {}, "/bin", "Product/MyExtensions", false, "@:/bin"},
        {"PATH absent", "Product/Bin", {}, std::nullopt, "Product/Bin", false, std::nullopt},
        {"PATH holds the folder", "Product/Bin", {}, "/usr/bin:@:/bin", "Product/Bin", false, "/usr/bin:@:/bin"},
        {"PATH holds it last", "Product/Bin", {}, "/bin:@", "Product/Bin", false, "/bin:@"},
        {"PATH holds a longer entry", "Product/Bin", {}, "@/sub:/bin", "Product/Bin", false, "@:@/sub:/bin"},
        {"PATH holds it in other case", "Product/Bin", {}, "/bin:%", "Product/Bin", false, "@:/bin:%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string library = PlaceLibrary(c.folder);
        const std::string product = m_root + "/" + c.product;
        std::string lower = c.product;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // Each loop pass replaces the first marker left; an absent PATH stays std::nullopt and is
        // expected to stay unset after the load.
        auto withFolder = [&](std::optional<std::string> text) {
            for (size_t at; text && (at = text->find_first_of("@%")) != std::string::npos;)
                text->replace(at, 1, (*text)[at] == '@' ? product : m_root + "/" + lower);
            return text;
        };
        const ChildResult result = RunChildCase("environment", c.arguments, {{kLibraryVariable, library},
                                                                             {"PATH", withFolder(c.path)}});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        const std::optional<std::string> expectedPath = withFolder(c.expectedPath);
        EXPECT_EQ(Lines(result.output),
                  (std::vector<std::string>{"base=" + (c.alternative ? "(unset)" : product),
                                            "alternative=" + (c.alternative ? product : "(unset)"),
                                            "PATH=" + expectedPath.value_or("(unset)")}));
    }
}

TEST_F(ProxyModule, SecondLoadInOneProcessDoesNotPutTheFolderInFrontAgain)
{
    const std::string library = PlaceLibrary("Bin");
    const ChildResult result = RunChildCase("reload", {}, {{kLibraryVariable, library}, {"PATH", "/bin"}});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Lines(result.output).at(2), "PATH=" + m_root + "/Bin:/bin");
}

TEST_F(ProxyModule, UnloadTellsTheListenersInOrderWithTheFileName)
{
    const std::string library = PlaceLibrary("Bin");
    const ChildResult result = RunChildCase("listeners", {}, {{kLibraryVariable, library}});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // Only a and b were registered at unload, so c gets no notice; a is notified twice, once from
    // each list.
    EXPECT_EQ(Lines(result.output), (std::vector<std::string>{
                                        "null out=0x80004003",
                                        "same object=1",
                                        "objects manager=0x00000000 null=0",
                                        "add a=0x00000000",
                                        "add a again=0x80004005",
                                        "add b to list 2=0x00000000",
                                        "add a to list 2=0x00000000",
                                        "add c=0x00000000",
                                        "remove c=0x00000000",
                                        "remove c again=0x00000000",
                                        "remove b from list 1=0x00000000",
                                        "remove c from list 2=0x00000000",
                                        "unloaded=1",
                                        "code unloaded=1",
                                        "told a: librkQtProxy.so",
                                        "told b: librkQtProxy.so",
                                        "told a: librkQtProxy.so",
                                    }));
}

TEST_F(ProxyModule, TraceFileIsNamedAfterProgramAndLibraryAndEndsAtUnload)
{
    const std::string library = PlaceLibrary("Bin");
    const std::string folder = m_root + "/trace";
    mkdir((m_root + "/user").c_str(), 0700);
    // The registry file under RK_REGISTRY_ROOT sets the trace folder that the loaded library
    // writes into.
    std::ofstream(m_root + "/user/registry.ini")
        << "[HKEY_CURRENT_USER\\SOFTWARE\\Norvane]\nDebugTraceFolder=sz:" << folder << "\n";
    const ChildResult result = RunChildCase(
        "trace", {}, {{kLibraryVariable, library}, {"RK_REGISTRY_ROOT", m_root}, {"RK_TEST_TRACE_FOLDER", folder}});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::vector<std::string> lines = Lines(result.output);
    ASSERT_EQ(lines.size(), 4u) << result.output;
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
    const std::string program = std::string(self).substr(std::string(self).rfind('/') + 1);
    // Strips the "pid=" and "address=" prefixes from the child's first two lines.
    const std::string pid = lines[0].substr(4), address = lines[1].substr(8);
    EXPECT_EQ(address.size(), 2 * sizeof(void*));
    // Expected file name: the parent's executable name, the child's pid, the library name without
    // extension, and the padded load address, joined by underscores.
    const std::string name = program + "_" + pid + "_librkQtProxy_" + address;
    EXPECT_EQ(lines[2], "file=" + name + ".log");
    EXPECT_EQ(lines[3], "footer at unload=1");
    const std::string text = ReadFile(folder + "/" + name + ".log");
    // The file header repeats the name and the full library path, each with three-space
    // indentation and CRLF.
    EXPECT_NE(text.find("   Name:     " + name + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("   Path:     " + library + "\r\n"), std::string::npos);
}

// A host that still holds an object when it unloads the library may still call and release it: the
// proxy's code stays loaded, with a warning in the trace file, instead of leaving the host to crash.
TEST_F(ProxyModule, CodeStaysLoadedForObjectsTheHostStillHolds)
{
    const std::string library = PlaceLibrary("Bin");
    const std::string folder = m_root + "/trace";
    mkdir((m_root + "/user").c_str(), 0700);
    std::ofstream(m_root + "/user/registry.ini")
        << "[HKEY_CURRENT_USER\\SOFTWARE\\Norvane]\nDebugTraceFolder=sz:" << folder << "\n";
    const ChildResult result = RunChildCase(
        "late release", {}, {{kLibraryVariable, library}, {"RK_REGISTRY_ROOT", m_root}, {"RK_TEST_TRACE_FOLDER", folder}});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::vector<std::string> lines = Lines(result.output);
    // Six lines: the four state lines, the second load's result, and exactly one trace warning.
    ASSERT_EQ(lines.size(), 6u) << result.output;
    EXPECT_EQ(lines[0], "unloaded=1");
    // The library is gone while its core code remains, because the manager is still held.
    EXPECT_EQ(lines[1], "code unloaded=0");
    EXPECT_EQ(lines[2], "late call=1");
    EXPECT_EQ(lines[3], "released");
    EXPECT_EQ(lines[4], "load again=0x80004005");
    EXPECT_EQ(lines[5].rfind("trace:WARNING! The library stays loaded: ", 0), 0u) << lines[5];
}

}  // namespace
