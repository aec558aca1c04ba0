// Standard-library types: the members of the core family whose bodies are written by hand.
#include "generated/bodies_core.h"

// Standard-library types. The iterator bases and output-iterator tags hold no data.
RKW_MEMBER(std__Iterator_base_operator_ASSIGMENT)
{
    // The argument is checked only as a box of std::_Iterator_base, a class given by name alone
    // here. The result is a fresh box of one zero byte, since the base holds no data to copy.
    if (!RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::ArgClass{u"std::_Iterator_base", nullptr}); FAILED(hr)) return hr;
    return rkw::BoxCopy<unsigned char>(m_pManager, u"std::_Iterator_base", RetPar, [] { return static_cast<unsigned char>(0); });
}

// Construction leaves the storage untouched and succeeds even on a null instance, as there is
// nothing to set.
RKW_MEMBER(std__Outit__Outit)
{
    return S_OK;
}

RKW_MEMBER(std_iterator_std_output_iterator_tag_void_void_void_void__iterator_std_output_iterator_tag_void_void_void_void_)
{
    // The tag iterator is kept as a single byte, set to 0 on construction.
    auto* self = rkw::Wrapped<unsigned char>(m_pInstance);
    if (!self) return E_POINTER;
    *self = 0;
    return S_OK;
}

// A wide-string iterator is one pointer to a code unit; its dereference is that code unit, handed back as
// its address.
RKW_MEMBER(std__String_const_iterator_unsigned_short_std_char_traits_unsigned_short__std_allocator_unsigned_short____operator_ASTERIX)
{
    // The iterator is read as a const pointer to a const code unit. StoreRaw writes that pointer
    // to RetPar, so nothing is read through it here.
    auto* self = rkw::Wrapped<const USHORT* const>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::StoreRaw(RetPar, *self);
    return S_OK;
}

RKW_MEMBER(std__String_iterator_unsigned_short_std_char_traits_unsigned_short__std_allocator_unsigned_short____operator_ASTERIX)
{
    auto* self = rkw::Wrapped<const USHORT* const>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::StoreRaw(RetPar, *self);
    return S_OK;
}


// This C++ library's bad_alloc keeps no message: one built from a text is the plain bad_alloc, whatever the
// text (which may be null and is not read).
RKW_MEMBER(std_bad_alloc_bad_alloc)
{
    // Only the instance is checked: a null one gives E_POINTER before the exception is built in
    // place.
    if (!m_pInstance) return E_POINTER;
    ::new (m_pInstance) std::bad_alloc();
    return S_OK;
}

RKW_MEMBER(std_bad_alloc_bad_alloc_2)
{
    auto* self = rkw::Wrapped<std::bad_alloc>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    // The source must be a boxed bad_alloc. The copy is built over the instance storage without
    // destroying what was there.
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<std::bad_alloc>()); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) std::bad_alloc(*static_cast<const std::bad_alloc*>(a0));
    return args.Last();
}

RKW_MEMBER(std_bad_alloc_DTOR_bad_alloc)
{
    auto* self = rkw::Wrapped<std::bad_alloc>(m_pInstance);
    if (!self) return E_POINTER;
    // The qualified call is not dispatched virtually, so bad_alloc's own destructor runs. The
    // storage itself is not freed.
    self->std::bad_alloc::~bad_alloc();
    return S_OK;
}

RKW_MEMBER(std_logic_error_logic_error)
{
    auto* self = rkw::Wrapped<std::logic_error>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    // The message comes from a boxed std::string. logic_error keeps its own copy of the text, so
    // the string box need not outlive the exception.
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::ClassOf<std::string>()); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) std::logic_error(*static_cast<const std::string*>(a0));
    return args.Last();
}

RKW_MEMBER(std_logic_error_logic_error_2)
{
    auto* self = rkw::Wrapped<std::logic_error>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<std::logic_error>()); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) std::logic_error(*static_cast<const std::logic_error*>(a0));
    return args.Last();
}

RKW_MEMBER(std_logic_error_what)
{
    auto* self = rkw::Wrapped<const std::logic_error>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    // what() is called qualified, so logic_error's own text is read without virtual dispatch. The
    // pointer stored in RetPar stays valid only while the exception object lives.
    rkw::StoreRaw(RetPar, self->std::logic_error::what());
    return S_OK;
}

RKW_MEMBER(std_logic_error_DTOR_logic_error)
{
    auto* self = rkw::Wrapped<std::logic_error>(m_pInstance);
    if (!self) return E_POINTER;
    self->std::logic_error::~logic_error();
    return S_OK;
}

RKW_MEMBER(std_length_error_length_error)
{
    auto* self = rkw::Wrapped<std::length_error>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    // length_error takes its message from a boxed std::string exactly as logic_error does, and its
    // copy constructor below follows the same pattern.
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::ClassOf<std::string>()); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) std::length_error(*static_cast<const std::string*>(a0));
    return args.Last();
}

RKW_MEMBER(std_length_error_length_error_2)
{
    auto* self = rkw::Wrapped<std::length_error>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<std::length_error>()); FAILED(hr)) return hr;
    ::new (static_cast<void*>(self)) std::length_error(*static_cast<const std::length_error*>(a0));
    return args.Last();
}

RKW_MEMBER(std_length_error_DTOR_length_error)
{
    auto* self = rkw::Wrapped<std::length_error>(m_pInstance);
    if (!self) return E_POINTER;
    // The destructor is named with its class, so no derived destructor runs and the storage is
    // left allocated for the caller.
    self->std::length_error::~length_error();
    return S_OK;
}
