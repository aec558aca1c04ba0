// Vectors: the members of the core family whose bodies are written by hand (part 1 of 2).
#include "generated/bodies_core.h"

// Vectors of points hand out element addresses as boxes of the element type. An index, a count or a
// position outside the vector is refused before anything changes.
RKW_MEMBER(QVector_QPoint__begin)
{
    // The cast tests nothing about the object, so m_pInstance must hold a QVector<QPoint>; a null
    // instance or result slot gives E_POINTER before anything is read.
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    // On a non-const vector, begin makes Qt detach shared data first, so the boxed address lies in
    // this vector's own storage and is valid only until the vector reallocates.
    return rkw::BoxPointer(m_pManager, u"QPoint", RetPar, self->begin());
}

// Reaches the non-const begin through the same non-const pointer as begin, so it boxes the same
// address and detaches in the same way.
RKW_MEMBER(QVector_QPoint__begin_2)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QPoint", RetPar, self->begin());
}

RKW_MEMBER(QVector_QPoint__end)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    // The boxed address is one past the last element: it marks the end of a range and must not be
    // read as a QPoint, not even in an empty vector, where it equals begin.
    return rkw::BoxPointer(m_pManager, u"QPoint", RetPar, self->end());
}

RKW_MEMBER(QVector_QPoint__end_2)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QPoint", RetPar, self->end());
}

RKW_MEMBER(QVector_QPoint__constBegin)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    // constBegin does not detach, so on shared data the boxed address lies in storage that other
    // copies of the vector also see.
    return rkw::BoxPointer(m_pManager, u"QPoint", RetPar, self->constBegin());
}

RKW_MEMBER(QVector_QPoint__constData)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    // constData gives the same address as constBegin.
    return rkw::BoxPointer(m_pManager, u"QPoint", RetPar, self->constData());
}

RKW_MEMBER(QVector_QPoint__constEnd)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QPoint", RetPar, self->constEnd());
}

RKW_MEMBER(QVector_QPoint__capacity)
{
    // The result is the number of elements the allocation holds, never fewer than the size: a
    // vector of 3 elements may report 4 or more.
    return rkw::ReadValue<QVector<QPoint>>(m_pInstance, RetPar, [](QVector<QPoint>& self) { return self.capacity(); });
}

// The vector gives up its elements and its allocation for the shared empty data, as clear did in Qt 4; Qt 5's
// clear would keep the allocation.
RKW_MEMBER(QVector_QPoint__clear)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self) return E_POINTER;
    *self = QVector<QPoint>();
    return S_OK;
}

// Counts the elements equal to the point: for {(1,1),(2,2),(1,1)} and (1,1) the result is 2.
RKW_MEMBER(QVector_QPoint__count_2)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    // The point is taken out of its box as a raw pointer; a failed Get returns its HRESULT before
    // the vector is read.
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    *RetPar = self->count(*static_cast<const QPoint*>(a0));
    // The return value comes from args.Last() instead of S_OK, so a result that the argument step
    // reports reaches the caller after the native call.
    return args.Last();
}

RKW_MEMBER(QVector_QPoint__erase)
{
    // The iterator form of erase is wholly in EraseFromVector, which receives the element name so
    // that it can box the returned position.
    return rkw::EraseFromVector<QVector<QPoint>>(m_pInstance, m_pManager, u"QPoint", Par0, RetPar);
}

RKW_MEMBER(QVector_QPoint__fill)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    // fill changes this vector in place and returns a reference to it, so BoxCopy is given the
    // filled vector itself. Par1 of -1 keeps the size; fill((5,5), 4) on a 2-element vector leaves
    // four copies of (5,5).
    return rkw::BoxCopy<QVector<QPoint>>(m_pManager, u"QVector<QPoint>", RetPar,
                                      [&]() -> decltype(auto) { return self->fill(*static_cast<const QPoint*>(a0), Par1); });
}

