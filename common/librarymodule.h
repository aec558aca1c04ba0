// CLibraryModule<TIntf>: the module state that each loaded library keeps: its own module handle, the module
// lock, the library's reference to its module interface (a CComObject<TIntf>, created on first use) and the
// cached file name. Each library derives its own module class, which adds what only that library holds
// and finds its one instance.
//
// Threading: Attach and Detach run on the thread that loads and unloads the library; QueryModuleIntf and
// FileTitle may be called from any thread. The module lock is re-entrant.
#pragma once

#include <string>

#include "atl/atlcom.h"
#include "kernel.h"
#include "moduleintf.h"

template <class TIntf>
class CLibraryModule {
public:
    CLibraryModule(const CLibraryModule&) = delete;
    CLibraryModule& operator=(const CLibraryModule&) = delete;

    void Attach(HMODULE self) { m_module = self; }
    // Tells the listeners of list 1, then of list 2, and drops the library's own reference to the module
    // interface. References that the host still holds keep the object alive.
    void Detach()
    {
        DetachWith([] {});
    }

    // Creates the module interface on first use and hands it out as IUnknown with one reference.
    HRESULT QueryModuleIntf(IUnknown** moduleIntf)
    {
        if (moduleIntf == nullptr)
            return E_POINTER;
        *moduleIntf = nullptr;
        ATL::CComPtr<IlvModuleIntf> held;
        {
            ATL::CComCritSecLock<ATL::CComCriticalSection> lock(m_lock);
            if (m_moduleIntf == nullptr) {
                ATL::CComObject<TIntf>* created = nullptr;
                const HRESULT hr = ATL::CComObject<TIntf>::CreateInstance(&created);
                if (FAILED(hr))
                    return hr;
                created->AddRef();
                m_moduleIntf = created;
            }
            held = m_moduleIntf;
        }
        return held->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(moduleIntf));
    }

    HMODULE ModuleHandle() const { return m_module; }
    ATL::CComCriticalSection& Lock() { return m_lock; }

    // The library's file name with extension and without folder, computed once.
    std::u16string FileTitle()
    {
        ATL::CComCritSecLock<ATL::CComCriticalSection> lock(m_lock);
        if (m_fileTitle.empty()) {
            WCHAR path[4096] = {};
            const DWORD length = GetModuleFileNameW(m_module, path, 4096);
            if (length > 0 && length < 4096)
                m_fileTitle = PathFindFileNameW(path);
        }
        return m_fileTitle;
    }

protected:
    CLibraryModule() { m_lock.Init(); }
    ~CLibraryModule()
    {
        m_fileTitle.clear();
        m_lock.Term();
    }

    // Detach, running afterListeners once the listeners have been told and before the reference is
    // dropped. It runs outside the module lock: it may wait for other threads (the objects manager waits
    // for the host's objects, pumping calls), and those may need the lock meanwhile.
    template <class F>
    void DetachWith(F afterListeners)
    {
        {
            ATL::CComCritSecLock<ATL::CComCriticalSection> lock(m_lock);
            if (m_moduleIntf != nullptr)
                m_moduleIntf->NotifyModuleUnload();
        }
        afterListeners();
        ATL::CComObject<TIntf>* moduleIntf = nullptr;
        {
            ATL::CComCritSecLock<ATL::CComCriticalSection> lock(m_lock);
            moduleIntf = m_moduleIntf;
            m_moduleIntf = nullptr;
        }
        if (moduleIntf != nullptr)
            moduleIntf->Release();
    }

private:
    HMODULE m_module = nullptr;
    ATL::CComCriticalSection m_lock;
    ATL::CComObject<TIntf>* m_moduleIntf = nullptr;  // the library's own reference
    std::u16string m_fileTitle;
};
