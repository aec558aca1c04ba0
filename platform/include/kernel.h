// Kernel services: handles and waits, critical sections, events, threads, modules, the process and the
// system, and Win32 text calls. Every call is thread-safe unless its comment says otherwise; failures set
// the calling thread's last error (GetLastError) as the Windows calls do.
#pragma once

#include <cstdarg>

#include "debugout.h"
#include "wintypes.h"

#define ERROR_INVALID_FLAGS 1004L
#define ERROR_BUFFER_OVERFLOW 111L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_MR_MID_NOT_FOUND 317L
#define ERROR_NO_UNICODE_TRANSLATION 1113L

// ---- Last error: one value per thread -----------------------------------------------------------------
extern "C" PLATFORM_API DWORD GetLastError();
extern "C" PLATFORM_API void SetLastError(DWORD dwErrCode);

// ---- Handles and waits --------------------------------------------------------------------------------
// A HANDLE names an entry of one process-wide table; each entry holds a reference to its object, which
// lives while any handle or running operation refers to it. GetCurrentProcess() and GetCurrentThread()
// return pseudo handles that need no closing.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 WAIT_ABANDONED
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64
#define DUPLICATE_CLOSE_SOURCE 0x1
#define DUPLICATE_SAME_ACCESS 0x2
#define SYNCHRONIZE 0x00100000u

typedef HANDLE* LPHANDLE;

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

extern "C" PLATFORM_API BOOL CloseHandle(HANDLE hObject);
// Only the current process is known: both process handles must be GetCurrentProcess(). Access rights are
// not enforced in-process, so dwDesiredAccess is kept for the signature only.
extern "C" PLATFORM_API BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle,
                                             HANDLE hTargetProcessHandle, LPHANDLE lpTargetHandle,
                                             DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwOptions);
// Waitable objects are events and threads. Wait-all claims every object at once (an auto-reset event is
// reset only when the whole set is signalled); wait-any reports the lowest signalled index.
extern "C" PLATFORM_API DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
extern "C" PLATFORM_API DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                                     DWORD dwMilliseconds);

// ---- Critical sections --------------------------------------------------------------------------------
// A re-entrant lock kept wholly in the record (no allocation): LockCount is the lock word (0 free, 1 held,
// 2 held with sleepers), OwningThread the owner's thread id, RecursionCount its depth. The record must not
// move while initialised. Leaving a section the caller does not own does nothing.
typedef struct _RTL_CRITICAL_SECTION {
    PVOID DebugInfo;
    LONG LockCount;
    LONG RecursionCount;
    HANDLE OwningThread;
    HANDLE LockSemaphore;
    ULONG_PTR SpinCount;
} CRITICAL_SECTION, *LPCRITICAL_SECTION;

extern "C" PLATFORM_API void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
extern "C" PLATFORM_API BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection,
                                                                   DWORD dwSpinCount);
extern "C" PLATFORM_API void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
extern "C" PLATFORM_API BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
extern "C" PLATFORM_API void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
extern "C" PLATFORM_API void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection);

// ---- Events -------------------------------------------------------------------------------------------
// Named events share one in-process name table (names are case-sensitive); a named event lives while any
// handle to it is open. Creating an existing name opens it, ignores the other arguments and sets
// ERROR_ALREADY_EXISTS.
#define EVENT_MODIFY_STATE 0x0002u
#define EVENT_ALL_ACCESS 0x001F0003u

extern "C" PLATFORM_API HANDLE CreateEventW(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset,
                                            BOOL bInitialState, LPCWSTR lpName);
extern "C" PLATFORM_API HANDLE CreateEventA(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset,
                                            BOOL bInitialState, LPCSTR lpName);
extern "C" PLATFORM_API HANDLE OpenEventW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName);
extern "C" PLATFORM_API HANDLE OpenEventA(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCSTR lpName);
extern "C" PLATFORM_API BOOL SetEvent(HANDLE hEvent);
extern "C" PLATFORM_API BOOL ResetEvent(HANDLE hEvent);

// ---- Threads ------------------------------------------------------------------------------------------
// Threads are POSIX threads; a thread id is the kernel's thread id (gettid). A thread handle is signalled
// when the thread ends. OpenThread accepts any live thread of this process; for a thread not started by
// CreateThread the end is noticed by polling (within about 10 ms) and its exit code reads as 0.
#define STILL_ACTIVE 259u
#define CREATE_SUSPENDED 0x00000004u
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000u
#define THREAD_ALL_ACCESS 0x001FFFFFu
#define THREAD_QUERY_INFORMATION 0x0040u

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);

