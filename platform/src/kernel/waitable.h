// The wait lock and condition shared by every waitable kernel object (wait.cpp). Internal to the platform
// library.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "kernel/handles.h"

namespace rk {

// One lock guards the signal state of every waitable object. Whoever changes a state takes it, changes
// the state, releases it and then calls NotifyWaiters(), which wakes every waiting thread to re-check its
// objects: woken after the release, a waiter finds the lock free instead of sleeping again on it.
std::mutex& WaitLock();
std::condition_variable& WaitCondition();
inline void NotifyWaiters() { WaitCondition().notify_all(); }

// The calling thread as a waitable object (thread.cpp).
std::shared_ptr<KernelObject> CurrentThreadObject();

}  // namespace rk
