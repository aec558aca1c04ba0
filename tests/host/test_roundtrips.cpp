// The host's own objects passed back as object arguments, as a host does with what its factory made: to the
// members of the wrapper library and to the proxy's type descriptions, both libraries loaded as the host
// loads them. The host's objects answer IrkInstanceProxy with the pointer they were made for; their class
// is the host's to answer for.
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/wrappersinterfaces.h"
#include "hostinstanceobject.h"
#include "hostmoduleloader.h"
#include "support/described_calls.h"
#include "support/proxy_test_app.h"

namespace test_roundtrips {

// The wrapper library as the host loads it, with a manager that boxes results itself and one that hands them
// to the host's factory.
struct WrappersHost {
    WrappersHost()
    {
        EXPECT_TRUE(loader.Load(RK_WRAPPERS_LIBRARY)) << loader.Error();
        staticManager = NewManager();
        notifiedManager = NewManager();
        ATL::CComQIPtr<IrkQtDispatchNotificator> notificator(notifiedManager);
        EXPECT_TRUE(notificator && notificator->SetNotificator(factory) == S_OK);
    }
    ~WrappersHost()
    {
        // The host owns what the library handed its factory: the copies that the members made.
        for (const CreateDispatchRecord& record : factory->Records())
            delete static_cast<QString*>(record.native);
    }

    ATL::CComPtr<IWrappersManager> NewManager()
    {
        ATL::CComPtr<IUnknown> unknown, manager;
        EXPECT_EQ(loader.GetModuleIntf(&unknown), S_OK);
        ATL::CComQIPtr<IWrappersModule> module(unknown);
        EXPECT_TRUE(module && module->CreateWrappersManager(&manager) == S_OK);
        return ATL::CComQIPtr<IWrappersManager>(manager);
    }

    CHostModuleLoader loader;
    ATL::CComPtr<CHostDispatchFactory> factory{new CHostDispatchFactory};
    ATL::CComPtr<IWrappersManager> staticManager;
    ATL::CComPtr<IWrappersManager> notifiedManager;
};

ATL::CComPtr<IDispatch> Box(IWrappersManager* manager, const char16_t* name, void* object)
{
    ATL::CComPtr<IDispatch> box;
    EXPECT_EQ(manager->CreateStaticWrapper(name, object, &box), S_OK);
    return box;
}

// An object of the host's own over a native pointer, as its factory makes one.
ATL::CComPtr<CHostInstanceObject> HostObject(void* native)
{
    return ATL::CComPtr<CHostInstanceObject>(CHostInstanceObject::MadeByFactory(native, 0));
}

ATL::CComVariant Dispatch(IDispatch* object) { return ATL::CComVariant(object); }

// A member of a box called by name with no argument or one, as a host calls it: the member's own HRESULT.
HRESULT CallMember(IDispatch* box, const char16_t* name, std::vector<VARIANT> arguments, VARIANT* result)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = box->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(hr))
        return hr;
    DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
    EXCEPINFO error{};
    hr = box->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &parameters, result, &error, nullptr);
    SysFreeString(error.bstrSource);
    SysFreeString(error.bstrDescription);
    SysFreeString(error.bstrHelpFile);
    return hr == DISP_E_EXCEPTION ? error.scode : hr;
}

std::string PointText(const QPoint& point)
{
    return "(" + std::to_string(point.x()) + "," + std::to_string(point.y()) + ")";
}

struct Outcome {
    HRESULT hr;
    std::string seen;
};

