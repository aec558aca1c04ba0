// Strings: the members of the text family whose bodies are written by hand (part 1 of 2).
#include "generated/bodies_text.h"

RKW_MEMBER(QString_capacity)
{
    return rkw::ReadValue<QString>(m_pInstance, RetPar, [](const QString& s) { return s.capacity(); });
}

RKW_MEMBER(QString_count)
{
    return rkw::ReadValue<QString>(m_pInstance, RetPar, [](const QString& s) { return s.size(); });
}

RKW_MEMBER(QString_isEmpty)
{
    return rkw::ReadValue<QString>(m_pInstance, RetPar, [](const QString& s) { return s.isEmpty(); });
}

RKW_MEMBER(QString_isNull)
{
    return rkw::ReadValue<QString>(m_pInstance, RetPar, [](const QString& s) { return s.isNull(); });
}

RKW_MEMBER(QString_isDetached)
{
    return rkw::ReadValue<QString>(m_pInstance, RetPar, [](const QString& s) { return s.isDetached(); });
}

RKW_MEMBER(QString_utf16)
{
    QString* self = static_cast<QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreRaw(RetPar, self->utf16());
    return S_OK;
}

// Pointers into the character buffer, boxed as "QChar" pointers; the non-const forms detach first.

RKW_MEMBER(QString_begin)
{
    QString* self = static_cast<QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QChar", RetPar, self->begin());
}

RKW_MEMBER(QString_begin_2)
{
    QString* self = static_cast<QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QChar", RetPar, self->begin());
}

RKW_MEMBER(QString_data)
{
    QString* self = static_cast<QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QChar", RetPar, self->data());
}

RKW_MEMBER(QString_data_2)
{
    QString* self = static_cast<QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QChar", RetPar, self->data());
}

RKW_MEMBER(QString_end)
{
    QString* self = static_cast<QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QChar", RetPar, self->end());
}

RKW_MEMBER(QString_end_2)
{
    QString* self = static_cast<QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QChar", RetPar, self->end());
}

RKW_MEMBER(QString_constBegin)
{
    QString* self = static_cast<QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QChar", RetPar, self->constBegin());
}

RKW_MEMBER(QString_constData)
{
    QString* self = static_cast<QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QChar", RetPar, self->constData());
}

RKW_MEMBER(QString_unicode)
{
    QString* self = static_cast<QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QChar", RetPar, self->unicode());
}

RKW_MEMBER(QString_constEnd)
{
    QString* self = static_cast<QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QChar", RetPar, self->constEnd());
}

// Static comparisons of two arguments; the wrapped string is not read.

RKW_MEMBER(QString_compare)
{
    if (!RetPar) return E_POINTER;
    return rkw::WithObjects<QString, QString>([&](const QString& a, const QString& b) {
        *RetPar = a.compare(b);
        return S_OK;
    }, Par0, Par1);
}

RKW_MEMBER(QString_compare_2)
{
    if (!RetPar) return E_POINTER;
    return rkw::WithObjects<QString, QString>([&](const QString& a, const QString& b) {
        *RetPar = a.compare(b, rkw::Arg<Qt::CaseSensitivity>(Par2));
        return S_OK;
    }, Par0, Par1);
}

RKW_MEMBER(QString_compare_3)
{
    if (!RetPar) return E_POINTER;
    return rkw::WithObjects<QString, QLatin1String>([&](const QString& a, const QLatin1String& b) {
        *RetPar = a.compare(b, rkw::Arg<Qt::CaseSensitivity>(Par2));
        return S_OK;
    }, Par0, Par1);
}

RKW_MEMBER(QString_compare_4)
{
    if (!RetPar) return E_POINTER;
    return rkw::WithObjects<QLatin1String, QString>([&](const QLatin1String& a, const QString& b) {
        *RetPar = -b.compare(a, rkw::Arg<Qt::CaseSensitivity>(Par2));
        return S_OK;
    }, Par0, Par1);
}

RKW_MEMBER(QString_localeAwareCompare)
{
    if (!RetPar) return E_POINTER;
    return rkw::WithObjects<QString, QString>([&](const QString& a, const QString& b) {
        *RetPar = a.localeAwareCompare(b);
        return S_OK;
    }, Par0, Par1);
}

// Comparisons with Latin-1 text, as the negations of Qt's operators.

