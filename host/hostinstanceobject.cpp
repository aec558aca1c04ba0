/*
 * A test instance object that hands out one native pointer and one context through COM interfaces.
 * QueryInterface hides IDispatchContextProvider when the object is built without a context, and
 * hides IrkInstanceProxy unless the object comes from MadeByFactory; all other requests go to
 * CHostObject. The failure results and the call counters are atomics, so a test can change or read
 * them while other threads call in.
 */
#include "hostinstanceobject.h"

CHostInstanceObject::CHostInstanceObject(void* object, int context, bool answersContext)
    : m_object(object), m_context(context), m_answersContext(answersContext)
{
}

CHostInstanceObject* CHostInstanceObject::MadeByFactory(void* object, int context)
{
    auto* made = new CHostInstanceObject(object, context);
    made->m_answersInstance = true;
    return made;
}

HRESULT CHostInstanceObject::QueryInterface(REFIID riid, void** ppv)
{
    // A refused interface still writes null to ppv when ppv is given.
    if ((!m_answersContext && riid == IDispatchContextProvider::iid) ||
        (!m_answersInstance && riid == IrkInstanceProxy::iid)) {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    return CHostObject::QueryInterface(riid, ppv);
}

HRESULT CHostInstanceObject::GetTypeInfoCount(UINT* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CHostInstanceObject::GetTypeInfo(UINT, LCID, ITypeInfo** typeInfo)
{
    if (typeInfo != nullptr)
        *typeInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT CHostInstanceObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT CHostInstanceObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

HRESULT CHostInstanceObject::GetObject(void** object)
{
    // The call is counted before its argument is checked, so a null call counts as well.
    ++m_getObjectCalls;
    if (object == nullptr)
        return E_POINTER;
    // While a failure is set, *object is left as it was.
    if (FAILED(m_getObjectResult.load()))
        return m_getObjectResult;
    *object = m_object;
    return S_OK;
}

HRESULT CHostInstanceObject::HostReserved() { return E_NOTIMPL; }

HRESULT CHostInstanceObject::GetContext(int* context)
{
    ++m_getContextCalls;
    if (context == nullptr)
        return E_POINTER;
    if (FAILED(m_getContextResult.load()))
        return m_getContextResult;
    *context = m_context;
    return S_OK;
}

// Unlike GetObject and GetContext, GetInstance has no call counter.
HRESULT CHostInstanceObject::GetInstance(void** instance)
{
    if (instance == nullptr)
        return E_POINTER;
    if (FAILED(m_getInstanceResult.load()))
        return m_getInstanceResult;
    *instance = m_object;
    return S_OK;
}
