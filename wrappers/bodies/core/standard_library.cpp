// Standard-library types: the members of the core family whose bodies are written by hand.
#include "generated/bodies_core.h"

// Standard-library types. The iterator bases and output-iterator tags hold no data.
RKW_MEMBER(std__Iterator_base_operator_ASSIGMENT)
{
    if (!RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    return rkw::BoxCopy<unsigned char>(m_pManager, u"std::_Iterator_base", RetPar, [] { return static_cast<unsigned char>(0); });
}

RKW_MEMBER(std__Outit__Outit)
{
    return S_OK;
}

RKW_MEMBER(std_iterator_std_output_iterator_tag_void_void_void_void__iterator_std_output_iterator_tag_void_void_void_void_)
{
    unsigned char* self = static_cast<unsigned char*>(m_pInstance);
    if (!self) return E_POINTER;
    *self = 0;
    return S_OK;
}

// A wide-string iterator is one pointer to a code unit; its dereference is that code unit, handed back as
// its address.
RKW_MEMBER(std__String_const_iterator_unsigned_short_std_char_traits_unsigned_short__std_allocator_unsigned_short____operator_ASTERIX)
{
    const USHORT* const* self = static_cast<const USHORT* const*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreRaw(RetPar, *self);
    return S_OK;
}

RKW_MEMBER(std__String_iterator_unsigned_short_std_char_traits_unsigned_short__std_allocator_unsigned_short____operator_ASTERIX)
{
    const USHORT* const* self = static_cast<const USHORT* const*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreRaw(RetPar, *self);
    return S_OK;
}


RKW_MEMBER(std_bad_alloc_bad_alloc_2)
{
    std::bad_alloc* self = static_cast<std::bad_alloc*>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) std::bad_alloc(*static_cast<const std::bad_alloc*>(a0));
    return args.Last();
}

RKW_MEMBER(std_bad_alloc_DTOR_bad_alloc)
{
    std::bad_alloc* self = static_cast<std::bad_alloc*>(m_pInstance);
    if (!self) return E_POINTER;
    self->std::bad_alloc::~bad_alloc();
    return S_OK;
}

RKW_MEMBER(std_logic_error_logic_error)
{
    std::logic_error* self = static_cast<std::logic_error*>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) std::logic_error(*static_cast<const std::string*>(a0));
    return args.Last();
}

RKW_MEMBER(std_logic_error_logic_error_2)
{
    std::logic_error* self = static_cast<std::logic_error*>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) std::logic_error(*static_cast<const std::logic_error*>(a0));
    return args.Last();
}

RKW_MEMBER(std_logic_error_what)
{
    const std::logic_error* self = static_cast<const std::logic_error*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::StoreRaw(RetPar, self->std::logic_error::what());
    return S_OK;
}

RKW_MEMBER(std_logic_error_DTOR_logic_error)
{
    std::logic_error* self = static_cast<std::logic_error*>(m_pInstance);
    if (!self) return E_POINTER;
    self->std::logic_error::~logic_error();
    return S_OK;
}

RKW_MEMBER(std_length_error_length_error)
{
    std::length_error* self = static_cast<std::length_error*>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) std::length_error(*static_cast<const std::string*>(a0));
    return args.Last();
}

RKW_MEMBER(std_length_error_length_error_2)
{
    std::length_error* self = static_cast<std::length_error*>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) std::length_error(*static_cast<const std::length_error*>(a0));
    return args.Last();
}

RKW_MEMBER(std_length_error_DTOR_length_error)
{
    std::length_error* self = static_cast<std::length_error*>(m_pInstance);
    if (!self) return E_POINTER;
    self->std::length_error::~length_error();
    return S_OK;
}

// Back-inserters are this C++ library's std::back_insert_iterator: one pointer to the container, which
// an assigned element is appended to (push_back, which a QVector has as its append).

RKW_MEMBER(std_back_insert_iterator_QVector_QPointF____back_insert_iterator_QVector_QPointF___)
{
    using W = std::back_insert_iterator<QVector<QPointF> >;
    W* self = static_cast<W*>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) W(*static_cast<const W*>(a0));
    return args.Last();
}

