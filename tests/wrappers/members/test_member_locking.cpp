// Locks, semaphores and wait conditions called through IDispatch from two host threads: one thread takes or
// releases, the other asks, on the wrapped objects and on twins driven directly, and the answers must agree.
#include <QMutex>
#include <QReadWriteLock>
#include <QSemaphore>
#include <QWaitCondition>

#include <climits>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "generated/wrappers_core.h"
#include "wrappers/members/differential.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"
#include "support/callable.h"

namespace test_member_locking {

using namespace dispatch_call;
using differential::Row;

// A second host thread that runs the jobs it is given in order, so that a lock it takes stays its own.
class HostThread {
public:
    HostThread() : thread_([this] { Run(); }) {}
    ~HostThread()
    {
        Post(nullptr);
        thread_.join();
    }

    template <class F>
    auto Do(F job) -> decltype(job())
    {
        std::packaged_task<decltype(job())()> task(std::move(job));
        auto result = task.get_future();
        Post([&task] { task(); });
        return result.get();
    }

private:
    void Post(rk_test::Callable<void()> job)
    {
        std::lock_guard<std::mutex> hold(lock_);
        jobs_.push_back(std::move(job));
        ready_.notify_one();
    }
    void Run()
    {
        for (;;) {
            std::unique_lock<std::mutex> hold(lock_);
            ready_.wait(hold, [this] { return !jobs_.empty(); });
            rk_test::Callable<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            hold.unlock();
            if (!job)
                return;
            job();
        }
    }

    std::mutex lock_;
    std::condition_variable ready_;
    std::deque<rk_test::Callable<void()>> jobs_;
    std::thread thread_;
};

class Locking : public ::testing::Test {
protected:
    ATL::CComPtr<IDispatch> W(HRESULT (*create)(void*, CStaticWrappersManager*, IDispatch**), void* instance)
    {
        return Wrap(create, instance, &manager);
    }

    // A row whose calls both run on the other thread.
    Row There(const char* what, rk_test::Callable<Answer(IDispatch*)> wrapped, rk_test::Callable<Value()> direct)
    {
        return {what, [this, wrapped](IDispatch* w) { return other.Do([&] { return wrapped(w); }); },
                [this, direct] { return other.Do(direct); }};
    }

