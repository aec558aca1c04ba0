// System message texts for FormatMessageW and FormatMessageA: one table row per code the platform layer reports.
#include <algorithm>
#include <string>

#include "kernel.h"

namespace {

struct Message {
    uint32_t code;
    const char* text;
};

// Win32 codes by number, then HRESULTs (an HRESULT of FACILITY_WIN32 is looked up by its Win32 code).
constexpr Message kMessages[] = {
    {0, "The operation completed successfully."},
    {1, "Incorrect function."},
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {8, "Not enough memory resources are available to process this command."},
    {14, "Not enough memory resources are available to complete this operation."},
    {38, "Reached the end of the file."},
    {87, "The parameter is incorrect."},
    {111, "The file name is too long."},
    {122, "The data area passed to a system call is too small."},
    {126, "The specified module could not be found."},
    {127, "The specified procedure could not be found."},
    {183, "Cannot create a file when that file already exists."},
    {203, "The system could not find the environment option that was entered."},
    {206, "The filename or extension is too long."},
    {234, "More data is available."},
    {259, "No more data is available."},
    {299, "Only part of a ReadProcessMemory or WriteProcessMemory request was completed."},
    {317, "The system cannot find message text for the message number."},
    {487, "Attempt to access invalid address."},
    {998, "Invalid access to memory location."},
    {1004, "Invalid flags."},
    {1113, "No mapping for the Unicode character exists in the target multi-byte code page."},
    {1132, "The base address or the file offset specified does not have the proper alignment."},
    {1444, "Invalid thread identifier."},
    {1460, "This operation returned because the timeout period expired."},
    {1812, "The specified image file did not contain a resource section."},
    {1813, "The specified resource type cannot be found in the image file."},
    {1814, "The specified resource name cannot be found in the image file."},
    {0x80004001, "Not implemented."},
    {0x80004002, "No such interface supported."},
    {0x80004003, "Invalid pointer."},
    {0x80004004, "Operation aborted."},
    {0x80004005, "Unspecified error."},
    {0x80004021, "This operation is not supported."},
    {0x8000FFFF, "Catastrophic failure."},
    {0x80010106, "Cannot change thread mode after it is set."},
    {0x80010115, "OLE has sent a request and is waiting for a reply."},
    {0x8001011F, "This operation returned because the timeout period expired."},
    {0x80020001, "Unknown interface."},
    {0x80020003, "Member not found."},
    {0x80020004, "Parameter not found."},
    {0x80020005, "Type mismatch."},
    {0x80020006, "Unknown name."},
    {0x80020007, "No named arguments."},
    {0x80020008, "Bad variable type."},
    {0x80020009, "Exception occurred."},
    {0x8002000A, "Out of present range."},
    {0x8002000B, "Invalid index."},
    {0x8002000C, "Unknown language."},
    {0x8002000D, "Memory is locked."},
    {0x8002000E, "Invalid number of parameters."},
    {0x8002000F, "Parameter not optional."},
    {0x80020010, "Invalid callee."},
    {0x80020011, "Does not support a collection."},
    {0x80020012, "Division by zero."},
    {0x80028016, "Buffer too small."},
    {0x80028017, "Field name not defined in the record."},
    {0x80028018, "Old format or invalid type library."},
    {0x80028019, "Old format or invalid type library."},
    {0x8002801C, "Error accessing the OLE registry."},
    {0x8002801D, "Library not registered."},
    {0x80028027, "Bound to unknown type."},
    {0x80028028, "Qualified name disallowed."},
    {0x80028029, "Invalid forward reference, or reference to uncompiled type."},
    {0x8002802A, "Type mismatch."},
    {0x8002802B, "Element not found."},
    {0x8002802C, "Ambiguous name."},
    {0x8002802D, "Name already exists in the library."},
    {0x8002802E, "Unknown LCID."},
    {0x8002802F, "Function not defined in specified DLL."},
    {0x800288BD, "Wrong module kind for the operation."},
    {0x800288C5, "Size may not exceed 64K."},
    {0x800288C6, "Duplicate ID in inheritance hierarchy."},
    {0x800288CF, "Incorrect inheritance depth in standard OLE hmember."},
    {0x80028CA0, "Type mismatch."},
    {0x80028CA1, "Invalid number of arguments."},
    {0x80028CA2, "I/O Error."},
    {0x80028CA3, "Error creating unique tmp file."},
    {0x80029C4A, "Error loading type library/DLL."},
    {0x80030070, "There is insufficient disk space to complete operation."},
    {0x80040110, "Class does not support aggregation (or class object is remote)."},
    {0x80040154, "Class not registered."},
    {0x800401F0, "CoInitialize has not been called."},
    {0x800401F3, "Invalid class string."},
};

const char* Find(uint32_t code)
{
    if ((code & 0xFFFF0000u) == 0x80070000u)
        code &= 0xFFFF;
    for (const auto& message : kMessages)
        if (message.code == code)
            return message.text;
    return nullptr;
}

DWORD Fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

// The texts are ASCII, so each character is one unit in either width.
template <class Char>
DWORD FormatSystemMessage(DWORD flags, DWORD messageId, Char* buffer, DWORD size)
{
    constexpr DWORD otherSources = FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE;
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (flags & otherSources) || !buffer)
        return Fail(ERROR_INVALID_PARAMETER);
    const char* text = Find(messageId);
    if (!text)
        return Fail(ERROR_MR_MID_NOT_FOUND);
    const std::string message = std::string(text) + "\r\n";
    const DWORD length = static_cast<DWORD>(message.size());
    Char* out = buffer;
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        const SIZE_T characters = std::max<SIZE_T>(size, length + 1);
        out = static_cast<Char*>(LocalAlloc(LMEM_FIXED, characters * sizeof(Char)));
        if (!out)
            return 0;
        *reinterpret_cast<Char**>(buffer) = out;
    } else if (size <= length) {
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::copy(message.begin(), message.end(), out);
    out[length] = 0;
    return length;
}

}  // namespace

DWORD FormatMessageW(DWORD dwFlags, LPCVOID, DWORD dwMessageId, DWORD, LPWSTR lpBuffer, DWORD nSize,
                     va_list*)
{
    return FormatSystemMessage(dwFlags, dwMessageId, lpBuffer, nSize);
}

DWORD FormatMessageA(DWORD dwFlags, LPCVOID, DWORD dwMessageId, DWORD, LPSTR lpBuffer, DWORD nSize, va_list*)
{
    return FormatSystemMessage(dwFlags, dwMessageId, lpBuffer, nSize);
}
