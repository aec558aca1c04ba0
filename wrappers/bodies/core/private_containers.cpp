// Containers of Qt's private classes: the positions of the settings-key maps, the value access of one of
// them, and the stacks of settings groups and of file-engine iterators. A settings key is a QString here:
// on this platform Qt keeps no second, case-kept copy of the key.
#include "generated/bodies_core.h"

// A map position that is on no entry (null, or the end) has no key or value to read and cannot move on
// (wrappers/bodies/helpers/node_positions.h).
namespace {

using KeyedBytes = QMap<QSettingsKey, QByteArray>;
using KeyedVariants = QMap<QSettingsKey, QVariant>;

// Reads the key at the position held in instance. CheckEntry with the Map node kind screens the
// position and result slot first, and only on success is key() boxed as a QSettingsKey. The lambda
// returns decltype(auto), so it yields key()'s reference itself rather than a copy made inside the
// lambda.
template <class It>
HRESULT KeyAt(void* instance, CStaticWrappersManager* manager, IDispatch** result)
{
    It* self = static_cast<It*>(instance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Map, self, result); FAILED(hr))
        return hr;
    return rkw::BoxCopy<QSettingsKey>(manager, u"QSettingsKey", result, [&]() -> decltype(auto) { return self->key(); });
}

// Follows the same order as KeyAt, but the value type T and its box name are parameters, since one
// map holds QByteArray values and the other QVariant.
template <class It, class T>
HRESULT ValueAt(void* instance, CStaticWrappersManager* manager, const char16_t* name, IDispatch** result)
{
    It* self = static_cast<It*>(instance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Map, self, result); FAILED(hr))
        return hr;
    return rkw::BoxCopy<T>(manager, name, result, [&]() -> decltype(auto) { return self->value(); });
}

// Constructs a default position in place in the caller's storage, with no destructor call on what
// was there. A default QMap position is on no entry, so key and value reads on it are refused
// until it is assigned.
template <class It>
HRESULT ResetPosition(void* instance)
{
    if (!instance)
        return E_POINTER;
    ::new (instance) It();
    return S_OK;
}

}  // namespace

RKW_MEMBER(QMap_QSettingsKey_QByteArray__const_iterator_key)
{
    return KeyAt<KeyedBytes::const_iterator>(m_pInstance, m_pManager, RetPar);
}

RKW_MEMBER(QMap_QSettingsKey_QByteArray__const_iterator_value)
{
    return ValueAt<KeyedBytes::const_iterator, QByteArray>(m_pInstance, m_pManager, u"QByteArray", RetPar);
}

// The final flag picks the comparison: false gives the answer for operator!=, and true (in the
// EQUAL members) gives the answer for operator==.
RKW_MEMBER(QMap_QSettingsKey_QByteArray__const_iterator_operator_NOTEQUAL)
{
    return rkw::ComparePositions<KeyedBytes::const_iterator>(m_pInstance, Par0, RetPar, false);
}

// StepPosition moves by the signed step, here 1 for operator++. The resulting position is boxed
// under the const_iterator name passed here.
RKW_MEMBER(QMap_QSettingsKey_QByteArray__const_iterator_operator_PLUS_PLUS)
{
    return rkw::StepPosition<KeyedBytes::const_iterator>(rkw::Nodes::Map, m_pInstance, m_pManager,
                                                         u"QMap<QSettingsKey,QByteArray>::const_iterator", RetPar, 1);
}

// The iterator's default constructor here and the QVariant map's const_iterator constructor both
// reset their storage through ResetPosition.
RKW_MEMBER(QMap_QSettingsKey_QByteArray__iterator_iterator)
{
    return ResetPosition<KeyedBytes::iterator>(m_pInstance);
}

RKW_MEMBER(QMap_QSettingsKey_QByteArray__iterator_key)
{
    return KeyAt<KeyedBytes::iterator>(m_pInstance, m_pManager, RetPar);
}

RKW_MEMBER(QMap_QSettingsKey_QByteArray__iterator_value)
{
    return ValueAt<KeyedBytes::iterator, QByteArray>(m_pInstance, m_pManager, u"QByteArray", RetPar);
}

// Stepping back uses -1. The name given is the iterator's, not the const_iterator's, so the result
// is boxed as the same kind of position.
RKW_MEMBER(QMap_QSettingsKey_QByteArray__iterator_operator_MINUS_MINUS)
{
    return rkw::StepPosition<KeyedBytes::iterator>(rkw::Nodes::Map, m_pInstance, m_pManager,
                                                   u"QMap<QSettingsKey,QByteArray>::iterator", RetPar, -1);
}

RKW_MEMBER(QMap_QSettingsKey_QByteArray__iterator_operator_EQUAL)
{
    return rkw::ComparePositions<KeyedBytes::iterator>(m_pInstance, Par0, RetPar, true);
}

RKW_MEMBER(QMap_QSettingsKey_QVariant__const_iterator_const_iterator)
{
    return ResetPosition<KeyedVariants::const_iterator>(m_pInstance);
}

RKW_MEMBER(QMap_QSettingsKey_QVariant__const_iterator_key)
{
    return KeyAt<KeyedVariants::const_iterator>(m_pInstance, m_pManager, RetPar);
}

RKW_MEMBER(QMap_QSettingsKey_QVariant__const_iterator_value)
{
    return ValueAt<KeyedVariants::const_iterator, QVariant>(m_pInstance, m_pManager, u"QVariant", RetPar);
}

// Dereferencing a const_iterator gives the value, so operator* shares ValueAt with value() and
// boxes a QVariant copy.
RKW_MEMBER(QMap_QSettingsKey_QVariant__const_iterator_operator_ASTERIX)
{
    return ValueAt<KeyedVariants::const_iterator, QVariant>(m_pInstance, m_pManager, u"QVariant", RetPar);
}

RKW_MEMBER(QMap_QSettingsKey_QVariant__const_iterator_operator_NOTEQUAL)
{
    return rkw::ComparePositions<KeyedVariants::const_iterator>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QMap_QSettingsKey_QVariant__const_iterator_operator_PLUS_PLUS)
{
    return rkw::StepPosition<KeyedVariants::const_iterator>(rkw::Nodes::Map, m_pInstance, m_pManager,
                                                            u"QMap<QSettingsKey,QVariant>::const_iterator", RetPar, 1);
}

RKW_MEMBER(QMap_QSettingsKey_QVariant__iterator_key)
{
    return KeyAt<KeyedVariants::iterator>(m_pInstance, m_pManager, RetPar);
}

RKW_MEMBER(QMap_QSettingsKey_QVariant__iterator_operator_NOTEQUAL)
{
    return rkw::ComparePositions<KeyedVariants::iterator>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QMap_QSettingsKey_QVariant__iterator_operator_EQUAL)
{
    return rkw::ComparePositions<KeyedVariants::iterator>(m_pInstance, Par0, RetPar, true);
}
