// String editing and construction: the members of the text family whose bodies are written by hand.
#include "generated/bodies_text.h"

// The editing members box a copy of the string in its new state.

RKW_MEMBER(QString_push_front)
{
    auto* self = rkw::Wrapped<QString>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QString>([&](QString& text) {
        self->insert(0, text.constData(), text.size());
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QString_prepend_3)
{
    auto* self = rkw::Wrapped<QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QString>([&](QString& text) {
        return rkw::EditAndBox(*self, m_pManager, u"QString", RetPar, [&](QString& s) { s.insert(0, text.constData(), text.size()); });
    }, Par0);
}

RKW_MEMBER(QString_insert_4)
{
    auto* self = rkw::Wrapped<QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QString>([&](QString& text) {
        if (!rkw::InsertionFits(Par0, text.size())) return E_INVALIDARG;
        return rkw::EditAndBox(*self, m_pManager, u"QString", RetPar, [&](QString& s) { s.insert(Par0, text.constData(), text.size()); });
    }, Par1);
}

// A byte of C-string text is a Latin-1 character.

RKW_MEMBER(QString_replace)
{
    auto* self = rkw::Wrapped<QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QString>([&](QString& after) {
        return rkw::EditAndBox(*self, m_pManager, u"QString", RetPar, [&](QString& s) { s.replace(QLatin1Char(static_cast<char>(Par0)), after, rkw::Arg<Qt::CaseSensitivity>(Par2)); });
    }, Par1);
}

// Characters from a "QChar" pointer: a missing pointer with characters to read is refused.

RKW_MEMBER(QString_insert_2)
{
    auto* self = rkw::Wrapped<QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QChar*>([&](QChar* chars) {
        if (!chars && Par2 > 0) return E_POINTER;
        if (!rkw::InsertionFits(Par0, Par2)) return E_INVALIDARG;
        return rkw::EditAndBox(*self, m_pManager, u"QString", RetPar, [&](QString& s) { s.insert(Par0, chars, Par2); });
    }, Par1);
}

RKW_MEMBER(QString_replace_5)
{
    auto* self = rkw::Wrapped<QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QChar*>([&](QChar* chars) {
        if (!chars && Par3 > 0) return E_POINTER;
        return rkw::EditAndBox(*self, m_pManager, u"QString", RetPar, [&](QString& s) { s.replace(Par0, Par1, chars, Par3); });
    }, Par2);
}

RKW_MEMBER(QString_setUnicode)
{
    auto* self = rkw::Wrapped<QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    if (Par1 < 0) return E_INVALIDARG;
    return rkw::WithObjects<QChar*>([&](QChar* chars) {
        if (!chars && Par1 > 0) return E_POINTER;
        return rkw::EditAndBox(*self, m_pManager, u"QString", RetPar, [&](QString& s) { s.setUnicode(chars, Par1); });
    }, Par0);
}

RKW_MEMBER(QString_setUtf16)
{
    auto* self = rkw::Wrapped<QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    if (Par1 < 0) return E_INVALIDARG;
    if (!Par0 && Par1 > 0) return E_POINTER;
    if (!rkw::ReadableArray(Par0, Par1, sizeof(*Par0))) return E_INVALIDARG;
    return rkw::EditAndBox(*self, m_pManager, u"QString", RetPar, [&](QString& s) { s.setUnicode(reinterpret_cast<const QChar*>(Par0), Par1); });
}

RKW_MEMBER(QString_fromRawData)
{
    if (!RetPar) return E_POINTER;
    return rkw::WithObjects<QChar*>([&](QChar* chars) {
        if (!chars && Par1 > 0) return E_POINTER;
        return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] { return QString::fromRawData(chars, Par1); });
    }, Par0);
}

// C formats: the literal text is Latin-1, as Qt 4 read it. sprintf has no arguments to give, so a format
// that would read one is refused; vsprintf takes the caller's argument list, which a format with conversions
// needs.

RKW_MEMBER(QString_sprintf)
{
    auto* self = rkw::Wrapped<QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    const char* format = reinterpret_cast<const char*>(Par0);
    if (rkw::FormatTakesArguments(format)) return E_INVALIDARG;
    const QByteArray text = rkw::Latin1Format(format);
    return rkw::EditAndBox(*self, m_pManager, u"QString", RetPar, [&](QString& s) { s.sprintf(text.constData()); });
}

RKW_MEMBER(QString_vsprintf)
{
    auto* self = rkw::Wrapped<QString>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    const char* format = reinterpret_cast<const char*>(Par0);
    if (!Par1 && rkw::FormatTakesArguments(format)) return E_POINTER;
    const QByteArray text = rkw::Latin1Format(format);
    return rkw::EditAndBox(*self, m_pManager, u"QString", RetPar, [&](QString& s) {
        s.vsprintf(text.constData(), reinterpret_cast<std::decay_t<va_list>>(Par1));
    });
}
