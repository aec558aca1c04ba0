// Argument checks and result shapes that the control helper methods share.
//
// Threading: pure functions, any thread; the class test reads the object's meta-object on the calling
// thread, and ReadControl reads the control there too.
#pragma once

#include <functional>
#include <type_traits>

#include <QObject>
#include <QRect>

#include "qtutils/qtstrings.h"
#include "wintypes.h"

// E_INVALIDARG for a null control, E_POINTER for a null out-parameter, else S_OK. A host means to pass
// neither; the answer keeps such a slip from reaching Qt.
template <class... Outs>
HRESULT CheckCall(const void* control, const Outs*... outs)
{
    if (control == nullptr)
        return E_INVALIDARG;
    const bool missingOut = (... || (outs == nullptr));
    return missingOut ? E_POINTER : S_OK;
}

// The one class rule of the helper methods: CheckCall, and then whether the control is of one of the
// classes the method works on (or of a class derived from one). A control of another class gives
// E_INVALIDARG before anything of it is called, since its members would be called as that class's. The
// test reads the object's meta-object, which any live QObject answers.
template <class... Classes, class... Outs>
HRESULT CheckClass(const QObject* object, const Outs*... outs)
{
    static_assert(sizeof...(Classes) > 0, "name the classes the method works on");
    const HRESULT hr = CheckCall(object, outs...);
    if (FAILED(hr))
        return hr;
    const bool known = (... || (Classes::staticMetaObject.cast(object) != nullptr));
    return known ? S_OK : E_INVALIDARG;
}

// CheckClass with one class, and the control as that class for a method whose parameter names a base.
template <class T, class... Outs>
HRESULT CheckControl(QObject* object, T*& control, const Outs*... outs)
{
    const HRESULT hr = CheckClass<T>(object, outs...);
    control = SUCCEEDED(hr) ? static_cast<T*>(object) : nullptr;
    return hr;
}

inline VARIANT_BOOL ToVariantBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// A value read from a control in the type of the host's out-parameter: a QString as a new BSTR, a bool
// as a VARIANT_BOOL, anything else as it is.
template <class Out, class Value>
Out ToHostValue(const Value& value)
{
    if constexpr (std::is_same_v<Out, BSTR> && std::is_same_v<Value, QString>)
        return QStringToBSTR(value);
    else if constexpr (std::is_same_v<Out, VARIANT_BOOL> && std::is_same_v<Value, bool>)
        return ToVariantBool(value);
    else
        return value;
}

// One spelling for the getters, so that their checks, HRESULTs and conversions cannot drift apart:
// CheckControl, then *out = read(control) in the host's type, on the calling thread (nothing on failure).
template <class Control, class Out, class Read>
HRESULT ReadControl(QObject* object, Out* out, Read read)
{
    Control* control = nullptr;
    const HRESULT hr = CheckControl(object, control, out);
    if (SUCCEEDED(hr))
        *out = ToHostValue<Out>(std::invoke(read, control));
    return hr;
}

// The class taken from a const member: ReadControl(object, length, &QLineEdit::maxLength). A member that
// a base declares names the base, so name the control's class then: ReadControl<QToolButton>(...).
template <class Control, class Value, class Out>
HRESULT ReadControl(QObject* object, Out* out, Value (Control::*getter)() const)
{
    return ReadControl<Control>(object, out, [getter](Control* control) { return (control->*getter)(); });
}

// A Qt rectangle as the host reads it: its top-left corner, width = right - left + 1 and height =
// bottom - top + 1, so the empty rectangle (0, 0, -1, -1) gives width and height 0.
inline void WriteRect(const QRect& rect, int* x, int* y, int* width, int* height)
{
    *x = rect.left();
    *y = rect.top();
    *width = rect.right() - rect.left() + 1;
    *height = rect.bottom() - rect.top() + 1;
}

// The low 32 bits of a native window handle, as the host's window arguments carry it.
inline int WindowHandle32(unsigned long long window)
{
    return static_cast<int>(static_cast<unsigned int>(window));
}
