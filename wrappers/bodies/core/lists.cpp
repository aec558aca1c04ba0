// Lists: the members of the core family whose bodies are written by hand.
#include "generated/bodies_core.h"

// Lists: an erase takes an iterator that stands on an element of the wrapped list.
RKW_MEMBER(QList_QString__erase)
{
    // The list, the manager and Par0 go to EraseFromList, whose HRESULT is the member's result;
    // the string is the class the returned position is boxed as, the same string the
    // QList<QString>::iterator members below box their results under.
    return rkw::EraseFromList<QList<QString>>(m_pInstance, m_pManager, u"QList<QString>::iterator", Par0, RetPar);
}

RKW_MEMBER(QList_QTextCodec____erase)
{
    // The name keeps a space before the asterisk, as the QTranslator const_iterator name below
    // does; the list holds codec pointers, so erasing one removes the pointer only and leaves the
    // codec itself alone.
    return rkw::EraseFromList<QList<QTextCodec*>>(m_pInstance, m_pManager, u"QList<QTextCodec *>::iterator", Par0,
                                                 RetPar);
}

RKW_MEMBER(QList_void____cdecl___void___erase)
{
    return rkw::EraseFromList<QList<void (*)()>>(m_pInstance, m_pManager, u"QList<void (__cdecl*)(void)>::iterator",
                                                Par0, RetPar);
}

// No space follows the comma in the name but one precedes the closing bracket; the iterator
// members for this list below use the same spelling.
RKW_MEMBER(QList_QPair_QString_QString____erase)
{
    return rkw::EraseFromList<QList<QPair<QString, QString>>>(
        m_pInstance, m_pManager, u"QList<QPair<QString,QString> >::iterator", Par0, RetPar);
}

RKW_MEMBER(QList_tagMSG__erase)
{
    return rkw::EraseFromList<QList<tagMSG>>(m_pInstance, m_pManager, u"QList<tagMSG>::iterator", Par0, RetPar);
}

RKW_MEMBER(QList_int__takeAt)
{
    // RetPar goes to Wrapped with the instance, so a missing result slot is refused with E_POINTER
    // before the list is looked at.
    auto* self = rkw::Wrapped<QList<int>>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    // Qt's takeAt asserts that the index names an element instead of ignoring a bad one, so a span
    // of one element at Par0 must fit in the list first: with three elements, 0 to 2 pass and 3
    // returns DISP_E_BADINDEX with the list untouched.
    if (!rkw::SpanWithin(self->size(), Par0, 1)) return DISP_E_BADINDEX;
    *RetPar = self->takeAt(Par0);
    return S_OK;
}

RKW_MEMBER(QList_int__removeAll)
{
    // Par0 points at the int to look for and goes to Wrapped too, so a null Par0 is refused before
    // it is read; removeAll counts the copies it removes, so on [1, 2, 1] looking for 1 stores 2
    // and leaves [2].
    auto* self = rkw::Wrapped<QList<int>>(m_pInstance, Par0, RetPar);
    if (!self) return E_POINTER;
    *RetPar = self->removeAll(*Par0);
    return S_OK;
}

RKW_MEMBER(QList_QString__removeAll)
{
    auto* self = rkw::Wrapped<QList<QString>>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    // The QString arrives boxed: Get hands back the object inside the box in a0, checked against
    // the QString class, and any failure is returned before the list changes.
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QString>()); FAILED(hr)) return hr;
    *RetPar = self->removeAll(*static_cast<const QString*>(a0));
    return args.Last();
}

RKW_MEMBER(QList_QPointer_QObject____removeAll)
{
    auto* self = rkw::Wrapped<QList<QPointer<QObject>>>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    // Guards compare by the object they point at, and a guard whose object has been destroyed
    // reads as null, so passing a null guard removes every such stale guard and counts them.
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QPointer<QObject>>()); FAILED(hr)) return hr;
    *RetPar = self->removeAll(*static_cast<const QPointer<QObject>*>(a0));
    return args.Last();
}

// Qt's removeAt ignores an index outside the list.
RKW_MEMBER(QList_QByteArray__removeAt)
{
    auto* self = rkw::Wrapped<QList<QByteArray>>(m_pInstance);
    if (!self) return E_POINTER;
    self->removeAt(Par0);
    return S_OK;
}

RKW_MEMBER(QList_QVariant__removeAt)
{
    auto* self = rkw::Wrapped<QList<QVariant>>(m_pInstance);
    if (!self) return E_POINTER;
    self->removeAt(Par0);
    return S_OK;
}

