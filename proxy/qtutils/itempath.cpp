#include "qtutils/itempath.h"

#include <cstdint>

#include <QString>

#include "qtutils/qtstrings.h"
#include "oleauto.h"
#include "safearray.h"

namespace {

// Whether the array itself holds VARIANTs, whatever the host's VARIANT says of it: each element is copied
// out into a VARIANT, over whose end an element of another size would be copied.
bool HoldsVariants(SAFEARRAY* array)
{
    VARTYPE type = VT_EMPTY;
    return array->cbElements == sizeof(VARIANT) &&
           ((array->fFeatures & FADF_VARIANT) != 0 ||
            (SUCCEEDED(SafeArrayGetVartype(array, &type)) && type == VT_VARIANT));
}

}  // namespace

HRESULT ReadItemPath(const VARIANT& path, std::vector<ATL::CComVariant>& elements)
{
    elements.clear();
    const VARTYPE arrayOfVariants = VT_ARRAY | VT_VARIANT;
    SAFEARRAY* array = nullptr;
    if (path.vt == arrayOfVariants)
        array = path.parray;
    else if (path.vt == (VT_BYREF | arrayOfVariants) && path.pparray != nullptr)
        array = *path.pparray;
    if (array == nullptr || SafeArrayGetDim(array) != 1 || !HoldsVariants(array))
        return E_INVALIDARG;
    LONG lower = 0, upper = -1;
    HRESULT hr = SafeArrayGetLBound(array, 1, &lower);
    if (SUCCEEDED(hr))
        hr = SafeArrayGetUBound(array, 1, &upper);
    if (FAILED(hr))
        return hr;
    // Counted in 64 bits: an upper bound of LONG_MAX must end the loop, not wrap it.
    for (int64_t index = lower; index <= upper; ++index) {
        LONG i = static_cast<LONG>(index);
        ATL::CComVariant element;
        hr = SafeArrayGetElement(array, &i, &element);
        if (FAILED(hr)) {
            elements.clear();
            return hr;
        }
        elements.push_back(element);
    }
    return S_OK;
}

HRESULT ItemPathText(const std::vector<ATL::CComVariant>& path, VARIANT* result)
{
    if (result == nullptr)
        return E_POINTER;
    VariantClear(result);
    if (path.size() == 1)
        return VariantCopy(result, &path.front());
    QString text;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('|');
        const VARIANT& element = path[i];
        if (element.vt == VT_I4) {
            text += QStringLiteral("[%1]").arg(element.lVal);
            continue;
        }
        ATL::CComVariant converted;
        if (SUCCEEDED(VariantChangeType(&converted, &element, 0, VT_BSTR)))
            text += BSTRToQString(converted.bstrVal);
    }
    result->vt = VT_BSTR;
    result->bstrVal = QStringToBSTR(text);
    return S_OK;
}
