// Polygons: the members of the paint family whose bodies are written by hand, those that take their points
// from integer arrays, from a variable argument list or from another polygon. Each checks what Qt writes
// through without a check: a negative index or count, a size past the int range, a source range outside
// the source polygon, a missing or short array, and a variable argument list longer than the one pair passed.
#include "generated/bodies_paint.h"
#include "kernel.h"

namespace {

// The target range [index, index + count) that putPoints fills, growing the polygon as needed.
HRESULT CheckTarget(int index, int count)
{
    if (count < 0 || index > INT_MAX - count) return E_INVALIDARG;
    if (index < 0) return DISP_E_BADINDEX;
    return S_OK;
}

// The 2 x count coordinates that Qt reads from the host's array: the array must be there and readable to
// its end, since the host only gives where it starts.
HRESULT CheckCoordinates(const INT* points, int count)
{
    if (count > 0 && !points) return E_POINTER;
    if (count > 0 && IsBadReadPtr(points, 2 * sizeof(INT) * static_cast<size_t>(count))) return E_INVALIDARG;
    return S_OK;
}

}  // namespace

RKW_MEMBER(QPolygon_setPoints)
{
    auto* self = rkw::Wrapped<QPolygon>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par0 < 0) return E_INVALIDARG;
    if (HRESULT hr = CheckCoordinates(Par1, Par0); FAILED(hr)) return hr;
    self->setPoints(Par0, Par1);
    return S_OK;
}

// Qt's variadic form reads nPoints pairs; the interface passes exactly one.
RKW_MEMBER(QPolygon_setPoints_2)
{
    auto* self = rkw::Wrapped<QPolygon>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par0 != 1) return E_INVALIDARG;
    self->setPoints(1, Par1, Par2);
    return S_OK;
}

RKW_MEMBER(QPolygon_putPoints)
{
    auto* self = rkw::Wrapped<QPolygon>(m_pInstance);
    if (!self) return E_POINTER;
    if (HRESULT hr = CheckTarget(Par0, Par1); FAILED(hr)) return hr;
    if (HRESULT hr = CheckCoordinates(Par2, Par1); FAILED(hr)) return hr;
    self->putPoints(Par0, Par1, Par2);
    return S_OK;
}

RKW_MEMBER(QPolygon_putPoints_2)
{
    auto* self = rkw::Wrapped<QPolygon>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par1 != 1) return E_INVALIDARG;
    if (HRESULT hr = CheckTarget(Par0, 1); FAILED(hr)) return hr;
    self->putPoints(Par0, 1, Par2, Par3);
    return S_OK;
}

RKW_MEMBER(QPolygon_putPoints_3)
{
    auto* self = rkw::Wrapped<QPolygon>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<const QPolygon>(
        [&](const QPolygon& from) -> HRESULT {
            if (HRESULT hr = CheckTarget(Par0, Par1); FAILED(hr)) return hr;
            if (!rkw::SpanWithin(from.size(), Par3, Par1)) return DISP_E_BADINDEX;
            self->putPoints(Par0, Par1, from, Par3);
            return S_OK;
        },
        Par2);
}
