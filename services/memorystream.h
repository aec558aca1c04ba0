// In-memory IlvStreams: one contiguous buffer that the stream either owns and grows, or borrows from its
// creator (then it never grows and never writes past the buffer given).
//
// Growth: a write that ends at `end` makes `end` the size, also inside the content (a write in the middle
// cuts the content back to its end). An owned buffer that is too small grows to twice its capacity while
// that stays below 0xFFFFF bytes, else by half, and at least to `end`; new bytes read as zero. A write
// that cannot be made (no memory, a borrowed buffer too short, an end beyond 4 GB) writes nothing and
// changes nothing: E_OUTOFMEMORY or STG_E_MEDIUMFULL.
//
// Reads never go past the content: a read that would gives HRESULT_FROM_WIN32(ERROR_HANDLE_EOF). Lengths,
// dimension counts and bounds in the stream are checked against what is left before anything is made of
// them, so a truncated or forged stream is refused, never trusted.
//
// Records (a stream must be read by the class that wrote it):
//   BSTR, MemoryStream:  length L (4 bytes), then for L > 0 the L characters and a zero character.
//   BSTR, MemoryStream2: length L (4 bytes), then the L characters.
//   VARIANT: its type (2 bytes), then
//     VT_BSTR: a BSTR record;
//     a scalar type (VT_EMPTY, VT_NULL, the integer, floating, currency, date, error, boolean and decimal
//     types): the first 16 bytes of the VARIANT (the type again, three reserved words, 8 value bytes; a
//     VT_DECIMAL fills all 16);
//     VT_ARRAY | element type: the dimension count n (4 bytes), each dimension's lower and upper bound
//     (4 + 4 bytes, dimension 1 first), then the elements with the last dimension varying fastest: one
//     VARIANT record each for VT_VARIANT, one BSTR record each for VT_BSTR, and for a scalar element type
//     the array's data as it lies in memory.
//   A VARIANT that holds a pointer (an interface, a reference, a record) or an array of them has no record:
//   DISP_E_BADVARTYPE, on writing and on reading. Arrays nest (an array of VARIANTs holding arrays) at
//   most 32 deep: E_INVALIDARG beyond, as for a dimension count or bounds that no array can have.
//
// Lifetime: reference counted; created with count 0 (the creator takes the first reference). Only the
// count is thread-safe: one stream is used by one thread at a time.
#pragma once

#include <atomic>

#include "ilvstream.h"

namespace BaseMV {

// What a read that would go past the content gives.
constexpr HRESULT kEndOfContent = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);

class LeakObject {};

// The reference count of an object that deletes itself.
class InterfacedObject : private LeakObject {
protected:
    InterfacedObject() = default;
    virtual ~InterfacedObject() = default;
    ULONG AddReference() { return static_cast<ULONG>(++m_refCount); }
    ULONG ReleaseReference();

private:
    std::atomic<LONG> m_refCount{0};
};

class MemoryStreamBase : public InterfacedObject, public IlvStream {
public:
    enum class BstrRecord { Terminated, Counted };

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return AddReference(); }
    ULONG Release() override { return ReleaseReference(); }

    HRESULT GetSize(ULONG* size) override;
    HRESULT GetPosition(ULONG* position) override;
    HRESULT SetPosition(ULONG position) override;
    HRESULT Read(void* destination, ULONG count) override;
    HRESULT ReadByte(BYTE* value) override { return ReadValue(value); }
    HRESULT ReadShort(SHORT* value) override { return ReadValue(value); }
    HRESULT ReadUShort(USHORT* value) override { return ReadValue(value); }
    HRESULT ReadLong(LONG* value) override { return ReadValue(value); }
    HRESULT ReadULong(ULONG* value) override { return ReadValue(value); }
    HRESULT ReadLongLong(LONGLONG* value) override { return ReadValue(value); }
    HRESULT ReadULongLong(ULONGLONG* value) override { return ReadValue(value); }
    HRESULT ReadFloat(FLOAT* value) override { return ReadValue(value); }
    HRESULT ReadDouble(DOUBLE* value) override { return ReadValue(value); }
    HRESULT ReadBSTR(BSTR* value) override;
    HRESULT ReadVariant(VARIANT* value) override;
    HRESULT Write(const void* source, ULONG count) override;
    HRESULT WriteByte(BYTE value) override { return Write(&value, sizeof value); }
    HRESULT WriteShort(SHORT value) override { return Write(&value, sizeof value); }
    HRESULT WriteUShort(USHORT value) override { return Write(&value, sizeof value); }
    HRESULT WriteLong(LONG value) override { return Write(&value, sizeof value); }
    HRESULT WriteULong(ULONG value) override { return Write(&value, sizeof value); }
    HRESULT WriteLongLong(LONGLONG value) override { return Write(&value, sizeof value); }
    HRESULT WriteULongLong(ULONGLONG value) override { return Write(&value, sizeof value); }
    HRESULT WriteBSTR(BSTR value) override;
    HRESULT WriteVariant(VARIANT value) override;

    // The allocated length of an owned buffer; 0xFFFFFFFF for a borrowed one.
    ULONG Capacity() const { return m_capacity; }

