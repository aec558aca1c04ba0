// Thread records. A record is created by its own thread, so the pump it holds is created in the thread
// it must live in, and the thread's kernel id is read where only it can be read.
#include "kernel/thread_registry.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#include <mutex>
#include <unordered_map>

#include "kernel.h"

namespace rk {
namespace {

struct Known {
    ThreadRecord record;
    QMetaObject::Connection finished;
};

std::mutex& Lock()
{
    static auto* lock = new std::mutex;  // never destroyed: threads may leave during static destruction
    return *lock;
}

std::unordered_map<DWORD, Known>& Records()
{
    static auto* records = new std::unordered_map<DWORD, Known>;
    return *records;
}

std::atomic<MessagePumpFactory> g_pumpFactory{nullptr};

enum class Membership { Unknown, Known, Ended };
thread_local Membership t_membership = Membership::Unknown;

void LeaveCurrentThread()
{
    if (t_membership != Membership::Known)
        return;
    t_membership = Membership::Ended;  // whatever still runs in this thread must not register it again
    Known leaving;
    {
        std::lock_guard<std::mutex> guard(Lock());
        auto it = Records().find(GetCurrentThreadId());
        if (it == Records().end())
            return;
        leaving = std::move(it->second);
        Records().erase(it);
        for (auto& chain : leaving.record.chains)
            for (auto& hook : chain)
                hook->removed = true;
    }
    QObject::disconnect(leaving.finished);
    delete leaving.record.pump;
}

// Lets a thread that is not a running QThread (the main thread, std::thread, pthreads) leave as its
// thread-local storage goes.
struct LeaveAtThreadExit {
    ~LeaveAtThreadExit() { LeaveCurrentThread(); }
};

}  // namespace

int HookChainIndex(int idHook)
{
    switch (idHook) {
    case WH_GETMESSAGE:
        return 0;
    case WH_CALLWNDPROC:
        return 1;
    default:
        return -1;
    }
}

void SetMessagePumpFactory(MessagePumpFactory factory) { g_pumpFactory = factory; }

void TouchCurrentThread()
{
    if (t_membership != Membership::Unknown)
        return;
    t_membership = Membership::Known;
    static thread_local LeaveAtThreadExit leaveAtExit;
    (void)leaveAtExit;

    Known known;
    known.record.thread = QThread::currentThread();
    known.record.pump = g_pumpFactory.load()();
    // Emitted in the finishing thread itself, before wait() returns to whoever will delete the QThread.
    known.finished = QObject::connect(known.record.thread, &QThread::finished, &LeaveCurrentThread);
    std::lock_guard<std::mutex> guard(Lock());
    Records()[GetCurrentThreadId()] = std::move(known);
}

bool IsKnownThread(DWORD tid)
{
    std::lock_guard<std::mutex> guard(Lock());
    return Records().count(tid) != 0;
}

bool WithQueueThread(DWORD tid, const std::function<void(ThreadRecord&)>& use)
{
    std::lock_guard<std::mutex> guard(Lock());
    auto it = Records().find(tid);
    if (it == Records().end() || !QAbstractEventDispatcher::instance(it->second.record.thread))
        return false;
    use(it->second.record);
    return true;
}

bool FindInThreads(const std::function<bool(ThreadRecord&)>& visit)
{
    std::lock_guard<std::mutex> guard(Lock());
    for (auto& entry : Records())
        if (visit(entry.second.record))
            return true;
    return false;
}

std::vector<std::shared_ptr<Hook>> CurrentThreadChain(int chainIndex)
{
    std::lock_guard<std::mutex> guard(Lock());
    auto it = Records().find(GetCurrentThreadId());
    if (it == Records().end())
        return {};
    return it->second.record.chains[chainIndex];
}

}  // namespace rk
