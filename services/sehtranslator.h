// Structured exceptions as C++ exceptions. A hardware fault (access violation, division by zero, ...) in
// code run through CallTranslated ends that code through the platform's guarded call; once the guarded
// call has returned, the calling thread's translator turns the fault into a thrown
// rkInprocHook::SEH_Exception. Nothing is thrown from the signal handler itself, and the guarded code
// must be plain C-style code that owns nothing needing clean-up (seh.h).
//
// The translator belongs to the calling thread. CSEHTranslatorScope installs it for a scope and puts the
// previous one back (at most once, by End, by Report, or by the caller after Detach); the marker value
// kNoTranslatorToRestore stands for "nothing to put back".
#pragma once

#include <cstdint>

#include "seh.h"

namespace rkInprocHook {

struct SEH_Exception {
    DWORD code;
    EXCEPTION_RECORD record;
};

}  // namespace rkInprocHook

typedef void (*SETranslatorFunction)(unsigned int code, EXCEPTION_POINTERS* pointers);
inline const SETranslatorFunction kNoTranslatorToRestore = reinterpret_cast<SETranslatorFunction>(uintptr_t(1));

// Sets the calling thread's translator (null: none) and returns the previous one.
SETranslatorFunction SetStructuredExceptionTranslator(SETranslatorFunction translator);

// The translator: throws an SEH_Exception with the code and a copy of the record.
[[noreturn]] void TranslateStructuredException(unsigned int code, EXCEPTION_POINTERS* pointers);
// Installs TranslateStructuredException; returns the previous translator.
SETranslatorFunction InstallSEHTranslator();
// Puts `previous` back and returns what was installed; the marker comes back unchanged and changes nothing.
SETranslatorFunction RestoreSEHTranslator(SETranslatorFunction previous);

// Runs fn(context) under the platform's guarded call. Returns 0 when fn returned. A fault's code is
// returned when the thread has no translator; with one, the translator is called with the fault (and
// throws, for TranslateStructuredException).
DWORD CallTranslated(void (*fn)(void* context), void* context);

class CSEHTranslatorScope {
public:
    CSEHTranslatorScope() : m_installed(true), m_previous(InstallSEHTranslator()) {}
    ~CSEHTranslatorScope() { End(); }
    CSEHTranslatorScope(const CSEHTranslatorScope&) = delete;
    CSEHTranslatorScope& operator=(const CSEHTranslatorScope&) = delete;

    // Puts the previous translator back, once.
    void End();
    // Leaves putting the previous translator back to the caller, who receives it; the marker when the
    // scope no longer holds the translator.
    SETranslatorFunction Detach();
    // Puts the previous translator back (once) and reports the exception as a fatal error of the
    // operation (ReportStructuredException).
    void Report(LPCWSTR operation, const rkInprocHook::SEH_Exception& exception);

private:
    bool m_installed;
    SETranslatorFunction m_previous;
};

// Masks the floating-point invalid-operation exception of the calling thread, leaving the other masks
// alone; 0, or an error number when the mask cannot be set.
int MaskFloatInvalidException();

// Puts `previous` back unless it is the marker, then writes one error event (errorreport.h): the
// operation, the exception address, the faulting module and the program (their file names, "<unknown>"
// when not known), the code and a description of the exception. Addresses are printed at full pointer
// width; names are text, never part of a format.
void ReportStructuredException(LPCWSTR operation, const rkInprocHook::SEH_Exception* exception,
                               SETranslatorFunction previous);
