// Vectors of points: the members of the core family whose bodies are written by hand.
#include "generated/bodies_core.h"

// Vectors of points hand out element addresses as boxes of the element type. An index, a count or a
// position outside the vector is refused before anything changes. QVector<QPoint> and QVector<QPointF> share
// every body below: each member names its element type and calls the one for it.
namespace {

// The names that elements and copies of the vector are boxed under.
template <class E> struct Names;
template <> struct Names<QPoint> {
    static constexpr const char16_t* element = u"QPoint";
    static constexpr const char16_t* vector = u"QVector<QPoint>";
};
template <> struct Names<QPointF> {
    static constexpr const char16_t* element = u"QPointF";
    static constexpr const char16_t* vector = u"QVector<QPointF>";
};

template <class E>
QVector<E>* VectorOf(void* instance) { return static_cast<QVector<E>*>(instance); }

// The vector gives up its elements and its allocation for the shared empty data, as clear did in Qt 4; Qt 5's
// clear would keep the allocation.
template <class E>
HRESULT Clear(void* instance)
{
    QVector<E>* self = VectorOf<E>(instance);
    if (!self) return E_POINTER;
    *self = QVector<E>();
    return S_OK;
}

template <class E>
HRESULT FromList(CStaticWrappersManager* manager, IDispatch* list, IDispatch** result)
{
    if (!result) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(list, false, &a0, rkw::BoxedClass<QList<E>>()); FAILED(hr)) return hr;
    return rkw::BoxCopy<QVector<E>>(manager, Names<E>::vector, result, [&] {
        return QVector<E>::fromList(*static_cast<const QList<E>*>(a0));
    });
}

template <class E>
HRESULT InsertCopies(void* instance, INT at, INT count, IDispatch* element)
{
    QVector<E>* self = VectorOf<E>(instance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a2 = nullptr;
    if (HRESULT hr = args.Get(element, false, &a2, rkw::BoxedClass<E>()); FAILED(hr)) return hr;
    if (!rkw::SpanWithin(self->size(), at, 0)) return DISP_E_BADINDEX;
    if (!rkw::RoomFor(self->size(), count)) return E_INVALIDARG;
    self->insert(at, count, *static_cast<const E*>(a2));
    return args.Last();
}

template <class E>
HRESULT InsertOne(void* instance, INT at, IDispatch* element)
{
    QVector<E>* self = VectorOf<E>(instance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a1 = nullptr;
    if (HRESULT hr = args.Get(element, false, &a1, rkw::BoxedClass<E>()); FAILED(hr)) return hr;
    if (!rkw::SpanWithin(self->size(), at, 0)) return DISP_E_BADINDEX;
    self->insert(at, *static_cast<const E*>(a1));
    return args.Last();
}

template <class E>
HRESULT Remove(void* instance, INT at, INT count)
{
    QVector<E>* self = VectorOf<E>(instance);
    if (!self) return E_POINTER;
    if (!rkw::SpanWithin(self->size(), at, count)) return DISP_E_BADINDEX;
    self->remove(at, count);
    return S_OK;
}

template <class E>
HRESULT Resize(void* instance, INT size)
{
    QVector<E>* self = VectorOf<E>(instance);
    if (!self) return E_POINTER;
    if (size < 0) return E_INVALIDARG;
    self->resize(size);
    return S_OK;
}

}  // namespace

RKW_MEMBER(QVector_QPoint__clear)
{
    return Clear<QPoint>(m_pInstance);
}

RKW_MEMBER(QVector_QPoint__erase)
{
    return rkw::EraseFromVector<QVector<QPoint>>(m_pInstance, m_pManager, Names<QPoint>::element, Par0, RetPar);
}

RKW_MEMBER(QVector_QPoint__fromList)
{
    return FromList<QPoint>(m_pManager, Par0, RetPar);
}

RKW_MEMBER(QVector_QPoint__insert)
{
    return InsertCopies<QPoint>(m_pInstance, Par0, Par1, Par2);
}

RKW_MEMBER(QVector_QPoint__insert_2)
{
    return InsertOne<QPoint>(m_pInstance, Par0, Par1);
}

RKW_MEMBER(QVector_QPoint__insert_3)
{
    return rkw::InsertIntoVector<QVector<QPoint>>(m_pInstance, m_pManager, Names<QPoint>::element, Par0, Par1, Par2, RetPar);
}

RKW_MEMBER(QVector_QPoint__insert_4)
{
    return rkw::InsertIntoVector<QVector<QPoint>>(m_pInstance, m_pManager, Names<QPoint>::element, Par0, 1, Par1, RetPar);
}

RKW_MEMBER(QVector_QPoint__remove)
{
    return Remove<QPoint>(m_pInstance, Par0, Par1);
}

RKW_MEMBER(QVector_QPoint__remove_2)
{
    return Remove<QPoint>(m_pInstance, Par0, 1);
}

RKW_MEMBER(QVector_QPoint__resize)
{
    return Resize<QPoint>(m_pInstance, Par0);
}

RKW_MEMBER(QVector_QPointF__clear)
{
    return Clear<QPointF>(m_pInstance);
}

RKW_MEMBER(QVector_QPointF__erase)
{
    return rkw::EraseFromVector<QVector<QPointF>>(m_pInstance, m_pManager, Names<QPointF>::element, Par0, RetPar);
}

RKW_MEMBER(QVector_QPointF__fromList)
{
    return FromList<QPointF>(m_pManager, Par0, RetPar);
}

RKW_MEMBER(QVector_QPointF__insert)
{
    return InsertCopies<QPointF>(m_pInstance, Par0, Par1, Par2);
}

RKW_MEMBER(QVector_QPointF__insert_2)
{
    return InsertOne<QPointF>(m_pInstance, Par0, Par1);
}

RKW_MEMBER(QVector_QPointF__insert_3)
{
    return rkw::InsertIntoVector<QVector<QPointF>>(m_pInstance, m_pManager, Names<QPointF>::element, Par0, Par1, Par2, RetPar);
}

RKW_MEMBER(QVector_QPointF__insert_4)
{
    return rkw::InsertIntoVector<QVector<QPointF>>(m_pInstance, m_pManager, Names<QPointF>::element, Par0, 1, Par1, RetPar);
}

RKW_MEMBER(QVector_QPointF__remove)
{
    return Remove<QPointF>(m_pInstance, Par0, Par1);
}

RKW_MEMBER(QVector_QPointF__remove_2)
{
    return Remove<QPointF>(m_pInstance, Par0, 1);
}

RKW_MEMBER(QVector_QPointF__resize)
{
    return Resize<QPointF>(m_pInstance, Par0);
}
