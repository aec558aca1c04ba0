// The streams' buffer, growth, scalar and BSTR records. VARIANT and SAFEARRAY records are in
// memorystream_variant.cpp.
#include "memorystream.h"

#include <cstdlib>
#include <cstring>

#include "atl/atlexcept.h"
#include "oleauto.h"

namespace BaseMV {

namespace {

constexpr ULONG kInitialCapacity = 2048;
// Capacity value of a borrowed buffer; Grow keeps owned capacities below it, and the destructor
// frees the buffer only when the capacity differs from it.
constexpr ULONG kBorrowed = 0xFFFFFFFF;
// Doubling stops once twice the capacity would reach this: 2048 grows to 4096, but 0x80000 grows
// by half to 0xC0000.
constexpr ULONG kDoublingLimit = 0xFFFFF;

}  // namespace

ULONG InterfacedObject::ReleaseReference()
{
    // The count is kept in a local because no member may be touched after delete this.
    const LONG left = --m_refCount;
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

MemoryStreamBase::MemoryStreamBase(BstrRecord bstrRecord) : m_bstrRecord(bstrRecord)
{
    m_buffer = static_cast<BYTE*>(std::calloc(kInitialCapacity, 1));
    // After a failed calloc the capacity is 0; the first write grows from nothing, since realloc
    // of a null pointer acts as malloc.
    m_capacity = m_buffer != nullptr ? kInitialCapacity : 0;
}

// A null buffer gives a borrowed stream of size 0 with no room, so each non-empty write fails with
// STG_E_MEDIUMFULL.
MemoryStreamBase::MemoryStreamBase(BstrRecord bstrRecord, void* buffer, ULONG size)
    : m_bstrRecord(bstrRecord), m_buffer(static_cast<BYTE*>(buffer)), m_size(buffer != nullptr ? size : 0),
      m_capacity(kBorrowed), m_borrowedLength(buffer != nullptr ? size : 0)
{
}

MemoryStreamBase::~MemoryStreamBase()
{
    if (m_capacity != kBorrowed)
        std::free(m_buffer);
}

HRESULT MemoryStreamBase::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IlvStream::iid)
        return E_NOINTERFACE;
    *ppv = static_cast<IlvStream*>(this);
    AddRef();
    return S_OK;
}

HRESULT MemoryStreamBase::GetSize(ULONG* size)
{
    if (size == nullptr)
        return E_POINTER;
    *size = m_size;
    return S_OK;
}

HRESULT MemoryStreamBase::GetPosition(ULONG* position)
{
    if (position == nullptr)
        return E_POINTER;
    *position = m_position;
    return S_OK;
}

HRESULT MemoryStreamBase::SetPosition(ULONG position)
{
    // A position past the content makes reads give kEndOfContent, and a write there moves the size
    // out to that write's end.
    m_position = position;
    return S_OK;
}

ULONG MemoryStreamBase::Remaining() const { return m_position < m_size ? m_size - m_position : 0; }

HRESULT MemoryStreamBase::Read(void* destination, ULONG count)
{
    // A zero count succeeds before the pointer check, so a null destination with count 0 is
    // accepted.
    if (count == 0)
        return S_OK;
    if (destination == nullptr)
        return E_POINTER;
    if (count > Remaining())
        return kEndOfContent;
    std::memcpy(destination, m_buffer + m_position, count);
    m_position += count;
    return S_OK;
}

HRESULT MemoryStreamBase::Write(const void* source, ULONG count)
{
    if (count == 0)
        return S_OK;
    if (source == nullptr)
        return E_POINTER;
    const HRESULT hr = PrepareWrite(ULONGLONG(m_position) + count);
    if (FAILED(hr))
        return hr;
    std::memcpy(m_buffer + m_position, source, count);
    m_position += count;
    return S_OK;
}

