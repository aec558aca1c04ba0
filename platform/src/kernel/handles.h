// The process-wide handle table and the kernel objects its handles refer to. Internal to the platform
// library: any source that hands out HANDLEs closed by CloseHandle derives its object from KernelObject.
#pragma once

#include <memory>
#include <mutex>

#include "kernel.h"

namespace rk {

// An object behind one or more handles. It is shared: each open handle and each running operation (a
// wait, a running thread) holds a reference, so closing a handle never pulls an object from under a user.
class KernelObject {
public:
    virtual ~KernelObject() = default;

    // Waitable objects override these. Signalled and Claim are called with WaitLock() held; Claim is
    // called once a wait that this object satisfied returns (an auto-reset event resets there).
    virtual bool Waitable() const { return false; }
    virtual bool Signalled() { return false; }
    virtual void Claim() {}
    // True when the object can become signalled without anyone calling NotifyWaiters(), so waiters must
    // poll it.
    virtual bool Polled() const { return false; }
};

// Adds a handle for the object. Returns null with ERROR_NOT_ENOUGH_MEMORY when the table is full.
HANDLE InsertHandle(std::shared_ptr<KernelObject> object);

// The object an open handle refers to; GetCurrentThread() gives the calling thread. Null with
// ERROR_INVALID_HANDLE for anything else.
std::shared_ptr<KernelObject> ReferenceHandle(HANDLE handle);

// As ReferenceHandle, also failing with ERROR_INVALID_HANDLE when the object is not a T.
template <class T>
std::shared_ptr<T> ReferenceHandleAs(HANDLE handle)
{
    auto typed = std::dynamic_pointer_cast<T>(ReferenceHandle(handle));
    if (!typed)
        SetLastError(ERROR_INVALID_HANDLE);
    return typed;
}

}  // namespace rk
