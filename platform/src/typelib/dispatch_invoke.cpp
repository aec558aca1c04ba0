// ITypeInfo::Invoke for the dual interfaces of a static library, in four steps: resolve the member (its
// call description is cached), convert the arguments, call the member at its virtual-table slot, then
// hand back the retval or report the member's failure in EXCEPINFO.
#include "typelib/ffi_call.h"
#include "typelib/invoke_args.h"
#include "oleauto.h"
#include "typelib/static_typelib.h"
#include "typelib/typelib_lookup.h"

namespace rk {

namespace {

// rgvarg holds the named arguments first, then the positional ones last-to-first: the last entry is
// parameter 0. Sets each slot's source to the rgvarg index that feeds its parameter.
HRESULT placeArguments(const DISPPARAMS& params, unsigned inputs, ArgFrame& frame, UINT* puArgErr)
{
    const UINT positional = params.cArgs - params.cNamedArgs;
    for (unsigned i = 0; i < inputs; ++i)
        frame.slot(i).source = i < positional ? params.cArgs - 1 - i : params.cArgs;
    for (UINT k = 0; k < params.cNamedArgs; ++k) {
        DISPID id = params.rgdispidNamedArgs[k];
        if (id < 0 || static_cast<UINT>(id) >= inputs || frame.slot(id).source != params.cArgs) {
            if (puArgErr)
                *puArgErr = k;
            return DISP_E_PARAMNOTFOUND;
        }
        frame.slot(id).source = k;
    }
    return S_OK;
}

}  // namespace

HRESULT StaticTypeInfo::Invoke(PVOID pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams,
                               VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr)
{
    // More names than arguments is refused before the member is looked at, whatever the member.
    if (!pvInstance || !pDispParams || pDispParams->cNamedArgs > pDispParams->cArgs)
        return E_INVALIDARG;
    const DISPPARAMS& params = *pDispParams;

    // Resolve. A caller walking a chain of objects moves on at exactly DISP_E_MEMBERNOTFOUND.
    int32_t local = findFuncById(data(), type(), memid);
    if (local < 0 || !(wFlags & DISPATCH_METHOD))
        return DISP_E_MEMBERNOTFOUND;
    if ((params.cArgs && !params.rgvarg) || (params.cNamedArgs && !params.rgdispidNamedArgs))
        return E_INVALIDARG;
    const uint32_t funcIndex = type().firstFunc + static_cast<uint32_t>(local);
    const MemberCall* call = lib_->memberCall(funcIndex);
    if (!call)
        return TYPE_E_UNSUPFORMAT;
    if (params.cArgs != call->inputCount)
        return DISP_E_BADPARAMCOUNT;

    // Convert.
    const StaticFunc& func = data().funcs[funcIndex];
    const StaticParam* declared = data().params + func.firstParam;
    ArgFrame frame(func.paramCount);
    if (!frame.ok())
        return E_OUTOFMEMORY;
    void** values = frame.values();
    values[0] = &pvInstance;
    HRESULT hr = placeArguments(params, call->inputCount, frame, puArgErr);
    if (FAILED(hr))
        return hr;
    for (unsigned i = 0; i < call->inputCount; ++i) {
        ArgSlot& slot = frame.slot(i);
        VARIANT* arg = &params.rgvarg[slot.source];
        if (bindInPlace(declared[i], arg, &values[1 + i]))
            continue;
        hr = bindArg(declared[i], arg, slot, &values[1 + i]);
        if (FAILED(hr)) {
            if (puArgErr)
                *puArgErr = slot.source;
            return hr;
        }
    }
    if (call->hasRetval)
        bindRetval(declared[call->inputCount], frame.slot(call->inputCount), &values[1 + call->inputCount]);

    // Call.
    hr = callMember(*call, pvInstance, kStaticFirstSlot + static_cast<unsigned>(local), values);

    // Convert back, or report.
    if (FAILED(hr)) {
        if (pExcepInfo) {
            std::memset(pExcepInfo, 0, sizeof *pExcepInfo);
            pExcepInfo->scode = hr;
        }
        return DISP_E_EXCEPTION;
    }
    if (call->hasRetval)
        takeRetval(declared[call->inputCount], frame.slot(call->inputCount), pVarResult);
    else if (pVarResult)
        VariantInit(pVarResult);
    return S_OK;
}

}  // namespace rk
