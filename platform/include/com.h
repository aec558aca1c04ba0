// COM runtime services: apartments, the task allocator, GUIDs and their text form, the free-threaded
// marshaler, per-thread error information and the global interface table.
//
// Everything lives in one process: nothing is ever marshalled to another process or apartment, so
// apartments are bookkeeping only and an interface pointer is valid on every thread.
#pragma once

#include <string>

#include "wintypes.h"

#define REGDB_E_CLASSNOTREG RK_HR(0x80040154)
#define CO_E_CLASSSTRING RK_HR(0x800401F3)

// ---- Text form of GUIDs, for C++ code -------------------------------------------------------------------
namespace rk {
namespace detail {
constexpr int hexDigit(char c)
{
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : throw "GUID text: not a hexadecimal digit";
}
constexpr uint32_t hexField(const char* s, int digits)
{
    uint32_t v = 0;
    for (int i = 0; i < digits; ++i)
        v = v << 4 | static_cast<uint32_t>(hexDigit(s[i]));
    return v;
}
}  // namespace detail

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" as a GUID, for constants written in their public text form.
// Meant for literals: malformed text fails compilation in a constant expression.
constexpr GUID GuidFromText(const char* s)
{
    if (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-' || s[36] != '\0')
        throw "GUID text: expected XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX";
    GUID g{detail::hexField(s, 8),
           static_cast<uint16_t>(detail::hexField(s + 9, 4)),
           static_cast<uint16_t>(detail::hexField(s + 14, 4)),
           {}};
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = static_cast<uint8_t>(detail::hexField(s + (i < 2 ? 19 + 2 * i : 20 + 2 * i), 2));
    return g;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case, as StringFromGUID2 writes it.
PLATFORM_API std::string GuidToString(REFGUID guid);
}  // namespace rk

// ---- Apartments -----------------------------------------------------------------------------------------
#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_DISABLE_OLE1DDE 0x4
#define COINIT_SPEED_OVER_MEMORY 0x8

// Counted per thread: S_OK on a thread's first call, S_FALSE on nested ones; each success needs one
// CoUninitialize. The first call fixes the thread's apartment (COINIT_APARTMENTTHREADED: a single-threaded
// apartment, else the multithreaded one) until the count returns to 0; a nested call that asks for the
// other kind fails with RPC_E_CHANGED_MODE and is not counted. The first thread of the process to enter a
// single-threaded apartment holds the main one while it stays in it. Apartments are bookkeeping only:
// nothing is marshalled between them.
extern "C" PLATFORM_API HRESULT CoInitialize(LPVOID pvReserved);
extern "C" PLATFORM_API HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
extern "C" PLATFORM_API void CoUninitialize();

typedef enum _APTTYPE {
    APTTYPE_CURRENT = -1,
    APTTYPE_STA = 0,
    APTTYPE_MTA = 1,
    APTTYPE_NA = 2,
    APTTYPE_MAINSTA = 3,
} APTTYPE;

typedef enum _THDTYPE {
    THDTYPE_BLOCKMESSAGES = 0,
    THDTYPE_PROCESSMESSAGES = 1,
} THDTYPE;

// Answers for the thread that calls it, whichever thread obtained the object.
struct IComThreadingInfo : IUnknown {
    static constexpr IID iid = rk::GuidFromText("000001CE-0000-0000-C000-000000000046");
    // CO_E_NOTINITIALIZED on a thread outside any apartment.
    virtual HRESULT GetCurrentApartmentType(APTTYPE* pAptType) = 0;
    // A single-threaded apartment processes messages while it waits; the multithreaded one blocks.
    virtual HRESULT GetCurrentThreadType(THDTYPE* pThreadType) = 0;
    // Logical threads belong to calls between apartments, which do not exist here: E_NOTIMPL.
    virtual HRESULT GetCurrentLogicalThreadId(GUID* pguidLogicalThreadId) = 0;
    virtual HRESULT SetCurrentLogicalThreadId(REFGUID rguid) = 0;

protected:
    ~IComThreadingInfo() = default;
};
inline constexpr const IID& IID_IComThreadingInfo = IComThreadingInfo::iid;

// The calling thread's object context: answers IUnknown and IComThreadingInfo (E_NOINTERFACE otherwise);
// CO_E_NOTINITIALIZED on a thread outside any apartment.
extern "C" PLATFORM_API HRESULT CoGetObjectContext(REFIID riid, LPVOID* ppv);

// ---- Message filters ------------------------------------------------------------------------------------
// A single-threaded apartment may register a message filter. Calls never cross apartments here, so the
// filter is only held (one reference) and never called.
typedef HANDLE HTASK;

typedef struct tagINTERFACEINFO {
    IUnknown* pUnk;
    IID iid;
    WORD wMethod;
} INTERFACEINFO, *LPINTERFACEINFO;

struct IMessageFilter : IUnknown {
    static constexpr IID iid = rk::GuidFromText("00000016-0000-0000-C000-000000000046");
    virtual DWORD HandleInComingCall(DWORD dwCallType, HTASK htaskCaller, DWORD dwTickCount,
                                     LPINTERFACEINFO lpInterfaceInfo) = 0;
    virtual DWORD RetryRejectedCall(HTASK htaskCallee, DWORD dwTickCount, DWORD dwRejectType) = 0;
    virtual DWORD MessagePending(HTASK htaskCallee, DWORD dwTickCount, DWORD dwPendingType) = 0;

protected:
    ~IMessageFilter() = default;
};
typedef IMessageFilter* LPMESSAGEFILTER;
inline constexpr const IID& IID_IMessageFilter = IMessageFilter::iid;

// Replaces the calling thread's filter (null removes it). The previous one goes to *lplpMessageFilter with
// its reference, or is released when that pointer is null. CO_E_NOTINITIALIZED outside any apartment,
// CO_E_NOT_SUPPORTED in the multithreaded one. The thread's last CoUninitialize releases its filter.
extern "C" PLATFORM_API HRESULT CoRegisterMessageFilter(LPMESSAGEFILTER lpMessageFilter,
                                                        LPMESSAGEFILTER* lplpMessageFilter);

// Waits on kernel handles (kernel.h) while the calling thread keeps serving work posted to it: a thread
// that runs a Qt event loop goes on processing its posted events during the wait.
#define COWAIT_DEFAULT 0
#define COWAIT_WAITALL 1
#define COWAIT_ALERTABLE 2
#define COWAIT_INPUTAVAILABLE 4
extern "C" PLATFORM_API HRESULT CoWaitForMultipleHandles(DWORD dwFlags, DWORD dwTimeout, ULONG cHandles,
                                                         HANDLE* pHandles, DWORD* lpdwindex);

// ---- Task allocator: memory that crosses an interface boundary (strings, CUSTDATA arrays, ...) ---------
extern "C" PLATFORM_API LPVOID CoTaskMemAlloc(SIZE_T cb);
extern "C" PLATFORM_API LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb);
extern "C" PLATFORM_API void CoTaskMemFree(LPVOID pv);

// ---- GUIDs ----------------------------------------------------------------------------------------------
// A random (version 4) GUID.
extern "C" PLATFORM_API HRESULT CoCreateGuid(GUID* pguid);
// Writes "{...}" and its NUL; returns the characters written (39), or 0 when cchMax is too small.
extern "C" PLATFORM_API int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
// The text in a CoTaskMemAlloc'ed buffer that the caller frees with CoTaskMemFree.
extern "C" PLATFORM_API HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz);
extern "C" PLATFORM_API HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz);
// Braced text only (there are no ProgIDs here). Malformed text gives CO_E_CLASSSTRING for a CLSID and
// E_INVALIDARG for an IID; a null string gives GUID_NULL.
extern "C" PLATFORM_API HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
extern "C" PLATFORM_API HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid);

