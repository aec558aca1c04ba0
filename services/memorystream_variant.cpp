// VARIANT and SAFEARRAY records. Nothing read from a stream is trusted: the type decides what is read,
// a forged inner type is overwritten, pointer types are refused, and every count is checked against the
// bytes left before anything is allocated for it.
#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "atl/atlexcept.h"
#include "memorystream.h"
#include "oleauto.h"
#include "safearray.h"

namespace BaseMV {

namespace {

constexpr ULONG kScalarRecordBytes = 16;
constexpr ULONG kMaxDimensions = 0xFFFF;
// Arrays of VARIANTs may hold arrays in turn; a forged stream could nest them deep enough to exhaust the
// stack, so records are refused beyond this depth, on both sides.
constexpr int kMaxNesting = 32;
// The fewest bytes one element record can take: a VARIANT record holding a BSTR (type and length), a
// BSTR record (its length).
constexpr ULONG kMinVariantRecordBytes = sizeof(VARTYPE) + sizeof(ULONG);
constexpr ULONG kMinBstrRecordBytes = sizeof(ULONG);

// The types whose value lies wholly in the first 16 bytes of a VARIANT and holds no pointer.
bool IsPlainScalar(VARTYPE vt)
{
    switch (vt) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_DATE:
    case VT_ERROR: case VT_BOOL: case VT_DECIMAL: case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4:
    case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
        return true;
    default:
        return false;
    }
}

bool IsArrayElementType(VARTYPE vt)
{
    return vt == VT_VARIANT || vt == VT_BSTR || (IsPlainScalar(vt) && vt != VT_EMPTY && vt != VT_NULL);
}

// Walks the index tuples of an array with the last dimension varying fastest.
class IndexWalk {
public:
    IndexWalk(const std::vector<LONG>& lower, const std::vector<LONG>& upper) : m_lower(lower), m_upper(upper)
    {
        m_index = lower;
        for (size_t d = 0; d < lower.size(); ++d)
            if (upper[d] < lower[d])
                m_done = true;
    }
    bool Done() const { return m_done; }
    LONG* Index() { return m_index.data(); }
    void Next()
    {
        for (size_t d = m_index.size(); d-- > 0;) {
            if (m_index[d] < m_upper[d]) {
                ++m_index[d];
                return;
            }
            m_index[d] = m_lower[d];
        }
        m_done = true;
    }

private:
    std::vector<LONG> m_lower, m_upper, m_index;
    bool m_done = false;
};

HRESULT ArrayBounds(SAFEARRAY* array, std::vector<LONG>& lower, std::vector<LONG>& upper)
{
    const UINT dimensions = SafeArrayGetDim(array);
    lower.resize(dimensions);
    upper.resize(dimensions);
    for (UINT d = 0; d < dimensions; ++d) {
        HRESULT hr = SafeArrayGetLBound(array, d + 1, &lower[d]);
        if (SUCCEEDED(hr))
            hr = SafeArrayGetUBound(array, d + 1, &upper[d]);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// The size of an array's data block, whose bounds ArrayBounds read.
ULONGLONG DataBytes(SAFEARRAY* array, const std::vector<LONG>& lower, const std::vector<LONG>& upper)
{
    ULONGLONG bytes = SafeArrayGetElemsize(array);
    for (size_t d = 0; d < lower.size(); ++d)
        bytes *= ULONGLONG(LONGLONG(upper[d]) - lower[d] + 1);
    return bytes;
}

ULONGLONG ElementCount(const std::vector<SAFEARRAYBOUND>& bounds)
{
    ULONGLONG count = 1;
    for (const SAFEARRAYBOUND& bound : bounds) {
        count *= bound.cElements;
        if (count > 0xFFFFFFFFull)
            return 0xFFFFFFFFull + 1;  // more than any stream can hold
    }
    return count;
}

// A VARIANT for one element that is cleared whatever happens; a failing clear is raised.
struct ElementVariant {
    VARIANT value;
    ElementVariant() { VariantInit(&value); }
    ~ElementVariant() noexcept(false)
    {
        const HRESULT hr = VariantClear(&value);
        if (FAILED(hr) && !std::uncaught_exceptions())
            _com_issue_error(hr);
    }
};

// Counts the arrays being read or written inside one another.
class NestingScope {
public:
    explicit NestingScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~NestingScope() { --m_depth; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
    bool TooDeep() const { return m_depth > kMaxNesting; }

private:
    int& m_depth;
};

}  // namespace

HRESULT MemoryStreamBase::ReadVariantRecord(VARIANT* value)
{
    HRESULT hr = VariantClear(value);
    if (FAILED(hr))
        return hr;
    VARTYPE vt = VT_EMPTY;
    hr = ReadUShort(&vt);
    if (FAILED(hr))
        return hr;
    if (vt & VT_ARRAY)
        return ReadArrayRecord(vt, value);
    if (vt == VT_BSTR) {
        BSTR text = nullptr;
        hr = ReadBstrRecord(&text);
        if (FAILED(hr))
            return hr;
        V_VT(value) = VT_BSTR;
        V_BSTR(value) = text;
        return S_OK;
    }
    if (!IsPlainScalar(vt))
        return DISP_E_BADVARTYPE;
    VARIANT read;
    hr = Read(&read, kScalarRecordBytes);
    if (FAILED(hr))
        return hr;
    std::memcpy(value, &read, kScalarRecordBytes);
    V_VT(value) = vt;  // the record's own copy of the type is not trusted
    return S_OK;
}

HRESULT MemoryStreamBase::WriteVariantRecord(const VARIANT& value)
{
    const VARTYPE vt = V_VT(&value);
    if (vt & VT_ARRAY)
        return WriteArrayRecord(value);
    if (vt != VT_BSTR && !IsPlainScalar(vt))
        return DISP_E_BADVARTYPE;
    HRESULT hr = WriteUShort(vt);
    if (FAILED(hr))
        return hr;
    return vt == VT_BSTR ? WriteBstrRecord(V_BSTR(&value)) : Write(&value, kScalarRecordBytes);
}

HRESULT MemoryStreamBase::ReadArrayRecord(VARTYPE vt, VARIANT* value)
{
    NestingScope nesting(m_nesting);
    if (nesting.TooDeep())
        return E_INVALIDARG;
    const VARTYPE elementType = vt & ~VT_ARRAY;
    if (!IsArrayElementType(elementType))
        return DISP_E_BADVARTYPE;
    ULONG dimensions = 0;
    HRESULT hr = ReadULong(&dimensions);
    if (FAILED(hr))
        return hr;
    if (dimensions == 0 || dimensions > kMaxDimensions)
        return E_INVALIDARG;
    if (ULONGLONG(dimensions) * 2 * sizeof(LONG) > Remaining())
        return kEndOfContent;
    std::vector<SAFEARRAYBOUND> bounds(dimensions);
    for (SAFEARRAYBOUND& bound : bounds) {
        LONG lower = 0, upper = 0;
        ReadLong(&lower);
        ReadLong(&upper);
        const LONGLONG count = LONGLONG(upper) - lower + 1;
        if (count < 0)
            return E_INVALIDARG;
        bound.lLbound = lower;
        bound.cElements = static_cast<ULONG>(count);
    }

    ULONGLONG leastBytes = ElementCount(bounds);
    if (elementType == VT_VARIANT) {
        leastBytes *= kMinVariantRecordBytes;
    } else if (elementType == VT_BSTR) {
        leastBytes *= kMinBstrRecordBytes;
    } else {
        SAFEARRAY* empty = SafeArrayCreateVector(elementType, 0, 0);  // for the element size alone
        if (empty == nullptr)
            return E_OUTOFMEMORY;
        leastBytes *= SafeArrayGetElemsize(empty);
        SafeArrayDestroy(empty);
    }
    if (leastBytes > Remaining())
        return kEndOfContent;

    SAFEARRAY* array = SafeArrayCreate(elementType, dimensions, bounds.data());
    if (array == nullptr)
        return E_OUTOFMEMORY;
    V_VT(value) = vt;
    V_ARRAY(value) = array;  // a partly read array stays here, for the caller's VariantClear
    return ReadElements(array, elementType);
}

HRESULT MemoryStreamBase::ReadElements(SAFEARRAY* array, VARTYPE elementType)
{
    std::vector<LONG> lower, upper;
    HRESULT hr = ArrayBounds(array, lower, upper);
    if (FAILED(hr))
        return hr;
    if (elementType != VT_VARIANT && elementType != VT_BSTR) {
        const ULONGLONG bytes = DataBytes(array, lower, upper);
        hr = SafeArrayLock(array);
        if (FAILED(hr))
            return hr;
        hr = Read(array->pvData, static_cast<ULONG>(bytes));
        SafeArrayUnlock(array);
        return hr;
    }
    for (IndexWalk walk(lower, upper); !walk.Done(); walk.Next()) {
        if (elementType == VT_VARIANT) {
            ElementVariant element;
            hr = ReadVariantRecord(&element.value);
            if (SUCCEEDED(hr))
                hr = SafeArrayPutElement(array, walk.Index(), &element.value);
        } else {
            BSTR text = nullptr;
            hr = ReadBstrRecord(&text);
            if (SUCCEEDED(hr))
                hr = SafeArrayPutElement(array, walk.Index(), text);
            SysFreeString(text);
        }
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT MemoryStreamBase::WriteArrayRecord(const VARIANT& value)
{
    NestingScope nesting(m_nesting);
    if (nesting.TooDeep())
        return E_INVALIDARG;
    const VARTYPE vt = V_VT(&value);
    if (vt & VT_BYREF)
        return DISP_E_BADVARTYPE;
    SAFEARRAY* array = V_ARRAY(&value);
    if (array == nullptr)
        return E_INVALIDARG;
    VARTYPE elementType = VT_EMPTY;
    HRESULT hr = SafeArrayGetVartype(array, &elementType);
    if (FAILED(hr))
        return hr;
    // The reader goes by the VARIANT's type, so it must be the array's.
    if (!IsArrayElementType(elementType) || elementType != (vt & ~VT_ARRAY))
        return DISP_E_BADVARTYPE;
    std::vector<LONG> lower, upper;
    hr = ArrayBounds(array, lower, upper);
    if (FAILED(hr))
        return hr;
    hr = WriteUShort(vt);
    if (SUCCEEDED(hr))
        hr = WriteULong(static_cast<ULONG>(lower.size()));
    for (size_t d = 0; d < lower.size() && SUCCEEDED(hr); ++d) {
        hr = WriteLong(lower[d]);
        if (SUCCEEDED(hr))
            hr = WriteLong(upper[d]);
    }
    return SUCCEEDED(hr) ? WriteElements(array, elementType) : hr;
}

HRESULT MemoryStreamBase::WriteElements(SAFEARRAY* array, VARTYPE elementType)
{
    std::vector<LONG> lower, upper;
    HRESULT hr = ArrayBounds(array, lower, upper);
    if (FAILED(hr))
        return hr;
    if (elementType != VT_VARIANT && elementType != VT_BSTR) {
        // The data as it lies in memory: one block of the last dimension's elements per index tuple of
        // the others, which together are the whole data block.
        const ULONGLONG bytes = DataBytes(array, lower, upper);
        if (bytes > 0xFFFFFFFFull)
            return STG_E_MEDIUMFULL;
        hr = SafeArrayLock(array);
        if (FAILED(hr))
            return hr;
        hr = Write(array->pvData, static_cast<ULONG>(bytes));
        SafeArrayUnlock(array);
        return hr;
    }
    for (IndexWalk walk(lower, upper); !walk.Done(); walk.Next()) {
        if (elementType == VT_VARIANT) {
            ElementVariant element;
            hr = SafeArrayGetElement(array, walk.Index(), &element.value);
            if (SUCCEEDED(hr))
                hr = WriteVariantRecord(element.value);
        } else {
            BSTR text = nullptr;
            hr = SafeArrayGetElement(array, walk.Index(), &text);
            if (SUCCEEDED(hr))
                hr = WriteBstrRecord(text);
            SysFreeString(text);
        }
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

}  // namespace BaseMV
