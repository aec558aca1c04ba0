// Maps, hashes and sets: the members of the core family whose bodies are written by hand (part 2 of 3).
#include "generated/bodies_core.h"

// Hash nodes. Where these interfaces were declared, the node of an int key kept the key in the place of its
// hash value, so same_key compared the given hash value with the key itself; Qt 5 keeps a salted hash
// there, so the key is compared directly.
RKW_MEMBER(QHashNode_int_QHashDummyValue__same_key)
{
    const auto* self = static_cast<const QHashNode<int,QHashDummyValue>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreValue(RetPar, Par0 == static_cast<UINT>(self->key));
    return S_OK;
}

RKW_MEMBER(QHashNode_int_QString__same_key)
{
    const auto* self = static_cast<const QHashNode<int,QString>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreValue(RetPar, Par0 == static_cast<UINT>(self->key));
    return S_OK;
}

RKW_MEMBER(QHashNode_int_void____same_key)
{
    const auto* self = static_cast<const QHashNode<int,void *>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreValue(RetPar, Par0 == static_cast<UINT>(self->key));
    return S_OK;
}

RKW_MEMBER(QHashNode_int_void____cdecl___void_____same_key)
{
    const auto* self = static_cast<const QHashNode<int,void (*)(void)>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreValue(RetPar, Par0 == static_cast<UINT>(self->key));
    return S_OK;
}

RKW_MEMBER(QHashNode_QString_QHashDummyValue__same_key)
{
    const auto* self = static_cast<const QHashNode<QString,QHashDummyValue>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par1, false, &a0); FAILED(hr)) return hr;
    rkw::StoreValue(RetPar, self->same_key(Par0, *static_cast<const QString*>(a0)));
    return args.Last();
}

RKW_MEMBER(QHashNode_QString_void____same_key)
{
    const auto* self = static_cast<const QHashNode<QString,void *>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par1, false, &a0); FAILED(hr)) return hr;
    rkw::StoreValue(RetPar, self->same_key(Par0, *static_cast<const QString*>(a0)));
    return args.Last();
}

RKW_MEMBER(QHashNode_void___QByteArray__same_key)
{
    const auto* self = static_cast<const QHashNode<void *,QByteArray>*>(m_pInstance);
    if (!self || !RetPar || !Par1) return E_POINTER;
    rkw::StoreValue(RetPar, self->same_key(Par0, *Par1));
    return S_OK;
}

RKW_MEMBER(QHashNode_int___QHashDummyValue__same_key)
{
    const auto* self = static_cast<const QHashNode<int *,QHashDummyValue>*>(m_pInstance);
    if (!self || !RetPar || !Par1) return E_POINTER;
    rkw::StoreValue(RetPar, self->same_key(Par0, *Par1));
    return S_OK;
}

RKW_MEMBER(QSet_int__const_iterator_const_iterator)
{
    using W = QSet<int>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) W(*static_cast<const QSet<int>::const_iterator*>(a0));
    return args.Last();
}

RKW_MEMBER(QSet_int__const_iterator_operator_NOTEQUAL)
{
    using W = QSet<int>::const_iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QSet_int__const_iterator_operator_ASTERIX)
{
    using W = QSet<int>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Hash, self, RetPar); FAILED(hr)) return hr;
    rkw::StoreValue(RetPar, **self);
    return S_OK;
}

RKW_MEMBER(QSet_int__const_iterator_operator_PLUS_PLUS)
{
    using W = QSet<int>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Hash, m_pInstance, m_pManager, u"QSet<int>::const_iterator", RetPar, 1);
}

RKW_MEMBER(QSet_int__const_iterator_operator_MINUS_MINUS)
{
    using W = QSet<int>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Hash, m_pInstance, m_pManager, u"QSet<int>::const_iterator", RetPar, -1);
}

RKW_MEMBER(QHash_int_QHashDummyValue__const_iterator_const_iterator)
{
    using W = QHash<int,QHashDummyValue>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) W(*static_cast<const QHash<int,QHashDummyValue>::iterator*>(a0));
    return args.Last();
}

RKW_MEMBER(QHash_int_QHashDummyValue__const_iterator_const_iterator_2)
{
    return rkw::ConstructIteratorOnNode<QHash<int,QHashDummyValue>::const_iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_int_QHashDummyValue__const_iterator_key)
{
    using W = QHash<int,QHashDummyValue>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Hash, self, RetPar); FAILED(hr)) return hr;
    rkw::StoreValue(RetPar, self->key());
    return S_OK;
}

RKW_MEMBER(QHash_int_QHashDummyValue__const_iterator_operator_NOTEQUAL)
{
    using W = QHash<int,QHashDummyValue>::const_iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QHash_int_QHashDummyValue__const_iterator_operator_PLUS_PLUS)
{
    using W = QHash<int,QHashDummyValue>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Hash, m_pInstance, m_pManager, u"QHash<int,QHashDummyValue>::const_iterator", RetPar, 1);
}

RKW_MEMBER(QHash_int_QHashDummyValue__const_iterator_operator_MINUS_MINUS)
{
    using W = QHash<int,QHashDummyValue>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Hash, m_pInstance, m_pManager, u"QHash<int,QHashDummyValue>::const_iterator", RetPar, -1);
}

