// Byte arrays: the members of the text family whose bodies are written by hand.
#include "generated/bodies_text.h"

RKW_MEMBER(QByteArray_isDetached)
{
    return rkw::ReadValue<QByteArray>(m_pInstance, RetPar, [](const QByteArray& s) { return s.isDetached(); });
}

// Raw pointers into the bytes; the non-const forms detach first.

RKW_MEMBER(QByteArray_operator_char_const__ASTERIX)
{
    auto* self = rkw::Wrapped<QByteArray>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::StoreRaw(RetPar, static_cast<const char*>(*self));
    return S_OK;
}

RKW_MEMBER(QByteArray_operator_void_const__ASTERIX)
{
    auto* self = rkw::Wrapped<QByteArray>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::StoreRaw(RetPar, static_cast<const void*>(*self));
    return S_OK;
}

RKW_MEMBER(QByteArray_fromRawData)
{
    if (!RetPar) return E_POINTER;
    if (!Par0 && Par1 > 0) return E_POINTER;
    return rkw::BoxCopy<QByteArray>(m_pManager, u"QByteArray", RetPar,
                                    [&] { return QByteArray::fromRawData(reinterpret_cast<const char*>(Par0), Par1); });
}
