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
