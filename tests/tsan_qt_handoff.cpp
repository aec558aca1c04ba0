// Linked into the test programs of the ThreadSanitizer tree only. Qt is not instrumented: its queue lock
// and semaphores are futexes out of the sanitizer's sight, so without help every value that our code
// hands to another thread through a Qt event or queued call would be reported as a race on both sides.
// This file tells ThreadSanitizer about exactly those hand-overs, keyed by the receiver's thread:
//   - posting an event, queueing a call or a deletion (deleteLater) releases the key, before Qt queues it;
//   - delivering an event acquires the key, before any other event callback runs;
//   - a blocking queued call returns only after its function ran: the function's end releases, the
//     caller's return acquires.
// (Qt's own memory, such as the events it allocates and frees, is left out through tsan.supp, and what Qt
// writes while it queues a call or a deletion by leaving the queueing thread unobserved meanwhile.)
// The functions below replace Qt's exported ones in these programs and forward to them.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

#include <cstdio>
#include <cstdlib>

// The runtime's thread-wide ignore, which its public header of this compiler does not declare.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

namespace {

// The next definition of `name` after this program's: Qt's own function.
template <class Fn>
Fn Next(const char* name)
{
    void* next = dlsym(RTLD_NEXT, name);
    if (!next) {
        std::fprintf(stderr, "tsan_qt_handoff: %s not found\n", name);
        std::abort();
    }
    return reinterpret_cast<Fn>(next);
}

void ReleaseToThreadOf(QObject* receiver)
{
    if (receiver)
        __tsan_release(receiver->thread());
}

bool OnEventDelivery(void** data)
{
    if (auto* receiver = static_cast<QObject*>(data[0]))
        __tsan_acquire(receiver->thread());
    return false;  // only watches
}

using RegisterFn = bool (*)(QInternal::Callback, qInternalCallback);

RegisterFn NextRegister()
{
    static const auto next = Next<RegisterFn>("_ZN9QInternal16registerCallbackENS_8CallbackEPFbPPvE");
    return next;
}

// Our callback goes first: the libraries register theirs while they load, before this program's own
// initialisation, and theirs must already see what the delivery acquires.
void RegisterFirst()
{
    static const bool registered = NextRegister()(QInternal::EventNotifyCallback, &OnEventDelivery);
    (void)registered;
}

[[maybe_unused]] const bool g_registered = (RegisterFirst(), true);

// Wraps the function of a blocking queued call so that its end releases the waiting caller's key.
class ReleasingSlot : public QtPrivate::QSlotObjectBase {
public:
    ReleasingSlot(QtPrivate::QSlotObjectBase* inner, void* key) : QSlotObjectBase(&Impl), m_inner(inner), m_key(key) {}

private:
    static void Impl(int which, QSlotObjectBase* base, QObject* receiver, void** args, bool* result)
    {
        auto* self = static_cast<ReleasingSlot*>(base);
        switch (which) {
        case Call:
            self->m_inner->call(receiver, args);
            __tsan_release(self->m_key);
            break;
        case Destroy:
            // Either thread may drop the last reference, the caller's after the call has run.
            __tsan_acquire(self->m_key);
            self->m_inner->destroyIfLastRef();
            delete self;
            break;
        case Compare:
            *result = false;
            break;
        }
    }

    QtPrivate::QSlotObjectBase* m_inner;
    void* m_key;
};

}  // namespace

bool QInternal::registerCallback(Callback callback, qInternalCallback function)
{
    RegisterFirst();
    return NextRegister()(callback, function);
}

void QCoreApplication::postEvent(QObject* receiver, QEvent* event, int priority)
{
    static const auto next =
        Next<void (*)(QObject*, QEvent*, int)>("_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    ReleaseToThreadOf(receiver);
    next(receiver, event, priority);
}

// Qt posts the deferred deletion from inside itself, out of reach of the replacement above, with an event
// it allocates there.
void QObject::deleteLater()
{
    static const auto next = Next<void (*)(QObject*)>("_ZN7QObject11deleteLaterEv");
    ReleaseToThreadOf(this);
    __tsan_ignore_thread_begin();
    next(this);
    __tsan_ignore_thread_end();
}

bool QMetaObject::invokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type,
                                   void* ret)
{
    using Fn = bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*);
    static const auto next =
        Next<Fn>("_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    if (type != Qt::BlockingQueuedConnection || !slot) {
        ReleaseToThreadOf(object);
        // A queued call only allocates and posts Qt's event, written after the release: that write is
        // Qt's own. A direct call runs our function here, which stays in view.
        const bool queued = type == Qt::QueuedConnection ||
                            (type == Qt::AutoConnection && object && object->thread() != QThread::currentThread());
        if (queued)
            __tsan_ignore_thread_begin();
        const bool invoked = next(object, slot, type, ret);
        if (queued)
            __tsan_ignore_thread_end();
        return invoked;
    }
    char key;  // lives until the call has returned
    auto* releasing = new ReleasingSlot(slot, &key);
    ReleaseToThreadOf(object);  // after the wrapper is written
    const bool invoked = next(object, releasing, type, ret);
    __tsan_acquire(&key);
    return invoked;
}
