// The product folders from the registry and the environment, and the loader of product libraries.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "com.h"
#include "kernel.h"
#include "productfolders.h"
#include "productpath.h"
#include "textconv.h"

namespace test_productfolders {

// Converts UTF-16 to UTF-8 so a failed expectation prints readable text.
std::string Narrow(const std::u16string& text) { return Utf16ToUtf8(text); }

// A machine hive of the test's own for the registry lookups.
class RegistryRoot {
public:
    // Writes machineHive to machine/registry.ini in a fresh temporary folder and points
    // RK_REGISTRY_ROOT at that folder. Because the variable is process-wide, only one instance may
    // live at a time, which is why the test below scopes each one in its own block.
    explicit RegistryRoot(const std::string& machineHive)
    {
        char pattern[] = "/tmp/rkproductXXXXXX";
        // mkdtemp fills in the X's in the buffer; the name is copied into m_root while pattern is
        // still alive.
        m_root = mkdtemp(pattern);
        mkdir((m_root + "/machine").c_str(), 0700);
        std::ofstream(m_root + "/machine/registry.ini") << machineHive;
        setenv("RK_REGISTRY_ROOT", m_root.c_str(), 1);
    }
    // Unsets the variable before deleting the folder, so no later lookup reads the removed hive.
    ~RegistryRoot()
    {
        unsetenv("RK_REGISTRY_ROOT");
        std::system(("rm -rf '" + m_root + "'").c_str());
    }

private:
    std::string m_root;
};

TEST(ProductFolders, FromTheRegistrysThirtyTwoBitView)
{
    {
        // With true the lookup reads "Product Path x64" under the Wow6432Node key. The bin folder
        // is that path plus "bin", without a doubled slash, and the extensions folder adds
        // "/extensions" to it. With false it reads "Product Path", which holds a dword here, so
        // every false lookup yields an empty string.
        RegistryRoot root("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Norvane\\Veritor\\14.0\\Setup]\n"
                          "Product Path x64=sz:/opt/veritor/\n"
                          "Product Path=dword:5\n");
        EXPECT_EQ(Narrow(GetRegistryProductPath(true)), "/opt/veritor/");
        EXPECT_EQ(Narrow(GetRegistryProductBinFolder(true)), "/opt/veritor/bin");
        EXPECT_EQ(Narrow(GetRegistryExtensionsFolder(true)), "/opt/veritor/bin/extensions");
        EXPECT_EQ(Narrow(GetRegistryProductPath(false)), "") << "not a string";
        EXPECT_EQ(Narrow(GetRegistryExtensionsFolder(false)), "");
    }
    {
        RegistryRoot root("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\Veritor\\14.0\\Setup]\n"
                          "Product Path x64=sz:/only/in/the/64-bit/view/\n");
        // The value exists only under the key without Wow6432Node, so the lookup with true finds
        // nothing.
        EXPECT_EQ(Narrow(GetRegistryProductPath(true)), "");
    }
}

TEST(ProductFolders, AtRunTimeAndPathPieces)
{
    // Linked into this program, the code's module is the program: its folder is the product folder.
    char self[4096] = {};
    // readlink does not add a terminating null, so the buffer is zeroed and one byte is held back.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string program = self;
    // The folder is the program path up to, and without, its last slash.
    const std::string folder = program.substr(0, program.rfind('/'));
    EXPECT_EQ(Narrow(GetProductFolder()), folder);
    EXPECT_EQ(Narrow(GetExtensionsFolder()), folder + "/extensions");
    EXPECT_EQ(Narrow(GetProcessImageFolder()), folder);
    EXPECT_EQ(Narrow(GetLibraryFolder()), folder);

    // GetFileNameOfPath keeps everything after the last '/', dots included. A text without a slash
    // is returned whole, and null gives null. GetFolderOfPath keeps what comes before the last
    // '/'.
    ATL::CComBSTR name = GetFileNameOfPath(u"/opt/app/lib.so.1");
    EXPECT_EQ(std::u16string(name.m_str), u"lib.so.1");
    EXPECT_EQ(std::u16string(GetFileNameOfPath(u"plain").m_str), u"plain");
    EXPECT_EQ(GetFileNameOfPath(nullptr).m_str, nullptr);
    EXPECT_EQ(std::u16string(GetFolderOfPath(ATL::CComBSTR(u"/opt/app/lib.so")).m_str), u"/opt/app");

    const std::u16string variable = GetProductPathVariableName();
    SetEnvironmentVariableW(variable.c_str(), u"/somewhere");
    // GetEnvironmentVariableW returns 0 for a variable that is no longer set.
    RemoveProductPathVariable();
    EXPECT_EQ(GetEnvironmentVariableW(variable.c_str(), nullptr, 0), 0u);
}

// Reads the thread's error info; GetErrorInfo also clears it, so each call sees only the most
// recent failure. "(none)" means nothing was set.
std::u16string ErrorDescription()
{
    ATL::CComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, &info) != S_OK)
        return u"(none)";
    ATL::CComBSTR description;
    info->GetDescription(&description);
    return description.m_str ? std::u16string(description.m_str) : u"";
}

TEST(ProductFolders, LibrariesFromTheProductFoldersOrTheirOwnPath)
{
    char16_t platform[4096] = {};
    // Gets the full path of the already loaded platform library through its module handle.
    ASSERT_GT(GetModuleFileNameW(GetModuleHandleW(u"librkplatform.so"), platform, 4096), 0u);
    HMODULE loaded = LoadProductLibrary(platform);
    EXPECT_NE(loaded, nullptr) << "a name with a folder of its own";
    if (loaded != nullptr)
        FreeLibrary(loaded);

    // A failed load sets error info naming the file and the product folder. A null name leaves the
    // name empty, hence the two spaces in "File  not found.".
    EXPECT_EQ(LoadProductLibrary(u"librk_no_such_library.so"), nullptr);
    EXPECT_EQ(Narrow(ErrorDescription()),
              "File librk_no_such_library.so not found.\nProduct located at : " + Narrow(GetProductFolder()));
    EXPECT_EQ(LoadProductLibrary(nullptr), nullptr);
    EXPECT_EQ(Narrow(ErrorDescription()), "File  not found.\nProduct located at : " + Narrow(GetProductFolder()));
}

}  // namespace
