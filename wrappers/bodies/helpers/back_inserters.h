// The members of the wrapped back-inserters: this C++ library's std::back_insert_iterator, one pointer to
// the container, which an assigned element is appended to (push_back, which a QVector has as its append).
// The generator writes each member of a back-inserter type as one call of these steps
// (tools/wrappergen/member_bodies.py), the same for every container.
//
// Ownership: a back-inserter borrows its container; boxed copies go through member_support.h.
// Threading: no state; every step runs on the calling thread.
#pragma once

#include <iterator>

#include "bodies/helpers/member_support.h"

namespace rkw {

template <class C>
struct BackInserter {
    using W = std::back_insert_iterator<C>;

    // The constructor from another back-inserter (A is const W) or from a container (A is C), in place.
    template <class A>
    static HRESULT Construct(void* instance, IDispatch* argument)
    {
        W* self = static_cast<W*>(instance);
        if (!self)
            return E_POINTER;
        ObjectArgs<1> args;
        void* from = nullptr;
        if (HRESULT hr = args.Get(argument, false, &from, BoxedClass<A>()); FAILED(hr))
            return hr;
        ::new (static_cast<void*>(self)) W(*static_cast<A*>(from));
        return args.Last();
    }

    // operator* and postfix operator++: the iterator itself, unchanged, boxed as a copy.
    static HRESULT Itself(void* instance, CStaticWrappersManager* manager, const char16_t* name, IDispatch** result)
    {
        W* self = static_cast<W*>(instance);
        if (!self || !result)
            return E_POINTER;
        return BoxCopy<W>(manager, name, result, [&]() -> W& { return *self; });
    }

    // The assignment of an element: appended to the container, which must exist; the iterator is boxed.
    static HRESULT Append(void* instance, CStaticWrappersManager* manager, const char16_t* name,
                          IDispatch* element, IDispatch** result)
    {
        W* self = static_cast<W*>(instance);
        // The container pointer is protected; a derived class may name it.
        struct Reach : W {
            static auto Container() { return &Reach::container; }
        };
        if (!self || !result || !(self->*Reach::Container()))
            return E_POINTER;
        ObjectArgs<1> args;
        void* value = nullptr;
        if (HRESULT hr = args.Get(element, false, &value, BoxedClass<typename C::value_type>()); FAILED(hr))
            return hr;
        return BoxCopy<W>(manager, name, result, [&]() -> decltype(auto) {
            return *self = *static_cast<const typename C::value_type*>(value);
        });
    }
};

}  // namespace rkw
