// Painters and paint engines: the members of the paint family whose bodies are written by hand.
#include "generated/bodies_paint.h"

// Qt dereferences the device it takes its pen, background and font from: a widget must be given.
RKW_MEMBER(QPainter_initFrom)
{
    auto* self = rkw::Wrapped<QPainter>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<const QWidget>(
        [&](const QWidget& widget) {
            self->initFrom(&widget);
            return S_OK;
        },
        Par0);
}

// The position arrives as an integer point; Qt's overload with text flags and padding takes it as QPointF.
RKW_MEMBER(QPainter_drawText_4)
{
    auto* self = rkw::Wrapped<QPainter>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<const QPoint, const QString>(
        [&](const QPoint& position, const QString& text) {
            self->drawText(QPointF(position), text, Par2, Par3);
            return S_OK;
        },
        Par0, Par1);
}

// Works on the four numbers alone, so a box over no engine serves as well. A size of INT_MIN, or a
// coordinate moved past the int range, has no int to give: DISP_E_OVERFLOW, and nothing is written.
RKW_MEMBER(QPaintEngine_fix_neg_rect)
{
    if (!Par0 || !Par1 || !Par2 || !Par3) return E_POINTER;
    long long x = *Par0, y = *Par1, w = *Par2, h = *Par3;
    if (w < 0) {
        w = -w;
        x -= w - 1;
    }
    if (h < 0) {
        h = -h;
        y -= h - 1;
    }
    for (long long value : {x, y, w, h})
        if (value < INT_MIN || value > INT_MAX) return DISP_E_OVERFLOW;
    *Par0 = static_cast<INT>(x), *Par1 = static_cast<INT>(y), *Par2 = static_cast<INT>(w), *Par3 = static_cast<INT>(h);
    return S_OK;
}