RKW_MEMBER(std_back_insert_iterator_QVector_QPointF____back_insert_iterator_QVector_QPointF____2)
{
    using W = std::back_insert_iterator<QVector<QPointF> >;
    W* self = static_cast<W*>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) W(*static_cast<QVector<QPointF>*>(a0));
    return args.Last();
}

RKW_MEMBER(std_back_insert_iterator_QVector_QPointF____operator_ASTERIX)
{
    using W = std::back_insert_iterator<QVector<QPointF> >;
    W* self = static_cast<W*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxCopy<W>(m_pManager, u"std::back_insert_iterator<QVector<QPointF> >", RetPar, [&]() -> decltype(auto) { return **self; });
}

RKW_MEMBER(std_back_insert_iterator_QVector_QPointF____operator_PLUS_PLUS)
{
    using W = std::back_insert_iterator<QVector<QPointF> >;
    W* self = static_cast<W*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxCopy<W>(m_pManager, u"std::back_insert_iterator<QVector<QPointF> >", RetPar, [&]() -> decltype(auto) { return (*self)++; });
}

RKW_MEMBER(std_back_insert_iterator_QVector_QPointF____operator_ASSIGMENT)
{
    using W = std::back_insert_iterator<QVector<QPointF> >;
    W* self = static_cast<W*>(m_pInstance);
    // The container pointer is protected; a derived class may name it.
    struct Reach : W { static auto Container() { return &Reach::container; } };
    if (!self || !RetPar || !(self->*Reach::Container())) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    return rkw::BoxCopy<W>(m_pManager, u"std::back_insert_iterator<QVector<QPointF> >", RetPar, [&]() -> decltype(auto) { return *self = *static_cast<const QPointF*>(a0); });
}

RKW_MEMBER(std_back_insert_iterator_QVector_QPoint____back_insert_iterator_QVector_QPoint___)
{
    using W = std::back_insert_iterator<QVector<QPoint> >;
    W* self = static_cast<W*>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) W(*static_cast<const W*>(a0));
    return args.Last();
}

RKW_MEMBER(std_back_insert_iterator_QVector_QPoint____back_insert_iterator_QVector_QPoint____2)
{
    using W = std::back_insert_iterator<QVector<QPoint> >;
    W* self = static_cast<W*>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) W(*static_cast<QVector<QPoint>*>(a0));
    return args.Last();
}

RKW_MEMBER(std_back_insert_iterator_QVector_QPoint____operator_ASTERIX)
{
    using W = std::back_insert_iterator<QVector<QPoint> >;
    W* self = static_cast<W*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxCopy<W>(m_pManager, u"std::back_insert_iterator<QVector<QPoint> >", RetPar, [&]() -> decltype(auto) { return **self; });
}

RKW_MEMBER(std_back_insert_iterator_QVector_QPoint____operator_PLUS_PLUS)
{
    using W = std::back_insert_iterator<QVector<QPoint> >;
    W* self = static_cast<W*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxCopy<W>(m_pManager, u"std::back_insert_iterator<QVector<QPoint> >", RetPar, [&]() -> decltype(auto) { return (*self)++; });
}

RKW_MEMBER(std_back_insert_iterator_QVector_QPoint____operator_ASSIGMENT)
{
    using W = std::back_insert_iterator<QVector<QPoint> >;
    W* self = static_cast<W*>(m_pInstance);
    // The container pointer is protected; a derived class may name it.
    struct Reach : W { static auto Container() { return &Reach::container; } };
    if (!self || !RetPar || !(self->*Reach::Container())) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    return rkw::BoxCopy<W>(m_pManager, u"std::back_insert_iterator<QVector<QPoint> >", RetPar, [&]() -> decltype(auto) { return *self = *static_cast<const QPoint*>(a0); });
}

