// Memory streams: growth, the byte layout of their records, round trips, and truncated or forged content
// refused with an HRESULT.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "atl/atlbase.h"
#include "memorystream.h"
#include "oleauto.h"
#include "safearray.h"
#include "support/variant_text.h"

namespace test_memorystream {

using BaseMV::MemoryStream;
using BaseMV::MemoryStream2;
using BaseMV::MemoryStreamBase;

// The HRESULT a read returns when the content ends before the requested bytes.
constexpr HRESULT kEndOfContent = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);

// A stream held by a smart pointer, as a creator holds it.
template <class Stream, class... Args>
ATL::CComPtr<Stream> Make(Args... args)
{
    // A new stream starts with no references, as InterfacesAndCount shows. The CComPtr's AddRef
    // gives it its only reference, released when the pointer goes.
    return ATL::CComPtr<Stream>(new Stream(args...));
}

// Reads the whole content from offset 0, then restores the caller's position, so checking content
// does not move the stream.
std::vector<BYTE> Content(MemoryStreamBase* stream)
{
    ULONG size = 0, position = 0;
    stream->GetSize(&size);
    stream->GetPosition(&position);
    std::vector<BYTE> bytes(size);
    stream->SetPosition(0);
    EXPECT_EQ(stream->Read(bytes.data(), size), S_OK);
    stream->SetPosition(position);
    return bytes;
}

ULONG Size(MemoryStreamBase* stream)
{
    ULONG size = 0;
    stream->GetSize(&size);
    return size;
}

ULONG Position(MemoryStreamBase* stream)
{
    ULONG position = 0;
    stream->GetPosition(&position);
    return position;
}

TEST(MemoryStream, SizePositionAndGrowth)
{
    auto stream = Make<MemoryStream>();
    EXPECT_EQ(Size(stream), 0u);
    EXPECT_EQ(Position(stream), 0u);
    // A new stream starts with 2048 bytes of capacity.
    EXPECT_EQ(stream->Capacity(), 2048u);
    EXPECT_EQ(stream->WriteLong(7), S_OK);
    EXPECT_EQ(Size(stream), 4u);
    EXPECT_EQ(Position(stream), 4u);
    stream->SetPosition(0);
    // A write inside the content truncates it at the write's end, so the size drops from 4 to 1.
    EXPECT_EQ(stream->WriteByte(1), S_OK);
    EXPECT_EQ(Size(stream), 1u) << "a write inside the content cuts it back to the write's end";

    // Each row writes one byte that ends at `end`; the capacity after it.
    const struct {
        ULONG end;
        ULONG capacity;
    } rows[] = {
        {2048, 2048},        {2049, 4096},             // doubling
        {262144, 262144},    {262145, 524288},         // a write beyond twice the capacity takes its end
        {524289, 786432},                              // doubling would reach 0xFFFFF: half again instead
        {786432, 786432},    {2000000, 2000000},       // no growth within; a far end taken exactly
        {2000001, 3000000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.end);
        // Positioned one byte before end, so the single byte makes the size exactly end. Setting a
        // position past the content is allowed, and the write extends to it.
        stream->SetPosition(row.end - 1);
        ASSERT_EQ(stream->WriteByte(0x5A), S_OK);
        EXPECT_EQ(stream->Capacity(), row.capacity);
        EXPECT_EQ(Size(stream), row.end);
    }
    // Bytes that nothing wrote read as zero.
    stream->SetPosition(1000);
    LONGLONG gap = -1;
    EXPECT_EQ(stream->ReadLongLong(&gap), S_OK);
    EXPECT_EQ(gap, 0);
}

