// The threads this layer knows, by kernel thread id, and what belongs to each: its hook chains and the
// pump that receives its thread messages. A thread enters by itself, the first time it calls into the
// layer or handles an event of one of its windows, and leaves when it ends: a QThread as it finishes
// (before QThread::wait returns, so no entry outlives its QThread object), any other thread as its
// thread-local storage is torn down. Leaving drops the thread's hooks and deletes its pump.
//
// One lock guards every record. The functions that run a caller's function under it call nothing that
// could come back into this layer besides what that function does.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "winuser.h"

class QObject;
class QThread;

namespace rk {

// An installed hook. Shared by its thread's chain and by any chain run that took a copy of the chain;
// `removed` tells such a run to skip it. `calls` counts the runs that are calling its procedure or are
// about to (counted before they look at `removed`), so that removing it can wait until none is.
struct Hook {
    Hook(uintptr_t id, HOOKPROC proc) : id(id), proc(proc) {}
    const uintptr_t id;
    const HOOKPROC proc;
    std::atomic<bool> removed{false};
    std::atomic<int> calls{0};
};

// The chains a thread can have: index 0 is WH_GETMESSAGE, 1 is WH_CALLWNDPROC.
constexpr int kHookChainCount = 2;
// The chain index of a hook type, or -1 for a type this layer does not provide.
int HookChainIndex(int idHook);

struct ThreadRecord {
    QThread* thread = nullptr;
    QObject* pump = nullptr;  // lives in the thread; deleted there when the thread leaves
    std::vector<std::shared_ptr<Hook>> chains[kHookChainCount];  // newest hook first
};

// Makes the calling thread's pump, the object living in that thread that receives its thread messages.
using MessagePumpFactory = QObject* (*)();
// Set once by the thread-message layer as this library loads, before any thread can register.
void SetMessagePumpFactory(MessagePumpFactory factory);

// Registers the calling thread unless it is known already (or is ending), with a pump from the factory.
// Cheap after the first call.
void TouchCurrentThread();

// Whether the thread `tid` is known: it has entered and not yet left, so it is running.
bool IsKnownThread(DWORD tid);

// Runs `use` under the lock with the record of `tid` if that thread is known and has a Qt event
// dispatcher (a message queue); returns whether it ran.
bool WithQueueThread(DWORD tid, const std::function<void(ThreadRecord&)>& use);

// Runs `visit` under the lock on every record until it returns true; returns whether one did.
bool FindInThreads(const std::function<bool(ThreadRecord&)>& visit);

// A copy of the calling thread's chain of one type (newest first); empty for an unknown thread.
std::vector<std::shared_ptr<Hook>> CurrentThreadChain(int chainIndex);

}  // namespace rk
