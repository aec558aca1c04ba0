// SAFEARRAY descriptors, their data, shape, locking and element addressing. Element ownership lives in
// safearray_elements.cpp.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "safearray.h"
#include "variant/safearray_elements.h"

using namespace rk::safearray;

namespace {

// Bytes in front of every descriptor allocated here: room for an IID (FADF_HAVEIID), whose last
// 4 bytes double as the VARTYPE slot (FADF_HAVEVARTYPE).
constexpr size_t kPrefix = sizeof(GUID);
constexpr UINT kMaxDims = 65535;
constexpr ULONG kMaxLocks = 0xFFFF;
constexpr USHORT kForeignMemory = FADF_AUTO | FADF_STATIC | FADF_EMBEDDED;  // data we must not free
// Where a vector's data starts in its descriptor's block, aligned for every element type.
constexpr size_t kVectorDataOffset = (sizeof(SAFEARRAY) + 15) / 16 * 16;

struct ElementType {
    VARTYPE vt;
    ULONG size;
    USHORT features;   // how the descriptor records the type
    USHORT ownership;  // added by SafeArrayCreate: the elements are owned values
};

// The element types an array can be created with, and how each is described in the descriptor.
constexpr ElementType kElementTypes[] = {
    {VT_I1, 1, FADF_HAVEVARTYPE, 0},
    {VT_UI1, 1, FADF_HAVEVARTYPE, 0},
    {VT_I2, 2, FADF_HAVEVARTYPE, 0},
    {VT_UI2, 2, FADF_HAVEVARTYPE, 0},
    {VT_BOOL, sizeof(VARIANT_BOOL), FADF_HAVEVARTYPE, 0},
    {VT_I4, 4, FADF_HAVEVARTYPE, 0},
    {VT_UI4, 4, FADF_HAVEVARTYPE, 0},
    {VT_INT, 4, FADF_HAVEVARTYPE, 0},
    {VT_UINT, 4, FADF_HAVEVARTYPE, 0},
    {VT_R4, 4, FADF_HAVEVARTYPE, 0},
    {VT_ERROR, sizeof(SCODE), FADF_HAVEVARTYPE, 0},
    {VT_I8, 8, FADF_HAVEVARTYPE, 0},
    {VT_UI8, 8, FADF_HAVEVARTYPE, 0},
    {VT_R8, 8, FADF_HAVEVARTYPE, 0},
    {VT_CY, sizeof(CY), FADF_HAVEVARTYPE, 0},
    {VT_DATE, sizeof(DATE), FADF_HAVEVARTYPE, 0},
    {VT_DECIMAL, sizeof(DECIMAL), FADF_HAVEVARTYPE, 0},
    {VT_BSTR, sizeof(BSTR), FADF_HAVEVARTYPE, FADF_BSTR},
    {VT_VARIANT, sizeof(VARIANT), FADF_HAVEVARTYPE, FADF_VARIANT},
    {VT_UNKNOWN, sizeof(IUnknown*), FADF_HAVEIID, FADF_UNKNOWN},
    {VT_DISPATCH, sizeof(IDispatch*), FADF_HAVEIID, FADF_DISPATCH},
};

const ElementType* elementType(VARTYPE vt)
{
    for (const ElementType& t : kElementTypes)
        if (t.vt == vt)
            return &t;
    return nullptr;
}

char* prefixOf(SAFEARRAY* psa) { return reinterpret_cast<char*>(psa) - kPrefix; }

size_t descriptorSize(UINT cDims) { return sizeof(SAFEARRAY) + (cDims - 1) * sizeof(SAFEARRAYBOUND); }

// Records the element type in the descriptor and in the bytes in front of it.
void describe(SAFEARRAY* psa, const ElementType& type)
{
    psa->cbElements = type.size;
    psa->fFeatures = type.features;
    if (type.features & FADF_HAVEIID) {
        const IID& iid = type.vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown;
        std::memcpy(prefixOf(psa), &iid, sizeof iid);
    } else {
        const DWORD stored = type.vt;
        std::memcpy(prefixOf(psa) + kPrefix - sizeof stored, &stored, sizeof stored);
    }
}

// A vector from SafeArrayCreateVector whose data still lies in the descriptor's own block, which
// SafeArrayDestroyDescriptor frees.
bool hasInlineData(const SAFEARRAY* psa)
{
    return (psa->fFeatures & FADF_CREATEVECTOR) &&
           reinterpret_cast<uintptr_t>(psa->pvData) == reinterpret_cast<uintptr_t>(psa) + kVectorDataOffset;
}

// Windows computes a dimension's upper bound as a LONG, and no index could name an element past the
// largest LONG: a dimension is valid only while its upper bound (the lower one less 1 when it is empty)
// is a LONG.
bool hasLongUpperBound(const SAFEARRAYBOUND& b)
{
    const int64_t upper = int64_t{b.lLbound} + int64_t{b.cElements} - 1;
    return upper >= std::numeric_limits<LONG>::min() && upper <= std::numeric_limits<LONG>::max();
}

bool hasLongUpperBounds(const SAFEARRAY* psa)
{
    for (UINT i = 0; i < psa->cDims; ++i)
        if (!hasLongUpperBound(psa->rgsabound[i]))
            return false;
    return true;
}

// Natural dimension d (0 = first) lives at the mirrored slot of rgsabound.
SAFEARRAYBOUND& boundOf(SAFEARRAY* psa, UINT d) { return psa->rgsabound[psa->cDims - 1 - d]; }

bool elementCount(const SAFEARRAY* psa, size_t* count)
{
    size_t n = 1;
    for (UINT i = 0; i < psa->cDims; ++i)
        if (__builtin_mul_overflow(n, size_t{psa->rgsabound[i].cElements}, &n))
            return false;
    *count = n;
    return true;
}

bool byteCount(const SAFEARRAY* psa, size_t count, size_t* bytes)
{
    return !__builtin_mul_overflow(count, size_t{psa->cbElements}, bytes);
}

// Zeroed memory; never null for an empty array, so "has data" stays distinguishable.
void* allocZeroed(size_t bytes) { return std::calloc(bytes ? bytes : 1, 1); }

HRESULT locate(SAFEARRAY* psa, const LONG* rgIndices, char** out)
{
    if (!psa || !rgIndices || !out)
        return E_INVALIDARG;
    size_t offset = 0;
    size_t stride = 1;
    for (UINT d = 0; d < psa->cDims; ++d) {
        const SAFEARRAYBOUND& b = boundOf(psa, d);
        const int64_t i = int64_t{rgIndices[d]} - b.lLbound;
        if (i < 0 || i >= int64_t{b.cElements})
            return DISP_E_BADINDEX;
        offset += static_cast<size_t>(i) * stride;
        stride *= b.cElements;
    }
    if (!psa->pvData)
        return E_INVALIDARG;
    *out = elementAt(psa, offset);
    return S_OK;
}

// A vector's data copied out of its descriptor into a block of its own of newBytes (the first count
// elements kept); the block in the descriptor stays as it is.
void* moveOut(SAFEARRAY* psa, size_t count, size_t newBytes)
{
    void* data = std::malloc(newBytes ? newBytes : 1);
    if (data)
        std::memcpy(data, psa->pvData, count * psa->cbElements);
    return data;
}

ULONG lockCount(SAFEARRAY* psa) { return __atomic_load_n(&psa->cLocks, __ATOMIC_ACQUIRE); }

// Holds a lock for the length of one element operation, so the array cannot be destroyed under it.
class ScopedLock {
public:
    explicit ScopedLock(SAFEARRAY* psa) : m_psa(psa), m_hr(SafeArrayLock(psa)) {}
    ~ScopedLock()
    {
        if (SUCCEEDED(m_hr))
            SafeArrayUnlock(m_psa);
    }
    HRESULT result() const { return m_hr; }

private:
    SAFEARRAY* m_psa;
    HRESULT m_hr;
};

}  // namespace

