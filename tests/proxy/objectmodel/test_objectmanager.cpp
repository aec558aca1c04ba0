// The objects manager as the host sees it (through the loaded library) and, where its process-wide
// lifetime is the point, through the code the test links: identity, the aggregated helpers,
// initialisation, shutdown, the objects helper and the object controllers.
#include <chrono>
#include <memory>
#include <thread>

#include <QPushButton>

#include "atl/atlbase.h"
#include "events/rkqtevents.h"
#include "support/gui_blocker.h"
#include "helpers/rkqthelperinterfaces.h"
#include "hostdispatchfactory.h"
#include "hostinstanceobject.h"
#include "module/rkqtproxymodule.h"
#include "objectmodel/objectmanager.h"
#include "oleauto.h"
#include "support/proxy_test_app.h"

namespace test_objectmanager {

using ATL::CComPtr;

template <class I>
CComPtr<I> Query(IUnknown* object)
{
    CComPtr<I> result;
    object->QueryInterface(__uuidof(I), reinterpret_cast<void**>(&result));
    return result;
}

// COM's identity rule: querying IUnknown gives one pointer per object, so comparing these results
// tells whether two interfaces belong to one object or to separate ones.
CComPtr<IUnknown> Identity(IUnknown* object) { return Query<IUnknown>(object); }

// Only the HRESULT matters here; any interface obtained is held by the local CComPtr and released
// when it leaves scope.
HRESULT QueryResult(IUnknown* object, REFIID iid)
{
    CComPtr<IUnknown> result;
    return object->QueryInterface(iid, reinterpret_cast<void**>(&result));
}

// A null BSTR reads as "(null)", so an expectation can tell a missing string apart from any text
// the call returned.
std::string Text(BSTR text) { return text == nullptr ? "(null)" : QString::fromUtf16(text).toStdString(); }

// A host object without IDispatchFactory.
class CBareHost : public CHostObject<IUnknown> {};

// Each helper IID with the shared interfaces its object answers besides its own.
struct HelperRow {
    // Shown by SCOPED_TRACE, so a failing row names its helper.
    const char* name;
    IID iid;
    // Interfaces the helper object must also answer; with an empty list only its own IID is
    // checked.
    std::vector<IID> shared;
};

// The table is built once, on the first call; the local IIDs only feed that first initialisation,
// and every later call returns the same vector.
const std::vector<HelperRow>& HelperRows()
{
    const IID rect = __uuidof(IrkQtRectProviderHelper), port = __uuidof(IrkQtViewPortProviderHelper),
              items = __uuidof(IrkQtBaseItemsWidgetHelper), spin = __uuidof(IrkQtBaseSpinBoxHelper);
    static const std::vector<HelperRow> rows = {
        {"Control", __uuidof(IrkQtControlHelper), {}},
        {"CheckBox", __uuidof(IrkQtCheckBoxHelper), {rect}},
        {"CalendarWidget", __uuidof(IrkQtCalendarWidgetHelper), {port}},
        {"LineEdit", __uuidof(IrkQtLineEditHelper), {}},
        {"ListWidget", __uuidof(IrkQtListWidgetHelper), {__uuidof(IrkQtListViewHelper), items, port}},
        {"TableWidget", __uuidof(IrkQtTableWidgetHelper), {__uuidof(IrkQtTableViewHelper), items, port}},
        {"TreeWidget", __uuidof(IrkQtTreeWidgetHelper), {__uuidof(IrkQtTreeViewHelper), items, port}},
        {"ScrollArea", __uuidof(IrkQtScrollAreaHelper), {}},
        {"Menu", __uuidof(IrkQtMenuHelper), {}},
        {"MenuBar", __uuidof(IrkQtMenuBarHelper), {port, __uuidof(IrkQtMenuHelper)}},
        {"ComboBox", __uuidof(IrkQtComboBoxHelper), {port, items}},
        {"ToolButton", __uuidof(IrkQtToolButtonHelper), {}},
        {"TabWidget", __uuidof(IrkQtTabWidgetHelper), {port}},
        {"SpinBox", __uuidof(IrkQtSpinBoxHelper), {spin}},
        {"DoubleSpinBox", __uuidof(IrkQtDoubleSpinBoxHelper), {spin}},
        {"DateTimeEdit", __uuidof(IrkQtDateTimeEditHelper), {spin, port}},
        {"TextEdit", __uuidof(IrkQtTextEditHelper), {}},
        {"RadioButton", __uuidof(IrkQtRadioButtonHelper), {rect}},
    };
    return rows;
}

// ---- Identity and the aggregated helpers -----------------------------------------------------------

TEST(ObjectsManager, AnswersItsThreeInterfacesUnderOneIdentity)
{
    // The objects interface, the objects helper and the widgets interface must all report one
    // IUnknown, and that IUnknown is the IrkQtObjectsManager pointer itself.
    IUnknown* manager = ProxySession().Manager();
    const CComPtr<IUnknown> identity = Identity(manager);
    EXPECT_EQ(identity.p, static_cast<IUnknown*>(ProxySession().Objects()));
    EXPECT_EQ(Identity(ProxySession().ObjectsHelper()), identity);
    EXPECT_EQ(Identity(ProxySession().Widgets()), identity);

    // The module interface hands out the same manager every time.
    CComPtr<IUnknown> moduleIntf, again;
    // A second loader over the built library reaches the same manager through the module
    // interface, so the manager is not made once per loader.
    CHostModuleLoader loader;
    ASSERT_TRUE(loader.Load(CHostProxySession::BuiltLibrary())) << loader.Error();
    ASSERT_EQ(loader.GetModuleIntf(&moduleIntf), S_OK);
    ATL::CComQIPtr<IrkQtProxyModule> module(moduleIntf);
    ASSERT_TRUE(module);
    ASSERT_EQ(module->GetObjectsManager(&again), S_OK);
    EXPECT_EQ(Identity(again), identity);
}

// The notifier is a separate COM object: it answers its own internal interface but not the
// manager's, and repeated queries on the manager return the same notifier pointer.
TEST(ObjectsManager, AnswersTheEventsNotifierUnderItsOwnIdentity)
{
    IUnknown* manager = ProxySession().Manager();
    const CComPtr<IrkQtEventsNotifier> notifier = Query<IrkQtEventsNotifier>(manager);
    ASSERT_TRUE(notifier);
    EXPECT_NE(Identity(notifier), Identity(manager));
    EXPECT_EQ(QueryResult(notifier, __uuidof(IrkQtObjectsManager)), E_NOINTERFACE);
    EXPECT_EQ(QueryResult(notifier, __uuidof(IrkQtEventsNotifierInternal)), S_OK);
    EXPECT_EQ(Query<IrkQtEventsNotifier>(manager), notifier);  // one notifier per manager
}

TEST(ObjectsManager, EveryHelperIsReachableWithItsSharedInterfaces)
{
    IUnknown* manager = ProxySession().Manager();
    // For each row the manager hands the helper out, yet the helper is its own object and never
    // leads back to the manager's interfaces.
    for (const HelperRow& row : HelperRows()) {
        SCOPED_TRACE(row.name);
        CComPtr<IUnknown> helper;
        ASSERT_EQ(manager->QueryInterface(row.iid, reinterpret_cast<void**>(&helper)), S_OK);
        // Its own identity: it answers its own IID with the same pointer, but none of the manager's.
        CComPtr<IUnknown> again;
        // Asking the helper again for its own IID returns the same pointer, so a query on a helper
        // does not build a new object.
        ASSERT_EQ(helper->QueryInterface(row.iid, reinterpret_cast<void**>(&again)), S_OK);
        EXPECT_EQ(again, helper);
        EXPECT_NE(Identity(helper), Identity(manager));
        EXPECT_EQ(QueryResult(helper, __uuidof(IrkQtObjectsManager)), E_NOINTERFACE);
        for (const IID& shared : row.shared)
            EXPECT_EQ(QueryResult(helper, shared), S_OK) << rk::GuidToString(shared);
    }
    // The shared interfaces belong to the helper objects, not to the manager.
    for (const IID& shared : {__uuidof(IrkQtListViewHelper), __uuidof(IrkQtViewPortProviderHelper),
                              __uuidof(IrkQtBaseItemsWidgetHelper), __uuidof(IrkQtRectProviderHelper)})
        EXPECT_EQ(QueryResult(manager, shared), E_NOINTERFACE) << rk::GuidToString(shared);
}

// The menu-bar helper answers IrkQtMenuHelper from its own identity instead of handing back the
// manager's menu helper, so the two menu interfaces belong to different objects.
TEST(ObjectsManager, MenuBarHelperAnswersTheMenuInterfaceItself)
{
    IUnknown* manager = ProxySession().Manager();
    const CComPtr<IrkQtMenuHelper> menu = Query<IrkQtMenuHelper>(manager);
    const CComPtr<IrkQtMenuBarHelper> bar = Query<IrkQtMenuBarHelper>(manager);
    ASSERT_TRUE(menu && bar);
    const CComPtr<IrkQtMenuHelper> barMenu = Query<IrkQtMenuHelper>(bar);
    ASSERT_TRUE(barMenu);
    EXPECT_NE(Identity(barMenu), Identity(menu));
    EXPECT_EQ(Identity(barMenu), Identity(bar));
}

// The session's manager is initialised: a later Initialize answers S_OK for any object, a factory or not,
// keeps no reference to it, and results still go to the first factory. Only a null object is refused.
TEST(ObjectsManager, ASecondInitializeKeepsTheFirstFactory)
{
    CComPtr<CHostDispatchFactory> other(new CHostDispatchFactory);
    CComPtr<IUnknown> bare(new CBareHost);
    // AddRef then Release returns the count as it stood before; an object held by one CComPtr goes
    // to 2 and back to 1. Equal counts before and after show that no reference was kept.
    const auto references = [](IUnknown* object) {
        object->AddRef();
        return object->Release();
    };
    const ULONG otherReferences = references(other), bareReferences = references(bare);
    IrkQtObjectsManager* objects = ProxySession().Objects();
    EXPECT_EQ(objects->Initialize(static_cast<IDispatchFactory*>(other)), S_OK);
    EXPECT_EQ(objects->Initialize(bare), S_OK);
    EXPECT_EQ(objects->Initialize(nullptr), E_POINTER);
    EXPECT_EQ(references(other), otherReferences);
    EXPECT_EQ(references(bare), bareReferences);

    QObject object;
    object.setObjectName(QStringLiteral("named"));
    CComPtr<ITypeInfo> typeInfo;
    // The description's Invoke boxes its results through a factory, and the property get below
    // shows which factory that is.
    ASSERT_EQ(objects->GetObjectTypeInfo(&object, &typeInfo), S_OK);
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"objectName")};
    DISPID id = DISPID_UNKNOWN;
    ASSERT_EQ(typeInfo->GetIDsOfNames(names, 1, &id), S_OK);
    // The instance object gives Invoke the QObject to read; the description reaches the object
    // only through it.
    CComPtr<IDispatch> instance(new CHostInstanceObject(&object, 0));
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // Counting the session factory's records first keeps the check right, whatever earlier tests
    // already boxed.
    const size_t boxed = ProxySession().Factory()->Records().size();
    ATL::CComVariant name;
    ASSERT_EQ(typeInfo->Invoke(instance, id, DISPATCH_PROPERTYGET, &none, &name, nullptr, nullptr), S_OK);
    // A QString result comes back boxed as a dispatch object, not as a BSTR.
    EXPECT_EQ(name.vt, VT_DISPATCH);
    EXPECT_EQ(other->Records().size(), 0u);
    ASSERT_EQ(ProxySession().Factory()->Records().size(), boxed + 1);
    // The record's native pointer is the heap QString behind the box; the unique_ptr takes it so
    // that it is freed.
    std::unique_ptr<QString> read(static_cast<QString*>(ProxySession().Factory()->Records().back().native));
    EXPECT_EQ(*read, QStringLiteral("named"));
}

