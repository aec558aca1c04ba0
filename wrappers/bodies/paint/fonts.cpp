// Fonts: the members of the paint family whose bodies are written by hand. They compute Qt's inline
// accessors as Qt 4 did, and refuse the raw fonts that Qt 5 no longer has.
#include "generated/bodies_paint.h"

// Qt 4 took every weight above Normal (50) as bold; Qt 5's QFont::bold() starts above Medium (57).
RKW_MEMBER(QFont_bold)
{
    return rkw::ReadValue<QFont>(m_pInstance, RetPar, [](const QFont& f) { return f.weight() > QFont::Normal; });
}

RKW_MEMBER(QFontInfo_bold)
{
    return rkw::ReadValue<QFontInfo>(m_pInstance, RetPar, [](const QFontInfo& f) { return f.weight() > QFont::Normal; });
}

RKW_MEMBER(QFont_setBold)
{
    auto* self = rkw::Wrapped<QFont>(m_pInstance);
    if (!self) return E_POINTER;
    self->setWeight(Par0 ? QFont::Bold : QFont::Normal);
    return S_OK;
}

// Oblique counts as italic: anything but the normal style.
RKW_MEMBER(QFont_italic)
{
    return rkw::ReadValue<QFont>(m_pInstance, RetPar, [](const QFont& f) { return f.style() != QFont::StyleNormal; });
}

RKW_MEMBER(QFont_setItalic)
{
    auto* self = rkw::Wrapped<QFont>(m_pInstance);
    if (!self) return E_POINTER;
    self->setStyle(Par0 ? QFont::StyleItalic : QFont::StyleNormal);
    return S_OK;
}

RKW_MEMBER(QFont_resolve_2)
{
    return rkw::ReadValue<QFont>(m_pInstance, RetPar, [](const QFont& f) { return f.resolve(); });
}

RKW_MEMBER(QFont_resolve_3)
{
    auto* self = rkw::Wrapped<QFont>(m_pInstance);
    if (!self) return E_POINTER;
    self->resolve(Par0);
    return S_OK;
}

// A raw font named the window system's font directly; Qt 5 has none, so only "not raw" can be set.
RKW_MEMBER(QFont_setRawMode)
{
    auto* self = rkw::Wrapped<QFont>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par0) return E_NOTIMPL;
    self->setRawMode(false);
    return S_OK;
}
