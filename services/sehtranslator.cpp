/*
 * Turns faults caught by a guarded call into C++ exceptions and reports them. Each thread holds
 * its own translator; CallTranslated runs fn through RunGuarded and, when a fault code comes back
 * and a translator is set, passes it a copy of the record, and TranslateStructuredException throws
 * that as SEH_Exception. CSEHTranslatorScope installs that translator on construction, and its
 * m_installed flag lets End, Detach or Report give back the previous one at most once.
 * ReportStructuredException restores the previous translator, then writes one error event built
 * from the address, module, program and description.
 */
#include "sehtranslator.h"

#include <fenv.h>

#include <cerrno>
#include <string>

#include "errorreport.h"
#include "eventlog.h"
#include "kernel.h"
#include "wideformat.h"

namespace {

// Per thread and null at each thread's start, so installing on one thread never changes what
// happens on another.
thread_local SETranslatorFunction t_translator = nullptr;

// Codes other than access violation; searched in order, first match wins, and an absent code reads
// as Unknown exception.
constexpr struct {
    DWORD code;
    const char16_t* text;
} kDescriptions[] = {
    {EXCEPTION_DATATYPE_MISALIGNMENT, u"Datatype misalignment"},
    {EXCEPTION_IN_PAGE_ERROR, u"In page error"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, u"Illegal instruction"},
    {EXCEPTION_NONCONTINUABLE_EXCEPTION, u"Windows cannot continue from this exception"},
    {EXCEPTION_INVALID_DISPOSITION, u"An invalid exception disposition was returned by an exception handler"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, u"Array bounds exceeded"},
    {EXCEPTION_FLT_DENORMAL_OPERAND, u"Floating-point denormal operand"},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, u"Floating-point division by zero"},
    {EXCEPTION_FLT_INEXACT_RESULT, u"Floating-point inexact result"},
    {EXCEPTION_FLT_INVALID_OPERATION, u"Floating-point invalid operation"},
    {EXCEPTION_FLT_OVERFLOW, u"Floating-point overflow"},
    {EXCEPTION_FLT_STACK_CHECK, u"Floating-point stack check"},
    {EXCEPTION_FLT_UNDERFLOW, u"Floating-point underflow"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, u"Integer division by zero"},
    {EXCEPTION_INT_OVERFLOW, u"Integer overflow"},
    {EXCEPTION_PRIV_INSTRUCTION, u"Privileged instruction"},
};

// Hex digits for a full pointer: 16 with 8-byte pointers, 8 with 4-byte ones, so 0x1000 prints as
// 0x0000000000001000 on 64-bit.
constexpr int kAddressDigits = static_cast<int>(2 * sizeof(void*));

std::u16string Describe(const EXCEPTION_RECORD& record)
{
    std::u16string text;
    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION) {
        // The first parameter picks the verb, any non-zero value reading as writing; the second is
        // the address that was accessed.
        FormatWide(text, u"Access violation %s location 0x%0*zx",
                   record.ExceptionInformation[0] != 0 ? u"writing" : u"reading", kAddressDigits,
                   static_cast<size_t>(record.ExceptionInformation[1]));
        return text;
    }
    for (const auto& row : kDescriptions)
        if (row.code == record.ExceptionCode)
            return row.text;
    return u"Unknown exception";
}

// The file name, without folder, of the module (or the program, for null); empty when unknown.
std::u16string FileNameOf(HMODULE module)
{
    std::u16string path(4096, u'\0');
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    // GetModuleFileNameW returns the full buffer size when it had to cut the name, so a length
    // equal to the size counts as unknown.
    if (length == 0 || length >= path.size())
        return std::u16string();
    path.resize(length);
    // Strips the folder in place and re-terminates, so the length is recounted: C:\dir\app.exe
    // leaves app.exe, 7 units.
    PathStripPathW(path.data());
    path.resize(std::char_traits<char16_t>::length(path.c_str()));
    return path;
}

std::u16string ModuleAt(PVOID address)
{
    MEMORY_BASIC_INFORMATION region = {};
    // Only image memory belongs to a module; an image region's allocation base is the module base,
    // usable as its HMODULE. Heap or stack addresses give an empty name.
    if (VirtualQuery(address, &region, sizeof region) == 0 || region.Type != MEM_IMAGE)
        return std::u16string();
    return FileNameOf(static_cast<HMODULE>(region.AllocationBase));
}

