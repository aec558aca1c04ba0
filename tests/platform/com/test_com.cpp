// COM runtime services: apartments, the task allocator, the free-threaded marshaler's aggregation rules,
// per-thread error information and the global interface table.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "com.h"
#include "oleauto.h"
#include "support/countedunknown.h"

namespace test_com {

// A fresh thread starts with no apartment and an empty error slot. Joining keeps captured
// references valid and means any per-thread cleanup has run before the caller continues.
template <typename F>
void onOtherThread(F f)
{
    std::thread(f).join();
}

// An object that aggregates the free-threaded marshaler, as a free-threaded server does: it answers
// IMarshal by asking the inner object, and owns the inner object's only reference.
class Aggregator final : public IUnknown {
public:
    // Passes this as the outer unknown; m_inner receives the inner object's non-delegating
    // IUnknown and its only reference.
    Aggregator() { EXPECT_EQ(CoCreateFreeThreadedMarshaler(this, &m_inner), S_OK); }
    ~Aggregator() { m_inner->Release(); }

    // IMarshal is the one interface delegated to the inner object. The interface it hands back
    // counts on this outer object, as the count checks show.
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IMarshal)
            return m_inner->QueryInterface(riid, ppv);
        if (riid != IID_IUnknown) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++m_refs); }
    ULONG Release() override { return static_cast<ULONG>(--m_refs); }

    IUnknown* inner() const { return m_inner; }
    LONG refs() const { return m_refs; }

private:
    // Owned by this object and released in the destructor.
    IUnknown* m_inner = nullptr;
    LONG m_refs = 0;
};

// An error object that counts the references held on it.
class CountedErrorInfo final : public IErrorInfo {
public:
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++m_refs); }
    ULONG Release() override { return static_cast<ULONG>(--m_refs); }
    HRESULT GetGUID(GUID*) override { return E_NOTIMPL; }
    HRESULT GetSource(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetDescription(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetHelpFile(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetHelpContext(DWORD*) override { return E_NOTIMPL; }

    LONG refs() const { return m_refs; }

private:
    // Atomic because the reference may be released by a thread other than the one that set it,
    // when that thread ends.
    std::atomic<LONG> m_refs{0};
};

// The caller owns the returned reference and must Release it; on failure the EXPECT records it and
// null is returned.
IGlobalInterfaceTable* globalTable()
{
    IGlobalInterfaceTable* git = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IGlobalInterfaceTable, reinterpret_cast<void**>(&git)),
              S_OK);
    return git;
}

TEST(Apartment, InitializationIsCountedPerThread)
{
    onOtherThread([] {
        int reserved = 0;
        // A non-null reserved pointer and a flag outside the accepted set are both refused, and
        // neither counts as an initialisation.
        EXPECT_EQ(CoInitializeEx(&reserved, COINIT_MULTITHREADED), E_INVALIDARG);
        EXPECT_EQ(CoInitializeEx(nullptr, 0x100), E_INVALIDARG);

        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        // Repeating the same model succeeds with S_FALSE and needs its own CoUninitialize. The
        // extra speed flag does not change the model.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED | COINIT_SPEED_OVER_MEMORY), S_FALSE);
        EXPECT_EQ(CoInitialize(nullptr), RPC_E_CHANGED_MODE);  // not counted
        // A nested thread gets its own apartment, independent of this one's model.
        onOtherThread([] {
            EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE), S_OK);
            CoUninitialize();
        });
        // Two calls match the S_OK and S_FALSE initialisations; the third finds no apartment left.
        CoUninitialize();
        CoUninitialize();
        CoUninitialize();  // one too many: ignored
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);  // a new apartment, of either kind
        CoUninitialize();
    });
}

// Returns APTTYPE_CURRENT when no object context is available, as on a thread outside any
// apartment.
APTTYPE ApartmentType()
{
    IComThreadingInfo* info = nullptr;
    if (FAILED(CoGetObjectContext(IID_IComThreadingInfo, reinterpret_cast<void**>(&info))))
        return APTTYPE_CURRENT;
    APTTYPE type = APTTYPE_CURRENT;
    EXPECT_EQ(info->GetCurrentApartmentType(&type), S_OK);
    info->Release();
    return type;
}

