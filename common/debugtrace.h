// The optional debug trace file of one library.
//
// Written only when the registry value "DebugTraceFolder" under SOFTWARE\Norvane names a folder
// (HKEY_CURRENT_USER, then HKEY_LOCAL_MACHINE, then, in 64-bit builds only, HKEY_LOCAL_MACHINE's 32-bit
// view). The file is "<folder>/<name>.log", or the same name in the temporary folder when the folder
// cannot hold it; <name> is "<program>_<pid>" when this code is linked into the program itself, else
// "<program>_<pid>_<library>_<load address>", the names being file names cut at their last dot. UTF-8
// text with CRLF line ends, created readable and writable by its owner only (it records the command
// line); each open appends three empty lines and a header, each line carries local time and thread id,
// and closing writes a footer. While the file is open every line also goes to the debugger output.
//
// Every shared object that links this code has its own trace: ModuleTrace() is this module's instance.
//
// Threading: WriteLine may be called from any thread; each line is one write followed by a flush, so
// lines never mix, and a line written while the file closes is written before the footer or not at all.
// Open and the destructor belong to the thread that loads and unloads the module.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "wintypes.h"

class CDebugTrace {
public:
    CDebugTrace() = default;
    // Close().
    ~CDebugTrace() { Close(); }
    CDebugTrace(const CDebugTrace&) = delete;
    CDebugTrace& operator=(const CDebugTrace&) = delete;

    // Opens the file when the trace is configured and writes the header; does nothing when already open.
    // Nothing reports a failure: without a usable folder or file the trace simply stays off.
    void Open();
    bool IsOpen() const { return m_file.load() != nullptr; }
    // Writes the footer and closes the file when it is open; lines written afterwards go nowhere.
    void Close();
    // The path of the open file; empty while closed.
    const std::string& Path() const { return m_path; }

    // One line from a wide printf-style format (wideformat.h). Carriage returns are removed; a text
    // that cannot be formatted is written as "<Invalid string data>". Nothing at all happens (not even
    // debugger output) while the file is closed.
    void WriteLine(LPCWSTR format, ...);
    void WriteLineV(LPCWSTR format, va_list args);

    // The name part of the file name (see above); false when the program's path is unknown.
    static bool MakeTraceFileName(std::u16string& name);
    // The configured folder under one hive and view (0 or KEY_WOW64_32KEY), its last level created when
    // missing; false when the value is absent, is not text, or names a folder that cannot be created (one
    // whose parent is missing too).
    static bool ReadTraceFolder(HKEY hive, DWORD view, std::u16string& folder);

private:
    void WriteHeader(const std::u16string& name);
    void Emit(std::u16string text, bool last = false);

    std::mutex m_writeLock;  // held for each line and for the close, never while formatting
    std::atomic<FILE*> m_file{nullptr};
    std::string m_path;
};

// This module's trace: created on first use, so the module decides where in its load order it comes.
CDebugTrace& ModuleTrace();
// ModuleTrace().Open() and ModuleTrace().WriteLine(...).
void OpenTraceFile();
void WriteTraceLine(LPCWSTR format, ...);

// Opens this module's trace when constructed. As the first of a library's process-wide objects it creates
// the trace before all the others, so the trace is destroyed after them: its footer is the library's last
// own step.
struct CTraceFileOpener {
    CTraceFileOpener() { OpenTraceFile(); }
};
