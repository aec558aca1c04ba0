// The live-object registry: the COM objects a library has handed out and that are still alive, so that
// the library can wait for its clients to let go of them before it unloads.
//
// The registry holds no references and never calls a registered object: an object registers itself while
// it is being created and removes itself while it is being destroyed. It records each object's virtual-
// table pointer at registration, and at shutdown drops, without a call, every object whose memory no
// longer holds that pointer or no longer looks like an object (objectprobe.h: the reads go through the
// kernel, so memory that is gone is never touched directly), so that such an entry does not hold the
// shutdown for the whole wait.
//
// Create it as CComObject<rkInprocHook::CStubManager>; its final release waits up to 1000 ms for the
// objects still registered (nothing to wait for once a shutdown has drained it).
//
// Threading: AddStub and RemoveStub may be called from any thread at any time, also while DisconnectAll
// or WaitForStubs runs; the registry lock guards the table alone and is never held while COM is pumped.
// WaitForStubs belongs to the thread that shuts the library down: calls that its pump dispatches run
// there.
#pragma once

#include <unordered_map>

#include "atl/atlbase.h"
#include "atl/atlcom.h"
#include "wintypes.h"

namespace rkInprocHook {

class ATL_NO_VTABLE CStubManager : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IUnknown {
public:
    BEGIN_COM_MAP(CStubManager)
    COM_INTERFACE_ENTRY(IUnknown)
    END_COM_MAP()

    void FinalRelease();

    // Registers an object (its IUnknown at the start of the object) with its current virtual-table
    // pointer. Registering it again changes nothing. E_POINTER for null, E_OUTOFMEMORY when the table
    // cannot grow.
    HRESULT AddStub(IUnknown* object);
    // Forgets an object; an object that is not registered is ignored.
    void RemoveStub(IUnknown* object);
    // Cuts the external connections of every registered object (SafeCoDisconnectObject). An object whose
    // virtual-table pointer changed since it registered, or whose disconnect fails (an object that no
    // longer looks valid included), is forgotten without a call; the others stay registered until they
    // remove themselves.
    void DisconnectAll();
    // Disconnects the registered objects, then pumps the calling thread's COM calls until every object
    // has removed itself or timeoutMs has passed (the last cycle may overrun by about 50 ms). Objects still
    // registered then are reported in the trace file and forgotten: the registry is empty afterwards.
    // Returns how many were left (0 when all went, and at once when the registry was empty).
    ULONG WaitForStubs(ULONG timeoutMs);

private:
    size_t Count();

    // Object to the virtual-table pointer it had when it registered.
    std::unordered_map<IUnknown*, void*> m_stubs;
};

}  // namespace rkInprocHook
