// The trace file as the test program's own: this code is linked into the program, so the file is named
// "<program>_<pid>.log". The library's name rule is tested with the loaded proxy library (tests/proxy).
#include <sys/stat.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "debugtrace.h"
#include "kernel.h"
#include "textconv.h"

namespace test_debugtrace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> SplitCrLf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the file does not end with CRLF";
    return lines;
}

std::string ModulePath(HMODULE module)
{
    WCHAR path[4096] = {};
    GetModuleFileNameW(module, path, 4096);
    return Utf16ToUtf8(path);
}

std::string ProgramName()
{
    const std::string path = ModulePath(nullptr);
    return path.substr(path.rfind('/') + 1) + "_" + std::to_string(GetCurrentProcessId());
}

// The text of a trace line after its time stamp and thread id; fails the test when the prefix is wrong.
std::string MessageOf(const std::string& line)
{
    static const std::regex format(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} ( *\d+)   (.*)$)");
    std::smatch match;
    if (!std::regex_match(line, match, format)) {
        ADD_FAILURE() << "not a trace line: " << line;
        return {};
    }
    EXPECT_GE(match[1].length(), 5);
    EXPECT_EQ(std::stoul(match[1].str()), GetCurrentThreadId());
    return match[2].str();
}

void CollectDebugOutput(const char16_t* text, void* context)
{
    static_cast<std::u16string*>(context)->append(text);
}

// A registry root, a trace folder and a temporary folder of the test's own; the debugger output is
// collected while the fixture lives.
class DebugTrace : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/rktraceXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        mkdir((m_root + "/user").c_str(), 0700);
        mkdir((m_root + "/machine").c_str(), 0700);
        mkdir((m_root + "/tmp").c_str(), 0700);
        setenv("RK_REGISTRY_ROOT", m_root.c_str(), 1);
        setenv("TMPDIR", (m_root + "/tmp").c_str(), 1);
        SetDebugOutputSink(CollectDebugOutput, &m_debugOutput);
    }
    void TearDown() override
    {
        SetDebugOutputSink(nullptr, nullptr);
        unsetenv("RK_REGISTRY_ROOT");
        unsetenv("TMPDIR");
        std::system(("rm -rf '" + m_root + "'").c_str());
    }

    // hive: "user" or "machine"; key: the key under the hive's root.
    void Configure(const std::string& hive, const std::string& key, const std::string& value)
    {
        const std::string root = hive == "user" ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
        std::ofstream(m_root + "/" + hive + "/registry.ini", std::ios::app)
            << "[" << root << "\\" << key << "]\nDebugTraceFolder=" << value << "\n";
    }
    std::string FileIn(const std::string& folder) const { return folder + "/" + ProgramName() + ".log"; }

    std::string m_root;
    std::u16string m_debugOutput;
};

TEST_F(DebugTrace, NotConfiguredWritesNothingAnywhere)
{
    {
        CDebugTrace trace;
        trace.Open();
        EXPECT_FALSE(trace.IsOpen());
        trace.WriteLine(u"nobody sees this %d", 1);
    }
    EXPECT_TRUE(m_debugOutput.empty());
    EXPECT_EQ(ReadFile(FileIn(m_root + "/tmp")), "");
}

TEST_F(DebugTrace, FileHoldsHeaderLinesAndFooter)
{
    const std::string folder = m_root + "/trace";
    Configure("user", "SOFTWARE\\Norvane", "sz:" + folder);
    {
        CDebugTrace trace;
        trace.Open();
        ASSERT_TRUE(trace.IsOpen());
        EXPECT_EQ(trace.Path(), FileIn(folder));
        trace.WriteLine(u"one\r\ntwo\r");
        trace.WriteLine(u"%s", std::u16string(3000, u'\u00e9').c_str());
    }
    struct stat info = {};
    ASSERT_EQ(stat(FileIn(folder).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const std::vector<std::string> lines = SplitCrLf(ReadFile(FileIn(folder)));
    ASSERT_EQ(lines.size(), 3u + 11u + 3u + 1u);
    EXPECT_EQ(lines[0] + lines[1] + lines[2], "");
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session))
        session = 0xFFFFFFFFu;
    WCHAR host[16] = {};
    DWORD hostChars = 16;
    GetComputerNameW(host, &hostChars);
    OSVERSIONINFOW os = {};
    os.dwOSVersionInfoSize = sizeof(os);
    GetVersionExW(&os);
    const std::string expected[] = {
        "The beginning of the trace file.",
        "Process information:",
        "    Name:     " + ProgramName(),
        "    PID:      " + std::to_string(GetCurrentProcessId()),
        "    Priority: " + std::to_string(GetPriorityClass(GetCurrentProcess())),
        "    Session:  " + std::to_string(session),
        "    Host:     " + Utf16ToUtf8(host),
        "    CmdLine:  " + Utf16ToUtf8(GetCommandLineW()),
        "    OS:       " + std::to_string(os.dwMajorVersion) + "." + std::to_string(os.dwMinorVersion) + "." +
            std::to_string(os.dwBuildNumber) + "." + std::to_string(os.dwPlatformId) + " " +
            Utf16ToUtf8(os.szCSDVersion),
        "Module information:",
        "    Path:     " + ModulePath(nullptr),
    };
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(MessageOf(lines[3 + i]), expected[i]);
    // Carriage returns are dropped; a line feed continues the message on a line without a time stamp.
    EXPECT_EQ(MessageOf(lines[14]), "one");
    EXPECT_EQ(lines[15], "two");
    EXPECT_EQ(MessageOf(lines[16]), Utf16ToUtf8(std::u16string(3000, u'\u00e9')));
    EXPECT_EQ(MessageOf(lines[17]), "The end of the trace file.");

    // Every line also went to the debugger output, followed by a line feed of its own.
    EXPECT_NE(m_debugOutput.find(u"one\ntwo\n"), std::u16string::npos);
    EXPECT_NE(m_debugOutput.find(u"The end of the trace file.\n"), std::u16string::npos);
}

