// Modules: handles are load addresses, file names are real paths, and loading, symbol lookup and
// release go through the dynamic loader.
#include <QtGlobal>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include <string>

#include "kernel.h"
#include "textconv.h"

namespace test_module {

// The returned length excludes the terminator, so exactly the name's characters are converted; a
// failed call returns 0 and yields "".
std::string FileNameOf(HMODULE module)
{
    char16_t buffer[PATH_MAX];
    const DWORD length = GetModuleFileNameW(module, buffer, PATH_MAX);
    return Utf16ToUtf8(std::u16string_view(buffer, length));
}

std::string RealPath(const char* path)
{
    char resolved[PATH_MAX];
    // Resolves symlinks and relative parts, and gives "" when the path cannot be resolved.
    return realpath(path, resolved) ? resolved : "";
}

// FROM_ADDRESS makes the name argument an address inside the module, and UNCHANGED_REFCOUNT means
// the result needs no FreeLibrary; on failure module stays nullptr.
HMODULE ModuleAt(const void* address)
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(address), &module);
    return module;
}

TEST(Module, PlatformLibraryIsFoundByAddressAndByName)
{
    Dl_info info{};
    // dladdr supplies the library's load base and path, which the platform's answers are compared
    // against.
    ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&GetModuleHandleW), &info));
    const HMODULE self = ModuleAt(reinterpret_cast<const void*>(&GetModuleHandleW));
    EXPECT_EQ(self, info.dli_fbase) << "the handle is the load address";
    // A bare file name finds the already loaded library.
    EXPECT_EQ(GetModuleHandleW(u"librkplatform.so"), self);
    EXPECT_EQ(GetModuleHandleW(Utf8ToUtf16(info.dli_fname).c_str()), self) << "a full path matches too";
    // The reported path is the resolved file even if the loader recorded a symlink or a relative
    // path.
    EXPECT_EQ(FileNameOf(self), RealPath(info.dli_fname));
}

TEST(Module, QtCoreFileNameIsItsRealVersionedFile)
{
    // qVersion is defined in QtCore, so its address identifies that library.
    const HMODULE core = ModuleAt(reinterpret_cast<const void*>(&qVersion));
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(GetModuleHandleW(u"libQt5Core.so.5"), core) << "by the name it was loaded by";
    const std::string path = FileNameOf(core);
    // The real file name ends in the full version from qVersion(), which goes beyond the
    // "libQt5Core.so.5" name the library was loaded by.
    const std::string versioned = std::string("libQt5Core.so.") + qVersion();
    ASSERT_GE(path.size(), versioned.size());
    EXPECT_EQ(path.substr(path.size() - versioned.size()), versioned) << path;
    EXPECT_EQ(path.front(), '/');
    EXPECT_EQ(GetModuleHandleW(Utf8ToUtf16(versioned).c_str()), core) << "and by its real file name";
}

TEST(Module, NullNamesTheMainProgram)
{
    const HMODULE main = GetModuleHandleW(nullptr);
    ASSERT_NE(main, nullptr);
    // FileNameOf is compiled into the test program, so its address lies in the main program.
    EXPECT_EQ(main, ModuleAt(reinterpret_cast<const void*>(&FileNameOf)));
    // A null module means the main program, whose path is /proc/self/exe resolved.
    EXPECT_EQ(FileNameOf(nullptr), RealPath("/proc/self/exe"));
    EXPECT_EQ(FileNameOf(main), FileNameOf(nullptr));
}

