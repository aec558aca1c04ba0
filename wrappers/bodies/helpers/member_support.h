// What the bodies of the wrapper members share: resolving object arguments, converting numbers both ways,
// the heap copy of a boxed result and the boxing call, and the mapping of a C++ exception to an HRESULT.
// The generated bodies (tools/wrappergen/member_bodies.py) and the hand-written ones use only this.
//
// Ownership: a HeapCopy owns its memory until it hands the copy to the manager; ObjectArgs owns one reference to each
// argument's instance proxy and drops them, latest first, when it goes out of scope.
// Threading: nothing here keeps state; every helper runs on the calling thread.
#pragma once

// Many wrapped operations are ones that Qt 5 keeps only as deprecated: calling them is the point.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include <QObject>

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "boxing/staticwrappersmanager.h"
#include "instanceargument.h"
#include "wintypes.h"

namespace rkw {

// Boxes a native pointer under a native type name through the manager's CreateWrapper; its HRESULT.
HRESULT BoxObject(CStaticWrappersManager* manager, const char16_t* name, void* object, IDispatch** result);

// Boxes a heap copy through the manager's CreateCopyWrapper, which owns the copy from then on.
HRESULT BoxCopyObject(CStaticWrappersManager* manager, const char16_t* name, void* copy, NativeCopyDeleter deleter,
                      IDispatch** result);

// The HRESULT for the exception being handled: E_OUTOFMEMORY for an allocation failure, E_FAIL otherwise.
HRESULT CurrentExceptionResult() noexcept;

// The class that an object parameter names, as IrkInstanceClass::IsOfClass takes it: the factory's name of
// the class (null when the factory does not know it) and, for a QObject class, its meta-object. A parameter
// that takes any object (an address to print) is `any`, and no box is asked.
using ArgClass = rkInprocHook::ObjectClass;

// The native type name that the factory gives a class; generated/wrapper_names.h defines it for every class
// that a generated body works on. Null for any other class: no box is of it, unless it is a QObject class.
template <class T>
constexpr const char16_t* WrapperNameOf();

// The class that a parameter of type T (the object, without reference or pointer) names.
template <class T>
ArgClass ClassOf()
{
    using C = std::remove_cv_t<T>;
    if constexpr (std::is_void_v<C>)
        return {nullptr, nullptr, true};
    else if constexpr (std::is_class_v<C> && std::is_base_of_v<QObject, C>)
        return {WrapperNameOf<C>(), &C::staticMetaObject};
    else
        return {WrapperNameOf<C>(), nullptr};
}

// ClassOf for the hand-written bodies that name a class a box can be of, checked when they compile.
template <class T>
ArgClass BoxedClass()
{
    using C = std::remove_cv_t<T>;
    static_assert(WrapperNameOf<C>() != nullptr || std::is_base_of_v<QObject, C>, "a class that the factory boxes");
    return ClassOf<C>();
}

// The work of ObjectArgs::Get: queries the box, keeps it in *slot and counts it in *count.
HRESULT ResolveObjectArgument(IDispatch* argument, bool pointer, ArgClass cls, void** instance, IUnknown** slot,
                              std::size_t* count, HRESULT* last);

// Releases the proxies that ObjectArgs resolved, latest first.
void ReleaseObjectArguments(IUnknown* const* proxies, std::size_t count) noexcept;

// The object arguments of one call. Get resolves one argument in parameter order, by the rule of
// instanceargument.h: a box of ours must be of the class `cls` (or derived from it), and any other object
// that answers IrkInstanceProxy is taken with the pointer it gives. A pointer parameter takes a null
// argument, and an object over null, as a null pointer; any other parameter refuses the first with
// E_INVALIDARG and the second with E_POINTER. An object that answers no IrkInstanceProxy, and a box of
// another class, are refused with E_INVALIDARG by every parameter: Qt would read the object as one of its
// class. A failing GetInstance gives its own HRESULT. On failure nothing has been called and the objects'
// interfaces go when the ObjectArgs goes.
template <std::size_t N>
class ObjectArgs {
public:
    ObjectArgs() = default;
    ObjectArgs(const ObjectArgs&) = delete;
    ObjectArgs& operator=(const ObjectArgs&) = delete;
    ~ObjectArgs() { ReleaseObjectArguments(proxies_, count_); }

