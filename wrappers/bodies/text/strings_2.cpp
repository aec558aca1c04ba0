// Strings: the members of the text family whose bodies are written by hand (part 2 of 2).
#include "generated/bodies_text.h"

// bool* out parameters: the member's own flag, written back as 0 or 1.

RKW_MEMBER(QString_toDouble)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toDouble(ok.get());
    return S_OK;
}

RKW_MEMBER(QByteArray_toDouble)
{
    const QByteArray* self = static_cast<const QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toDouble(ok.get());
    return S_OK;
}

RKW_MEMBER(QString_toFloat)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toFloat(ok.get());
    return S_OK;
}

RKW_MEMBER(QByteArray_toFloat)
{
    const QByteArray* self = static_cast<const QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toFloat(ok.get());
    return S_OK;
}

RKW_MEMBER(QString_toInt)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toInt(ok.get(), Par1);
    return S_OK;
}

RKW_MEMBER(QByteArray_toInt)
{
    const QByteArray* self = static_cast<const QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toInt(ok.get(), Par1);
    return S_OK;
}

RKW_MEMBER(QString_toLongLong)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toLongLong(ok.get(), Par1);
    return S_OK;
}

RKW_MEMBER(QByteArray_toLongLong)
{
    const QByteArray* self = static_cast<const QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toLongLong(ok.get(), Par1);
    return S_OK;
}

RKW_MEMBER(QString_toShort)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toShort(ok.get(), Par1);
    return S_OK;
}

RKW_MEMBER(QByteArray_toShort)
{
    const QByteArray* self = static_cast<const QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toShort(ok.get(), Par1);
    return S_OK;
}

RKW_MEMBER(QString_toUInt)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toUInt(ok.get(), Par1);
    return S_OK;
}

RKW_MEMBER(QByteArray_toUInt)
{
    const QByteArray* self = static_cast<const QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toUInt(ok.get(), Par1);
    return S_OK;
}

RKW_MEMBER(QString_toULongLong)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toULongLong(ok.get(), Par1);
    return S_OK;
}

RKW_MEMBER(QByteArray_toULongLong)
{
    const QByteArray* self = static_cast<const QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toULongLong(ok.get(), Par1);
    return S_OK;
}

RKW_MEMBER(QString_toUShort)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toUShort(ok.get(), Par1);
    return S_OK;
}

RKW_MEMBER(QByteArray_toUShort)
{
    const QByteArray* self = static_cast<const QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toUShort(ok.get(), Par1);
    return S_OK;
}
