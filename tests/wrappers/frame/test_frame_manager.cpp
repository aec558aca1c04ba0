// The wrappers manager: its identity, the notificator (what it takes and refuses, what it receives,
// clearing it) and the boxing of heap copies, which the box owns on the static path and the host on the other.
#include "frame/wrappersmanager.h"
#include "hostdispatchfactory.h"
#include "hostobject.h"
#include "wrappers/frame/frame_test_support.h"

namespace test_frame_manager {

typedef ATL::CComPtr<ATL::CComObject<CrkQtStaticWrappersManager>> ManagerPtr;

// CreateInstance hands back an object with no references, so the ManagerPtr takes the first one
// and releasing it destroys the manager.
ManagerPtr NewManager()
{
    ATL::CComObject<CrkQtStaticWrappersManager>* created = nullptr;
    EXPECT_EQ(ATL::CComObject<CrkQtStaticWrappersManager>::CreateInstance(&created), S_OK);
    return ManagerPtr(created);
}

// Records the exact arguments of CreateDispatch, the name's BSTR length among them.
struct CreateDispatchCall {
    // Defaults that no real call writes (a context of -1, a null result slot), so a call that
    // never reached the factory shows in the checks.
    void* native = nullptr;
    INT_PTR context = -1;
    std::string name;
    // SysStringLen reads the length stored before the characters, so the check on it fails if the
    // manager passes a plain wide string instead of a BSTR.
    UINT nameBstrLength = 0;
    VARIANT_BOOL flags[3] = {};
    IDispatch** result = nullptr;
};

// An interface with an IID of its own: an object seen through it answers CreateDispatch only if a
// QueryInterface for IDispatchFactory succeeds.
struct IUnrelated : IUnknown {
    static constexpr IID iid = rk::GuidFromText("0BADF00D-0000-4000-8000-000000000002");
    virtual HRESULT Nothing() = 0;
};

// Its first interface is not the factory, so only a query finds CreateDispatch.
class CRecordingFactory : public CHostObject<IUnrelated, IDispatchFactory> {
public:
    HRESULT Nothing() override { return S_OK; }
    // Records every argument and answers `answer` without writing *result, so CreateWrapper's own
    // return value shows that the manager passes the factory's answer through.
    HRESULT CreateDispatch(void* native, INT_PTR context, LPCWSTR typeName, VARIANT_BOOL flag1,
                           VARIANT_BOOL flag2, VARIANT_BOOL flag3, IDispatch** result) override
    {
        CreateDispatchCall& call = calls.emplace_back();
        call.native = native;
        call.context = context;
        call.name = Utf8(typeName);
        call.nameBstrLength = SysStringLen(const_cast<BSTR>(typeName));
        call.flags[0] = flag1;
        call.flags[1] = flag2;
        call.flags[2] = flag3;
        call.result = result;
        return answer;
    }

