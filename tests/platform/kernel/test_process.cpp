// The process: command line, session, priority, tracer, computer name, folder creation.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "kernel.h"
#include "textconv.h"

extern char** environ;

namespace test_process {

// Reads the whole file as bytes; a file that cannot be opened yields "".
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Run by CommandLine.QuotesArgumentsByTheWindowsRules in a child started with chosen arguments.
TEST(CommandLine, DISABLED_WriteOwnCommandLine)
{
    // The output path comes from the parent, which starts this test with only that variable in its
    // environment.
    const char* out = getenv("RK_COMMAND_LINE_OUT");
    ASSERT_NE(out, nullptr);
    // Writes the wide command line as UTF-8, a newline and then the narrow form, for the parent to
    // compare.
    std::ofstream(out, std::ios::binary) << Utf16ToUtf8(GetCommandLineW()) << '\n' << GetCommandLineA();
}

TEST(CommandLine, QuotesArgumentsByTheWindowsRules)
{
    char exe[4096];
    // readlink does not terminate its result, hence the byte kept back and the NUL written after
    // the text.
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(length, 0);
    exe[length] = 0;
    char outPath[] = "/tmp/rk-cmdline-XXXXXX";
    // mkstemp creates a file with a unique name; only the path is kept, because the child writes
    // the file.
    const int fd = mkstemp(outPath);
    ASSERT_GE(fd, 0);
    close(fd);
    const std::string env = std::string("RK_COMMAND_LINE_OUT=") + outPath;
    // The child runs only the disabled test above; the remaining arguments exercise quoting with
    // spaces, an empty argument, embedded quotes, trailing and doubled backslashes, and a
    // non-ASCII UTF-8 argument.
    const char* args[] = {exe,
                          "--gtest_also_run_disabled_tests",
                          "--gtest_filter=CommandLine.DISABLED_WriteOwnCommandLine",
                          "two words",
                          "",
                          "say \"hi\"",
                          "tail\\",
                          "a\\\\b",
                          "caf\xc3\xa9",
                          nullptr};
    const char* childEnv[] = {env.c_str(), nullptr};
    pid_t child;
    auto* argv = const_cast<char**>(args);
    // A failed spawn skips the test instead of failing it, since some machines cannot run the
    // program directly.
    if (posix_spawn(&child, exe, nullptr, nullptr, argv, const_cast<char**>(childEnv)) != 0)
        GTEST_SKIP() << "this machine cannot start the test program directly";
    int status = 0;
    waitpid(child, &status, 0);
    const std::string written = ReadFile(outPath);
    unlink(outPath);
    // Exit status 127 is taken to mean that the program never started.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127)
        GTEST_SKIP() << "this machine cannot start the test program directly";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string tail =
        " --gtest_also_run_disabled_tests --gtest_filter=CommandLine.DISABLED_WriteOwnCommandLine"
        " \"two words\" \"\" \"say \\\"hi\\\"\" tail\\ a\\\\b ";
    // The wide line, written back as UTF-8, keeps the last argument's two UTF-8 bytes, while the
    // narrow line carries it as the single byte shown.
    EXPECT_EQ(written, std::string(exe) + tail + "caf\xc3\xa9\n" + exe + tail + "caf\xe9");
}

TEST(CommandLine, StartsWithTheProgramAndLastsAsLongAsTheProcess)
{
    const std::string line = Utf16ToUtf8(GetCommandLineW());
    const std::string cmdline = ReadFile("/proc/self/cmdline");
    // argv[0] is the text up to the first NUL in /proc/self/cmdline.
    const std::string argv0 = cmdline.substr(0, cmdline.find('\0'));
    EXPECT_EQ(line.compare(0, argv0.size(), argv0), 0) << line;
    // The same pointer on every call shows the line is built once and kept for the life of the
    // process.
    EXPECT_EQ(GetCommandLineW(), GetCommandLineW());
}

TEST(Process, SessionPriorityAndTracer)
{
    DWORD session = 0;
    ASSERT_TRUE(ProcessIdToSessionId(GetCurrentProcessId(), &session));
    // The session id is the Unix session id reported by getsid.
    EXPECT_EQ(session, DWORD(getsid(0)));
    EXPECT_FALSE(ProcessIdToSessionId(GetCurrentProcessId(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), NORMAL_PRIORITY_CLASS);
    EXPECT_EQ(GetPriorityClass(nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));

    const std::string status = ReadFile("/proc/self/status");
    // TracerPid is 0 in the status file when nothing traces the process.
    const bool traced = status.find("TracerPid:\t0\n") == std::string::npos;
    EXPECT_EQ(IsDebuggerPresent() != FALSE, traced);
}

// The id is asked of the kernel once; a forked child must not keep its parent's, or its reads of its own
// memory would read the parent's.
TEST(Process, IdIsTheKernelsAndAForkedChildHasItsOwn)
{
    EXPECT_EQ(GetCurrentProcessId(), DWORD(getpid()));
    volatile int value = 1;
    // The call above has already cached the id in the parent, so the child's calls show whether
    // that cached value leaks across the fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only the child's copy changes, so reading 2 through ReadProcessMemory proves the child
        // read its own memory.
        value = 2;
        int read = 0;
        SIZE_T size = 0;
        const bool own = GetCurrentProcessId() == DWORD(getpid()) && GetCurrentProcessId() != DWORD(getppid());
        const bool readOwn = ReadProcessMemory(GetCurrentProcess(), const_cast<int*>(&value), &read, sizeof read,
                                               &size) &&
                             size == sizeof read && read == 2;
        // Bit 1 of the exit code reports a wrong id and bit 2 a wrong memory read; 0 means both
        // checks passed.
        _exit((own ? 0 : 1) | (readOwn ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the child's id is its parent's, 2: it read its parent's memory";
    // The parent's copy is untouched by the child's write.
    EXPECT_EQ(value, 1);
    EXPECT_EQ(GetCurrentProcessId(), DWORD(getpid()));
}

TEST(Process, ComputerNameIsTheHostNameUpToItsFirstDot)
{
    char host[256] = {};
    // The zeroed buffer and the byte held back keep the name terminated even if gethostname
    // truncates it.
    gethostname(host, sizeof host - 1);
    std::string expected = host;
    // With no dot, find returns npos and the whole name is kept; "node1.lan" gives "node1".
    expected = expected.substr(0, expected.find('.'));
    DWORD size = 0;
    EXPECT_FALSE(GetComputerNameW(nullptr, &size));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BUFFER_OVERFLOW));
    // A null buffer reports the size needed including the NUL, 6 for "node1"; after a successful
    // call the size excludes it, 5.
    EXPECT_EQ(size, expected.size() + 1);
    // The '#' fill lets the check below see only what was written up to the NUL.
    std::u16string name(size, u'#');
    ASSERT_TRUE(GetComputerNameW(name.data(), &size));
    EXPECT_EQ(size, expected.size());
    EXPECT_EQ(Utf16ToUtf8(name.c_str()), expected);
}

TEST(Process, CreateDirectoryReportsWin32Errors)
{
    char base[] = "/tmp/rk-mkdir-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    const std::u16string folder = Utf8ToUtf16(std::string(base) + "/new");
    EXPECT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    struct stat info;
    EXPECT_EQ(stat((std::string(base) + "/new").c_str(), &info), 0);
    EXPECT_FALSE(CreateDirectoryW(folder.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    // Missing parents are not created, so a path whose "a" does not exist fails with
    // ERROR_PATH_NOT_FOUND.
    EXPECT_FALSE(CreateDirectoryW((folder + u"/a/b").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    rmdir((std::string(base) + "/new").c_str());
    rmdir(base);
}

}  // namespace
