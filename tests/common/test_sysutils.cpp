#include <dlfcn.h>

#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "hostchildprocess.h"
#include "sysutils.h"

namespace test_sysutils {

// The version predicates, in the order a child prints those that hold.
const struct {
    const char* name;
    bool (*holds)();
} kPredicates[] = {
    {"95", IsWindows95},         {"98", IsWindows98},
    {"Me", IsWindowsMe},         {"NT", IsWindowsNT},
    {"NT3", IsWindowsNT3},       {"NT4", IsWindowsNT4},
    {"2000", IsWindows2000},     {"XP", IsWindowsXP},
    {"Server2003", IsWindowsServer2003}, {"Vista", IsWindowsVista},
    {"7", IsWindows7},           {"8Workstation", IsWindows8Workstation},
    {"8", IsWindows8},           {"81", IsWindows81},
    {"10Workstation", IsWindows10Workstation}, {"Server", IsServerWindows},
    {"DomainController", IsDomainController},
};

// The predicates read the reported version once per process, so each version is asked in a child of
// its own (started with RK_REPORTED_OS_VERSION): it prints the predicates that hold and the version.
const bool g_isChild = RunChildCaseIfAsked([](const std::string&) {
    std::string holding;
    for (const auto& predicate : kPredicates)
        if (predicate.holds())
            holding += std::string(holding.empty() ? "" : " ") + predicate.name;
    std::printf("%s|%u.%u", holding.c_str(), unsigned(GetOsMajorVersion()), unsigned(GetOsMinorVersion()));
    return 0;
});

HMODULE ModuleOf(const void* address)
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(address), &module);
    return module;
}

TEST(SysUtils, QtCoreFileVersionIsTheQtInUse)
{
    const HMODULE qtCore = ModuleOf(reinterpret_cast<const void*>(&qVersion));
    ASSERT_NE(qtCore, nullptr);
    WORD major = 0, minor = 0, build = 0, revision = 7;
    ASSERT_EQ(GetModuleFileVersion(qtCore, &major, &minor, &build, &revision), S_OK);
    EXPECT_EQ(major, QT_VERSION_MAJOR);
    EXPECT_EQ(minor, QT_VERSION_MINOR);
    EXPECT_EQ(build, QT_VERSION_PATCH);  // built and run against the same Debian package
    EXPECT_EQ(revision, 0);
    EXPECT_EQ(GetModuleFileVersion(qtCore, nullptr, nullptr, nullptr, nullptr), S_OK);
}

TEST(SysUtils, ModuleWithoutVersionFailsAndLeavesOutputs)
{
    WORD major = 11, minor = 12, build = 13, revision = 14;
    const HRESULT hr = GetModuleFileVersion(nullptr, &major, &minor, &build, &revision);  // the test program
    EXPECT_TRUE(FAILED(hr));
    EXPECT_EQ(major + minor + build + revision, 11 + 12 + 13 + 14);
}

// Each predicate against versions on both sides of what it tests: platform id, major and minor version,
// product type (1 workstation, 2 domain controller, 3 server).
TEST(SysUtils, VersionPredicatesHoldExactlyForTheirVersions)
{
    const struct {
        const char* reported;  // platform, major, minor, product type
        const char* holding;
    } cases[] = {
        {"1 4 0 0", "95"},
        {"1 4 9 0", "95"},
        {"1 4 10 0", "98"},
        {"1 4 89 0", "98"},
        {"1 4 90 0", "Me"},
        {"2 3 51 1", "NT NT3"},
        {"2 4 0 1", "NT NT4"},
        {"2 5 0 1", "NT 2000"},
        {"2 5 1 1", "NT XP"},
        {"2 5 2 1", "NT XP"},
        {"2 5 2 3", "NT Server2003 Server"},
        {"2 5 2 2", "NT Server2003 Server DomainController"},
        {"2 6 0 1", "NT Vista"},
        {"2 6 0 3", "NT Vista Server"},
        {"2 6 1 1", "NT 7"},
        {"2 6 2 1", "NT 8Workstation 8"},
        {"2 6 2 3", "NT 8 Server"},
        {"2 6 3 1", "NT 81"},
        {"2 10 0 1", "NT 10Workstation"},
        {"2 10 0 3", "NT Server"},
        {"0 6 0 1", ""},  // Win32s: neither family
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reported);
        const ChildResult result = RunChildCase("versions", {}, {{"RK_REPORTED_OS_VERSION", c.reported}});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        unsigned platform = 0, major = 0, minor = 0;
        std::sscanf(c.reported, "%u %u %u", &platform, &major, &minor);
        EXPECT_EQ(result.output, std::string(c.holding) + "|" + std::to_string(major) + "." + std::to_string(minor));
    }
}

TEST(SysUtils, NoWindowsPredicateHolds)
{
    bool (*const predicates[])() = {IsWindows95, IsWindows98, IsWindowsMe, IsWindowsNT, IsWindowsNT3,
                                    IsWindowsNT4, IsWindows2000, IsWindowsXP, IsWindowsServer2003,
                                    IsWindowsVista, IsWindows7, IsWindows8Workstation, IsWindows8,
                                    IsWindows81, IsWindows10Workstation, IsServerWindows, IsDomainController};
    for (auto predicate : predicates)
        EXPECT_FALSE(predicate());
}

TEST(SysUtils, SystemInfoSnapshotIsTakenOnRequest)
{
    CaptureSystemInfo();
    SYSTEM_INFO now = {};
    GetSystemInfo(&now);
    EXPECT_EQ(SystemInfoSnapshot().dwPageSize, now.dwPageSize);
    EXPECT_EQ(SystemInfoSnapshot().lpMaximumApplicationAddress, now.lpMaximumApplicationAddress);
}

// The fixed block of a file by path: the versioned name of the Qt core library in use, and nothing for a
// file without a version.
TEST(SysUtils, FixedVersionOfAFile)
{
    Dl_info qtCore = {};
    ASSERT_NE(dladdr(reinterpret_cast<const void*>(&qVersion), &qtCore), 0);
    const QString path = QString::fromLocal8Bit(qtCore.dli_fname);
    VS_FIXEDFILEINFO info;
    ASSERT_TRUE(GetFileFixedVersion(reinterpret_cast<LPCWSTR>(path.utf16()), &info));
    EXPECT_EQ(info.dwSignature, VS_FFI_SIGNATURE);
    EXPECT_EQ(info.dwFileVersionMS, DWORD(QT_VERSION_MAJOR << 16 | QT_VERSION_MINOR));
    EXPECT_EQ(info.dwFileVersionLS >> 16, DWORD(QT_VERSION_PATCH));

    std::memset(&info, 0xAB, sizeof info);
    EXPECT_FALSE(GetFileFixedVersion(u"/proc/self/exe", &info));
    EXPECT_EQ(info.dwSignature, 0u);
    EXPECT_EQ(info.dwFileVersionMS, 0u);
    EXPECT_FALSE(GetFileFixedVersion(u"/no/such/file.so.1.2", &info));
    EXPECT_FALSE(GetFileFixedVersion(u"/proc/self/exe", nullptr));
}

TEST(SysUtils, MachineWordSizeAndCachedPlatformTest)
{
    SYSTEM_INFO native = {};
    GetNativeSystemInfo(&native);
    EXPECT_EQ(Is64BitWindows(), native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64);
    LoadOsVersionInfo();
    EXPECT_EQ(IsWindowsNTPlatform(), IsWindowsNT());
}

}  // namespace
