// Numbers read from text: the members of the text family whose bodies are written by hand.
#include "generated/bodies_text.h"

// A long is 32-bit where these interfaces were declared: the text is read as a 32-bit number, so a value
// beyond that range fails as it did there, instead of being read in 64 bits and cut.
RKW_MEMBER(QString_toLong)
{
    QString* self = static_cast<QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toInt(ok.get(), Par1);
    return S_OK;
}

RKW_MEMBER(QString_toULong)
{
    QString* self = static_cast<QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toUInt(ok.get(), Par1);
    return S_OK;
}

RKW_MEMBER(QByteArray_toLong)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toInt(ok.get(), Par1);
    return S_OK;
}

RKW_MEMBER(QByteArray_toULong)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::BoolOut ok(Par0);
    *RetPar = self->toUInt(ok.get(), Par1);
    return S_OK;
}