TEST(Module, FileNameBufferRules)
{
    const std::string full = FileNameOf(nullptr);
    char narrow[8];
    SetLastError(0);
    // With an 8-byte buffer the call returns the buffer size 8, sets ERROR_INSUFFICIENT_BUFFER and
    // keeps the first 7 characters plus a NUL.
    EXPECT_EQ(GetModuleFileNameA(nullptr, narrow, sizeof narrow), DWORD(sizeof narrow));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(narrow), full.substr(0, 7)) << "truncated and terminated";
    char16_t wide[4];
    // 0x1000 is not the load address of any module.
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(0x1000), wide, 4), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(GetModuleHandleW(u"libnothing-here.so"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    HMODULE out;
    // Pinning a module and leaving its count unchanged exclude each other, so the call fails
    // whatever the name.
    const DWORD contradictory = GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    EXPECT_FALSE(GetModuleHandleExW(contradictory, nullptr, &out));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

// libutil is a library no test program links, so loading and releasing it is observable.
TEST(Module, LoadFindAndFreeLibrary)
{
    ASSERT_EQ(GetModuleHandleW(u"libutil.so.1"), nullptr);
    const HMODULE library = LoadLibraryA("libutil.so.1");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(GetModuleHandleW(u"libutil.so.1"), library);
    // The last slash must be the one just before "libutil", so the file part of the reported path
    // starts with the library's name.
    EXPECT_EQ(FileNameOf(library).find("/libutil"), FileNameOf(library).rfind('/'));

    HMODULE again = nullptr;
    // Flags 0 take a reference, so two FreeLibrary calls are needed below before the library
    // unloads.
    ASSERT_TRUE(GetModuleHandleExW(0, u"libutil.so.1", &again)) << "counts a reference";
    EXPECT_EQ(again, library);
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_EQ(GetModuleHandleW(u"libutil.so.1"), library) << "one reference is left";
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_EQ(GetModuleHandleW(u"libutil.so.1"), nullptr);

    EXPECT_EQ(LoadLibraryW(u"libnothing-here.so"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    // The flags value 0x2 is refused even for a library that loads without flags.
    EXPECT_EQ(LoadLibraryExW(u"libutil.so.1", nullptr, 0x2), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(Module, GetProcAddressFindsOnlyTheModulesOwnSymbols)
{
    const HMODULE core = GetModuleHandleW(u"libQt5Core.so.5");
    const HMODULE platform = GetModuleHandleW(u"librkplatform.so");
    // Both lookups must return the very functions this test links against.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(core, "qVersion")), reinterpret_cast<void*>(&qVersion));
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(platform, "GetTickCount")),
              reinterpret_cast<void*>(&GetTickCount));
    const struct {
        HMODULE module;
        LPCSTR name;
        DWORD error;
    } failures[] = {
        {platform, "qVersion", ERROR_PROC_NOT_FOUND},  // defined by a dependency, not by the module
        {platform, "NoSuchFunction", ERROR_PROC_NOT_FOUND},
        {platform, reinterpret_cast<LPCSTR>(uintptr_t(5)), ERROR_PROC_NOT_FOUND},  // an ordinal
        {platform, nullptr, ERROR_INVALID_PARAMETER},
        {reinterpret_cast<HMODULE>(0x1000), "qVersion", ERROR_MOD_NOT_FOUND},
    };
    // Each failure returns nullptr: a dependency's symbol, an unknown name and a small-integer
    // ordinal give ERROR_PROC_NOT_FOUND, a null name a parameter error, and an address that is no
    // module ERROR_MOD_NOT_FOUND.
    for (const auto& f : failures) {
        EXPECT_EQ(GetProcAddress(f.module, f.name), nullptr);
        EXPECT_EQ(GetLastError(), f.error);
    }
}

// Thread start routine that receives the library handle; FreeLibraryAndExitThread ends the thread
// with exit code 9, which the test reads back.
DWORD ReleaseAndExit(LPVOID module)
{
    FreeLibraryAndExitThread(static_cast<HMODULE>(module), 9);
    return 0;
}

TEST(Module, FreeLibraryAndExitThreadReleasesAfterTheThreadEnds)
{
    const HMODULE library = LoadLibraryW(u"libutil.so.1");
    ASSERT_NE(library, nullptr);
    // The reference taken by LoadLibraryW is handed to the thread, which drops it as it exits.
    HANDLE thread = CreateThread(nullptr, 0, ReleaseAndExit, library, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 9u);
    CloseHandle(thread);
    // The release runs in the thread's last moments, just after its handle is signalled.
    for (int i = 0; i < 500 && GetModuleHandleW(u"libutil.so.1"); ++i)
        Sleep(2);
    // The poll above gives the release up to about 500 × 2 ms, one second, before this final
    // check.
    EXPECT_EQ(GetModuleHandleW(u"libutil.so.1"), nullptr);
}

}  // namespace
