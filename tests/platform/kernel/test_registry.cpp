// The text-file registry: where values are found, Windows' result conventions, and tolerance of
// hand-edited files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "registry.h"

namespace fs = std::filesystem;

namespace test_registry {

// A private registry root holding the two hive files, moved into place through RK_REGISTRY_ROOT.
class RegistryTest : public ::testing::Test {
protected:
    // Each test gets its own root, named by pid and test name, with empty user and machine hive
    // directories.
    void SetUp() override
    {
        root_ = fs::temp_directory_path() /
                ("rk-registry-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "user");
        fs::create_directories(root_ / "machine");
        // The override makes every registry call in the test read from this root.
        setenv("RK_REGISTRY_ROOT", root_.c_str(), 1);
    }
    void TearDown() override
    {
        // Unsetting before removal keeps later tests from reading a deleted root.
        unsetenv("RK_REGISTRY_ROOT");
        fs::remove_all(root_);
    }
    void WriteHive(const char* hive, const std::string& text)
    {
        // Each hive is one registry.ini in its directory, and each call overwrites the whole file.
        std::ofstream(root_ / hive / "registry.ini", std::ios::binary) << text;
    }
    fs::path root_;
};

// Reads a REG_SZ value the way the libraries do: size first, then the data. "" when absent.
std::u16string ReadString(HKEY hive, REGSAM view, const char16_t* key, const char16_t* name)
{
    // Opens the key for querying in the requested view; any failure yields "".
    HKEY opened = nullptr;
    if (RegOpenKeyExW(hive, key, 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS)
        return u"";
    DWORD type = 0, size = 0;
    std::u16string value;
    // The first query passes no buffer and only learns the type and the size in bytes; a value of
    // any other type is left as "".
    if (RegQueryValueExW(opened, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        // The size is in bytes and includes the NUL, so "/user/trace" reports 24 bytes and gets a
        // 12-unit buffer.
        std::vector<char16_t> buffer(size / 2);
        if (RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) ==
            ERROR_SUCCESS)
            value.assign(buffer.data());
    }
    // The key is closed on every path once the open has succeeded.
    EXPECT_EQ(RegCloseKey(opened), ERROR_SUCCESS);
    return value;
}

TEST_F(RegistryTest, EachHiveAndViewReadsItsOwnSection)
{
    // Each value line reads name=type:data under a bracketed section naming the hive and the key.
    WriteHive("user", "[HKEY_CURRENT_USER\\SOFTWARE\\Norvane]\nDebugTraceFolder=sz:/user/trace\n");
    // The machine hive holds a separate 32-bit view below Wow6432Node and one key that exists only
    // there.
    WriteHive("machine",
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane]\nDebugTraceFolder=sz:/machine/trace\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Norvane]\nDebugTraceFolder=sz:/machine32/trace\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Norvane\\Veritor\\14.0\\Setup]\n"
              "Product Path=sz:C:\\Program Files (x86)\\Veritor\\\n");