// A line that another thread writes while the file closes goes in before the footer, or nowhere.
TEST_F(DebugTrace, LinesWrittenDuringTheCloseComeBeforeTheFooter)
{
    const std::string folder = m_root + "/trace";
    Configure("user", "SOFTWARE\\Norvane", "sz:" + folder);
    CDebugTrace trace;
    trace.Open();
    ASSERT_TRUE(trace.IsOpen());
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread writer([&] {
        while (!stop) {
            trace.WriteLine(u"busy");
            ++written;
        }
    });
    while (written < 100)
        std::this_thread::yield();
    trace.Close();
    stop = true;
    writer.join();
    EXPECT_FALSE(trace.IsOpen());

    const std::vector<std::string> lines = SplitCrLf(ReadFile(FileIn(folder)));
    ASSERT_GT(lines.size(), 3u + 11u + 100u);
    const std::string footer = "   The end of the trace file.";
    EXPECT_EQ(lines.back().substr(lines.back().size() - footer.size()), footer);
    for (size_t i = 3 + 11; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(lines[i].size() - 7), "   busy") << "line " << i;
}

TEST_F(DebugTrace, SecondOpenAppendsAfterThreeEmptyLines)
{
    const std::string folder = m_root + "/trace";
    Configure("user", "SOFTWARE\\Norvane", "sz:" + folder);
    for (int run = 0; run < 2; ++run) {
        CDebugTrace trace;
        trace.Open();
        trace.WriteLine(u"run %d", run);
    }
    const std::vector<std::string> lines = SplitCrLf(ReadFile(FileIn(folder)));
    ASSERT_EQ(lines.size(), 2u * (3u + 11u + 2u));
    EXPECT_EQ(MessageOf(lines[14]), "run 0");
    EXPECT_EQ(MessageOf(lines[15]), "The end of the trace file.");
    EXPECT_EQ(lines[16] + lines[17] + lines[18], "");
    EXPECT_EQ(MessageOf(lines[19]), "The beginning of the trace file.");
    EXPECT_EQ(MessageOf(lines[30]), "run 1");
}

TEST_F(DebugTrace, FolderLookupFallsBack)
{
    const std::string good = m_root + "/good";
    const std::string notAFolder = m_root + "/file";
    WriteFile(notAFolder, "x");
    const bool has32BitView = sizeof(void*) == 8;
    struct Case {
        const char* name;
        std::vector<std::array<std::string, 3>> values;  // hive, key, value
        std::string expectedFolder;                      // empty: the trace stays off
    } cases[] = {
        {"uncreatable user folder: machine value", {{"user", "SOFTWARE\\Norvane", "sz:/proc/none/x"},
                                                    {"machine", "SOFTWARE\\Norvane", "sz:" + good}}, good},
        {"non-text user value: machine value", {{"user", "SOFTWARE\\Norvane", "dword:1"},
                                                {"machine", "SOFTWARE\\Norvane", "sz:" + good}}, good},
        {"32-bit view only", {{"machine", "SOFTWARE\\Wow6432Node\\Norvane", "sz:" + good}},
         has32BitView ? good : ""},
        {"folder cannot hold the file: temporary folder", {{"user", "SOFTWARE\\Norvane", "sz:" + notAFolder}},
         m_root + "/tmp"},
        // Only the last level is made: a missing parent leaves no folder, and so no trace anywhere.
        {"parent missing too: no trace", {{"user", "SOFTWARE\\Norvane", "sz:" + m_root + "/absent/trace"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(m_root + "/user/registry.ini", "");
        WriteFile(m_root + "/machine/registry.ini", "");
        for (const auto& value : c.values)
            Configure(value[0], value[1], value[2]);
        CDebugTrace trace;
        trace.Open();
        EXPECT_EQ(trace.IsOpen(), !c.expectedFolder.empty());
        if (trace.IsOpen()) {
            EXPECT_EQ(trace.Path(), FileIn(c.expectedFolder));
        }
    }
}

}  // namespace