// Each thread answers with the apartment its first initialisation chose; the first single-threaded one
// of the process is the main one while it lasts.
TEST(Apartment, ObjectContextAnswersForTheCallingThread)
{
    onOtherThread([] {
        // A planted non-null value shows that the failure clears the output.
        void* context = reinterpret_cast<void*>(1);
        EXPECT_EQ(CoGetObjectContext(IID_IComThreadingInfo, &context), CO_E_NOTINITIALIZED);
        EXPECT_EQ(context, nullptr);

        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        EXPECT_EQ(ApartmentType(), APTTYPE_MAINSTA);
        // The context answers only the interfaces it supports, and IMarshal is not among them.
        EXPECT_EQ(CoGetObjectContext(IID_IMarshal, &context), E_NOINTERFACE);
        onOtherThread([] {
            ASSERT_EQ(CoInitialize(nullptr), S_OK);
            // Another single-threaded apartment exists while the outer thread lives, so this one
            // is a plain STA rather than the main one.
            EXPECT_EQ(ApartmentType(), APTTYPE_STA);
            CoUninitialize();
            ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
            EXPECT_EQ(ApartmentType(), APTTYPE_MTA);
            IComThreadingInfo* info = nullptr;
            ASSERT_EQ(CoGetObjectContext(IID_IComThreadingInfo, reinterpret_cast<void**>(&info)), S_OK);
            THDTYPE threadType = THDTYPE_PROCESSMESSAGES;
            EXPECT_EQ(info->GetCurrentThreadType(&threadType), S_OK);
            // A multithreaded apartment reports THDTYPE_BLOCKMESSAGES.
            EXPECT_EQ(threadType, THDTYPE_BLOCKMESSAGES);
            info->Release();
            CoUninitialize();
        });
        CoUninitialize();
        EXPECT_EQ(ApartmentType(), APTTYPE_CURRENT);  // outside any apartment again
    });
}

// Every IMessageFilter method bumps calls, so a non-zero total would show the runtime called into
// the filter.
class CountedFilter final : public IMessageFilter {
public:
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG Release() override { return static_cast<ULONG>(--refs); }
    DWORD HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) override { return ++calls; }
    DWORD RetryRejectedCall(HTASK, DWORD, DWORD) override { return ++calls; }
    DWORD MessagePending(HTASK, DWORD, DWORD) override { return ++calls; }

    std::atomic<LONG> refs{0};
    std::atomic<DWORD> calls{0};
};

// A single-threaded apartment holds its filter (never calling it) and hands the previous one back; the
// multithreaded apartment has none.
TEST(Apartment, MessageFilterIsHeldPerThread)
{
    CountedFilter first, second;
    onOtherThread([&] {
        // Refused before the thread has an apartment.
        EXPECT_EQ(CoRegisterMessageFilter(&first, nullptr), CO_E_NOTINITIALIZED);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        IMessageFilter* previous = &second;
        // The first registration returns null as the previous filter, overwriting the planted
        // &second, and takes one reference on first.
        EXPECT_EQ(CoRegisterMessageFilter(&first, &previous), S_OK);
        EXPECT_EQ(previous, nullptr);
        EXPECT_EQ(first.refs, 1);
        EXPECT_EQ(CoRegisterMessageFilter(&second, &previous), S_OK);
        EXPECT_EQ(previous, &first);  // handed over with its reference
        EXPECT_EQ(first.refs, 1);
        // Gives back the reference that came with the handed-over filter (first → 0).
        previous->Release();
        EXPECT_EQ(CoRegisterMessageFilter(nullptr, nullptr), S_OK);  // released when not asked for
        EXPECT_EQ(second.refs, 0);
        EXPECT_EQ(CoRegisterMessageFilter(&second, nullptr), S_OK);
        CoUninitialize();  // the apartment's end releases its filter
        EXPECT_EQ(second.refs, 0);

        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        previous = &second;
        // The multithreaded apartment refuses filters and still clears the previous-filter output.
        EXPECT_EQ(CoRegisterMessageFilter(&first, &previous), CO_E_NOT_SUPPORTED);
        EXPECT_EQ(previous, nullptr);
        CoUninitialize();
    });
    EXPECT_EQ(first.refs, 0);
    EXPECT_EQ(first.calls + second.calls, 0u);
}

TEST(TaskAllocator, ReallocKeepsContentsAndFreesAtZero)
{
    // A null block makes realloc allocate; growing from 4 to 4096 bytes must keep the first 4
    // bytes, including the terminator.
    auto* p = static_cast<char*>(CoTaskMemRealloc(nullptr, 4));
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "abc", 4);
    p = static_cast<char*>(CoTaskMemRealloc(p, 4096));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p, "abc");
    // A size of 0 frees the block and returns null; freeing null is a no-op.
    EXPECT_EQ(CoTaskMemRealloc(p, 0), nullptr);
    CoTaskMemFree(nullptr);
}