// CREATE_SUSPENDED is not offered (there is no ResumeThread): it fails with ERROR_INVALID_PARAMETER.
extern "C" PLATFORM_API HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                                            LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                                            DWORD dwCreationFlags, LPDWORD lpThreadId);
extern "C" PLATFORM_API HANDLE OpenThread(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwThreadId);
extern "C" PLATFORM_API HANDLE GetCurrentThread();
extern "C" PLATFORM_API DWORD GetCurrentThreadId();
extern "C" PLATFORM_API BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
// Ends the calling thread, unwinding its stack (destructors run).
extern "C" PLATFORM_API void ExitThread(DWORD dwExitCode);
extern "C" PLATFORM_API void Sleep(DWORD dwMilliseconds);
extern "C" PLATFORM_API BOOL SwitchToThread();

// ---- Interlocked operations: sequentially consistent, on naturally aligned values ---------------------
inline LONG InterlockedIncrement(LONG volatile* p) { return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedDecrement(LONG volatile* p) { return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedExchange(LONG volatile* p, LONG value)
{
    return __atomic_exchange_n(p, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(LONG volatile* p, LONG value)
{
    return __atomic_fetch_add(p, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(LONG volatile* p, LONG exchange, LONG comparand)
{
    __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}
inline PVOID InterlockedExchangePointer(PVOID volatile* p, PVOID value)
{
    return __atomic_exchange_n(p, value, __ATOMIC_SEQ_CST);
}
inline PVOID InterlockedCompareExchangePointer(PVOID volatile* p, PVOID exchange, PVOID comparand)
{
    __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}

// ---- Time ---------------------------------------------------------------------------------------------
// Tick counts are monotonic milliseconds; the performance counter counts nanoseconds.
extern "C" PLATFORM_API DWORD GetTickCount();
extern "C" PLATFORM_API ULONGLONG GetTickCount64();
extern "C" PLATFORM_API BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
extern "C" PLATFORM_API BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);
extern "C" PLATFORM_API void GetLocalTime(LPSYSTEMTIME lpSystemTime);
extern "C" PLATFORM_API void GetSystemTime(LPSYSTEMTIME lpSystemTime);

// ---- Modules ------------------------------------------------------------------------------------------
// An HMODULE is a loaded object's load address (its lowest mapped address), so a library's own HMODULE is
// where it was loaded; the main program is a module too. A module's file name is its real path, symbolic
// links resolved. A name given to GetModuleHandleW matches a module's path when it has a folder, and the
// file name of the path it was loaded by or of its real path when it has none (case-sensitive).
#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x1u
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x2u
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x4u
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x8u

typedef INT_PTR (*FARPROC)();

extern "C" PLATFORM_API HMODULE GetModuleHandleW(LPCWSTR lpModuleName);
extern "C" PLATFORM_API BOOL GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule);
// Returns the length copied without the NUL; a short buffer gets a truncated, terminated copy, the
// result nSize and ERROR_INSUFFICIENT_BUFFER. A null hModule names the main program.
extern "C" PLATFORM_API DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
extern "C" PLATFORM_API DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
// Loading resolves every symbol at once and keeps the library's symbols out of the global scope.
extern "C" PLATFORM_API HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
extern "C" PLATFORM_API HMODULE LoadLibraryA(LPCSTR lpLibFileName);
// hFile must be null; dwFlags 0 or LOAD_WITH_ALTERED_SEARCH_PATH (which changes nothing here).
extern "C" PLATFORM_API HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
extern "C" PLATFORM_API BOOL FreeLibrary(HMODULE hLibModule);
// Finds only symbols defined by that module itself; there are no ordinals.
extern "C" PLATFORM_API FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
// The library is released after the thread's stack has unwound, so its code may make this call.
extern "C" PLATFORM_API void FreeLibraryAndExitThread(HMODULE hLibModule, DWORD dwExitCode);

// ---- Process and system -------------------------------------------------------------------------------
#define NORMAL_PRIORITY_CLASS 0x00000020u

// Asked of the kernel once; a child forked from this process has its own.
extern "C" PLATFORM_API DWORD GetCurrentProcessId();
extern "C" PLATFORM_API HANDLE GetCurrentProcess();
// The session is the POSIX session (getsid).
extern "C" PLATFORM_API BOOL ProcessIdToSessionId(DWORD dwProcessId, DWORD* pSessionId);
extern "C" PLATFORM_API DWORD GetPriorityClass(HANDLE hProcess);
// True while a tracer is attached (TracerPid in /proc/self/status).
extern "C" PLATFORM_API BOOL IsDebuggerPresent();

// Environment text is UTF-8 for the W calls and Latin-1 for the A calls. Get returns the length without
// the NUL when the value fits, else the size needed with the NUL (buffer untouched); 0 and
// ERROR_ENVVAR_NOT_FOUND when absent. Set with a null value removes the variable.
extern "C" PLATFORM_API DWORD GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize);
extern "C" PLATFORM_API DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize);
extern "C" PLATFORM_API BOOL SetEnvironmentVariableW(LPCWSTR lpName, LPCWSTR lpValue);
extern "C" PLATFORM_API BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue);
// $TMPDIR, else /tmp, always ending in '/'; same return convention as GetEnvironmentVariableW.
extern "C" PLATFORM_API DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer);
// The arguments of /proc/self/cmdline joined by blanks, each quoted by the Windows rules when it holds a
// blank, a tab or a quote or is empty. The text lives as long as the process.
extern "C" PLATFORM_API LPWSTR GetCommandLineW();
extern "C" PLATFORM_API LPSTR GetCommandLineA();
// The host name up to its first dot. *nSize: buffer size in, length without the NUL out; a short buffer
// gives ERROR_BUFFER_OVERFLOW and the size needed with the NUL.
extern "C" PLATFORM_API BOOL GetComputerNameW(LPWSTR lpBuffer, LPDWORD nSize);
extern "C" PLATFORM_API BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);

