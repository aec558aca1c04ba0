// The live-object registry: the COM objects a library has handed out and that are still alive, so that
// the library can wait for its clients to let go of them before it unloads.
//
// The registry holds no references and never calls a registered object: an object registers itself while
// it is being created and removes itself while it is being destroyed. It records each object's virtual-
// table pointer at registration (read directly: the object is alive then), and at shutdown drops, without
// a call, every object whose memory no longer holds that pointer or no longer looks like an object
// (objectprobe.h: those reads go through the kernel, so memory that is gone is never touched directly),
// so that such an entry does not hold the shutdown for the whole wait.
//
// CLiveObjectRegistry is the registry itself, without COM, so that a library can keep one for as long as
// its code is loaded and its objects reach it without a reference; it accepts objects only while open.
// CStubManager is the same registry as a COM object, open from its creation: create it as
// CComObject<rkInprocHook::CStubManager>; its final release waits up to 1000 ms for the objects still
// registered (nothing to wait for once a shutdown has drained it).
//
// Threading: Add and Remove may be called from any thread at any time, also while DisconnectAll or
// WaitForObjects runs; the registry's lock guards its table alone, is held only for a table operation and
// never while COM is pumped. WaitForObjects belongs to the thread that shuts the library down: calls that
// its pump dispatches run there.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "atl/atlbase.h"
#include "atl/atlcom.h"
#include "wintypes.h"

namespace rkInprocHook {

class CLiveObjectRegistry {
public:
    // Closed. Constant-initialised and with nothing to do when it goes, so that a library-wide one can be
    // reached at any moment of the library's load and unload.
    constexpr CLiveObjectRegistry() = default;
    CLiveObjectRegistry(const CLiveObjectRegistry&) = delete;
    CLiveObjectRegistry& operator=(const CLiveObjectRegistry&) = delete;

    // From Open to Close the registry accepts objects. Close forgets every object and frees the table:
    // a registry must be closed before it goes.
    void Open();
    void Close();

    // Registers an object (its IUnknown at the start of the object) with its current virtual-table
    // pointer. Registering it again changes nothing, and so does registering while closed. E_POINTER for
    // null, E_OUTOFMEMORY when the table cannot grow.
    HRESULT Add(IUnknown* object);
    // Forgets an object; an object that is not registered is ignored.
    void Remove(IUnknown* object);
    // Cuts the external connections of every registered object (SafeCoDisconnectObject). An object whose
    // virtual-table pointer changed since it registered, or whose disconnect fails (an object that no
    // longer looks valid included), is forgotten without a call; the others stay registered until they
    // remove themselves.
    void DisconnectAll();
    // Disconnects the registered objects, then pumps the calling thread's COM calls until every object
    // has removed itself and `othersGone` (when given: the library's further objects, such as those whose
    // release is still under way after they left) holds, or timeoutMs has passed (the last cycle may
    // overrun by about 50 ms). Objects still registered then are reported in the trace file and
    // forgotten: the registry is empty afterwards. Returns how many were left (0 when all went, and at
    // once when nothing was there to wait for).
    ULONG WaitForObjects(ULONG timeoutMs, const std::function<bool()>& othersGone = nullptr);

private:
    struct Entry {
        IUnknown* object;  // null: an empty slot
        void* vtable;      // the virtual-table pointer the object had when it registered
    };

    size_t Count();
    // The registered objects, for a walk that does not hold the lock; empty when there is no memory.
    std::vector<Entry> Snapshot();
    // Forgets the object if it is registered with this virtual-table pointer (not a newcomer at the same
    // address).
    void RemoveIfUnchanged(IUnknown* object, void* vtable);
    // Whether the object is still registered.
    bool Contains(IUnknown* object);

    // Open-addressed table with linear probing, at most half full; the slot count is a power of two (0
    // before the first object). Guarded by m_lock, as are the others.
    size_t SlotOf(IUnknown* object) const;
    size_t Find(IUnknown* object) const;  // the object's slot, or m_capacity when it is not registered
    void EraseSlot(size_t slot);
    bool Resize(size_t capacity);
    void ClearTable();

    std::mutex m_lock;
    Entry* m_slots = nullptr;
    size_t m_capacity = 0;
    size_t m_count = 0;
    bool m_open = false;
};

class ATL_NO_VTABLE CStubManager : public ATL::CComObjectRootEx<ATL::CComMultiThreadModelNoCS>, public IUnknown {
public:
    BEGIN_COM_MAP(CStubManager)
    COM_INTERFACE_ENTRY(IUnknown)
    END_COM_MAP()

    CStubManager() { m_objects.Open(); }
    ~CStubManager() { m_objects.Close(); }
    void FinalRelease();

    // As CLiveObjectRegistry's Add, Remove, DisconnectAll and WaitForObjects.
    HRESULT AddStub(IUnknown* object) { return m_objects.Add(object); }
    void RemoveStub(IUnknown* object) { m_objects.Remove(object); }
    void DisconnectAll() { m_objects.DisconnectAll(); }
    ULONG WaitForStubs(ULONG timeoutMs) { return m_objects.WaitForObjects(timeoutMs); }

private:
    CLiveObjectRegistry m_objects;
};

}  // namespace rkInprocHook