// ---- Objects --------------------------------------------------------------------------------------------
#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_SERVER | CLSCTX_INPROC_HANDLER)

// The only class is the global interface table; any other CLSID gives REGDB_E_CLASSNOTREG.
extern "C" PLATFORM_API HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext,
                                                 REFIID riid, LPVOID* ppv);

// An aggregatable inner object answering IMarshal for `punkOuter` (or for itself when null). Its
// IMarshal face delegates IUnknown to the outer object; the inner IUnknown in *ppunkMarshal is the
// outer object's to hold and release. Marshalling members answer E_NOTIMPL: nothing leaves the process.
extern "C" PLATFORM_API HRESULT CoCreateFreeThreadedMarshaler(LPUNKNOWN punkOuter, LPUNKNOWN* ppunkMarshal);

// Nothing is marshalled out of the process, so there are no connections to cut: S_OK for any object.
extern "C" PLATFORM_API HRESULT CoDisconnectObject(LPUNKNOWN pUnk, DWORD dwReserved);

// ---- Global interface table -----------------------------------------------------------------------------
// One per process, safe to call from any thread. A registered interface is held (one reference) until its
// cookie is revoked; each Get hands out a new reference.
inline constexpr CLSID CLSID_StdGlobalInterfaceTable = rk::GuidFromText("00000323-0000-0000-C000-000000000046");

