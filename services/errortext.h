// Error texts for HRESULTs and system error codes, and the error object a failing call leaves for its
// caller.
//
// Texts come from the system's message table (FormatMessage), as it gives them (usually ending in a line
// break). The BSTR results belong to the caller. A BSTR that cannot be allocated raises
// ATL::CAtlException(E_OUTOFMEMORY). Threading: any thread; the error object is the calling thread's.
#pragma once

#include <string>

#include "wintypes.h"

// Installs, for the calling thread, an error object with the description (null: none) and the help
// context. Returns `code` when that worked, else the first failing HRESULT of the error-object calls.
HRESULT SetErrorInfoDescription(HRESULT code, LPCWSTR description, DWORD helpContext);

// The system's message for the calling thread's last error (GetLastError); empty when it has none.
std::string GetLastErrorTextA();
std::u16string GetLastErrorTextW();

// DISP_E_EXCEPTION with an EXCEPINFO (may be null) that has a non-empty description: a copy of it;
// otherwise the system's message for the code; for a code without one, the code as "0x%x".
BSTR GetErrorText(HRESULT code, const EXCEPINFO* excepInfo);
// "Error: " followed by GetErrorText. A failed join raises ATL::CAtlException with its HRESULT.
BSTR GetErrorMessage(HRESULT code, const EXCEPINFO* excepInfo);
