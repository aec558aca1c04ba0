// Positions in hashes and sets, and the insert that gives one: the members of the core family whose bodies
// are written by hand.
#include "generated/bodies_core.h"

// The host reads an element or walks a container through these; a position that is on no entry (null, or
// the end) is refused with DISP_E_BADINDEX rather than read (wrappers/bodies/helpers/node_positions.h).

RKW_MEMBER(QHash_int_void____insert)
{
    using W = QHash<int,void *>;
    // The key and value pointers go to Wrapped along with the result, so a missing one yields null
    // and E_POINTER before insert dereferences either of them.
    auto* self = rkw::Wrapped<W>(m_pInstance, RetPar, Par0, Par1);
    if (!self) return E_POINTER;
    // Insert hands back an iterator by value; BoxCopy wraps a copy of it for the host under the
    // given type name, which must name this hash's iterator.
    return rkw::BoxCopy<W::iterator>(m_pManager, u"QHash<int,void *>::iterator", RetPar, [&]() -> decltype(auto) { return self->insert(*Par0, *Par1); });
}

// Constructors receive raw storage in m_pInstance and build the position there with placement new,
// so nothing already in that storage is destroyed first.
RKW_MEMBER(QSet_int__const_iterator_const_iterator)
{
    using W = QSet<int>::const_iterator;
    // Only the storage itself is checked here; there is no result pointer to check.
    auto* self = rkw::Wrapped<W>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    // Par0 must be a boxed QSet<int>::const_iterator; if the conversion fails, its HRESULT is
    // returned before the storage is written.
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QSet<int>::const_iterator>()); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) W(*static_cast<const QSet<int>::const_iterator*>(a0));
    // The outcome comes from args.Last() rather than a fixed S_OK, so the argument holder decides
    // the final result after the copy is built.
    return args.Last();
}

RKW_MEMBER(QSet_int__const_iterator_operator_NOTEQUAL)
{
    using W = QSet<int>::const_iterator;
    // The final flag chooses the question: false asks whether the two positions differ, true (as
    // in the EQUAL members below) whether they are the same.
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QSet_int__const_iterator_operator_ASTERIX)
{
    using W = QSet<int>::const_iterator;
    // A plain cast rather than Wrapped: the null test is left to CheckEntry, which gets the
    // pointer and the result before anything is read.
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Hash, self, RetPar); FAILED(hr)) return hr;
    // The outer star reaches the iterator and the inner one reads the int at its position, which
    // CheckEntry has just shown to be a real entry.
    rkw::StoreValue(RetPar, **self);
    return S_OK;
}

RKW_MEMBER(QSet_int__const_iterator_operator_PLUS_PLUS)
{
    using W = QSet<int>::const_iterator;
    // StepPosition moves by the signed count, 1 forward and -1 back, and boxes the new position
    // under the type name given, which must match W.
    return rkw::StepPosition<W>(rkw::Nodes::Hash, m_pInstance, m_pManager, u"QSet<int>::const_iterator", RetPar, 1);
}

RKW_MEMBER(QSet_int__const_iterator_operator_MINUS_MINUS)
{
    using W = QSet<int>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Hash, m_pInstance, m_pManager, u"QSet<int>::const_iterator", RetPar, -1);
}

// Unlike the QSet constructors, this one takes a boxed non-const iterator and converts it into a
// const_iterator in the given storage.
RKW_MEMBER(QHash_int_QHashDummyValue__const_iterator_const_iterator)
{
    using W = QHash<int,QHashDummyValue>::const_iterator;
    auto* self = rkw::Wrapped<W>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    // The expected class is the iterator, not the const_iterator; passing a boxed const_iterator
    // fails here and leaves the storage untouched.
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QHash<int,QHashDummyValue>::iterator>()); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) W(*static_cast<const QHash<int,QHashDummyValue>::iterator*>(a0));
    return args.Last();
}

