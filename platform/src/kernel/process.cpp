// The process: its identity, session, priority, tracer and command line, and the machine's name.
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "kernel.h"
#include "kernel/textcodec.h"
#include "textconv.h"

namespace {

// One argument in the form the Windows argument splitter reads back unchanged: quoted when it is
// empty or holds white space or a quote; inside quotes a quote is escaped with a backslash, and the
// backslashes before a quote (or before the closing quote) are doubled.
void AppendQuoted(const std::u16string& argument, std::u16string& line)
{
    if (!argument.empty() && argument.find_first_of(u" \t\n\v\"") == argument.npos) {
        line += argument;
        return;
    }
    line += u'"';
    size_t backslashes = 0;
    for (char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        line += c;
        backslashes = 0;
    }
    line.append(backslashes * 2, u'\\');
    line += u'"';
}

struct CommandLine {
    std::u16string wide;
    std::string narrow;
};

// Built once: the text must outlive every caller, as the Windows one does.
CommandLine& TheCommandLine()
{
    static CommandLine* line = [] {
        auto* built = new CommandLine;
        std::ifstream file("/proc/self/cmdline", std::ios::binary);
        const std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (size_t start = 0; start < raw.size();) {
            size_t end = raw.find('\0', start);
            if (end == raw.npos)
                end = raw.size();
            if (start)
                built->wide += u' ';
            AppendQuoted(Utf8ToUtf16(std::string_view(raw).substr(start, end - start)), built->wide);
            start = end + 1;
        }
        rk::Utf16ToLatin1(built->wide, built->narrow);
        return built;
    }();
    return *line;
}

// The process id, asked of the kernel once (getpid is a system call on every call); 0 until then. A child
// forked from this process asks again for its own.
std::atomic<DWORD> g_processId{0};
[[maybe_unused]] const int kForkHandler =
    pthread_atfork(nullptr, nullptr, [] { g_processId.store(static_cast<DWORD>(getpid()), std::memory_order_relaxed); });

}  // namespace

DWORD GetCurrentProcessId()
{
    DWORD id = g_processId.load(std::memory_order_relaxed);
    if (id == 0) {
        id = static_cast<DWORD>(getpid());
        g_processId.store(id, std::memory_order_relaxed);
    }
    return id;
}

BOOL ProcessIdToSessionId(DWORD dwProcessId, DWORD* pSessionId)
{
    const pid_t session = pSessionId ? getsid(static_cast<pid_t>(dwProcessId)) : -1;
    if (session < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *pSessionId = static_cast<DWORD>(session);
    return TRUE;
}

DWORD GetPriorityClass(HANDLE hProcess)
{
    if (hProcess != GetCurrentProcess()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return NORMAL_PRIORITY_CLASS;
}

BOOL IsDebuggerPresent()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 10, "TracerPid:") == 0)
            return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
    return FALSE;
}

LPWSTR GetCommandLineW() { return TheCommandLine().wide.data(); }

LPSTR GetCommandLineA() { return TheCommandLine().narrow.data(); }

BOOL GetComputerNameW(LPWSTR lpBuffer, LPDWORD nSize)
{
    char host[256] = {};
    if (!nSize || gethostname(host, sizeof host - 1) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string name = Utf8ToUtf16(host);
    name.resize(std::min(name.size(), name.find(u'.')));
    if (!lpBuffer || *nSize <= name.size()) {
        *nSize = static_cast<DWORD>(name.size() + 1);
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    name.copy(lpBuffer, name.size());
    lpBuffer[name.size()] = 0;
    *nSize = static_cast<DWORD>(name.size());
    return TRUE;
}
