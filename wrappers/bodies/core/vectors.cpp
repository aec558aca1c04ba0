// Vectors: the members of the core family whose bodies are written by hand (part 1 of 2).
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

// An element address that `at` picks (begin, end, data), boxed as the element type.
template <class E, class F>
HRESULT ElementAddress(void* instance, CStaticWrappersManager* manager, IDispatch** result, F&& at)
{
    QVector<E>* self = VectorOf<E>(instance);
    if (!self || !result) return E_POINTER;
    return rkw::BoxPointer(manager, Names<E>::element, result, at(*self));
}

// A number that `read` takes from the vector and the object that `argument` names (an element or a vector).
template <class E, class A, class R, class F>
HRESULT ReadWithObject(void* instance, IDispatch* argument, R* result, F&& read)
{
    QVector<E>* self = VectorOf<E>(instance);
    if (!self || !result) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(argument, false, &a0); FAILED(hr)) return hr;
    *result = read(*self, *static_cast<const A*>(a0));
    return args.Last();
}

// The vector that `make` returns from the vector and the object that `argument` names, boxed as a copy.
template <class E, class A, class F>
HRESULT BoxWithObject(void* instance, CStaticWrappersManager* manager, IDispatch* argument, IDispatch** result,
                      F&& make)
{
    QVector<E>* self = VectorOf<E>(instance);
    if (!self || !result) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(argument, false, &a0); FAILED(hr)) return hr;
    return rkw::BoxCopy<QVector<E>>(manager, Names<E>::vector, result,
                                    [&]() -> decltype(auto) { return make(*self, *static_cast<const A*>(a0)); });
}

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
    if (HRESULT hr = args.Get(list, false, &a0); FAILED(hr)) return hr;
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
    if (HRESULT hr = args.Get(element, false, &a2); FAILED(hr)) return hr;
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
    if (HRESULT hr = args.Get(element, false, &a1); FAILED(hr)) return hr;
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

template <class E>
HRESULT SetSharable(void* instance, LONG sharable)
{
    QVector<E>* self = VectorOf<E>(instance);
    if (!self) return E_POINTER;
    self->setSharable(sharable != 0);
    return S_OK;
}

template <class E>
HRESULT Value(void* instance, CStaticWrappersManager* manager, INT at, IDispatch** result)
{
    QVector<E>* self = VectorOf<E>(instance);
    if (!self || !result) return E_POINTER;
    return rkw::BoxCopy<E>(manager, Names<E>::element, result, [&] { return self->value(at); });
}

}  // namespace

RKW_MEMBER(QVector_QPoint__begin)
{
    return ElementAddress<QPoint>(m_pInstance, m_pManager, RetPar, [](auto& v) { return v.begin(); });
}

RKW_MEMBER(QVector_QPoint__begin_2)
{
    return ElementAddress<QPoint>(m_pInstance, m_pManager, RetPar, [](auto& v) { return v.begin(); });
}

RKW_MEMBER(QVector_QPoint__end)
{
    return ElementAddress<QPoint>(m_pInstance, m_pManager, RetPar, [](auto& v) { return v.end(); });
}

RKW_MEMBER(QVector_QPoint__end_2)
{
    return ElementAddress<QPoint>(m_pInstance, m_pManager, RetPar, [](auto& v) { return v.end(); });
}

RKW_MEMBER(QVector_QPoint__constBegin)
{
    return ElementAddress<QPoint>(m_pInstance, m_pManager, RetPar, [](auto& v) { return v.constBegin(); });
}

RKW_MEMBER(QVector_QPoint__constData)
{
    return ElementAddress<QPoint>(m_pInstance, m_pManager, RetPar, [](auto& v) { return v.constData(); });
}

RKW_MEMBER(QVector_QPoint__constEnd)
{
    return ElementAddress<QPoint>(m_pInstance, m_pManager, RetPar, [](auto& v) { return v.constEnd(); });
}

RKW_MEMBER(QVector_QPoint__capacity)
{
    return rkw::ReadValue<QVector<QPoint>>(m_pInstance, RetPar, [](auto& v) { return v.capacity(); });
}

RKW_MEMBER(QVector_QPoint__clear)
{
    return Clear<QPoint>(m_pInstance);
}

RKW_MEMBER(QVector_QPoint__count_2)
{
    return ReadWithObject<QPoint, QPoint>(m_pInstance, Par0, RetPar, [](auto& v, auto& e) { return v.count(e); });
}

RKW_MEMBER(QVector_QPoint__erase)
{
    return rkw::EraseFromVector<QVector<QPoint>>(m_pInstance, m_pManager, Names<QPoint>::element, Par0, RetPar);
}

RKW_MEMBER(QVector_QPoint__fill)
{
    return BoxWithObject<QPoint, QPoint>(m_pInstance, m_pManager, Par0, RetPar,
                                  [&](auto& v, auto& e) -> decltype(auto) { return v.fill(e, Par1); });
}

RKW_MEMBER(QVector_QPoint__fromList)
{
    return FromList<QPoint>(m_pManager, Par0, RetPar);
}

