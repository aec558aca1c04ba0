// Threads. A thread started by CreateThread owns a ThreadObject that it signals as its last act, after its
// stack has unwound (normal return or ExitThread); a registry by thread id lets OpenThread hand out that
// same object. Threads started by anyone else (Qt, std::thread, the main thread) are watched by polling
// /proc/self/task/<tid>, which disappears when the kernel reaps the thread.
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "kernel/thread_registry.h"
#include "kernel/waitable.h"

namespace rk {
namespace {

bool TaskAlive(DWORD tid)
{
    char path[48];
    std::snprintf(path, sizeof path, "/proc/self/task/%u", tid);
    return access(path, F_OK) == 0;
}

class ThreadObject : public KernelObject {
public:
    ThreadObject(DWORD tid, bool polled) : tid(tid), polled_(polled) {}

    bool Waitable() const override { return true; }
    bool Polled() const override { return polled_; }
    bool Signalled() override
    {
        if (polled_ && !ended_)
            ended_ = !TaskAlive(tid);
        return ended_;
    }

    DWORD ExitCode()
    {
        std::lock_guard<std::mutex> guard(WaitLock());
        return Signalled() ? (polled_ ? 0 : exitCode_) : STILL_ACTIVE;
    }

    void End(DWORD exitCode)
    {
        {
            std::lock_guard<std::mutex> guard(WaitLock());
            exitCode_ = exitCode;
            ended_ = true;
        }
        NotifyWaiters();
    }

    DWORD tid;               // written once under WaitLock() before CreateThread returns
    DWORD pendingExitCode{};  // the running thread's own: its return value or ExitThread's code

private:
    const bool polled_;
    bool ended_ = false;  // guarded by WaitLock()
    DWORD exitCode_ = 0;  // guarded by WaitLock()
};

// Threads started by CreateThread that are still running, by thread id.
struct Registry {
    std::mutex lock;
    std::unordered_map<DWORD, std::weak_ptr<ThreadObject>> threads;
};

Registry& Running()
{
    static Registry* registry = new Registry;
    return *registry;
}

std::shared_ptr<ThreadObject> FindRunning(DWORD tid)
{
    Registry& registry = Running();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto entry = registry.threads.find(tid);
    return entry == registry.threads.end() ? nullptr : entry->second.lock();
}

thread_local DWORD t_tid = 0;
thread_local std::shared_ptr<ThreadObject> t_self;  // set in threads started by CreateThread

struct StartInfo {
    std::shared_ptr<ThreadObject> self;
    LPTHREAD_START_ROUTINE start;
    LPVOID parameter;
};

// Signals the end while the stack unwinds, whichever way the thread leaves: its destructor also runs
// during the forced unwinding of pthread_exit.
struct EndOnExit {
    ThreadObject& self;
    ~EndOnExit()
    {
        {
            Registry& registry = Running();
            std::lock_guard<std::mutex> guard(registry.lock);
            registry.threads.erase(self.tid);
        }
        self.End(self.pendingExitCode);
    }
};

void* ThreadMain(void* argument)
{
    StartInfo info = std::move(*static_cast<StartInfo*>(argument));
    delete static_cast<StartInfo*>(argument);
    t_self = info.self;
    ThreadObject& self = *info.self;
    const DWORD tid = GetCurrentThreadId();
    {
        Registry& registry = Running();
        std::lock_guard<std::mutex> guard(registry.lock);
        registry.threads[tid] = info.self;
    }
    {
        std::lock_guard<std::mutex> guard(WaitLock());
        self.tid = tid;
    }
    NotifyWaiters();
    info.self.reset();
    EndOnExit end{self};
    self.pendingExitCode = info.start(info.parameter);
    return nullptr;
}

// A forked child's only thread inherits the forking thread's cached id.
[[maybe_unused]] const int kForkHandler = pthread_atfork(nullptr, nullptr, [] { t_tid = 0; });

}  // namespace

std::shared_ptr<KernelObject> CurrentThreadObject()
{
    if (t_self)
        return t_self;
    return std::make_shared<ThreadObject>(GetCurrentThreadId(), true);
}

}  // namespace rk

using namespace rk;

DWORD GetCurrentThreadId()
{
    if (t_tid == 0)
        t_tid = static_cast<DWORD>(syscall(SYS_gettid));
    return t_tid;
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
                    LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId)
{
    if (!lpStartAddress || (dwCreationFlags & ~DWORD(STACK_SIZE_PARAM_IS_A_RESERVATION))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto self = std::make_shared<ThreadObject>(0, false);
    HANDLE handle = InsertHandle(self);
    if (!handle)
        return nullptr;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    if (dwStackSize)
        pthread_attr_setstacksize(&attributes, std::max<SIZE_T>(dwStackSize, PTHREAD_STACK_MIN));
    auto* info = new StartInfo{self, lpStartAddress, lpParameter};
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, ThreadMain, info);
    pthread_attr_destroy(&attributes);
    if (error) {
        delete info;
        CloseHandle(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The id is the new thread's gettid, which only it can read.
    std::unique_lock<std::mutex> lock(WaitLock());
    WaitCondition().wait(lock, [&] { return self->tid != 0; });
    if (lpThreadId)
        *lpThreadId = self->tid;
    return handle;
}

HANDLE OpenThread(DWORD, BOOL, DWORD dwThreadId)
{
    std::shared_ptr<KernelObject> object = FindRunning(dwThreadId);
    if (!object && dwThreadId == GetCurrentThreadId())
        object = CurrentThreadObject();
    // A thread the layer knows is running without asking the kernel; any other is looked for there.
    if (!object && dwThreadId != 0 && (IsKnownThread(dwThreadId) || TaskAlive(dwThreadId)))
        object = std::make_shared<ThreadObject>(dwThreadId, true);
    if (!object) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return InsertHandle(std::move(object));
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode)
{
    if (!lpExitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto thread = ReferenceHandleAs<ThreadObject>(hThread);
    if (!thread)
        return FALSE;
    *lpExitCode = thread->ExitCode();
    return TRUE;
}

void ExitThread(DWORD dwExitCode)
{
    if (t_self)
        t_self->pendingExitCode = dwExitCode;
    pthread_exit(nullptr);
}

void Sleep(DWORD dwMilliseconds)
{
    if (dwMilliseconds == 0) {
        sched_yield();
        return;
    }
    if (dwMilliseconds == INFINITE) {
        for (;;)
            pause();
    }
    timespec remaining{static_cast<time_t>(dwMilliseconds / 1000),
                       static_cast<long>(dwMilliseconds % 1000) * 1000000};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

BOOL SwitchToThread() { return sched_yield() == 0; }
