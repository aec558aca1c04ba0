/*
 * Reads properties of an IDispatch object by DISPID into two parallel vectors. GetPropertyValues
 * first turns the caller's VARIANT into a DISPID list with GetDispIdsFromVariant.
 * GetPropertyValuesIntoArrays then creates both arrays as LockedVector, fills slot i of each
 * through ReadProperty, and hands them to the out VARIANTs only after every read. A failed read
 * never throws: its error text becomes the value and its HRESULT the result. Only creating or
 * locking an array throws, and LockedVector's destructor then frees whatever was already made.
 */
#include "propertyreader.h"

#include "atl/atlbase.h"
#include "errortext.h"
#include "oleauto.h"
#include "safearray.h"
#include "variantutils.h"

namespace {

// A one-dimensional array made and locked for filling; destroyed unless handed over.
class LockedVector {
public:
    // Created and locked here, so pvData is valid for At from the start; a lock failure destroys
    // the array itself before throwing, because a throwing constructor never runs the destructor.
    LockedVector(VARTYPE vt, LONG lowerBound, ULONG count) : m_array(SafeArrayCreateVector(vt, lowerBound, count))
    {
        if (m_array == nullptr)
            ATL::AtlThrow(E_OUTOFMEMORY);
        const HRESULT hr = SafeArrayLock(m_array);
        if (FAILED(hr)) {
            SafeArrayDestroy(m_array);
            ATL::AtlThrow(hr);
        }
    }
    ~LockedVector()
    {
        // Null after HandOver, when the out VARIANT owns the array; otherwise it is unlocked
        // first, since SafeArrayDestroy refuses a locked array.
        if (m_array != nullptr) {
            SafeArrayUnlock(m_array);
            SafeArrayDestroy(m_array);
        }
    }
    LockedVector(const LockedVector&) = delete;
    LockedVector& operator=(const LockedVector&) = delete;

    template <class T>
    T& At(size_t i)
    {
        // A zero-based offset whatever the lower bound, and unchecked: with lower bound 1 and
        // three elements, At(0) is element 1 and At(2) is element 3.
        return static_cast<T*>(m_array->pvData)[i];
    }
    SAFEARRAY* HandOver()
    {
        SafeArrayUnlock(m_array);
        SAFEARRAY* array = m_array;
        m_array = nullptr;
        return array;
    }

private:
    SAFEARRAY* m_array;
};

// The text of a failure, as a VARIANT holding a BSTR "Error: ...".
void SetErrorValue(VARIANT* value, HRESULT hr, const EXCEPINFO* excepInfo)
{
    V_BSTR(value) = GetErrorMessage(hr, excepInfo);
    V_VT(value) = VT_BSTR;
}

// Fills *value with the read value or the error text and returns the Invoke HRESULT; an unknown
// DISPID or a null object fails without calling Invoke.
HRESULT ReadProperty(IDispatch* object, DISPID id, VARIANT* value)
{
    if (id == DISPID_UNKNOWN) {
        SetErrorValue(value, DISP_E_MEMBERNOTFOUND, nullptr);
        return DISP_E_MEMBERNOTFOUND;
    }
    if (object == nullptr) {
        SetErrorValue(value, E_POINTER, nullptr);
        return E_POINTER;
    }
    ATL::CComVariant read;
    EXCEPINFO excepInfo = {};
    DISPPARAMS noArguments = {nullptr, nullptr, 0, 0};
    HRESULT hr = object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &noArguments, &read, &excepInfo, nullptr);
    // Declared before the failure check so the EXCEPINFO strings are freed on every return, after
    // SetErrorValue has used them; the zeroed EXCEPINFO keeps them null when Invoke filled
    // nothing.
    struct FreeExcepInfo {
        EXCEPINFO& info;
        ~FreeExcepInfo()
        {
            SysFreeString(info.bstrSource);
            SysFreeString(info.bstrDescription);
            SysFreeString(info.bstrHelpFile);
        }
    } freeExcepInfo{excepInfo};
    if (FAILED(hr)) {
        SetErrorValue(value, hr, &excepInfo);
        return hr;
    }
    NormalizeVariantType(&read);
    // VariantCopyInd follows a VT_BYREF so the array slot holds the value itself; read is cleared
    // by its own destructor.
    const HRESULT copied = VariantCopyInd(value, &read);
    if (FAILED(copied))
        SetErrorValue(value, copied, nullptr);
    return hr;
}

}  // namespace

