// Vectors of numbers and of pointers: the members of the core family whose bodies are written by hand.
#include "generated/bodies_core.h"

// A negative size would leave a vector with a negative element count.
RKW_MEMBER(QVector_int__resize)
{
    // Wrapped gives the instance as the vector, or null, which becomes E_POINTER. The size check
    // comes before resize, so a refused call leaves the vector untouched. Growing adds
    // default-constructed elements: a size-2 vector resized to 4 gains two zeros.
    auto* self = rkw::Wrapped<QVector<int>>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par0 < 0) return E_INVALIDARG;
    self->resize(Par0);
    return S_OK;
}

// The pointer-element vectors below repeat the same checks. Growing one adds null pointers, and
// shrinking drops pointers without destroying what they point to.
RKW_MEMBER(QVector_QObjectUserData____resize)
{
    auto* self = rkw::Wrapped<QVector<QObjectUserData*>>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par0 < 0) return E_INVALIDARG;
    self->resize(Par0);
    return S_OK;
}

RKW_MEMBER(QVector_char____resize)
{
    auto* self = rkw::Wrapped<QVector<char*>>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par0 < 0) return E_INVALIDARG;
    self->resize(Par0);
    return S_OK;
}

RKW_MEMBER(QVector_char_const____resize)
{
    auto* self = rkw::Wrapped<QVector<const char*>>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par0 < 0) return E_INVALIDARG;
    self->resize(Par0);
    return S_OK;
}

RKW_MEMBER(QVector_unsigned_long__resize)
{
    auto* self = rkw::Wrapped<QVector<unsigned long>>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par0 < 0) return E_INVALIDARG;
    self->resize(Par0);
    return S_OK;
}

RKW_MEMBER(QVector_unsigned_short____resize)
{
    auto* self = rkw::Wrapped<QVector<unsigned short*>>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par0 < 0) return E_INVALIDARG;
    self->resize(Par0);
    return S_OK;
}

RKW_MEMBER(QVector_unsigned_int__resize)
{
    auto* self = rkw::Wrapped<QVector<unsigned int>>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par0 < 0) return E_INVALIDARG;
    self->resize(Par0);
    return S_OK;
}

RKW_MEMBER(QVector_QEventLoop____resize)
{
    auto* self = rkw::Wrapped<QVector<QEventLoop*>>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par0 < 0) return E_INVALIDARG;
    self->resize(Par0);
    return S_OK;
}

// Assigns a new empty vector rather than calling clear, so the allocation goes together with the
// elements.
RKW_MEMBER(QVector_int__clear)
{
    auto* self = rkw::Wrapped<QVector<int>>(m_pInstance);
    if (!self) return E_POINTER;
    *self = QVector<int>();
    return S_OK;
}

// The element is a native unsigned long, wider than the caller's 32-bit value.
RKW_MEMBER(QVector_unsigned_long__fill)
{
    // Par0 and RetPar are passed to Wrapped along with the instance, and *Par0 is read only after
    // a non-null result.
    auto* self = rkw::Wrapped<QVector<unsigned long>>(m_pInstance, Par0, RetPar);
    if (!self) return E_POINTER;
    // Copying into an unsigned long widens the caller's value. fill(value, Par1) sets every
    // element, resizing first unless Par1 is -1. The lambda returns the reference fill gives back,
    // and the box holds a copy of the filled vector.
    const unsigned long value = *Par0;
    return rkw::BoxCopy<QVector<unsigned long>>(m_pManager, u"QVector<unsigned long>", RetPar,
                                                [&]() -> decltype(auto) { return self->fill(value, Par1); });
}

// Par0 is an element slot of this vector or its end; Par2 points to the pointer to insert.
RKW_MEMBER(QVector_void____insert)
{
    auto* self = rkw::Wrapped<QVector<void*>>(m_pInstance, Par2, RetPar);
    if (!self) return E_POINTER;
    // The position is checked as an empty span of itself between constBegin and constEnd, so the
    // end counts as an insertion point. The count is checked against the current size before
    // anything is inserted.
    if (!rkw::WithinRange(self->constBegin(), self->constEnd(), Par0, Par0)) return DISP_E_BADINDEX;
    if (!rkw::RoomFor(self->size(), Par1)) return E_INVALIDARG;
    *RetPar = self->insert(Par0, Par1, *Par2);
    return S_OK;
}

RKW_MEMBER(QVector_void____remove)
{
    auto* self = rkw::Wrapped<QVector<void*>>(m_pInstance);
    if (!self) return E_POINTER;
    // A span of one element at Par0 must lie within the size: for a size of 3, index 3 gives
    // DISP_E_BADINDEX, as does any index on an empty vector.
    if (!rkw::SpanWithin(self->size(), Par0, 1)) return DISP_E_BADINDEX;
    self->remove(Par0);
    return S_OK;
}

RKW_MEMBER(QVector_QPersistentModelIndexData____remove)
{
    // Removing drops only the pointer from the vector; the object it points to is not destroyed.
    auto* self = rkw::Wrapped<QVector<QPersistentModelIndexData*>>(m_pInstance);
    if (!self) return E_POINTER;
    if (!rkw::SpanWithin(self->size(), Par0, 1)) return DISP_E_BADINDEX;
    self->remove(Par0);
    return S_OK;
}

RKW_MEMBER(QVector_QThread____remove)
{
    auto* self = rkw::Wrapped<QVector<QThread*>>(m_pInstance);
    if (!self) return E_POINTER;
    if (!rkw::SpanWithin(self->size(), Par0, 1)) return DISP_E_BADINDEX;
    self->remove(Par0);
    return S_OK;
}
