// SAFEARRAY shape, addressing, element ownership, locking and copies.
#include <gtest/gtest.h>
#include <malloc.h>

#include <limits>
#include <iterator>
#include <memory>
#include <vector>

#include "oleauto.h"
#include "safearray.h"
#include "support/countedunknown.h"

namespace test_safearray {

// Destroys through SafeArrayDestroy and expects S_OK, so an array that is still locked when its
// owner leaves scope fails the test with DISP_E_ARRAYISLOCKED instead of going unnoticed.
struct ArrayDeleter {
    void operator()(SAFEARRAY* psa) const { EXPECT_EQ(SafeArrayDestroy(psa), S_OK); }
};
using ArrayPtr = std::unique_ptr<SAFEARRAY, ArrayDeleter>;

// Lets a test keep a BSTR it passes to the array and free it at scope exit; the put calls below
// store their own copy, so this owner only ever frees its own string.
struct BstrDeleter {
    void operator()(OLECHAR* b) const { SysFreeString(b); }
};
using BstrPtr = std::unique_ptr<OLECHAR, BstrDeleter>;

// Takes the bounds in natural order, first dimension first, and takes them by value so a braced
// list can be passed. A null result from SafeArrayCreate leaves the returned ArrayPtr empty, which
// callers check with ASSERT_TRUE.
ArrayPtr create(VARTYPE vt, std::vector<SAFEARRAYBOUND> bounds)
{
    return ArrayPtr(SafeArrayCreate(vt, static_cast<UINT>(bounds.size()), bounds.data()));
}

// Builds a VT_UNKNOWN VARIANT that holds its own reference: the AddRef raises the object's count
// by one, so the caller must VariantClear the result to bring the count back down.
VARIANT unknownVariant(IUnknown* unk)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UNKNOWN;
    v.punkVal = unk;
    unk->AddRef();
    return v;
}

// Bytes the heap has handed out and not yet taken back.
long long heapInUse() { return static_cast<long long>(mallinfo2().uordblks); }

// Calls each index of the array's shape in natural order, first dimension fastest.
template <typename F>
void forEachIndex(const std::vector<SAFEARRAYBOUND>& bounds, F f)
{
    // idx starts at every lower bound and count is the product of the element counts, so a
    // dimension with zero elements makes count 0 and f is never called.
    std::vector<LONG> idx;
    size_t count = 1;
    for (const auto& b : bounds) {
        idx.push_back(b.lLbound);
        count *= b.cElements;
    }
    for (size_t n = 0; n < count; ++n) {
        f(idx.data(), n);
        // Odometer step: raise dimension 0, and if it passed its end, reset it to its lower bound
        // and carry into the next dimension. For {{2,1},{3,10}} the order is (1,10), (2,10),
        // (1,11), (2,11), (1,12), (2,12) with n from 0 to 5. The carry after the last index wraps
        // every dimension, but by then the loop has reached count.
        for (size_t d = 0; d < bounds.size(); ++d) {
            if (++idx[d] < bounds[d].lLbound + static_cast<LONG>(bounds[d].cElements))
                break;
            idx[d] = bounds[d].lLbound;
        }
    }
}

TEST(SafeArray, ShapeAndAddressingInOneToThreeDimensions)
{
    // Each bound is written {cElements, lLbound}, so {3, -2} holds indices -2 to 0 and the
    // three-dimensional shape holds 3*2*4 = 24 elements.
    const std::vector<std::vector<SAFEARRAYBOUND>> shapes = {
        {{4, 0}},
        {{3, -2}},
        {{2, 1}, {3, 10}},
        {{3, -1}, {2, 5}, {4, 100}},
    };
    for (const auto& bounds : shapes) {
        SCOPED_TRACE(bounds.size());
        ArrayPtr sa = create(VT_I4, bounds);
        ASSERT_TRUE(sa);
        const UINT dims = static_cast<UINT>(bounds.size());
        EXPECT_EQ(SafeArrayGetDim(sa.get()), dims);
        for (UINT d = 0; d < dims; ++d) {
            LONG lb = 0, ub = 0;
            EXPECT_EQ(SafeArrayGetLBound(sa.get(), d + 1, &lb), S_OK);
            EXPECT_EQ(SafeArrayGetUBound(sa.get(), d + 1, &ub), S_OK);
            EXPECT_EQ(lb, bounds[d].lLbound);
            // The upper bound is lLbound + cElements - 1; for example, {3, -2} gives 0.
            EXPECT_EQ(ub, bounds[d].lLbound + LONG(bounds[d].cElements) - 1);
            // The descriptor keeps the last dimension first.
            EXPECT_EQ(sa->rgsabound[dims - 1 - d].lLbound, bounds[d].lLbound);
            EXPECT_EQ(sa->rgsabound[dims - 1 - d].cElements, bounds[d].cElements);
        }
        LONG unused = 0;
        // Dimensions are numbered from 1, so both 0 and one past the dimension count are rejected.
        EXPECT_EQ(SafeArrayGetLBound(sa.get(), 0, &unused), DISP_E_BADINDEX);
        EXPECT_EQ(SafeArrayGetUBound(sa.get(), dims + 1, &unused), DISP_E_BADINDEX);

        // Element n in natural order (first dimension fastest) sits at offset n in memory.
        forEachIndex(bounds, [&](LONG* idx, size_t n) {
            // Gives each element its own value, so the second pass checks that every index reaches
            // its own slot.
            LONG value = static_cast<LONG>(n) * 7;
            EXPECT_EQ(SafeArrayPutElement(sa.get(), idx, &value), S_OK);
            void* p = nullptr;
            EXPECT_EQ(SafeArrayPtrOfIndex(sa.get(), idx, &p), S_OK);
            // With the first dimension fastest, index (2,11) in {{2,1},{3,10}} is n = (2-1) +
            // (11-10)*2 = 3, so it must sit three LONGs past pvData.
            EXPECT_EQ(p, static_cast<LONG*>(sa->pvData) + n);
        });
        forEachIndex(bounds, [&](LONG* idx, size_t n) {
            LONG value = -1;
            EXPECT_EQ(SafeArrayGetElement(sa.get(), idx, &value), S_OK);
            EXPECT_EQ(value, static_cast<LONG>(n) * 7);
        });

        // One step outside either end of any dimension is a bad index.
        for (UINT d = 0; d < dims; ++d) {
            // Every other dimension stays at its lower bound, so only dimension d is out of range.
            std::vector<LONG> idx;
            for (const auto& b : bounds)
                idx.push_back(b.lLbound);
            // For {3, -2} these are -3 and 1: one below the lower bound and one above the upper
            // bound of 0.
            for (LONG outside : {bounds[d].lLbound - 1, bounds[d].lLbound + LONG(bounds[d].cElements)}) {
                idx[d] = outside;
                LONG value = 0;
                void* p = nullptr;
                EXPECT_EQ(SafeArrayGetElement(sa.get(), idx.data(), &value), DISP_E_BADINDEX);
                EXPECT_EQ(SafeArrayPutElement(sa.get(), idx.data(), &value), DISP_E_BADINDEX);
                EXPECT_EQ(SafeArrayPtrOfIndex(sa.get(), idx.data(), &p), DISP_E_BADINDEX);
            }
        }
    }
}