extern "C" {

PLATFORM_API HRESULT SafeArrayAllocDescriptor(UINT cDims, SAFEARRAY** ppsaOut)
{
    if (!ppsaOut)
        return E_INVALIDARG;
    *ppsaOut = nullptr;
    if (cDims == 0 || cDims > kMaxDims)
        return E_INVALIDARG;
    auto* block = static_cast<char*>(std::calloc(1, kPrefix + descriptorSize(cDims)));
    if (!block)
        return E_OUTOFMEMORY;
    *ppsaOut = reinterpret_cast<SAFEARRAY*>(block + kPrefix);
    (*ppsaOut)->cDims = static_cast<USHORT>(cDims);
    return S_OK;
}

PLATFORM_API HRESULT SafeArrayAllocDescriptorEx(VARTYPE vt, UINT cDims, SAFEARRAY** ppsaOut)
{
    if (!ppsaOut)
        return E_POINTER;
    *ppsaOut = nullptr;
    const ElementType* type = elementType(vt);
    if (!type)
        return E_INVALIDARG;
    const HRESULT hr = SafeArrayAllocDescriptor(cDims, ppsaOut);
    if (SUCCEEDED(hr))
        describe(*ppsaOut, *type);
    return hr;
}

PLATFORM_API HRESULT SafeArrayAllocData(SAFEARRAY* psa)
{
    if (!psa || kindOf(psa) == Kind::Invalid || !hasLongUpperBounds(psa))
        return E_INVALIDARG;
    size_t count = 0;
    size_t bytes = 0;
    if (!elementCount(psa, &count) || !byteCount(psa, count, &bytes))
        return E_OUTOFMEMORY;
    void* data = allocZeroed(bytes);
    if (!data)
        return E_OUTOFMEMORY;
    psa->pvData = data;
    return S_OK;
}

PLATFORM_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound)
{
    if (!rgsabound)
        return nullptr;
    SAFEARRAY* psa = nullptr;
    if (FAILED(SafeArrayAllocDescriptorEx(vt, cDims, &psa)))
        return nullptr;
    psa->fFeatures |= elementType(vt)->ownership;
    for (UINT d = 0; d < cDims; ++d)
        boundOf(psa, d) = rgsabound[d];
    if (FAILED(SafeArrayAllocData(psa))) {
        SafeArrayDestroyDescriptor(psa);
        return nullptr;
    }
    return psa;
}

