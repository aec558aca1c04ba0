// Points, sizes, lines and rectangles: the members of the core family whose bodies are written by hand.
#include "generated/bodies_core.h"

// Qt 4 took only an all-zero bit pattern as a null coordinate, so -0.0 is not null here.
RKW_MEMBER(QPointF_isNull)
{
    auto* self = rkw::Wrapped<QPointF>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    auto zero = [](double value) { return value == 0.0 && !std::signbit(value); };
    rkw::StoreValue(RetPar, zero(self->x()) && zero(self->y()));
    return S_OK;
}

RKW_MEMBER(QSizeF_isNull)
{
    auto* self = rkw::Wrapped<QSizeF>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    auto zero = [](double value) { return value == 0.0 && !std::signbit(value); };
    rkw::StoreValue(RetPar, zero(self->width()) && zero(self->height()));
    return S_OK;
}

// Scaling and dividing round the coordinates to int: a result beyond the int range, or a divisor of zero,
// is refused before anything changes. A size's divisor must not be nearly zero, as Qt itself requires.
RKW_MEMBER(QPoint_operator_ASTERIX_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QPoint>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    if (!rkw::RoundsToInt(self->x() * Par0) || !rkw::RoundsToInt(self->y() * Par0)) return DISP_E_OVERFLOW;
    return rkw::BoxCopy<QPoint>(m_pManager, u"QPoint", RetPar, [&]() -> decltype(auto) { return *self *= Par0; });
}

RKW_MEMBER(QPoint_operator_SLASH_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QPoint>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    if (Par0 == 0.0) return DISP_E_DIVBYZERO;
    if (!rkw::RoundsToInt(self->x() / Par0) || !rkw::RoundsToInt(self->y() / Par0)) return DISP_E_OVERFLOW;
    return rkw::BoxCopy<QPoint>(m_pManager, u"QPoint", RetPar, [&]() -> decltype(auto) { return *self /= Par0; });
}

RKW_MEMBER(QSize_operator_ASTERIX_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QSize>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    if (!rkw::RoundsToInt(self->width() * Par0) || !rkw::RoundsToInt(self->height() * Par0))
        return DISP_E_OVERFLOW;
    return rkw::BoxCopy<QSize>(m_pManager, u"QSize", RetPar, [&]() -> decltype(auto) { return *self *= Par0; });
}

RKW_MEMBER(QSize_operator_SLASH_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QSize>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    if (qFuzzyIsNull(Par0)) return DISP_E_DIVBYZERO;
    if (!rkw::RoundsToInt(self->width() / Par0) || !rkw::RoundsToInt(self->height() / Par0))
        return DISP_E_OVERFLOW;
    return rkw::BoxCopy<QSize>(m_pManager, u"QSize", RetPar, [&]() -> decltype(auto) { return *self /= Par0; });
}

RKW_MEMBER(QSizeF_operator_SLASH_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QSizeF>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    if (qFuzzyIsNull(Par0)) return DISP_E_DIVBYZERO;
    return rkw::BoxCopy<QSizeF>(m_pManager, u"QSizeF", RetPar, [&]() -> decltype(auto) { return *self /= Par0; });
}

// The conversions to the integer forms round each coordinate; one beyond the int range is refused.
RKW_MEMBER(QPointF_toPoint)
{
    auto* self = rkw::Wrapped<QPointF>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    if (!rkw::RoundsToInt(self->x()) || !rkw::RoundsToInt(self->y())) return DISP_E_OVERFLOW;
    return rkw::BoxCopy<QPoint>(m_pManager, u"QPoint", RetPar, [&]() { return self->toPoint(); });
}

RKW_MEMBER(QSizeF_toSize)
{
    auto* self = rkw::Wrapped<QSizeF>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    if (!rkw::RoundsToInt(self->width()) || !rkw::RoundsToInt(self->height())) return DISP_E_OVERFLOW;
    return rkw::BoxCopy<QSize>(m_pManager, u"QSize", RetPar, [&]() { return self->toSize(); });
}

RKW_MEMBER(QLineF_toLine)
{
    auto* self = rkw::Wrapped<QLineF>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    for (double part : {self->x1(), self->y1(), self->x2(), self->y2()})
        if (!rkw::RoundsToInt(part)) return DISP_E_OVERFLOW;
    return rkw::BoxCopy<QLine>(m_pManager, u"QLine", RetPar, [&]() { return self->toLine(); });
}

// The covering integer rectangle: Qt takes the outer edges and then their distances as the size, so the
// edges and the size must all fit an int.
RKW_MEMBER(QRectF_toAlignedRect)
{
    auto* self = rkw::Wrapped<QRectF>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    const double left = std::floor(self->x()), top = std::floor(self->y());
    const double right = std::ceil(self->x() + self->width()), bottom = std::ceil(self->y() + self->height());
    for (double part : {left, top, right, bottom, right - left, bottom - top})
        if (!rkw::RoundsToInt(part)) return DISP_E_OVERFLOW;
    return rkw::BoxCopy<QRect>(m_pManager, u"QRect", RetPar, [&]() { return self->toAlignedRect(); });
}

// Qt 4 rounded the position and the size; Qt 5 rounds the edges, which can give a wider rectangle.
RKW_MEMBER(QRectF_toRect)
{
    auto* self = rkw::Wrapped<QRectF>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    const double parts[] = {self->x(), self->y(), self->width(), self->height()};
    for (double part : parts)
        if (!rkw::RoundsToInt(part)) return DISP_E_OVERFLOW;
    const qint64 x = qRound(parts[0]), y = qRound(parts[1]);
    const qint64 right = x + qRound(parts[2]) - 1, bottom = y + qRound(parts[3]) - 1;
    if (right < INT_MIN || right > INT_MAX || bottom < INT_MIN || bottom > INT_MAX) return DISP_E_OVERFLOW;
    return rkw::BoxCopy<QRect>(m_pManager, u"QRect", RetPar, [&]() {
        return QRect(QPoint(int(x), int(y)), QPoint(int(right), int(bottom)));
    });
}

RKW_MEMBER(QRect_contains)
{
    return rkw::ReadValue<QRect>(m_pInstance, RetPar, [&](QRect& self) {
        return self.QRect::contains(QPoint(Par0, Par1), false);
    });
}

// Qt writes through all four pointers without a test: a missing one is refused before anything is written.
RKW_MEMBER(QRect_getCoords)
{
    auto* self = rkw::Wrapped<QRect>(m_pInstance, Par0, Par1, Par2, Par3);
    if (!self) return E_POINTER;
    self->getCoords(Par0, Par1, Par2, Par3);
    return S_OK;
}

RKW_MEMBER(QRect_getRect)
{
    auto* self = rkw::Wrapped<QRect>(m_pInstance, Par0, Par1, Par2, Par3);
    if (!self) return E_POINTER;
    self->getRect(Par0, Par1, Par2, Par3);
    return S_OK;
}

RKW_MEMBER(QRectF_getCoords)
{
    auto* self = rkw::Wrapped<QRectF>(m_pInstance, Par0, Par1, Par2, Par3);
    if (!self) return E_POINTER;
    self->getCoords(Par0, Par1, Par2, Par3);
    return S_OK;
}

RKW_MEMBER(QRectF_getRect)
{
    auto* self = rkw::Wrapped<QRectF>(m_pInstance, Par0, Par1, Par2, Par3);
    if (!self) return E_POINTER;
    self->getRect(Par0, Par1, Par2, Par3);
    return S_OK;
}
