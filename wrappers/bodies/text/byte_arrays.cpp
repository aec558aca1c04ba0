// Byte arrays: the members of the text family whose bodies are written by hand.
#include "generated/bodies_text.h"

RKW_MEMBER(QByteArray_capacity)
{
    return rkw::ReadValue<QByteArray>(m_pInstance, RetPar, [](const QByteArray& s) { return s.capacity(); });
}

RKW_MEMBER(QByteArray_count)
{
    return rkw::ReadValue<QByteArray>(m_pInstance, RetPar, [](const QByteArray& s) { return s.size(); });
}

RKW_MEMBER(QByteArray_isEmpty)
{
    return rkw::ReadValue<QByteArray>(m_pInstance, RetPar, [](const QByteArray& s) { return s.isEmpty(); });
}

RKW_MEMBER(QByteArray_isDetached)
{
    return rkw::ReadValue<QByteArray>(m_pInstance, RetPar, [](const QByteArray& s) { return s.isDetached(); });
}

// Raw pointers into the bytes; the non-const forms detach first.

RKW_MEMBER(QByteArray_begin)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreRaw(RetPar, self->begin());
    return S_OK;
}

RKW_MEMBER(QByteArray_begin_2)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreRaw(RetPar, self->begin());
    return S_OK;
}

RKW_MEMBER(QByteArray_data)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreRaw(RetPar, self->data());
    return S_OK;
}

RKW_MEMBER(QByteArray_data_2)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreRaw(RetPar, self->data());
    return S_OK;
}

RKW_MEMBER(QByteArray_end)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreRaw(RetPar, self->end());
    return S_OK;
}

RKW_MEMBER(QByteArray_end_2)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreRaw(RetPar, self->end());
    return S_OK;
}

RKW_MEMBER(QByteArray_constBegin)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreRaw(RetPar, self->constBegin());
    return S_OK;
}

RKW_MEMBER(QByteArray_constData)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreRaw(RetPar, self->constData());
    return S_OK;
}

RKW_MEMBER(QByteArray_constEnd)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreRaw(RetPar, self->constEnd());
    return S_OK;
}

RKW_MEMBER(QByteArray_operator_char_const__ASTERIX)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreRaw(RetPar, static_cast<const char*>(*self));
    return S_OK;
}

RKW_MEMBER(QByteArray_operator_void_const__ASTERIX)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreRaw(RetPar, static_cast<const void*>(*self));
    return S_OK;
}

RKW_MEMBER(QByteArray_contains)
{
    const QByteArray* self = static_cast<const QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QByteArray>([&](QByteArray& bytes) {
        rkw::StoreValue(RetPar, self->contains(bytes));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QByteArray_contains_2)
{
    return rkw::ReadValue<QByteArray>(m_pInstance, RetPar, [&](const QByteArray& s) { return s.contains(reinterpret_cast<const char*>(Par0)); });
}

RKW_MEMBER(QByteArray_contains_3)
{
    return rkw::ReadValue<QByteArray>(m_pInstance, RetPar, [&](const QByteArray& s) { return s.contains(static_cast<char>(Par0)); });
}

RKW_MEMBER(QByteArray_push_back)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QByteArray>([&](QByteArray& bytes) {
        self->append(bytes);
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QByteArray_push_back_2)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self) return E_POINTER;
    self->append(static_cast<char>(Par0));
    return S_OK;
}

RKW_MEMBER(QByteArray_push_back_3)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self) return E_POINTER;
    self->append(reinterpret_cast<const char*>(Par0));
    return S_OK;
}

RKW_MEMBER(QByteArray_push_front)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self) return E_POINTER;
    self->prepend(static_cast<char>(Par0));
    return S_OK;
}

RKW_MEMBER(QByteArray_push_front_2)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self) return E_POINTER;
    self->prepend(reinterpret_cast<const char*>(Par0));
    return S_OK;
}

RKW_MEMBER(QByteArray_push_front_3)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QByteArray>([&](QByteArray& bytes) {
        self->prepend(bytes);
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QByteArray_operator_PLUS_ASSIGMENT_2)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::EditAndBox(*self, m_pManager, u"QByteArray", RetPar, [&](QByteArray& s) { s.append(reinterpret_cast<const char*>(Par0)); });
}

RKW_MEMBER(QByteArray_operator_PLUS_ASSIGMENT_3)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::EditAndBox(*self, m_pManager, u"QByteArray", RetPar, [&](QByteArray& s) { s.append(static_cast<char>(Par0)); });
}

RKW_MEMBER(QByteArray_operator_PLUS_ASSIGMENT_4)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::WithObjects<QByteArray>([&](QByteArray& bytes) {
        return rkw::EditAndBox(*self, m_pManager, u"QByteArray", RetPar, [&](QByteArray& s) { s.append(bytes); });
    }, Par0);
}

RKW_MEMBER(QByteArray_setNum)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    if (!rkw::IsNumberBase(Par1)) return E_INVALIDARG;
    return rkw::EditAndBox(*self, m_pManager, u"QByteArray", RetPar, [&](QByteArray& s) { s.setNum(static_cast<qlonglong>(Par0), Par1); });
}

RKW_MEMBER(QByteArray_setNum_2)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    if (!rkw::IsNumberBase(Par1)) return E_INVALIDARG;
    return rkw::EditAndBox(*self, m_pManager, u"QByteArray", RetPar, [&](QByteArray& s) { s.setNum(static_cast<qulonglong>(Par0), Par1); });
}

RKW_MEMBER(QByteArray_setNum_3)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    if (!rkw::PrecisionFits(Par2)) return E_INVALIDARG;
    return rkw::EditAndBox(*self, m_pManager, u"QByteArray", RetPar, [&](QByteArray& s) { s.setNum(static_cast<double>(Par0), static_cast<char>(Par1), Par2); });
}

RKW_MEMBER(QByteArray_setNum_4)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    if (!rkw::IsNumberBase(Par1)) return E_INVALIDARG;
    return rkw::EditAndBox(*self, m_pManager, u"QByteArray", RetPar, [&](QByteArray& s) { s.setNum(static_cast<qulonglong>(Par0), Par1); });
}

RKW_MEMBER(QByteArray_setNum_5)
{
    QByteArray* self = static_cast<QByteArray*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    if (!rkw::IsNumberBase(Par1)) return E_INVALIDARG;
    return rkw::EditAndBox(*self, m_pManager, u"QByteArray", RetPar, [&](QByteArray& s) { s.setNum(static_cast<qlonglong>(Par0), Par1); });
}

RKW_MEMBER(QByteArray_fromRawData)
{
    if (!RetPar) return E_POINTER;
    if (!Par0 && Par1 > 0) return E_POINTER;
    return rkw::BoxCopy<QByteArray>(m_pManager, u"QByteArray", RetPar,
                                    [&] { return QByteArray::fromRawData(reinterpret_cast<const char*>(Par0), Par1); });
}