RKW_MEMBER(QHash_int_QHashDummyValue__const_iterator_const_iterator_2)
{
    // The second constructor builds the position from Par0 through ConstructIteratorOnNode instead
    // of from another boxed iterator.
    return rkw::ConstructIteratorOnNode<QHash<int,QHashDummyValue>::const_iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_int_QHashDummyValue__const_iterator_key)
{
    using W = QHash<int,QHashDummyValue>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Hash, self, RetPar); FAILED(hr)) return hr;
    // The key is an int and is returned by value, so the host never holds a reference into the
    // node.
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
    // Each iterator constructor from here on passes Par0 to the same ConstructIteratorOnNode
    // helper and differs only in the iterator type it builds.
    return rkw::ConstructIteratorOnNode<QHash<int,QHashDummyValue>::iterator>(m_pInstance, Par0);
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
    // For these QObject-keyed hashes only inequality and forward steps are offered for const
    // iterators; no backward step is written for them.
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
    // The int value is copied into the result only after CheckEntry has confirmed that the
    // position is on an entry, not at the end.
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
    // The QString value is copied into a new box named QString, so the host's string outlives any
    // later change to the hash.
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
    // The value is a widget pointer; BoxPointer receives the pointer itself under the type name
    // QWidget, and the result may be null if null was stored.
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
    // The key type here is a pointer to const QObject, a separate instantiation from the QObject *
    // hashes above, with its own type names in the boxes.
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
    // Passing true makes this the equality test, the counterpart of the inequality member above
    // with the same two positions.
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, true);
}

RKW_MEMBER(QHash_QObject_const___int__iterator_value)
{
    using W = QHash<QObject const *,int>::iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Hash, self, RetPar); FAILED(hr)) return hr;
    // This value is read through a non-const iterator but only copied out with StoreRaw; nothing
    // here writes back into the node.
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

RKW_MEMBER(QHash_QObject_const___int__const_iterator_operator_EQUAL)
{
    using W = QHash<QObject const *,int>::const_iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, true);
}

RKW_MEMBER(QHash_QObject_const___int__const_iterator_value)
{
    using W = QHash<QObject const *,int>::const_iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Hash, self, RetPar); FAILED(hr)) return hr;
    // The same read as the non-const iterator's value member, done for the const_iterator after
    // the same entry check.
    rkw::StoreRaw(RetPar, self->value());
    return S_OK;
}

RKW_MEMBER(QSet_QObject____const_iterator_const_iterator)
{
    using W = QSet<QObject *>::const_iterator;
    auto* self = rkw::Wrapped<W>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    // As with the other QSet constructors, the source must already be a boxed const_iterator of
    // the same set type.
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QSet<QObject *>::const_iterator>()); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) W(*static_cast<const QSet<QObject *>::const_iterator*>(a0));
    return args.Last();
}

RKW_MEMBER(QSet_QObject____const_iterator_operator_NOTEQUAL)
{
    using W = QSet<QObject *>::const_iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QSet_QObject____const_iterator_operator_PLUS_PLUS)
{
    using W = QSet<QObject *>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Hash, m_pInstance, m_pManager, u"QSet<QObject *>::const_iterator", RetPar, 1);
}

RKW_MEMBER(QHash_QObject___QHashDummyValue__const_iterator_const_iterator)
{
    using W = QHash<QObject *,QHashDummyValue>::const_iterator;
    auto* self = rkw::Wrapped<W>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    // The converting form again: a boxed non-const iterator of the QObject * hash is required, and
    // the result is a const_iterator in the given storage.
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QHash<QObject *,QHashDummyValue>::iterator>()); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) W(*static_cast<const QHash<QObject *,QHashDummyValue>::iterator*>(a0));
    return args.Last();
}

RKW_MEMBER(QHash_QObject___QHashDummyValue__const_iterator_const_iterator_2)
{
    // The node-based overload of the same constructor, built through ConstructIteratorOnNode from
    // Par0.
    return rkw::ConstructIteratorOnNode<QHash<QObject *,QHashDummyValue>::const_iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_QObject___QHashDummyValue__const_iterator_operator_NOTEQUAL)
{
    using W = QHash<QObject *,QHashDummyValue>::const_iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QHash_QObject___QHashDummyValue__const_iterator_operator_PLUS_PLUS)
{
    using W = QHash<QObject *,QHashDummyValue>::const_iterator;
    return rkw::StepPosition<W>(rkw::Nodes::Hash, m_pInstance, m_pManager, u"QHash<QObject *,QHashDummyValue>::const_iterator", RetPar, 1);
}

