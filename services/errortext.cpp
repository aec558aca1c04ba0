/*
 * Builds error texts from the system message table or from an EXCEPINFO, and installs per-thread
 * error objects. SystemMessage lets FormatMessage allocate its buffer, copies the text into a
 * std::basic_string and frees the buffer with LocalFree, so callers never see it. The BSTR
 * functions throw ATL exceptions when an allocation fails and never return null.
 */
#include "errortext.h"

#include "atl/atlbase.h"
#include "com.h"
#include "kernel.h"
#include "oleauto.h"
#include "wideformat.h"

namespace {

// Language of the last-error texts only; GetErrorText passes 0.
constexpr DWORD kLangUserDefault = 0x400;

BSTR AllocOrThrow(const char16_t* text, UINT length)
{
    BSTR copy = SysAllocStringLen(text, length);
    if (copy == nullptr)
        ATL::AtlThrow(E_OUTOFMEMORY);
    return copy;
}

// FormatMessageA or FormatMessageW into a buffer the system allocates, freed with LocalFree.
template <class Char, class Format>
std::basic_string<Char> SystemMessage(Format format, DWORD flags, DWORD code, DWORD language)
{
    Char* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER, the buffer argument is the address of a pointer that
    // receives the system's buffer, hence the cast of &buffer.
    const DWORD length = format(flags | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, code,
                                language, reinterpret_cast<Char*>(&buffer), 0, nullptr);
    std::basic_string<Char> text;
    if (length != 0 && buffer != nullptr)
        text.assign(buffer, length);
    if (buffer != nullptr)
        LocalFree(buffer);
    return text;
}

}  // namespace

HRESULT SetErrorInfoDescription(HRESULT code, LPCWSTR description, DWORD helpContext)
{
    ATL::CComPtr<ICreateErrorInfo> create;
    HRESULT hr = CreateErrorInfo(&create);
    if (FAILED(hr))
        return hr;
    ATL::CComBSTR text(description);
    // A non-null description that gives a null BSTR means the copy failed; a null description
    // leaves the error object without a description.
    if (description != nullptr && text.m_str == nullptr)
        ATL::AtlThrow(E_OUTOFMEMORY);
    hr = create->SetDescription(text);
    if (SUCCEEDED(hr))
        hr = create->SetHelpContext(helpContext);
    ATL::CComPtr<IErrorInfo> info;
    // The IErrorInfo is queried and installed only after the description and the help context were
    // both set.
    if (SUCCEEDED(hr))
        hr = create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
    if (SUCCEEDED(hr))
        hr = SetErrorInfo(0, info);
    return SUCCEEDED(hr) ? code : hr;
}

std::string GetLastErrorTextA()
{
    return SystemMessage<char>(FormatMessageA, FORMAT_MESSAGE_IGNORE_INSERTS, GetLastError(), kLangUserDefault);
}

std::u16string GetLastErrorTextW()
{
    return SystemMessage<char16_t>(FormatMessageW, FORMAT_MESSAGE_IGNORE_INSERTS, GetLastError(),
                                   kLangUserDefault);
}

BSTR GetErrorText(HRESULT code, const EXCEPINFO* excepInfo)
{
    if (code == DISP_E_EXCEPTION && excepInfo != nullptr && SysStringLen(excepInfo->bstrDescription) > 0)
        return AllocOrThrow(excepInfo->bstrDescription, SysStringLen(excepInfo->bstrDescription));
    std::u16string text = SystemMessage<char16_t>(FormatMessageW, 0, static_cast<DWORD>(code), 0);
    // A code whose message lookup fails, say 0x8004AB12, becomes "0x8004ab12": lower-case hex, no
    // padding.
    if (text.empty())
        FormatWide(text, u"0x%x", static_cast<unsigned>(code));
    return AllocOrThrow(text.data(), static_cast<UINT>(text.size()));
}

BSTR GetErrorMessage(HRESULT code, const EXCEPINFO* excepInfo)
{
    ATL::CComBSTR prefix(u"Error: ");
    if (prefix.m_str == nullptr)
        ATL::AtlThrow(E_OUTOFMEMORY);
    ATL::CComBSTR text;
    // Attach makes text the owner of the result, so it is freed on every path, also when
    // VarBstrCat fails and throws.
    text.Attach(GetErrorText(code, excepInfo));
    BSTR joined = nullptr;
    const HRESULT hr = VarBstrCat(prefix, text, &joined);
    if (FAILED(hr))
        ATL::AtlThrow(hr);
    return joined;
}