// ---- Initialisation and shutdown (the linked code's own manager) ----------------------------------

TEST(ObjectsManagerLifetime, InitializeSucceedsOnlyWithAFactoryAndCanBeRetried)
{
    CComPtr<IUnknown> unknown;
    ASSERT_EQ(GetObjectsManager(&unknown), S_OK);
    // This is the linked code's own manager, not the session's. The cast to the concrete class
    // reaches members called directly on it and holds only while `unknown` keeps the object alive.
    auto* manager = static_cast<CrkQtBaseObjectManager*>(Query<IrkQtObjectsManager>(unknown).p);
    QObject object;
    // A non-null starting value, so the expectation below can see the call write null on failure.
    ITypeInfo* typeInfo = reinterpret_cast<ITypeInfo*>(1);

    // Before any Initialize the manager has nothing to describe objects with, and it refuses with
    // E_UNEXPECTED.
    EXPECT_EQ(manager->GetObjectTypeInfo(&object, &typeInfo), E_UNEXPECTED);
    EXPECT_EQ(typeInfo, nullptr);
    EXPECT_EQ(manager->Initialize(nullptr), E_POINTER);
    CComPtr<IUnknown> bare(new CBareHost);
    // An object without IDispatchFactory is refused with E_NOINTERFACE. The checks after it show
    // that the manager is still uninitialised, so a later Initialize can succeed.
    EXPECT_EQ(manager->Initialize(bare), E_NOINTERFACE);
    // A failed start leaves nothing behind that could be mistaken for a working one.
    EXPECT_EQ(manager->GetObjectTypeInfo(&object, &typeInfo), E_UNEXPECTED);
    CComPtr<IDispatchFactory> factory;
    EXPECT_EQ(manager->GetObjectFactory(&factory), E_UNEXPECTED);
    rkInprocHook::CStubManager* stubs = nullptr;
    EXPECT_EQ(manager->GetStubManager(&stubs), E_UNEXPECTED);

    CComPtr<CHostDispatchFactory> host(new CHostDispatchFactory);
    EXPECT_EQ(manager->Initialize(static_cast<IDispatchFactory*>(host)), S_OK);
    CComPtr<CHostDispatchFactory> other(new CHostDispatchFactory);
    // A second Initialize on a started manager answers S_OK but keeps the first factory.
    EXPECT_EQ(manager->Initialize(static_cast<IDispatchFactory*>(other)), S_OK);
    ASSERT_EQ(manager->GetObjectFactory(&factory), S_OK);
    EXPECT_EQ(factory.p, static_cast<IDispatchFactory*>(host));  // the first host's factory stays
    // The stub manager comes back with a reference that the caller must release.
    ASSERT_EQ(manager->GetStubManager(&stubs), S_OK);
    EXPECT_NE(stubs, nullptr);
    stubs->Release();
    ASSERT_EQ(manager->GetObjectTypeInfo(&object, &typeInfo), S_OK);
    ASSERT_NE(typeInfo, nullptr);
    typeInfo->Release();

    // After shutdown the same object refuses again, as it did before Initialize, though the test
    // still holds it through `unknown`.
    ShutdownObjectsManager();
    EXPECT_EQ(manager->GetObjectTypeInfo(&object, &typeInfo), E_UNEXPECTED);
}