// One record of each kind, byte for byte, and read back by the class that wrote it.
TEST(MemoryStream, RecordLayouts)
{
    ATL::CComBSTR two(u"ab"), empty(u"");
    const struct {
        const char* name;
        std::function<HRESULT(MemoryStreamBase*)> write;
        std::vector<BYTE> terminated;  // MemoryStream
        std::vector<BYTE> counted;     // MemoryStream2
    } cases[] = {
        {"two-character BSTR", [&](MemoryStreamBase* s) { return s->WriteBSTR(two); },
         {2, 0, 0, 0, 'a', 0, 'b', 0, 0, 0},
         {2, 0, 0, 0, 'a', 0, 'b', 0}},
        {"empty BSTR", [&](MemoryStreamBase* s) { return s->WriteBSTR(empty); }, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"null BSTR", [](MemoryStreamBase* s) { return s->WriteBSTR(nullptr); }, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"VT_I4", [](MemoryStreamBase* s) {
             // Zeroed first, so the reserved bytes copied into the record are the zeros the
             // expected bytes hold.
             VARIANT v;
             std::memset(&v, 0, sizeof v);
             V_VT(&v) = VT_I4;
             V_I4(&v) = 0x01020304;
             return s->WriteVariant(v);
         },
         {3, 0, 3, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1, 0, 0, 0, 0},
         {3, 0, 3, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1, 0, 0, 0, 0}},
        {"VT_ARRAY|VT_I4 with bounds 1 to 3", [](MemoryStreamBase* s) {
             // Lower bound 1 and 3 elements, so the record's bounds read 1 and 3.
             SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 1, 3);
             for (LONG i = 1; i <= 3; ++i) {
                 LONG value = 10 * i;
                 SafeArrayPutElement(array, &i, &value);
             }
             VARIANT v;
             V_VT(&v) = VT_ARRAY | VT_I4;
             V_ARRAY(&v) = array;
             const HRESULT hr = s->WriteVariant(v);
             // The array is destroyed right after the write; the expected content comes from the
             // stream's own bytes.
             SafeArrayDestroy(array);
             return hr;
         },
         {0x03, 0x20, 1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0},
         {0x03, 0x20, 1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto terminated = Make<MemoryStream>();
        auto counted = Make<MemoryStream2>();
        ASSERT_EQ(c.write(terminated), S_OK);
        ASSERT_EQ(c.write(counted), S_OK);
        EXPECT_EQ(Content(terminated), c.terminated);
        EXPECT_EQ(Content(counted), c.counted);
    }

    // Detach hands over the one reference as a raw pointer, so the loop can treat both classes
    // through the base. The Release at the end of the loop drops it.
    for (MemoryStreamBase* stream : {static_cast<MemoryStreamBase*>(Make<MemoryStream>().Detach()),
                                     static_cast<MemoryStreamBase*>(Make<MemoryStream2>().Detach())}) {
        stream->WriteBSTR(two);
        // Written null but read back as an empty BSTR. The final position check shows each record
        // was consumed exactly.
        stream->WriteBSTR(nullptr);
        stream->SetPosition(0);
        ATL::CComBSTR first, second;
        EXPECT_EQ(stream->ReadBSTR(&first), S_OK);
        EXPECT_EQ(stream->ReadBSTR(&second), S_OK);
        EXPECT_EQ(std::u16string(first.m_str, first.Length()), u"ab");
        ASSERT_NE(second.m_str, nullptr) << "an empty record reads as an empty BSTR, not null";
        EXPECT_EQ(second.Length(), 0u);
        EXPECT_EQ(Position(stream), Size(stream));
        stream->Release();
    }
}

// VARIANTs of every kind the records carry come back equal, arrays with their bounds.
TEST(MemoryStream, VariantRoundTrips)
{
    ATL::CComVariant decimal;
    V_VT(&decimal) = VT_DECIMAL;
    V_DECIMAL(&decimal).scale = 2;
    V_DECIMAL(&decimal).sign = DECIMAL_NEG;
    V_DECIMAL(&decimal).Hi32 = 7;
    V_DECIMAL(&decimal).Lo64 = 123456789;

    // A 2 x 3 array of VARIANTs, bounds 0..1 and 5..7, holding texts, numbers and a nested array.
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {3, 5}};
    SAFEARRAY* grid = SafeArrayCreate(VT_VARIANT, 2, bounds);
    for (LONG i = 0; i <= 1; ++i)
        for (LONG j = 5; j <= 7; ++j) {
            LONG index[2] = {i, j};
            ATL::CComVariant cell;
            if (j == 5)
                cell = static_cast<LONG>(i * 10 + j);
            else if (j == 6)
                cell = i ? u"one" : u"zero";
            else {
                // Lower bound -1 with 2 elements. Only index -1 is filled, so index 0 stays a null
                // BSTR.
                SAFEARRAY* inner = SafeArrayCreateVector(VT_BSTR, -1, 2);
                LONG k = -1;
                ATL::CComBSTR text(u"inner");
                SafeArrayPutElement(inner, &k, text);
                // The CComVariant cell now owns inner and frees it when cleared.
                // SafeArrayPutElement below stores a copy of the cell.
                V_VT(&cell) = VT_ARRAY | VT_BSTR;
                V_ARRAY(&cell) = inner;
            }
            SafeArrayPutElement(grid, index, &cell);
        }
    ATL::CComVariant gridVariant;
    V_VT(&gridVariant) = VT_ARRAY | VT_VARIANT;
    // gridVariant owns grid, and the comparisons below read grid while it is still alive.
    V_ARRAY(&gridVariant) = grid;

    const ATL::CComVariant values[] = {ATL::CComVariant(42), ATL::CComVariant(2.5), ATL::CComVariant(u"text"),
                                       ATL::CComVariant(true), decimal, ATL::CComVariant(), gridVariant};
    // The unary + turns each captureless lambda into a function pointer, so both list entries
    // share one type.
    for (auto make : {+[]() -> MemoryStreamBase* { return new MemoryStream; },
                      +[]() -> MemoryStreamBase* { return new MemoryStream2; }}) {
        ATL::CComPtr<MemoryStreamBase> stream(make());
        for (const ATL::CComVariant& value : values)
            ASSERT_EQ(stream->WriteVariant(value), S_OK) << VariantText(value);
        stream->SetPosition(0);
        for (const ATL::CComVariant& value : values) {
            ATL::CComVariant read;
            ASSERT_EQ(stream->ReadVariant(&read), S_OK) << VariantText(value);
            // Only gridVariant is an array. Its dimensions and bounds are checked, then columns 5
            // and 6 by text, and column 7 through the nested array at (1, 7).
            if (V_VT(&value) & VT_ARRAY) {
                EXPECT_EQ(V_VT(&read), V_VT(&value));
                EXPECT_EQ(SafeArrayGetDim(V_ARRAY(&read)), 2u);
                for (UINT d = 1; d <= 2; ++d) {
                    LONG lower = 0, upper = 0;
                    SafeArrayGetLBound(V_ARRAY(&read), d, &lower);
                    SafeArrayGetUBound(V_ARRAY(&read), d, &upper);
                    EXPECT_EQ(lower, d == 1 ? 0 : 5);
                    EXPECT_EQ(upper, d == 1 ? 1 : 7);
                }
                for (LONG i = 0; i <= 1; ++i)
                    for (LONG j = 5; j <= 6; ++j) {
                        LONG index[2] = {i, j};
                        ATL::CComVariant expected, got;
                        SafeArrayGetElement(grid, index, &expected);
                        SafeArrayGetElement(V_ARRAY(&read), index, &got);
                        EXPECT_EQ(VariantText(got), VariantText(expected));
                    }
                LONG nestedIndex[2] = {1, 7};
                ATL::CComVariant nested;
                SafeArrayGetElement(V_ARRAY(&read), nestedIndex, &nested);
                ASSERT_EQ(V_VT(&nested), VT_ARRAY | VT_BSTR);
                LONG k = -1;
                BSTR text = nullptr;
                SafeArrayGetElement(V_ARRAY(&nested), &k, &text);
                EXPECT_EQ(std::u16string(text), u"inner");
                SysFreeString(text);
            } else if (V_VT(&value) == VT_DECIMAL) {
                // DECIMAL fills all 16 bytes of the VARIANT, so a byte comparison checks scale,
                // sign and every value bit.
                EXPECT_EQ(std::memcmp(&read, &value, 16), 0);
            } else {
                EXPECT_EQ(VariantText(read), VariantText(value));
            }
        }
        // The reads end exactly where the writes did, so no record is read short or long.
        EXPECT_EQ(Position(stream), Size(stream));
    }
}