RKW_MEMBER(QVector_QPoint__fromList)
{
    // fromList is static: only the result slot is tested, and m_pInstance is never read.
    if (!RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    return rkw::BoxCopy<QVector<QPoint>>(m_pManager, u"QVector<QPoint>", RetPar, [&] {
        return QVector<QPoint>::fromList(*static_cast<const QList<QPoint>*>(a0));
    });
}

// A negative start counts from the end: in a vector of 5, Par1 of -2 starts the search at index 3.
// The result is -1 when no element is equal.
RKW_MEMBER(QVector_QPoint__indexOf)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    *RetPar = self->indexOf(*static_cast<const QPoint*>(a0), Par1);
    return args.Last();
}

RKW_MEMBER(QVector_QPoint__insert)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a2 = nullptr;
    if (HRESULT hr = args.Get(Par2, false, &a2); FAILED(hr)) return hr;
    // The argument is read before the position is checked, so a bad argument is reported ahead of
    // a bad index. The position is tested as a span of zero elements, and the count against the
    // current size, both before the vector changes.
    if (!rkw::SpanWithin(self->size(), Par0, 0)) return DISP_E_BADINDEX;
    if (!rkw::RoomFor(self->size(), Par1)) return E_INVALIDARG;
    // Inserting 2 copies of (9,9) at position 1 of {a,b} gives {a,(9,9),(9,9),b}.
    self->insert(Par0, Par1, *static_cast<const QPoint*>(a2));
    return args.Last();
}

RKW_MEMBER(QVector_QPoint__insert_2)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a1 = nullptr;
    if (HRESULT hr = args.Get(Par1, false, &a1); FAILED(hr)) return hr;
    // One element has no count to test, so only the position is checked.
    if (!rkw::SpanWithin(self->size(), Par0, 0)) return DISP_E_BADINDEX;
    self->insert(Par0, *static_cast<const QPoint*>(a1));
    return args.Last();
}

RKW_MEMBER(QVector_QPoint__insert_3)
{
    // The iterator forms go through InsertIntoVector; insert_4 is the same call with a count of 1.
    return rkw::InsertIntoVector<QVector<QPoint>>(m_pInstance, m_pManager, u"QPoint", Par0, Par1, Par2, RetPar);
}

RKW_MEMBER(QVector_QPoint__insert_4)
{
    return rkw::InsertIntoVector<QVector<QPoint>>(m_pInstance, m_pManager, u"QPoint", Par0, 1, Par1, RetPar);
}

RKW_MEMBER(QVector_QPoint__isDetached)
{
    return rkw::ReadValue<QVector<QPoint>>(m_pInstance, RetPar, [](QVector<QPoint>& self) {
        // The detached state is handed out as 1 or 0, not as a bool.
        return self.isDetached() ? 1 : 0;
    });
}

// Vectors of different sizes differ; vectors of equal size are compared element by element, and
// the result is given as 1 or 0.
RKW_MEMBER(QVector_QPoint__operator_NOTEQUAL)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    *RetPar = *self != *static_cast<const QVector<QPoint>*>(a0) ? 1 : 0;
    return args.Last();
}

RKW_MEMBER(QVector_QPoint__operator_LESS_LESS_2)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    // operator<< appends every element of the argument to this vector and returns it, so {a} <<
    // {b,c} leaves {a,b,c} here, and that vector is what is boxed.
    return rkw::BoxCopy<QVector<QPoint>>(m_pManager, u"QVector<QPoint>", RetPar,
                                      [&]() -> decltype(auto) { return *self << *static_cast<const QVector<QPoint>*>(a0); });
}

RKW_MEMBER(QVector_QPoint__remove)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self) return E_POINTER;
    // The whole span must lie inside the vector: in a vector of 4, remove(2, 2) passes and leaves
    // the first two elements, while remove(3, 2) is refused.
    if (!rkw::SpanWithin(self->size(), Par0, Par1)) return DISP_E_BADINDEX;
    self->remove(Par0, Par1);
    return S_OK;
}

