// Environment variables and the temporary folder: the Win32 return conventions.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "kernel.h"

// The POSIX environment array, walked directly by the reader thread below.
extern char** environ;

namespace test_environment {

TEST(Environment, GetReturnsLengthOrNeededSize)
{
    // The value is 5 UTF-16 units long.
    ASSERT_TRUE(SetEnvironmentVariableW(u"RK_TEST_VALUE", u"h\u00e9llo"));
    char16_t buffer[16];
    const struct {
        DWORD size;
        DWORD result;
        bool copied;
    } cases[] = {
        {16, 5, true},   // fits: the length without the NUL
        {6, 5, true},    // exactly fits with the NUL
        {5, 6, false},   // no room for the NUL: the size needed, NUL included
        {0, 6, false},
    };
    for (const auto& c : cases) {
        // The fill shows whether the call wrote anything to the buffer.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(GetEnvironmentVariableW(u"RK_TEST_VALUE", buffer, c.size), c.result) << c.size;
        if (c.copied)
            EXPECT_EQ(std::u16string(buffer), u"h\u00e9llo");
        else
            EXPECT_EQ(buffer[0], u'#') << "the buffer is left alone";
    }
    // The é is stored in the process environment as the two UTF-8 bytes C3 A9.
    EXPECT_STREQ(getenv("RK_TEST_VALUE"), "h\xc3\xa9llo") << "stored as UTF-8";
}

TEST(Environment, MissingEmptyAndDeleted)
{
    char16_t buffer[8];
    SetEnvironmentVariableW(u"RK_TEST_GONE", nullptr);
    // Clearing the error first proves that ERROR_ENVVAR_NOT_FOUND comes from this call.
    SetLastError(0);
    EXPECT_EQ(GetEnvironmentVariableW(u"RK_TEST_GONE", buffer, 8), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ENVVAR_NOT_FOUND));

    ASSERT_TRUE(SetEnvironmentVariableW(u"RK_TEST_EMPTY", u""));
    // An empty value also returns 0, so only the cleared error tells it apart from a missing
    // variable.
    SetLastError(1234);
    EXPECT_EQ(GetEnvironmentVariableW(u"RK_TEST_EMPTY", buffer, 8), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS)) << "present but empty";

    ASSERT_TRUE(SetEnvironmentVariableW(u"RK_TEST_EMPTY", nullptr));
    EXPECT_EQ(getenv("RK_TEST_EMPTY"), nullptr);
    EXPECT_TRUE(SetEnvironmentVariableW(u"RK_TEST_EMPTY", nullptr)) << "deleting twice is fine";

    // An empty name and a name containing '=' are both rejected.
    for (const char16_t* name : {u"", u"A=B"}) {
        EXPECT_FALSE(SetEnvironmentVariableW(name, u"x"));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    EXPECT_FALSE(SetEnvironmentVariableW(nullptr, u"x"));
    EXPECT_EQ(GetEnvironmentVariableW(nullptr, buffer, 8), 0u);
}

// Other code of the process reads the environment without any lock. New variables set meanwhile must
// not free what it is walking (AddressSanitizer reports a read of freed memory otherwise).
TEST(Environment, ReadersOnOtherThreadsSurviveNewVariables)
{
    std::atomic<bool> stop{false};
    std::atomic<size_t> walks{0};
    std::thread reader([&] {
        while (!stop) {
            size_t length = 0;
            // The acquire load makes sure the reader sees a fully built array if the array is
            // replaced while it walks.
            for (char** entry = __atomic_load_n(&environ, __ATOMIC_ACQUIRE); *entry != nullptr; ++entry)
                length += strlen(*entry);
            EXPECT_GT(length, 0u);
            ++walks;
        }
    });
    std::vector<std::u16string> names;
    for (int i = 0; i < 300; ++i) {
        // The name suffix is the letter for i % 26 followed by the letter for i / 26. For example,
        // i = 27 gives "Bb", so all 300 names differ.
        names.push_back(u"RK_TEST_GROWN_" + std::u16string(1, char16_t(u'A' + i % 26)) + char16_t(u'a' + i / 26));
        ASSERT_TRUE(SetEnvironmentVariableW(names.back().c_str(), u"grown"));
    }
    // The reader must finish at least 10 walks before it is stopped.
    while (walks < 10)
        std::this_thread::yield();
    stop = true;
    reader.join();
    for (const std::u16string& name : names) {
        EXPECT_STREQ(getenv(std::string(name.begin(), name.end()).c_str()), "grown");
        EXPECT_TRUE(SetEnvironmentVariableW(name.c_str(), u"changed"));  // in place, now that it exists
        EXPECT_STREQ(getenv(std::string(name.begin(), name.end()).c_str()), "changed");
        EXPECT_TRUE(SetEnvironmentVariableW(name.c_str(), nullptr));
    }
}

TEST(Environment, NarrowFormsAreLatin1)
{
    // Narrow text is read as Latin-1, so 0xE9 is stored as UTF-8 C3 A9 and read back as 4
    // characters.
    ASSERT_TRUE(SetEnvironmentVariableA("RK_TEST_NARROW", "caf\xe9"));
    EXPECT_STREQ(getenv("RK_TEST_NARROW"), "caf\xc3\xa9");
    char buffer[8];
    EXPECT_EQ(GetEnvironmentVariableA("RK_TEST_NARROW", buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "caf\xe9");
    // setenv bypasses the wrapper to store U+20AC. Having no Latin-1 byte, it comes back as "?",
    // length 1.
    setenv("RK_TEST_NARROW", "\xe2\x82\xac", 1);  // the euro sign has no Latin-1 form
    EXPECT_EQ(GetEnvironmentVariableA("RK_TEST_NARROW", buffer, sizeof buffer), 1u);
    EXPECT_STREQ(buffer, "?");
}

TEST(Environment, TempPathEndsWithSlash)
{
    const char* saved = getenv("TMPDIR");
    // The value is copied because the setenv calls below may invalidate the pointer that getenv
    // returned.
    const std::string restore = saved ? saved : "";
    const struct {
        const char* tmpdir;
        std::u16string expected;
    } cases[] = {
        {nullptr, u"/tmp/"},
        {"", u"/tmp/"},
        {"/var/tmp", u"/var/tmp/"},
        {"/scratch/", u"/scratch/"},
    };
    for (const auto& c : cases) {
        if (c.tmpdir)
            setenv("TMPDIR", c.tmpdir, 1);
        else
            unsetenv("TMPDIR");
        char16_t buffer[32];
        // The result is the length without the NUL. A trailing slash is added when missing, and an
        // unset or empty TMPDIR falls back to /tmp/.
        EXPECT_EQ(GetTempPathW(32, buffer), c.expected.size());
        EXPECT_EQ(std::u16string(buffer), c.expected);
        // A buffer that is too small returns the size needed, NUL included.
        EXPECT_EQ(GetTempPathW(2, buffer), c.expected.size() + 1);
    }
    if (saved)
        setenv("TMPDIR", restore.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

}  // namespace
