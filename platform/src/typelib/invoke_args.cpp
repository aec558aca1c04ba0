// Argument rules, as OLE Automation applies them to a dual interface:
// - by value: an argument of the declared type is used in place; any other goes through
//   VariantChangeType into a temporary (VT_UNKNOWN becomes VT_DISPATCH by QueryInterface);
// - by pointer: VT_BYREF of the declared type passes its pointer, so the member writes into the caller's
//   value; VT_BYREF|VT_VARIANT is looked through first; otherwise a converted temporary is pointed at.
//   An untyped pointer (void*) takes any VT_BYREF;
// - VARIANT by value is the caller's VARIANT as it is; VARIANT* points at a copy of its bits (so the
//   member cannot replace the caller's value) unless the caller passed VT_BYREF|VT_VARIANT.
// A raw pointer result comes back as VT_BYREF of its pointee type; an untyped one as VT_BYREF|VT_UI1.
#include "typelib/invoke_args.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>

#include "oleauto.h"

namespace rk {

namespace {

HRESULT coerce(VARIANT* to, VARIANT* from, VARTYPE vt)
{
    VariantInit(to);
    if ((from->vt & VT_BYREF) && !from->byref)
        return DISP_E_TYPEMISMATCH;
    if (vt == VT_DISPATCH && (from->vt == VT_UNKNOWN || from->vt == (VT_BYREF | VT_UNKNOWN))) {
        IUnknown* unknown = from->vt & VT_BYREF ? *from->ppunkVal : from->punkVal;
        IDispatch* dispatch = nullptr;
        if (unknown && FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
            return DISP_E_TYPEMISMATCH;
        to->vt = VT_DISPATCH;
        to->pdispVal = dispatch;
        return S_OK;
    }
    return VariantChangeType(to, from, 0, vt);
}

// An integer or boolean argument for an integer parameter whose range holds its value: the conversion
// can only copy the value, so it is done here instead of through VariantChangeType. A boolean is taken
// only as VARIANT_TRUE or VARIANT_FALSE, and only for signed parameters. False when the general
// conversion must decide (other types, values out of range).
bool integerValue(const VARIANT& arg, int64_t* value)
{
    switch (arg.vt) {
    case VT_I1: *value = arg.cVal; return true;
    case VT_UI1: *value = arg.bVal; return true;
    case VT_I2: *value = arg.iVal; return true;
    case VT_UI2: *value = arg.uiVal; return true;
    case VT_I4: case VT_INT: *value = arg.lVal; return true;
    case VT_UI4: case VT_UINT: *value = arg.ulVal; return true;
    case VT_I8: *value = arg.llVal; return true;
    case VT_UI8: *value = static_cast<int64_t>(arg.ullVal); return arg.ullVal <= INT64_MAX;
    default: return false;
    }
}

struct IntegerRange {
    VARTYPE vt;
    int64_t min;
    int64_t max;
};

constexpr IntegerRange kIntegerParams[] = {
    {VT_I2, INT16_MIN, INT16_MAX}, {VT_UI2, 0, UINT16_MAX},   {VT_I4, INT32_MIN, INT32_MAX},
    {VT_INT, INT32_MIN, INT32_MAX}, {VT_UI4, 0, UINT32_MAX}, {VT_UINT, 0, UINT32_MAX},
    {VT_I8, INT64_MIN, INT64_MAX},  {VT_UI8, 0, INT64_MAX},   {VT_UI1, 0, UINT8_MAX},
};

bool bindExactInteger(const VARIANT& arg, VARTYPE vt, ArgSlot& slot, void** value)
{
    const IntegerRange* range = std::find_if(std::begin(kIntegerParams), std::end(kIntegerParams),
                                             [vt](const IntegerRange& r) { return r.vt == vt; });
    if (range == std::end(kIntegerParams))
        return false;
    int64_t number = 0;
    if (arg.vt == VT_BOOL) {
        if ((arg.boolVal != VARIANT_TRUE && arg.boolVal != VARIANT_FALSE) || range->min == 0)
            return false;
        number = arg.boolVal;
    } else if (!integerValue(arg, &number)) {
        return false;
    }
    if (number < range->min || number > range->max)
        return false;
    slot.temp.vt = vt;
    slot.temp.llVal = 0;
    switch (vt) {
    case VT_I2: slot.temp.iVal = static_cast<SHORT>(number); break;
    case VT_UI2: slot.temp.uiVal = static_cast<USHORT>(number); break;
    case VT_UI1: slot.temp.bVal = static_cast<BYTE>(number); break;
    case VT_I4: case VT_INT: slot.temp.lVal = static_cast<LONG>(number); break;
    case VT_UI4: case VT_UINT: slot.temp.ulVal = static_cast<ULONG>(number); break;
    default: slot.temp.llVal = number; break;  // VT_I8, and VT_UI8 within the signed range
    }
    *value = valueOf(&slot.temp, vt);
    return true;
}

HRESULT bindConverted(VARIANT* arg, VARTYPE vt, ArgSlot& slot, void** value)
{
    if (FAILED(coerce(&slot.temp, arg, vt)))
        return DISP_E_TYPEMISMATCH;
    slot.ownsTemp = true;
    *value = valueOf(&slot.temp, vt);
    return S_OK;
}

}  // namespace

ArgFrame::ArgFrame(unsigned params) : count_(params), slots_(inlineSlots_), values_(inlineValues_)
{
    if (params > kInline) {
        heapSlots_.reset(new (std::nothrow) ArgSlot[params]);
        heapValues_.reset(new (std::nothrow) void*[params + 1]);
        slots_ = heapSlots_.get();
        values_ = heapValues_.get();
        if (!slots_ || !values_) {
            count_ = 0;
            return;
        }
    }
    for (unsigned i = 0; i < params; ++i)
        slots_[i].ownsTemp = false;
}

ArgFrame::~ArgFrame()
{
    for (unsigned i = 0; i < count_; ++i)
        if (slots_[i].ownsTemp)
            VariantClear(&slots_[i].temp);
}

HRESULT bindArg(const StaticParam& param, VARIANT* arg, ArgSlot& slot, void** value)
{
    const VARTYPE vt = param.vt;
    if (vt == VT_VARIANT && param.pointerDepth == 0) {
        *value = arg;
        return S_OK;
    }
    if (vt == VT_VARIANT && param.pointerDepth == 1 && arg->vt != (VT_BYREF | VT_VARIANT)) {
        slot.temp = *arg;
        slot.pointer = &slot.temp;
        *value = &slot.pointer;
        return S_OK;
    }
    bool throughVariant = arg->vt == (VT_BYREF | VT_VARIANT);
    if (throughVariant && vt != VT_VARIANT) {
        if (!arg->pvarVal)
            return DISP_E_TYPEMISMATCH;
        arg = arg->pvarVal;
    }
    if (param.pointerDepth == 0) {
        if (bindInPlace(param, arg, value) || bindExactInteger(*arg, vt, slot, value))
            return S_OK;
        return bindConverted(arg, vt, slot, value);
    }
    *value = &slot.pointer;
    if ((arg->vt & VT_BYREF) && (vt == VT_VOID || sameRepresentation(arg->vt, VT_BYREF | vt))) {
        slot.pointer = arg->byref;
        return S_OK;
    }
    if (param.pointerDepth > 1 || vt == VT_VOID)
        return DISP_E_TYPEMISMATCH;
    if (throughVariant && sameRepresentation(arg->vt, vt)) {
        slot.pointer = valueOf(arg, vt);
        return S_OK;
    }
    void* converted = nullptr;
    if (FAILED(bindConverted(arg, vt, slot, &converted)))
        return DISP_E_TYPEMISMATCH;
    slot.pointer = converted;
    return S_OK;
}

void bindRetval(const StaticParam& param, ArgSlot& slot, void** value)
{
    std::memset(&slot.temp, 0, sizeof slot.temp);
    slot.ownsTemp = true;
    if (param.pointerDepth == 1) {
        slot.temp.vt = param.vt == VT_VARIANT ? VARTYPE(VT_EMPTY) : param.vt;
        slot.pointer = valueOf(&slot.temp, param.vt);
    } else {
        slot.temp.vt = VT_BYREF | (param.vt == VT_VOID ? VARTYPE(VT_UI1) : param.vt);
        slot.pointer = &slot.temp.byref;
    }
    *value = &slot.pointer;
}

void takeRetval(const StaticParam& param, ArgSlot& slot, VARIANT* result)
{
    if (param.pointerDepth == 1 && param.vt == VT_DECIMAL)
        slot.temp.vt = VT_DECIMAL;  // the member wrote the whole record, type field included
    if (result) {
        *result = slot.temp;
        slot.ownsTemp = false;
    }
}

}  // namespace rk
