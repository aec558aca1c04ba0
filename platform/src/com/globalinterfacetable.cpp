// The process's global interface table and CoCreateInstance, whose only class it is. Pointers are valid
// on every thread here, so the table simply holds a reference per cookie and hands out new ones.
#include <map>
#include <mutex>

#include "com.h"

namespace {

class GlobalInterfaceTable final : public IGlobalInterfaceTable {
public:
    // One table for the life of the process, like the system's; never destroyed, so cookies stay valid
    // for objects released during static destruction.
    static GlobalInterfaceTable* instance()
    {
        static auto* table = new GlobalInterfaceTable;
        return table;
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IGlobalInterfaceTable) {
            *ppv = static_cast<IGlobalInterfaceTable*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }

    // Holds the riid face of the object, as marshalling that interface would.
    HRESULT RegisterInterfaceInGlobal(IUnknown* pUnk, REFIID riid, DWORD* pdwCookie) override
    {
        if (!pdwCookie)
            return E_INVALIDARG;
        *pdwCookie = 0;
        if (!pUnk)
            return E_INVALIDARG;
        IUnknown* held = nullptr;
        const HRESULT hr = pUnk->QueryInterface(riid, reinterpret_cast<void**>(&held));
        if (FAILED(hr))
            return hr;
        std::lock_guard<std::mutex> lock(m_mutex);
        do
            ++m_lastCookie;
        while (m_lastCookie == 0 || m_entries.count(m_lastCookie));
        m_entries[m_lastCookie] = held;
        *pdwCookie = m_lastCookie;
        return S_OK;
    }

    HRESULT RevokeInterfaceFromGlobal(DWORD dwCookie) override
    {
        IUnknown* held = Take(dwCookie, true);
        if (!held)
            return E_INVALIDARG;
        // Released outside the lock: the object's destructor may use the table.
        held->Release();
        return S_OK;
    }

    HRESULT GetInterfaceFromGlobal(DWORD dwCookie, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_INVALIDARG;
        *ppv = nullptr;
        IUnknown* held = Take(dwCookie, false);
        if (!held)
            return E_INVALIDARG;
        const HRESULT hr = held->QueryInterface(riid, ppv);
        held->Release();
        return hr;
    }

private:
    // A reference to the cookie's object for the caller to release, or null for an unknown cookie. With
    // revoke the entry leaves the table and its reference passes to the caller; otherwise a new reference
    // keeps the object alive should another thread revoke it meanwhile.
    IUnknown* Take(DWORD cookie, bool revoke)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_entries.find(cookie);
        if (it == m_entries.end())
            return nullptr;
        IUnknown* held = it->second;
        if (revoke)
            m_entries.erase(it);
        else
            held->AddRef();
        return held;
    }

    std::mutex m_mutex;
    std::map<DWORD, IUnknown*> m_entries;
    DWORD m_lastCookie = 0;
};

}  // namespace

extern "C" PLATFORM_API HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD, REFIID riid,
                                                 LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (rclsid != CLSID_StdGlobalInterfaceTable)
        return REGDB_E_CLASSNOTREG;
    if (pUnkOuter)
        return CLASS_E_NOAGGREGATION;
    return GlobalInterfaceTable::instance()->QueryInterface(riid, ppv);
}
