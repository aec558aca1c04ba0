// Regular expressions and matchers: the members of the text family whose bodies are written by hand.
#include "generated/bodies_text.h"

// The searches record their match in the wrapped expression; the other members read it back.

RKW_MEMBER(QRegExp_matchedLength)
{
    return rkw::ReadValue<QRegExp>(m_pInstance, RetPar, [](const QRegExp& rx) { return rx.matchedLength(); });
}

RKW_MEMBER(QRegExp_pos)
{
    return rkw::ReadValue<QRegExp>(m_pInstance, RetPar, [&](const QRegExp& rx) { return rx.pos(Par0); });
}

RKW_MEMBER(QRegExp_cap)
{
    const QRegExp* self = static_cast<const QRegExp*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] { return self->cap(Par0); });
}

RKW_MEMBER(QRegExp_capturedTexts)
{
    const QRegExp* self = static_cast<const QRegExp*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxCopy<QStringList>(m_pManager, u"QStringList", RetPar, [&] { return self->capturedTexts(); });
}

RKW_MEMBER(QRegExp_exactMatch)
{
    const QRegExp* self = static_cast<const QRegExp*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QString>([&](const QString& text) {
        rkw::StoreValue(RetPar, self->exactMatch(text));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QRegExp_indexIn)
{
    const QRegExp* self = static_cast<const QRegExp*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QString>([&](const QString& text) {
        rkw::StoreValue(RetPar, self->indexIn(text, Par1, rkw::Arg<QRegExp::CaretMode>(Par2)));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QRegExp_lastIndexIn)
{
    const QRegExp* self = static_cast<const QRegExp*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QString>([&](const QString& text) {
        rkw::StoreValue(RetPar, self->lastIndexIn(text, Par1, rkw::Arg<QRegExp::CaretMode>(Par2)));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QRegExp_operator_ASSIGMENT)
{
    QRegExp* self = static_cast<QRegExp*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QRegExp>([&](const QRegExp& other) {
        return rkw::BoxCopy<QRegExp>(m_pManager, u"QRegExp", RetPar, [&]() -> QRegExp& { return *self = other; });
    }, Par0);
}

RKW_MEMBER(QStringMatcher_operator_ASSIGMENT)
{
    QStringMatcher* self = static_cast<QStringMatcher*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QStringMatcher>([&](const QStringMatcher& other) {
        return rkw::BoxCopy<QStringMatcher>(m_pManager, u"QStringMatcher", RetPar, [&]() -> QStringMatcher& { return *self = other; });
    }, Par0);
}

RKW_MEMBER(QByteArrayMatcher_operator_ASSIGMENT)
{
    QByteArrayMatcher* self = static_cast<QByteArrayMatcher*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QByteArrayMatcher>([&](const QByteArrayMatcher& other) {
        return rkw::BoxCopy<QByteArrayMatcher>(m_pManager, u"QByteArrayMatcher", RetPar, [&]() -> QByteArrayMatcher& { return *self = other; });
    }, Par0);
}

RKW_MEMBER(QStringMatcher_caseSensitivity)
{
    return rkw::ReadValue<QStringMatcher>(m_pInstance, RetPar, [](const QStringMatcher& m) { return m.caseSensitivity(); });
}