#define PROCESSOR_ARCHITECTURE_INTEL 0
#define PROCESSOR_ARCHITECTURE_AMD64 9
#define PROCESSOR_INTEL_PENTIUM 586
#define PROCESSOR_AMD_X8664 8664

typedef struct _SYSTEM_INFO {
    union {
        DWORD dwOemId;
        struct {
            WORD wProcessorArchitecture;
            WORD wReserved;
        };
    };
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
} SYSTEM_INFO, *LPSYSTEM_INFO;

// GetSystemInfo describes this program's word size; GetNativeSystemInfo the machine's (uname).
// The allocation granularity is the page size, as mmap has no coarser one.
extern "C" PLATFORM_API void GetSystemInfo(LPSYSTEM_INFO lpSystemInfo);
extern "C" PLATFORM_API void GetNativeSystemInfo(LPSYSTEM_INFO lpSystemInfo);

// This is not Windows: GetVersionExW reports version 0.0, build 0 and a platform id that no Windows
// platform test matches, so version checks written for Windows take their "unknown system" path.
// szCSDVersion holds the kernel's name and release. For tests of such checks, the environment variable
// RK_REPORTED_OS_VERSION="<platform id> <major> <minor> <product type>" (decimal numbers, for example
// "2 6 1 1") makes it report that version instead.
#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
#define VER_PLATFORM_RK_LINUX 0x4C4E5800u

typedef struct _OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
} OSVERSIONINFOW, *LPOSVERSIONINFOW;

typedef struct _OSVERSIONINFOEXW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
} OSVERSIONINFOEXW, *LPOSVERSIONINFOEXW;

// dwOSVersionInfoSize must be the size of one of the two records, else ERROR_INSUFFICIENT_BUFFER.
extern "C" PLATFORM_API BOOL GetVersionExW(LPOSVERSIONINFOW lpVersionInformation);

// ---- Memory -------------------------------------------------------------------------------------------
#define MEM_COMMIT 0x00001000u
#define MEM_FREE 0x00010000u
#define MEM_PRIVATE 0x00020000u
#define MEM_MAPPED 0x00040000u
#define MEM_IMAGE 0x01000000u
#define PAGE_NOACCESS 0x01u
#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define PAGE_EXECUTE 0x10u
#define PAGE_EXECUTE_READ 0x20u
#define PAGE_EXECUTE_READWRITE 0x40u

typedef struct _MEMORY_BASIC_INFORMATION {
    PVOID BaseAddress;
    PVOID AllocationBase;
    DWORD AllocationProtect;
#if UINTPTR_MAX > 0xFFFFFFFFu
    WORD PartitionId;
#endif
    SIZE_T RegionSize;
    DWORD State;
    DWORD Protect;
    DWORD Type;
} MEMORY_BASIC_INFORMATION, *PMEMORY_BASIC_INFORMATION;

// Answers from /proc/self/maps: a mapped range is MEM_COMMIT (MEM_IMAGE inside a loaded module, MEM_MAPPED
// for other files, MEM_PRIVATE otherwise), a gap MEM_FREE. Returns the bytes written, 0 on bad arguments.
extern "C" PLATFORM_API SIZE_T VirtualQuery(LPCVOID lpAddress, PMEMORY_BASIC_INFORMATION lpBuffer,
                                            SIZE_T dwLength);