// Raw content assembled byte by byte.
struct Raw {
    // Bytes in host order. ptr stores the pointer's own value in sizeof(void*) bytes, as forged
    // content would.
    std::vector<BYTE> bytes;
    Raw& u16(USHORT v) { return put(&v, 2); }
    Raw& u32(ULONG v) { return put(&v, 4); }
    Raw& i32(LONG v) { return put(&v, 4); }
    Raw& ptr(const void* p) { return put(&p, sizeof p); }
    Raw& zeros(size_t n) { bytes.insert(bytes.end(), n, 0); return *this; }
    Raw& put(const void* p, size_t n)
    {
        const auto* b = static_cast<const BYTE*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
};

// depth array headers, each with one dimension bounded 0 to 0, so each array holds one element:
// the next array. The innermost element is a VT_I4 record with 16 zero bytes.
Raw NestedArrays(int depth)
{
    Raw raw;
    for (int i = 0; i < depth; ++i)
        raw.u16(VT_ARRAY | VT_VARIANT).u32(1).i32(0).i32(0);
    return raw.u16(VT_I4).zeros(16);
}

// Content that ends early or that no writer made is refused; nothing from it is trusted as a pointer.
TEST(MemoryStream, TruncatedOrForgedContentIsRefused)
{
    // Static text whose address is planted in forged records. The reads must never give it back as
    // an interface or a reference.
    static const char16_t text[] = u"not from the stream";
    const struct {
        const char* name;
        Raw raw;
        HRESULT expected;
    } cases[] = {
        {"nothing at all", Raw(), kEndOfContent},
        {"a type and no value", Raw().u16(VT_I4).zeros(8), kEndOfContent},
        {"a BSTR longer than the content", Raw().u16(VT_BSTR).u32(1000).zeros(8), kEndOfContent},
        {"a BSTR of 4 G characters", Raw().u16(VT_BSTR).u32(0xFFFFFFFF).zeros(8), kEndOfContent},
        {"an interface", Raw().u16(VT_UNKNOWN).ptr(text).zeros(16), DISP_E_BADVARTYPE},
        {"a reference", Raw().u16(VT_BYREF | VT_I4).ptr(text).zeros(16), DISP_E_BADVARTYPE},
        {"a record", Raw().u16(VT_RECORD).zeros(16), DISP_E_BADVARTYPE},
        {"an array of interfaces", Raw().u16(VT_ARRAY | VT_DISPATCH).u32(1).i32(0).i32(0).ptr(text),
         DISP_E_BADVARTYPE},
        {"an array of no dimensions", Raw().u16(VT_ARRAY | VT_I4).u32(0), E_INVALIDARG},
        {"an array of 70000 dimensions", Raw().u16(VT_ARRAY | VT_I4).u32(70000), E_INVALIDARG},
        {"dimensions without bounds", Raw().u16(VT_ARRAY | VT_I4).u32(1000).zeros(16), kEndOfContent},
        {"bounds that no array has", Raw().u16(VT_ARRAY | VT_I4).u32(1).i32(5).i32(2), E_INVALIDARG},
        {"two billion elements and no data", Raw().u16(VT_ARRAY | VT_I4).u32(1).i32(0).i32(0x7FFFFFFE),
         kEndOfContent},
        {"a huge array of VARIANTs", Raw().u16(VT_ARRAY | VT_VARIANT).u32(2).i32(0).i32(0xFFFF).i32(0).i32(0xFFFF),
         kEndOfContent},
        {"elements cut short", Raw().u16(VT_ARRAY | VT_BSTR).u32(1).i32(0).i32(2).u32(0).u32(5).zeros(4),
         kEndOfContent},
        {"arrays nested too deep", NestedArrays(40), E_INVALIDARG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto stream = Make<MemoryStream>();
        // Raw bytes go in with the plain Write, so no record writer checks them. ReadVariant then
        // starts from offset 0.
        ASSERT_EQ(stream->Write(c.raw.bytes.data(), static_cast<ULONG>(c.raw.bytes.size())), S_OK);
        stream->SetPosition(0);
        ATL::CComVariant read;
        EXPECT_EQ(stream->ReadVariant(&read), c.expected);
        // Whatever the outcome, the read must not carry a reference or an interface type.
        EXPECT_FALSE(V_VT(&read) & VT_BYREF);
        EXPECT_NE(V_VT(&read), VT_UNKNOWN);
    }

    // A plain record's own copy of the type is not believed: the value is read as the outer type says.
    auto stream = Make<MemoryStream>();
    // Outer type VT_I4, inner copy VT_BSTR, 6 zeros, then a pointer where the value goes. On a
    // 64-bit build that is 2 + 2 + 6 + 8 = 18 bytes and the padding adds 0; with 4-byte pointers
    // it adds 4.
    Raw forged = Raw().u16(VT_I4).u16(VT_BSTR).zeros(6).ptr(text);
    forged.zeros(16 + 2 - forged.bytes.size());
    stream->Write(forged.bytes.data(), static_cast<ULONG>(forged.bytes.size()));
    stream->SetPosition(0);
    ATL::CComVariant read;
    ASSERT_EQ(stream->ReadVariant(&read), S_OK);
    EXPECT_EQ(V_VT(&read), VT_I4);
    // An array nested as deep as allowed is read.
    Raw deep = NestedArrays(32);
    stream->SetPosition(0);
    // Written over the start of the content, and a write inside content cuts the size to its end,
    // so the stream then holds only these 32 levels.
    stream->Write(deep.bytes.data(), static_cast<ULONG>(deep.bytes.size()));
    stream->SetPosition(0);
    EXPECT_EQ(stream->ReadVariant(&read), S_OK);
}

TEST(MemoryStream, ReadsAndWritesStayInBounds)
{
    auto stream = Make<MemoryStream2>();
    LONG value = 0;
    EXPECT_EQ(stream->ReadLong(&value), kEndOfContent);
    stream->WriteShort(5);
    stream->SetPosition(0);
    // Only 2 bytes remain for a 4-byte read. It fails, and the position stays at 0.
    EXPECT_EQ(stream->ReadLong(&value), kEndOfContent) << "2 bytes left";
    EXPECT_EQ(Position(stream), 0u);
    stream->SetPosition(100);
    SHORT small = 0;
    EXPECT_EQ(stream->ReadShort(&small), kEndOfContent) << "the position is past the content";
    // A null destination gives E_POINTER, while a zero-length read into null succeeds.
    EXPECT_EQ(stream->ReadShort(nullptr), E_POINTER);
    EXPECT_EQ(stream->Read(nullptr, 0), S_OK);

    // position + width would wrap the 32-bit size.
    stream->SetPosition(0xFFFFFFFE);
    EXPECT_EQ(stream->WriteLong(1), STG_E_MEDIUMFULL);
    EXPECT_EQ(Size(stream), 2u);

    // A borrowed buffer: its content is read in place, writes stay inside it.
    BYTE buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // An 8-byte buffer lent as 6 bytes of content. The reported capacity is 0xFFFFFFFF, yet writes
    // stay within the 6.
    auto borrowed = Make<MemoryStream>(static_cast<void*>(buffer), ULONG(6));
    EXPECT_EQ(borrowed->Capacity(), 0xFFFFFFFFu);
    EXPECT_EQ(borrowed->ReadLong(&value), S_OK);
    // Little-endian bytes 1, 2, 3, 4 give 0x04030201. The next read needs bytes 4 to 7, but only 4
    // and 5 are content.
    EXPECT_EQ(value, 0x04030201);
    EXPECT_EQ(borrowed->ReadLong(&value), kEndOfContent);
    borrowed->SetPosition(0);
    // Writing at 0 truncates the content to 2 bytes.
    EXPECT_EQ(borrowed->WriteShort(0x2211), S_OK);
    EXPECT_EQ(Size(borrowed), 2u);
    // Bytes 2 to 5 are still within the 6 lent, but bytes 6 and 7 are not, so the next short is
    // refused and buffer[6] and buffer[7] keep their values.
    EXPECT_EQ(borrowed->WriteLong(0x66554433), S_OK) << "within the buffer it was given";
    EXPECT_EQ(borrowed->WriteShort(0x7777), STG_E_MEDIUMFULL);
    EXPECT_EQ(buffer[6], 7);
    EXPECT_EQ(buffer[7], 8);
}

TEST(MemoryStream, WritesOnlyWhatCanBeReadBack)
{
    auto stream = Make<MemoryStream>();
    ATL::CComVariant unknown;
    V_VT(&unknown) = VT_UNKNOWN;
    V_UNKNOWN(&unknown) = nullptr;
    // Interfaces cannot be written, since reading them back is refused.
    EXPECT_EQ(stream->WriteVariant(unknown), DISP_E_BADVARTYPE);

    VARIANT noArray;
    V_VT(&noArray) = VT_ARRAY | VT_I4;
    V_ARRAY(&noArray) = nullptr;
    EXPECT_EQ(stream->WriteVariant(noArray), E_INVALIDARG);

    SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 0, 1);
    VARIANT mislabelled;
    // The array is checked against its own element type, not the label on the VARIANT.
    V_VT(&mislabelled) = VT_ARRAY | VT_I4;  // the array holds BSTRs
    V_ARRAY(&mislabelled) = texts;
    EXPECT_EQ(stream->WriteVariant(mislabelled), DISP_E_BADVARTYPE);
    SafeArrayDestroy(texts);
    // None of the three refused writes left any bytes behind.
    EXPECT_EQ(Size(stream), 0u);
}

TEST(MemoryStream, InterfacesAndCount)
{
    auto* stream = new MemoryStream;
    // A stream made with new starts at zero references.
    EXPECT_EQ(stream->AddRef(), 1u);
    void* face = reinterpret_cast<void*>(1);
    // A failed query also sets the out pointer to null.
    EXPECT_EQ(stream->QueryInterface(IID_IDispatch, &face), E_NOINTERFACE);
    EXPECT_EQ(face, nullptr);
    EXPECT_EQ(stream->QueryInterface(IlvStream::iid, &face), S_OK);
    EXPECT_EQ(face, static_cast<IlvStream*>(stream));
    IUnknown* unknown = nullptr;
    EXPECT_EQ(stream->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    // IUnknown is reached through IlvStream, so both queries give the same object. Each added a
    // reference, so the count goes from 3 back to 0, and the last Release destroys the stream.
    EXPECT_EQ(unknown, static_cast<IUnknown*>(static_cast<IlvStream*>(stream)));
    EXPECT_EQ(unknown->Release(), 2u);
    EXPECT_EQ(static_cast<IlvStream*>(face)->Release(), 1u);
    EXPECT_EQ(stream->Release(), 0u);  // destroyed
}

}  // namespace
