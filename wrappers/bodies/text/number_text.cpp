// Numbers read from text: the members of the text family whose bodies are written by hand.
#include "generated/bodies_text.h"

// A long is 32-bit where these interfaces were declared: the text is read as a 32-bit number, so a value
// beyond that range fails as it did there, instead of being read in 64 bits and cut.
RKW_MEMBER(QString_toLong)
{
    return rkw::ReadValue<QString>(m_pInstance, RetPar, [&](QString& self) {
        rkw::BoolOut ok(Par0);
        return self.toInt(ok.get(), Par1);
    });
}

RKW_MEMBER(QString_toULong)
{
    return rkw::ReadValue<QString>(m_pInstance, RetPar, [&](QString& self) {
        rkw::BoolOut ok(Par0);
        return self.toUInt(ok.get(), Par1);
    });
}

RKW_MEMBER(QByteArray_toLong)
{
    return rkw::ReadValue<QByteArray>(m_pInstance, RetPar, [&](QByteArray& self) {
        rkw::BoolOut ok(Par0);
        return self.toInt(ok.get(), Par1);
    });
}

RKW_MEMBER(QByteArray_toULong)
{
    return rkw::ReadValue<QByteArray>(m_pInstance, RetPar, [&](QByteArray& self) {
        rkw::BoolOut ok(Par0);
        return self.toUInt(ok.get(), Par1);
    });
}