RKW_MEMBER(QHash_int_QHashDummyValue__iterator_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<int,QHashDummyValue>::iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QMap_QString_QVariant__const_iterator_operator_ASTERIX)
{
    using W = QMap<QString,QVariant>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Map, self, RetPar); FAILED(hr)) return hr;
    return rkw::BoxCopy<QVariant>(m_pManager, u"QVariant", RetPar, [&]() -> decltype(auto) { return **self; });
}

RKW_MEMBER(QMap_QString_QVariant__const_iterator_operator_MINUS_MINUS)
{
    using W = QMap<QString,QVariant>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Map, m_pInstance, m_pManager, u"QMap<QString,QVariant>::const_iterator", RetPar, -1);
}

RKW_MEMBER(QMap_QString_QVariant__const_iterator_key)
{
    using W = QMap<QString,QVariant>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Map, self, RetPar); FAILED(hr)) return hr;
    return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&]() -> decltype(auto) { return self->key(); });
}

RKW_MEMBER(QMap_QString_QVariant__const_iterator_operator_NOTEQUAL)
{
    using W = QMap<QString,QVariant>::const_iterator;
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

RKW_MEMBER(QHash_QObject___int__iterator_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<QObject *,int>::iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_QObject___QString__iterator_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<QObject *,QString>::iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_QObject___QWidget____iterator_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<QObject *,QWidget *>::iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_QObject___QObject____iterator_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<QObject *,QObject *>::iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_QObject___int__const_iterator_const_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<QObject *,int>::const_iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_QObject___int__const_iterator_operator_NOTEQUAL)
{
    using W = QHash<QObject *,int>::const_iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QHash_QObject___int__const_iterator_operator_PLUS_PLUS)
{
    using W = QHash<QObject *,int>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Hash, m_pInstance, m_pManager, u"QHash<QObject *,int>::const_iterator", RetPar, 1);
}

RKW_MEMBER(QHash_QObject___int__const_iterator_value)
{
    using W = QHash<QObject *,int>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Hash, self, RetPar); FAILED(hr)) return hr;
    rkw::StoreValue(RetPar, self->value());
    return S_OK;
}

RKW_MEMBER(QHash_QObject___QString__const_iterator_const_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<QObject *,QString>::const_iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_QObject___QString__const_iterator_operator_NOTEQUAL)
{
    using W = QHash<QObject *,QString>::const_iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QHash_QObject___QString__const_iterator_operator_PLUS_PLUS)
{
    using W = QHash<QObject *,QString>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Hash, m_pInstance, m_pManager, u"QHash<QObject *,QString>::const_iterator", RetPar, 1);
}

RKW_MEMBER(QHash_QObject___QString__const_iterator_value)
{
    using W = QHash<QObject *,QString>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Hash, self, RetPar); FAILED(hr)) return hr;
    return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&]() -> decltype(auto) { return self->value(); });
}

RKW_MEMBER(QHash_QObject___QWidget____const_iterator_const_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<QObject *,QWidget *>::const_iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_QObject___QWidget____const_iterator_operator_NOTEQUAL)
{
    using W = QHash<QObject *,QWidget *>::const_iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QHash_QObject___QWidget____const_iterator_operator_PLUS_PLUS)
{
    using W = QHash<QObject *,QWidget *>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Hash, m_pInstance, m_pManager, u"QHash<QObject *,QWidget *>::const_iterator", RetPar, 1);
}

RKW_MEMBER(QHash_QObject___QWidget____const_iterator_value)
{
    using W = QHash<QObject *,QWidget *>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Hash, self, RetPar); FAILED(hr)) return hr;
    return rkw::BoxPointer(m_pManager, u"QWidget", RetPar, self->value());
}

RKW_MEMBER(QHash_QObject___QObject____const_iterator_const_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<QObject *,QObject *>::const_iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_QObject___QObject____const_iterator_operator_NOTEQUAL)
{
    using W = QHash<QObject *,QObject *>::const_iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QHash_QObject___QObject____const_iterator_operator_PLUS_PLUS)
{
    using W = QHash<QObject *,QObject *>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Hash, m_pInstance, m_pManager, u"QHash<QObject *,QObject *>::const_iterator", RetPar, 1);
}

RKW_MEMBER(QHash_QObject_const___int__iterator_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<QObject const *,int>::iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_QObject_const___int__iterator_operator_NOTEQUAL)
{
    using W = QHash<QObject const *,int>::iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QHash_QObject_const___int__iterator_operator_PLUS_PLUS)
{
    using W = QHash<QObject const *,int>::iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Hash, m_pInstance, m_pManager, u"QHash<QObject const *,int>::iterator", RetPar, 1);
}

RKW_MEMBER(QHash_QObject_const___int__iterator_operator_EQUAL)
{
    using W = QHash<QObject const *,int>::iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, true);
}

RKW_MEMBER(QHash_QObject_const___int__iterator_value)
{
    using W = QHash<QObject const *,int>::iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Hash, self, RetPar); FAILED(hr)) return hr;
    rkw::StoreRaw(RetPar, self->value());
    return S_OK;
}

RKW_MEMBER(QHash_QObject_const___int__const_iterator_const_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<QObject const *,int>::const_iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_QObject_const___int__const_iterator_operator_NOTEQUAL)
{
    using W = QHash<QObject const *,int>::const_iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QHash_QObject_const___int__const_iterator_operator_PLUS_PLUS)
{
    using W = QHash<QObject const *,int>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Hash, m_pInstance, m_pManager, u"QHash<QObject const *,int>::const_iterator", RetPar, 1);
}
