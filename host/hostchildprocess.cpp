/*
 * Starts the test program again as a child that runs one named case, and captures the child's
 * standard output and exit status. RunChildCase builds argv, the environment and every pointer
 * array before fork, so the child only calls dup2, close, execve and _exit. When the kernel
 * rejects the executable with ENOEXEC, the child retries through the emulator. RunChildCaseIfAsked
 * is the child's side: it finds the case variable, runs the case and exits with its result.
 */
#include "hostchildprocess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

constexpr char kCaseVariable[] = "RK_HOST_CHILD_CASE";

// The parent's environment with the changes applied, as "NAME=value" texts.
std::vector<std::string> ChildEnvironmentTexts(const ChildEnvironment& changes)
{
    std::vector<std::string> texts;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // The case variable is always dropped from the inherited copy; RunChildCase appends the
        // new case name itself.
        bool changed = name == kCaseVariable;
        for (const auto& change : changes)
            changed = changed || change.first == name;
        if (!changed)
            texts.push_back(text);
    }
    // Removed names were skipped above and are not added back, so {{"PATH", std::nullopt}} leaves
    // the child without PATH.
    for (const auto& change : changes)
        if (change.second)
            texts.push_back(change.first + "=" + *change.second);
    return texts;
}

// The emulator that runs this program when the kernel cannot (RK_TEST_EMULATOR, the build's), found
// through PATH; empty without one.
std::string EmulatorPath()
{
#ifdef RK_TEST_EMULATOR
    const std::string name = RK_TEST_EMULATOR;
    // A name that contains a slash is returned as a path without checking it.
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    // Tries each colon-separated folder of PATH in order and returns the first executable
    // candidate.
    for (std::string folders = path ? path : ""; !folders.empty();) {
        const size_t colon = folders.find(':');
        const std::string candidate = folders.substr(0, colon) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        folders = colon == std::string::npos ? "" : folders.substr(colon + 1);
    }
#endif
    return std::string();
}

// The pointers point into the strings' buffers, so `texts` must outlive the result and must not be
// resized.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildResult RunChildCase(const std::string& name, const std::vector<std::string>& arguments,
                         const ChildEnvironment& environment)
{
    ChildResult result;
    char self[4096] = {};
    // readlink does not add a terminator; the zeroed array and the byte held back keep `self`
    // terminated.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
        return result;
    std::vector<std::string> argv{self};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = ChildEnvironmentTexts(environment);
    envp.push_back(std::string(kCaseVariable) + "=" + name);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envpPointers = Pointers(envp);
    // Should the kernel refuse the program, the emulator runs it: emulator, program, arguments.
    std::vector<std::string> emulated{EmulatorPath()};
    emulated.insert(emulated.end(), argv.begin(), argv.end());
    std::vector<char*> emulatedPointers = Pointers(emulated);

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return result;
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec: everything was prepared above.
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execve(self, argvPointers.data(), envpPointers.data());
        // execve returns only on failure, so reaching here means the direct start failed.
        if (errno == ENOEXEC && !emulated[0].empty())
            execve(emulatedPointers[0], emulatedPointers.data(), envpPointers.data());
        // 127 tells the parent that neither start succeeded.
        _exit(127);
    }
    // The parent closes its write end, otherwise read would never see end of file.
    close(pipeFds[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipeFds[0], buffer, sizeof(buffer));
        if (got > 0)
            result.output.append(buffer, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool RunChildCaseIfAsked(const std::function<int(const std::string& name)>& runCase)
{
    const char* name = std::getenv(kCaseVariable);
    if (name == nullptr)
        return false;
    const int code = runCase(name);
    std::fflush(stdout);
    // _exit skips static destructors and atexit handlers, which is why stdout is flushed first.
    _exit(code);
}
