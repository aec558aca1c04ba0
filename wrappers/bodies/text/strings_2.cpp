// Strings: the members of the text family whose bodies are written by hand (part 2 of 2).
#include "generated/bodies_text.h"

// bool* out parameters: the member's own flag, written back as 0 or 1.

RKW_MEMBER(QString_toDouble)
{
    // BoolOut wraps Par0, and ok.get() is the pointer Qt fills. On failure Qt returns 0 and clears
    // the flag, so callers that need to tell "0" from bad text must read the flag.
    return rkw::ReadValue<QString>(m_pInstance, RetPar, [&](const QString& self) {
        rkw::BoolOut ok(Par0);
        return self.toDouble(ok.get());
    });
}

RKW_MEMBER(QByteArray_toDouble)
{
    return rkw::ReadValue<QByteArray>(m_pInstance, RetPar, [&](const QByteArray& self) {
        // QByteArray parses its bytes with the same rules as the QString form above.
        rkw::BoolOut ok(Par0);
        return self.toDouble(ok.get());
    });
}

RKW_MEMBER(QString_toFloat)
{
    return rkw::ReadValue<QString>(m_pInstance, RetPar, [&](const QString& self) {
        rkw::BoolOut ok(Par0);
        return self.toFloat(ok.get());
    });
}

RKW_MEMBER(QByteArray_toFloat)
{
    return rkw::ReadValue<QByteArray>(m_pInstance, RetPar, [&](const QByteArray& self) {
        rkw::BoolOut ok(Par0);
        return self.toFloat(ok.get());
    });
}

RKW_MEMBER(QString_toInt)
{
    return rkw::ReadValue<QString>(m_pInstance, RetPar, [&](const QString& self) {
        rkw::BoolOut ok(Par0);
        // Par1 is the base. With base 0 the prefix picks it, so "0x1A" gives 26, while with base
        // 10 the same text fails and gives 0.
        return self.toInt(ok.get(), Par1);
    });
}

RKW_MEMBER(QByteArray_toInt)
{
    return rkw::ReadValue<QByteArray>(m_pInstance, RetPar, [&](const QByteArray& self) {
        rkw::BoolOut ok(Par0);
        // Same as the QString form, with base Par1.
        return self.toInt(ok.get(), Par1);
    });
}

RKW_MEMBER(QString_toLongLong)
{
    return rkw::ReadValue<QString>(m_pInstance, RetPar, [&](const QString& self) {
        rkw::BoolOut ok(Par0);
        return self.toLongLong(ok.get(), Par1);
    });
}

RKW_MEMBER(QByteArray_toLongLong)
{
    return rkw::ReadValue<QByteArray>(m_pInstance, RetPar, [&](const QByteArray& self) {
        rkw::BoolOut ok(Par0);
        return self.toLongLong(ok.get(), Par1);
    });
}

RKW_MEMBER(QString_toShort)
{
    return rkw::ReadValue<QString>(m_pInstance, RetPar, [&](const QString& self) {
        rkw::BoolOut ok(Par0);
        // A value outside the short range fails: "40000" returns 0 with the flag false, not a
        // truncated number.
        return self.toShort(ok.get(), Par1);
    });
}

RKW_MEMBER(QByteArray_toShort)
{
    return rkw::ReadValue<QByteArray>(m_pInstance, RetPar, [&](const QByteArray& self) {
        rkw::BoolOut ok(Par0);
        // Same range rule as the QString toShort.
        return self.toShort(ok.get(), Par1);
    });
}

RKW_MEMBER(QString_toUInt)
{
    return rkw::ReadValue<QString>(m_pInstance, RetPar, [&](const QString& self) {
        rkw::BoolOut ok(Par0);
        // The unsigned forms follow the same pattern with base Par1; only the result type differs.
        return self.toUInt(ok.get(), Par1);
    });
}

RKW_MEMBER(QByteArray_toUInt)
{
    return rkw::ReadValue<QByteArray>(m_pInstance, RetPar, [&](const QByteArray& self) {
        rkw::BoolOut ok(Par0);
        return self.toUInt(ok.get(), Par1);
    });
}

RKW_MEMBER(QString_toULongLong)
{
    return rkw::ReadValue<QString>(m_pInstance, RetPar, [&](const QString& self) {
        rkw::BoolOut ok(Par0);
        return self.toULongLong(ok.get(), Par1);
    });
}

RKW_MEMBER(QByteArray_toULongLong)
{
    return rkw::ReadValue<QByteArray>(m_pInstance, RetPar, [&](const QByteArray& self) {
        rkw::BoolOut ok(Par0);
        return self.toULongLong(ok.get(), Par1);
    });
}

RKW_MEMBER(QString_toUShort)
{
    return rkw::ReadValue<QString>(m_pInstance, RetPar, [&](const QString& self) {
        rkw::BoolOut ok(Par0);
        // As with toShort, a value outside the unsigned short range returns 0 with the flag false.
        return self.toUShort(ok.get(), Par1);
    });
}

RKW_MEMBER(QByteArray_toUShort)
{
    return rkw::ReadValue<QByteArray>(m_pInstance, RetPar, [&](const QByteArray& self) {
        rkw::BoolOut ok(Par0);
        return self.toUShort(ok.get(), Par1);
    });
}
