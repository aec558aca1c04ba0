// CoWaitForMultipleHandles keeps a Qt thread's posted events running while it waits.
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <thread>

#include "com.h"
#include "kernel.h"

namespace test_cowait {

class CoWait : public testing::Test {
protected:
    // Creates one QCoreApplication for the whole suite, and only if none exists yet. argc and argv
    // are static because Qt requires them to stay valid for as long as the application object
    // lives.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_cowait";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }

    // Auto-reset and initially unset: each test gets a fresh event, and one successful wait clears
    // its signal again.
    void SetUp() override { event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr); }
    void TearDown() override { CloseHandle(event_); }

    HANDLE event_ = nullptr;
};

TEST_F(CoWait, PostedEventRunsDuringTheWaitAndEndsIt)
{
    bool ran = false;
    HANDLE event = event_;
    // The lambda is queued on the application object, so it runs only when this thread processes
    // posted events. Nothing else sets the event, so S_OK proves the wait dispatched it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&ran, event] {
            ran = true;
            SetEvent(event);
        },
        Qt::QueuedConnection);
    // 99 is a sentinel that shows whether the call wrote the index.
    DWORD index = 99;
    EXPECT_EQ(CoWaitForMultipleHandles(0, 5000, 1, &event_, &index), S_OK);
    EXPECT_TRUE(ran);
    EXPECT_EQ(index, 0u);
}

TEST_F(CoWait, TimerRunsWhileTheWaitTimesOut)
{
    int fired = 0;
    // A zero-delay timer fires only when events are processed. The 60 ms wait must run it exactly
    // once and then time out, because event_ is never set.
    QTimer::singleShot(0, QCoreApplication::instance(), [&fired] { ++fired; });
    DWORD index = 99;
    EXPECT_EQ(CoWaitForMultipleHandles(COWAIT_DEFAULT, 60, 1, &event_, &index), RPC_S_CALLPENDING);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(index, 99u) << "left alone on time-out";
}

TEST_F(CoWait, AnotherThreadEndsTheWaitAndReportsItsIndex)
{
    // pair[0] is manual-reset and stays unset during the first wait. The setter signals pair[1],
    // which is event_, after 20 ms, so the reported index must be 1.
    HANDLE pair[2] = {CreateEventW(nullptr, TRUE, FALSE, nullptr), event_};
    std::thread setter([&] {
        Sleep(20);
        SetEvent(pair[1]);
    });
    DWORD index = 99;
    EXPECT_EQ(CoWaitForMultipleHandles(0, 5000, 2, pair, &index), S_OK);
    EXPECT_EQ(index, 1u);
    setter.join();
    // The first wait consumed event_'s auto-reset signal. Setting only pair[0] therefore leaves
    // WAITALL unsatisfied, and the 20 ms wait times out.
    SetEvent(pair[0]);
    EXPECT_EQ(CoWaitForMultipleHandles(COWAIT_WAITALL, 20, 2, pair, &index), RPC_S_CALLPENDING);
    // pair[0] is manual-reset and is still set, so signalling pair[1] completes the set.
    SetEvent(pair[1]);
    EXPECT_EQ(CoWaitForMultipleHandles(COWAIT_WAITALL, 20, 2, pair, &index), S_OK);
    CloseHandle(pair[0]);
}

TEST_F(CoWait, WorksInAThreadWithoutAnEventLoop)
{
    HANDLE event = event_;
    std::thread plain([event] {
        DWORD index = 99;
        // This thread has no Qt event loop. The const_cast is needed because the by-copy capture
        // is const inside the lambda.
        EXPECT_EQ(CoWaitForMultipleHandles(0, 20, 1, const_cast<HANDLE*>(&event), &index), RPC_S_CALLPENDING);
        SetEvent(event);
        // A zero time-out still succeeds when the handle is already signalled.
        EXPECT_EQ(CoWaitForMultipleHandles(0, 0, 1, const_cast<HANDLE*>(&event), &index), S_OK);
    });
    plain.join();
}

TEST_F(CoWait, WorksInAQThreadRunningItsOwnLoop)
{
    QThread worker;
    auto* inWorker = new QObject;
    // inWorker lives in the worker thread, so both queued lambdas run there in posting order. It
    // is deleted after the thread finishes.
    inWorker->moveToThread(&worker);
    QObject::connect(&worker, &QThread::finished, inWorker, &QObject::deleteLater);
    worker.start();
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool secondRan = false;
    HRESULT result = E_FAIL;
    HANDLE event = event_;
    // The first call waits; the second, posted behind it to the same thread, is what ends that wait.
    QMetaObject::invokeMethod(inWorker, [&result, event, done] {
        DWORD index;
        HANDLE wait = event;
        // This wait returns S_OK only if it dispatches the second queued lambda, which is already
        // waiting behind it on the same thread. Otherwise it times out after 5000 ms.
        result = CoWaitForMultipleHandles(0, 5000, 1, &wait, &index);
        SetEvent(done);
    });
    QMetaObject::invokeMethod(inWorker, [&secondRan, event] {
        secondRan = true;
        SetEvent(event);
    });
    // The 10 s limit is longer than the inner 5 s wait, so a failed inner wait shows up as a wrong
    // result rather than a timeout here.
    EXPECT_EQ(WaitForSingleObject(done, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(result, S_OK);
    EXPECT_TRUE(secondRan);
    // The thread must stop before the QThread object is destroyed at the end of scope, because Qt
    // treats destroying a running thread as an error.
    worker.quit();
    worker.wait();
    CloseHandle(done);
}

TEST_F(CoWait, BadArguments)
{
    DWORD index;
    HANDLE closed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CloseHandle(closed);
    // In turn: a null handle array, a null index pointer, a zero count, an unknown flag bit and a
    // handle that was already closed.
    EXPECT_EQ(CoWaitForMultipleHandles(0, 0, 1, nullptr, &index), E_INVALIDARG);
    EXPECT_EQ(CoWaitForMultipleHandles(0, 0, 1, &event_, nullptr), E_INVALIDARG);
    EXPECT_EQ(CoWaitForMultipleHandles(0, 0, 0, &event_, &index), E_INVALIDARG);
    EXPECT_EQ(CoWaitForMultipleHandles(0x80, 0, 1, &event_, &index), E_INVALIDARG);
    EXPECT_EQ(CoWaitForMultipleHandles(0, 0, 1, &closed, &index), HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE));
}

}  // namespace