RKW_MEMBER(QList_QVector_int____removeAt)
{
    auto* self = rkw::Wrapped<QList<QVector<int>>>(m_pInstance);
    if (!self) return E_POINTER;
    // Removing destroys the element, which for an implicitly shared type such as QVector<int> or
    // QVariant releases only this list's reference to the data; copies taken earlier keep their
    // contents.
    self->removeAt(Par0);
    return S_OK;
}

RKW_MEMBER(QList_QString__setSharable)
{
    auto* self = rkw::Wrapped<QList<QString>>(m_pInstance);
    if (!self) return E_POINTER;
    // Any nonzero Par0 counts as true. Turning sharing off makes Qt detach this list first, so
    // later copies of it take their own nodes instead of sharing these.
    self->setSharable(Par0 != 0);
    return S_OK;
}

// The const positions come from the non-const begin and end, which detach a shared list.
RKW_MEMBER(QList_QString__begin)
{
    auto* self = rkw::Wrapped<QList<QString>>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    // The iterator from begin() converts to a const_iterator on the same node; it is built only
    // inside BoxCopy's callback, after the list has been found, and boxed under the const_iterator
    // name so the host drives it with that class's members.
    return rkw::BoxCopy<QList<QString>::const_iterator>(m_pManager, u"QList<QString>::const_iterator", RetPar,
                                                        [&] { return QList<QString>::const_iterator(self->begin()); });
}

RKW_MEMBER(QList_QString__end_2)
{
    auto* self = rkw::Wrapped<QList<QString>>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    // end() stands one past the last element: the boxed position ends a walk and has no element to
    // read.
    return rkw::BoxCopy<QList<QString>::const_iterator>(m_pManager, u"QList<QString>::const_iterator", RetPar,
                                                        [&] { return QList<QString>::const_iterator(self->end()); });
}

RKW_MEMBER(QList_QByteArray__begin)
{
    auto* self = rkw::Wrapped<QList<QByteArray>>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<QList<QByteArray>::const_iterator>(
        m_pManager, u"QList<QByteArray>::const_iterator", RetPar,
        [&] { return QList<QByteArray>::const_iterator(self->begin()); });
}

RKW_MEMBER(QList_QModelIndex__begin)
{
    auto* self = rkw::Wrapped<QList<QModelIndex>>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    // With the end member below this gives a walk over the indexes: step with the const_iterator's
    // operator++ and stop when its operator!= against end gives false; on an empty list begin
    // equals end at once.
    return rkw::BoxCopy<QList<QModelIndex>::const_iterator>(
        m_pManager, u"QList<QModelIndex>::const_iterator", RetPar,
        [&] { return QList<QModelIndex>::const_iterator(self->begin()); });
}

RKW_MEMBER(QList_QModelIndex__end)
{
    auto* self = rkw::Wrapped<QList<QModelIndex>>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<QList<QModelIndex>::const_iterator>(
        m_pManager, u"QList<QModelIndex>::const_iterator", RetPar,
        [&] { return QList<QModelIndex>::const_iterator(self->end()); });
}

// List iterators. One that stands nowhere (default-constructed) has no element and cannot move.
RKW_MEMBER(QList_QString__iterator_iterator)
{
    return rkw::ConstructIterator<QList<QString>::iterator>(m_pInstance);
}

RKW_MEMBER(QList_QString__iterator_iterator_2)
{
    return rkw::ConstructIterator<QList<QString>::iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QList_QString__iterator_operator_ASTERIX)
{
    // decltype(auto) keeps *at a reference to the element itself, so the QString handed on is read
    // from the list without a temporary copy inside the callback.
    return rkw::FromIterator<QString, QList<QString>::iterator>(m_pInstance, m_pManager, u"QString", RetPar,
                                                               [](auto& at) -> decltype(auto) { return *at; });
}

RKW_MEMBER(QList_QString__iterator_operator_PLUS_PLUS)
{
    // at is the wrapped iterator, taken by reference: the postfix step moves it on and returns
    // where it stood, so from the first element the result stands on element 0 while the wrapped
    // iterator is on element 1.
    return rkw::FromIterator<QList<QString>::iterator, QList<QString>::iterator>(
        m_pInstance, m_pManager, u"QList<QString>::iterator", RetPar, [](auto& at) { return at++; });
}

