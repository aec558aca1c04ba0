// Positions in maps: the members of the core family whose bodies are written by hand.
#include "generated/bodies_core.h"

// The host reads an element or walks a container through these; a position that is on no entry (null, or
// the end) is refused with DISP_E_BADINDEX rather than read (wrappers/bodies/helpers/node_positions.h).

RKW_MEMBER(QMap_QString_QVariant__const_iterator_operator_ASTERIX)
{
    using W = QMap<QString,QVariant>::const_iterator;
    // The instance is cast without Wrapped: CheckEntry receives it with RetPar and the map node
    // kind, and any failure it reports is returned before the position is dereferenced.
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Map, self, RetPar); FAILED(hr)) return hr;
    // For a map position operator* yields the value, not the key, so this boxes the same QVariant
    // that the value member below does.
    return rkw::BoxCopy<QVariant>(m_pManager, u"QVariant", RetPar, [&]() -> decltype(auto) { return **self; });
}

RKW_MEMBER(QMap_QString_QVariant__const_iterator_operator_MINUS_MINUS)
{
    using W = QMap<QString,QVariant>::const_iterator;
    // The last argument is the step, -1 here and 1 for operator++; the string is the class the
    // resulting position is boxed as, the same name the other members of this iterator use.
    return rkw::StepPosition<W>(rkw::Nodes::Map, m_pInstance, m_pManager, u"QMap<QString,QVariant>::const_iterator", RetPar, -1);
}

RKW_MEMBER(QMap_QString_QVariant__const_iterator_key)
{
    using W = QMap<QString,QVariant>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Map, self, RetPar); FAILED(hr)) return hr;
    // key() gives a reference into the entry's node; the box is filled from it only after
    // CheckEntry has accepted the position.
    return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&]() -> decltype(auto) { return self->key(); });
}

RKW_MEMBER(QMap_QString_QVariant__const_iterator_operator_NOTEQUAL)
{
    using W = QMap<QString,QVariant>::const_iterator;
    // The last argument selects the test: false makes this inequality, so two positions on the
    // same node give false here, while the QMap<int,int> operator== passes true and gives true for
    // them.
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QMap_QString_QVariant__const_iterator_operator_PLUS_PLUS)
{
    using W = QMap<QString,QVariant>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Map, m_pInstance, m_pManager, u"QMap<QString,QVariant>::const_iterator", RetPar, 1);
}

RKW_MEMBER(QMap_QString_QVariant__const_iterator_value)
{
    using W = QMap<QString,QVariant>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Map, self, RetPar); FAILED(hr)) return hr;
    return rkw::BoxCopy<QVariant>(m_pManager, u"QVariant", RetPar, [&]() -> decltype(auto) { return self->value(); });
}

RKW_MEMBER(QMap_int_QVariant__const_iterator_key)
{
    using W = QMap<int,QVariant>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Map, self, RetPar); FAILED(hr)) return hr;
    // An int key needs no box: it is stored straight into RetPar once the position is known to
    // stand on an entry.
    rkw::StoreValue(RetPar, self->key());
    return S_OK;
}

RKW_MEMBER(QMap_int_QVariant__const_iterator_operator_NOTEQUAL)
{
    using W = QMap<int,QVariant>::const_iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QMap_int_QVariant__const_iterator_operator_PLUS_PLUS)
{
    using W = QMap<int,QVariant>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Map, m_pInstance, m_pManager, u"QMap<int,QVariant>::const_iterator", RetPar, 1);
}

RKW_MEMBER(QMap_int_QVariant__const_iterator_operator_MINUS_MINUS)
{
    using W = QMap<int,QVariant>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Map, m_pInstance, m_pManager, u"QMap<int,QVariant>::const_iterator", RetPar, -1);
}

RKW_MEMBER(QMap_int_QVariant__const_iterator_value)
{
    using W = QMap<int,QVariant>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Map, self, RetPar); FAILED(hr)) return hr;
    return rkw::BoxCopy<QVariant>(m_pManager, u"QVariant", RetPar, [&]() -> decltype(auto) { return self->value(); });
}

RKW_MEMBER(QMap_QString_QMap_QString_QVariant____const_iterator_const_iterator)
{
    using W = QMap<QString,QMap<QString,QVariant> >::const_iterator;
    // No CheckEntry runs here, so Wrapped refuses a null instance; the position is then
    // default-constructed over the box's memory and stands on no entry, so key and value reads on
    // it are refused.
    auto* self = rkw::Wrapped<W>(m_pInstance);
    if (!self) return E_POINTER;
    ::new (static_cast<void*>(self)) W();
    return S_OK;
}

RKW_MEMBER(QMap_QString_QMap_QString_QVariant____const_iterator_key)
{
    using W = QMap<QString,QMap<QString,QVariant> >::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Map, self, RetPar); FAILED(hr)) return hr;
    return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&]() -> decltype(auto) { return self->key(); });
}

