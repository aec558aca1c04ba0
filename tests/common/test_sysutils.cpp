#include <dlfcn.h>

#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

#include <cstring>

#include "sysutils.h"

namespace {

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