TEST(FreeThreadedMarshaler, AggregatedIdentityIsTheOuterObject)
{
    Aggregator outer;
    // Creating the aggregated marshaler takes no reference on the outer object.
    EXPECT_EQ(outer.refs(), 0);  // the inner object holds no reference on its outer object

    IMarshal* marshal = nullptr;
    ASSERT_EQ(outer.QueryInterface(IID_IMarshal, reinterpret_cast<void**>(&marshal)), S_OK);
    EXPECT_EQ(outer.refs(), 1);  // the IMarshal face counts on the outer object
    IUnknown* identity = nullptr;
    // Asking the IMarshal face for IUnknown delegates to the outer object, which answers with
    // itself.
    ASSERT_EQ(marshal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
    identity->Release();

    // The non-delegating unknown answers IUnknown with itself and hands out the same IMarshal face.
    IUnknown* innerSelf = nullptr;
    ASSERT_EQ(outer.inner()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&innerSelf)), S_OK);
    EXPECT_EQ(innerSelf, outer.inner());
    // Release returns 1 because the Aggregator still holds the inner object's one long-lived
    // reference.
    EXPECT_EQ(innerSelf->Release(), 1u);
    IMarshal* again = nullptr;
    ASSERT_EQ(outer.inner()->QueryInterface(IID_IMarshal, reinterpret_cast<void**>(&again)), S_OK);
    // The inner object hands out the same IMarshal pointer, and that reference again counts on the
    // outer object (2).
    EXPECT_EQ(again, marshal);
    EXPECT_EQ(outer.refs(), 2);
    again->Release();

    // Failed queries through either face must clear a planted non-null output.
    void* none = &outer;
    EXPECT_EQ(marshal->QueryInterface(IID_IDispatch, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    none = &outer;
    EXPECT_EQ(outer.inner()->QueryInterface(IID_IDispatch, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);

    EXPECT_EQ(marshal->DisconnectObject(0), S_OK);
    CLSID cls;
    // Disconnecting is accepted, but unmarshal classes are not provided.
    EXPECT_EQ(marshal->GetUnmarshalClass(IID_IUnknown, &outer, MSHCTX_INPROC, nullptr, MSHLFLAGS_NORMAL, &cls),
              E_NOTIMPL);
    marshal->Release();
    EXPECT_EQ(outer.refs(), 0);
}

// Without an outer object the marshaler is its own identity. Every face shares one count: 1 at
// creation, 2 after IMarshal, 3 after IUnknown, so the releases return 2, 1, 0.
TEST(FreeThreadedMarshaler, StandaloneObjectIsItsOwnIdentity)
{
    IUnknown* ftm = nullptr;
    ASSERT_EQ(CoCreateFreeThreadedMarshaler(nullptr, &ftm), S_OK);
    IMarshal* marshal = nullptr;
    ASSERT_EQ(ftm->QueryInterface(IID_IMarshal, reinterpret_cast<void**>(&marshal)), S_OK);
    IUnknown* identity = nullptr;
    ASSERT_EQ(marshal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, ftm);
    EXPECT_EQ(identity->Release(), 2u);
    EXPECT_EQ(marshal->Release(), 1u);
    EXPECT_EQ(ftm->Release(), 0u);

    EXPECT_EQ(CoCreateFreeThreadedMarshaler(nullptr, nullptr), E_INVALIDARG);
}

TEST(Com, DisconnectingAnObjectLeavesItIntact)
{
    CountedUnknown obj;
    // Succeeds on a plain object and takes or leaves no references on it.
    EXPECT_EQ(CoDisconnectObject(&obj, 0), S_OK);
    EXPECT_EQ(obj.refs(), 0);
    EXPECT_EQ(CoDisconnectObject(nullptr, 0), E_INVALIDARG);
}

TEST(ErrorInfo, CreatedObjectKeepsCopiesOfItsFields)
{
    ICreateErrorInfo* create = nullptr;
    ASSERT_EQ(CreateErrorInfo(&create), S_OK);
    IErrorInfo* info = nullptr;
    ASSERT_EQ(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)), S_OK);

    BSTR text = reinterpret_cast<BSTR>(1);
    // Unset text reads back as null with S_OK, overwriting the planted value.
    EXPECT_EQ(info->GetDescription(&text), S_OK);  // unset text reads as null
    EXPECT_EQ(text, nullptr);

    OLECHAR source[] = u"Source.Object";
    EXPECT_EQ(create->SetGUID(IID_IDispatch), S_OK);
    EXPECT_EQ(create->SetSource(source), S_OK);
    EXPECT_EQ(create->SetDescription(const_cast<LPOLESTR>(u"first")), S_OK);
    // A later SetDescription replaces the earlier text.
    EXPECT_EQ(create->SetDescription(const_cast<LPOLESTR>(u"It went wrong")), S_OK);
    EXPECT_EQ(create->SetHelpFile(const_cast<LPOLESTR>(u"help.chm")), S_OK);
    EXPECT_EQ(create->SetHelpContext(77), S_OK);
    source[0] = u'X';  // the object keeps its own copy

    GUID guid{};
    DWORD context = 0;
    EXPECT_EQ(info->GetGUID(&guid), S_OK);
    EXPECT_TRUE(guid == IID_IDispatch);
    EXPECT_EQ(info->GetHelpContext(&context), S_OK);
    EXPECT_EQ(context, 77u);
    struct Field {
        HRESULT (IErrorInfo::*get)(BSTR*);
        const char16_t* expected;
    };
    for (const Field& f : {Field{&IErrorInfo::GetSource, u"Source.Object"},
                           Field{&IErrorInfo::GetDescription, u"It went wrong"},
                           Field{&IErrorInfo::GetHelpFile, u"help.chm"}}) {
        BSTR first = nullptr, second = nullptr;
        // Two calls on the same getter give two separate allocations with the same text; each is
        // freed here.
        ASSERT_EQ((info->*f.get)(&first), S_OK);
        ASSERT_EQ((info->*f.get)(&second), S_OK);
        EXPECT_EQ(std::u16string(first), f.expected);
        EXPECT_NE(first, second);  // each call hands out a string of its own
        SysFreeString(first);
        SysFreeString(second);
        EXPECT_EQ((info->*f.get)(nullptr), E_INVALIDARG);
    }
    EXPECT_EQ(info->GetGUID(nullptr), E_INVALIDARG);

    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    ASSERT_EQ(info->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a)), S_OK);
    ASSERT_EQ(create->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b)), S_OK);
    // Both faces report the same IUnknown, and the final Release returning 0 shows they share one
    // count.
    EXPECT_EQ(a, b);
    a->Release();
    b->Release();
    info->Release();
    EXPECT_EQ(create->Release(), 0u);
    EXPECT_EQ(CreateErrorInfo(nullptr), E_INVALIDARG);
}

