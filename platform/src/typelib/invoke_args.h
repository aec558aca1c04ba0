// Turning the caller's VARIANTs into the values a member is called with, and its [out, retval] value back
// into a VARIANT. Internal to ITypeInfo::Invoke; one ArgFrame lives on the stack for one call.
#pragma once

#include <memory>

#include "statictypelib.h"

namespace rk {

// Left uninitialised until the frame prepares it: building a frame costs nothing per unused slot.
struct ArgSlot {
    VARIANT temp;   // a converted argument, or the retval's storage
    void* pointer;  // the value of a pointer parameter
    UINT source;    // index in rgvarg of the argument that feeds this parameter
    bool ownsTemp;  // temp holds a value that must be cleared after the call
};

// Storage for the arguments of one call: `this` plus `params` values. Small calls stay on the stack.
// Releases every temporary it still owns when it goes away.
class ArgFrame {
public:
    explicit ArgFrame(unsigned params);
    ~ArgFrame();
    ArgFrame(const ArgFrame&) = delete;
    ArgFrame& operator=(const ArgFrame&) = delete;

    bool ok() const { return slots_ && values_; }  // false when a large frame could not be allocated
    ArgSlot& slot(unsigned param) { return slots_[param]; }
    void** values() { return values_; }  // values()[0] is `this`, values()[1 + i] parameter i

private:
    static constexpr unsigned kInline = 12;
    unsigned count_;
    ArgSlot* slots_;
    void** values_;
    ArgSlot inlineSlots_[kInline];
    void* inlineValues_[kInline + 1];
    std::unique_ptr<ArgSlot[]> heapSlots_;
    std::unique_ptr<void*[]> heapValues_;
};

// Where a VARIANT keeps a value of type `vt`: a DECIMAL covers the whole record, a VARIANT is the record.
inline void* valueOf(VARIANT* v, VARTYPE vt)
{
    return vt == VT_VARIANT ? static_cast<void*>(v) : vt == VT_DECIMAL ? static_cast<void*>(&v->decVal) : &v->llVal;
}

// INT and UINT are LONG and ULONG under another name: a caller's VT_I4 for an INT parameter needs no
// conversion (and VT_BYREF|VT_I4 may be written through as an INT*).
inline VARTYPE representation(VARTYPE vt)
{
    switch (vt & VT_TYPEMASK) {
    case VT_INT:
        return (vt & ~VT_TYPEMASK) | VT_I4;
    case VT_UINT:
        return (vt & ~VT_TYPEMASK) | VT_UI4;
    default:
        return vt;
    }
}

inline bool sameRepresentation(VARTYPE a, VARTYPE b) { return a == b || representation(a) == representation(b); }

// The fast path: a by-value argument that already has the declared type is passed where it is.
inline bool bindInPlace(const StaticParam& param, VARIANT* arg, void** value)
{
    if (param.pointerDepth != 0 || param.vt == VT_VARIANT || !sameRepresentation(arg->vt, param.vt))
        return false;
    *value = valueOf(arg, param.vt);
    return true;
}

// Points *value at what the member receives for `param` from the caller's `arg`, converting into the
// slot when the types differ; the caller's VARIANT is written only through a VT_BYREF it passed.
// DISP_E_TYPEMISMATCH when the argument cannot become the declared type.
HRESULT bindArg(const StaticParam& param, VARIANT* arg, ArgSlot& slot, void** value);

// Zeroed storage for an [out, retval] parameter, which the member fills.
void bindRetval(const StaticParam& param, ArgSlot& slot, void** value);

// Hands the filled retval to `result` (the reference or text moves with it) or releases it when there
// is no result VARIANT.
void takeRetval(const StaticParam& param, ArgSlot& slot, VARIANT* result);

}  // namespace rk