protected:
    // An owned buffer of 2048 bytes, empty (no buffer at all when that cannot be allocated).
    explicit MemoryStreamBase(BstrRecord bstrRecord);
    // Borrows `size` bytes at `buffer`, which are the content.
    MemoryStreamBase(BstrRecord bstrRecord, void* buffer, ULONG size);
    ~MemoryStreamBase() override;

    // Makes room for a write that ends at `end` (64-bit, so that position + width cannot wrap) before it
    // copies anything; the class decides how (EnsureSize or the same steps inline).
    virtual HRESULT PrepareWrite(ULONGLONG end) = 0;
    // The growth steps: the size becomes end once there is room for it.
    HRESULT Grow(ULONGLONG end);

private:
    template <class T>
    HRESULT ReadValue(T* value)
    {
        return value == nullptr ? E_POINTER : Read(value, sizeof(T));
    }
    // Bytes left between the position and the end of the content.
    ULONG Remaining() const;
    HRESULT ReadBstrRecord(BSTR* value);
    HRESULT WriteBstrRecord(BSTR value);
    // VARIANT and SAFEARRAY records (memorystream_variant.cpp).
    HRESULT ReadVariantRecord(VARIANT* value);
    HRESULT WriteVariantRecord(const VARIANT& value);
    HRESULT ReadArrayRecord(VARTYPE vt, VARIANT* value);
    HRESULT WriteArrayRecord(const VARIANT& value);
    HRESULT ReadElements(SAFEARRAY* array, VARTYPE elementType);
    HRESULT WriteElements(SAFEARRAY* array, VARTYPE elementType);

    const BstrRecord m_bstrRecord;
    BYTE* m_buffer = nullptr;
    ULONG m_size = 0;
    ULONG m_capacity = 0;
    ULONG m_position = 0;
    ULONG m_borrowedLength = 0;  // how far writes into a borrowed buffer may reach
    int m_nesting = 0;           // arrays being read or written inside one another
};

// BSTR records with a terminating zero character; growth through EnsureSize.
class MemoryStream : public MemoryStreamBase {
public:
    MemoryStream() : MemoryStreamBase(BstrRecord::Terminated) {}
    MemoryStream(void* buffer, ULONG size) : MemoryStreamBase(BstrRecord::Terminated, buffer, size) {}

    // Makes room for a write that ends at `end`, as every write of this class does before it copies.
    virtual HRESULT EnsureSize(ULONG end);

protected:
    HRESULT PrepareWrite(ULONGLONG end) override;
};

// BSTR records without terminator; the growth steps inside each write.
class MemoryStream2 : public MemoryStreamBase {
public:
    MemoryStream2() : MemoryStreamBase(BstrRecord::Counted) {}
    MemoryStream2(void* buffer, ULONG size) : MemoryStreamBase(BstrRecord::Counted, buffer, size) {}

protected:
    HRESULT PrepareWrite(ULONGLONG end) override { return Grow(end); }
};

}  // namespace BaseMV
