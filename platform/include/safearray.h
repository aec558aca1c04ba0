// SAFEARRAY: self-describing arrays of one to 65535 dimensions with Windows' binary layout.
//
// Layout: the descriptor's rgsabound holds the last dimension first, while SafeArrayCreate takes bounds
// and the element functions take indexes in natural order (first dimension first); the first dimension
// varies fastest in memory. A descriptor allocated here is preceded by 16 bytes that hold the element
// type (the 4 bytes just before it, FADF_HAVEVARTYPE) or the interface IID (FADF_HAVEIID).
//
// Ownership: an array of BSTRs, VARIANTs or interface pointers owns its elements. Put copies the value
// in (SysAllocStringByteLen-style copy, VariantCopy, AddRef) and frees what it overwrites; Get hands out
// a copy the caller owns; destroying the data frees every element.
//
// Threading: Lock/Unlock are atomic; everything else must not race with a destroy or redim of the same
// array, as on Windows.
#pragma once

#include "wintypes.h"

#define FADF_AUTO 0x0001         // descriptor and data on the stack: never freed here
#define FADF_STATIC 0x0002       // statically allocated: never freed here
#define FADF_EMBEDDED 0x0004     // inside a structure: never freed here
#define FADF_FIXEDSIZE 0x0010    // may not be resized
#define FADF_RECORD 0x0020       // elements are records
#define FADF_HAVEIID 0x0040      // an interface IID precedes the descriptor
#define FADF_HAVEVARTYPE 0x0080  // the element VARTYPE precedes the descriptor
#define FADF_BSTR 0x0100
#define FADF_UNKNOWN 0x0200
#define FADF_DISPATCH 0x0400
#define FADF_VARIANT 0x0800
#define FADF_CREATEVECTOR 0x2000  // made by SafeArrayCreateVector, with its data in the descriptor's block
#define FADF_RESERVED 0xF008

// Creation. Element types are the scalar automation types, VT_BSTR, VT_VARIANT, VT_UNKNOWN, VT_DISPATCH
// and VT_DECIMAL; any other type gives null (or E_INVALIDARG). Every dimension's upper bound (its lower
// bound + its count - 1) must be a LONG, as Windows computes it, so that an index names every element:
// a dimension of two elements from LONG_MAX is refused (null, or E_INVALIDARG), here and by Redim.
extern "C" PLATFORM_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
// One block holds the descriptor and then the data, and FADF_CREATEVECTOR is set; the data is still
// freed by SafeArrayDestroyData (or Destroy) and resized by SafeArrayRedim like any other.
extern "C" PLATFORM_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
// A zeroed descriptor without data; the caller sets cbElements, fFeatures and the bounds.
extern "C" PLATFORM_API HRESULT SafeArrayAllocDescriptor(UINT cDims, SAFEARRAY** ppsaOut);
// As above, with cbElements, fFeatures and the stored element type set from vt. E_POINTER without ppsaOut.
extern "C" PLATFORM_API HRESULT SafeArrayAllocDescriptorEx(VARTYPE vt, UINT cDims, SAFEARRAY** ppsaOut);
// Zeroed data for the bounds already in the descriptor.
extern "C" PLATFORM_API HRESULT SafeArrayAllocData(SAFEARRAY* psa);

// Destruction: DISP_E_ARRAYISLOCKED while locked. Destroy(null) is S_OK. Memory the caller owns
// (FADF_AUTO, FADF_STATIC, FADF_EMBEDDED) is not freed; a static array's elements are released and zeroed.
extern "C" PLATFORM_API HRESULT SafeArrayDestroy(SAFEARRAY* psa);
extern "C" PLATFORM_API HRESULT SafeArrayDestroyData(SAFEARRAY* psa);
extern "C" PLATFORM_API HRESULT SafeArrayDestroyDescriptor(SAFEARRAY* psa);

// Deep copies. Copy refuses a descriptor without an element size (E_INVALIDARG, *ppsaOut null); its copy
// keeps no allocation flag. CopyData needs a target of the same shape; it frees the target's old elements.
extern "C" PLATFORM_API HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);
extern "C" PLATFORM_API HRESULT SafeArrayCopyData(SAFEARRAY* psaSource, SAFEARRAY* psaTarget);

// Shape. Dimensions are numbered from 1 in natural order; a bad number gives DISP_E_BADINDEX. GetUBound
// gives E_INVALIDARG for a dimension filled in by hand whose upper bound is not a LONG.
extern "C" PLATFORM_API UINT SafeArrayGetDim(SAFEARRAY* psa);
extern "C" PLATFORM_API UINT SafeArrayGetElemsize(SAFEARRAY* psa);
extern "C" PLATFORM_API HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
extern "C" PLATFORM_API HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
extern "C" PLATFORM_API HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
// Resizes the last dimension, keeping the elements that remain in range.
extern "C" PLATFORM_API HRESULT SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* psaboundNew);

// Locking keeps the data in place: a locked array cannot be destroyed or resized.
extern "C" PLATFORM_API HRESULT SafeArrayLock(SAFEARRAY* psa);
extern "C" PLATFORM_API HRESULT SafeArrayUnlock(SAFEARRAY* psa);
extern "C" PLATFORM_API HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
extern "C" PLATFORM_API HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);

// Elements. rgIndices has one index per dimension, first dimension first; out of range: DISP_E_BADINDEX.
// For VT_BSTR, VT_UNKNOWN and VT_DISPATCH arrays pv is the value itself (the BSTR or interface pointer)
// on put and points to a slot receiving it on get; for other types pv points to the element's value.
extern "C" PLATFORM_API HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData);
extern "C" PLATFORM_API HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
extern "C" PLATFORM_API HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