const char16_t* OrUnknown(const std::u16string& name) { return name.empty() ? u"<unknown>" : name.c_str(); }

}  // namespace

SETranslatorFunction SetStructuredExceptionTranslator(SETranslatorFunction translator)
{
    const SETranslatorFunction previous = t_translator;
    t_translator = translator;
    return previous;
}

void TranslateStructuredException(unsigned int code, EXCEPTION_POINTERS* pointers)
{
    // The record stays zeroed when no pointers or no record came with the code.
    rkInprocHook::SEH_Exception exception = {code, {}};
    if (pointers != nullptr && pointers->ExceptionRecord != nullptr)
        exception.record = *pointers->ExceptionRecord;
    throw exception;
}

SETranslatorFunction InstallSEHTranslator() { return SetStructuredExceptionTranslator(TranslateStructuredException); }

SETranslatorFunction RestoreSEHTranslator(SETranslatorFunction previous)
{
    // The marker means nothing to put back, so the current translator stays.
    if (previous == kNoTranslatorToRestore)
        return previous;
    return SetStructuredExceptionTranslator(previous);
}

DWORD CallTranslated(void (*fn)(void* context), void* context)
{
    EXCEPTION_RECORD record = {};
    const DWORD code = RunGuarded(fn, context, &record);
    // Read after RunGuarded returns, so the translator in place then decides; with none, the code
    // is simply returned.
    const SETranslatorFunction translator = t_translator;
    if (code != 0 && fn != nullptr && translator != nullptr) {
        // Only the record is known here, so ContextRecord is null; with
        // TranslateStructuredException this call throws and the return below is not reached.
        EXCEPTION_POINTERS pointers = {&record, nullptr};
        translator(code, &pointers);
    }
    return code;
}

void CSEHTranslatorScope::End()
{
    // The flag makes restoring happen once: a later End, including the destructor's, does nothing.
    if (!m_installed)
        return;
    m_installed = false;
    RestoreSEHTranslator(m_previous);
}

SETranslatorFunction CSEHTranslatorScope::Detach()
{
    // After Detach the destructor restores nothing; the caller holds the value to pass to
    // RestoreSEHTranslator.
    if (!m_installed)
        return kNoTranslatorToRestore;
    m_installed = false;
    return m_previous;
}

void CSEHTranslatorScope::Report(LPCWSTR operation, const rkInprocHook::SEH_Exception& exception)
{
    SETranslatorFunction previous = kNoTranslatorToRestore;
    // The flag is cleared before reporting so the destructor cannot restore again; an ended or
    // detached scope passes the marker, and nothing is restored.
    if (m_installed) {
        m_installed = false;
        previous = m_previous;
    }
    ReportStructuredException(operation, &exception, previous);
}

// fedisableexcept returns -1 on failure, mapped to EINVAL; otherwise 0.
int MaskFloatInvalidException() { return fedisableexcept(FE_INVALID) == -1 ? EINVAL : 0; }

void ReportStructuredException(LPCWSTR operation, const rkInprocHook::SEH_Exception* exception,
                               SETranslatorFunction previous)
{
    // Restored first, also when the exception is null.
    RestoreSEHTranslator(previous);
    if (exception == nullptr)
        return;
    const EXCEPTION_RECORD& record = exception->record;
    const std::u16string module = ModuleAt(record.ExceptionAddress);
    const std::u16string program = FileNameOf(nullptr);
    std::u16string text;
    // The operation and both names go in as %s arguments, never as part of the format; the code is
    // zero-padded to eight hex digits.
    FormatWide(text, u"Fatal error occurred in the \"%s\" operation. First-chance exception at 0x%0*zx (%s) in %s: "
                     u"0x%08X: %s",
               operation != nullptr ? operation : u"", kAddressDigits,
               reinterpret_cast<size_t>(record.ExceptionAddress), OrUnknown(module), OrUnknown(program),
               static_cast<unsigned>(record.ExceptionCode), Describe(record).c_str());
    // Passed through %s so a percent sign inside the text is printed as it stands.
    ReportEventOfType(EVENTLOG_ERROR_TYPE, u"%s", text.c_str());
}
