// VARIANT lifetime: initialisation, release of what a VARIANT owns, plain and dereferencing copies.
//
// Copies are built in a temporary first and moved into the destination only when complete, so a failed
// copy leaves the destination as it was, and a source that lives inside the destination stays readable.
#include "oleauto.h"
#include "safearray.h"
#include "variant/vartype_rules.h"

using rk::oleauto::isValidVariantType;
using rk::oleauto::scalarSize;

namespace {

// Duplicates what a by-value VARIANT owns: out receives a VARIANT owning its own copy.
HRESULT copyOwned(VARIANT* out, const VARIANT* src)
{
    *out = *src;
    if (src->vt & VT_ARRAY) {
        out->parray = nullptr;
        if (src->parray) {
            const HRESULT hr = SafeArrayCopy(src->parray, &out->parray);
            if (FAILED(hr)) {
                out->vt = VT_EMPTY;
                return hr;
            }
        }
        return S_OK;
    }
    switch (src->vt) {
    case VT_BSTR:
        // By bytes, so an odd byte length and embedded NULs survive; a null BSTR becomes an empty one.
        out->bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(src->bstrVal), SysStringByteLen(src->bstrVal));
        if (!out->bstrVal) {
            out->vt = VT_EMPTY;
            return E_OUTOFMEMORY;
        }
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        if (src->punkVal)
            src->punkVal->AddRef();
        break;
    default:
        break;
    }
    return S_OK;
}

// Reads the value behind a VT_BYREF source into out as an owned, by-value VARIANT.
HRESULT copyReferenced(VARIANT* out, const VARIANT* src)
{
    const VARTYPE target = src->vt & ~VT_BYREF;
    if (!src->byref)
        return E_INVALIDARG;
    if (target == VT_VARIANT) {
        const VARIANT* inner = src->pvarVal;
        if (inner->vt == (VT_BYREF | VT_VARIANT))
            return E_INVALIDARG;  // a reference to a variant reference is not a value
        if (!isValidVariantType(inner->vt))
            return DISP_E_BADVARTYPE;
        return (inner->vt & VT_BYREF) ? copyReferenced(out, inner) : copyOwned(out, inner);
    }
    VARIANT value{};
    if (target & VT_ARRAY) {
        value.parray = *src->pparray;
    } else if (target == VT_BSTR) {
        value.bstrVal = *src->pbstrVal;
    } else if (target == VT_DISPATCH || target == VT_UNKNOWN) {
        value.punkVal = *src->ppunkVal;
    } else if (target == VT_DECIMAL) {
        value.decVal = *src->pdecVal;  // overlaps vt, which is set below
    } else {
        std::memcpy(&value.llVal, src->byref, scalarSize(target));
    }
    value.vt = target;
    return copyOwned(out, &value);
}

// Releases the destination and moves the finished copy in; the copy is released if that fails.
HRESULT replace(VARIANT* dest, VARIANT* copy)
{
    const HRESULT hr = VariantClear(dest);
    if (FAILED(hr)) {
        VariantClear(copy);
        return hr;
    }
    *dest = *copy;
    return S_OK;
}

}  // namespace

extern "C" PLATFORM_API void VariantInit(VARIANTARG* pvarg)
{
    if (pvarg)
        pvarg->vt = VT_EMPTY;
}

extern "C" PLATFORM_API HRESULT VariantClear(VARIANTARG* pvarg)
{
    if (!pvarg)
        return E_INVALIDARG;
    const VARTYPE vt = pvarg->vt;
    if (!isValidVariantType(vt))
        return DISP_E_BADVARTYPE;
    if (vt & VT_BYREF) {
        pvarg->vt = VT_EMPTY;
        return S_OK;
    }
    if (vt & VT_ARRAY) {
        if (pvarg->parray) {
            const HRESULT hr = SafeArrayDestroy(pvarg->parray);
            if (FAILED(hr))
                return hr;  // a locked array stays where it is
        }
    } else if (vt == VT_BSTR) {
        SysFreeString(pvarg->bstrVal);
    } else if ((vt == VT_DISPATCH || vt == VT_UNKNOWN) && pvarg->punkVal) {
        // Empty the VARIANT before Release, which may run code that looks at it again.
        IUnknown* unknown = pvarg->punkVal;
        pvarg->vt = VT_EMPTY;
        unknown->Release();
    }
    pvarg->vt = VT_EMPTY;
    return S_OK;
}

extern "C" PLATFORM_API HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc)
{
    if (!pvargDest || !pvargSrc)
        return E_INVALIDARG;
    if (!isValidVariantType(pvargSrc->vt))
        return DISP_E_BADVARTYPE;
    if (pvargDest == pvargSrc)
        return S_OK;
    VARIANT copy;
    if (pvargSrc->vt & VT_BYREF) {
        copy = *pvargSrc;
    } else {
        const HRESULT hr = copyOwned(&copy, pvargSrc);
        if (FAILED(hr))
            return hr;
    }
    return replace(pvargDest, &copy);
}

extern "C" PLATFORM_API HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc)
{
    if (!pvarDest || !pvargSrc)
        return E_INVALIDARG;
    if (!isValidVariantType(pvargSrc->vt))
        return DISP_E_BADVARTYPE;
    if (!(pvargSrc->vt & VT_BYREF))
        return VariantCopy(pvarDest, pvargSrc);
    VARIANT copy;
    const HRESULT hr = copyReferenced(&copy, pvargSrc);
    if (FAILED(hr))
        return hr;
    return replace(pvarDest, &copy);
}
