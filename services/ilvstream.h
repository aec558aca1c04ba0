// IlvStream: a byte stream of scalars, BSTRs and VARIANTs (SAFEARRAYs included) at a movable position.
// Multi-byte values are stored little-endian, as they lie in memory here. Reads fail instead of running
// past the content; memorystream.h has the implementations and the record formats.
#pragma once

#include "com.h"

struct IlvStream : IUnknown {
    static constexpr IID iid = rk::GuidFromText("BFC06497-51E1-4952-8882-00539BBFF737");

    virtual HRESULT GetSize(ULONG* size) = 0;
    virtual HRESULT GetPosition(ULONG* position) = 0;
    // Any position is accepted; reads and writes check it.
    virtual HRESULT SetPosition(ULONG position) = 0;
    virtual HRESULT Read(void* destination, ULONG count) = 0;
    virtual HRESULT ReadByte(BYTE* value) = 0;
    virtual HRESULT ReadShort(SHORT* value) = 0;
    virtual HRESULT ReadUShort(USHORT* value) = 0;
    virtual HRESULT ReadLong(LONG* value) = 0;
    virtual HRESULT ReadULong(ULONG* value) = 0;
    virtual HRESULT ReadLongLong(LONGLONG* value) = 0;
    virtual HRESULT ReadULongLong(ULONGLONG* value) = 0;
    virtual HRESULT ReadFloat(FLOAT* value) = 0;
    virtual HRESULT ReadDouble(DOUBLE* value) = 0;
    // The BSTR is the caller's to free.
    virtual HRESULT ReadBSTR(BSTR* value) = 0;
    // Clears the VARIANT first.
    virtual HRESULT ReadVariant(VARIANT* value) = 0;
    virtual HRESULT Write(const void* source, ULONG count) = 0;
    virtual HRESULT WriteByte(BYTE value) = 0;
    virtual HRESULT WriteShort(SHORT value) = 0;
    virtual HRESULT WriteUShort(USHORT value) = 0;
    virtual HRESULT WriteLong(LONG value) = 0;
    virtual HRESULT WriteULong(ULONG value) = 0;
    virtual HRESULT WriteLongLong(LONGLONG value) = 0;
    virtual HRESULT WriteULongLong(ULONGLONG value) = 0;
    virtual HRESULT WriteBSTR(BSTR value) = 0;
    virtual HRESULT WriteVariant(VARIANT value) = 0;

protected:
    ~IlvStream() = default;
};
