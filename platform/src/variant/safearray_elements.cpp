// Element ownership for SAFEARRAYs of BSTRs, interface pointers and VARIANTs.
#include "variant/safearray_elements.h"

#include "oleauto.h"

namespace rk::safearray {

namespace {

HRESULT copyBstr(BSTR src, BSTR* dst)
{
    *dst = nullptr;
    if (!src)
        return S_OK;
    // By byte length, so odd lengths and embedded NULs survive.
    *dst = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(src), SysStringByteLen(src));
    return *dst ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

Kind kindOf(const SAFEARRAY* psa)
{
    switch (psa->fFeatures & (FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH | FADF_VARIANT | FADF_RECORD)) {
    case 0: {
        // A descriptor from SafeArrayAllocDescriptorEx records only the element type; its elements are
        // still owned values when that type says so.
        VARTYPE vt = VT_EMPTY;
        if (FAILED(SafeArrayGetVartype(const_cast<SAFEARRAY*>(psa), &vt)))
            return psa->cbElements ? Kind::Plain : Kind::Invalid;
        switch (vt) {
        case VT_BSTR: return psa->cbElements == sizeof(BSTR) ? Kind::Bstr : Kind::Invalid;
        case VT_UNKNOWN: return psa->cbElements == sizeof(IUnknown*) ? Kind::Interface : Kind::Invalid;
        case VT_VARIANT: return psa->cbElements == sizeof(VARIANT) ? Kind::Variant : Kind::Invalid;
        default: return psa->cbElements ? Kind::Plain : Kind::Invalid;
        }
    }
    case FADF_BSTR:
        return psa->cbElements == sizeof(BSTR) ? Kind::Bstr : Kind::Invalid;
    case FADF_UNKNOWN:
    case FADF_DISPATCH:
    case FADF_UNKNOWN | FADF_DISPATCH:
        return psa->cbElements == sizeof(IUnknown*) ? Kind::Interface : Kind::Invalid;
    case FADF_VARIANT:
        return psa->cbElements == sizeof(VARIANT) ? Kind::Variant : Kind::Invalid;
    default:
        return Kind::Invalid;
    }
}

void clearElements(SAFEARRAY* psa, Kind kind, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i) {
        char* slot = elementAt(psa, i);
        switch (kind) {
        case Kind::Bstr:
            SysFreeString(*reinterpret_cast<BSTR*>(slot));
            break;
        case Kind::Interface:
            if (auto* unk = *reinterpret_cast<IUnknown**>(slot))
                unk->Release();
            break;
        case Kind::Variant:
            VariantClear(reinterpret_cast<VARIANT*>(slot));
            break;
        case Kind::Plain:
        case Kind::Invalid:
            break;
        }
    }
    if (to > from)
        std::memset(elementAt(psa, from), 0, (to - from) * psa->cbElements);
}

HRESULT copyElement(Kind kind, const void* src, void* dst, ULONG size)
{
    switch (kind) {
    case Kind::Bstr:
        return copyBstr(*static_cast<const BSTR*>(src), static_cast<BSTR*>(dst));
    case Kind::Interface: {
        IUnknown* unk = *static_cast<IUnknown* const*>(src);
        if (unk)
            unk->AddRef();
        *static_cast<IUnknown**>(dst) = unk;
        return S_OK;
    }
    case Kind::Variant:
        VariantInit(static_cast<VARIANT*>(dst));
        return VariantCopy(static_cast<VARIANT*>(dst), static_cast<const VARIANT*>(src));
    case Kind::Plain:
        std::memcpy(dst, src, size);
        return S_OK;
    case Kind::Invalid:
        break;
    }
    return E_INVALIDARG;
}

HRESULT storeElement(Kind kind, void* slot, void* pv, ULONG size)
{
    switch (kind) {
    case Kind::Bstr: {
        BSTR copy = nullptr;
        const HRESULT hr = copyBstr(static_cast<BSTR>(pv), &copy);
        if (SUCCEEDED(hr)) {
            SysFreeString(*static_cast<BSTR*>(slot));
            *static_cast<BSTR*>(slot) = copy;
        }
        return hr;
    }
    case Kind::Interface: {
        // AddRef before Release, so storing the slot's own value again is safe.
        auto* unk = static_cast<IUnknown*>(pv);
        if (unk)
            unk->AddRef();
        IUnknown* old = *static_cast<IUnknown**>(slot);
        *static_cast<IUnknown**>(slot) = unk;
        if (old)
            old->Release();
        return S_OK;
    }
    case Kind::Variant:
        // VariantCopy clears the old contents first.
        return pv ? VariantCopy(static_cast<VARIANT*>(slot), static_cast<const VARIANT*>(pv)) : E_INVALIDARG;
    case Kind::Plain:
        if (!pv)
            return E_INVALIDARG;
        std::memcpy(slot, pv, size);
        return S_OK;
    case Kind::Invalid:
        break;
    }
    return E_INVALIDARG;
}

}  // namespace rk::safearray