HRESULT MemoryStreamBase::Grow(ULONGLONG end)
{
    if (end > 0xFFFFFFFFull)
        return STG_E_MEDIUMFULL;
    if (m_capacity == kBorrowed) {
        if (end > m_borrowedLength)
            return STG_E_MEDIUMFULL;
    } else if (end > m_capacity) {
        ULONGLONG grown = m_capacity * 2ull < kDoublingLimit ? m_capacity * 2ull : m_capacity + m_capacity / 2ull;
        if (grown < end)
            grown = end;
        if (grown > 0xFFFFFFFFull)
            grown = 0xFFFFFFFFull - 1;  // 0xFFFFFFFF marks a borrowed buffer
        if (grown < end)
            return STG_E_MEDIUMFULL;
        auto* buffer = static_cast<BYTE*>(std::realloc(m_buffer, static_cast<size_t>(grown)));
        if (buffer == nullptr)
            return E_OUTOFMEMORY;
        // Zeroing from the old capacity onward is what makes bytes never written read as zero.
        std::memset(buffer + m_capacity, 0, static_cast<size_t>(grown - m_capacity));
        m_buffer = buffer;
        m_capacity = static_cast<ULONG>(grown);
    }
    m_size = static_cast<ULONG>(end);
    return S_OK;
}

HRESULT MemoryStreamBase::ReadBSTR(BSTR* value)
{
    if (value == nullptr)
        return E_POINTER;
    *value = nullptr;
    return ReadBstrRecord(value);
}

HRESULT MemoryStreamBase::ReadBstrRecord(BSTR* value)
{
    ULONG length = 0;
    HRESULT hr = ReadULong(&length);
    if (FAILED(hr))
        return hr;
    if (length == 0) {
        *value = SysAllocString(u"");
        return *value != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    // A terminated record holds one character more than it yields; checking all of them against
    // Remaining in 64 bits keeps the 32-bit length * 2 below from wrapping.
    const ULONGLONG characters = ULONGLONG(length) + (m_bstrRecord == BstrRecord::Terminated ? 1 : 0);
    if (characters * sizeof(OLECHAR) > Remaining())
        return kEndOfContent;
    BSTR text = SysAllocStringLen(nullptr, length);
    if (text == nullptr)
        return E_OUTOFMEMORY;
    std::memcpy(text, m_buffer + m_position, length * sizeof(OLECHAR));
    // The position also skips the terminator, which is never read.
    m_position += static_cast<ULONG>(characters * sizeof(OLECHAR));
    *value = text;
    return S_OK;
}

HRESULT MemoryStreamBase::WriteBSTR(BSTR value) { return WriteBstrRecord(value); }

HRESULT MemoryStreamBase::WriteBstrRecord(BSTR value)
{
    const ULONG length = SysStringLen(value);
    HRESULT hr = WriteULong(length);
    // An empty BSTR is stored as its length only, without a terminator, for both record kinds.
    if (FAILED(hr) || length == 0)
        return hr;
    hr = Write(value, length * sizeof(OLECHAR));
    if (FAILED(hr) || m_bstrRecord == BstrRecord::Counted)
        return hr;
    return WriteUShort(0);
}

HRESULT MemoryStreamBase::ReadVariant(VARIANT* value)
{
    if (value == nullptr)
        return E_POINTER;
    // The record code reports failures as _com_error, which come back here as their HRESULT; any
    // other exception passes through.
    try {
        return ReadVariantRecord(value);
    } catch (const _com_error& error) {
        return error.Error();
    }
}

HRESULT MemoryStreamBase::WriteVariant(VARIANT value)
{
    try {
        return WriteVariantRecord(value);
    } catch (const _com_error& error) {
        return error.Error();
    }
}

HRESULT MemoryStream::EnsureSize(ULONG end) { return Grow(end); }

HRESULT MemoryStream::PrepareWrite(ULONGLONG end)
{
    // The end is checked before it is narrowed for EnsureSize: position 0xFFFFFFF0 plus 0x20 is
    // 0x100000010, which would otherwise arrive as 0x10.
    return end > 0xFFFFFFFFull ? STG_E_MEDIUMFULL : EnsureSize(static_cast<ULONG>(end));
}

}  // namespace BaseMV
