// The proxy loaded from a host thread into a Qt program that is already running and was never linked
// with the platform layer: its first answers must see the program as it is. The program
// (injection/plain_qt_program.cpp) compares them with Qt's own view; it starts afresh for every run,
// since what is tested is the first call after loading, which races the program's GUI thread.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "hostproxysession.h"

namespace test_injection {

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

ProgramRun RunPlainProgram()
{
    ProgramRun run;
    const std::string command =
        std::string("'" RK_PLAIN_QT_PROGRAM "' '") + CHostProxySession::BuiltLibrary() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[512];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, got);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Under a sanitizer every run is slow, and what it looks for is in every run, not in the race.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kRuns = 3;
#else
constexpr int kRuns = 12;
#endif

TEST(Injection, FirstAnswersSeeTheRunningProgramAsItIs)
{
    for (int attempt = 1; attempt <= kRuns; ++attempt) {
        const ProgramRun run = RunPlainProgram();
        ASSERT_EQ(run.exitCode, 0) << "run " << attempt << ":\n" << run.output;
    }
}

}  // namespace
