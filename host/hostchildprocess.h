// Runs a test case in a child process: the test program starts itself again with the case's name in the
// environment, and the child runs that case before main and exits. Loading and unloading a library, its
// effect on the environment and its exit code then belong to that child alone.
//
//     static const bool isChild = RunChildCaseIfAsked([](const std::string& name) { ...; return 0; });
//     ChildResult r = RunChildCase("plain", {"-Switch"}, {{"PATH", std::nullopt}});
//
// Threading: RunChildCase may be called from any thread; it waits for the child.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ChildResult {
    int exitCode = -1;   // the child's exit status, or -1 when it did not exit normally
    std::string output;  // what the child wrote to its standard output
};

// Environment changes for the child: a value sets the variable, std::nullopt removes it.
typedef std::vector<std::pair<std::string, std::optional<std::string>>> ChildEnvironment;

// Starts this program as a child that runs the case `name`, with `arguments` after the program name.
ChildResult RunChildCase(const std::string& name, const std::vector<std::string>& arguments = {},
                         const ChildEnvironment& environment = {});

// In the child, runs the case and exits with its result (standard output flushed first); in the parent,
// returns false at once. Call it from a static initialiser of the test program.
bool RunChildCaseIfAsked(const std::function<int(const std::string& name)>& runCase);
