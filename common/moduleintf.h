// The module interface that both libraries hand out from GetModuleIntf, and the template that gives a
// module-interface object its two listener lists.
//
// The host registers IlvModuleListener pointers (hostinterfaces.h) in list 1 or list 2; when the
// library unloads, every listener of list 1 and then of list 2 is told OnModuleUnload with the library's
// file name. Pointers are compared by value, so two interfaces of one host object are two entries.
//
// Threading: the lists are guarded by the module lock of the library that instantiates the template
// (T::ModuleLock(), a re-entrant critical section); every method may be called from any thread,
// including from inside OnModuleUnload.
#pragma once

#include <new>
#include <string>
#include <vector>

#include "atl/atlbase.h"
#include "com.h"
#include "hostinterfaces.h"
#include "oleauto.h"

struct IlvModuleIntf : IUnknown {
    static constexpr IID iid = rk::GuidFromText("C6736F7A-FD53-4EE5-9899-478623853C6C");
    // S_OK, or E_FAIL when the list already holds this pointer (E_POINTER for a null pointer).
    virtual HRESULT AddListener(IUnknown* listener) = 0;
    // S_OK whether or not the pointer was listed.
    virtual HRESULT RemoveListener(IUnknown* listener) = 0;
    virtual HRESULT AddSecondaryListener(IUnknown* listener) = 0;
    virtual HRESULT RemoveSecondaryListener(IUnknown* listener) = 0;

protected:
    ~IlvModuleIntf() = default;
};

namespace BaseMV {

// T supplies `static ATL::CComCriticalSection& ModuleLock()` and `static std::u16string
// ModuleFileTitle()` (the library's file name with extension, without folder). Each entry of a list
// holds one reference to its listener; the destructor releases list 2, then list 1.
template <class T>
class ATL_NO_VTABLE IlvModuleIntfImpl : public IlvModuleIntf {
public:
    HRESULT AddListener(IUnknown* listener) override { return AddModuleListener(m_listeners, listener); }
    HRESULT RemoveListener(IUnknown* listener) override { return RemoveModuleListener(m_listeners, listener); }
    HRESULT AddSecondaryListener(IUnknown* listener) override
    {
        return AddModuleListener(m_secondaryListeners, listener);
    }
    HRESULT RemoveSecondaryListener(IUnknown* listener) override
    {
        return RemoveModuleListener(m_secondaryListeners, listener);
    }

    // Called by the library at unload: tells list 1, then list 2. A listener in both lists is told twice.
    // Listeners may add or remove listeners meanwhile: that changes the lists, not the set being told.
    void NotifyModuleUnload()
    {
        ATL::CComCritSecLock<ATL::CComCriticalSection> lock(T::ModuleLock());
        NotifyModuleListeners(m_listeners);
        NotifyModuleListeners(m_secondaryListeners);
    }

protected:
    IlvModuleIntfImpl() = default;
    ~IlvModuleIntfImpl()
    {
        m_secondaryListeners.clear();
        m_listeners.clear();
    }

private:
    typedef std::vector<ATL::CComPtr<IUnknown>> ListenerList;

    static HRESULT AddModuleListener(ListenerList& list, IUnknown* listener)
    {
        if (listener == nullptr)
            return E_POINTER;
        ATL::CComCritSecLock<ATL::CComCriticalSection> lock(T::ModuleLock());
        for (const auto& entry : list)
            if (entry.p == listener)
                return E_FAIL;
        try {
            list.emplace_back(listener);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    static HRESULT RemoveModuleListener(ListenerList& list, IUnknown* listener)
    {
        ATL::CComPtr<IUnknown> removed;  // released after the lock is left
        ATL::CComCritSecLock<ATL::CComCriticalSection> lock(T::ModuleLock());
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->p == listener) {
                removed.Attach(it->Detach());
                list.erase(it);
                break;
            }
        }
        return S_OK;
    }

    void NotifyModuleListeners(const ListenerList& list)
    {
        ListenerList copy;
        try {
            copy = list;
        } catch (const std::bad_alloc&) {
            return;  // no memory to take the references that keep the listeners alive while they are told
        }
        const std::u16string title = T::ModuleFileTitle();
        BSTR name = SysAllocString(title.c_str());
        for (const auto& listener : copy)
            static_cast<IlvModuleListener*>(listener.p)->OnModuleUnload(name, this);
        SysFreeString(name);
    }

    ListenerList m_listeners;
    ListenerList m_secondaryListeners;
};

}  // namespace BaseMV
