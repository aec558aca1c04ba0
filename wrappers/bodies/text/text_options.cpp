// Text lengths and options: the members of the text family whose bodies are written by hand.
#include "generated/bodies_text.h"

RKW_MEMBER(QTextLength_rawValue)
{
    return rkw::ReadValue<QTextLength>(m_pInstance, RetPar, [](const QTextLength& l) { return l.rawValue(); });
}

RKW_MEMBER(QTextLength_type)
{
    return rkw::ReadValue<QTextLength>(m_pInstance, RetPar, [](const QTextLength& l) { return l.type(); });
}

RKW_MEMBER(QTextLength_value)
{
    // Par0 is the full length a percentage is taken of: a 50% length with Par0 = 300 gives 150,
    // and a fixed length ignores Par0.
    return rkw::ReadValue<QTextLength>(m_pInstance, RetPar, [&](const QTextLength& l) { return l.value(Par0); });
}

RKW_MEMBER(QTextLength_operator_QVariant)
{
    auto* self = rkw::Wrapped<const QTextLength>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    // The box holds a QVariant that carries the length itself, built from a copy of *self.
    return rkw::BoxCopy<QVariant>(m_pManager, u"QVariant", RetPar, [&] { return QVariant(*self); });
}

// The wrap mode and the text direction are bit fields of 4 and 2 bits: a value is cut to its low bits
// before it becomes the enumeration.

RKW_MEMBER(QTextOption_tabStop)
{
    // The getter and the setter both go through tabStopDistance, a qreal in Qt's own units.
    return rkw::ReadValue<QTextOption>(m_pInstance, RetPar, [](const QTextOption& o) { return o.tabStopDistance(); });
}

RKW_MEMBER(QTextOption_useDesignMetrics)
{
    return rkw::ReadValue<QTextOption>(m_pInstance, RetPar, [](const QTextOption& o) { return o.useDesignMetrics(); });
}

RKW_MEMBER(QTextOption_wrapMode)
{
    return rkw::ReadValue<QTextOption>(m_pInstance, RetPar, [](const QTextOption& o) { return o.wrapMode(); });
}

RKW_MEMBER(QTextOption_textDirection)
{
    return rkw::ReadValue<QTextOption>(m_pInstance, RetPar, [](const QTextOption& o) { return o.textDirection(); });
}

RKW_MEMBER(QTextOption_setTabStop)
{
    auto* self = rkw::Wrapped<QTextOption>(m_pInstance);
    if (!self) return E_POINTER;
    self->setTabStopDistance(Par0);
    return S_OK;
}

RKW_MEMBER(QTextOption_setUseDesignMetrics)
{
    auto* self = rkw::Wrapped<QTextOption>(m_pInstance);
    if (!self) return E_POINTER;
    self->setUseDesignMetrics(Par0 != 0);
    return S_OK;
}

RKW_MEMBER(QTextOption_setWrapMode)
{
    auto* self = rkw::Wrapped<QTextOption>(m_pInstance);
    if (!self) return E_POINTER;
    // Only the low four bits reach the enumeration: Par0 = 0x13 is stored as 3.
    self->setWrapMode(static_cast<QTextOption::WrapMode>(Par0 & 0xF));
    return S_OK;
}

RKW_MEMBER(QTextOption_setTextDirection)
{
    auto* self = rkw::Wrapped<QTextOption>(m_pInstance);
    if (!self) return E_POINTER;
    // Only the low two bits are kept: Par0 = 5 is stored as 1.
    self->setTextDirection(static_cast<Qt::LayoutDirection>(Par0 & 0x3));
    return S_OK;
}
