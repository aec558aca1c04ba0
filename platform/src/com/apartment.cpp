// Apartments as per-thread bookkeeping: each thread's initialisation count, the kind of apartment its
// first initialisation chose, and its message filter. The object context answers from the calling
// thread's record, so one context object serves every thread.
#include <atomic>

#include "com.h"
#include "kernel.h"

namespace {

constexpr DWORD kKnownCoInitFlags = COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;

struct ThreadApartment {
    ULONG initCount = 0;
    bool singleThreaded = false;  // meaningful while initCount > 0
    IMessageFilter* filter = nullptr;  // one reference
};

thread_local ThreadApartment t_apartment;

// The thread id of the main single-threaded apartment; 0 while there is none.
std::atomic<DWORD> g_mainApartmentThread{0};

class ObjectContext final : public IComThreadingInfo {
public:
    static ObjectContext* instance()
    {
        static auto* context = new ObjectContext;  // never destroyed, like the apartments it describes
        return context;
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IComThreadingInfo) {
            *ppv = static_cast<IComThreadingInfo*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }

    HRESULT GetCurrentApartmentType(APTTYPE* pAptType) override
    {
        if (!pAptType)
            return E_INVALIDARG;
        if (t_apartment.initCount == 0)
            return CO_E_NOTINITIALIZED;
        if (!t_apartment.singleThreaded)
            *pAptType = APTTYPE_MTA;
        else
            *pAptType = g_mainApartmentThread.load() == GetCurrentThreadId() ? APTTYPE_MAINSTA : APTTYPE_STA;
        return S_OK;
    }
    HRESULT GetCurrentThreadType(THDTYPE* pThreadType) override
    {
        if (!pThreadType)
            return E_INVALIDARG;
        if (t_apartment.initCount == 0)
            return CO_E_NOTINITIALIZED;
        *pThreadType = t_apartment.singleThreaded ? THDTYPE_PROCESSMESSAGES : THDTYPE_BLOCKMESSAGES;
        return S_OK;
    }
    HRESULT GetCurrentLogicalThreadId(GUID*) override { return E_NOTIMPL; }
    HRESULT SetCurrentLogicalThreadId(REFGUID) override { return E_NOTIMPL; }
};

}  // namespace

extern "C" {

PLATFORM_API HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit)
{
    if (pvReserved || (dwCoInit & ~kKnownCoInitFlags))
        return E_INVALIDARG;
    const bool singleThreaded = (dwCoInit & COINIT_APARTMENTTHREADED) != 0;
    ThreadApartment& apartment = t_apartment;
    if (apartment.initCount > 0) {
        if (apartment.singleThreaded != singleThreaded)
            return RPC_E_CHANGED_MODE;
        ++apartment.initCount;
        return S_FALSE;
    }
    apartment.initCount = 1;
    apartment.singleThreaded = singleThreaded;
    if (singleThreaded) {
        DWORD none = 0;
        g_mainApartmentThread.compare_exchange_strong(none, GetCurrentThreadId());
    }
    return S_OK;
}

PLATFORM_API HRESULT CoInitialize(LPVOID pvReserved) { return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED); }

// An unbalanced call is ignored rather than letting the count wrap.
PLATFORM_API void CoUninitialize()
{
    ThreadApartment& apartment = t_apartment;
    if (apartment.initCount == 0 || --apartment.initCount > 0)
        return;
    if (IMessageFilter* filter = apartment.filter) {
        apartment.filter = nullptr;
        filter->Release();
    }
    DWORD self = GetCurrentThreadId();
    g_mainApartmentThread.compare_exchange_strong(self, 0);
}

PLATFORM_API HRESULT CoGetObjectContext(REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    if (t_apartment.initCount == 0)
        return CO_E_NOTINITIALIZED;
    return ObjectContext::instance()->QueryInterface(riid, ppv);
}

PLATFORM_API HRESULT CoRegisterMessageFilter(LPMESSAGEFILTER lpMessageFilter, LPMESSAGEFILTER* lplpMessageFilter)
{
    if (lplpMessageFilter)
        *lplpMessageFilter = nullptr;
    ThreadApartment& apartment = t_apartment;
    if (apartment.initCount == 0)
        return CO_E_NOTINITIALIZED;
    if (!apartment.singleThreaded)
        return CO_E_NOT_SUPPORTED;
    if (lpMessageFilter)
        lpMessageFilter->AddRef();
    IMessageFilter* previous = apartment.filter;
    apartment.filter = lpMessageFilter;
    if (lplpMessageFilter)
        *lplpMessageFilter = previous;
    else if (previous)
        previous->Release();
    return S_OK;
}

}  // extern "C"