TEST(SafeArray, ElementTypesSetSizeFlagsAndStoredType)
{
    // One element type, with its expected element size and the flags SafeArrayCreateVector sets
    // besides FADF_CREATEVECTOR.
    struct Case {
        VARTYPE vt;
        ULONG size;
        USHORT flags;
    };
    const Case cases[] = {
        {VT_UI1, 1, FADF_HAVEVARTYPE},
        {VT_I2, 2, FADF_HAVEVARTYPE},
        {VT_BOOL, 2, FADF_HAVEVARTYPE},
        {VT_I4, 4, FADF_HAVEVARTYPE},
        {VT_R4, 4, FADF_HAVEVARTYPE},
        {VT_UI8, 8, FADF_HAVEVARTYPE},
        {VT_R8, 8, FADF_HAVEVARTYPE},
        {VT_CY, 8, FADF_HAVEVARTYPE},
        {VT_DATE, 8, FADF_HAVEVARTYPE},
        {VT_DECIMAL, 16, FADF_HAVEVARTYPE},
        {VT_BSTR, sizeof(void*), FADF_HAVEVARTYPE | FADF_BSTR},
        {VT_VARIANT, sizeof(VARIANT), FADF_HAVEVARTYPE | FADF_VARIANT},
        {VT_UNKNOWN, sizeof(void*), FADF_HAVEIID | FADF_UNKNOWN},
        {VT_DISPATCH, sizeof(void*), FADF_HAVEIID | FADF_DISPATCH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vt);
        ArrayPtr sa(SafeArrayCreateVector(c.vt, 0, 2));
        ASSERT_TRUE(sa);
        EXPECT_EQ(SafeArrayGetElemsize(sa.get()), c.size);
        // SafeArrayCreateVector adds FADF_CREATEVECTOR to the type's flags. VT_BSTR, VT_VARIANT
        // and the two interface types each carry one more flag naming their kind.
        EXPECT_EQ(sa->fFeatures, c.flags | FADF_CREATEVECTOR);
        VARTYPE vt = VT_EMPTY;
        EXPECT_EQ(SafeArrayGetVartype(sa.get(), &vt), S_OK);
        EXPECT_EQ(vt, c.vt);
        // The element type is stored in front of the descriptor: a 4-byte VARTYPE just before it
        // when FADF_HAVEVARTYPE is set, or a 16-byte IID when FADF_HAVEIID is set.
        const char* descriptor = reinterpret_cast<const char*>(sa.get());
        if (c.flags & FADF_HAVEVARTYPE) {
            DWORD stored = 0;
            std::memcpy(&stored, descriptor - 4, 4);
            EXPECT_EQ(stored, c.vt);
        } else {
            IID stored;
            std::memcpy(&stored, descriptor - 16, 16);
            // VT_DISPATCH arrays keep IID_IDispatch and VT_UNKNOWN arrays keep IID_IUnknown; these
            // are the only two FADF_HAVEIID cases here.
            EXPECT_TRUE(stored == (c.vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown));
        }

        // A bare descriptor records the type only; the ownership flags come with SafeArrayCreate. So one
        // for VT_DISPATCH tells VT_UNKNOWN, since only its IID says more.
        SAFEARRAY* bare = nullptr;
        ASSERT_EQ(SafeArrayAllocDescriptorEx(c.vt, 1, &bare), S_OK);
        EXPECT_EQ(bare->fFeatures, c.flags & (FADF_HAVEVARTYPE | FADF_HAVEIID));
        EXPECT_EQ(bare->cbElements, c.size);
        EXPECT_EQ(SafeArrayGetVartype(bare, &vt), S_OK);
        EXPECT_EQ(vt, c.vt == VT_DISPATCH ? VARTYPE(VT_UNKNOWN) : c.vt);
        EXPECT_EQ(SafeArrayDestroyDescriptor(bare), S_OK);
    }

    SAFEARRAYBOUND bound{1, 0};
    // Set to a non-null value first, so the check below proves that a failed
    // SafeArrayAllocDescriptorEx writes null into it.
    SAFEARRAY* out = reinterpret_cast<SAFEARRAY*>(1);
    // An empty or null type, VT_RECORD, and types carrying the VT_ARRAY or VT_BYREF bits are all
    // refused by both calls.
    for (VARTYPE bad : {VARTYPE(VT_EMPTY), VARTYPE(VT_NULL), VARTYPE(VT_RECORD), VARTYPE(VT_I4 | VT_ARRAY),
                        VARTYPE(VT_I4 | VT_BYREF)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(SafeArrayCreate(bad, 1, &bound), nullptr);
        EXPECT_EQ(SafeArrayAllocDescriptorEx(bad, 1, &out), E_INVALIDARG);
        EXPECT_EQ(out, nullptr);
        // A null output pointer is reported as E_POINTER before the type is checked, for bad and
        // good types alike.
        EXPECT_EQ(SafeArrayAllocDescriptorEx(bad, 1, nullptr), E_POINTER);
    }
    EXPECT_EQ(SafeArrayAllocDescriptorEx(VT_I4, 1, nullptr), E_POINTER);
}

// A vector is one allocation: its data follows the descriptor. Destroying, resizing, copying and
// refilling it still work as for any array (AddressSanitizer and LeakSanitizer check the memory).
TEST(SafeArray, VectorKeepsItsDataInTheDescriptorsBlock)
{
    BstrPtr text(SysAllocString(u"element"));
    SAFEARRAY* sa = SafeArrayCreateVector(VT_BSTR, -1, 3);
    ASSERT_TRUE(sa);
    EXPECT_TRUE(sa->fFeatures & FADF_CREATEVECTOR);
    // This is the first byte past the SAFEARRAY struct with its single bound. The data must start
    // within the next 16 bytes, on a 16-byte boundary, inside the same allocation.
    const char* descriptorEnd = reinterpret_cast<const char*>(sa + 1);
    EXPECT_GE(static_cast<const char*>(sa->pvData), descriptorEnd);
    EXPECT_LT(static_cast<const char*>(sa->pvData), descriptorEnd + 16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(sa->pvData) % 16, 0u);
    // A lower bound of -1 with three elements gives indices -1, 0 and 1. Each put stores its own
    // copy, so text stays owned by its BstrPtr.
    for (LONG i = -1; i <= 1; ++i)
        ASSERT_EQ(SafeArrayPutElement(sa, &i, text.get()), S_OK);

    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(sa, &copy), S_OK);
    EXPECT_FALSE(copy->fFeatures & FADF_CREATEVECTOR) << "the copy's data is allocated apart";
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);

    // Growing moves the data out of the block, keeping the elements; shrinking frees the ones cut off.
    SAFEARRAYBOUND grown{5, -1};
    // {5, -1} keeps the lower bound and adds indices 2 and 3, which read back as null BSTRs while
    // indices -1 to 1 keep their text.
    ASSERT_EQ(SafeArrayRedim(sa, &grown), S_OK);
    for (LONG i = -1; i <= 3; ++i) {
        BSTR got = nullptr;
        ASSERT_EQ(SafeArrayGetElement(sa, &i, &got), S_OK);
        // A null BSTR cannot build a u16string, so it is mapped to the marker (null) on both sides
        // of the comparison.
        EXPECT_EQ(got ? std::u16string(got) : u"(null)", i <= 1 ? u"element" : u"(null)") << i;
        SysFreeString(got);
    }
    EXPECT_EQ(SafeArrayDestroy(sa), S_OK);

    // Destroying the data in the block, then giving the vector new data.
    sa = SafeArrayCreateVector(VT_BSTR, 0, 2);
    LONG first = 0;
    ASSERT_EQ(SafeArrayPutElement(sa, &first, text.get()), S_OK);
    // DestroyData on a vector frees its elements and sets pvData to null; calling it again with no
    // data still succeeds.
    EXPECT_EQ(SafeArrayDestroyData(sa), S_OK);
    EXPECT_EQ(sa->pvData, nullptr);
    EXPECT_EQ(SafeArrayDestroyData(sa), S_OK);
    // AllocData gives the emptied vector fresh data sized from its bound, which DestroyData then
    // frees again; the descriptor goes last, through DestroyDescriptor.
    ASSERT_EQ(SafeArrayAllocData(sa), S_OK);
    ASSERT_EQ(SafeArrayPutElement(sa, &first, text.get()), S_OK);
    EXPECT_EQ(SafeArrayDestroyData(sa), S_OK);
    EXPECT_EQ(SafeArrayDestroyDescriptor(sa), S_OK);
}