RKW_MEMBER(QMap_QString_QMap_QString_QVariant____const_iterator_operator_NOTEQUAL)
{
    using W = QMap<QString,QMap<QString,QVariant> >::const_iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QMap_QString_QMap_QString_QVariant____const_iterator_operator_PLUS_PLUS)
{
    using W = QMap<QString,QMap<QString,QVariant> >::const_iterator;
    // The name keeps a space between the two closing brackets, the spelling the other nested
    // template names in these files use.
    return rkw::StepPosition<W>(rkw::Nodes::Map, m_pInstance, m_pManager, u"QMap<QString,QMap<QString,QVariant> >::const_iterator", RetPar, 1);
}

RKW_MEMBER(QMap_QString_QMap_QString_QVariant____const_iterator_value)
{
    using W = QMap<QString,QMap<QString,QVariant> >::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Map, self, RetPar); FAILED(hr)) return hr;
    // The value is a whole inner map; a copy of a QMap shares its data until one side changes, so
    // boxing it does not duplicate the inner entries.
    return rkw::BoxCopy<QMap<QString,QVariant>>(m_pManager, u"QMap<QString,QVariant>", RetPar, [&]() -> decltype(auto) { return self->value(); });
}

RKW_MEMBER(QMap_QString_QString__const_iterator_key)
{
    using W = QMap<QString,QString>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Map, self, RetPar); FAILED(hr)) return hr;
    return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&]() -> decltype(auto) { return self->key(); });
}

RKW_MEMBER(QMap_QString_QString__const_iterator_operator_NOTEQUAL)
{
    using W = QMap<QString,QString>::const_iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QMap_QString_QString__const_iterator_operator_PLUS_PLUS)
{
    using W = QMap<QString,QString>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Map, m_pInstance, m_pManager, u"QMap<QString,QString>::const_iterator", RetPar, 1);
}

RKW_MEMBER(QMap_int_int__iterator_key)
{
    using W = QMap<int,int>::iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Map, self, RetPar); FAILED(hr)) return hr;
    rkw::StoreRaw(RetPar, self->key());
    return S_OK;
}

RKW_MEMBER(QMap_int_int__iterator_operator_NOTEQUAL)
{
    using W = QMap<int,int>::iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QMap_int_int__iterator_operator_PLUS_PLUS)
{
    using W = QMap<int,int>::iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Map, m_pInstance, m_pManager, u"QMap<int,int>::iterator", RetPar, 1);
}

RKW_MEMBER(QMap_int_int__iterator_operator_EQUAL)
{
    using W = QMap<int,int>::iterator;
    // true selects equality: two positions on the same node give true, and the inequality member
    // gives false for them.
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, true);
}

RKW_MEMBER(QMap_int_int__iterator_value)
{
    using W = QMap<int,int>::iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Map, self, RetPar); FAILED(hr)) return hr;
    rkw::StoreRaw(RetPar, self->value());
    return S_OK;
}

RKW_MEMBER(QMap_int_int__const_iterator_const_iterator)
{
    using W = QMap<int,int>::const_iterator;
    // As for the nested-map position above: default-constructed over the box's memory, on no
    // entry.
    auto* self = rkw::Wrapped<W>(m_pInstance);
    if (!self) return E_POINTER;
    ::new (static_cast<void*>(self)) W();
    return S_OK;
}

RKW_MEMBER(QMap_int_int__const_iterator_key)
{
    using W = QMap<int,int>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Map, self, RetPar); FAILED(hr)) return hr;
    rkw::StoreRaw(RetPar, self->key());
    return S_OK;
}

RKW_MEMBER(QMap_int_int__const_iterator_operator_NOTEQUAL)
{
    using W = QMap<int,int>::const_iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QMap_int_int__const_iterator_operator_ASTERIX)
{
    using W = QMap<int,int>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Map, self, RetPar); FAILED(hr)) return hr;
    // For a map position operator* yields the value, not the key, so this stores the same int as
    // the value member below.
    rkw::StoreRaw(RetPar, **self);
    return S_OK;
}

RKW_MEMBER(QMap_int_int__const_iterator_operator_PLUS_PLUS)
{
    using W = QMap<int,int>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Map, m_pInstance, m_pManager, u"QMap<int,int>::const_iterator", RetPar, 1);
}

RKW_MEMBER(QMap_int_int__const_iterator_operator_MINUS_MINUS)
{
    using W = QMap<int,int>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Map, m_pInstance, m_pManager, u"QMap<int,int>::const_iterator", RetPar, -1);
}

RKW_MEMBER(QMap_int_int__const_iterator_value)
{
    using W = QMap<int,int>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Map, self, RetPar); FAILED(hr)) return hr;
    rkw::StoreRaw(RetPar, self->value());
    return S_OK;
}