RKW_MEMBER(QList_QString__iterator_operator_PLUS_PLUS_2)
{
    // The prefix step moves the wrapped iterator and returns the moved position, so the result and
    // the wrapped iterator stand on the same element.
    return rkw::FromIterator<QList<QString>::iterator, QList<QString>::iterator>(
        m_pInstance, m_pManager, u"QList<QString>::iterator", RetPar, [](auto& at) { return ++at; });
}

RKW_MEMBER(QList_QString__iterator_operator_MINUS_MINUS)
{
    return rkw::FromIterator<QList<QString>::iterator, QList<QString>::iterator>(
        m_pInstance, m_pManager, u"QList<QString>::iterator", RetPar, [](auto& at) { return --at; });
}

RKW_MEMBER(QList_QString__iterator_operator_PLUS)
{
    // The wrapped iterator stays put and only the result moves: standing on element 1 with Par0
    // equal to 2, the boxed position stands on element 3; the minus form below counts backwards
    // the same way.
    return rkw::FromIterator<QList<QString>::iterator, QList<QString>::iterator>(
        m_pInstance, m_pManager, u"QList<QString>::iterator", RetPar, [&](auto& at) { return at + Par0; });
}

RKW_MEMBER(QList_QString__iterator_operator_MINUS)
{
    return rkw::FromIterator<QList<QString>::iterator, QList<QString>::iterator>(
        m_pInstance, m_pManager, u"QList<QString>::iterator", RetPar, [&](auto& at) { return at - Par0; });
}

RKW_MEMBER(QList_QString__iterator_operator_MINUS_2)
{
    // Par0 carries the other position; the distance counts elements and is narrowed to int: with
    // this one on element 4 and the other on element 1 the result is 3, and swapped it is -3.
    return rkw::WithIterator<QList<QString>::iterator>(m_pInstance, Par0, RetPar,
                                                       [](auto& at, auto& other) { return int(at - other); });
}

RKW_MEMBER(QList_QString__iterator_operator_LESS)
{
    // The order follows the elements' places in one list: begin is less than end for a non-empty
    // list, and on an empty one both this and the greater-than member give false.
    return rkw::WithIterator<QList<QString>::iterator>(m_pInstance, Par0, RetPar,
                                                       [](auto& at, auto& other) { return at < other; });
}

RKW_MEMBER(QList_QString__iterator_operator_GREATER)
{
    return rkw::WithIterator<QList<QString>::iterator>(m_pInstance, Par0, RetPar,
                                                       [](auto& at, auto& other) { return at > other; });
}

RKW_MEMBER(QList_QString__const_iterator_const_iterator)
{
    return rkw::ConstructIterator<QList<QString>::const_iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QList_QString__const_iterator_operator_ASTERIX)
{
    return rkw::FromIterator<QString, QList<QString>::const_iterator>(m_pInstance, m_pManager, u"QString", RetPar,
                                                                     [](auto& at) -> decltype(auto) { return *at; });
}

RKW_MEMBER(QList_QString__const_iterator_operator_PLUS_PLUS)
{
    return rkw::FromIterator<QList<QString>::const_iterator, QList<QString>::const_iterator>(
        m_pInstance, m_pManager, u"QList<QString>::const_iterator", RetPar, [](auto& at) { return at++; });
}

RKW_MEMBER(QList_QString__const_iterator_operator_PLUS_PLUS_2)
{
    return rkw::FromIterator<QList<QString>::const_iterator, QList<QString>::const_iterator>(
        m_pInstance, m_pManager, u"QList<QString>::const_iterator", RetPar, [](auto& at) { return ++at; });
}

RKW_MEMBER(QList_QString__const_iterator_operator_MINUS_MINUS)
{
    return rkw::FromIterator<QList<QString>::const_iterator, QList<QString>::const_iterator>(
        m_pInstance, m_pManager, u"QList<QString>::const_iterator", RetPar, [](auto& at) { return --at; });
}

RKW_MEMBER(QList_QString__const_iterator_operator_NOTEQUAL)
{
    // Two positions differ unless they stand on the same node, so a walk from begin stops when
    // this gives false against end.
    return rkw::WithIterator<QList<QString>::const_iterator>(m_pInstance, Par0, RetPar,
                                                             [](auto& at, auto& other) { return at != other; });
}

RKW_MEMBER(QList_QVariant__const_iterator_operator_ASTERIX)
{
    return rkw::FromIterator<QVariant, QList<QVariant>::const_iterator>(
        m_pInstance, m_pManager, u"QVariant", RetPar, [](auto& at) -> decltype(auto) { return *at; });
}

