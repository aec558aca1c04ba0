// Palettes: the members of the paint family whose bodies are written by hand. The current colour group and
// the resolve mask share one packed word, of which each member reads or writes its own bits only.
#include "generated/bodies_paint.h"

RKW_MEMBER(QPalette_currentColorGroup)
{
    auto* self = rkw::Wrapped<QPalette>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    *RetPar = static_cast<LONG>(rkw::PaletteWord(*self).group());
    return S_OK;
}

// Keeps the low 4 bits, as the bit field does: 18 stores group 2.
RKW_MEMBER(QPalette_setCurrentColorGroup)
{
    auto* self = rkw::Wrapped<QPalette>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::PaletteWord(*self).setGroup(static_cast<quint32>(Par0));
    return S_OK;
}

RKW_MEMBER(QPalette_resolve)
{
    auto* self = rkw::Wrapped<QPalette>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    *RetPar = rkw::PaletteWord(*self).resolveMask();
    return S_OK;
}

// Keeps the low 28 bits of the mask.
RKW_MEMBER(QPalette_resolve_2)
{
    auto* self = rkw::Wrapped<QPalette>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::PaletteWord(*self).setResolveMask(Par0);
    return S_OK;
}
