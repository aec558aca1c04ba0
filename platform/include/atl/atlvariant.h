// CComVariant is a VARIANT that owns its value: it clears it on destruction and copies it by
// VariantCopy (a new BSTR, one more interface reference). A value that cannot be made (an allocation
// or a copy that fails, a type tag the constructor does not take) becomes VT_ERROR with the failure
// as its scode, as OLE Automation does.
//
// Not synchronised: one thread at a time.
#pragma once

#include <initializer_list>
#include <string>

#include "atl/atldef.h"
#include "oleauto.h"

namespace ATL {

class CComVariant : public tagVARIANT {
public:
    CComVariant() : tagVARIANT{} { vt = VT_EMPTY; }
    CComVariant(const VARIANT& src) : tagVARIANT{} { CopyOrFail(&src); }
    CComVariant(const CComVariant& src) : tagVARIANT{} { CopyOrFail(&src); }
    CComVariant(CComVariant&& src) noexcept : tagVARIANT(src) { src.vt = VT_EMPTY; }

    CComVariant(bool bSrc) : tagVARIANT{}
    {
        vt = VT_BOOL;
        boolVal = bSrc ? VARIANT_TRUE : VARIANT_FALSE;
    }
    // LONG and INT are int here; vtSrc says which of the 32-bit signed types to make.
    CComVariant(int nSrc, VARTYPE vtSrc = VT_I4) : tagVARIANT{}
    {
        if (Tag(vtSrc, {VT_I4, VT_INT, VT_ERROR}))
            lVal = nSrc;
    }
    CComVariant(unsigned int nSrc, VARTYPE vtSrc = VT_UI4) : tagVARIANT{}
    {
        if (Tag(vtSrc, {VT_UI4, VT_UINT}))
            ulVal = nSrc;
    }
    CComVariant(char cSrc) : tagVARIANT{}
    {
        vt = VT_I1;
        cVal = cSrc;
    }
    CComVariant(BYTE nSrc) : tagVARIANT{}
    {
        vt = VT_UI1;
        bVal = nSrc;
    }
    CComVariant(short nSrc) : tagVARIANT{}
    {
        vt = VT_I2;
        iVal = nSrc;
    }
    CComVariant(unsigned short nSrc) : tagVARIANT{}
    {
        vt = VT_UI2;
        uiVal = nSrc;
    }
    CComVariant(LONGLONG nSrc) : tagVARIANT{}
    {
        vt = VT_I8;
        llVal = nSrc;
    }
    CComVariant(ULONGLONG nSrc) : tagVARIANT{}
    {
        vt = VT_UI8;
        ullVal = nSrc;
    }
    CComVariant(float fltSrc) : tagVARIANT{}
    {
        vt = VT_R4;
        fltVal = fltSrc;
    }
    CComVariant(double dblSrc, VARTYPE vtSrc = VT_R8) : tagVARIANT{}
    {
        if (Tag(vtSrc, {VT_R8, VT_DATE}))
            dblVal = dblSrc;
    }
    CComVariant(CY cySrc) : tagVARIANT{}
    {
        vt = VT_CY;
        cyVal = cySrc;
    }
    // Copies the text up to its terminating null into a new BSTR; a null pointer gives a null BSTR.
    CComVariant(LPCOLESTR lpszSrc) : tagVARIANT{}
    {
        vt = VT_BSTR;
        bstrVal = lpszSrc != nullptr ? SysAllocString(lpszSrc) : nullptr;
        if (bstrVal == nullptr && lpszSrc != nullptr)
            Fail(E_OUTOFMEMORY);
    }
    CComVariant(IDispatch* pSrc) : tagVARIANT{}
    {
        vt = VT_DISPATCH;
        pdispVal = pSrc;
        if (pSrc != nullptr)
            pSrc->AddRef();
    }
    CComVariant(IUnknown* pSrc) : tagVARIANT{}
    {
        vt = VT_UNKNOWN;
        punkVal = pSrc;
        if (pSrc != nullptr)
            pSrc->AddRef();
    }

    ~CComVariant() { Clear(); }

