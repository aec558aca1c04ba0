// System message texts.
#include <gtest/gtest.h>

#include <string>

#include "kernel.h"

namespace test_message {

// Looks up the system text in a 256-character buffer with language 0; FormatMessageW returns the
// characters written without the terminator, or 0 on failure, so failure gives an empty string.
std::u16string Message(DWORD code)
{
    char16_t buffer[256];
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    const DWORD length = FormatMessageW(flags, nullptr, code, 0, buffer, 256, nullptr);
    return std::u16string(buffer, length);
}

TEST(FormatMessage, KnownCodesHaveALine)
{
    // Each text ends with "\r\n", which the comparison includes.
    const struct {
        DWORD code;
        std::u16string text;
    } cases[] = {
        {ERROR_SUCCESS, u"The operation completed successfully.\r\n"},
        {ERROR_INVALID_PARAMETER, u"The parameter is incorrect.\r\n"},
        {DWORD(E_INVALIDARG), u"The parameter is incorrect.\r\n"},  // FACILITY_WIN32 reads as its code
        {DWORD(E_NOINTERFACE), u"No such interface supported.\r\n"},
        {DWORD(DISP_E_TYPEMISMATCH), u"Type mismatch.\r\n"},
        {DWORD(RPC_S_CALLPENDING), u"OLE has sent a request and is waiting for a reply.\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Message(c.code), c.text) << std::hex << c.code;
}

// Every code the platform headers define must have a text; a new code without one shows here.
TEST(FormatMessage, EveryPlatformCodeIsKnown)
{
    const HRESULT results[] = {E_NOTIMPL, E_NOINTERFACE, E_POINTER, E_ABORT, E_FAIL, E_UNEXPECTED,
                               E_ACCESSDENIED, E_HANDLE, E_OUTOFMEMORY, E_INVALIDARG, CLASS_E_NOAGGREGATION,
                               CO_E_NOTINITIALIZED, CO_E_NOT_SUPPORTED, STG_E_MEDIUMFULL, RPC_E_CHANGED_MODE, RPC_E_TIMEOUT, RPC_S_CALLPENDING, DISP_E_UNKNOWNINTERFACE,
                               DISP_E_MEMBERNOTFOUND, DISP_E_PARAMNOTFOUND, DISP_E_TYPEMISMATCH,
                               DISP_E_UNKNOWNNAME, DISP_E_NONAMEDARGS, DISP_E_BADVARTYPE, DISP_E_EXCEPTION,
                               DISP_E_OVERFLOW, DISP_E_BADINDEX, DISP_E_UNKNOWNLCID, DISP_E_ARRAYISLOCKED,
                               DISP_E_BADPARAMCOUNT, DISP_E_PARAMNOTOPTIONAL, DISP_E_BADCALLEE,
                               DISP_E_NOTACOLLECTION, DISP_E_DIVBYZERO, TYPE_E_BUFFERTOOSMALL,
                               TYPE_E_FIELDNOTFOUND, TYPE_E_INVDATAREAD, TYPE_E_UNSUPFORMAT,
                               TYPE_E_REGISTRYACCESS, TYPE_E_LIBNOTREGISTERED, TYPE_E_UNDEFINEDTYPE,
                               TYPE_E_QUALIFIEDNAMEDISALLOWED, TYPE_E_INVALIDSTATE, TYPE_E_WRONGTYPEKIND,
                               TYPE_E_ELEMENTNOTFOUND, TYPE_E_AMBIGUOUSNAME, TYPE_E_NAMECONFLICT,
                               TYPE_E_UNKNOWNLCID, TYPE_E_DLLFUNCTIONNOTFOUND, TYPE_E_BADMODULEKIND,
                               TYPE_E_SIZETOOBIG, TYPE_E_DUPLICATEID, TYPE_E_INVALIDID, TYPE_E_TYPEMISMATCH,
                               TYPE_E_OUTOFBOUNDS, TYPE_E_IOERROR, TYPE_E_CANTCREATETMPFILE,
                               TYPE_E_CANTLOADLIBRARY};
    const DWORD errors[] = {ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED,
                            ERROR_INVALID_HANDLE, ERROR_NOT_ENOUGH_MEMORY, ERROR_OUTOFMEMORY,
                            ERROR_INVALID_PARAMETER, ERROR_INSUFFICIENT_BUFFER, ERROR_MOD_NOT_FOUND,
                            ERROR_ALREADY_EXISTS, ERROR_ENVVAR_NOT_FOUND, ERROR_MORE_DATA,
                            ERROR_NO_MORE_ITEMS,
                            ERROR_INVALID_THREAD_ID, ERROR_TIMEOUT, ERROR_RESOURCE_DATA_NOT_FOUND,
                            ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_INVALID_FLAGS,
                            ERROR_BUFFER_OVERFLOW, ERROR_PROC_NOT_FOUND, ERROR_MR_MID_NOT_FOUND,
                            ERROR_NO_UNICODE_TRANSLATION, ERROR_PARTIAL_COPY, ERROR_NOACCESS, ERROR_HANDLE_EOF};
    // HRESULTs are passed as their DWORD bit pattern; only a non-empty text is required.
    for (HRESULT hr : results)
        EXPECT_FALSE(Message(DWORD(hr)).empty()) << std::hex << hr;
    for (DWORD error : errors)
        EXPECT_FALSE(Message(error).empty()) << error;
}

// The narrow form gives the same texts, into a caller's buffer or an allocated one.
TEST(FormatMessage, NarrowTextsMatchTheWideOnes)
{
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    for (DWORD code : {DWORD(ERROR_SUCCESS), DWORD(E_FAIL), DWORD(DISP_E_MEMBERNOTFOUND), DWORD(E_INVALIDARG)}) {
        SCOPED_TRACE(code);
        const std::u16string wide = Message(code);
        char buffer[256];
        const DWORD length = FormatMessageA(flags, nullptr, code, 0, buffer, 256, nullptr);
        // Widens each byte to char16_t, so this matches only while the texts are single-byte.
        EXPECT_EQ(std::u16string(buffer, buffer + length), wide);

        char* allocated = nullptr;
        // With FORMAT_MESSAGE_ALLOCATE_BUFFER, lpBuffer is the address of a char pointer that
        // receives a new buffer and nSize 0 is the minimum size; the length must match the
        // caller's-buffer call.
        EXPECT_EQ(FormatMessageA(flags | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, code, 0x400,
                                 reinterpret_cast<LPSTR>(&allocated), 0, nullptr),
                  length);
        ASSERT_NE(allocated, nullptr);
        // The allocated text is read up to its NUL, so it must be terminated.
        EXPECT_EQ(std::string(allocated), std::string(buffer, length));
        LocalFree(allocated);
    }
    char small[8];
    // "The parameter is incorrect.\r\n" is 29 characters, too long for 8, so the call gives 0 and
    // ERROR_INSUFFICIENT_BUFFER rather than a cut text.
    EXPECT_EQ(FormatMessageA(flags, nullptr, ERROR_INVALID_PARAMETER, 0, small, 8, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // A code with no text gives ERROR_MR_MID_NOT_FOUND even with a too-small buffer.
    EXPECT_EQ(FormatMessageA(flags, nullptr, 0x1234567, 0, small, 8, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MR_MID_NOT_FOUND));
}

TEST(FormatMessage, UnknownCodesAndBuffers)
{
    char16_t buffer[8];
    // The wide form reports the same two errors; this call also leaves out
    // FORMAT_MESSAGE_IGNORE_INSERTS.
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x1234567, 0, buffer, 8, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MR_MID_NOT_FOUND));
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_INVALID_PARAMETER, 0, buffer, 8,
                             nullptr),
              0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // FORMAT_MESSAGE_FROM_STRING is expected to fail with ERROR_INVALID_PARAMETER.
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_STRING, u"x", 0, 0, buffer, 8, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    LPWSTR allocated = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr,
                                        DWORD(E_FAIL), 0, reinterpret_cast<LPWSTR>(&allocated), 0, nullptr);
    ASSERT_NE(allocated, nullptr);
    EXPECT_EQ(std::u16string(allocated), u"Unspecified error.\r\n");
    // 20 is "Unspecified error." (18 characters) plus "\r\n", with no terminator counted.
    EXPECT_EQ(length, 20u);
    // LocalFree returns null when it has freed the buffer.
    EXPECT_EQ(LocalFree(allocated), nullptr);
}

}  // namespace
