/*
 * Writes this module's optional trace log and mirrors each line to the debugger output. Open
 * builds the file name from the program and module paths, looks for a folder in the registry,
 * falls back to the temporary folder, and then writes the header. Every later line passes through
 * WriteLineV into Emit, which formats, stamps and appends it under m_writeLock. Close sends a last
 * line through Emit, and Emit also closes the file, so the footer is the final record and m_file
 * returns to null.
 */
#include "debugtrace.h"

#include <fcntl.h>
#include <algorithm>
#include <unistd.h>

#include "kernel.h"
#include "registry.h"
#include "textconv.h"
#include "thismodule.h"
#include "wideformat.h"

namespace {

constexpr WCHAR kInvalidText[] = u"<Invalid string data>";
// Linux paths are longer than Windows' 260 characters; only a path that fits is used.
constexpr DWORD kPathChars = 4096;

// Fills path with the module's full file name; true only when the name fits in kPathChars
// characters.
bool ModulePath(HMODULE module, std::u16string& path)
{
    path.assign(kPathChars, u'\0');
    const DWORD length = GetModuleFileNameW(module, path.data(), kPathChars);
    // A return of kPathChars or more means the name was cut short, so the path is given up rather
    // than used truncated.
    if (length == 0 || length >= kPathChars)
        return false;
    path.resize(length);
    return true;
}

// The file name after the last folder separator, cut at its last dot.
std::u16string BaseName(const std::u16string& path)
{
    // For example, "/usr/bin/app.exe" gives "app" and "libx.tar.so" gives "libx.tar".
    std::u16string name = PathFindFileNameW(path.c_str());
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos)
        name.resize(dot);
    return name;
}

std::u16string JoinPath(const std::u16string& folder, const std::u16string& name)
{
    // Adds a separator only when one is missing, so both "/tmp/" and "/tmp" joined with "a.log"
    // give "/tmp/a.log".
    if (!folder.empty() && folder.back() == u'/')
        return folder + name;
    return folder + u'/' + name;
}