    const struct {
        HKEY hive;
        REGSAM view;
        const char16_t* key;
        const char16_t* name;
        const char16_t* expected;
    } cases[] = {
        {HKEY_CURRENT_USER, 0, u"SOFTWARE\\Norvane", u"DebugTraceFolder", u"/user/trace"},
        {HKEY_LOCAL_MACHINE, 0, u"SOFTWARE\\Norvane", u"DebugTraceFolder", u"/machine/trace"},
        {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, u"SOFTWARE\\Norvane", u"DebugTraceFolder", u"/machine/trace"},
        {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, u"SOFTWARE\\Norvane", u"DebugTraceFolder", u"/machine32/trace"},
        // The current user has one view for both word sizes.
        {HKEY_CURRENT_USER, KEY_WOW64_32KEY, u"SOFTWARE\\Norvane", u"DebugTraceFolder", u"/user/trace"},
        // The 32-bit-only key is invisible without the flag; a trailing separator is accepted.
        {HKEY_LOCAL_MACHINE, 0, u"SOFTWARE\\Norvane\\Veritor\\14.0\\Setup\\", u"Product Path", u""},
        {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, u"SOFTWARE\\Norvane\\Veritor\\14.0\\Setup\\", u"Product Path",
         u"C:\\Program Files (x86)\\Veritor\\"},
        // Keys, hives and value names compare without regard to case.
        {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, u"software\\NORVANE", u"debugtracefolder", u"/machine32/trace"},
        {HKEY_CURRENT_USER, 0, u"Software\\norvane", u"DEBUGTRACEFOLDER", u"/user/trace"},
    };
    for (const auto& c : cases) {
        // The trace names the hive, the view flag and the key, narrowing the key text unit by
        // unit.
        SCOPED_TRACE(std::string(c.hive == HKEY_CURRENT_USER ? "HKCU " : "HKLM ") + std::to_string(c.view) +
                     " " + std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key)));
        EXPECT_EQ(ReadString(c.hive, c.view, c.key, c.name), c.expected);
    }
}

