// Error texts for HRESULTs and system codes, and the error object left for a caller.
#include <gtest/gtest.h>

#include <string>

#include "atl/atlbase.h"
#include "com.h"
#include "errortext.h"
#include "kernel.h"

namespace test_errortext {

// Takes ownership of text. It copies SysStringLen units, not up to a NUL, narrowing each one, then
// frees the BSTR, so callers must not free the result of GetErrorText or GetErrorMessage
// themselves.
std::string Narrow(BSTR text)
{
    std::string narrow(text, text + SysStringLen(text));
    SysFreeString(text);
    return narrow;
}

// Codes with a system message give that text with its "\r\n". Codes without one give unpadded
// lowercase hex, for example 0x8ABCDEF0 becomes "0x8abcdef0". A description is used only for
// DISP_E_EXCEPTION and only when it is not empty.
TEST(ErrorText, MessagesForCodesAndExceptions)
{
    ATL::CComBSTR description(u"The host said no");
    EXCEPINFO described = {};
    // The EXCEPINFO borrows the CComBSTR's string, so description must outlive the cases below.
    described.bstrDescription = description;
    EXCEPINFO undescribed = {};
    ATL::CComBSTR empty(u"");
    EXCEPINFO emptyDescription = {};
    emptyDescription.bstrDescription = empty;

    const struct {
        HRESULT code;
        const EXCEPINFO* info;
        std::string text;
    } cases[] = {
        {E_FAIL, nullptr, "Unspecified error.\r\n"},
        {DISP_E_MEMBERNOTFOUND, nullptr, "Member not found.\r\n"},
        {HRESULT(0x1234567), nullptr, "0x1234567"},
        {HRESULT(0x8ABCDEF0), nullptr, "0x8abcdef0"},
        {DISP_E_EXCEPTION, &described, "The host said no"},
        {DISP_E_EXCEPTION, &undescribed, "Exception occurred.\r\n"},
        {DISP_E_EXCEPTION, &emptyDescription, "Exception occurred.\r\n"},
        {E_FAIL, &described, "Unspecified error.\r\n"},  // the description counts only for DISP_E_EXCEPTION
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Narrow(GetErrorText(c.code, c.info)), c.text);
        // GetErrorMessage is the same text with "Error: " in front.
        EXPECT_EQ(Narrow(GetErrorMessage(c.code, c.info)), "Error: " + c.text);
    }
}

TEST(ErrorText, LastErrorText)
{
    // The code is set again before each read, so each call starts from the same last-error value
    // whatever the previous call left.
    SetLastError(ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetLastErrorTextA(), "The parameter is incorrect.\r\n");
    SetLastError(ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetLastErrorTextW(), u"The parameter is incorrect.\r\n");
    SetLastError(0x7654321);
    // A code with no system message gives an empty text, not hex.
    EXPECT_EQ(GetLastErrorTextA(), "");
    SetLastError(0x7654321);
    EXPECT_EQ(GetLastErrorTextW(), u"");
}

TEST(ErrorText, ErrorObjectForTheCaller)
{
    // SetErrorInfoDescription returns the HRESULT it was given and leaves an error object that
    // GetErrorInfo(0, ...) retrieves.
    EXPECT_EQ(SetErrorInfoDescription(E_FAIL, u"File x not found.", 0), E_FAIL);
    ATL::CComPtr<IErrorInfo> info;
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    ATL::CComBSTR description;
    DWORD helpContext = 99;
    info->GetDescription(&description);
    info->GetHelpContext(&helpContext);
    EXPECT_EQ(std::u16string(description.m_str), u"File x not found.");
    EXPECT_EQ(helpContext, 0u);

    // Even with S_OK and a null description, an object is still set, carrying help context 7 and a
    // null description.
    EXPECT_EQ(SetErrorInfoDescription(S_OK, nullptr, 7), S_OK);
    info.Release();
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    // Empties the holder before reuse, so the null check below sees only what GetDescription
    // wrote.
    description.Attach(nullptr);
    info->GetDescription(&description);
    info->GetHelpContext(&helpContext);
    EXPECT_EQ(description.m_str, nullptr);
    EXPECT_EQ(helpContext, 7u);
}

}  // namespace