TEST(ObjectsManagerLifetime, AfterShutdownTheNextCallMakesANewManager)
{
    CComPtr<IUnknown> first, same;
    // Before shutdown, every call returns the one manager.
    ASSERT_EQ(GetObjectsManager(&first), S_OK);
    ASSERT_EQ(GetObjectsManager(&same), S_OK);
    EXPECT_EQ(first, same);

    ShutdownObjectsManager();
    // The old object lives on for its holders, without its members.
    EXPECT_EQ(QueryResult(first, __uuidof(IrkQtCheckBoxHelper)), E_NOINTERFACE);
    EXPECT_EQ(QueryResult(first, __uuidof(IrkQtEventsNotifier)), E_NOINTERFACE);
    // IrkQtWidgetsHelper is still answered after shutdown, unlike the helper and notifier
    // interfaces above.
    EXPECT_EQ(QueryResult(first, __uuidof(IrkQtWidgetsHelper)), S_OK);

    CComPtr<IUnknown> second;
    // A call after shutdown builds a new manager, with its helpers back in place.
    ASSERT_EQ(GetObjectsManager(&second), S_OK);
    EXPECT_NE(second, first);
    EXPECT_EQ(QueryResult(second, __uuidof(IrkQtCheckBoxHelper)), S_OK);
    // Ends the second manager as well, so this test leaves no manager of its own behind.
    ShutdownObjectsManager();
}