RKW_MEMBER(std_back_insert_iterator_std_vector_QPointF_std_allocator_QPointF______back_insert_iterator_std_vector_QPointF_std_allocator_QPointF_____)
{
    using W = std::back_insert_iterator<std::vector<QPointF,std::allocator<QPointF> > >;
    W* self = static_cast<W*>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) W(*static_cast<const W*>(a0));
    return args.Last();
}

RKW_MEMBER(std_back_insert_iterator_std_vector_QPointF_std_allocator_QPointF______operator_ASTERIX)
{
    using W = std::back_insert_iterator<std::vector<QPointF,std::allocator<QPointF> > >;
    W* self = static_cast<W*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxCopy<W>(m_pManager, u"std::back_insert_iterator<std::vector<QPointF,std::allocator<QPointF> > >", RetPar, [&]() -> decltype(auto) { return **self; });
}

RKW_MEMBER(std_back_insert_iterator_std_vector_QPointF_std_allocator_QPointF______operator_PLUS_PLUS)
{
    using W = std::back_insert_iterator<std::vector<QPointF,std::allocator<QPointF> > >;
    W* self = static_cast<W*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxCopy<W>(m_pManager, u"std::back_insert_iterator<std::vector<QPointF,std::allocator<QPointF> > >", RetPar, [&]() -> decltype(auto) { return (*self)++; });
}

RKW_MEMBER(std_back_insert_iterator_std_vector_QPointF_std_allocator_QPointF______operator_ASSIGMENT)
{
    using W = std::back_insert_iterator<std::vector<QPointF,std::allocator<QPointF> > >;
    W* self = static_cast<W*>(m_pInstance);
    // The container pointer is protected; a derived class may name it.
    struct Reach : W { static auto Container() { return &Reach::container; } };
    if (!self || !RetPar || !(self->*Reach::Container())) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    return rkw::BoxCopy<W>(m_pManager, u"std::back_insert_iterator<std::vector<QPointF,std::allocator<QPointF> > >", RetPar, [&]() -> decltype(auto) { return *self = *static_cast<const QPointF*>(a0); });
}

RKW_MEMBER(std_back_insert_iterator_std_vector_QPoint_std_allocator_QPoint______back_insert_iterator_std_vector_QPoint_std_allocator_QPoint_____)
{
    using W = std::back_insert_iterator<std::vector<QPoint,std::allocator<QPoint> > >;
    W* self = static_cast<W*>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) W(*static_cast<const W*>(a0));
    return args.Last();
}

RKW_MEMBER(std_back_insert_iterator_std_vector_QPoint_std_allocator_QPoint______operator_ASTERIX)
{
    using W = std::back_insert_iterator<std::vector<QPoint,std::allocator<QPoint> > >;
    W* self = static_cast<W*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxCopy<W>(m_pManager, u"std::back_insert_iterator<std::vector<QPoint,std::allocator<QPoint> > >", RetPar, [&]() -> decltype(auto) { return **self; });
}

RKW_MEMBER(std_back_insert_iterator_std_vector_QPoint_std_allocator_QPoint______operator_PLUS_PLUS)
{
    using W = std::back_insert_iterator<std::vector<QPoint,std::allocator<QPoint> > >;
    W* self = static_cast<W*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    return rkw::BoxCopy<W>(m_pManager, u"std::back_insert_iterator<std::vector<QPoint,std::allocator<QPoint> > >", RetPar, [&]() -> decltype(auto) { return (*self)++; });
}

RKW_MEMBER(std_back_insert_iterator_std_vector_QPoint_std_allocator_QPoint______operator_ASSIGMENT)
{
    using W = std::back_insert_iterator<std::vector<QPoint,std::allocator<QPoint> > >;
    W* self = static_cast<W*>(m_pInstance);
    // The container pointer is protected; a derived class may name it.
    struct Reach : W { static auto Container() { return &Reach::container; } };
    if (!self || !RetPar || !(self->*Reach::Container())) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    return rkw::BoxCopy<W>(m_pManager, u"std::back_insert_iterator<std::vector<QPoint,std::allocator<QPoint> > >", RetPar, [&]() -> decltype(auto) { return *self = *static_cast<const QPoint*>(a0); });
}
