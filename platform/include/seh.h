// Structured exceptions: the synchronous hardware faults of a guarded call become an exception code and
// record instead of ending the process.
//
// RunGuarded catches SIGSEGV, SIGBUS, SIGFPE and SIGILL that the processor raises on the calling thread
// while fn runs, and returns from RunGuarded through siglongjmp. It recovers only code written for it:
// no destructor runs and no lock is released between the fault and the return, so fn must own nothing
// that needs cleaning up when it faults (plain C-style code touching memory it was given).
//
// Guards nest: a fault goes to the innermost guard of its thread. Outside any guard, and for the same
// signals sent by kill() or raise(), the handler that was installed before the first guard runs as if
// no guard existed. A stack overflow is not caught (it needs an alternate signal stack). Threading: any
// thread; the guards of one thread do not see another thread's faults.
#pragma once

#include "wintypes.h"

#define EXCEPTION_ACCESS_VIOLATION 0xC0000005u
#define EXCEPTION_IN_PAGE_ERROR 0xC0000006u
#define EXCEPTION_ILLEGAL_INSTRUCTION 0xC000001Du
#define EXCEPTION_ARRAY_BOUNDS_EXCEEDED 0xC000008Cu
#define EXCEPTION_FLT_DIVIDE_BY_ZERO 0xC000008Eu
#define EXCEPTION_FLT_INEXACT_RESULT 0xC000008Fu
#define EXCEPTION_FLT_INVALID_OPERATION 0xC0000090u
#define EXCEPTION_FLT_OVERFLOW 0xC0000091u
#define EXCEPTION_FLT_UNDERFLOW 0xC0000093u
#define EXCEPTION_INT_DIVIDE_BY_ZERO 0xC0000094u
#define EXCEPTION_INT_OVERFLOW 0xC0000095u
#define EXCEPTION_DATATYPE_MISALIGNMENT 0x80000002u
#define EXCEPTION_BREAKPOINT 0x80000003u
#define EXCEPTION_NONCONTINUABLE_EXCEPTION 0xC0000025u
#define EXCEPTION_INVALID_DISPOSITION 0xC0000026u
#define EXCEPTION_FLT_DENORMAL_OPERAND 0xC000008Du
#define EXCEPTION_FLT_STACK_CHECK 0xC0000092u
#define EXCEPTION_PRIV_INSTRUCTION 0xC0000096u
#define EXCEPTION_STACK_OVERFLOW 0xC00000FDu
#define STATUS_INVALID_PARAMETER 0xC000000Du

#define EXCEPTION_MAXIMUM_PARAMETERS 15

typedef struct _EXCEPTION_RECORD {
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    struct _EXCEPTION_RECORD* ExceptionRecord;
    PVOID ExceptionAddress;  // the faulting instruction
    DWORD NumberParameters;
    // Access violation and in-page error: [0] is 0 for a read, 1 for a write; [1] the data address.
    ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
} EXCEPTION_RECORD, *PEXCEPTION_RECORD;

// What a Windows exception filter is handed. No processor context is kept here: ContextRecord is null.
typedef struct _EXCEPTION_POINTERS {
    PEXCEPTION_RECORD ExceptionRecord;
    PVOID ContextRecord;
} EXCEPTION_POINTERS, *PEXCEPTION_POINTERS;

// Calls fn(context). Returns 0 when fn returns; otherwise the exception code of the fault, with *record
// (may be null) filled. A null fn gives STATUS_INVALID_PARAMETER.
extern "C" PLATFORM_API DWORD RunGuarded(void (*fn)(void* context), void* context,
                                         EXCEPTION_RECORD* record);
