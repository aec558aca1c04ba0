// Strings: the members of the text family whose bodies are written by hand.
#include "generated/bodies_text.h"

// ReadValue hands the wrapped string to the lambda and stores what it returns in RetPar.
RKW_MEMBER(QString_isNull)
{
    return rkw::ReadValue<QString>(m_pInstance, RetPar, [](const QString& s) { return s.isNull(); });
}

RKW_MEMBER(QString_isDetached)
{
    return rkw::ReadValue<QString>(m_pInstance, RetPar, [](const QString& s) { return s.isDetached(); });
}

// Index members. The reference of the UINT form names the string and the index and leaves the string as it
// is; Qt 5's operator[] would detach it, which Qt 4's did not. A negative index (a UINT from 2^31) names no
// character: it is refused, as is an index outside the string for at().

RKW_MEMBER(QString_operator_INDEXING)
{
    // The UINT form reads the index through a cast to int, so Par0 = 0x80000000 becomes
    // -2147483648 and is refused on the next check; an index at or past the end is not refused
    // here.
    auto* self = rkw::Wrapped<QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    const int index = static_cast<int>(Par0);
    if (index < 0) return DISP_E_BADINDEX;
    return rkw::BoxCopy<QCharRef>(m_pManager, u"QCharRef", RetPar, [&] { return rkw::CharRef(*self, index); });
}

RKW_MEMBER(QString_operator_INDEXING_4)
{
    auto* self = rkw::Wrapped<QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    // The int form needs no cast: only a negative index is refused before the reference is boxed.
    if (Par0 < 0) return DISP_E_BADINDEX;
    return rkw::BoxCopy<QCharRef>(m_pManager, u"QCharRef", RetPar, [&] { return rkw::CharRef(*self, Par0); });
}

RKW_MEMBER(QString_operator_INDEXING_2)
{
    // The const forms box a copy of the character, not a reference, so the string is only read.
    auto* self = rkw::Wrapped<const QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    const int index = static_cast<int>(Par0);
    if (index < 0) return DISP_E_BADINDEX;
    // An index at or past the end gives a null QChar instead of an error: for "ab", index 2 boxes
    // QChar() while index 1 boxes 'b'.
    return rkw::BoxCopy<QChar>(m_pManager, u"QChar", RetPar, [&] { return index < self->size() ? self->at(index) : QChar(); });
}

RKW_MEMBER(QString_operator_INDEXING_3)
{
    auto* self = rkw::Wrapped<const QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    // The int form takes the same path as the UINT one above, without the wrap of large values.
    const int index = Par0;
    if (index < 0) return DISP_E_BADINDEX;
    return rkw::BoxCopy<QChar>(m_pManager, u"QChar", RetPar, [&] { return index < self->size() ? self->at(index) : QChar(); });
}

RKW_MEMBER(QString_at)
{
    auto* self = rkw::Wrapped<const QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    // Unlike the indexing forms, at() refuses both ends, so for "ab" an index of 2 returns
    // DISP_E_BADINDEX and self->at is only reached with 0 or 1.
    if (Par0 < 0 || Par0 >= self->size()) return DISP_E_BADINDEX;
    return rkw::BoxCopy<QChar>(m_pManager, u"QChar", RetPar, [&] { return self->at(Par0); });
}

// arg with several strings: each replaces the next lowest-numbered %N in one pass.

RKW_MEMBER(QString_arg_12)
{
    auto* self = rkw::Wrapped<const QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    // The four boxed strings are resolved before the lambda runs, and the result is a new boxed
    // string, leaving the wrapped one unchanged. For example, "%1 %3 %2" with "a", "b", "c" gives
    // "a c b".
    return rkw::WithObjects<QString, QString, QString, QString>([&](const QString& a0, const QString& a1, const QString& a2, const QString& a3) {
        return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] { return self->arg(a0, a1, a2, a3); });
    }, Par0, Par1, Par2, Par3);
}

RKW_MEMBER(QString_arg_11)
{
    // Same as above with five strings.
    auto* self = rkw::Wrapped<const QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QString, QString, QString, QString, QString>([&](const QString& a0, const QString& a1, const QString& a2, const QString& a3, const QString& a4) {
        return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] { return self->arg(a0, a1, a2, a3, a4); });
    }, Par0, Par1, Par2, Par3, Par4);
}

RKW_MEMBER(QString_arg_10)
{
    // Same as above with six strings.
    auto* self = rkw::Wrapped<const QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QString, QString, QString, QString, QString, QString>([&](const QString& a0, const QString& a1, const QString& a2, const QString& a3, const QString& a4, const QString& a5) {
        return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] { return self->arg(a0, a1, a2, a3, a4, a5); });
    }, Par0, Par1, Par2, Par3, Par4, Par5);
}

RKW_MEMBER(QString_arg_9)
{
    // Same as above with seven strings.
    auto* self = rkw::Wrapped<const QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QString, QString, QString, QString, QString, QString, QString>([&](const QString& a0, const QString& a1, const QString& a2, const QString& a3, const QString& a4, const QString& a5, const QString& a6) {
        return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] { return self->arg(a0, a1, a2, a3, a4, a5, a6); });
    }, Par0, Par1, Par2, Par3, Par4, Par5, Par6);
}

RKW_MEMBER(QString_arg_2)
{
    // Same as above with eight strings.
    auto* self = rkw::Wrapped<const QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QString, QString, QString, QString, QString, QString, QString, QString>([&](const QString& a0, const QString& a1, const QString& a2, const QString& a3, const QString& a4, const QString& a5, const QString& a6, const QString& a7) {
        return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] { return self->arg(a0, a1, a2, a3, a4, a5, a6, a7); });
    }, Par0, Par1, Par2, Par3, Par4, Par5, Par6, Par7);
}

RKW_MEMBER(QString_arg_8)
{
    // Same as above with nine strings.
    auto* self = rkw::Wrapped<const QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QString, QString, QString, QString, QString, QString, QString, QString, QString>([&](const QString& a0, const QString& a1, const QString& a2, const QString& a3, const QString& a4, const QString& a5, const QString& a6, const QString& a7, const QString& a8) {
        return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] { return self->arg(a0, a1, a2, a3, a4, a5, a6, a7, a8); });
    }, Par0, Par1, Par2, Par3, Par4, Par5, Par6, Par7, Par8);
}