RKW_MEMBER(QList_QVariant__const_iterator_operator_PLUS_PLUS)
{
    return rkw::FromIterator<QList<QVariant>::const_iterator, QList<QVariant>::const_iterator>(
        m_pInstance, m_pManager, u"QList<QVariant>::const_iterator", RetPar, [](auto& at) { return ++at; });
}

RKW_MEMBER(QList_QVariant__const_iterator_operator_NOTEQUAL)
{
    return rkw::WithIterator<QList<QVariant>::const_iterator>(m_pInstance, Par0, RetPar,
                                                              [](auto& at, auto& other) { return at != other; });
}

RKW_MEMBER(QList_QModelIndex__const_iterator_operator_ASTERIX)
{
    return rkw::FromIterator<QModelIndex, QList<QModelIndex>::const_iterator>(
        m_pInstance, m_pManager, u"QModelIndex", RetPar, [](auto& at) -> decltype(auto) { return *at; });
}

RKW_MEMBER(QList_QModelIndex__const_iterator_operator_PLUS_PLUS)
{
    return rkw::FromIterator<QList<QModelIndex>::const_iterator, QList<QModelIndex>::const_iterator>(
        m_pInstance, m_pManager, u"QList<QModelIndex>::const_iterator", RetPar, [](auto& at) { return ++at; });
}

RKW_MEMBER(QList_QModelIndex__const_iterator_operator_NOTEQUAL)
{
    return rkw::WithIterator<QList<QModelIndex>::const_iterator>(m_pInstance, Par0, RetPar,
                                                                 [](auto& at, auto& other) { return at != other; });
}

RKW_MEMBER(QList_QByteArray__const_iterator_operator_ASTERIX)
{
    return rkw::FromIterator<QByteArray, QList<QByteArray>::const_iterator>(
        m_pInstance, m_pManager, u"QByteArray", RetPar, [](auto& at) -> decltype(auto) { return *at; });
}

RKW_MEMBER(QList_QPair_QString_QString____iterator_iterator)
{
    return rkw::ConstructIterator<QList<QPair<QString, QString>>::iterator>(m_pInstance, Par0);
}

RKW_MEMBER(QList_QPair_QString_QString____iterator_operator_PLUS_PLUS)
{
    return rkw::FromIterator<QList<QPair<QString, QString>>::iterator, QList<QPair<QString, QString>>::iterator>(
        m_pInstance, m_pManager, u"QList<QPair<QString,QString> >::iterator", RetPar, [](auto& at) { return ++at; });
}

RKW_MEMBER(QList_QPair_QString_QString____iterator_operator_NOTEQUAL)
{
    return rkw::WithIterator<QList<QPair<QString, QString>>::iterator>(
        m_pInstance, Par0, RetPar, [](auto& at, auto& other) { return at != other; });
}

RKW_MEMBER(QList_QPair_QString_QString____const_iterator_operator_PLUS_PLUS)
{
    return rkw::FromIterator<QList<QPair<QString, QString>>::const_iterator,
                             QList<QPair<QString, QString>>::const_iterator>(
        m_pInstance, m_pManager, u"QList<QPair<QString,QString> >::const_iterator", RetPar,
        [](auto& at) { return ++at; });
}

RKW_MEMBER(QList_QPair_QString_QString____const_iterator_operator_NOTEQUAL)
{
    return rkw::WithIterator<QList<QPair<QString, QString>>::const_iterator>(
        m_pInstance, Par0, RetPar, [](auto& at, auto& other) { return at != other; });
}

RKW_MEMBER(QList_QTranslator____const_iterator_const_iterator)
{
    return rkw::ConstructIterator<QList<QTranslator*>::const_iterator>(m_pInstance);
}

RKW_MEMBER(QList_QTranslator____const_iterator_operator_PLUS_PLUS)
{
    return rkw::FromIterator<QList<QTranslator*>::const_iterator, QList<QTranslator*>::const_iterator>(
        m_pInstance, m_pManager, u"QList<QTranslator *>::const_iterator", RetPar, [](auto& at) { return ++at; });
}

RKW_MEMBER(QList_QTranslator____const_iterator_operator_NOTEQUAL)
{
    return rkw::WithIterator<QList<QTranslator*>::const_iterator>(m_pInstance, Par0, RetPar,
                                                                  [](auto& at, auto& other) { return at != other; });
}

RKW_MEMBER(QList_QTextCodec____const_iterator_const_iterator)
{
    return rkw::ConstructIterator<QList<QTextCodec*>::const_iterator>(m_pInstance);
}