// One allocation holds the descriptor and the data after it.
PLATFORM_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements)
{
    const ElementType* type = elementType(vt);
    const SAFEARRAYBOUND bound{cElements, lLbound};
    size_t bytes = 0;
    if (!type || !hasLongUpperBound(bound) || __builtin_mul_overflow(size_t{cElements}, size_t{type->size}, &bytes) ||
        bytes > SIZE_MAX - kPrefix - kVectorDataOffset)
        return nullptr;
    auto* block = static_cast<char*>(std::calloc(1, kPrefix + kVectorDataOffset + bytes));
    if (!block)
        return nullptr;
    auto* psa = reinterpret_cast<SAFEARRAY*>(block + kPrefix);
    describe(psa, *type);
    psa->cDims = 1;
    psa->fFeatures |= type->ownership | FADF_CREATEVECTOR;
    psa->rgsabound[0] = bound;
    psa->pvData = block + kPrefix + kVectorDataOffset;
    return psa;
}

// Frees the elements, and the memory when it was allocated here on its own; a static array's memory is
// left zeroed.
PLATFORM_API HRESULT SafeArrayDestroyData(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    if (lockCount(psa))
        return DISP_E_ARRAYISLOCKED;
    if (!psa->pvData)
        return S_OK;
    size_t count = 0;
    const Kind kind = kindOf(psa);
    if (kind != Kind::Invalid && (kind != Kind::Plain || (psa->fFeatures & FADF_STATIC)) && elementCount(psa, &count))
        clearElements(psa, kind, 0, count);
    if (!(psa->fFeatures & kForeignMemory)) {
        if (!hasInlineData(psa))
            std::free(psa->pvData);
        psa->pvData = nullptr;
    }
    return S_OK;
}

// A null descriptor is nothing to destroy, as in OLE.
PLATFORM_API HRESULT SafeArrayDestroyDescriptor(SAFEARRAY* psa)
{
    if (!psa)
        return S_OK;
    if (lockCount(psa))
        return DISP_E_ARRAYISLOCKED;
    std::free(prefixOf(psa));
    return S_OK;
}

