// The live-object registry: the COM objects a library has handed out and that are still alive, so that
// the library can wait for its clients to let go of them before it unloads.
//
// The registry holds no references and never reads or calls a registered object: an object registers
// itself while it is being created and removes itself while it is being destroyed, and its class must
// guarantee that (a registered address is always a live object). WaitForStubs therefore never needs to
// judge whether an address still holds an object.
//
// Create it as CComObject<rkInprocHook::CStubManager>; its final release waits up to 1000 ms for the
// objects still registered (nothing to wait for once a shutdown has drained it).
//
// Threading: AddStub and RemoveStub may be called from any thread at any time, also while DisconnectAll
// or WaitForStubs runs; the registry lock guards the table alone and is never held while COM is pumped.
// WaitForStubs belongs to the thread that shuts the library down: calls that its pump dispatches run
// there.
#pragma once

#include <unordered_set>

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

    // Registers an object (its IUnknown at the start of the object). Registering it again changes
    // nothing. E_POINTER for null, E_OUTOFMEMORY when the table cannot grow.
    HRESULT AddStub(IUnknown* object);
    // Forgets an object; an object that is not registered is ignored.
    void RemoveStub(IUnknown* object);
    // Cuts the external connections of every registered object (CoDisconnectObject). An object whose
    // disconnect fails is forgotten; the others stay registered until they remove themselves.
    void DisconnectAll();
    // Disconnects the registered objects, then pumps the calling thread's COM calls until every object
    // has removed itself or timeoutMs has passed (the last cycle may overrun by about 50 ms). Objects still
    // registered then are reported in the trace file and forgotten: the registry is empty afterwards.
    // Returns how many were left (0 when all went, and at once when the registry was empty).
    ULONG WaitForStubs(ULONG timeoutMs);

private:
    size_t Count();

    std::unordered_set<IUnknown*> m_stubs;
};

}  // namespace rkInprocHook