TEST_F(RegistryTest, MissingKeysAndValuesAreFileNotFound)
{
    // Only the deepest key is named, yet its parents must still be found.
    WriteHive("machine", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\Deep\\Child]\nx=dword:1\n");
    HKEY key = nullptr;
    // A key exists when a key below it is named.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Norvane", 0, KEY_READ, &key), ERROR_SUCCESS);
    // The parent key exists, but the value belongs only to the child key.
    EXPECT_EQ(RegQueryValueExW(key, u"x", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    // Opening relative to an open key.
    HKEY child = nullptr;
    ASSERT_EQ(RegOpenKeyExW(key, u"Deep\\Child", 0, KEY_READ, &child), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(child, u"x", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // Preset to a nonzero value so that the check below shows a failed open clears the output.
    HKEY missing = reinterpret_cast<HKEY>(1);
    // A name that is only a prefix of an existing component, "Dee" of "Deep", does not match.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Norvane\\Dee", 0, KEY_READ, &missing),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);
    // The user's hive was never written in this test, so none of its keys are found.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Norvane", 0, KEY_READ, &missing),
              ERROR_FILE_NOT_FOUND);  // the user's hive file does not exist
}

TEST_F(RegistryTest, ValueTypesAndSizeConventions)
{
    // The types are sz, expand_sz, dword, qword and binary, and "@" names the key's default value.
    WriteHive("user",
              "[HKEY_CURRENT_USER\\SOFTWARE\\T]\n"
              "Text=sz:h\xC3\xA9!\n"  // UTF-8 in the file, UTF-16 out
              "Expand=expand_sz:%HOME%\n"
              "Small=dword:0x12345678\n"
              "Big=qword:4294967296\n"
              "Blob=binary:de,ad be EF\n"
              "@=sz:default\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\T", 0, KEY_READ, &key), ERROR_SUCCESS);

    // Each case gives the bytes the query must return: UTF-16 strings end in a two-byte NUL and
    // integers are little-endian, so 0x12345678 reads 78 56 34 12 and 4294967296 (2^32) sets only
    // the fifth byte; blob hex digits may be split by commas or spaces and use either case; Text's
    // two UTF-8 bytes become one UTF-16 unit, so three units plus the NUL make 8 bytes; a null
    // name and an empty name both reach the "@" value.
    const struct {
        const char16_t* name;
        DWORD type;
        std::vector<BYTE> bytes;
    } cases[] = {
        {u"Text", REG_SZ, {'h', 0, 0xE9, 0, '!', 0, 0, 0}},
        {u"Expand", REG_EXPAND_SZ, {'%', 0, 'H', 0, 'O', 0, 'M', 0, 'E', 0, '%', 0, 0, 0}},
        {u"Small", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {u"Big", REG_QWORD, {0, 0, 0, 0, 1, 0, 0, 0}},
        {u"Blob", REG_BINARY, {0xDE, 0xAD, 0xBE, 0xEF}},
        {nullptr, REG_SZ, {'d', 0, 'e', 0, 'f', 0, 'a', 0, 'u', 0, 'l', 0, 't', 0, 0, 0}},
        {u"", REG_SZ, {'d', 0, 'e', 0, 'f', 0, 'a', 0, 'u', 0, 'l', 0, 't', 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // full is the exact size of the value in bytes; the buffer below is 4 bytes longer and
        // filled with 0xCC guard bytes.
        const auto full = DWORD(c.bytes.size());
        DWORD type = 0, size = 0;
        // Size-only query.
        ASSERT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, full);
        // One byte short: ERROR_MORE_DATA, the required size, and the buffer left alone.
        std::vector<BYTE> buffer(full + 4, 0xCC);
        // One byte short of the required size.
        size = full - 1;
        type = 0;
        EXPECT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, buffer.data(), &size), ERROR_MORE_DATA);
        EXPECT_EQ(size, full);
        EXPECT_EQ(type, c.type);
        // The first byte still holds the guard, so nothing was written on ERROR_MORE_DATA.
        EXPECT_EQ(buffer[0], 0xCC);
        // A larger buffer: the data and its exact size.
        size = DWORD(buffer.size());
        ASSERT_EQ(RegQueryValueExW(key, c.name, nullptr, nullptr, buffer.data(), &size), ERROR_SUCCESS);
        EXPECT_EQ(size, full);
        EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + full), c.bytes);
        // The guard just past the data shows the query wrote exactly full bytes.
        EXPECT_EQ(buffer[full], 0xCC);
    }

    // Narrow forms: Latin-1 text with a one-byte NUL.
    HKEY narrow = nullptr;
    // The narrow open also ignores case in the key name, as the query does in the value name
    // "text".
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\t", 0, KEY_READ, &narrow), ERROR_SUCCESS);
    char text[8] = {};
    DWORD size = sizeof text;
    ASSERT_EQ(RegQueryValueExA(narrow, "text", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    // Three one-byte characters plus a one-byte NUL make 4.
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(text, "h\xE9!");
    EXPECT_EQ(RegCloseKey(narrow), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, MalformedLinesAreSkipped)
{
    // The file starts with a UTF-8 byte order mark and uses CRLF line ends; lines starting with
    // ';' or '#' are comments.
    WriteHive("user",
              "\xEF\xBB\xBF; comment\r\n"
              "# another\r\n"
              "orphan=sz:before any section\r\n"
              "[HKEY_CURRENT_USER\\SOFTWARE\\M\r\n"  // unclosed: not a section
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\M]\r\n"  // the other hive's section is ignored here
              "Foreign=sz:no\r\n"
              "[\\\\HKEY_CURRENT_USER\\\\SOFTWARE\\M\\]\r\n"  // stray separators are harmless
              "NoEquals\r\n"
              "=sz:no name\r\n"
              "NoType=just text\r\n"
              "Unknown=multi:x\r\n"
              "BadDword=dword:12x\r\n"
              "HugeDword=dword:4294967296\r\n"
              "NegDword=dword:-1\r\n"
              "OddBlob=binary:abc\r\n"
              "BadBlob=binary:zz\r\n"
              "Empty=sz:\r\n"
              "  Spaced  =  dword : 7  \r\n"
              "Twice=dword:1\r\n"
              "Twice=dword:2\r\n"
              "[]\r\n"
              "AfterEmptySection=sz:no\r\n");
    // Only well-formed values inside the bracketed current-user section count; the unclosed header
    // and the other hive's section do not open it, and "[]" closes it.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\M", 0, KEY_READ, &key), ERROR_SUCCESS);
    // Each of these lines is malformed or outside the section: before any section, in a foreign
    // section, no '=', an empty name, no type, an unknown type, a bad or out-of-range dword, a
    // negative dword, an odd-length or non-hex blob, and a value after the empty section.
    for (const char16_t* name : {u"orphan", u"Foreign", u"NoEquals", u"", u"NoType", u"Unknown", u"BadDword",
                                 u"HugeDword", u"NegDword", u"OddBlob", u"BadBlob", u"AfterEmptySection"})
        EXPECT_EQ(RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND)
            << std::string(name, name + std::char_traits<char16_t>::length(name));

    // Spaces around the name, the type and the data are trimmed, so "  Spaced  =  dword : 7  "
    // reads 7.
    DWORD value = 0, size = sizeof value;
    EXPECT_EQ(RegQueryValueExW(key, u"Spaced", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(RegQueryValueExW(key, u"Twice", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);  // the later line wins
    // A size-only query of an empty string.
    size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"Empty", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 2u);  // just the NUL
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, BadArgumentsFailCleanly)
{
    WriteHive("user", "[HKEY_CURRENT_USER\\SOFTWARE\\B]\nv=dword:1\n");
    HKEY key = nullptr;
    // A null output pointer is rejected even though the key exists.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\B", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
    // Any nonzero options value is rejected.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\B", 1, KEY_READ, &key), ERROR_INVALID_PARAMETER);
    // Both views at once contradict each other.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\B", 0, KEY_WOW64_32KEY | KEY_WOW64_64KEY, &key),
              ERROR_INVALID_PARAMETER);
    // The registry only reads, so set-value access is denied.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\B", 0, KEY_READ | 0x0002 /* set value */, &key),
              ERROR_ACCESS_DENIED);
    int notAKey = 0;
    // An address that no open returned is not a key handle, for open, query and close alike.
    EXPECT_EQ(RegOpenKeyExW(reinterpret_cast<HKEY>(&notAKey), u"x", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExW(reinterpret_cast<HKEY>(&notAKey), u"v", nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(&notAKey)), ERROR_INVALID_HANDLE);

    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\B", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD reserved = 0, value = 0;
    // The reserved pointer must be null.
    EXPECT_EQ(RegQueryValueExW(key, u"v", &reserved, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
    // A data buffer without a size pointer is rejected.
    EXPECT_EQ(RegQueryValueExW(key, u"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);  // a closed key is no longer valid
    // Closing a predefined root key succeeds.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(RegistryTest, OpenTakesASnapshotAndReopenRereads)
{
    // The first open sees value 1, and the hive is rewritten with 2 before the second open.
    WriteHive("user", "[HKEY_CURRENT_USER\\SOFTWARE\\S]\nv=dword:1\n");
    HKEY before = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\S", 0, KEY_READ, &before), ERROR_SUCCESS);
    WriteHive("user", "[HKEY_CURRENT_USER\\SOFTWARE\\S]\nv=dword:2\n");
    HKEY after = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\S", 0, KEY_READ, &after), ERROR_SUCCESS);

    DWORD value = 0, size = sizeof value;
    ASSERT_EQ(RegQueryValueExW(before, u"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    // The earlier key still reports 1, so an open key does not see later changes to the file.
    EXPECT_EQ(value, 1u);
    ASSERT_EQ(RegQueryValueExW(after, u"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);
    RegCloseKey(before);
    RegCloseKey(after);
}

TEST_F(RegistryTest, DefaultLocationsWithoutTheOverride)
{
    // With the override removed, the current-user hive is looked for as rkqt/registry.ini under
    // XDG_CONFIG_HOME.
    unsetenv("RK_REGISTRY_ROOT");
    fs::create_directories(root_ / "xdg" / "rkqt");
    std::ofstream(root_ / "xdg" / "rkqt" / "registry.ini") << "[HKEY_CURRENT_USER\\SOFTWARE\\X]\nv=dword:5\n";
    // The caller's XDG_CONFIG_HOME is copied before setenv can replace it and is restored at the
    // end.
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = savedXdg ? savedXdg : "";
    setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);

    HKEY key = nullptr;
    // Found through the XDG location alone; TearDown removes the xdg directory along with the rest
    // of root_.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\X", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);

    if (savedXdg)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
