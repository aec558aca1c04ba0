// Debug streams and codec states: the members of the text family whose bodies are written by hand.
#include "generated/bodies_text.h"

// Every streaming member boxes a copy of the handle, which shares the wrapped handle's message.

RKW_MEMBER(QDebug_nospace)
{
    auto* self = rkw::Wrapped<QDebug>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<QDebug>(m_pManager, u"QDebug", RetPar, [&]() -> QDebug& { return self->nospace(); });
}

RKW_MEMBER(QDebug_operator_LESS_LESS)
{
    auto* self = rkw::Wrapped<QDebug>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QChar>([&](const QChar& value) {
        return rkw::BoxCopy<QDebug>(m_pManager, u"QDebug", RetPar, [&]() -> QDebug& { return *self << QChar(value); });
    }, Par0);
}

RKW_MEMBER(QDebug_operator_LESS_LESS_15)
{
    auto* self = rkw::Wrapped<QDebug>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<void*>([&](void* value) {
        return rkw::BoxCopy<QDebug>(m_pManager, u"QDebug", RetPar, [&]() -> QDebug& { return *self << static_cast<const void*>(value); });
    }, Par0);
}

RKW_MEMBER(QDebug_operator_LESS_LESS_17)
{
    auto* self = rkw::Wrapped<QDebug>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<void*>([&](void* value) {
        return rkw::BoxCopy<QDebug>(m_pManager, u"QDebug", RetPar, [&]() -> QDebug& { return *self << static_cast<const void*>(value); });
    }, Par0);
}

RKW_MEMBER(QDebug_operator_LESS_LESS_19)
{
    auto* self = rkw::Wrapped<QDebug>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextStreamManipulator>([&](const QTextStreamManipulator& value) {
        return rkw::BoxCopy<QDebug>(m_pManager, u"QDebug", RetPar, [&]() -> QDebug& { return *self << value; });
    }, Par0);
}

// The state is constructed anew over the wrapped one, which is not destroyed first.

RKW_MEMBER(QTextCodec_ConverterState_ConverterState)
{
    auto* self = rkw::Wrapped<QTextCodec::ConverterState>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextCodec::ConversionFlags>([&](const QTextCodec::ConversionFlags& flags) {
        ::new (static_cast<void*>(self)) QTextCodec::ConverterState(flags);
        return S_OK;
    }, Par0);
}
