// Pointer results boxed under the name of the class that the member declares. Qt 5 returns some objects
// through a base class where Qt 4 returned the declared class (the source and target of a drag are QObject
// pointers now): such an object is boxed under the declared name only when it is of that class, else as a
// null object, so that a host never calls a widget's members on an object that is no widget.
// Threading: none of its own; runs on the calling thread.
#pragma once

#include <QObject>

#include <type_traits>

#include "bodies/helpers/member_support.h"

namespace rkw {

// Boxes `pointer` as a T*: converted when its class is T or derives from T, cast with qobject_cast when both
// are QObjects (a null object when it is not a T), and otherwise boxed as it is (an element's address).
template <class T, class P>
HRESULT BoxPointerAs(CStaticWrappersManager* manager, const char16_t* name, IDispatch** result, P* pointer)
{
    using Bare = std::remove_cv_t<P>;
    Bare* object = const_cast<Bare*>(pointer);
    if constexpr (std::is_convertible_v<Bare*, T*>)
        return BoxObject(manager, name, static_cast<T*>(object), result);
    else if constexpr (std::is_base_of_v<QObject, Bare> && std::is_base_of_v<QObject, T>)
        return BoxObject(manager, name, qobject_cast<T*>(object), result);
    else
        return BoxPointer(manager, name, result, pointer);
}

}  // namespace rkw
