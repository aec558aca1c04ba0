// Bit arrays: the members of the text family whose bodies are written by hand.
#include "generated/bodies_text.h"

// The bit count is eight times the byte count less the first byte, as Qt's inline size() computes it. The
// indexing members refuse an index outside the bits: Qt would read, or hand out a reference to, memory
// beyond the array.

RKW_MEMBER(QBitArray_size)
{
    return rkw::ReadValue<QBitArray>(m_pInstance, RetPar, [](const QBitArray& b) { return b.size(); });
}

RKW_MEMBER(QBitArray_count_2)
{
    return rkw::ReadValue<QBitArray>(m_pInstance, RetPar, [](const QBitArray& b) { return b.size(); });
}

RKW_MEMBER(QBitArray_isEmpty)
{
    return rkw::ReadValue<QBitArray>(m_pInstance, RetPar, [](const QBitArray& b) { return b.isEmpty(); });
}

RKW_MEMBER(QBitArray_isDetached)
{
    return rkw::ReadValue<QBitArray>(m_pInstance, RetPar, [](const QBitArray& b) { return b.isDetached(); });
}

RKW_MEMBER(QBitArray_truncate)
{
    auto* self = rkw::Wrapped<QBitArray>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par0 < 0) return E_INVALIDARG;  // a negative size would leave a bit count below zero
    if (Par0 < self->size()) self->resize(Par0);
    return S_OK;
}

RKW_MEMBER(QBitArray_DTOR_QBitArray)
{
    auto* self = rkw::Wrapped<QBitArray>(m_pInstance);
    if (!self) return E_POINTER;
    self->~QBitArray();
    return S_OK;
}

RKW_MEMBER(QBitArray_operator_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QBitArray>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QBitArray>([&](const QBitArray& other) {
        return rkw::BoxCopy<QBitArray>(m_pManager, u"QBitArray", RetPar, [&]() -> QBitArray& { return *self = other; });
    }, Par0);
}

// Single bits: an index outside the array reads and writes nothing (QBitArray itself does not check).

RKW_MEMBER(QBitArray_operator_INDEXING)
{
    if (!RetPar) return E_POINTER;
    return rkw::WithBit(m_pInstance, Par0, [&](QBitArray& b) { return *RetPar = b.testBit(Par0) ? 1 : 0, S_OK; });
}

RKW_MEMBER(QBitArray_operator_INDEXING_3)
{
    if (!RetPar) return E_POINTER;
    const int index = static_cast<int>(Par0);
    return rkw::WithBit(m_pInstance, index, [&](QBitArray& b) { return *RetPar = b.testBit(index) ? 1 : 0, S_OK; });
}

RKW_MEMBER(QBitArray_at)
{
    if (!RetPar) return E_POINTER;
    return rkw::WithBit(m_pInstance, Par0, [&](QBitArray& b) { return *RetPar = b.at(Par0) ? 1 : 0, S_OK; });
}

RKW_MEMBER(QBitArray_testBit)
{
    if (!RetPar) return E_POINTER;
    return rkw::WithBit(m_pInstance, Par0, [&](QBitArray& b) { return *RetPar = b.testBit(Par0) ? 1 : 0, S_OK; });
}

RKW_MEMBER(QBitArray_toggleBit)
{
    if (!RetPar) return E_POINTER;
    return rkw::WithBit(m_pInstance, Par0, [&](QBitArray& b) { return *RetPar = b.toggleBit(Par0) ? 1 : 0, S_OK; });
}

RKW_MEMBER(QBitArray_setBit)
{
    return rkw::WithBit(m_pInstance, Par0, [&](QBitArray& b) { return b.setBit(Par0, Par1 != 0), S_OK; });
}

RKW_MEMBER(QBitArray_setBit_2)
{
    return rkw::WithBit(m_pInstance, Par0, [&](QBitArray& b) { return b.setBit(Par0), S_OK; });
}

RKW_MEMBER(QBitArray_clearBit)
{
    return rkw::WithBit(m_pInstance, Par0, [&](QBitArray& b) { return b.clearBit(Par0), S_OK; });
}

// The references name the wrapped bit array itself; making one changes nothing.

RKW_MEMBER(QBitArray_operator_INDEXING_2)
{
    if (!RetPar) return E_POINTER;
    const int index = static_cast<int>(Par0);
    return rkw::WithBit(m_pInstance, index, [&](QBitArray& b) {
        return rkw::BoxCopy<QBitRef>(m_pManager, u"QBitRef", RetPar, [&] { return b[index]; });
    });
}

RKW_MEMBER(QBitArray_operator_INDEXING_4)
{
    if (!RetPar) return E_POINTER;
    return rkw::WithBit(m_pInstance, Par0, [&](QBitArray& b) {
        return rkw::BoxCopy<QBitRef>(m_pManager, u"QBitRef", RetPar, [&] { return b[Par0]; });
    });
}

// Bits begin up to end: both must lie within the array, begin not past end.

RKW_MEMBER(QBitArray_fill)
{
    auto* self = rkw::Wrapped<QBitArray>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par1 < 0 || Par1 > Par2 || Par2 > self->size()) return DISP_E_BADINDEX;
    self->fill(Par0 != 0, Par1, Par2);
    return S_OK;
}

RKW_MEMBER(QBitRef_operator_bool)
{
    return rkw::ReadValue<QBitRef>(m_pInstance, RetPar, [](const QBitRef& r) { return static_cast<bool>(r); });
}