PLATFORM_API HRESULT SafeArrayDestroy(SAFEARRAY* psa)
{
    if (!psa)
        return S_OK;
    const HRESULT hr = SafeArrayDestroyData(psa);
    return FAILED(hr) ? hr : SafeArrayDestroyDescriptor(psa);
}

PLATFORM_API HRESULT SafeArrayCopyData(SAFEARRAY* psaSource, SAFEARRAY* psaTarget)
{
    if (!psaSource || !psaTarget || !psaSource->pvData || !psaTarget->pvData)
        return E_INVALIDARG;
    if (psaSource == psaTarget)
        return S_OK;
    const Kind kind = kindOf(psaSource);
    if (kind == Kind::Invalid || kindOf(psaTarget) != kind || psaSource->cbElements != psaTarget->cbElements ||
        psaSource->cDims != psaTarget->cDims)
        return E_INVALIDARG;
    for (UINT i = 0; i < psaSource->cDims; ++i)
        if (psaSource->rgsabound[i].cElements != psaTarget->rgsabound[i].cElements)
            return E_INVALIDARG;
    size_t count = 0;
    if (!elementCount(psaSource, &count))
        return E_INVALIDARG;
    clearElements(psaTarget, kind, 0, count);
    for (size_t i = 0; i < count; ++i) {
        const HRESULT hr = copyElement(kind, elementAt(psaSource, i), elementAt(psaTarget, i), psaSource->cbElements);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// The copy owns its memory, allocated apart from its descriptor, whatever the source's flags said.
PLATFORM_API HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut)
{
    if (!ppsaOut)
        return E_INVALIDARG;
    *ppsaOut = nullptr;
    if (!psa)
        return S_OK;
    if (!psa->cbElements)
        return E_INVALIDARG;  // no element type, even without data
    SAFEARRAY* copy = nullptr;
    HRESULT hr = SafeArrayAllocDescriptor(psa->cDims, &copy);
    if (FAILED(hr))
        return hr;
    if (psa->fFeatures & (FADF_HAVEIID | FADF_HAVEVARTYPE))
        std::memcpy(prefixOf(copy), prefixOf(psa), kPrefix);
    copy->fFeatures = psa->fFeatures & ~(kForeignMemory | FADF_CREATEVECTOR);
    copy->cbElements = psa->cbElements;
    std::memcpy(copy->rgsabound, psa->rgsabound, psa->cDims * sizeof(SAFEARRAYBOUND));
    if (psa->pvData) {
        hr = SafeArrayAllocData(copy);
        if (SUCCEEDED(hr))
            hr = SafeArrayCopyData(psa, copy);
        if (FAILED(hr)) {
            SafeArrayDestroy(copy);
            return hr;
        }
    }
    *ppsaOut = copy;
    return S_OK;
}

PLATFORM_API UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa ? psa->cDims : 0; }

PLATFORM_API UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa ? psa->cbElements : 0; }

PLATFORM_API HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound)
{
    if (!psa || !plLbound)
        return E_INVALIDARG;
    if (nDim == 0 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    *plLbound = boundOf(psa, nDim - 1).lLbound;
    return S_OK;
}

// E_INVALIDARG for a descriptor filled in by hand whose upper bound is not a LONG.
PLATFORM_API HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound)
{
    if (!psa || !plUbound)
        return E_INVALIDARG;
    if (nDim == 0 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    const SAFEARRAYBOUND& b = boundOf(psa, nDim - 1);
    if (!hasLongUpperBound(b))
        return E_INVALIDARG;
    *plUbound = static_cast<LONG>(int64_t{b.lLbound} + b.cElements - 1);
    return S_OK;
}

PLATFORM_API HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt)
{
    if (!psa || !pvt)
        return E_INVALIDARG;
    if (psa->fFeatures & FADF_RECORD)
        *pvt = VT_RECORD;
    else if (psa->fFeatures & FADF_HAVEIID)
        *pvt = (psa->fFeatures & FADF_DISPATCH) ? VT_DISPATCH : VT_UNKNOWN;
    else if (psa->fFeatures & FADF_HAVEVARTYPE) {
        DWORD stored = 0;
        std::memcpy(&stored, prefixOf(psa) + kPrefix - sizeof stored, sizeof stored);
        *pvt = static_cast<VARTYPE>(stored);
    } else
        return E_INVALIDARG;
    return S_OK;
}

