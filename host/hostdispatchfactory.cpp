/*
 * Each CreateDispatch call is recorded under the mutex together with the result that is in force
 * at that moment. Unless that result is a failure, the call answers with a new instance object
 * from MadeByFactory, with one reference added for the caller.
 */
#include "hostdispatchfactory.h"

#include "hostinstanceobject.h"
#include "textconv.h"

HRESULT CHostDispatchFactory::CreateDispatch(void* native, INT_PTR context, LPCWSTR typeName,
                                             VARIANT_BOOL flag1, VARIANT_BOOL flag2, VARIANT_BOOL flag3,
                                             IDispatch** result)
{
    HRESULT hr = S_OK;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back({native, context, typeName ? Utf16ToUtf8(typeName) : std::string(),
                             {flag1, flag2, flag3}});
        hr = m_result;
    }
    // The call is recorded before this check, so calls with a null result appear in Records too.
    if (result == nullptr)
        return E_POINTER;
    *result = nullptr;
    if (FAILED(hr))
        return hr;
    auto* object = CHostInstanceObject::MadeByFactory(native, static_cast<int>(context));
    object->AddRef();
    *result = object;
    return S_OK;
}

void CHostDispatchFactory::Fail(HRESULT hr)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_result = hr;
}

std::vector<CreateDispatchRecord> CHostDispatchFactory::Records() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}