    std::vector<CreateDispatchCall> calls;
    HRESULT answer = S_FALSE;
};

struct Counted {
    static inline std::atomic<int> alive{0};
    Counted() { ++alive; }
    Counted(const Counted&) { ++alive; }
    ~Counted() { --alive; }
    int value = 42;
};

// The AddRef and Release pair leaves the count as it was; Release's return value is the count
// after it, which is the count before the call.
LONG References(IUnknown* object)
{
    object->AddRef();
    return static_cast<LONG>(object->Release());
}

TEST(Manager, Identity)
{
    ManagerPtr manager = NewManager();
    ATL::CComPtr<IUnknown> unknown;
    ATL::CComPtr<IrkQtDispatchNotificator> notificator;
    ATL::CComPtr<IWrappersManager> wrappers;
    ASSERT_EQ(manager->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    ASSERT_EQ(manager->QueryInterface(__uuidof(IrkQtDispatchNotificator), reinterpret_cast<void**>(&notificator)),
              S_OK);
    ASSERT_EQ(manager->QueryInterface(__uuidof(IWrappersManager), reinterpret_cast<void**>(&wrappers)), S_OK);
    // The notificator interface sits at the object's IUnknown address, which COM identity requires
    // of its first interface.
    EXPECT_EQ(static_cast<void*>(unknown.p), static_cast<void*>(notificator.p));
    ATL::CComPtr<IDispatch> dispatch;
    EXPECT_EQ(manager->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), E_NOINTERFACE);
    ATL::CComPtr<IMarshal> marshal;
    EXPECT_EQ(manager->QueryInterface(IID_IMarshal, reinterpret_cast<void**>(&marshal)), E_NOINTERFACE);
}

TEST(Manager, NotificatorReceivesTheCallAsTheHostExpects)
{
    ManagerPtr manager = NewManager();
    ATL::CComPtr<CRecordingFactory> factory(new CRecordingFactory);
    // Given as IUnrelated, the factory is found only by the manager's query for IDispatchFactory.
    ASSERT_EQ(manager->SetNotificator(static_cast<IUnrelated*>(factory.p)), S_OK);
    int native = 0;
    IDispatch* result = nullptr;
    EXPECT_EQ(manager->CreateWrapper(u"QFlags<enum Qt::DropAction>", &native, &result), S_FALSE);
    // With a notificator set, even a name the static factory does not know goes to the host.
    EXPECT_EQ(manager->CreateWrapper(u"QTransform", &native, &result), S_FALSE);  // not a factory name
    ASSERT_EQ(factory->calls.size(), 2u);
    const CreateDispatchCall& call = factory->calls[0];
    EXPECT_EQ(call.native, &native);
    EXPECT_EQ(call.context, 0);
    EXPECT_EQ(call.name, "QFlags<enum Qt::DropAction>");
    // 27 is the character count of "QFlags<enum Qt::DropAction>": 6 + 1 + 5 + 4 + 10 + 1.
    EXPECT_EQ(call.nameBstrLength, 27u);  // a BSTR, not just a wide string
    for (VARIANT_BOOL flag : call.flags)
        EXPECT_EQ(flag, VARIANT_TRUE);
    EXPECT_EQ(call.result, &result);
    EXPECT_EQ(factory->calls[1].name, "QTransform");
    EXPECT_EQ(manager->CreateWrapper(reinterpret_cast<LPCWSTR>(uintptr_t{7}), &native, &result), E_INVALIDARG);

    // The host's own door never asks the notificator.
    ATL::CComPtr<IDispatch> exposer;
    EXPECT_EQ(manager->CreateStaticWrapper(u"QString", &native, &exposer), S_OK);
    EXPECT_TRUE(ATL::CComQIPtr<IrkInstanceProxy>(exposer));
    EXPECT_EQ(factory->calls.size(), 2u);

    // Cleared, the static factory answers again.
    ASSERT_EQ(manager->SetNotificator(nullptr), S_OK);
    ATL::CComPtr<IDispatch> boxed;
    EXPECT_EQ(manager->CreateWrapper(u"QString", &native, &boxed), S_OK);
    EXPECT_TRUE(ATL::CComQIPtr<IrkInstanceProxy>(boxed));
    EXPECT_EQ(manager->CreateWrapper(u"QTransform", &native, &result), E_NOINTERFACE);
    EXPECT_EQ(factory->calls.size(), 2u);
}

// Boxing calls the notificator's CreateDispatch, so the manager takes only an object that answers
// IDispatchFactory, through any of its interfaces; anything else is refused and the factory set before
// goes on boxing. A refused object keeps no reference.
TEST(Manager, NotificatorMustAnswerTheFactoryInterface)
{
    class CNoFactory : public CHostObject<IUnrelated> {
    public:
        HRESULT Nothing() override { return S_OK; }
    };
    // Laid out as a factory, but it does not say so when asked.
    class CUnannouncedFactory : public CHostObject<IDispatchFactory> {
    public:
        // Answers only IID_IUnknown, so the vtable laid out as a factory is never reached through
        // a query.
        HRESULT QueryInterface(REFIID riid, void** ppv) override
        {
            return riid == IID_IUnknown ? CHostObject::QueryInterface(riid, ppv) : E_NOINTERFACE;
        }
        HRESULT CreateDispatch(void*, INT_PTR, LPCWSTR, VARIANT_BOOL, VARIANT_BOOL, VARIANT_BOOL,
                               IDispatch**) override
        {
            ADD_FAILURE() << "called as a factory";
            return E_FAIL;
        }
    };
    ATL::CComPtr<CRecordingFactory> held(new CRecordingFactory);
    ATL::CComPtr<CRecordingFactory> another(new CRecordingFactory);
    ATL::CComPtr<IUnknown> noFactory(static_cast<IUnrelated*>(new CNoFactory));
    ATL::CComPtr<IUnknown> unannounced(static_cast<IDispatchFactory*>(new CUnannouncedFactory));
    const struct {
        const char* object;
        IUnknown* given;
        HRESULT answer;
        // A null here means the library's own factory, which answers S_OK with a proxy box rather
        // than the recording factory's S_FALSE.
        CRecordingFactory* boxesAfter;  // null: the library's own factory
    } cases[] = {
        {"an object without IDispatchFactory", noFactory, E_NOINTERFACE, held},
        {"a factory that does not answer the query", unannounced, E_NOINTERFACE, held},
        {"a factory given as another of its interfaces", static_cast<IUnrelated*>(another.p), S_OK, another},
        {"null", nullptr, S_OK, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        ManagerPtr manager = NewManager();
        // Each case starts from a manager holding `held`, so a refused object shows as `held`
        // still boxing afterwards.
        ASSERT_EQ(manager->SetNotificator(static_cast<IUnrelated*>(held.p)), S_OK);
        // Taken before SetNotificator, so a refusal that kept a reference shows as a changed
        // count.
        const LONG references = c.given != nullptr ? References(c.given) : 0;
        EXPECT_EQ(manager->SetNotificator(c.given), c.answer);
        if (FAILED(c.answer)) {
            EXPECT_EQ(References(c.given), references);
        }

        held->calls.clear();
        another->calls.clear();
        int native = 0;
        ATL::CComPtr<IDispatch> boxed;
        const HRESULT hr = manager->CreateWrapper(u"QString", &native, &boxed);
        if (c.boxesAfter != nullptr) {
            EXPECT_EQ(hr, S_FALSE);
            ASSERT_EQ(c.boxesAfter->calls.size(), 1u);
            EXPECT_EQ(c.boxesAfter->calls[0].native, &native);
        } else {
            EXPECT_EQ(hr, S_OK);
            EXPECT_TRUE(ATL::CComQIPtr<IrkInstanceProxy>(boxed));
        }
        // Exactly one recording factory saw the call, or none did where the library's factory
        // boxed.
        EXPECT_EQ(held->calls.size() + another->calls.size(), c.boxesAfter != nullptr ? 1u : 0u);
    }
}

TEST(Manager, NotificatorReferences)
{
    ATL::CComPtr<CHostDispatchFactory> factory(new CHostDispatchFactory);
    const LONG before = References(factory);
    {
        ManagerPtr first = NewManager();
        ManagerPtr second = NewManager();
        first->SetNotificator(factory);
        // Setting the same factory twice keeps a single reference, as the count checked next
        // shows.
        first->SetNotificator(factory);
        EXPECT_EQ(References(factory), before + 1);
        second->SetNotificator(nullptr);  // nothing held: nothing changes
        ATL::CComPtr<IDispatch> boxed;
        // A null native under a known name still boxes, as a box over null, on a manager with no
        // notificator.
        EXPECT_EQ(second->CreateWrapper(u"QString", nullptr, &boxed), S_OK);  // independent of the first
        EXPECT_TRUE(factory->Records().empty());
    }
    // Both managers destroyed at the end of the scope leave the factory with its original count,
    // so the first one released what it held.
    EXPECT_EQ(References(factory), before);
}

TEST(Manager, StaticBoxOwnsItsCopy)
{
    ManagerPtr manager = NewManager();
    const LONG locks = ModuleLockCount();
    ATL::CComPtr<IDispatch> boxed;
    Counted* copy = new Counted;
    // The box does not check the copy against the name: a Counted stored under "QListWidget" comes
    // back unchanged from GetInstance.
    ASSERT_EQ(manager->CreateCopyWrapper(u"QListWidget", copy, DeleteNativeCopy<Counted>, &boxed), S_OK);
    void* instance = nullptr;
    ASSERT_EQ(ATL::CComQIPtr<IrkInstanceProxy>(boxed)->GetInstance(&instance), S_OK);
    EXPECT_EQ(instance, copy);
    EXPECT_EQ(Counted::alive, 1);
    boxed.Release();
    EXPECT_EQ(Counted::alive, 0);
    // Releasing the box ran the deleter and gave back the module lock the box held.
    EXPECT_EQ(ModuleLockCount(), locks);

    // No box: the copy goes at once.
    IDispatch* untouched = nullptr;
    // Where no box is made (an unknown name, then a null out pointer) the manager runs the deleter
    // at once; alive back at 0 proves both copies went.
    EXPECT_EQ(manager->CreateCopyWrapper(u"QTransform", new Counted, DeleteNativeCopy<Counted>, &untouched),
              E_NOINTERFACE);
    EXPECT_EQ(manager->CreateCopyWrapper(u"QString", new Counted, DeleteNativeCopy<Counted>, nullptr), E_POINTER);
    EXPECT_EQ(Counted::alive, 0);
    Counted kept;
    // Without a deleter the copy is refused and left alone (it lives on the stack), and the out
    // pointer stays null.
    EXPECT_EQ(manager->CreateCopyWrapper(u"QString", &kept, nullptr, &untouched), E_INVALIDARG);
    EXPECT_EQ(untouched, nullptr);
}

TEST(Manager, NotificatorReceivesTheCopyAndKeepsIt)
{
    ManagerPtr manager = NewManager();
    ATL::CComPtr<CHostDispatchFactory> factory(new CHostDispatchFactory);
    manager->SetNotificator(factory);
    Counted* copy = new Counted;
    ATL::CComPtr<IDispatch> boxed;
    // With a notificator, the copy goes to the host's factory instead of a static box.
    EXPECT_EQ(manager->CreateCopyWrapper(u"QTransform", copy, DeleteNativeCopy<Counted>, &boxed), S_OK);
    ASSERT_EQ(factory->Records().size(), 1u);
    EXPECT_EQ(factory->Records()[0].native, copy);
    boxed.Release();
    // The deleter never ran: the host owns the copy, so the test frees it itself.
    EXPECT_EQ(Counted::alive, 1);  // the host's now
    delete copy;
}

}  // namespace
