// A function bound to a context pointer, called later with three pointer-sized arguments.
#pragma once

#include "wintypes.h"

class CBoundCallback {
public:
    typedef void (*Function)(void* context, ULONG_PTR first, ULONG_PTR second, ULONG_PTR third);

    CBoundCallback(Function function, void* context) : m_function(function), m_context(context) {}

    // Calls the function with the context and the arguments: S_OK, or E_POINTER without a function.
    HRESULT Call(ULONG_PTR first, ULONG_PTR second, ULONG_PTR third) const
    {
        if (m_function == nullptr)
            return E_POINTER;
        m_function(m_context, first, second, third);
        return S_OK;
    }

private:
    Function m_function;
    void* m_context;
};
