// Argument checks and result shapes that the control helper methods share.
//
// Threading: pure functions, any thread.
#pragma once

#include <QRect>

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

inline VARIANT_BOOL ToVariantBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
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
