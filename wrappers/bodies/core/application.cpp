// The application object, guarded pointers, timers, scope guards and wait conditions: the members of the
// core family whose bodies are written by hand.
#include "generated/bodies_core.h"

#include <climits>

RKW_MEMBER(QCoreApplication_instance)
{
    if (!RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QCoreApplication", RetPar, QCoreApplication::instance());
}

RKW_MEMBER(QPointer_QObject__operator_ASSIGMENT)
{
    using W = QPointer<QObject>;
    auto* self = rkw::Wrapped<W>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<W>()); FAILED(hr)) return hr;
    return rkw::BoxCopy<W>(m_pManager, u"QPointer<QObject>", RetPar, [&]() -> decltype(auto) { return *self = *static_cast<const W*>(a0); });
}

RKW_MEMBER(QPointer_QObject__DTOR_QPointer_QObject_)
{
    using W = QPointer<QObject>;
    auto* self = rkw::Wrapped<W>(m_pInstance);
    if (!self) return E_POINTER;
    self->~W();
    return S_OK;
}

RKW_MEMBER(QBasicTimer_DTOR_QBasicTimer)
{
    auto* self = rkw::Wrapped<QBasicTimer>(m_pInstance);
    if (!self) return E_POINTER;
    self->~QBasicTimer();
    return S_OK;
}

// A QBoolBlocker is a reference to the guarded bool followed by the saved value; its destructor writes the
// saved value back. Qt keeps the class in its private headers, so the layout is spelled out here.
RKW_MEMBER(QBoolBlocker_DTOR_QBoolBlocker)
{
    struct Blocker { bool* block; bool reset; };
    Blocker* self = static_cast<Blocker*>(m_pInstance);
    if (!self || !self->block) return E_POINTER;
    *self->block = self->reset;
    return S_OK;
}

// The host's time-out is 32-bit, and its largest value means no time-out, as Qt's largest unsigned long
// does: on a platform whose unsigned long is wider it becomes that value, not a wait of 49 days.
RKW_MEMBER(QWaitCondition_wait)
{
    auto* self = rkw::Wrapped<QWaitCondition>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* mutex = nullptr;
    if (HRESULT hr = args.Get(Par0, true, &mutex, rkw::BoxedClass<QMutex>()); FAILED(hr)) return hr;
    const unsigned long time = Par1 == 0xFFFFFFFFu ? ULONG_MAX : Par1;
    rkw::StoreValue(RetPar, self->wait(static_cast<QMutex*>(mutex), time));
    return args.Last();
}