RKW_MEMBER(QVector_QPoint__remove_2)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self) return E_POINTER;
    // The single-element form is checked as a span of length 1, so an index equal to the size is
    // refused.
    if (!rkw::SpanWithin(self->size(), Par0, 1)) return DISP_E_BADINDEX;
    self->remove(Par0);
    return S_OK;
}

RKW_MEMBER(QVector_QPoint__resize)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self) return E_POINTER;
    // A negative size is refused. A larger size appends default points, (0,0); a smaller one drops
    // the tail.
    if (Par0 < 0) return E_INVALIDARG;
    self->resize(Par0);
    return S_OK;
}

RKW_MEMBER(QVector_QPoint__setSharable)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self) return E_POINTER;
    // Any nonzero Par0 counts as true. A vector made unsharable is copied element by element when
    // it is assigned instead of sharing its data.
    self->setSharable(Par0 != 0);
    return S_OK;
}

RKW_MEMBER(QVector_QPoint__value_2)
{
    QVector<QPoint>* self = static_cast<QVector<QPoint>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    // There is no range check here: value gives a default-constructed point for any index outside
    // the vector, so index 7 of a 3-element vector yields QPoint(0,0).
    return rkw::BoxCopy<QPoint>(m_pManager, u"QPoint", RetPar, [&] { return self->value(Par0); });
}

// The QPointF members repeat the QPoint ones with QPointF as the element type and box name; the
// rules for detaching and for addresses are the same.
RKW_MEMBER(QVector_QPointF__begin)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QPointF", RetPar, self->begin());
}

RKW_MEMBER(QVector_QPointF__begin_2)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QPointF", RetPar, self->begin());
}

RKW_MEMBER(QVector_QPointF__end)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QPointF", RetPar, self->end());
}

RKW_MEMBER(QVector_QPointF__end_2)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QPointF", RetPar, self->end());
}

RKW_MEMBER(QVector_QPointF__constBegin)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QPointF", RetPar, self->constBegin());
}

// As with points, this address is shared with other copies of the vector, because constData does
// not detach.
RKW_MEMBER(QVector_QPointF__constData)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QPointF", RetPar, self->constData());
}

RKW_MEMBER(QVector_QPointF__constEnd)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QPointF", RetPar, self->constEnd());
}

// The capacity is never below the size.
RKW_MEMBER(QVector_QPointF__capacity)
{
    return rkw::ReadValue<QVector<QPointF>>(m_pInstance, RetPar, [](QVector<QPointF>& self) {
        return self.capacity();
    });
}

// The vector gives up its elements and its allocation for the shared empty data, as clear did in Qt 4; Qt 5's
// clear would keep the allocation.
RKW_MEMBER(QVector_QPointF__clear)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self) return E_POINTER;
    *self = QVector<QPointF>();
    return S_OK;
}

// Only elements equal to the argument are counted; a vector with no such element gives 0.
RKW_MEMBER(QVector_QPointF__count_2)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    *RetPar = self->count(*static_cast<const QPointF*>(a0));
    return args.Last();
}

RKW_MEMBER(QVector_QPointF__erase)
{
    return rkw::EraseFromVector<QVector<QPointF>>(m_pInstance, m_pManager, u"QPointF", Par0, RetPar);
}

RKW_MEMBER(QVector_QPointF__fill)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    // The vector is filled in place before the box is made from it; Par1 of -1 keeps its size.
    return rkw::BoxCopy<QVector<QPointF>>(m_pManager, u"QVector<QPointF>", RetPar,
                                      [&]() -> decltype(auto) { return self->fill(*static_cast<const QPointF*>(a0), Par1); });
}

RKW_MEMBER(QVector_QPointF__fromList)
{
    if (!RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    return rkw::BoxCopy<QVector<QPointF>>(m_pManager, u"QVector<QPointF>", RetPar, [&] {
        return QVector<QPointF>::fromList(*static_cast<const QList<QPointF>*>(a0));
    });
}

// A start of -1 searches only the last element.
RKW_MEMBER(QVector_QPointF__indexOf)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    *RetPar = self->indexOf(*static_cast<const QPointF*>(a0), Par1);
    return args.Last();
}