    HRESULT Get(IDispatch* argument, bool pointer, void** instance, ArgClass cls)
    {
        return ResolveObjectArgument(argument, pointer, cls, instance, &proxies_[count_], &count_, &last_);
    }

    // The HRESULT of the last GetInstance (S_OK when no argument reached one).
    HRESULT Last() const { return last_; }

private:
    IUnknown* proxies_[N] = {};
    std::size_t count_ = 0;
    HRESULT last_ = S_OK;
};

// Detects Qt's QFlags without naming it.
template <class T, class = void>
struct IsFlags : std::false_type {};
template <class T>
struct IsFlags<T, std::void_t<typename T::enum_type, typename T::Int>> : std::true_type {};

// A number argument as the native parameter type: a bool is true when non-zero, an enumeration or a flag
// set takes the value unchecked.
template <class T, class S>
T Arg(S value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value != 0;
    else if constexpr (IsFlags<T>::value)
        return T(static_cast<typename T::enum_type>(value));
    else
        return static_cast<T>(value);
}

// Whether a number argument is one of an enumeration's values (the table of generated/enumerators.h): Qt
// indexes tables with many enumerations, so a member refuses any other value before Qt sees it.
template <class V, std::size_t N>
bool IsEnumerator(V value, const long long (&values)[N])
{
    for (long long v : values)
        if (v == static_cast<long long>(value))
            return true;
    return false;
}

// Whether `count` elements, each of `parts` entries, fit one of Qt's arrays: Qt allocates at most INT_MAX
// bytes for an array, and the entries that rows, columns and grid cells keep are at most 16 bytes (a
// QVariant). Qt's widget modules are built without exceptions, so a failed allocation crashes there.
inline bool FitsQtArray(long long count, long long parts = 1)
{
    return count <= (2147483647LL - 64) / 16 / (parts > 0 ? parts : 1);
}

// A cursor move of `steps` positions over a text of `length`: Qt steps one position at a time and stops
// at either end, so a move past the length ends where a move by the length ends.
inline int ClampedSteps(long long steps, int length)
{
    return static_cast<int>(steps < -length ? -length : steps > length ? length : steps);
}

// Whether Qt's rounding to int (qRound) has an int to give for this value: a number that rounds into the
// int range. Members refuse a coordinate beyond it rather than let the conversion make an undefined value.
inline bool RoundsToInt(double value)
{
    return value > -2147483648.0 && value < 2147483647.5;
}

// A number result stored through RetPar: a bool as exactly 0 or 1 in the full width, an enumeration or a
// flag set as its value, a class with a bool conversion (a bit reference) as 0 or 1.
template <class D, class R>
void StoreValue(D* out, R&& result)
{
    using T = std::decay_t<R>;
    if constexpr (std::is_same_v<T, bool>)
        *out = result ? 1 : 0;
    else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        *out = static_cast<D>(result);
    else if constexpr (IsFlags<T>::value)
        *out = static_cast<D>(typename T::Int(result));
    else {
        static_assert(!std::is_pointer_v<T>, "a pointer result is stored with StoreRaw or boxed");
        *out = static_cast<bool>(result) ? 1 : 0;
    }
}

// The object a hand-written body works on: the box's native object as a T*, or null when the box holds
// none or one of `required` (RetPar, the pointer parameters the body reads or writes through) is null, for
// which the body returns E_POINTER:
//     auto* self = rkw::Wrapped<const QString>(m_pInstance, RetPar);
//     if (!self) return E_POINTER;
template <class T, class... P>
T* Wrapped(void* instance, P... required)
{
    return (instance && ... && (required != nullptr)) ? static_cast<T*>(instance) : nullptr;
}

// Stores a value computed from the wrapped T (through StoreValue): E_POINTER for a box over null or a
// missing RetPar. `read` takes the object as T& or const T&, which picks the overloads it calls.
template <class T, class D, class F>
HRESULT ReadValue(void* instance, D* out, F&& read)
{
    T* self = static_cast<T*>(instance);
    if (!self || !out)
        return E_POINTER;
    StoreValue(out, read(*self));
    return S_OK;
}

// A pointer result stored through RetPar unchanged. A reference to a number element is stored as the
// element's address (the declaration is one pointer level deeper than the element); a reference to an
// element that is itself a pointer gives that pointer.
template <class D, class R>
void StoreRaw(D* out, R&& result)
{
    using T = std::remove_reference_t<R>;
    if constexpr (std::is_pointer_v<std::remove_cv_t<T>>) {
        *out = reinterpret_cast<D>(const_cast<void*>(reinterpret_cast<const volatile void*>(result)));
    } else {
        static_assert(std::is_lvalue_reference_v<R>, "a raw result is a pointer or a reference to an element");
        *out = reinterpret_cast<D>(const_cast<std::remove_cv_t<T>*>(&result));
    }
}

// A comparison member: the wrapped T (left operand) against the T behind `argument` (right operand),
// through `compare` (std::less<>() and its kin, which call T's own operators); the answer as 0 or 1.
template <class T, class C>
HRESULT CompareWithArgument(void* instance, IDispatch* argument, LONG* result, C compare)
{
    T* self = static_cast<T*>(instance);
    if (!self || !result)
        return E_POINTER;
    ObjectArgs<1> args;
    void* other = nullptr;
    if (HRESULT hr = args.Get(argument, false, &other, BoxedClass<T>()); FAILED(hr))
        return hr;
    StoreValue(result, static_cast<bool>(compare(*self, *static_cast<const T*>(other))));
    return args.Last();
}

// Whether the elements [first, last) of an object argument, or the `count` elements from first, lie in
// [begin, end): the positions that an erase may take.
template <class T>
bool WithinRange(const T* begin, const T* end, void* first, void* last)
{
    std::less_equal<const T*> le;
    const T* from = static_cast<const T*>(first);
    const T* to = static_cast<const T*>(last);
    return from && to && le(begin, from) && le(from, to) && le(to, end);
}
template <class T>
bool WithinRange(const T* begin, const T* end, void* first, std::ptrdiff_t count)
{
    std::less<const T*> lt;
    const T* from = static_cast<const T*>(first);
    return from && !lt(from, begin) && lt(from, end) && end - from >= count;
}

// A bool* out parameter: the native operation writes the member's own flag, which then goes to the
// caller's 32-bit value as a full 0 or 1. A null pointer reaches the operation as null.
class BoolOut {
public:
    explicit BoolOut(LONG* target) : target_(target), flag_(target && *target != 0) {}
    BoolOut(const BoolOut&) = delete;
    BoolOut& operator=(const BoolOut&) = delete;
    ~BoolOut()
    {
        if (target_)
            *target_ = flag_ ? 1 : 0;
    }
    bool* get() { return target_ ? &flag_ : nullptr; }

private:
    LONG* target_;
    bool flag_;
};

// The memory of one boxed copy, taken before the native operation runs. Until the manager takes it, it is
// freed (and the copy destroyed) when the HeapCopy goes; the manager frees it with the copy's own
// destructor, also when boxing fails.
template <class T>
class HeapCopy {
public:
    HeapCopy() : memory_(::operator new(sizeof(T))) {}
    HeapCopy(const HeapCopy&) = delete;
    HeapCopy& operator=(const HeapCopy&) = delete;
    ~HeapCopy()
    {
        if (object_)
            object_->~T();
        ::operator delete(memory_);
    }

