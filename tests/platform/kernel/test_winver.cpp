// Version resources from versioned shared-object file names.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "kernel.h"
#include "textconv.h"
#include "winver.h"

namespace fs = std::filesystem;

namespace test_winver {

// The fixed info's two version words. ms is first part << 16 | second part and ls is third << 16 |
// fourth, as the expectations below build them.
struct Version {
    DWORD ms, ls;
};

// The file's version through the three calls, or the error that stopped them.
std::optional<Version> ReadVersion(const std::string& path, DWORD* error)
{
    const std::u16string wide = Utf8ToUtf16(path);
    // handle starts nonzero so the expectation can show that the size call writes 0 into it.
    DWORD handle = 7;
    SetLastError(0);
    const DWORD size = GetFileVersionInfoSizeW(wide.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    *error = GetLastError();
    if (size == 0)
        return std::nullopt;
    std::vector<BYTE> block(size);
    EXPECT_TRUE(GetFileVersionInfoW(wide.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root sub-block "\\" returns a pointer into block at the VS_FIXEDFILEINFO. The product
    // version words must equal the file version words.
    EXPECT_TRUE(VerQueryValueW(block.data(), u"\\", reinterpret_cast<void**>(&fixed), &length));
    if (!fixed)
        return std::nullopt;
    EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwStrucVersion, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    return Version{fixed->dwFileVersionMS, fixed->dwFileVersionLS};
}

TEST(WinVer, QtCoreVersionComesFromItsResolvedFileName)
{
    Dl_info info{};
    // dladdr on qVersion gives the path of the Qt core library actually loaded, which must carry a
    // libQt5Core.so name.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&qVersion), &info), 0);
    ASSERT_NE(std::string(info.dli_fname).find("libQt5Core.so"), std::string::npos) << info.dli_fname;

    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(sscanf(qVersion(), "%u.%u.%u", &major, &minor, &patch), 3);
    EXPECT_EQ(major, 5u);
    DWORD error = 0;
    std::optional<Version> version = ReadVersion(info.dli_fname, &error);
    ASSERT_TRUE(version) << info.dli_fname << " error " << error;
    // Qt 5.15.2, for example, must give ms 5 << 16 | 15 = 0x0005000F and ls 2 << 16 = 0x00020000.
    EXPECT_EQ(version->ms, major << 16 | minor);
    EXPECT_EQ(version->ls, patch << 16);
}

TEST(WinVer, VersionFromNameRule)
{
    // A directory per process id, so runs in parallel use separate files.
    const fs::path dir = fs::temp_directory_path() / ("rk-winver-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The version comes from the dot-separated digits after ".so.": one to four parts, each 0 to
    // 65535, with missing parts read as 0. For example ".7.65535" gives ms 7 << 16 | 65535 and ls
    // 0. A part above 65535, a fifth part, letters, an empty part or a trailing dot give
    // ERROR_RESOURCE_TYPE_NOT_FOUND.
    const struct {
        const char* file;  // created empty; "->" makes a symbolic link to the second name
        const char* link;
        std::optional<Version> expected;
        DWORD error;
    } cases[] = {
        {"libfake.so.1.2.3.4", "libfake.so.1", Version{1 << 16 | 2, 3 << 16 | 4}, 0},
        {"libtwo.so.7.65535", nullptr, Version{7 << 16 | 65535, 0}, 0},
        {"libone.so.3", nullptr, Version{3 << 16, 0}, 0},
        {"libplain.so", nullptr, std::nullopt, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"libbig.so.1.65536", nullptr, std::nullopt, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"libfive.so.1.2.3.4.5", nullptr, std::nullopt, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"libletters.so.1a", nullptr, std::nullopt, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"libempty.so.1..2", nullptr, std::nullopt, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"libtrail.so.1.", nullptr, std::nullopt, ERROR_RESOURCE_TYPE_NOT_FOUND},
        // The link's name carries a version, the file it resolves to does not.
        {"libunversioned.so", "libunversioned.so.9", std::nullopt, ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        // Each file holds one byte; only its name is read for the version.
        std::ofstream(dir / c.file).put('x');
        fs::path asked = dir / c.file;
        if (c.link) {
            // The target is a bare name, so the link resolves inside dir.
            fs::create_symlink(c.file, dir / c.link);
            asked = dir / c.link;
        }
        SCOPED_TRACE(asked.string());
        DWORD error = 0;
        std::optional<Version> version = ReadVersion(asked.string(), &error);
        ASSERT_EQ(version.has_value(), c.expected.has_value());
        if (version) {
            EXPECT_EQ(version->ms, c.expected->ms);
            EXPECT_EQ(version->ls, c.expected->ls);
        } else {
            EXPECT_EQ(error, c.error);
        }
    }

    DWORD error = 0;
    EXPECT_FALSE(ReadVersion((dir / "missing.so.1").string(), &error));
    EXPECT_EQ(error, DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(ReadVersion(dir.string() + ".so.1", &error));  // a folder is not a file
    EXPECT_EQ(error, DWORD(ERROR_FILE_NOT_FOUND));
    fs::remove_all(dir);
}

TEST(WinVer, BadBuffersAndSubBlocks)
{
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&qVersion), &info), 0);
    const std::u16string qt = Utf8ToUtf16(info.dli_fname);
    // The size call accepts a null handle pointer.
    const DWORD size = GetFileVersionInfoSizeW(qt.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);

    // One byte less than the reported size fails with ERROR_INSUFFICIENT_BUFFER. A null buffer and
    // a null file name fail as well.
    EXPECT_FALSE(GetFileVersionInfoW(qt.c_str(), 0, size - 1, block.data()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_FALSE(GetFileVersionInfoW(qt.c_str(), 0, size, nullptr));
    EXPECT_EQ(GetFileVersionInfoSizeW(nullptr, nullptr), 0u);

    void* value = nullptr;
    UINT length = 0;
    // A block that was never filled is not a version block.
    EXPECT_FALSE(VerQueryValueW(block.data(), u"\\", &value, &length));
    ASSERT_TRUE(GetFileVersionInfoW(qt.c_str(), 0, size, block.data()));
    // Only the root sub-block is answered. The translation table, a string-table entry, an empty
    // path, a null sub-block and a null block all fail.
    for (const char16_t* sub : {u"\\VarFileInfo\\Translation", u"\\StringFileInfo\\040904b0\\FileVersion", u""})
        EXPECT_FALSE(VerQueryValueW(block.data(), sub, &value, &length));
    EXPECT_FALSE(VerQueryValueW(block.data(), nullptr, &value, &length));
    EXPECT_FALSE(VerQueryValueW(nullptr, u"\\", &value, &length));
    EXPECT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &length));
}

}  // namespace