// Reads of this process's memory that never fault: the bytes go through the kernel (process_vm_readv on
// this process), which reports an unreadable page as an error instead of a signal, and reading memory
// that was freed draws no sanitizer's complaint. Another thread may map or unmap memory at any time, so
// an answer says how the memory was when it was read.
#define ERROR_NOACCESS 998L
#define ERROR_PARTIAL_COPY 299L
// Only this process (GetCurrentProcess(); ERROR_INVALID_HANDLE otherwise). Copies what can be read up to
// the first unreadable byte; FALSE with ERROR_PARTIAL_COPY when that is short of nSize.
extern "C" PLATFORM_API BOOL ReadProcessMemory(HANDLE hProcess, LPCVOID lpBaseAddress, LPVOID lpBuffer,
                                               SIZE_T nSize, SIZE_T* lpNumberOfBytesRead);
// TRUE when any byte of the range cannot be read; FALSE for ucb 0.
extern "C" PLATFORM_API BOOL IsBadReadPtr(LPCVOID lp, UINT_PTR ucb);
// TRUE unless the address lies in an executable mapping.
extern "C" PLATFORM_API BOOL IsBadCodePtr(FARPROC lpfn);

// Only fixed blocks: LMEM_MOVEABLE fails with ERROR_INVALID_PARAMETER. LocalFree returns null on success.
#define LMEM_FIXED 0x0000u
#define LMEM_MOVEABLE 0x0002u
#define LMEM_ZEROINIT 0x0040u
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
typedef HANDLE HLOCAL;

extern "C" PLATFORM_API HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes);
extern "C" PLATFORM_API HLOCAL LocalFree(HLOCAL hMem);

// ---- Text ---------------------------------------------------------------------------------------------
// The ANSI code page (CP_ACP) is Latin-1 here, Qt 4's default narrow encoding. Counts follow Windows: -1
// means NUL-terminated (the NUL is converted and counted), a zero output size asks for the size needed,
// a short buffer fails with ERROR_INSUFFICIENT_BUFFER. Ill-formed input becomes U+FFFD (or '?' for
// Latin-1) unless MB_ERR_INVALID_CHARS / WC_ERR_INVALID_CHARS asks for ERROR_NO_UNICODE_TRANSLATION.
#define CP_ACP 0
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001u
#define MB_ERR_INVALID_CHARS 0x00000008u
#define WC_NO_BEST_FIT_CHARS 0x00000400u
#define WC_ERR_INVALID_CHARS 0x00000080u

extern "C" PLATFORM_API int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr,
                                                int cbMultiByte, LPWSTR lpWideCharStr, int cchWideChar);
extern "C" PLATFORM_API int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr,
                                                int cchWideChar, LPSTR lpMultiByteStr, int cbMultiByte,
                                                LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar);

// Null strings count as empty. Comparisons return -1, 0 or 1: lstrcmpiW orders by simple case folding;
// lstrcmpW orders the same way and breaks ties by putting lower case first, as Windows' word sort does.
// Case mapping is Unicode's one-to-one mapping per UTF-16 unit.
extern "C" PLATFORM_API int lstrlenW(LPCWSTR lpString);
extern "C" PLATFORM_API int lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2);
extern "C" PLATFORM_API int lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2);
// Latin-1 text (the ANSI code page), compared as lstrcmpiW compares it.
extern "C" PLATFORM_API int lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);
extern "C" PLATFORM_API LPWSTR lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength);
extern "C" PLATFORM_API DWORD CharUpperBuffW(LPWSTR lpsz, DWORD cchLength);
extern "C" PLATFORM_API DWORD CharLowerBuffW(LPWSTR lpsz, DWORD cchLength);
// Both '/' and '\\' separate folders.
extern "C" PLATFORM_API LPWSTR PathFindFileNameW(LPCWSTR pszPath);
extern "C" PLATFORM_API void PathStripPathW(LPWSTR pszPath);

// ---- Messages -----------------------------------------------------------------------------------------
// Only FORMAT_MESSAGE_FROM_SYSTEM: a short English text, ending in "\r\n", for the result codes and Win32
// codes of wintypes.h and this header (an HRESULT of FACILITY_WIN32 reads as its Win32 code). Unknown
// codes give 0 and ERROR_MR_MID_NOT_FOUND. The texts hold no inserts, so Arguments is never read. With
// FORMAT_MESSAGE_ALLOCATE_BUFFER, lpBuffer is really an LPWSTR* that receives a LocalAlloc block of at
// least nSize characters, for LocalFree.
#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100u
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_STRING 0x00000400u
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000u
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FFu

extern "C" PLATFORM_API DWORD FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId,
                                             DWORD dwLanguageId, LPWSTR lpBuffer, DWORD nSize,
                                             va_list* Arguments);
// The same texts in narrow characters; lpBuffer is an LPSTR* with FORMAT_MESSAGE_ALLOCATE_BUFFER.
extern "C" PLATFORM_API DWORD FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId,
                                             DWORD dwLanguageId, LPSTR lpBuffer, DWORD nSize,
                                             va_list* Arguments);