bool GetDispIdsFromVariant(IDispatch* object, const VARIANT* names, std::vector<DISPID>& ids, LONG* lowerBound)
{
    ids.clear();
    if (names == nullptr || lowerBound == nullptr)
        return false;
    *lowerBound = 0;
    // A slot that cannot be read stays in place as DISPID_UNKNOWN, so ids stays parallel to the
    // array.
    if (V_VT(names) == (VT_ARRAY | VT_I4)) {
        SAFEARRAY* array = V_ARRAY(names);
        if (array != nullptr && SafeArrayGetDim(array) != 1)
            return false;
        LONG lower = 0, upper = 0;
        if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
            lower = upper = 0;
        // A 64-bit counter, so an upper bound of LONG_MAX cannot wrap the loop; lower 1 with upper
        // 0 (an empty array) runs no steps.
        for (LONGLONG i = lower; i <= upper; ++i) {
            LONG index = static_cast<LONG>(i);
            DISPID id = DISPID_UNKNOWN;
            if (FAILED(SafeArrayGetElement(array, &index, &id)))
                id = DISPID_UNKNOWN;
            ids.push_back(id);
        }
        *lowerBound = lower;
        return true;
    }
    if (V_VT(names) == VT_BSTR) {
        LPOLESTR name = V_BSTR(names);
        DISPID id = DISPID_UNKNOWN;
        if (object == nullptr || FAILED(object->GetIDsOfNames(IID_NULL, &name, 1, 0, &id)))
            id = DISPID_UNKNOWN;
        ids.push_back(id);
        return true;
    }
    // Converted on a copy because names is const; VT_I2 7 becomes DISPID 7. A failed copy throws,
    // a failed conversion returns false.
    ATL::CComVariant number;
    const HRESULT copied = VariantCopy(&number, names);
    if (FAILED(copied))
        ATL::AtlThrow(copied);
    if (FAILED(VariantChangeType(&number, &number, 0, VT_I4)))
        return false;
    ids.push_back(V_I4(&number));
    return true;
}

bool GetPropertyValuesIntoArrays(IDispatch* object, const std::vector<DISPID>& ids, LONG lowerBound,
                                 VARIANT* values, VARIANT* results)
{
    if (values == nullptr || results == nullptr)
        return false;
    const ULONG count = static_cast<ULONG>(ids.size());
    // If the second array cannot be made, valueArray's destructor frees the first, its VARIANT
    // elements included; zero ids give two empty arrays.
    LockedVector valueArray(VT_VARIANT, lowerBound, count);
    LockedVector resultArray(VT_I4, lowerBound, count);
    for (size_t i = 0; i < ids.size(); ++i)
        resultArray.At<LONG>(i) = ReadProperty(object, ids[i], &valueArray.At<VARIANT>(i));
    // Both HandOver calls come after every step that can throw, so the out VARIANTs are written
    // only when both arrays are complete.
    VariantInit(values);
    V_ARRAY(values) = valueArray.HandOver();
    V_VT(values) = VT_ARRAY | VT_VARIANT;
    VariantInit(results);
    V_ARRAY(results) = resultArray.HandOver();
    V_VT(results) = VT_ARRAY | VT_I4;
    return true;
}

bool GetPropertyValues(IDispatch* object, const VARIANT* names, VARIANT* values, VARIANT* results)
{
    if (values == nullptr || results == nullptr)
        return false;
    std::vector<DISPID> ids;
    LONG lowerBound = 0;
    // The short-circuit skips all reads when the names are not understood, leaving both out
    // VARIANTs untouched.
    return GetDispIdsFromVariant(object, names, ids, &lowerBound) &&
           GetPropertyValuesIntoArrays(object, ids, lowerBound, values, results);
}
