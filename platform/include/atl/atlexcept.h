// The exceptions that carry an HRESULT out of code that cannot return one: ATL's CAtlException (thrown by
// AtlThrow) and the compiler COM support's _com_error (thrown by _com_issue_error). Both are thrown by
// value and hold nothing but the code.
#pragma once

#include "wintypes.h"

namespace ATL {

class CAtlException {
public:
    explicit CAtlException(HRESULT hr = E_FAIL) : m_hr(hr) {}
    operator HRESULT() const { return m_hr; }

    HRESULT m_hr;
};

[[noreturn]] inline void AtlThrow(HRESULT hr) { throw CAtlException(hr); }

}  // namespace ATL

class _com_error {
public:
    explicit _com_error(HRESULT hr) : m_hr(hr) {}
    HRESULT Error() const { return m_hr; }

private:
    HRESULT m_hr;
};

[[noreturn]] inline void _com_issue_error(HRESULT hr) { throw _com_error(hr); }