// Owner-only: the header records the command line, which may carry secrets.
FILE* OpenForAppend(const std::u16string& path)
{
    // O_CLOEXEC keeps a started child process from inheriting the descriptor.
    const int fd = open(Utf16ToUtf8(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    FILE* file = fdopen(fd, "a");
    // fdopen did not take over the descriptor, so it is closed here to avoid leaking it.
    if (file == nullptr)
        close(fd);
    return file;
}

// The file keeps the CRLF line ends of the format, also where a message continues on a new line.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

void CDebugTrace::Close()
{
    if (IsOpen())
        Emit(u"The end of the trace file.", true);
}

bool CDebugTrace::MakeTraceFileName(std::u16string& name)
{
    std::u16string programPath;
    // Without the program's path there is no name, and the trace stays off.
    if (!ModulePath(nullptr, programPath))
        return false;
    const HMODULE program = GetModuleHandleW(nullptr);
    const HMODULE self = ThisModule();
    name.clear();
    // Code linked into the program itself gives "<program>_<pid>", while a loaded library adds its
    // own base name and load address, so each module in the process gets its own file.
    if (self == program)
        return FormatWide(name, u"%s_%u", BaseName(programPath).c_str(), GetCurrentProcessId());
    std::u16string selfPath;
    if (!ModulePath(self, selfPath))
        return false;
    return FormatWide(name, u"%s_%u_%s_%p", BaseName(programPath).c_str(), GetCurrentProcessId(),
                      BaseName(selfPath).c_str(), static_cast<void*>(self));
}

bool CDebugTrace::ReadTraceFolder(HKEY hive, DWORD view, std::u16string& folder)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, u"SOFTWARE\\Norvane", 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)
        return false;
    WCHAR buffer[260] = {};
    DWORD type = REG_NONE;
    DWORD bytes = sizeof(buffer) - sizeof(WCHAR);  // keeps the last character as the terminator
    const LSTATUS status =
        RegQueryValueExW(key, u"DebugTraceFolder", nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &bytes);
    RegCloseKey(key);
    // A value too long for the buffer makes RegQueryValueExW fail, so such a folder is ignored
    // just like a missing one.
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || buffer[0] == u'\0')
        return false;
    // Only the last level is created, and an existing folder counts as success.
    if (!CreateDirectoryW(buffer, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    folder = buffer;
    return true;
}

void CDebugTrace::Open()
{
    if (IsOpen())
        return;
    std::u16string name;
    if (!MakeTraceFileName(name))
        return;
    std::u16string folder;
    // The first hive and view that name a usable folder decide, and the searches after it are
    // skipped.
    const bool found = ReadTraceFolder(HKEY_CURRENT_USER, 0, folder) ||
                       ReadTraceFolder(HKEY_LOCAL_MACHINE, 0, folder) ||
                       // The 32-bit build reads the machine's 64-bit view only.
                       (sizeof(void*) == 8 && ReadTraceFolder(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, folder));
    if (!found)
        return;
    std::u16string path = JoinPath(folder, name + u".log");
    FILE* file = OpenForAppend(path);
    // A folder that exists but cannot take the file falls back to the same file name in the
    // temporary folder.
    if (file == nullptr) {
        WCHAR temp[kPathChars] = {};
        const DWORD length = GetTempPathW(kPathChars, temp);
        if (length == 0 || length >= kPathChars)
            return;
        path = JoinPath(temp, name + u".log");
        file = OpenForAppend(path);
        if (file == nullptr)
            return;
    }
    m_path = Utf16ToUtf8(path);
    // The empty lines keep this run's header apart from any earlier run appended to the same file.
    std::fputs("\r\n\r\n\r\n", file);
    // The file is published only now, since WriteLine skips every line while m_file is null and
    // the header depends on it.
    m_file.store(file);
    WriteHeader(name);
}

void CDebugTrace::WriteHeader(const std::u16string& name)
{
    WriteLine(u"The beginning of the trace file.");
    WriteLine(u"Process information:");
    WriteLine(u"    Name:     %s", name.c_str());
    WriteLine(u"    PID:      %u", GetCurrentProcessId());
    WriteLine(u"    Priority: %u", GetPriorityClass(GetCurrentProcess()));
    DWORD session = 0;
    // 0xFFFFFFFF marks a session id that could not be read.
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session))
        session = 0xFFFFFFFFu;
    WriteLine(u"    Session:  %u", session);
    WCHAR host[16] = {};
    DWORD hostChars = 16;
    // An unreadable or too-long computer name is written as an empty text.
    if (!GetComputerNameW(host, &hostChars))
        host[0] = u'\0';
    WriteLine(u"    Host:     %s", host);
    WriteLine(u"    CmdLine:  %s", GetCommandLineW());
    OSVERSIONINFOW os = {};
    os.dwOSVersionInfoSize = sizeof(os);
    GetVersionExW(&os);
    WriteLine(u"    OS:       %d.%d.%d.%d %s", os.dwMajorVersion, os.dwMinorVersion, os.dwBuildNumber,
              os.dwPlatformId, os.szCSDVersion);
    WriteLine(u"Module information:");
    std::u16string modulePath;
    ModulePath(ThisModule(), modulePath);
    WriteLine(u"    Path:     %s", modulePath.c_str());
}

void CDebugTrace::WriteLine(LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLineV(format, args);
    va_end(args);
}

void CDebugTrace::WriteLineV(LPCWSTR format, va_list args)
{
    if (!IsOpen())
        return;
    std::u16string text;
    if (!FormatWideV(text, format, args))
        text = kInvalidText;
    Emit(std::move(text));
}

// The file is looked at again under the lock: it may have closed since the caller looked. The last line
// closes the file under the same lock, so no other line can follow it.
void CDebugTrace::Emit(std::u16string text, bool last)
{
    // Carriage returns are dropped so that WithCrLf adds exactly one before each newline, turning
    // "a\nb" into "a\r\nb".
    text.erase(std::remove(text.begin(), text.end(), u'\r'), text.end());
    OutputDebugStringW(text.c_str());
    OutputDebugStringW(u"\n");
    // The conversion is done before the lock is taken, so that other threads wait only for the
    // write itself.
    const std::string utf8 = WithCrLf(Utf16ToUtf8(text));
    std::lock_guard<std::mutex> guard(m_writeLock);
    FILE* file = m_file.load();
    if (file == nullptr)
        return;
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    std::fprintf(file, "%.4d-%.2d-%.2d %.2d:%.2d:%.2d.%.3d %5u   %s\r\n", now.wYear, now.wMonth, now.wDay,
                 now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, GetCurrentThreadId(), utf8.c_str());
    std::fflush(file);
    // The pointer is cleared and the file closed under the same lock, so a thread that takes the
    // lock next finds null and writes nothing.
    if (last)
        std::fclose(m_file.exchange(nullptr));
}

CDebugTrace& ModuleTrace()
{
    // A function-local static is built on the first call and destroyed in the reverse order of
    // construction.
    static CDebugTrace trace;
    return trace;
}

void OpenTraceFile() { ModuleTrace().Open(); }

void WriteTraceLine(LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    ModuleTrace().WriteLineV(format, args);
    va_end(args);
}