struct IGlobalInterfaceTable : IUnknown {
    static constexpr IID iid = rk::GuidFromText("00000146-0000-0000-C000-000000000046");
    virtual HRESULT RegisterInterfaceInGlobal(IUnknown* pUnk, REFIID riid, DWORD* pdwCookie) = 0;
    virtual HRESULT RevokeInterfaceFromGlobal(DWORD dwCookie) = 0;
    virtual HRESULT GetInterfaceFromGlobal(DWORD dwCookie, REFIID riid, void** ppv) = 0;

protected:
    ~IGlobalInterfaceTable() = default;
};
inline constexpr const IID& IID_IGlobalInterfaceTable = IGlobalInterfaceTable::iid;

// ---- Error information ----------------------------------------------------------------------------------
// Getters hand out new BSTRs that the caller frees; setters copy their text.
struct IErrorInfo : IUnknown {
    static constexpr IID iid = rk::GuidFromText("1CF2B120-547D-101B-8E65-08002B2BD119");
    virtual HRESULT GetGUID(GUID* pGUID) = 0;
    virtual HRESULT GetSource(BSTR* pBstrSource) = 0;
    virtual HRESULT GetDescription(BSTR* pBstrDescription) = 0;
    virtual HRESULT GetHelpFile(BSTR* pBstrHelpFile) = 0;
    virtual HRESULT GetHelpContext(DWORD* pdwHelpContext) = 0;

protected:
    ~IErrorInfo() = default;
};

struct ICreateErrorInfo : IUnknown {
    static constexpr IID iid = rk::GuidFromText("22F03340-547D-101B-8E65-08002B2BD119");
    virtual HRESULT SetGUID(REFGUID rguid) = 0;
    virtual HRESULT SetSource(LPOLESTR szSource) = 0;
    virtual HRESULT SetDescription(LPOLESTR szDescription) = 0;
    virtual HRESULT SetHelpFile(LPOLESTR szHelpFile) = 0;
    virtual HRESULT SetHelpContext(DWORD dwHelpContext) = 0;

protected:
    ~ICreateErrorInfo() = default;
};
inline constexpr const IID& IID_IErrorInfo = IErrorInfo::iid;
inline constexpr const IID& IID_ICreateErrorInfo = ICreateErrorInfo::iid;

// A new, empty error object (it also answers IErrorInfo). Fill it on one thread before publishing it.
extern "C" PLATFORM_API HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo);
// Each thread holds at most one error object. SetErrorInfo replaces it (null clears it); GetErrorInfo
// hands it over and clears the slot, or gives null and S_FALSE when there is none. dwReserved must be 0.
extern "C" PLATFORM_API HRESULT SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo);
extern "C" PLATFORM_API HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo);
