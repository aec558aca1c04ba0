// The instance object that the host passes to ITypeInfo::Invoke of a type description: an IDispatch
// for one native object that answers IQtObjectAccessor (the object) and, unless told otherwise,
// IDispatchContextProvider (a 32-bit context). The objects that the host's factory makes also answer
// IrkInstanceProxy with the native pointer they were given, so that the host can pass a result back to
// either library as an object argument. Its own IDispatch members are not used by the libraries and answer
// E_NOTIMPL. Counts the GetObject and GetContext calls; a failure HRESULT can be set for GetObject,
// GetContext and GetInstance.
//
// Threading: any thread.
#pragma once

#include <atomic>

#include "hostobject.h"
#include "hostinterfaces.h"
#include "instanceproxy.h"

class CHostInstanceObject
    : public CHostObject<IDispatch, IQtObjectAccessor, IDispatchContextProvider, IrkInstanceProxy> {
public:
    CHostInstanceObject(void* object, int context, bool answersContext = true);
    // An object of the host's factory, which answers IrkInstanceProxy too.
    static CHostInstanceObject* MadeByFactory(void* object, int context);

    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** typeInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override;

    HRESULT GetObject(void** object) override;
    HRESULT HostReserved() override;
    HRESULT GetContext(int* context) override;
    HRESULT GetInstance(void** instance) override;

    void* Object() const { return m_object; }
    void FailGetObject(HRESULT hr) { m_getObjectResult = hr; }
    void FailGetContext(HRESULT hr) { m_getContextResult = hr; }
    void FailGetInstance(HRESULT hr) { m_getInstanceResult = hr; }
    int GetObjectCalls() const { return m_getObjectCalls; }
    int GetContextCalls() const { return m_getContextCalls; }

private:
    void* m_object;
    int m_context;
    bool m_answersContext;
    bool m_answersInstance = false;
    std::atomic<HRESULT> m_getObjectResult{S_OK};
    std::atomic<HRESULT> m_getContextResult{S_OK};
    std::atomic<HRESULT> m_getInstanceResult{S_OK};
    std::atomic<int> m_getObjectCalls{0};
    std::atomic<int> m_getContextCalls{0};
};