    CComVariant& operator=(const CComVariant& src)
    {
        if (this != &src)
            CopyOrFail(&src);
        return *this;
    }
    CComVariant& operator=(CComVariant&& src) noexcept
    {
        if (this != &src) {
            Clear();
            static_cast<VARIANT&>(*this) = src;
            src.vt = VT_EMPTY;
        }
        return *this;
    }
    // Any value a constructor takes: the old value is cleared, the new one made as by that constructor.
    template <class T>
    CComVariant& operator=(const T& src)
    {
        return *this = CComVariant(src);
    }

    HRESULT Clear() { return VariantClear(this); }
    // Replaces the value with a copy of *pSrc.
    HRESULT Copy(const VARIANT* pSrc)
    {
        if (pSrc == nullptr)
            return E_POINTER;
        return pSrc == this ? S_OK : VariantCopy(this, pSrc);
    }
    // Takes over *pSrc's value, which is left VT_EMPTY.
    HRESULT Attach(VARIANT* pSrc)
    {
        if (pSrc == nullptr)
            return E_POINTER;
        if (pSrc == this)
            return S_OK;
        HRESULT hr = Clear();
        if (FAILED(hr))
            return hr;
        static_cast<VARIANT&>(*this) = *pSrc;
        pSrc->vt = VT_EMPTY;
        return S_OK;
    }
    // Hands the value to *pDest (whose old value is cleared) and becomes VT_EMPTY.
    HRESULT Detach(VARIANT* pDest)
    {
        if (pDest == nullptr)
            return E_POINTER;
        if (pDest == this)
            return S_OK;
        HRESULT hr = VariantClear(pDest);
        if (FAILED(hr))
            return hr;
        *pDest = *this;
        vt = VT_EMPTY;
        return S_OK;
    }
    // Converts *pSrc (this value when null) to vtNew and stores the result here.
    HRESULT ChangeType(VARTYPE vtNew, const VARIANT* pSrc = nullptr)
    {
        return VariantChangeType(this, pSrc != nullptr ? pSrc : this, 0, vtNew);
    }

    // Same type and same value. Strings compare by their characters; interfaces, arrays and references
    // by their pointers; decimals by their representation (1.0 and 1.00 differ).
    bool operator==(const VARIANT& other) const
    {
        if (this == &other)
            return true;
        if (vt != other.vt)
            return false;
        switch (vt) {
        case VT_EMPTY:
        case VT_NULL:
            return true;
        case VT_I1:
        case VT_UI1:
            return bVal == other.bVal;
        case VT_I2:
        case VT_UI2:
        case VT_BOOL:
            return uiVal == other.uiVal;
        case VT_I4:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
        case VT_ERROR:
            return ulVal == other.ulVal;
        case VT_I8:
        case VT_UI8:
        case VT_CY:
            return ullVal == other.ullVal;
        case VT_R4:
            return fltVal == other.fltVal;
        case VT_R8:
        case VT_DATE:
            return dblVal == other.dblVal;
        case VT_BSTR: {
            const UINT n = SysStringLen(bstrVal);
            return n == SysStringLen(other.bstrVal) &&
                   std::char_traits<OLECHAR>::compare(bstrVal, other.bstrVal, n) == 0;
        }
        case VT_DECIMAL:
            return decVal.signscale == other.decVal.signscale && decVal.Hi32 == other.decVal.Hi32 &&
                   decVal.Lo64 == other.decVal.Lo64;
        default:
            return byref == other.byref;
        }
    }
    bool operator!=(const VARIANT& other) const { return !(*this == other); }

private:
    // Sets vt to vtSrc when it is one of the allowed tags; otherwise records E_INVALIDARG.
    bool Tag(VARTYPE vtSrc, std::initializer_list<VARTYPE> allowed)
    {
        for (VARTYPE a : allowed) {
            if (a == vtSrc) {
                vt = vtSrc;
                return true;
            }
        }
        Fail(E_INVALIDARG);
        return false;
    }
    void Fail(HRESULT hr)
    {
        vt = VT_ERROR;
        scode = hr;
    }
    void CopyOrFail(const VARIANT* pSrc)
    {
        HRESULT hr = Copy(pSrc);
        if (FAILED(hr)) {
            Clear();
            Fail(hr);
        }
    }
};

}  // namespace ATL