// A description lends the manager's factory for every boxed result, without the manager's lock. A call
// that comes while the manager shuts down boxes nothing, and the factory stays alive until the manager,
// which the description holds, goes.
TEST(ObjectsManagerLifetime, ADescriptionCalledDuringShutdownBoxesNothingAndTheFactoryOutlivesIt)
{
    CComPtr<IUnknown> unknown;
    ASSERT_EQ(GetObjectsManager(&unknown), S_OK);
    auto* manager = static_cast<CrkQtBaseObjectManager*>(Query<IrkQtObjectsManager>(unknown).p);
    // A fresh factory of the test's own, so its records start at zero and every boxed result below
    // can be counted exactly.
    CComPtr<CHostDispatchFactory> factory(new CHostDispatchFactory);
    ASSERT_EQ(manager->Initialize(static_cast<IDispatchFactory*>(factory)), S_OK);
    // Reads the factory's current reference count through AddRef then Release, as in
    // ASecondInitializeKeepsTheFirstFactory.
    const auto references = [&] {
        factory->AddRef();
        return factory->Release();
    };

    QObject object;
    object.setObjectName(QStringLiteral("named"));
    CComPtr<ITypeInfo> typeInfo;
    ASSERT_EQ(manager->GetObjectTypeInfo(&object, &typeInfo), S_OK);
    CComPtr<IDispatch> instance(new CHostInstanceObject(&object, 0));
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"objectName")};
    DISPID id = DISPID_UNKNOWN;
    ASSERT_EQ(typeInfo->GetIDsOfNames(names, 1, &id), S_OK);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    ATL::CComVariant before;
    // One read before shutdown boxes the name through the test's factory, leaving exactly one
    // record.
    ASSERT_EQ(typeInfo->Invoke(instance, id, DISPATCH_PROPERTYGET, &none, &before, nullptr, nullptr), S_OK);
    ASSERT_EQ(before.vt, VT_DISPATCH);
    ASSERT_EQ(factory->Records().size(), 1u);
    EXPECT_EQ(*static_cast<QString*>(factory->Records()[0].native), QStringLiteral("named"));
    delete static_cast<QString*>(factory->Records()[0].native);  // the host's box does not own it

    // The host reads again once the shutdown has begun, then lets the description go, which ends the
    // shutdown's wait for it.
    ATL::CComVariant during(3);
    HRESULT duringResult = S_OK;
    // The thread polls until BorrowObjectFactory returns null, which happens once shutdown has
    // begun. Meanwhile this thread stays inside ShutdownObjectsManager until the description is
    // released.
    std::thread host([&] {
        // The deadline bounds the polling: after ten seconds the thread calls anyway, and the
        // expectations report the failure instead of the test hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (manager->BorrowObjectFactory() != nullptr && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        duringResult = typeInfo->Invoke(instance, id, DISPATCH_PROPERTYGET, &none, &during, nullptr, nullptr);
        typeInfo.Release();
    });
    ShutdownObjectsManager();
    // The join has to come after ShutdownObjectsManager: the thread polls until shutdown begins,
    // so a join placed before it would wait out the whole ten-second deadline.
    host.join();
    EXPECT_EQ(duringResult, E_UNEXPECTED);
    EXPECT_EQ(during, ATL::CComVariant(3));
    EXPECT_EQ(factory->Records().size(), 1u);

    // The shut-down manager still holds the factory. Releasing `unknown` lets the manager go, and
    // with it that reference, so the count falls by one, for example from 2 to 1 with the test's
    // CComPtr left.
    const ULONG whileTheManagerLives = references();
    unknown.Release();
    EXPECT_EQ(references(), whileTheManagerLives - 1);
}