    template <class... A>
    T* Construct(A&&... args)
    {
        object_ = ::new (memory_) T(std::forward<A>(args)...);
        return object_;
    }

    // Hands the copy to the manager, which owns it from now on, whatever it answers.
    HRESULT Box(CStaticWrappersManager* manager, const char16_t* name, IDispatch** result)
    {
        void* copy = object_;
        object_ = nullptr, memory_ = nullptr;
        return BoxCopyObject(manager, name, copy, &DeleteNativeCopy<T>, result);
    }

private:
    void* memory_;
    T* object_ = nullptr;
};

// The memory of one boxed copy, taken before the native operation runs, for a body that builds the copy
// in place: CopyMemory copy(sizeof(T)); return copy.Box(..., ::new (copy.get()) T(operation)). Until Box
// hands the copy to the manager, the memory is freed when the CopyMemory goes (an operation that throws
// built nothing in it). The generated bodies use it rather than BoxCopy so that each member does not
// instantiate a template of its own.
class CopyMemory {
public:
    explicit CopyMemory(std::size_t size) : memory_(::operator new(size)) {}
    CopyMemory(const CopyMemory&) = delete;
    CopyMemory& operator=(const CopyMemory&) = delete;
    ~CopyMemory() { ::operator delete(memory_); }

    void* get() const { return memory_; }