TEST(ErrorInfo, EachThreadHasOneSlotThatGetEmpties)
{
    CountedErrorInfo first, second;
    // The thread's slot takes one reference on the error object.
    ASSERT_EQ(SetErrorInfo(0, &first), S_OK);
    EXPECT_EQ(first.refs(), 1);
    ASSERT_EQ(SetErrorInfo(0, &second), S_OK);  // replaces and releases the first
    EXPECT_EQ(first.refs(), 0);

    onOtherThread([] {
        IErrorInfo* info = reinterpret_cast<IErrorInfo*>(1);
        // Another thread's slot is empty: S_FALSE with the output cleared.
        EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);
        EXPECT_EQ(info, nullptr);
    });

    IErrorInfo* info = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    EXPECT_EQ(info, &second);
    EXPECT_EQ(second.refs(), 1);  // the slot's reference now belongs to the caller
    // GetErrorInfo empties the slot, so a second read finds nothing.
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);
    EXPECT_EQ(info, nullptr);
    second.Release();

    ASSERT_EQ(SetErrorInfo(0, &first), S_OK);
    // Setting null releases the slot's current object.
    ASSERT_EQ(SetErrorInfo(0, nullptr), S_OK);
    EXPECT_EQ(first.refs(), 0);

    // A non-zero reserved value is refused, and so is a null output; the checks show no reference
    // is taken.
    EXPECT_EQ(SetErrorInfo(1, &first), E_INVALIDARG);
    EXPECT_EQ(GetErrorInfo(1, &info), E_INVALIDARG);
    EXPECT_EQ(GetErrorInfo(0, nullptr), E_INVALIDARG);
    EXPECT_EQ(first.refs(), 0);
}

TEST(ErrorInfo, EndingAThreadReleasesItsErrorObject)
{
    CountedErrorInfo left;
    // The slot's reference is released when the thread ends, so the count is back to 0 after join.
    onOtherThread([&] { EXPECT_EQ(SetErrorInfo(0, &left), S_OK); });
    EXPECT_EQ(left.refs(), 0);
}

