// String lists, stacks and small containers: the members of the core family whose bodies are written by hand.
#include "generated/bodies_core.h"

// String lists.
RKW_MEMBER(QStringList_filter)
{
    auto* self = rkw::Wrapped<QStringList>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QRegExp>()); FAILED(hr)) return hr;
    return rkw::BoxCopy<QStringList>(m_pManager, u"QStringList", RetPar,
                                     [&] { return self->filter(*static_cast<const QRegExp*>(a0)); });
}

RKW_MEMBER(QStringList_contains)
{
    auto* self = rkw::Wrapped<QStringList>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QString>()); FAILED(hr)) return hr;
    *RetPar = self->contains(*static_cast<const QString*>(a0), rkw::Arg<Qt::CaseSensitivity>(Par1)) ? 1 : 0;
    return args.Last();
}

// Unlike the two-operand operators, this one appends to the wrapped list; the box holds the list after it.
RKW_MEMBER(QStringList_operator_LESS_LESS)
{
    auto* self = rkw::Wrapped<QStringList>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QString>()); FAILED(hr)) return hr;
    return rkw::BoxCopy<QStringList>(m_pManager, u"QStringList", RetPar,
                                     [&]() -> decltype(auto) { return *self << *static_cast<const QString*>(a0); });
}

RKW_MEMBER(QStringList_join)
{
    auto* self = rkw::Wrapped<QStringList>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QString>()); FAILED(hr)) return hr;
    return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar,
                                 [&] { return self->join(*static_cast<const QString*>(a0)); });
}

RKW_MEMBER(QStringList_DTOR_QStringList)
{
    auto* self = rkw::Wrapped<QStringList>(m_pInstance);
    if (!self) return E_POINTER;
    self->~QStringList();
    return S_OK;
}

// The mutable iterator of a string list. Qt 5's iterator never marks its list unsharable, so its destructor
// has nothing to undo.
RKW_MEMBER(QMutableListIterator_QString__hasNext)
{
    return rkw::ReadValue<QMutableListIterator<QString>>(m_pInstance, RetPar, [](QMutableListIterator<QString>& self) {
        return self.hasNext() ? 1 : 0;
    });
}

RKW_MEMBER(QMutableListIterator_QString__next)
{
    auto* self = rkw::Wrapped<QMutableListIterator<QString>>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    if (!self->hasNext()) return DISP_E_BADINDEX;
    return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&]() -> decltype(auto) { return self->next(); });
}

RKW_MEMBER(QMutableListIterator_QString__remove)
{
    auto* self = rkw::Wrapped<QMutableListIterator<QString>>(m_pInstance);
    if (!self) return E_POINTER;
    self->remove();
    return S_OK;
}

RKW_MEMBER(QMutableListIterator_QString__DTOR_QMutableListIterator_QString_)
{
    using Iterator = QMutableListIterator<QString>;
    auto* self = rkw::Wrapped<Iterator>(m_pInstance);
    if (!self) return E_POINTER;
    self->~Iterator();
    return S_OK;
}

// The ordering functor holds nothing: any box of it answers, also one over null.
RKW_MEMBER(qLess_QString__operator__)
{
    if (!RetPar) return E_POINTER;
    rkw::ObjectArgs<2> args;
    void* a0 = nullptr;
    void* a1 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QString>()); FAILED(hr)) return hr;
    if (HRESULT hr = args.Get(Par1, false, &a1, rkw::BoxedClass<QString>()); FAILED(hr)) return hr;
    *RetPar = qLess<QString>()(*static_cast<const QString*>(a0), *static_cast<const QString*>(a1)) ? 1 : 0;
    return args.Last();
}

// Stacks: a stack is a vector, and takes the data of a stack or vector of its element type.
RKW_MEMBER(QStack_QEventLoop____operator_ASSIGMENT)
{
    return rkw::AssignAndBox<QStack<QEventLoop*>, QVector<QEventLoop*>>(m_pInstance, m_pManager,
                                                                        u"QStack<QEventLoop *>", Par0, RetPar);
}

RKW_MEMBER(QStack_QList_int____operator_ASSIGMENT)
{
    return rkw::AssignAndBox<QStack<QList<int>>, QVector<QList<int>>>(m_pInstance, m_pManager,
                                                                      u"QStack<QList<int> >", Par0, RetPar);
}

// The popped list is boxed first, so a boxing failure leaves the stack as it was.
RKW_MEMBER(QStack_QList_int____pop)
{
    auto* self = rkw::Wrapped<QStack<QList<int>>>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    if (self->isEmpty()) return DISP_E_BADINDEX;
    return rkw::BoxCopyFirst<QList<int>>(m_pManager, u"QList<int>", RetPar, [&] { return self->pop(); });
}

// Small containers.
RKW_MEMBER(QVarLengthArray_char_260__resize)
{
    auto* self = rkw::Wrapped<QVarLengthArray<char, 260>>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par0 < 0) return E_INVALIDARG;
    self->resize(Par0);
    return S_OK;
}

RKW_MEMBER(QVarLengthArray_unsigned_short_260__resize)
{
    auto* self = rkw::Wrapped<QVarLengthArray<unsigned short, 260>>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par0 < 0) return E_INVALIDARG;
    self->resize(Par0);
    return S_OK;
}

// A count of 0 or less appends nothing and reads nothing; a larger one must stand on readable bytes.
RKW_MEMBER(QVarLengthArray_char_512__append_2)
{
    auto* self = rkw::Wrapped<QVarLengthArray<char, 512>>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par1 <= 0) return S_OK;
    if (!Par0) return E_POINTER;
    if (!rkw::RoomFor(self->size(), Par1) || !rkw::ReadableArray(Par0, Par1, 1)) return E_INVALIDARG;
    self->append(reinterpret_cast<const char*>(Par0), Par1);
    return S_OK;
}

RKW_MEMBER(QPair_QString_QString__DTOR_QPair_QString_QString_)
{
    using Pair = QPair<QString, QString>;
    auto* self = rkw::Wrapped<Pair>(m_pInstance);
    if (!self) return E_POINTER;
    self->~Pair();
    return S_OK;
}

RKW_MEMBER(QForeachContainer_QVector_void______DTOR_QForeachContainer_QVector_void_____)
{
    using Container = QtPrivate::QForeachContainer<QVector<void*>>;
    auto* self = rkw::Wrapped<Container>(m_pInstance);
    if (!self) return E_POINTER;
    self->~Container();
    return S_OK;
}
