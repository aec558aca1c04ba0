// libffi does the calling convention: `this` then each parameter exactly as declared, so narrow integers
// are sign- or zero-extended, floats stay floats, 64-bit integers take two stack words on i386, and
// arguments beyond the registers go on the stack. Records passed by value (VARIANT, DECIMAL) are described
// as structs of the same size and alignment; their exact fields do not matter for these ABIs beyond the
// eight-byte classes, which plain 64-bit words give correctly.
#include "typelib/ffi_call.h"

#include <new>

namespace rk {

namespace {

ffi_type* variantElements[] = {&ffi_type_uint64, &ffi_type_uint64,
#if UINTPTR_MAX > 0xFFFFFFFFu
                               &ffi_type_uint64,
#endif
                               nullptr};
ffi_type variantType = {0, 0, FFI_TYPE_STRUCT, variantElements};
static_assert(sizeof(VARIANT) == (UINTPTR_MAX > 0xFFFFFFFFu ? 24 : 16), "VARIANT as three or two words");

ffi_type* decimalElements[] = {&ffi_type_uint64, &ffi_type_uint64, nullptr};
ffi_type decimalType = {0, 0, FFI_TYPE_STRUCT, decimalElements};
static_assert(sizeof(DECIMAL) == 16, "DECIMAL as two words");

// The by-value struct types get their size and alignment from libffi once, before any thread uses them.
bool structTypesReady()
{
    static const bool ready = [] {
        ffi_cif cif;
        ffi_type* args[] = {&variantType, &decimalType};
        return ffi_prep_cif(&cif, FFI_DEFAULT_ABI, 2, &ffi_type_sint32, args) == FFI_OK;
    }();
    return ready;
}

struct PassedType {
    VARTYPE vt;
    ffi_type* type;
};

const PassedType kPassedTypes[] = {
    {VT_I1, &ffi_type_sint8},     {VT_UI1, &ffi_type_uint8},    {VT_I2, &ffi_type_sint16},
    {VT_UI2, &ffi_type_uint16},   {VT_BOOL, &ffi_type_sint16},  {VT_I4, &ffi_type_sint32},
    {VT_INT, &ffi_type_sint32},   {VT_ERROR, &ffi_type_sint32}, {VT_UI4, &ffi_type_uint32},
    {VT_UINT, &ffi_type_uint32},  {VT_I8, &ffi_type_sint64},    {VT_UI8, &ffi_type_uint64},
    {VT_CY, &ffi_type_sint64},    {VT_R4, &ffi_type_float},     {VT_R8, &ffi_type_double},
    {VT_DATE, &ffi_type_double},  {VT_BSTR, &ffi_type_pointer}, {VT_DISPATCH, &ffi_type_pointer},
    {VT_UNKNOWN, &ffi_type_pointer}, {VT_VARIANT, &variantType}, {VT_DECIMAL, &decimalType},
};

ffi_type* byValue(VARTYPE vt)
{
    for (const PassedType& t : kPassedTypes)
        if (t.vt == vt)
            return t.type;
    return nullptr;
}

// The type of a parameter as passed, or null when it cannot be. A retval's own pointer is one level of
// `depth`; what it points at must itself be a value or a pointer.
ffi_type* passedType(const StaticParam& param, bool retval)
{
    unsigned pointee = param.pointerDepth - (retval ? 1u : 0u);
    if (retval && param.pointerDepth == 0)
        return nullptr;
    if (param.vt == VT_VOID ? pointee == 0 : !byValue(param.vt))
        return nullptr;
    return param.pointerDepth ? &ffi_type_pointer : byValue(param.vt);
}

}  // namespace

MemberCall* newMemberCall(const StaticTypeLibData& data, uint32_t funcIndex)
{
    const StaticFunc& func = data.funcs[funcIndex];
    if (!structTypesReady())
        return nullptr;
    auto* call = new (std::nothrow) MemberCall();
    if (!call)
        return nullptr;
    const StaticParam* params = data.params + func.firstParam;
    try {
        call->types.reserve(1u + func.paramCount);
    } catch (const std::bad_alloc&) {
        delete call;
        return nullptr;
    }
    call->types.push_back(&ffi_type_pointer);
    for (uint16_t i = 0; i < func.paramCount; ++i) {
        bool retval = params[i].flags & PARAMFLAG_FRETVAL;
        ffi_type* type = passedType(params[i], retval);
        if (!type || (retval && i + 1 != func.paramCount)) {
            delete call;
            return nullptr;
        }
        call->types.push_back(type);  // within the reserved room: cannot throw
        call->hasRetval = retval;
    }
    call->inputCount = static_cast<uint16_t>(func.paramCount - (call->hasRetval ? 1 : 0));
    if (ffi_prep_cif(&call->cif, FFI_DEFAULT_ABI, static_cast<unsigned>(call->types.size()), &ffi_type_sint32,
                     call->types.data()) != FFI_OK) {
        delete call;
        return nullptr;
    }
    call->thunk = data.thunks ? data.thunks[data.funcThunks[funcIndex]] : nullptr;
    return call;
}

void deleteMemberCall(MemberCall* call) { delete call; }

HRESULT callMember(const MemberCall& call, void* instance, unsigned slot, void** args)
{
    void* member = (*static_cast<void***>(instance))[slot];
    ffi_arg result = 0;
    try {
        if (call.thunk)
            return call.thunk(instance, slot, args + 1);
        ffi_call(const_cast<ffi_cif*>(&call.cif), FFI_FN(member), &result, args);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
    return static_cast<HRESULT>(result);
}

}  // namespace rk