// Windows computes an upper bound as a LONG, and an index is a LONG: an array is made only when its upper
// bound is one, so that every element has an index. Near the limits nothing overflows.
TEST(SafeArray, BoundsNearTheLongLimitsReachEveryElement)
{
    constexpr LONG kMax = std::numeric_limits<LONG>::max();
    constexpr LONG kMin = std::numeric_limits<LONG>::min();
    // valid tells whether lower + count - 1 still fits a LONG. {kMax, 2} and {kMax - 2, 4} reach
    // kMax + 1, {kMin, 0} gives kMin - 1, and {1, 0xFFFFFFFF} gives 4294967295, while {kMin + 1,
    // 0} gives exactly kMin.
    struct Case {
        int line;
        LONG lower;
        ULONG count;
        bool valid;
    } cases[] = {
        {__LINE__, kMax, 1, true},
        {__LINE__, kMax - 1, 2, true},
        {__LINE__, kMax, 0, true},
        {__LINE__, kMin, 2, true},
        {__LINE__, kMin + 1, 0, true},
        {__LINE__, kMax, 2, false},
        {__LINE__, kMax - 2, 4, false},
        {__LINE__, kMin, 0, false},
        {__LINE__, 1, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case at line " << c.line);
        // Computed in LONGLONG so that the sums for the invalid cases do not overflow here.
        const LONGLONG upper = LONGLONG(c.lower) + c.count - 1;
        SAFEARRAYBOUND bound{c.count, c.lower};
        // Both ways of making a one-dimensional array must accept and refuse the same bounds.
        ArrayPtr made[] = {ArrayPtr(SafeArrayCreateVector(VT_I4, c.lower, c.count)),
                           ArrayPtr(SafeArrayCreate(VT_I4, 1, &bound))};
        for (ArrayPtr& sa : made) {
            ASSERT_EQ(sa != nullptr, c.valid);
            if (!sa)
                continue;
            LONG lb = 0, ub = 0;
            EXPECT_EQ(SafeArrayGetLBound(sa.get(), 1, &lb), S_OK);
            EXPECT_EQ(SafeArrayGetUBound(sa.get(), 1, &ub), S_OK);
            EXPECT_EQ(lb, c.lower);
            EXPECT_EQ(ub, upper);
            // i is a LONGLONG so the loop can end after kMax: with {kMax, 1} it stops at kMax + 1,
            // which a LONG counter could not hold.
            for (LONGLONG i = c.lower; i <= upper; ++i) {
                LONG index = LONG(i);
                LONG value = LONG(i - c.lower) + 10;
                EXPECT_EQ(SafeArrayPutElement(sa.get(), &index, &value), S_OK) << index;
                value = 0;
                EXPECT_EQ(SafeArrayGetElement(sa.get(), &index, &value), S_OK) << index;
                EXPECT_EQ(value, LONG(i - c.lower) + 10) << index;
            }
            for (LONGLONG outside : {LONGLONG(c.lower) - 1, upper + 1}) {
                // An index one step outside is tried only when it is itself a LONG; for {kMax, 1}
                // the upper side is skipped.
                if (outside < kMin || outside > kMax)
                    continue;
                LONG index = LONG(outside), value = 0;
                EXPECT_EQ(SafeArrayGetElement(sa.get(), &index, &value), DISP_E_BADINDEX) << index;
            }
        }

        // Resizing to the bound, and a descriptor filled in by hand with it.
        ArrayPtr small(SafeArrayCreateVector(VT_I4, 0, 1));
        // An invalid bound is refused and leaves the vector at 0 to 0, so its upper bound stays 0.
        EXPECT_EQ(SafeArrayRedim(small.get(), &bound), c.valid ? S_OK : E_INVALIDARG);
        LONG ub = 99;
        EXPECT_EQ(SafeArrayGetUBound(small.get(), 1, &ub), S_OK);
        EXPECT_EQ(ub, c.valid ? upper : 0);
        SAFEARRAY* byHand = nullptr;
        ASSERT_EQ(SafeArrayAllocDescriptorEx(VT_I4, 1, &byHand), S_OK);
        // Writing the bound straight into the descriptor skips the checks done at creation.
        // GetUBound and AllocData then refuse an invalid bound, and GetUBound leaves ub at 99.
        byHand->rgsabound[0] = bound;
        ub = 99;
        EXPECT_EQ(SafeArrayGetUBound(byHand, 1, &ub), c.valid ? S_OK : E_INVALIDARG);
        EXPECT_EQ(ub, c.valid ? upper : 99);
        EXPECT_EQ(SafeArrayAllocData(byHand), c.valid ? S_OK : E_INVALIDARG);
        EXPECT_EQ(SafeArrayDestroy(byHand), S_OK);
    }
}

TEST(SafeArray, EmptyVectorHasNoValidIndex)
{
    ArrayPtr sa(SafeArrayCreateVector(VT_I4, 5, 0));
    ASSERT_TRUE(sa);
    LONG lb = 0, ub = 0;
    EXPECT_EQ(SafeArrayGetLBound(sa.get(), 1, &lb), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(sa.get(), 1, &ub), S_OK);
    // A lower bound of 5 with no elements gives an upper bound of 4, so even index 5 is outside.
    EXPECT_EQ(ub, lb - 1);
    LONG index = 5, value = 0;
    EXPECT_EQ(SafeArrayGetElement(sa.get(), &index, &value), DISP_E_BADINDEX);
}

TEST(SafeArray, BstrElementsAreCopiedInAndOut)
{
    ArrayPtr sa(SafeArrayCreateVector(VT_BSTR, 1, 2));
    ASSERT_TRUE(sa);
    // Odd byte length with an embedded NUL: a copy by characters or up to the first NUL would lose data.
    const char raw[] = {'a', 0, 0, 0, 'b'};
    // Five bytes is one more than two whole characters, so the stored copy must keep the byte
    // length rather than a character count.
    BstrPtr mine(SysAllocStringByteLen(raw, sizeof raw));
    LONG i = 1;
    ASSERT_EQ(SafeArrayPutElement(sa.get(), &i, mine.get()), S_OK);
    // A lower bound of 1 puts index 1 at slot 0. The pointer stored there differs from mine, so
    // the array made its own copy.
    BSTR stored = static_cast<BSTR*>(sa->pvData)[0];
    EXPECT_NE(stored, mine.get());
    ASSERT_EQ(SysStringByteLen(stored), sizeof raw);
    EXPECT_EQ(std::memcmp(stored, raw, sizeof raw), 0);

    BSTR got = nullptr;
    ASSERT_EQ(SafeArrayGetElement(sa.get(), &i, &got), S_OK);
    BstrPtr gotOwner(got);
    EXPECT_NE(got, stored);
    ASSERT_EQ(SysStringByteLen(got), sizeof raw);
    EXPECT_EQ(std::memcmp(got, raw, sizeof raw), 0);

    // A null BSTR is stored as null and read back as null.
    ASSERT_EQ(SafeArrayPutElement(sa.get(), &i, nullptr), S_OK);
    EXPECT_EQ(static_cast<BSTR*>(sa->pvData)[0], nullptr);
    // A non-null sentinel proves that GetElement writes null rather than leaving the output alone.
    got = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(SafeArrayGetElement(sa.get(), &i, &got), S_OK);
    EXPECT_EQ(got, nullptr);
}

// Every BSTR the array allocates on put, copy, redim and overwrite is freed again.
TEST(SafeArray, BstrElementsAreFreedOnOverwriteRedimAndDestroy)
{
    BstrPtr text(SysAllocString(u"some element text that is long enough to notice"));
    // Each cycle puts three strings twice, copies the array, shrinks the copy to one element and
    // destroys both. A missed free in overwrite, copy, redim or either destroy path would
    // therefore leak on every cycle.
    auto cycle = [&] {
        SAFEARRAY* sa = SafeArrayCreateVector(VT_BSTR, 0, 3);
        for (LONG i = 0; i < 3; ++i) {
            SafeArrayPutElement(sa, &i, text.get());
            SafeArrayPutElement(sa, &i, text.get());  // overwrite
        }
        SAFEARRAY* copy = nullptr;
        SafeArrayCopy(sa, &copy);
        SAFEARRAYBOUND smaller{1, 0};
        SafeArrayRedim(copy, &smaller);
        SafeArrayDestroy(copy);
        SafeArrayDestroyData(sa);
        SafeArrayDestroyDescriptor(sa);
    };
    cycle();  // lets the heap settle
    // Heap use is measured after one warm-up cycle; 200 more cycles may grow it by less than 3200
    // bytes.
    const long long before = heapInUse();
    constexpr int kCycles = 200;
    for (int n = 0; n < kCycles; ++n)
        cycle();
    // A single leaked string per cycle would add well over 16 bytes each time.
    EXPECT_LT(heapInUse() - before, kCycles * 16);
}

TEST(SafeArray, InterfaceElementsHoldOneReferenceEach)
{
    // Each refs() value below counts the references held by the array and by the test.
    CountedUnknown a, b;
    {
        ArrayPtr sa(SafeArrayCreateVector(VT_UNKNOWN, 0, 2));
        ASSERT_TRUE(sa);
        LONG i = 0;
        ASSERT_EQ(SafeArrayPutElement(sa.get(), &i, &a), S_OK);
        EXPECT_EQ(a.refs(), 1);
        // Storing the pointer that is already in the slot must neither gain nor lose a reference.
        ASSERT_EQ(SafeArrayPutElement(sa.get(), &i, &a), S_OK);  // the same value again
        EXPECT_EQ(a.refs(), 1);

        IUnknown* got = nullptr;
        ASSERT_EQ(SafeArrayGetElement(sa.get(), &i, &got), S_OK);
        EXPECT_EQ(got, &a);
        // GetElement AddRefs the pointer it returns, so the caller must Release it.
        EXPECT_EQ(a.refs(), 2);
        got->Release();

        ASSERT_EQ(SafeArrayPutElement(sa.get(), &i, &b), S_OK);
        // Overwriting a slot releases its old object, a, and takes one reference on b.
        EXPECT_EQ(a.refs(), 0);
        EXPECT_EQ(b.refs(), 1);
        i = 1;
        ASSERT_EQ(SafeArrayPutElement(sa.get(), &i, &a), S_OK);
        // Storing null into slot 1 releases a and leaves the slot empty.
        ASSERT_EQ(SafeArrayPutElement(sa.get(), &i, nullptr), S_OK);
        EXPECT_EQ(a.refs(), 0);
    }
    // Destroying the array at the end of the scope released b's last reference.
    EXPECT_EQ(b.refs(), 0);
}

TEST(SafeArray, VariantElementsAreCopiedAndCleared)
{
    CountedUnknown obj;
    // The test's own VARIANT holds one reference to obj until it is cleared at the end.
    VARIANT mine = unknownVariant(&obj);
    {
        ArrayPtr sa(SafeArrayCreateVector(VT_VARIANT, 0, 2));
        ASSERT_TRUE(sa);
        LONG i = 0;
        ASSERT_EQ(SafeArrayPutElement(sa.get(), &i, &mine), S_OK);
        // PutElement copies the VARIANT into the array, taking a second reference and leaving mine
        // untouched.
        EXPECT_EQ(obj.refs(), 2);
        EXPECT_EQ(mine.vt, VT_UNKNOWN);  // the caller keeps its value

        VARIANT got;
        got.vt = VT_I4 | VT_BYREF;  // garbage in the output is not cleared
        got.plVal = nullptr;
        ASSERT_EQ(SafeArrayGetElement(sa.get(), &i, &got), S_OK);
        EXPECT_EQ(got.vt, VT_UNKNOWN);
        EXPECT_EQ(got.punkVal, &obj);
        // The returned VARIANT is a further copy with its own reference, which VariantClear then
        // drops.
        EXPECT_EQ(obj.refs(), 3);
        VariantClear(&got);

        VARIANT number;
        VariantInit(&number);
        number.vt = VT_I4;
        number.lVal = 42;
        ASSERT_EQ(SafeArrayPutElement(sa.get(), &i, &number), S_OK);
        // Overwriting with a number clears the stored VARIANT, releasing the array's reference.
        EXPECT_EQ(obj.refs(), 1);
        ASSERT_EQ(SafeArrayPutElement(sa.get(), &i, &mine), S_OK);
        i = 1;
        ASSERT_EQ(SafeArrayPutElement(sa.get(), &i, &mine), S_OK);
        // Both slots now hold copies: one reference for mine plus two for the array.
        EXPECT_EQ(obj.refs(), 3);
        ASSERT_EQ(SafeArrayDestroyData(sa.get()), S_OK);
        // DestroyData clears every element, leaving only mine's reference; the ArrayPtr then
        // destroys the emptied descriptor.
        EXPECT_EQ(obj.refs(), 1);
    }
    VariantClear(&mine);
    EXPECT_EQ(obj.refs(), 0);
}

TEST(SafeArray, CopyIsDeepAndKeepsShapeAndType)
{
    CountedUnknown obj;
    VARIANT v = unknownVariant(&obj);
    // Dimension 1 runs -1 to 0 and dimension 2 runs 4 to 6. idx {0, 6} is the last element, at n =
    // 1 + 2*2 = 5.
    ArrayPtr sa = create(VT_VARIANT, {{2, -1}, {3, 4}});
    ASSERT_TRUE(sa);
    LONG idx[] = {0, 6};
    ASSERT_EQ(SafeArrayPutElement(sa.get(), idx, &v), S_OK);
    VariantClear(&v);
    {
        SAFEARRAY* raw = nullptr;
        ASSERT_EQ(SafeArrayCopy(sa.get(), &raw), S_OK);
        ArrayPtr copy(raw);
        EXPECT_NE(copy->pvData, sa->pvData);
        // The copy took its own reference to obj, so its elements are deep copies rather than
        // shared slots.
        EXPECT_EQ(obj.refs(), 2);
        VARTYPE vt = VT_EMPTY;
        EXPECT_EQ(SafeArrayGetVartype(copy.get(), &vt), S_OK);
        EXPECT_EQ(vt, VT_VARIANT);
        // Each dimension's lower and upper bounds must match between the source and the copy.
        for (UINT d = 1; d <= 2; ++d) {
            LONG a = 0, b = 0;
            SafeArrayGetLBound(sa.get(), d, &a);
            SafeArrayGetLBound(copy.get(), d, &b);
            EXPECT_EQ(a, b);
            SafeArrayGetUBound(sa.get(), d, &a);
            SafeArrayGetUBound(copy.get(), d, &b);
            EXPECT_EQ(a, b);
        }
        VARIANT got;
        ASSERT_EQ(SafeArrayGetElement(copy.get(), idx, &got), S_OK);
        EXPECT_EQ(got.punkVal, &obj);
        VariantClear(&got);

        // CopyData replaces the target's elements: the old ones are released.
        ASSERT_EQ(SafeArrayCopyData(sa.get(), copy.get()), S_OK);
        EXPECT_EQ(obj.refs(), 2);
    }
    // Destroying the copy released its reference; resetting sa then releases the last one.
    EXPECT_EQ(obj.refs(), 1);
    sa.reset();
    EXPECT_EQ(obj.refs(), 0);
}

TEST(SafeArray, CopyDataNeedsTheSameShapeAndKind)
{
    ArrayPtr source = create(VT_I4, {{2, 0}, {3, 0}});
    // Same element counts with other lower bounds are accepted, because the lower bounds do not
    // have to match.
    ArrayPtr sameShapeOtherBounds = create(VT_I4, {{2, 5}, {3, -5}});
    // The 3x2 array, the VT_BSTR array and the one-dimensional array of six all hold six elements,
    // yet all three are refused.
    ArrayPtr otherShape = create(VT_I4, {{3, 0}, {2, 0}});
    ArrayPtr otherKind = create(VT_BSTR, {{2, 0}, {3, 0}});
    ArrayPtr otherDims = create(VT_I4, {{6, 0}});
    LONG idx[] = {1, 2};
    LONG value = 99;
    ASSERT_EQ(SafeArrayPutElement(source.get(), idx, &value), S_OK);

    EXPECT_EQ(SafeArrayCopyData(source.get(), sameShapeOtherBounds.get()), S_OK);
    // idx {1, 2} in the 2x3 source is n = 1 + 2*2 = 5, and the value lands at slot 5 of the target
    // whatever the target's bounds are.
    EXPECT_EQ(static_cast<LONG*>(sameShapeOtherBounds->pvData)[5], 99);
    for (SAFEARRAY* target : {otherShape.get(), otherKind.get(), otherDims.get()})
        EXPECT_EQ(SafeArrayCopyData(source.get(), target), E_INVALIDARG);
}

TEST(SafeArray, LockedArraysCannotBeDestroyedOrResized)
{
    ArrayPtr sa(SafeArrayCreateVector(VT_I4, 0, 4));
    ASSERT_TRUE(sa);
    void* data = nullptr;
    // AccessData takes one lock and SafeArrayLock takes a second, so cLocks reaches 2.
    ASSERT_EQ(SafeArrayAccessData(sa.get(), &data), S_OK);
    EXPECT_EQ(data, sa->pvData);
    ASSERT_EQ(SafeArrayLock(sa.get()), S_OK);
    EXPECT_EQ(sa->cLocks, 2u);

    SAFEARRAYBOUND bigger{8, 0};
    // While any lock is held, destroying the data or descriptor and resizing are refused, and
    // pvData does not move.
    EXPECT_EQ(SafeArrayDestroy(sa.get()), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayDestroyData(sa.get()), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayDestroyDescriptor(sa.get()), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayRedim(sa.get(), &bigger), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(sa->pvData, data);

    // Elements stay reachable while locked.
    LONG i = 3, value = 5;
    EXPECT_EQ(SafeArrayPutElement(sa.get(), &i, &value), S_OK);
    EXPECT_EQ(static_cast<LONG*>(data)[3], 5);

    // Two unlocks balance the two locks; a third fails with E_UNEXPECTED and cLocks stays at 0.
    EXPECT_EQ(SafeArrayUnlock(sa.get()), S_OK);
    EXPECT_EQ(SafeArrayUnaccessData(sa.get()), S_OK);
    EXPECT_EQ(SafeArrayUnlock(sa.get()), E_UNEXPECTED);
    EXPECT_EQ(sa->cLocks, 0u);
}

TEST(SafeArray, RedimChangesTheLastDimensionAndKeepsElements)
{
    // Dimension 1 runs 1 to 2 and dimension 2, the last one, runs 0 to 1; the values 1 to 4 go in
    // in natural order.
    ArrayPtr sa = create(VT_I4, {{2, 1}, {2, 0}});
    ASSERT_TRUE(sa);
    const std::vector<SAFEARRAYBOUND> before = {{2, 1}, {2, 0}};
    forEachIndex(before, [&](LONG* idx, size_t n) {
        LONG value = static_cast<LONG>(n) + 1;
        SafeArrayPutElement(sa.get(), idx, &value);
    });
    SAFEARRAYBOUND grown{3, 0};
    // Redim's bound replaces the last dimension: dimension 2 becomes 0 to 2, while dimension 1
    // keeps its upper bound of 2.
    ASSERT_EQ(SafeArrayRedim(sa.get(), &grown), S_OK);
    LONG ub = 0;
    EXPECT_EQ(SafeArrayGetUBound(sa.get(), 2, &ub), S_OK);
    EXPECT_EQ(ub, 2);
    EXPECT_EQ(SafeArrayGetUBound(sa.get(), 1, &ub), S_OK);
    EXPECT_EQ(ub, 2);
    forEachIndex({{2, 1}, {3, 0}}, [&](LONG* idx, size_t n) {
        LONG value = -1;
        EXPECT_EQ(SafeArrayGetElement(sa.get(), idx, &value), S_OK);
        // The last dimension varies slowest, so growing it appends whole rows: the first four
        // elements keep their values 1 to 4 and the two new ones are 0.
        EXPECT_EQ(value, n < 4 ? LONG(n) + 1 : 0);
    });

    // Shrinking releases the elements that fall off the end.
    CountedUnknown kept, dropped;
    ArrayPtr objects(SafeArrayCreateVector(VT_UNKNOWN, 0, 2));
    LONG i = 0;
    SafeArrayPutElement(objects.get(), &i, &kept);
    i = 1;
    SafeArrayPutElement(objects.get(), &i, &dropped);
    SAFEARRAYBOUND shrunk{1, 0};
    ASSERT_EQ(SafeArrayRedim(objects.get(), &shrunk), S_OK);
    EXPECT_EQ(dropped.refs(), 0);
    // kept stays referenced by the array until objects.reset() destroys it.
    EXPECT_EQ(kept.refs(), 1);
    objects.reset();
    EXPECT_EQ(kept.refs(), 0);

    // Setting FADF_FIXEDSIZE by hand makes Redim refuse any resize with E_INVALIDARG.
    sa->fFeatures |= FADF_FIXEDSIZE;
    EXPECT_EQ(SafeArrayRedim(sa.get(), &shrunk), E_INVALIDARG);
}

// Data the caller owns (FADF_STATIC) has its elements released and zeroed, plain values too, but is not
// freed.
TEST(SafeArray, StaticDataIsClearedButNotFreed)
{
    LONG numbers[3] = {7, 8, 9};
    SAFEARRAY* plain = nullptr;
    ASSERT_EQ(SafeArrayAllocDescriptorEx(VT_I4, 1, &plain), S_OK);
    // AllocDescriptorEx sets only the type flag, so FADF_STATIC, the bound and the caller's buffer
    // are filled in by hand.
    plain->fFeatures |= FADF_STATIC;
    plain->rgsabound[0] = {3, 0};
    plain->pvData = numbers;
    EXPECT_EQ(SafeArrayDestroyData(plain), S_OK);
    EXPECT_EQ(plain->pvData, numbers);
    // The caller's plain LONGs were zeroed in place, and pvData still points to them.
    EXPECT_EQ(numbers[0] | numbers[1] | numbers[2], 0);
    EXPECT_EQ(SafeArrayDestroyDescriptor(plain), S_OK);

    CountedUnknown obj;
    IUnknown* storage[2] = {};
    SAFEARRAY* sa = nullptr;
    ASSERT_EQ(SafeArrayAllocDescriptorEx(VT_UNKNOWN, 1, &sa), S_OK);
    sa->fFeatures |= FADF_STATIC;
    sa->rgsabound[0] = {2, 0};
    sa->pvData = storage;
    LONG i = 1;
    // The array AddRefs obj and writes its pointer straight into the caller's storage.
    ASSERT_EQ(SafeArrayPutElement(sa, &i, &obj), S_OK);
    EXPECT_EQ(storage[1], &obj);
    // SafeArrayDestroy releases the element and nulls the slot, but leaves the stack buffer itself
    // to the caller.
    EXPECT_EQ(SafeArrayDestroy(sa), S_OK);
    EXPECT_EQ(obj.refs(), 0);
    EXPECT_EQ(storage[1], nullptr);
}

// Elements of an array built from a bare descriptor are owned as its element type says.
TEST(SafeArray, BareDescriptorArraysOwnTheirElements)
{
    SAFEARRAY* sa = nullptr;
    ASSERT_EQ(SafeArrayAllocDescriptorEx(VT_BSTR, 1, &sa), S_OK);
    // AllocData sizes the data from the bound, so the bound is set first.
    sa->rgsabound[0] = {1, 0};
    ASSERT_EQ(SafeArrayAllocData(sa), S_OK);
    BSTR text = SysAllocString(u"kept");
    LONG i = 0;
    ASSERT_EQ(SafeArrayPutElement(sa, &i, text), S_OK);
    SysFreeString(text);  // the array holds its own copy
    BSTR out = nullptr;
    ASSERT_EQ(SafeArrayGetElement(sa, &i, &out), S_OK);
    EXPECT_EQ(std::u16string(out, SysStringLen(out)), u"kept");
    SysFreeString(out);
    EXPECT_EQ(SafeArrayDestroy(sa), S_OK);  // frees the element (LeakSanitizer would tell)
}

TEST(SafeArray, NullArgumentsAreRejected)
{
    ArrayPtr sa(SafeArrayCreateVector(VT_I4, 0, 1));
    LONG index = 0, value = 0;
    VARTYPE vt = 0;
    void* p = nullptr;
    SAFEARRAY* out = nullptr;
    SAFEARRAYBOUND bound{1, 0};
    // Every call runs as the array is built, each against the one valid vector or a null, and each
    // must return E_INVALIDARG.
    const HRESULT invalid[] = {
        SafeArrayAllocDescriptor(1, nullptr),
        SafeArrayAllocDescriptor(0, &out),
        SafeArrayAllocData(nullptr),
        SafeArrayDestroyData(nullptr),
        SafeArrayCopy(sa.get(), nullptr),
        SafeArrayCopyData(nullptr, sa.get()),
        SafeArrayCopyData(sa.get(), nullptr),
        SafeArrayGetLBound(nullptr, 1, &value),
        SafeArrayGetUBound(sa.get(), 1, nullptr),
        SafeArrayGetVartype(nullptr, &vt),
        SafeArrayGetVartype(sa.get(), nullptr),
        SafeArrayRedim(nullptr, &bound),
        SafeArrayRedim(sa.get(), nullptr),
        SafeArrayLock(nullptr),
        SafeArrayUnlock(nullptr),
        SafeArrayAccessData(nullptr, &p),
        SafeArrayAccessData(sa.get(), nullptr),
        SafeArrayPtrOfIndex(nullptr, &index, &p),
        SafeArrayPtrOfIndex(sa.get(), nullptr, &p),
        SafeArrayPtrOfIndex(sa.get(), &index, nullptr),
        SafeArrayGetElement(nullptr, &index, &value),
        SafeArrayGetElement(sa.get(), nullptr, &value),
        SafeArrayGetElement(sa.get(), &index, nullptr),
        SafeArrayPutElement(nullptr, &index, &value),
        SafeArrayPutElement(sa.get(), nullptr, &value),
        SafeArrayPutElement(sa.get(), &index, nullptr),
    };
    for (size_t n = 0; n < std::size(invalid); ++n)
        EXPECT_EQ(invalid[n], E_INVALIDARG) << "call " << n;

    // A null array is not an error for Destroy or Copy; Copy reports success and writes null.
    EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
    EXPECT_EQ(SafeArrayCopy(nullptr, &out), S_OK);
    EXPECT_EQ(out, nullptr);

    // A descriptor without an element size has nothing to copy, even without data.
    SAFEARRAY* bare = nullptr;
    ASSERT_EQ(SafeArrayAllocDescriptor(1, &bare), S_OK);
    bare->rgsabound[0] = {2, 0};
    // Another sentinel: the failing copy must write null into out.
    out = reinterpret_cast<SAFEARRAY*>(1);
    EXPECT_EQ(SafeArrayCopy(bare, &out), E_INVALIDARG);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(SafeArrayDestroyDescriptor(bare), S_OK);

    EXPECT_EQ(SafeArrayGetDim(nullptr), 0u);
    EXPECT_EQ(SafeArrayGetElemsize(nullptr), 0u);
    EXPECT_EQ(SafeArrayCreate(VT_I4, 1, nullptr), nullptr);
    EXPECT_EQ(sa->cLocks, 0u);  // no failed call left a lock behind
}

}  // namespace test_safearray