PLATFORM_API HRESULT SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* psaboundNew)
{
    if (!psa || !psaboundNew)
        return E_INVALIDARG;
    if (lockCount(psa))
        return DISP_E_ARRAYISLOCKED;
    if ((psa->fFeatures & (FADF_FIXEDSIZE | kForeignMemory)) || !hasLongUpperBound(*psaboundNew))
        return E_INVALIDARG;
    const Kind kind = kindOf(psa);
    if (kind == Kind::Invalid)
        return E_INVALIDARG;
    size_t oldCount = 0;
    if (!elementCount(psa, &oldCount))
        return E_INVALIDARG;
    SAFEARRAYBOUND& last = psa->rgsabound[0];  // the last dimension: its elements sit at the end of the data
    const SAFEARRAYBOUND old = last;
    last = *psaboundNew;
    size_t newCount = 0;
    size_t newBytes = 0;
    if (!elementCount(psa, &newCount) || !byteCount(psa, newCount, &newBytes)) {
        last = old;
        return E_OUTOFMEMORY;
    }
    if (!psa->pvData)
        return S_OK;
    if (newCount < oldCount)
        clearElements(psa, kind, newCount, oldCount);
    void* data = hasInlineData(psa) ? moveOut(psa, std::min(oldCount, newCount), newBytes)
                                    : std::realloc(psa->pvData, newBytes ? newBytes : 1);
    if (!data) {
        if (newCount < oldCount)
            return S_OK;  // the old block still holds every remaining element
        last = old;
        return E_OUTOFMEMORY;
    }
    psa->pvData = data;
    if (newCount > oldCount)
        std::memset(elementAt(psa, oldCount), 0, (newCount - oldCount) * psa->cbElements);
    return S_OK;
}

PLATFORM_API HRESULT SafeArrayLock(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    ULONG current = lockCount(psa);
    do {
        if (current >= kMaxLocks)
            return E_UNEXPECTED;
    } while (!__atomic_compare_exchange_n(&psa->cLocks, &current, current + 1, true, __ATOMIC_ACQ_REL,
                                          __ATOMIC_ACQUIRE));
    return S_OK;
}

PLATFORM_API HRESULT SafeArrayUnlock(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    ULONG current = lockCount(psa);
    do {
        if (current == 0)
            return E_UNEXPECTED;
    } while (!__atomic_compare_exchange_n(&psa->cLocks, &current, current - 1, true, __ATOMIC_ACQ_REL,
                                          __ATOMIC_ACQUIRE));
    return S_OK;
}

PLATFORM_API HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData)
{
    if (!psa || !ppvData)
        return E_INVALIDARG;
    const HRESULT hr = SafeArrayLock(psa);
    *ppvData = SUCCEEDED(hr) ? psa->pvData : nullptr;
    return hr;
}

PLATFORM_API HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

PLATFORM_API HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData)
{
    if (!ppvData)
        return E_INVALIDARG;
    char* element = nullptr;
    const HRESULT hr = locate(psa, rgIndices, &element);
    *ppvData = element;
    return hr;
}

PLATFORM_API HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv)
{
    if (!pv)
        return E_INVALIDARG;
    ScopedLock lock(psa);
    if (FAILED(lock.result()))
        return lock.result();
    char* element = nullptr;
    const HRESULT hr = locate(psa, rgIndices, &element);
    return FAILED(hr) ? hr : copyElement(kindOf(psa), element, pv, psa->cbElements);
}

PLATFORM_API HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv)
{
    ScopedLock lock(psa);
    if (FAILED(lock.result()))
        return lock.result();
    char* element = nullptr;
    const HRESULT hr = locate(psa, rgIndices, &element);
    return FAILED(hr) ? hr : storeElement(kindOf(psa), element, pv, psa->cbElements);
}

}  // extern "C"
