// The proxy library's own module interface, beside IlvModuleIntf (common/moduleintf.h).
#pragma once

#include "com.h"
#include "wintypes.h"

struct IrkQtProxyModule : IUnknown {
    static constexpr IID iid = rk::GuidFromText("87D77832-B35F-4763-8E9E-538F3E9BCCB2");
    // The process-wide objects manager as IUnknown, with one reference for the caller.
    virtual HRESULT GetObjectsManager(IUnknown** manager) = 0;

protected:
    ~IrkQtProxyModule() = default;
};
