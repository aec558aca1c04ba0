// What the hand-written bodies of the text family share: changing the wrapped object and boxing a copy of
// its new state, resolving object arguments around one operation, and the Qt 4 conventions that Qt 5
// changed (character categories, references to a string's characters, C format text).
//
// Ownership: nothing here keeps an object; ObjectArgs holds the argument proxies for the length of one call.
// Threading: nothing here keeps state; every helper runs on the calling thread.
#pragma once

#include <QBitArray>
#include <QByteArray>
#include <QChar>
#include <QString>

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#include "bodies/helpers/member_support.h"

namespace rkw {

// Changes the wrapped object, then boxes a copy of it in its new state (the memory of the copy is taken
// before the change, so a failed allocation changes nothing).
template <class T, class F>
HRESULT EditAndBox(T& self, CStaticWrappersManager* manager, const char16_t* name, IDispatch** out, F&& edit)
{
    return BoxCopy<T>(manager, name, out, [&]() -> T& {
        edit(self);
        return self;
    });
}

// How an object argument reaches the operation: a class type as a reference to the native object (a
// missing object is refused), a pointer type as the native pointer (a missing object is a null pointer).
template <class A>
struct ObjectArgument {
    static constexpr bool pointer = false;
    static ArgClass Class() { return ClassOf<A>(); }
    static A& From(void* native) { return *static_cast<A*>(native); }
};
template <class A>
struct ObjectArgument<A*> {
    static constexpr bool pointer = true;
    static ArgClass Class() { return ClassOf<A>(); }
    static A* From(void* native) { return static_cast<A*>(native); }
};

template <class... A, class F, std::size_t... I>
HRESULT CallWithObjects(F& use, void* const* natives, std::index_sequence<I...>)
{
    return use(ObjectArgument<A>::From(natives[I])...);
}

// Resolves the object arguments (one type of A... each, in parameter order) and runs `use` on them; nothing
// runs when one fails. The answer is that of `use` when it fails or boxes (anything but S_OK), else the
// HRESULT of the last GetInstance.
template <class... A, class F, class... D>
HRESULT WithObjects(F&& use, D*... arguments)
{
    static_assert(sizeof...(A) == sizeof...(D), "one type for each object argument");
    constexpr bool pointers[] = {ObjectArgument<A>::pointer...};
    const ArgClass classes[] = {ObjectArgument<A>::Class()...};
    IDispatch* given[] = {arguments...};
    void* natives[sizeof...(A)] = {};
    ObjectArgs<sizeof...(A)> args;
    for (std::size_t n = 0; n < sizeof...(A); ++n)
        if (HRESULT hr = args.Get(given[n], pointers[n], &natives[n], classes[n]); FAILED(hr))
            return hr;
    HRESULT hr = CallWithObjects<A...>(use, natives, std::index_sequence_for<A...>());
    return hr == S_OK ? args.Last() : hr;
}

// Runs `use` on the wrapped bit array once `index` names one of its bits: E_POINTER over null,
// DISP_E_BADINDEX outside the array (QBitArray reads and writes its bits without a range check).
template <class F>
HRESULT WithBit(void* instance, int index, F&& use)
{
    QBitArray* self = static_cast<QBitArray*>(instance);
    if (!self)
        return E_POINTER;
    if (index < 0 || index >= self->size())
        return DISP_E_BADINDEX;
    return use(*self);
}

// Qt 4's default for a number property that reads 0 (absent or set to 0).
inline int ZeroAs(int value, int zero)
{
    return value ? value : zero;
}

// A character category as Qt 4 numbered it: Qt 4 had NoCategory as 0, before the categories Qt 5 keeps.
inline LONG Qt4Category(QChar::Category category)
{
    return static_cast<LONG>(category) + 1;
}

// A reference to character `index` of `text`, made without QString::operator[], which in Qt 5 detaches
// the string: Qt 4 made the reference alone and detached only when it was written through. A QCharRef
// holds exactly a reference to its string and the index.
inline QCharRef CharRef(QString& text, int index)
{
    struct Fields {
        QString* text;
        int index;
    } fields{&text, index};
    static_assert(sizeof(Fields) == sizeof(QCharRef) && alignof(Fields) == alignof(QCharRef),
                  "QCharRef is a string reference and an index");
    alignas(QCharRef) unsigned char raw[sizeof(QCharRef)];
    std::memcpy(raw, &fields, sizeof fields);
    return *std::launder(reinterpret_cast<QCharRef*>(raw));
}

// Whether a C format takes arguments: any conversion but "%%". Such a format given without its arguments
// would read whatever lies where they should be.
inline bool FormatTakesArguments(const char* format)
{
    for (const char* c = format; c && *c; ++c) {
        if (*c != '%')
            continue;
        if (c[1] != '%')
            return c[1] != '\0';  // a lone '%' at the end is written as it stands
        ++c;
    }
    return false;
}

// A C format read as Latin-1 (as Qt 4 read its literal text), re-encoded as the UTF-8 that Qt 5 reads.
inline QByteArray Latin1Format(const char* format)
{
    return format ? QString::fromLatin1(format).toUtf8() : QByteArray();
}

}  // namespace rkw