// ---- The objects helper ------------------------------------------------------------------------------

TEST(ObjectsHelper, IdentifiesObjects)
{
    // A plain QObject is made on this thread, and a named button is made on the GUI thread, since
    // widgets belong to that thread.
    IrkQtObjectsHelper* helper = ProxySession().ObjectsHelper();
    QObject plain;
    QPushButton* button = CallOnGuiThread([] {
        auto* created = new QPushButton;
        created->setObjectName(QStringLiteral("okButton"));
        return created;
    });

    struct NameRow {
        QObject* object;
        const char* objectName;
        const char* className;
    } rows[] = {{&plain, "(null)", "QObject"}, {button, "okButton", "QPushButton"}};
    // An unnamed object's name comes back as a null BSTR, which Text shows as "(null)".
    for (const NameRow& row : rows) {
        ATL::CComBSTR name, className;
        EXPECT_EQ(helper->GetObjectName(row.object, &name), S_OK);
        EXPECT_EQ(helper->GetClassName(row.object, &className), S_OK);
        EXPECT_EQ(Text(name), row.objectName);
        EXPECT_EQ(Text(className), row.className);
    }
    // IsObject and IsWidget return a 16-bit flag, 0 for no and kRkTrue16 for yes; a null pointer
    // is not an object.
    EXPECT_EQ(helper->IsObject(nullptr), 0);
    EXPECT_EQ(helper->IsObject(&plain), kRkTrue16);
    EXPECT_EQ(helper->IsWidget(&plain), 0);
    EXPECT_EQ(helper->IsWidget(button), kRkTrue16);

    const QMetaObject* meta = nullptr;
    // GetMetaObject returns the class's static meta-object, and the next call reads its class
    // name.
    EXPECT_EQ(helper->GetMetaObject(button, &meta), S_OK);
    EXPECT_EQ(meta, &QPushButton::staticMetaObject);
    ATL::CComBSTR metaName;
    EXPECT_EQ(helper->GetMetaObjectClassName(meta, &metaName), S_OK);
    EXPECT_EQ(Text(metaName), "QPushButton");

    void* stored = button;
    void* read = nullptr;
    // ReadPointer loads the pointer stored at the given address. With a null address it fails with
    // E_INVALIDARG and still clears the output, which held the button from the call before.
    EXPECT_EQ(helper->ReadPointer(&stored, &read), S_OK);
    EXPECT_EQ(read, stored);
    EXPECT_EQ(helper->ReadPointer(nullptr, &read), E_INVALIDARG);
    EXPECT_EQ(read, nullptr);
    // The button is deleted on the GUI thread that created it.
    RunOnGuiThread([button] { delete button; });
}