    // Hands the copy built in the memory to the manager, which owns it from now on, whatever it answers.
    template <class T>
    HRESULT Box(CStaticWrappersManager* manager, const char16_t* name, IDispatch** result, T* copy)
    {
        memory_ = nullptr;
        return BoxCopyObject(manager, name, copy, &DeleteNativeCopy<T>, result);
    }

private:
    void* memory_;
};

// A copy result: the memory first, then the native operation, copied into it, then the box.
template <class T, class F>
HRESULT BoxCopy(CStaticWrappersManager* manager, const char16_t* name, IDispatch** result, F&& operation)
{
    CopyMemory copy(sizeof(T));
    return copy.Box(manager, name, result, ::new (copy.get()) T(operation()));
}

// A copy result of an operation that removes something from the wrapped object: a default object is boxed
// first, so a boxing failure leaves the wrapped object unchanged; the result is then assigned to the boxed
// object.
template <class T, class F>
HRESULT BoxCopyFirst(CStaticWrappersManager* manager, const char16_t* name, IDispatch** result, F&& operation)
{
    HeapCopy<T> copy;
    T* object = copy.Construct();
    IDispatch* box = nullptr;
    HRESULT hr = copy.Box(manager, name, &box);
    if (FAILED(hr))
        return hr;
    try {
        *object = operation();
    } catch (...) {
        box->Release();
        throw;
    }
    *result = box;
    return hr;
}

// A pointer result, boxed without a copy (a null pointer too).
template <class P>
HRESULT BoxPointer(CStaticWrappersManager* manager, const char16_t* name, IDispatch** result, P* pointer)
{
    return BoxObject(manager, name, const_cast<void*>(static_cast<const volatile void*>(pointer)), result);
}

// A pointer result of an operation that hands out ownership: the manager is first asked whether it can box
// the name, so the operation runs only when its result can be boxed. Nothing is boxed by the question.
HRESULT ProbeBox(CStaticWrappersManager* manager, const char16_t* name);

// A reference to a caller's 32-bit long: on this platform a long is wider, so the value travels in a
// native long of its own and goes back after the call.
template <class N, class S>
class WideRef {
public:
    explicit WideRef(S* target) : target_(target), value_(static_cast<N>(*target)) {}
    WideRef(const WideRef&) = delete;
    WideRef& operator=(const WideRef&) = delete;
    ~WideRef() { *target_ = static_cast<S>(value_); }
    N& get() { return value_; }

private:
    S* target_;
    N value_;
};

}  // namespace rkw

// Wraps a member's body: no C++ exception leaves a member.
#define RKW_TRY try {
#define RKW_CATCH \
    }             \
    catch (...) { return rkw::CurrentExceptionResult(); }

// Opens the hand-written body of a member: RKW_MEMBER(QString_size) { ...statements... }. The statements
// see the member's parameters, m_pInstance and m_pManager and return an HRESULT; an exception that leaves
// them becomes the member's HRESULT. The generated header of the member's family (bodies_<family>.h)
// defines what each name expands to.
#define RKW_MEMBER(name) RKW_MEMBER_##name
