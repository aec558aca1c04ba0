// Waits. Every waiter sleeps on one process-wide condition, woken whenever any object's state changes,
// and re-checks its own objects under the wait lock; so a wait-all sees and claims its whole set in one
// atomic step. Objects that change unannounced (threads we did not start) are polled instead.
#include <chrono>
#include <vector>

#include "kernel/waitable.h"

namespace rk {

std::mutex& WaitLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::condition_variable& WaitCondition()
{
    static std::condition_variable* condition = new std::condition_variable;
    return *condition;
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPollInterval = std::chrono::milliseconds(10);

DWORD Fail(DWORD error)
{
    SetLastError(error);
    return WAIT_FAILED;
}

// With the wait lock held: the result if the wait is satisfied now (claiming the objects), else
// WAIT_TIMEOUT.
DWORD TryClaim(const std::vector<std::shared_ptr<KernelObject>>& objects, bool waitAll)
{
    if (waitAll) {
        for (const auto& object : objects)
            if (!object->Signalled())
                return WAIT_TIMEOUT;
        for (const auto& object : objects)
            object->Claim();
        return WAIT_OBJECT_0;
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->Signalled()) {
            objects[i]->Claim();
            return WAIT_OBJECT_0 + static_cast<DWORD>(i);
        }
    }
    return WAIT_TIMEOUT;
}

}  // namespace
}  // namespace rk

using namespace rk;

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    return WaitForMultipleObjects(1, &hHandle, FALSE, dwMilliseconds);
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds)
{
    if (!lpHandles || nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS)
        return Fail(ERROR_INVALID_PARAMETER);
    // Declared before the lock so that the references are dropped after it is released.
    std::vector<std::shared_ptr<KernelObject>> objects;
    bool polled = false;
    for (DWORD i = 0; i < nCount; ++i) {
        auto object = ReferenceHandle(lpHandles[i]);
        if (!object || !object->Waitable())
            return Fail(ERROR_INVALID_HANDLE);
        polled |= object->Polled();
        objects.push_back(std::move(object));
    }
    // Waiting for all of a set that names one object twice cannot be claimed atomically.
    if (bWaitAll)
        for (size_t i = 0; i < objects.size(); ++i)
            for (size_t j = i + 1; j < objects.size(); ++j)
                if (objects[i] == objects[j])
                    return Fail(ERROR_INVALID_PARAMETER);

    const bool forever = dwMilliseconds == INFINITE;
    const auto deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : dwMilliseconds);
    std::unique_lock<std::mutex> lock(WaitLock());
    for (;;) {
        const DWORD result = TryClaim(objects, bWaitAll);
        if (result != WAIT_TIMEOUT)
            return result;
        const auto now = Clock::now();
        if (!forever && now >= deadline)
            return WAIT_TIMEOUT;
        auto until = forever ? Clock::time_point::max() : deadline;
        if (polled && now + kPollInterval < until)
            until = now + kPollInterval;
        if (until == Clock::time_point::max())
            WaitCondition().wait(lock);
        else
            WaitCondition().wait_until(lock, until);
    }
}