RKW_MEMBER(QVector_QPoint__indexOf)
{
    return ReadWithObject<QPoint, QPoint>(m_pInstance, Par0, RetPar, [&](auto& v, auto& e) { return v.indexOf(e, Par1); });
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

RKW_MEMBER(QVector_QPoint__isDetached)
{
    return rkw::ReadValue<QVector<QPoint>>(m_pInstance, RetPar, [](auto& v) { return v.isDetached(); });
}

RKW_MEMBER(QVector_QPoint__operator_NOTEQUAL)
{
    return ReadWithObject<QPoint, QVector<QPoint>>(m_pInstance, Par0, RetPar,
                                                [](auto& v, auto& other) { return v != other ? 1 : 0; });
}

RKW_MEMBER(QVector_QPoint__operator_LESS_LESS_2)
{
    return BoxWithObject<QPoint, QVector<QPoint>>(m_pInstance, m_pManager, Par0, RetPar,
                                               [](auto& v, auto& other) -> decltype(auto) { return v << other; });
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

RKW_MEMBER(QVector_QPoint__setSharable)
{
    return SetSharable<QPoint>(m_pInstance, Par0);
}

RKW_MEMBER(QVector_QPoint__value_2)
{
    return Value<QPoint>(m_pInstance, m_pManager, Par0, RetPar);
}

RKW_MEMBER(QVector_QPointF__begin)
{
    return ElementAddress<QPointF>(m_pInstance, m_pManager, RetPar, [](auto& v) { return v.begin(); });
}

RKW_MEMBER(QVector_QPointF__begin_2)
{
    return ElementAddress<QPointF>(m_pInstance, m_pManager, RetPar, [](auto& v) { return v.begin(); });
}

RKW_MEMBER(QVector_QPointF__end)
{
    return ElementAddress<QPointF>(m_pInstance, m_pManager, RetPar, [](auto& v) { return v.end(); });
}

RKW_MEMBER(QVector_QPointF__end_2)
{
    return ElementAddress<QPointF>(m_pInstance, m_pManager, RetPar, [](auto& v) { return v.end(); });
}

RKW_MEMBER(QVector_QPointF__constBegin)
{
    return ElementAddress<QPointF>(m_pInstance, m_pManager, RetPar, [](auto& v) { return v.constBegin(); });
}

RKW_MEMBER(QVector_QPointF__constData)
{
    return ElementAddress<QPointF>(m_pInstance, m_pManager, RetPar, [](auto& v) { return v.constData(); });
}

RKW_MEMBER(QVector_QPointF__constEnd)
{
    return ElementAddress<QPointF>(m_pInstance, m_pManager, RetPar, [](auto& v) { return v.constEnd(); });
}

RKW_MEMBER(QVector_QPointF__capacity)
{
    return rkw::ReadValue<QVector<QPointF>>(m_pInstance, RetPar, [](auto& v) { return v.capacity(); });
}

RKW_MEMBER(QVector_QPointF__clear)
{
    return Clear<QPointF>(m_pInstance);
}

RKW_MEMBER(QVector_QPointF__count_2)
{
    return ReadWithObject<QPointF, QPointF>(m_pInstance, Par0, RetPar, [](auto& v, auto& e) { return v.count(e); });
}

RKW_MEMBER(QVector_QPointF__erase)
{
    return rkw::EraseFromVector<QVector<QPointF>>(m_pInstance, m_pManager, Names<QPointF>::element, Par0, RetPar);
}

RKW_MEMBER(QVector_QPointF__fill)
{
    return BoxWithObject<QPointF, QPointF>(m_pInstance, m_pManager, Par0, RetPar,
                                  [&](auto& v, auto& e) -> decltype(auto) { return v.fill(e, Par1); });
}

RKW_MEMBER(QVector_QPointF__fromList)
{
    return FromList<QPointF>(m_pManager, Par0, RetPar);
}

RKW_MEMBER(QVector_QPointF__indexOf)
{
    return ReadWithObject<QPointF, QPointF>(m_pInstance, Par0, RetPar, [&](auto& v, auto& e) { return v.indexOf(e, Par1); });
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

RKW_MEMBER(QVector_QPointF__isDetached)
{
    return rkw::ReadValue<QVector<QPointF>>(m_pInstance, RetPar, [](auto& v) { return v.isDetached(); });
}

RKW_MEMBER(QVector_QPointF__operator_NOTEQUAL)
{
    return ReadWithObject<QPointF, QVector<QPointF>>(m_pInstance, Par0, RetPar,
                                                [](auto& v, auto& other) { return v != other ? 1 : 0; });
}

RKW_MEMBER(QVector_QPointF__operator_LESS_LESS_2)
{
    return BoxWithObject<QPointF, QVector<QPointF>>(m_pInstance, m_pManager, Par0, RetPar,
                                               [](auto& v, auto& other) -> decltype(auto) { return v << other; });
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

RKW_MEMBER(QVector_QPointF__setSharable)
{
    return SetSharable<QPointF>(m_pInstance, Par0);
}

RKW_MEMBER(QVector_QPointF__value_2)
{
    return Value<QPointF>(m_pInstance, m_pManager, Par0, RetPar);
}