RKW_MEMBER(QVector_QPointF__insert)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a2 = nullptr;
    if (HRESULT hr = args.Get(Par2, false, &a2); FAILED(hr)) return hr;
    // As for points, a bad argument is reported before a bad position, and both checks run before
    // Qt grows the vector.
    if (!rkw::SpanWithin(self->size(), Par0, 0)) return DISP_E_BADINDEX;
    if (!rkw::RoomFor(self->size(), Par1)) return E_INVALIDARG;
    self->insert(Par0, Par1, *static_cast<const QPointF*>(a2));
    return args.Last();
}

RKW_MEMBER(QVector_QPointF__insert_2)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a1 = nullptr;
    if (HRESULT hr = args.Get(Par1, false, &a1); FAILED(hr)) return hr;
    if (!rkw::SpanWithin(self->size(), Par0, 0)) return DISP_E_BADINDEX;
    self->insert(Par0, *static_cast<const QPointF*>(a1));
    return args.Last();
}

RKW_MEMBER(QVector_QPointF__insert_3)
{
    return rkw::InsertIntoVector<QVector<QPointF>>(m_pInstance, m_pManager, u"QPointF", Par0, Par1, Par2, RetPar);
}

RKW_MEMBER(QVector_QPointF__insert_4)
{
    // The single-element iterator form, with a count of 1.
    return rkw::InsertIntoVector<QVector<QPointF>>(m_pInstance, m_pManager, u"QPointF", Par0, 1, Par1, RetPar);
}

RKW_MEMBER(QVector_QPointF__isDetached)
{
    return rkw::ReadValue<QVector<QPointF>>(m_pInstance, RetPar, [](QVector<QPointF>& self) {
        return self.isDetached() ? 1 : 0;
    });
}

// The result of the comparison is given as 1 or 0.
RKW_MEMBER(QVector_QPointF__operator_NOTEQUAL)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    *RetPar = *self != *static_cast<const QVector<QPointF>*>(a0) ? 1 : 0;
    return args.Last();
}

RKW_MEMBER(QVector_QPointF__operator_LESS_LESS_2)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    // The argument's elements are appended here, and this vector is what is boxed.
    return rkw::BoxCopy<QVector<QPointF>>(m_pManager, u"QVector<QPointF>", RetPar,
                                      [&]() -> decltype(auto) { return *self << *static_cast<const QVector<QPointF>*>(a0); });
}

RKW_MEMBER(QVector_QPointF__remove)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self) return E_POINTER;
    // remove(0, size) empties the vector; a span that runs past the end is refused.
    if (!rkw::SpanWithin(self->size(), Par0, Par1)) return DISP_E_BADINDEX;
    self->remove(Par0, Par1);
    return S_OK;
}

RKW_MEMBER(QVector_QPointF__remove_2)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self) return E_POINTER;
    if (!rkw::SpanWithin(self->size(), Par0, 1)) return DISP_E_BADINDEX;
    self->remove(Par0);
    return S_OK;
}

RKW_MEMBER(QVector_QPointF__resize)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self) return E_POINTER;
    // Growth appends default points, (0.0, 0.0).
    if (Par0 < 0) return E_INVALIDARG;
    self->resize(Par0);
    return S_OK;
}

RKW_MEMBER(QVector_QPointF__setSharable)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self) return E_POINTER;
    // Only Par0 of zero keeps the vector sharable.
    self->setSharable(Par0 != 0);
    return S_OK;
}

RKW_MEMBER(QVector_QPointF__value_2)
{
    QVector<QPointF>* self = static_cast<QVector<QPointF>*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    // An index outside the vector yields QPointF(0.0, 0.0) rather than an error.
    return rkw::BoxCopy<QPointF>(m_pManager, u"QPointF", RetPar, [&] { return self->value(Par0); });
}
