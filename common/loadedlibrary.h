// CLoadedLibrary<TObjects>: the load and unload of a library's process-wide objects, for the library's
// loaded shim, which defines one instance at namespace scope and forwards its GetModuleIntf export to it.
//
// TObjects holds the objects as members in load order (destroyed in reverse); its member `module` is the
// library's CLibraryModule. Load builds them and then attaches the module to the library's handle; unload
// first detaches (listeners told, module interface released) and then destroys the objects. A load that
// throws leaves the library loaded but makes GetModuleIntf fail (with the thrown HRESULT, E_OUTOFMEMORY or
// E_FAIL), since a shared object, unlike a Windows library, cannot refuse to load. A library may detach
// ahead of its unload (Detach); the unload then has nothing left to detach.
//
// Threading: constructed and destroyed on the thread that loads and unloads the library; GetModuleIntf may
// be called from any thread in between.
#pragma once

#include <new>
#include <optional>

#include "thismodule.h"
#include "wintypes.h"

template <class TObjects>
class CLoadedLibrary {
public:
    CLoadedLibrary()
    {
        try {
            m_objects.emplace();
        } catch (HRESULT hr) {
            m_loadResult = hr;
            return;
        } catch (const std::bad_alloc&) {
            m_loadResult = E_OUTOFMEMORY;
            return;
        } catch (...) {
            m_loadResult = E_FAIL;
            return;
        }
        m_objects->module.Attach(ThisModule());
        m_loadResult = S_OK;
    }
    ~CLoadedLibrary() { Detach(); }
    CLoadedLibrary(const CLoadedLibrary&) = delete;
    CLoadedLibrary& operator=(const CLoadedLibrary&) = delete;

    // The module interface with one reference: E_POINTER for a null out pointer, the load's failure, or
    // the module's answer.
    HRESULT GetModuleIntf(IUnknown** moduleIntf)
    {
        if (moduleIntf == nullptr)
            return E_POINTER;
        *moduleIntf = nullptr;
        if (FAILED(m_loadResult))
            return m_loadResult;
        return m_objects->module.QueryModuleIntf(moduleIntf);
    }

    void Detach()
    {
        if (m_objects)
            m_objects->module.Detach();
    }

private:
    std::optional<TObjects> m_objects;
    HRESULT m_loadResult = E_UNEXPECTED;
};
