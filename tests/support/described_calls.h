// A member of a QObject's type description called by name, as a host calls it: through the loaded proxy's
// session (support/proxy_test_app.h), with the host's instance object over the QObject.
#pragma once

#include "hostinstanceobject.h"
#include "support/proxy_test_app.h"
#include "typeinfo.h"

// The member of the description called by name with the host's instance object: the call's own HRESULT,
// or the failure of finding the name.
inline HRESULT InvokeDescribed(ITypeInfo* info, IDispatch* instance, const char16_t* name, WORD flags,
                               VARIANT* arguments, UINT count, VARIANT* result)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    MEMBERID id = DISPID_UNKNOWN;
    const HRESULT hr = info->GetIDsOfNames(names, 1, &id);
    if (FAILED(hr))
        return hr;
    DISPPARAMS parameters{arguments, nullptr, count, 0};
    return info->Invoke(instance, id, flags, &parameters, result, nullptr, nullptr);
}

// The call's own HRESULT, or the failure of finding the description or the name.
inline HRESULT CallDescribed(QObject* object, const char16_t* name, WORD flags, VARIANT* arguments, UINT count,
                             VARIANT* result)
{
    ATL::CComPtr<ITypeInfo> info;
    const HRESULT hr = ProxySession().Objects()->GetObjectTypeInfo(object, &info);
    if (FAILED(hr))
        return hr;
    ATL::CComPtr<IDispatch> instance(new CHostInstanceObject(object, 0));
    return InvokeDescribed(info, instance, name, flags, arguments, count, result);
}

// The same on the widget's own thread, where a host makes the calls that touch a widget.
inline HRESULT CallDescribedOnGuiThread(QObject* object, const char16_t* name, WORD flags, VARIANT* arguments,
                                        UINT count, VARIANT* result)
{
    return CallOnGuiThread([&] { return CallDescribed(object, name, flags, arguments, count, result); });
}
