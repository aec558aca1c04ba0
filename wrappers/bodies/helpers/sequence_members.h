// Steps that the members of Qt's lists, vectors and their iterators share: whether a position, an index or
// a count fits the wrapped container, and the members that assign a container, erase or insert at a
// position, or move, read and compare a wrapped iterator. Every check runs before anything is changed or
// read, so that a bad position from the host gives an HRESULT instead of a write outside the container.
//
// Ownership: nothing here owns a container or an iterator; boxed copies go through member_support.h.
// Threading: no state; every helper runs on the calling thread.
#pragma once

#include <QList>
#include <QVector>

#include <climits>
#include <functional>

#include "bodies/helpers/member_support.h"

namespace rkw {

// Whether `count` elements from index `first` lie within a container of `size` elements; with a count of 0,
// whether `first` is a place to insert at (the end included).
inline bool SpanWithin(int size, int first, int count)
{
    return first >= 0 && count >= 0 && static_cast<long long>(first) + count <= size;
}

// Whether `count` more elements fit beside `size` without overflowing the container's int size.
inline bool RoomFor(int size, int count) { return count >= 0 && count <= INT_MAX - size; }

// Whether a list iterator stands on an element of `list`, its end excluded: the positions an erase takes.
template <class L, class I>
bool OnElement(const L& list, const I& position)
{
    std::less<const void*> before;
    const void* at = position.i;
    return at && !before(at, list.constBegin().i) && before(at, list.constEnd().i);
}

// operator= of a container: the wrapped container takes the data of the argument (a C, or its base A), and
// a copy of the wrapped container as it now is gets boxed.
template <class C, class A = C>
HRESULT AssignAndBox(void* instance, CStaticWrappersManager* manager, const char16_t* name, IDispatch* argument,
                     IDispatch** result)
{
    C* self = static_cast<C*>(instance);
    if (!self || !result)
        return E_POINTER;
    ObjectArgs<1> args;
    void* source = nullptr;
    // A box of the wrapped container's own class (`name`) passes where its base A has no factory name.
    const ArgClass cls = WrapperNameOf<A>() ? ClassOf<A>() : ArgClass{name, nullptr};
    if (HRESULT hr = args.Get(argument, false, &source, cls); FAILED(hr))
        return hr;
    return BoxCopy<C>(manager, name, result, [&]() -> C& {
        static_cast<A&>(*self) = *static_cast<const A*>(source);
        return *self;
    });
}

// erase(iterator) of a list: the argument must stand on an element of the wrapped list. The result's box is
// made before the element goes, so a boxing failure removes nothing.
template <class L>
HRESULT EraseFromList(void* instance, CStaticWrappersManager* manager, const char16_t* name, IDispatch* argument,
                      IDispatch** result)
{
    L* self = static_cast<L*>(instance);
    if (!self || !result)
        return E_POINTER;
    ObjectArgs<1> args;
    void* position = nullptr;
    if (HRESULT hr = args.Get(argument, false, &position, BoxedClass<typename L::iterator>()); FAILED(hr))
        return hr;
    auto& at = *static_cast<typename L::iterator*>(position);
    if (!OnElement(*self, at))
        return DISP_E_BADINDEX;
    return BoxCopyFirst<typename L::iterator>(manager, name, result, [&] { return self->erase(at); });
}

// erase(pos) of a vector: the argument's object must be an element of the wrapped vector. The name is proven
// boxable first, so a boxing failure removes nothing; the box is over the address that now holds the
// element that followed.
template <class V>
HRESULT EraseFromVector(void* instance, CStaticWrappersManager* manager, const char16_t* name, IDispatch* argument,
                        IDispatch** result)
{
    V* self = static_cast<V*>(instance);
    if (!self || !result)
        return E_POINTER;
    ObjectArgs<1> args;
    void* position = nullptr;
    if (HRESULT hr = args.Get(argument, true, &position, BoxedClass<typename V::value_type>()); FAILED(hr))
        return hr;
    if (!WithinRange(self->constBegin(), self->constEnd(), position, 1))
        return DISP_E_BADINDEX;
    if (HRESULT hr = ProbeBox(manager, name); FAILED(hr))
        return hr;
    return BoxPointer(manager, name, result, self->erase(static_cast<typename V::value_type*>(position)));
}

// insert(before, n, t) of a vector: `before` is an element of the wrapped vector or its end; the box is over
// the first inserted element.
template <class V>
HRESULT InsertIntoVector(void* instance, CStaticWrappersManager* manager, const char16_t* name, IDispatch* before,
                         int count, IDispatch* value, IDispatch** result)
{
    V* self = static_cast<V*>(instance);
    if (!self || !result)
        return E_POINTER;
    ObjectArgs<2> args;
    void* position = nullptr;
    void* element = nullptr;
    using T = typename V::value_type;
    if (HRESULT hr = args.Get(before, true, &position, BoxedClass<T>()); FAILED(hr))
        return hr;
    if (HRESULT hr = args.Get(value, false, &element, BoxedClass<T>()); FAILED(hr))
        return hr;
    if (!WithinRange(self->constBegin(), self->constEnd(), position, position))
        return DISP_E_BADINDEX;
    if (!RoomFor(self->size(), count))
        return E_INVALIDARG;
    return BoxPointer(manager, name, result,
                      self->insert(static_cast<T*>(position), count, *static_cast<const T*>(element)));
}

// An iterator member that boxes a copy of what `operation` makes of the wrapped iterator: a moved position or
// the element it stands on. An iterator that stands nowhere (a null node) has neither.
template <class R, class I, class F>
HRESULT FromIterator(void* instance, CStaticWrappersManager* manager, const char16_t* name, IDispatch** result,
                     F&& operation)
{
    I* self = static_cast<I*>(instance);
    if (!self || !result)
        return E_POINTER;
    if (!self->i)
        return DISP_E_BADINDEX;
    return BoxCopy<R>(manager, name, result, [&]() -> decltype(auto) { return operation(*self); });
}

// An iterator member whose argument is another iterator of its kind (a comparison, a distance); the number
// goes through RetPar.
template <class I, class D, class F>
HRESULT WithIterator(void* instance, IDispatch* argument, D* result, F&& operation)
{
    I* self = static_cast<I*>(instance);
    if (!self || !result)
        return E_POINTER;
    ObjectArgs<1> args;
    void* other = nullptr;
    if (HRESULT hr = args.Get(argument, false, &other, BoxedClass<I>()); FAILED(hr))
        return hr;
    StoreValue(result, operation(*self, *static_cast<const I*>(other)));
    return args.Last();
}

// A constructor member of an iterator, run in place: no argument leaves it standing nowhere, an argument
// gives it that iterator's position.
template <class I>
HRESULT ConstructIterator(void* instance)
{
    if (!instance)
        return E_POINTER;
    ::new (instance) I();
    return S_OK;
}
template <class I>
HRESULT ConstructIterator(void* instance, IDispatch* argument)
{
    if (!instance)
        return E_POINTER;
    ObjectArgs<1> args;
    void* other = nullptr;
    if (HRESULT hr = args.Get(argument, false, &other, BoxedClass<I>()); FAILED(hr))
        return hr;
    ::new (instance) I(*static_cast<const I*>(other));
    return args.Last();
}
// The same on a node the host gives as a raw address (Qt's own constructor takes the node pointer unchecked).
template <class I>
HRESULT ConstructIteratorOnNode(void* instance, void* node)
{
    if (!instance)
        return E_POINTER;
    ::new (instance) I(node);
    return S_OK;
}

}  // namespace rkw
