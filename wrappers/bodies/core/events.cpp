// Core events: the members of the core family whose bodies are written by hand.
#include "generated/bodies_core.h"

// The type field is 16 bits wide: every type, up to 65535, comes back as a non-negative number.
RKW_MEMBER(QEvent_type)
{
    return rkw::ReadValue<QEvent>(m_pInstance, RetPar, [](QEvent& self) { return static_cast<ushort>(self.type()); });
}

// The assignments of the derived events are the ones the compiler declares: QEvent's assignment, then the
// event's own field.
RKW_MEMBER(QTimerEvent_operator_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QTimerEvent>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QTimerEvent>()); FAILED(hr)) return hr;
    return rkw::BoxCopy<QTimerEvent>(m_pManager, u"QTimerEvent", RetPar,
                                     [&]() -> decltype(auto) { return *self = *static_cast<QTimerEvent*>(a0); });
}

RKW_MEMBER(QChildEvent_operator_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QChildEvent>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QChildEvent>()); FAILED(hr)) return hr;
    return rkw::BoxCopy<QChildEvent>(m_pManager, u"QChildEvent", RetPar,
                                     [&]() -> decltype(auto) { return *self = *static_cast<QChildEvent*>(a0); });
}

RKW_MEMBER(QDynamicPropertyChangeEvent_operator_ASSIGMENT)
{
    using E = QDynamicPropertyChangeEvent;
    auto* self = rkw::Wrapped<E>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<E>()); FAILED(hr)) return hr;
    return rkw::BoxCopy<E>(m_pManager, u"QDynamicPropertyChangeEvent", RetPar,
                           [&]() -> decltype(auto) { return *self = *static_cast<E*>(a0); });
}

RKW_MEMBER(QChildEvent_added)
{
    return rkw::ReadValue<QChildEvent>(m_pInstance, RetPar, [](QChildEvent& self) { return self.added(); });
}

RKW_MEMBER(QChildEvent_polished)
{
    return rkw::ReadValue<QChildEvent>(m_pInstance, RetPar, [](QChildEvent& self) { return self.polished(); });
}

RKW_MEMBER(QChildEvent_removed)
{
    return rkw::ReadValue<QChildEvent>(m_pInstance, RetPar, [](QChildEvent& self) { return self.removed(); });
}

// A queued slot call: its class is private to Qt, so its fields are read through meta_call_event.h.
RKW_MEMBER(QMetaCallEvent_args)
{
    auto* self = rkw::Wrapped<QMetaCallEvent>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::StoreRaw(RetPar, rkw::MetaCallEventArgs(self));
    return S_OK;
}

RKW_MEMBER(QMetaCallEvent_id)
{
    auto* self = rkw::Wrapped<QMetaCallEvent>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    *RetPar = rkw::MetaCallEventId(self);
    return S_OK;
}

RKW_MEMBER(QMetaCallEvent_DTOR_QMetaCallEvent)
{
    auto* self = rkw::Wrapped<QMetaCallEvent>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::DestroyMetaCallEvent(self);
    return S_OK;
}