RKW_MEMBER(QHash_QObject___QHashDummyValue__iterator_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<QObject *,QHashDummyValue>::iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_QString_void____iterator_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<QString,void *>::iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_int_QString__iterator_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<int,QString>::iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QSet_QString__const_iterator_const_iterator)
{
    using W = QSet<QString>::const_iterator;
    auto* self = rkw::Wrapped<W>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    // A string set's position holds no string of its own, so copying it copies only the position,
    // whatever the strings are.
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QSet<QString>::const_iterator>()); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) W(*static_cast<const QSet<QString>::const_iterator*>(a0));
    return args.Last();
}

RKW_MEMBER(QHash_QString_QHashDummyValue__const_iterator_const_iterator)
{
    using W = QHash<QString,QHashDummyValue>::const_iterator;
    auto* self = rkw::Wrapped<W>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    // The boxed source must be the hash's non-const iterator; any other class is refused by
    // args.Get before construction.
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QHash<QString,QHashDummyValue>::iterator>()); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) W(*static_cast<const QHash<QString,QHashDummyValue>::iterator*>(a0));
    return args.Last();
}

RKW_MEMBER(QHash_QString_QHashDummyValue__iterator_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<QString,QHashDummyValue>::iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_void___QByteArray__iterator_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<void *,QByteArray>::iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QSet_int____const_iterator_const_iterator)
{
    using W = QSet<int *>::const_iterator;
    auto* self = rkw::Wrapped<W>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    // The int * set follows the same pattern as the int set: copy from a boxed const_iterator of
    // exactly this set type.
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QSet<int *>::const_iterator>()); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) W(*static_cast<const QSet<int *>::const_iterator*>(a0));
    return args.Last();
}

RKW_MEMBER(QHash_int___QHashDummyValue__const_iterator_const_iterator)
{
    using W = QHash<int *,QHashDummyValue>::const_iterator;
    auto* self = rkw::Wrapped<W>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    // Converting constructor for the int * hash: a boxed iterator in, a const_iterator built in
    // place in the given storage.
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QHash<int *,QHashDummyValue>::iterator>()); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) W(*static_cast<const QHash<int *,QHashDummyValue>::iterator*>(a0));
    return args.Last();
}

RKW_MEMBER(QHash_int___QHashDummyValue__iterator_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<int *,QHashDummyValue>::iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_int_void____iterator_iterator)
{
    return rkw::ConstructIteratorOnNode<QHash<int,void *>::iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QHash_int_void____iterator_key)
{
    using W = QHash<int,void *>::iterator;
    W* self = static_cast<W*>(m_pInstance);
    // Reading the key needs the same entry check as reading the value; an end or null position is
    // refused before key() runs.
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Hash, self, RetPar); FAILED(hr)) return hr;
    rkw::StoreValue(RetPar, self->key());
    return S_OK;
}

RKW_MEMBER(QHash_int_void____iterator_operator_NOTEQUAL)
{
    using W = QHash<int,void *>::iterator;
    return rkw::ComparePositions<W>(m_pInstance, Par0, RetPar, false);
}

RKW_MEMBER(QHash_int_void____iterator_operator_PLUS_PLUS)
{
    using W = QHash<int,void *>::iterator;
    // Only a forward step is written for this iterator; the result is a fresh boxed position and
    // the original storage still holds the old one.
    return rkw::StepPosition<W>(rkw::Nodes::Hash, m_pInstance, m_pManager, u"QHash<int,void *>::iterator", RetPar, 1);
}

RKW_MEMBER(QHash_int_void____iterator_value)
{
    using W = QHash<int,void *>::iterator;
    W* self = static_cast<W*>(m_pInstance);
    if (HRESULT hr = rkw::CheckEntry(rkw::Nodes::Hash, self, RetPar); FAILED(hr)) return hr;
    // The void * value is copied out as it is through StoreRaw; what it points to is never touched
    // here.
    rkw::StoreRaw(RetPar, self->value());
    return S_OK;
}

RKW_MEMBER(QHash_int_void____cdecl___void_____iterator_iterator)
{
    // The key is int and the value is a function pointer; the position is built from Par0 by the
    // shared node helper like the other iterator constructors.
    return rkw::ConstructIteratorOnNode<QHash<int,void (*)(void *)>::iterator>(m_pInstance, Par0);
}
