// Thread messages. PostThreadMessageW turns a message into a Qt event for the target thread's pump; the
// pump's thread "retrieves" the message when its event loop, or any nested one, delivers that event, and
// runs its hooks as Windows runs them for a retrieved and dispatched message.
#include <QCoreApplication>
#include <QEvent>

#include "user/hook_chain.h"
#include "kernel.h"
#include "kernel/thread_registry.h"
#include "user/window_registry.h"

namespace rk {
namespace {

QEvent::Type ThreadMessageEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

class ThreadMessageEvent : public QEvent {
public:
    ThreadMessageEvent(const MSG& msg, bool postedByTarget)
        : QEvent(ThreadMessageEventType()), msg(msg), postedByTarget(postedByTarget)
    {
    }
    const MSG msg;
    const bool postedByTarget;
};

class MessagePump : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != ThreadMessageEventType())
            return QObject::event(event);
        const auto* posted = static_cast<ThreadMessageEvent*>(event);
        // WH_GETMESSAGE hooks may change the message; the WH_CALLWNDPROC chain sees what they left.
        MSG msg = posted->msg;
        RunHookChain(WH_GETMESSAGE, HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&msg));
        CWPSTRUCT call = {msg.lParam, msg.wParam, msg.message, msg.hwnd};
        RunHookChain(WH_CALLWNDPROC, HC_ACTION, posted->postedByTarget ? 1 : 0, reinterpret_cast<LPARAM>(&call));
        return true;
    }
};

// Tells the thread registry, as the library loads, to give each thread it registers a pump.
struct MessagePumpFactoryRegistration {
    MessagePumpFactoryRegistration()
    {
        SetMessagePumpFactory([]() -> QObject* { return new MessagePump; });
    }
} g_messagePumpFactoryRegistration;

}  // namespace
}  // namespace rk

// The message records no cursor position: nothing reads it for thread messages.
BOOL PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    rk::TouchCurrentThread();
    const MSG msg = {nullptr, Msg, wParam, lParam, GetTickCount(), {0, 0}, 0};
    const bool postedByTarget = idThread == GetCurrentThreadId();
    rk::AwaitApplicationStart();  // the application thread may not have registered itself yet
    const bool posted = rk::WithQueueThread(idThread, [&](rk::ThreadRecord& record) {
        QCoreApplication::postEvent(record.pump, new rk::ThreadMessageEvent(msg, postedByTarget));
    });
    if (!posted)
        SetLastError(ERROR_INVALID_THREAD_ID);
    return posted ? TRUE : FALSE;
}
