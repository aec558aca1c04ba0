// COM waits and the message filter of a single-threaded apartment.
//
// The waits go through CoWaitForMultipleHandles, so a waiting thread keeps serving what is posted to it.
// The filter can be taken out for a stretch of code and put back afterwards (SuspendMessageFilter,
// RestoreMessageFilter); the holder carries it in between.
//
// Threading: every function acts for the calling thread; a holder belongs to the thread that filled it.
#pragma once

#include "com.h"

// The index of the signalled handle, or WAIT_TIMEOUT on a time-out or any failure.
DWORD WaitForHandles(DWORD count, HANDLE* handles, DWORD timeoutMs);
DWORD WaitForHandle(HANDLE handle, DWORD timeoutMs);

// Serves what is pending for the calling thread once, without blocking (a 0 ms wait on an event that is
// never signalled); the wait's HRESULT (RPC_S_CALLPENDING when nothing went wrong).
HRESULT PumpPendingCalls();

// Whether the calling thread is in a single-threaded apartment (the main one included).
bool IsSingleThreadedApartment();

struct CMessageFilterHolder {
    IMessageFilter* filter = nullptr;  // one reference
};

// In a single-threaded apartment, removes the thread's message filter into the holder (which is cleared
// first); elsewhere only clears the holder.
void SuspendMessageFilter(CMessageFilterHolder& holder);
// Registers the held filter again (the filter registered meanwhile, if any, is released) and empties the
// holder. Nothing happens for an empty holder.
void RestoreMessageFilter(CMessageFilterHolder& holder);