RKW_MEMBER(QString_operator_LESS_ASSIGMENT_4)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QLatin1String>([&](QLatin1String& text) {
        rkw::StoreValue(RetPar, !(*self > text));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QString_operator_GREATER_ASSIGMENT_2)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QLatin1String>([&](QLatin1String& text) {
        rkw::StoreValue(RetPar, !(*self < text));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QString_operator_NOTEQUAL_3)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QLatin1String>([&](QLatin1String& text) {
        rkw::StoreValue(RetPar, !(*self == text));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QString_contains_3)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QString>([&](QString& text) {
        rkw::StoreValue(RetPar, self->contains(text, rkw::Arg<Qt::CaseSensitivity>(Par1)));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QString_contains_5)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QChar>([&](QChar& c) {
        rkw::StoreValue(RetPar, self->contains(c, rkw::Arg<Qt::CaseSensitivity>(Par1)));
        return S_OK;
    }, Par0);
}

// The searches with a regular expression record their match in the wrapped QRegExp argument itself.

RKW_MEMBER(QString_contains_4)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QRegExp>([&](QRegExp& rx) {
        rkw::StoreValue(RetPar, self->contains(rx));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QString_indexOf)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QRegExp>([&](QRegExp& rx) {
        rkw::StoreValue(RetPar, self->indexOf(rx, Par1));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QString_lastIndexOf)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QRegExp>([&](QRegExp& rx) {
        rkw::StoreValue(RetPar, self->lastIndexOf(rx, Par1));
        return S_OK;
    }, Par0);
}

// Index members. The reference of the UINT form names the string and the index and leaves the string as it
// is; Qt 5's operator[] would detach it, which Qt 4's did not. A negative index (a UINT from 2^31) names no
// character: it is refused, as is an index outside the string for at().

RKW_MEMBER(QString_operator_INDEXING)
{
    QString* self = static_cast<QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    const int index = static_cast<int>(Par0);
    if (index < 0) return DISP_E_BADINDEX;
    return rkw::BoxCopy<QCharRef>(m_pManager, u"QCharRef", RetPar, [&] { return rkw::CharRef(*self, index); });
}

RKW_MEMBER(QString_operator_INDEXING_4)
{
    QString* self = static_cast<QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    if (Par0 < 0) return DISP_E_BADINDEX;
    return rkw::BoxCopy<QCharRef>(m_pManager, u"QCharRef", RetPar, [&] { return rkw::CharRef(*self, Par0); });
}

RKW_MEMBER(QString_operator_INDEXING_2)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    const int index = static_cast<int>(Par0);
    if (index < 0) return DISP_E_BADINDEX;
    return rkw::BoxCopy<QChar>(m_pManager, u"QChar", RetPar, [&] { return index < self->size() ? self->at(index) : QChar(); });
}

RKW_MEMBER(QString_operator_INDEXING_3)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    const int index = Par0;
    if (index < 0) return DISP_E_BADINDEX;
    return rkw::BoxCopy<QChar>(m_pManager, u"QChar", RetPar, [&] { return index < self->size() ? self->at(index) : QChar(); });
}

RKW_MEMBER(QString_at)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    if (Par0 < 0 || Par0 >= self->size()) return DISP_E_BADINDEX;
    return rkw::BoxCopy<QChar>(m_pManager, u"QChar", RetPar, [&] { return self->at(Par0); });
}

// arg with several strings: each replaces the next lowest-numbered %N in one pass.

RKW_MEMBER(QString_arg_12)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QString, QString, QString, QString>([&](const QString& a0, const QString& a1, const QString& a2, const QString& a3) {
        return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] { return self->arg(a0, a1, a2, a3); });
    }, Par0, Par1, Par2, Par3);
}

RKW_MEMBER(QString_arg_11)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QString, QString, QString, QString, QString>([&](const QString& a0, const QString& a1, const QString& a2, const QString& a3, const QString& a4) {
        return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] { return self->arg(a0, a1, a2, a3, a4); });
    }, Par0, Par1, Par2, Par3, Par4);
}

RKW_MEMBER(QString_arg_10)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QString, QString, QString, QString, QString, QString>([&](const QString& a0, const QString& a1, const QString& a2, const QString& a3, const QString& a4, const QString& a5) {
        return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] { return self->arg(a0, a1, a2, a3, a4, a5); });
    }, Par0, Par1, Par2, Par3, Par4, Par5);
}

RKW_MEMBER(QString_arg_9)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QString, QString, QString, QString, QString, QString, QString>([&](const QString& a0, const QString& a1, const QString& a2, const QString& a3, const QString& a4, const QString& a5, const QString& a6) {
        return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] { return self->arg(a0, a1, a2, a3, a4, a5, a6); });
    }, Par0, Par1, Par2, Par3, Par4, Par5, Par6);
}

RKW_MEMBER(QString_arg_2)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QString, QString, QString, QString, QString, QString, QString, QString>([&](const QString& a0, const QString& a1, const QString& a2, const QString& a3, const QString& a4, const QString& a5, const QString& a6, const QString& a7) {
        return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] { return self->arg(a0, a1, a2, a3, a4, a5, a6, a7); });
    }, Par0, Par1, Par2, Par3, Par4, Par5, Par6, Par7);
}

RKW_MEMBER(QString_arg_8)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QString, QString, QString, QString, QString, QString, QString, QString, QString>([&](const QString& a0, const QString& a1, const QString& a2, const QString& a3, const QString& a4, const QString& a5, const QString& a6, const QString& a7, const QString& a8) {
        return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] { return self->arg(a0, a1, a2, a3, a4, a5, a6, a7, a8); });
    }, Par0, Par1, Par2, Par3, Par4, Par5, Par6, Par7, Par8);
}

// section with the flags read from their object.

RKW_MEMBER(QString_section)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QChar, QString::SectionFlags>([&](const QChar& sep, const QString::SectionFlags& flags) {
        return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] { return self->section(sep, Par1, Par2, flags); });
    }, Par0, Par3);
}

RKW_MEMBER(QString_section_2)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QString, QString::SectionFlags>([&](const QString& sep, const QString::SectionFlags& flags) {
        return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] { return self->section(sep, Par1, Par2, flags); });
    }, Par0, Par3);
}

RKW_MEMBER(QString_section_3)
{
    const QString* self = static_cast<const QString*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QRegExp, QString::SectionFlags>([&](const QRegExp& sep, const QString::SectionFlags& flags) {
        return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] { return self->section(sep, Par1, Par2, flags); });
    }, Par0, Par3);
}
