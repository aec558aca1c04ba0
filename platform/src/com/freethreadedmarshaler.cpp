// The free-threaded marshaler: an inner object an outer object aggregates so that it answers IMarshal.
// Interface pointers are valid on every thread here and never leave the process, so the marshalling
// members have nothing to do; the object exists for the identity rules of aggregation.
#include <atomic>
#include <new>

#include "com.h"

namespace {

class FreeThreadedMarshaler final : public IMarshal {
public:
    explicit FreeThreadedMarshaler(IUnknown* outer) : m_outer(outer ? outer : &m_inner), m_inner(this) {}

    IUnknown* inner() { return &m_inner; }

    // The IMarshal face belongs to the outer object: its IUnknown is the outer object's.
    HRESULT QueryInterface(REFIID riid, void** ppv) override { return m_outer->QueryInterface(riid, ppv); }
    ULONG AddRef() override { return m_outer->AddRef(); }
    ULONG Release() override { return m_outer->Release(); }

    HRESULT GetUnmarshalClass(REFIID, void*, DWORD, void*, DWORD, CLSID*) override { return E_NOTIMPL; }
    HRESULT GetMarshalSizeMax(REFIID, void*, DWORD, void*, DWORD, DWORD*) override { return E_NOTIMPL; }
    HRESULT MarshalInterface(IStream*, REFIID, void*, DWORD, void*, DWORD) override { return E_NOTIMPL; }
    HRESULT UnmarshalInterface(IStream*, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT ReleaseMarshalData(IStream*) override { return E_NOTIMPL; }
    HRESULT DisconnectObject(DWORD) override { return S_OK; }

private:
    // The non-delegating unknown: the outer object's private handle that owns the inner object's life.
    class Inner final : public IUnknown {
    public:
        explicit Inner(FreeThreadedMarshaler* owner) : m_owner(owner) {}

        HRESULT QueryInterface(REFIID riid, void** ppv) override
        {
            if (!ppv)
                return E_POINTER;
            if (riid == IID_IUnknown) {
                *ppv = static_cast<IUnknown*>(this);
                AddRef();
            } else if (riid == IID_IMarshal) {
                *ppv = static_cast<IMarshal*>(m_owner);
                m_owner->AddRef();
            } else {
                *ppv = nullptr;
                return E_NOINTERFACE;
            }
            return S_OK;
        }
        ULONG AddRef() override { return ++m_refs; }
        ULONG Release() override
        {
            const ULONG left = --m_refs;
            if (left == 0)
                delete m_owner;
            return left;
        }

    private:
        FreeThreadedMarshaler* m_owner;
        std::atomic<ULONG> m_refs{1};
    };

    IUnknown* m_outer;
    Inner m_inner;
};

}  // namespace

extern "C" PLATFORM_API HRESULT CoCreateFreeThreadedMarshaler(LPUNKNOWN punkOuter, LPUNKNOWN* ppunkMarshal)
{
    if (!ppunkMarshal)
        return E_INVALIDARG;
    auto* ftm = new (std::nothrow) FreeThreadedMarshaler(punkOuter);
    *ppunkMarshal = ftm ? ftm->inner() : nullptr;
    return ftm ? S_OK : E_OUTOFMEMORY;
}