    RecordingManager manager;
    HostThread other;
};

auto Member(const char16_t* name) { return [name](IDispatch* w) { return Call(w, name); }; }
auto Member(const char16_t* name, Value a) { return [name, a](IDispatch* w) { return Call(w, name, {a}); }; }
auto Member(const char16_t* name, Value a, Value b) { return [name, a, b](IDispatch* w) { return Call(w, name, {a, b}); }; }
Value Nothing() { return Value(); }

// A mutex taken on one thread: the other's tries fail (0 with S_OK, not a failure) until it is released.
TEST_F(Locking, MutexAcrossThreads)
{
    QMutex wrapped, twin;
    const std::vector<Row> rows = {
        There("lock there", Member(u"QMutex_lock"), [&] { return twin.lock(), Nothing(); }),
        {"tryLock here", Member(u"QMutex_tryLock"), [&] { return I4(twin.tryLock()); }},
        {"tryLock with a time-out here", Member(u"QMutex_tryLock_2", Int(1)), [&] { return I4(twin.tryLock(1)); }},
        There("unlock there", Member(u"QMutex_unlock"), [&] { return twin.unlock(), Nothing(); }),
        {"tryLock here after", Member(u"QMutex_tryLock"), [&] { return I4(twin.tryLock()); }},
        There("tryLock there while held here", Member(u"QMutex_tryLock_2", Int(0)), [&] { return I4(twin.tryLock(0)); }),
        {"unlock here", Member(u"QMutex_unlock"), [&] { return twin.unlock(), Nothing(); }},
    };
    differential::Compare(W(Create_wrp_QMutex, &wrapped), rows);
    EXPECT_TRUE(wrapped.tryLock());
    wrapped.unlock();
}

// Readers share a read-write lock across threads; a writer waits for them.
TEST_F(Locking, ReadWriteLockAcrossThreads)
{
    QReadWriteLock wrapped, twin;
    const std::vector<Row> rows = {
        There("lockForRead there", Member(u"QReadWriteLock_lockForRead"), [&] { return twin.lockForRead(), Nothing(); }),
        {"tryLockForRead here", Member(u"QReadWriteLock_tryLockForRead"), [&] { return I4(twin.tryLockForRead()); }},
        {"unlock here", Member(u"QReadWriteLock_unlock"), [&] { return twin.unlock(), Nothing(); }},
        {"tryLockForWrite here", Member(u"QReadWriteLock_tryLockForWrite"), [&] { return I4(twin.tryLockForWrite()); }},
        {"tryLockForWrite with a time-out here", Member(u"QReadWriteLock_tryLockForWrite_2", Int(1)),
         [&] { return I4(twin.tryLockForWrite(1)); }},
        There("unlock there", Member(u"QReadWriteLock_unlock"), [&] { return twin.unlock(), Nothing(); }),
        {"lockForWrite here", Member(u"QReadWriteLock_lockForWrite"), [&] { return twin.lockForWrite(), Nothing(); }},
        There("tryLockForRead with a time-out there", Member(u"QReadWriteLock_tryLockForRead_2", Int(1)),
              [&] { return I4(twin.tryLockForRead(1)); }),
        {"unlock here again", Member(u"QReadWriteLock_unlock"), [&] { return twin.unlock(), Nothing(); }},
    };
    differential::Compare(W(Create_wrp_QReadWriteLock, &wrapped), rows);
}

// Resources released on one thread are acquired on the other.
TEST_F(Locking, SemaphoreAcrossThreads)
{
    QSemaphore wrapped, twin;
    const std::vector<Row> rows = {
        {"tryAcquire with a time-out, none there", Member(u"QSemaphore_tryAcquire_2", Int(1), Int(1)),
         [&] { return I4(twin.tryAcquire(1, 1)); }},
        There("release 3 there", Member(u"QSemaphore_release", Int(3)), [&] { return twin.release(3), Nothing(); }),
        {"available here", Member(u"QSemaphore_available"), [&] { return Int(twin.available()); }},
        {"acquire 2 here", Member(u"QSemaphore_acquire", Int(2)), [&] { return twin.acquire(2), Nothing(); }},
        {"tryAcquire 2 of 1", Member(u"QSemaphore_tryAcquire", Int(2)), [&] { return I4(twin.tryAcquire(2)); }},
        There("tryAcquire 1 there", Member(u"QSemaphore_tryAcquire", Int(1)), [&] { return I4(twin.tryAcquire(1)); }),
        {"available after", Member(u"QSemaphore_available"), [&] { return Int(twin.available()); }},
    };
    differential::Compare(W(Create_wrp_QSemaphore, &wrapped), rows);
}

// wait with a time-out gives 0 once it has passed and holds the mutex again; wait with the largest time-out
// waits until the other thread wakes it, on both word sizes, and gives 1.
TEST_F(Locking, WaitConditionTimesOutOrIsWokenByTheOtherThread)
{
    QWaitCondition condition, twinCondition;
    QMutex mutex, twinMutex;
    FakeBox mutexBox(&mutex);
    auto wrapped = W(Create_wrp_QWaitCondition, &condition);

    mutex.lock();
    twinMutex.lock();
    Answer timedOut = Call(wrapped, u"QWaitCondition_wait", {Dispatch(&mutexBox), UI4(1)});
    EXPECT_EQ(timedOut.member, S_OK);
    EXPECT_EQ(timedOut.result, I4(twinCondition.wait(&twinMutex, 1)));
    EXPECT_EQ(timedOut.result, I4(0));
    EXPECT_FALSE(other.Do([&] { return mutex.tryLock(); }));
    mutex.unlock();
    twinMutex.unlock();

    // The waiter says when it holds the mutex, which it lets go only inside wait: the waker's lock then
    // returns once the waiter waits.
    for (const char16_t* wake : {u"QWaitCondition_wakeOne", u"QWaitCondition_wakeAll"}) {
        std::promise<void> locked, twinLocked;
        std::future<Answer> waiting = std::async(std::launch::async, [&] {
            mutex.lock();
            locked.set_value();
            Answer answer = Call(wrapped, u"QWaitCondition_wait", {Dispatch(&mutexBox), UI4(0xFFFFFFFFu)});
            mutex.unlock();
            return answer;
        });
        std::future<bool> twinWaiting = std::async(std::launch::async, [&] {
            twinMutex.lock();
            twinLocked.set_value();
            const bool woken = twinCondition.wait(&twinMutex, ULONG_MAX);
            twinMutex.unlock();
            return woken;
        });
        locked.get_future().wait();
        mutex.lock();
        EXPECT_EQ(Call(wrapped, wake).member, S_OK);
        mutex.unlock();
        twinLocked.get_future().wait();
        twinMutex.lock();
        twinCondition.wakeAll();
        twinMutex.unlock();
        Answer woken = waiting.get();
        EXPECT_EQ(woken.member, S_OK) << differential::Utf8(wake);
        EXPECT_EQ(woken.result, I4(twinWaiting.get())) << differential::Utf8(wake);
        EXPECT_EQ(woken.result, I4(1)) << differential::Utf8(wake);
    }
    // Without a mutex Qt does not wait.
    Answer noMutex = Call(wrapped, u"QWaitCondition_wait", {Dispatch(nullptr), UI4(0xFFFFFFFFu)});
    EXPECT_EQ(noMutex.member, S_OK);
    EXPECT_EQ(noMutex.result, I4(twinCondition.wait(static_cast<QMutex*>(nullptr), ULONG_MAX)));
}

}  // namespace