TEST(ObjectsHelper, StringToBSTRStopsAtTheFirstNul)
{
    // Four characters with a NUL in the middle: the QString's length counts all four, yet the BSTR
    // ends at the NUL.
    const QChar units[] = {QChar('a'), QChar('b'), QChar(0), QChar('c')};
    const QString text(units, 4), empty;
    ATL::CComBSTR result, none;
    EXPECT_EQ(ProxySession().ObjectsHelper()->StringToBSTR(&text, &result), S_OK);
    EXPECT_EQ(Text(result), "ab");
    // An empty QString gives a null BSTR together with S_OK, not an error.
    EXPECT_EQ(ProxySession().ObjectsHelper()->StringToBSTR(&empty, &none), S_OK);
    EXPECT_EQ(none.m_str, nullptr);
}

// ---- Object controllers ------------------------------------------------------------------------------

CComPtr<IrkQtObjectController> NewController(QObject* object)
{
    // These controllers come from the objects helper, not from CreateListenerController; a null
    // result lets the caller's ASSERT stop the test.
    CComPtr<IUnknown> unknown;
    EXPECT_EQ(ProxySession().ObjectsHelper()->GetObjectController(object, &unknown), S_OK);
    return unknown ? Query<IrkQtObjectController>(unknown) : nullptr;
}

TEST(ObjectController, ReportsTheObjectAliveUntilItIsDeleted)
{
    QPushButton* button = CallOnGuiThread([] {
        auto* created = new QPushButton(QStringLiteral("doomed"));
        created->show();
        return created;
    });
    // Each request makes a new controller, even for the same object, and unlike a listener
    // controller this one does not answer IrkQtEventsNotifierInternal.
    CComPtr<IrkQtObjectController> first = NewController(button), second = NewController(button);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(QueryResult(first, __uuidof(IrkQtEventsNotifierInternal)), E_NOINTERFACE);
    // VARIANT_TRUE is -1 in a 16-bit VARIANT_BOOL; the cast compares its bits as 0xFFFF.
    EXPECT_EQ(static_cast<uint16_t>(first->IsAlive()), 0xFFFFu);

    // The deletion runs on the GUI thread, and by the time RunOnGuiThread returns both controllers
    // already report the object gone.
    RunOnGuiThread([button] { delete button; });
    EXPECT_EQ(first->IsAlive(), VARIANT_FALSE);
    EXPECT_EQ(second->IsAlive(), VARIANT_FALSE);
}

TEST(ObjectController, ReleasedOnTheHostThreadWithoutTheGuiThread)
{
    QPushButton* button = CallOnGuiThread([] {
        auto* created = new QPushButton(QStringLiteral("kept"));
        created->show();
        return created;
    });
    CComPtr<IrkQtObjectController> controller = NewController(button);
    ASSERT_TRUE(controller);
    {
        // The GUI thread is kept busy only for this scope; the button is deleted after the scope
        // ends.
        CGuiThreadBlocker busy;
        const auto start = std::chrono::steady_clock::now();
        controller.Release();
        // The GUI thread is held, so a release that needed it would wait for the executor's limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    }
    // The object outlives its controller untouched, and deleting it later is harmless.
    RunOnGuiThread([button] { delete button; });
    CComPtr<IUnknown> none;
    // A null object is refused with E_INVALIDARG, and the output stays null.
    EXPECT_EQ(ProxySession().ObjectsHelper()->GetObjectController(nullptr, &none), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