TEST(HostObjectRoundTrips, TheHostsObjectsAreTakenAsArgumentsOnBothRoads)
{
    WrappersHost wrappers;
    std::unique_ptr<QStackedWidget> stack;
    QWidget* secondPage = nullptr;
    QLineEdit* source = nullptr;
    QLineEdit* target = nullptr;
    QLabel* label = nullptr;
    RunOnGuiThread([&] {
        stack = std::make_unique<QStackedWidget>();
        stack->addWidget(new QWidget);
        secondPage = new QWidget;
        stack->addWidget(secondPage);
        source = new QLineEdit(QStringLiteral("read me"), stack.get());
        target = new QLineEdit(stack.get());
        label = new QLabel(stack.get());
    });
    // Values and objects of the host thread's own, which the wrapper members may touch from there.
    QPoint point(10, 20);
    QAction action(QStringLiteral("action"), nullptr);
    QActionGroup group(nullptr);
    QString text(QStringLiteral("abc"));

    struct RoundTrip {
        const char* what;
        std::function<Outcome()> run;
        Outcome expected;
    };
    const RoundTrip rows[] = {
        {"a host object as a value argument of a wrapper member",
         [&] {
             QPoint onePointTwo(1, 2);
             ATL::CComVariant result;
             const HRESULT hr = CallMember(Box(wrappers.staticManager, u"QPoint", &point),
                                           u"QPoint_operator_PLUS_ASSIGMENT", {Dispatch(HostObject(&onePointTwo))},
                                           &result);
             return Outcome{hr, PointText(point)};
         },
         {S_OK, "(11,22)"}},
        {"a host object as a pointer argument of a wrapper member",
         [&] {
             ATL::CComVariant result;
             const HRESULT hr = CallMember(Box(wrappers.staticManager, u"QAction", &action),
                                           u"QAction_setActionGroup", {Dispatch(HostObject(&group))}, &result);
             return Outcome{hr, action.actionGroup() == &group ? "in the group" : "in none"};
         },
         {S_OK, "in the group"}},
        {"a host object over nothing as a pointer argument of a wrapper member: a null pointer",
         [&] {
             ATL::CComVariant result;
             const HRESULT hr = CallMember(Box(wrappers.staticManager, u"QAction", &action),
                                           u"QAction_setActionGroup", {Dispatch(HostObject(nullptr))}, &result);
             return Outcome{hr, action.actionGroup() == nullptr ? "in none" : "in a group"};
         },
         {S_OK, "in none"}},
        {"a host object over nothing as a value argument of a wrapper member",
         [&] {
             ATL::CComVariant result;
             const HRESULT hr = CallMember(Box(wrappers.staticManager, u"QPoint", &point),
                                           u"QPoint_operator_PLUS_ASSIGMENT", {Dispatch(HostObject(nullptr))},
                                           &result);
             return Outcome{hr, PointText(point)};
         },
         {E_POINTER, "(11,22)"}},
        {"a host object whose GetInstance fails, as an argument of a wrapper member",
         [&] {
             QPoint onePointTwo(1, 2);
             ATL::CComPtr<CHostInstanceObject> failing = HostObject(&onePointTwo);
             failing->FailGetInstance(E_ACCESSDENIED);
             ATL::CComVariant result;
             const HRESULT hr = CallMember(Box(wrappers.staticManager, u"QPoint", &point),
                                           u"QPoint_operator_PLUS_ASSIGMENT", {Dispatch(failing)}, &result);
             return Outcome{hr, PointText(point)};
         },
         {E_ACCESSDENIED, "(11,22)"}},
        {"a member's result, made by the host's factory, as the argument of another member",
         [&] {
             ATL::CComPtr<IDispatch> box = Box(wrappers.notifiedManager, u"QString", &text);
             ATL::CComVariant upper, appended;
             HRESULT hr = CallMember(box, u"QString_toUpper", {}, &upper);
             if (SUCCEEDED(hr))
                 hr = CallMember(box, u"QString_append_5", {upper}, &appended);
             return Outcome{hr, text.toStdString()};
         },
         {S_OK, "abcABC"}},
        {"a property value read through a type description, written to another widget",
         [&] {
             ATL::CComVariant value;
             HRESULT hr = CallDescribedOnGuiThread(source, u"text", DISPATCH_PROPERTYGET, nullptr, 0, &value);
             if (FAILED(hr))
                 return Outcome{hr, {}};
             std::unique_ptr<QString> read(static_cast<QString*>(ProxySession().Factory()->Records().back().native));
             hr = CallDescribedOnGuiThread(target, u"text", DISPATCH_PROPERTYPUT, &value, 1, nullptr);
             return Outcome{hr, CallOnGuiThread([&] { return target->text(); }).toStdString()};
         },
         {S_OK, "read me"}},
        {"a host object over a value as a method argument of a type description",
         [&] {
             QString shown(QStringLiteral("set by the host"));
             ATL::CComVariant argument = Dispatch(HostObject(&shown));
             ATL::CComVariant result;
             const HRESULT hr = CallDescribedOnGuiThread(label, u"setText", DISPATCH_METHOD, &argument, 1, &result);
             return Outcome{hr, CallOnGuiThread([&] { return label->text(); }).toStdString()};
         },
         {S_OK, "set by the host"}},
        {"a host object over a pointer as a method argument of a type description",
         [&] {
             // A pointer travels as the proxy hands it to the host's factory: in a slot that holds it.
             QWidget* slot = secondPage;
             ATL::CComVariant argument = Dispatch(HostObject(&slot));
             ATL::CComVariant result;
             const HRESULT hr =
                 CallDescribedOnGuiThread(stack.get(), u"setCurrentWidget", DISPATCH_METHOD, &argument, 1, &result);
             return Outcome{hr, std::to_string(CallOnGuiThread([&] { return stack->currentIndex(); }))};
         },
         {S_OK, "1"}},
        {"a box of the wrapper library over a widget as a pointer argument of a type description",
         [&] {
             // The box holds the widget itself, as every box of the library holds its object.
             RunOnGuiThread([&] { stack->setCurrentIndex(0); });
             ATL::CComVariant argument = Dispatch(Box(wrappers.staticManager, u"QWidget", secondPage));
             ATL::CComVariant result;
             const HRESULT hr =
                 CallDescribedOnGuiThread(stack.get(), u"setCurrentWidget", DISPATCH_METHOD, &argument, 1, &result);
             return Outcome{hr, std::to_string(CallOnGuiThread([&] { return stack->currentIndex(); }))};
         },
         {S_OK, "1"}},
    };
    for (const RoundTrip& row : rows) {
        const Outcome outcome = row.run();
        EXPECT_EQ(outcome.hr, row.expected.hr) << row.what;
        EXPECT_EQ(outcome.seen, row.expected.seen) << row.what;
    }
    action.setActionGroup(nullptr);
    RunOnGuiThread([&] { stack.reset(); });
}

}  // namespace test_roundtrips
