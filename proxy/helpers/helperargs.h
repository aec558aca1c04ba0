// The host's arguments as the control helpers take them: the control must be of the class the method
// works on (a null pointer or an object of another class gives E_INVALIDARG) and out pointers must be
// set (E_POINTER); results go back as VARIANT_BOOLs and as x, y, width, height.
//
// Threading: pure; the class test reads the object's meta-object on the calling thread.
#pragma once

#include <QObject>
#include <QRect>

#include "wintypes.h"

// The object as T, or null when it is null or not a T.
template <class T>
T* ControlAs(QObject* object)
{
    return qobject_cast<T*>(object);
}

template <class... Out>
bool OutPointersSet(Out*... out)
{
    return ((out != nullptr) && ...);
}

// The usual head of a helper method: E_POINTER for a missing out pointer, then E_INVALIDARG for a control
// that is not a T; S_OK with control set otherwise.
template <class T, class... Out>
HRESULT CheckControl(QObject* object, T*& control, Out*... out)
{
    if (!OutPointersSet(out...))
        return E_POINTER;
    control = ControlAs<T>(object);
    return control != nullptr ? S_OK : E_INVALIDARG;
}

inline VARIANT_BOOL ToVariantBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// x, y, width and height of a Qt rectangle (width = right - left + 1): the null rectangle gives 0, 0, 0, 0.
inline void RectToHost(const QRect& rect, int* x, int* y, int* width, int* height)
{
    *x = rect.left();
    *y = rect.top();
    *width = rect.right() - rect.left() + 1;
    *height = rect.bottom() - rect.top() + 1;
}