TEST(GlobalInterfaceTable, HoldsAReferenceUntilRevoked)
{
    IGlobalInterfaceTable* git = globalTable();
    ASSERT_NE(git, nullptr);
    CountedUnknown obj, other;
    DWORD cookie = 0, otherCookie = 0;
    // Each registration adds one reference and returns a non-zero cookie distinct from the others.
    ASSERT_EQ(git->RegisterInterfaceInGlobal(&obj, IID_IUnknown, &cookie), S_OK);
    ASSERT_EQ(git->RegisterInterfaceInGlobal(&other, IID_IUnknown, &otherCookie), S_OK);
    EXPECT_NE(cookie, 0u);
    EXPECT_NE(cookie, otherCookie);
    EXPECT_EQ(obj.refs(), 1);

    onOtherThread([&] {
        IUnknown* got = nullptr;
        // There is one table per process, so a cookie made on one thread resolves on another; the
        // lookup adds a reference (2) that is given back there.
        ASSERT_EQ(globalTable()->GetInterfaceFromGlobal(cookie, IID_IUnknown, reinterpret_cast<void**>(&got)),
                  S_OK);
        EXPECT_EQ(got, &obj);
        EXPECT_EQ(obj.refs(), 2);
        got->Release();
    });

    void* none = &obj;
    // An interface the object lacks is refused with the output cleared, and the registration stays
    // in place.
    EXPECT_EQ(git->GetInterfaceFromGlobal(cookie, IID_IDispatch, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);

    // Revoking releases only that entry's reference; other stays registered at 1.
    ASSERT_EQ(git->RevokeInterfaceFromGlobal(cookie), S_OK);
    EXPECT_EQ(obj.refs(), 0);
    EXPECT_EQ(other.refs(), 1);
    // A revoked cookie is unknown: both revoking it again and looking it up fail with
    // E_INVALIDARG, and the lookup clears its output.
    EXPECT_EQ(git->RevokeInterfaceFromGlobal(cookie), E_INVALIDARG);
    none = &obj;
    EXPECT_EQ(git->GetInterfaceFromGlobal(cookie, IID_IUnknown, &none), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(git->RevokeInterfaceFromGlobal(otherCookie), S_OK);
    EXPECT_EQ(other.refs(), 0);
    git->Release();
}

TEST(GlobalInterfaceTable, RejectsWhatItCannotHold)
{
    IGlobalInterfaceTable* git = globalTable();
    ASSERT_NE(git, nullptr);
    CountedUnknown obj;
    DWORD cookie = 1;
    // Registration queries for the given IID. A refusal zeroes the cookie and leaves no reference.
    EXPECT_EQ(git->RegisterInterfaceInGlobal(&obj, IID_IDispatch, &cookie), E_NOINTERFACE);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(obj.refs(), 0);
    EXPECT_EQ(git->RegisterInterfaceInGlobal(nullptr, IID_IUnknown, &cookie), E_INVALIDARG);
    EXPECT_EQ(git->RegisterInterfaceInGlobal(&obj, IID_IUnknown, nullptr), E_INVALIDARG);
    EXPECT_EQ(git->GetInterfaceFromGlobal(0, IID_IUnknown, nullptr), E_INVALIDARG);
    git->Release();
}

TEST(CoCreateInstance, OnlyTheGlobalInterfaceTableIsRegistered)
{
    CountedUnknown outer;
    void* p = &outer;
    // An IID is used where a CLSID is expected, so the class is not registered and the output is
    // cleared.
    EXPECT_EQ(CoCreateInstance(IID_IDispatch, nullptr, CLSCTX_ALL, IID_IUnknown, &p), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(p, nullptr);
    // The table refuses aggregation, and outer never gains a reference.
    EXPECT_EQ(CoCreateInstance(CLSID_StdGlobalInterfaceTable, &outer, CLSCTX_ALL, IID_IUnknown, &p),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_ALL, IID_IDispatch, &p),
              E_NOINTERFACE);
    EXPECT_EQ(CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_ALL, IID_IUnknown, nullptr),
              E_POINTER);

    // One table per process: every creation gives the same object.
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_ALL, IID_IUnknown,
                               reinterpret_cast<void**>(&a)),
              S_OK);
    onOtherThread([&] {
        EXPECT_EQ(CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&b)),
                  S_OK);
    });
    // Creations on two threads return the same object, and each holds its own reference.
    EXPECT_EQ(a, b);
    a->Release();
    b->Release();
    EXPECT_EQ(outer.refs(), 0);
}

}  // namespace test_com
