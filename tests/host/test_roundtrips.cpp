// The host's own objects passed back as object arguments, as a host does with what its factory made: to the
// members of the wrapper library and to the proxy's type descriptions, both libraries loaded as the host
// loads them. The host's objects answer IrkInstanceProxy with the pointer they were made for; their class
// is the host's to answer for. And the host's roads through both libraries: a notificator's copies told from
// its pointers; around a plain view, its rows and texts, its kind and hidden columns, scrolling it to a row;
// and closing a menu or a combo box's list.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/wrappersinterfaces.h"
#include "hostinstanceobject.h"
#include "hostmoduleloader.h"
#include "hostobject.h"
#include "support/described_calls.h"
#include "support/helper_test.h"
#include "winuser.h"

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

// The type descriptions a host walks to find a member's name: a description and the superclasses' it
// implements, or a box's wrappers, base class first.
std::vector<ATL::CComPtr<ITypeInfo>> DescriptionChain(ITypeInfo* info)
{
    std::vector<ATL::CComPtr<ITypeInfo>> chain;
    for (ATL::CComPtr<ITypeInfo> at = info; at;) {
        chain.push_back(at);
        HREFTYPE base = 0;
        ATL::CComPtr<ITypeInfo> next;
        if (SUCCEEDED(at->GetRefTypeOfImplType(0, &base)))
            at->GetRefTypeInfo(base, &next);
        at = next;
    }
    return chain;
}

std::vector<ATL::CComPtr<ITypeInfo>> BoxChain(IDispatch* box)
{
    std::vector<ATL::CComPtr<ITypeInfo>> chain;
    UINT count = 0;
    EXPECT_EQ(box->GetTypeInfoCount(&count), S_OK);
    for (UINT i = 0; i < count; ++i) {
        ATL::CComPtr<ITypeInfo> info;
        EXPECT_EQ(box->GetTypeInfo(i, 0, &info), S_OK);
        chain.push_back(info);
    }
    return chain;
}

// The name itself, or an overload's: the name, "_" and a number.
bool IsFormOf(std::u16string_view name, std::u16string_view stem)
{
    if (name.substr(0, stem.size()) != stem)
        return false;
    const std::u16string_view suffix = name.substr(stem.size());
    return suffix.empty() || (suffix.size() > 1 && suffix[0] == u'_' &&
                              suffix.find_first_not_of(u"0123456789", 1) == std::u16string_view::npos);
}

// The name of the member called `stem` (or an overload of it, `stem_N`) that takes `arguments` arguments
// from the host: its parameters but the [out, retval] one that carries a box's result. Empty when none.
std::u16string FindMember(const std::vector<ATL::CComPtr<ITypeInfo>>& chain, std::u16string_view stem,
                          UINT arguments)
{
    for (ITypeInfo* info : chain) {
        TYPEATTR* attributes = nullptr;
        if (FAILED(info->GetTypeAttr(&attributes)))
            continue;
        const UINT functions = attributes->cFuncs;
        info->ReleaseTypeAttr(attributes);
        for (UINT i = 0; i < functions; ++i) {
            FUNCDESC* function = nullptr;
            if (FAILED(info->GetFuncDesc(i, &function)))
                continue;
            UINT taken = 0;
            for (SHORT p = 0; p < function->cParams; ++p)
                taken += (function->lprgelemdescParam[p].paramdesc.wParamFlags & PARAMFLAG_FRETVAL) == 0;
            ATL::CComBSTR name;
            info->GetDocumentation(function->memid, &name, nullptr, nullptr, nullptr);
            info->ReleaseFuncDesc(function);
            const std::u16string_view found(name.m_str, name.Length());
            if (taken == arguments && IsFormOf(found, stem))
                return std::u16string(found);
        }
    }
    return {};
}

struct PlainViews {
    std::unique_ptr<QWidget> window;
    QTableView* table;
    QListView* list;  // over the table's model, showing its column 1
};

TEST(HostRoads, ThePlainViewsRowsAndCellTexts)
{
    WrappersHost wrappers;
    PlainViews views{};
    RunOnGuiThread([&] {
        views.window = std::make_unique<QWidget>();
        auto* model = new QStandardItemModel(3, 2, views.window.get());
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                model->setItem(row, column, new QStandardItem(QStringLiteral("r%1c%2").arg(row).arg(column)));
        views.table = new QTableView(views.window.get());
        views.table->setModel(model);
        views.list = new QListView(views.window.get());
        views.list->setModel(model);
        views.list->setModelColumn(1);
        views.list->move(0, 200);
        views.window->show();
    });
    // Neither library hands out a view's model: the host takes the pointer from Qt.
    QObject* model = views.table->model();
    ATL::CComPtr<ITypeInfo> modelInfo;
    ASSERT_EQ(ProxySession().Objects()->GetObjectTypeInfo(model, &modelInfo), S_OK);
    const auto modelChain = DescriptionChain(modelInfo);
    const std::u16string rowCount = FindMember(modelChain, u"rowCount", 0);
    const std::u16string columnCount = FindMember(modelChain, u"columnCount", 0);
    const std::u16string index = FindMember(modelChain, u"index", 2);
    EXPECT_EQ(rowCount, u"rowCount_2");
    EXPECT_EQ(index, u"index_2");
    ATL::CComVariant rows, columns, listColumn;
    EXPECT_EQ(CallDescribed(model, rowCount.c_str(), DISPATCH_METHOD, nullptr, 0, &rows), S_OK);
    EXPECT_EQ(CallDescribed(model, columnCount.c_str(), DISPATCH_METHOD, nullptr, 0, &columns), S_OK);
    EXPECT_EQ(rows, ATL::CComVariant(3, VT_INT));
    EXPECT_EQ(columns, ATL::CComVariant(2, VT_INT));
    // The list view shows the model column that its description's modelColumn property names.
    EXPECT_EQ(CallDescribed(views.list, u"modelColumn", DISPATCH_PROPERTYGET, nullptr, 0, &listColumn), S_OK);
    ASSERT_EQ(listColumn, ATL::CComVariant(1, VT_INT));

    // A cell's text: its index from the model's description, boxed by the wrapper library; the index's data
    // as text, which the proxy turns into a BSTR.
    const auto cellText = [&](int row, int column) {
        ATL::CComVariant position[2] = {row, column}, result;
        EXPECT_EQ(CallDescribed(model, index.c_str(), DISPATCH_METHOD, position, 2, &result), S_OK);
        const CreateDispatchRecord made = ProxySession().Factory()->Records().back();
        EXPECT_EQ(made.typeName, "QModelIndex");
        std::unique_ptr<QModelIndex> cell(static_cast<QModelIndex*>(made.native));  // the host's from now on
        ATL::CComPtr<IDispatch> cellBox = Box(wrappers.staticManager, u"QModelIndex", cell.get());
        // The box's members are called by the names found at run time.
        const std::u16string dataMember = FindMember(BoxChain(cellBox), u"QModelIndex_data", 1);
        EXPECT_EQ(dataMember, u"QModelIndex_data");
        ATL::CComVariant data, asText;
        EXPECT_EQ(CallMember(cellBox, dataMember.c_str(), {ATL::CComVariant(0)}, &data), S_OK);  // Qt::DisplayRole
        if (data.vt != VT_DISPATCH)
            return std::string("(no QVariant)");
        const std::u16string toString = FindMember(BoxChain(data.pdispVal), u"QVariant_toString", 0);
        EXPECT_EQ(toString, u"QVariant_toString");
        EXPECT_EQ(CallMember(data.pdispVal, toString.c_str(), {}, &asText), S_OK);
        ATL::CComQIPtr<IrkInstanceProxy> stringBox(asText.pdispVal);
        void* string = nullptr;
        if (!stringBox || FAILED(stringBox->GetInstance(&string)))
            return std::string("(no QString)");
        BSTR converted = nullptr;
        EXPECT_EQ(ProxySession().ObjectsHelper()->StringToBSTR(static_cast<const QString*>(string), &converted), S_OK);
        return TakeText(converted);
    };
    EXPECT_EQ(cellText(0, 0), "r0c0");
    EXPECT_EQ(cellText(2, 1), "r2c1");
    EXPECT_EQ(cellText(1, listColumn.intVal), "r1c1");
    RunOnGuiThread([&] { views.window.reset(); });
}

// A host's factory that tells the copies it owns from the pointers it does not by the member that the host
// noted before it called: the library hands both over alike, on the calling thread, inside the call.
thread_local std::u16string t_calledMember;

class CMemberNotingFactory : public CHostObject<IDispatchFactory> {
public:
    struct Made {
        std::u16string member;
        void* native;
        std::string call;  // context, name and flags
    };

    HRESULT CreateDispatch(void* native, INT_PTR context, LPCWSTR typeName, VARIANT_BOOL flag1, VARIANT_BOOL flag2,
                           VARIANT_BOOL flag3, IDispatch** result) override
    {
        made.push_back({t_calledMember, native,
                        std::to_string(context) + " " + QString::fromUtf16(typeName).toStdString() + " " +
                            std::to_string(flag1) + " " + std::to_string(flag2) + " " + std::to_string(flag3)});
        *result = HostObject(native).Detach();
        return S_OK;
    }

    std::vector<Made> made;  // written on the host's thread only
};

TEST(HostRoads, ANotificatorsCopiesAreToldFromItsPointersByTheMemberCalled)
{
    WrappersHost wrappers;
    ATL::CComPtr<IWrappersManager> manager = wrappers.NewManager();
    ATL::CComPtr<CMemberNotingFactory> factory(new CMemberNotingFactory);
    ASSERT_EQ(ATL::CComQIPtr<IrkQtDispatchNotificator>(manager)->SetNotificator(factory), S_OK);
    QString text(QStringLiteral("abc"));
    ATL::CComPtr<IDispatch> box = Box(manager, u"QString", &text);
    const struct {
        std::u16string member;  // its row: copy "QChar" or pointer "QChar"
        std::vector<VARIANT> arguments;
        bool copy;
    } rows[] = {{u"QString_at", {ATL::CComVariant(1)}, true}, {u"QString_data", {}, false}};
    for (const auto& row : rows) {
        const std::string what = QString::fromStdU16String(row.member).toStdString();
        t_calledMember = row.member;
        ATL::CComVariant result;
        EXPECT_EQ(CallMember(box, row.member.c_str(), row.arguments, &result), S_OK) << what;
        t_calledMember.clear();
        ASSERT_FALSE(factory->made.empty()) << what;
        const CMemberNotingFactory::Made made = factory->made.back();
        EXPECT_EQ(made.member, row.member) << what;
        EXPECT_EQ(made.call, "0 QChar -1 -1 -1") << what;
        if (row.copy) {
            std::unique_ptr<QChar> copy(static_cast<QChar*>(made.native));  // the host's
            EXPECT_NE(made.native, text.constData() + 1) << what;
            EXPECT_EQ(*copy, QChar(u'b')) << what;
        } else {
            EXPECT_EQ(made.native, text.constData()) << what;  // the string's own characters
        }
    }
    EXPECT_EQ(factory->made.size(), 2u);
}

// A program's own view class: its class name is its own.
class CScoreView : public QTableView {
    Q_OBJECT
};

std::u16string Utf16(const std::string& text) { return QString::fromStdString(text).toStdU16String(); }

// What a host tells a plain view's kind by: the first of the three view classes among the class names of
// its description's chain, the object's own class first.
std::string ViewKind(QObject* view)
{
    ATL::CComPtr<ITypeInfo> info;
    EXPECT_EQ(ProxySession().Objects()->GetObjectTypeInfo(view, &info), S_OK);
    for (ITypeInfo* description : DescriptionChain(info)) {
        BSTR name = nullptr;
        EXPECT_EQ(description->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
        const std::string className = TakeText(name);
        if (className == "QListView" || className == "QTableView" || className == "QTreeView")
            return className;
    }
    return "none";
}

TEST(HostRoads, APlainViewsKindAndItsHiddenColumns)
{
    WrappersHost wrappers;
    std::unique_ptr<QWidget> window;
    struct Row {
        const char* what;
        QAbstractItemView* view;
        std::string kind;
        std::string hiddenColumns;  // one digit a column as the wrapper answers it; empty: not asked
    };
    std::vector<Row> rows;
    RunOnGuiThread([&] {
        window = std::make_unique<QWidget>();
        auto* model = new QStandardItemModel(2, 4, window.get());
        const auto shown = [&](QAbstractItemView* view, std::initializer_list<int> hidden) {
            view->setParent(window.get());
            view->setModel(model);
            for (int column : hidden) {
                if (auto* table = qobject_cast<QTableView*>(view))
                    table->setColumnHidden(column, true);
                else
                    static_cast<QTreeView*>(view)->setColumnHidden(column, true);
            }
            return view;
        };
        rows = {{"a list view", shown(new QListView, {}), "QListView", ""},
                {"a list widget", new QListWidget(window.get()), "QListView", ""},
                {"a table view, columns 1 and 3 hidden", shown(new QTableView, {1, 3}), "QTableView", "0101"},
                {"a program's own table view class, column 0 hidden", shown(new CScoreView, {0}), "QTableView", "1000"},
                {"a tree view, column 2 hidden", shown(new QTreeView, {2}), "QTreeView", "0010"},
                {"a header view, an item view of none of the kinds", new QHeaderView(Qt::Horizontal, window.get()),
                 "none", ""}};
        window->show();
    });
    for (const Row& row : rows) {
        EXPECT_EQ(ViewKind(row.view), row.kind) << row.what;
        if (row.hiddenColumns.empty())
            continue;
        // A box of the kind's class over the view, whatever the view's own class; a bool comes as VT_I4.
        ATL::CComPtr<IDispatch> box = Box(wrappers.staticManager, Utf16(row.kind).c_str(), row.view);
        const std::u16string isColumnHidden = Utf16(row.kind + "_isColumnHidden");
        std::string hidden;
        for (int column = 0; column < 4; ++column) {
            ATL::CComVariant answer;
            EXPECT_EQ(CallMember(box, isColumnHidden.c_str(), {ATL::CComVariant(column)}, &answer), S_OK);
            hidden += answer.vt == VT_I4 ? std::to_string(answer.lVal) : "?";
        }
        EXPECT_EQ(hidden, row.hiddenColumns) << row.what;
    }
    RunOnGuiThread([&] { window.reset(); });
}

// The item at a view's top-left corner: "row,column", with "parent/" before it below a top-level item.
std::string TopLeftItem(QAbstractItemView* view)
{
    return CallOnGuiThread([view] {
        const QModelIndex index = view->indexAt(QPoint(1, 1));
        const std::string parent = index.parent().isValid() ? std::to_string(index.parent().row()) + "/" : "";
        return parent + std::to_string(index.row()) + "," + std::to_string(index.column());
    });
}

TEST(HostRoads, ScrollingAPlainViewBringsARowToTheTop)
{
    WrappersHost wrappers;
    std::unique_ptr<QWidget> window;
    QTableView *table = nullptr, *pixelTable = nullptr;
    QListView *list = nullptr, *pixelList = nullptr;
    QTreeView *tree = nullptr, *pixelTree = nullptr;
    RunOnGuiThread([&] {
        window = std::make_unique<QWidget>();
        auto* model = new QStandardItemModel(100, 20, window.get());
        auto* treeModel = new QStandardItemModel(window.get());
        for (int row = 0; row < 30; ++row) {
            auto* item = new QStandardItem(QStringLiteral("top %1").arg(row));
            item->appendRow(new QStandardItem(QStringLiteral("a")));
            item->appendRow(new QStandardItem(QStringLiteral("b")));
            treeModel->appendRow(item);
        }
        table = new QTableView(window.get());
        pixelTable = new QTableView(window.get());
        pixelTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list = new QListView(window.get());
        pixelList = new QListView(window.get());
        pixelList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        tree = new QTreeView(window.get());
        pixelTree = new QTreeView(window.get());
        pixelTree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        QAbstractItemView* const views[] = {table, pixelTable, list, pixelList, tree, pixelTree};
        int place = 0;
        for (QAbstractItemView* view : views) {
            view->setModel(qobject_cast<QTreeView*>(view) ? treeModel : model);
            view->setGeometry(place % 2 * 310, place / 2 * 210, 300, 200);
            ++place;
        }
        table->setRowHidden(5, true);
        table->setColumnHidden(2, true);
        list->setRowHidden(5, true);
        tree->expandAll();
        pixelTree->expandAll();
        window->resize(620, 630);
        window->show();
    });
    ATL::CComPtr<IrkQtScrollAreaHelper> scroll = HostHelper<IrkQtScrollAreaHelper>();
    ATL::CComPtr<IrkQtTableWidgetHelper> tables = HostHelper<IrkQtTableWidgetHelper>();
    IrkQtWidgetsHelper* widgets = ProxySession().Widgets();
    // Per pixel: the scroll area's arithmetic with the row's rectangle. A table's cell rectangle is measured
    // from its window's frame; the visual rectangle of a list's or a tree's top-level row, read on the GUI
    // thread, from its view port.
    const auto pixelsDown = [&](QAbstractItemView* view, int row) {
        if (view == pixelTable) {
            HelperRect cell;
            EXPECT_EQ(tables->GetCellRect(pixelTable, row, 0, &cell.x, &cell.y, &cell.width, &cell.height), S_OK);
            HWND hosting = nullptr;
            RECT frame{};
            QWidget* viewport = nullptr;
            int viewportY = 0;
            EXPECT_EQ(widgets->GetWindowHandle(pixelTable, &hosting), S_OK);
            EXPECT_TRUE(GetWindowRect(hosting, &frame));
            EXPECT_EQ(QueryHelper<IrkQtViewPortProviderHelper>(tables)->GetViewPort(pixelTable, 0, &viewport), S_OK);
            EXPECT_EQ(widgets->GetScreenY(viewport, &viewportY), S_OK);
            return frame.top + cell.y - viewportY;
        }
        const std::string kind = ViewKind(view);
        QModelIndex index = CallOnGuiThread([&] { return view->model()->index(row, 0); });
        return CallOnGuiThread([&] {
            ATL::CComVariant cell = Dispatch(Box(wrappers.staticManager, u"QModelIndex", &index)), rect;
            EXPECT_EQ(CallMember(Box(wrappers.staticManager, Utf16(kind).c_str(), view),
                                 Utf16(kind + "_visualRect").c_str(), {cell}, &rect),
                      S_OK);
            ATL::CComQIPtr<IrkInstanceProxy> rectBox(rect.vt == VT_DISPATCH ? rect.pdispVal : nullptr);
            void* native = nullptr;
            return rectBox && SUCCEEDED(rectBox->GetInstance(&native)) ? static_cast<QRect*>(native)->y() : -1;
        });
    };
    const struct {
        const char* what;
        QAbstractItemView* view;
        VARIANT_BOOL vertical;
        int mode;   // as the view's description reads it: 0 per item, 1 per pixel
        int count;  // per item: the rows (columns) shown before the target; per pixel: the target row
        std::string topLeft;
    } rows[] = {
        {"a table per item, row 5 hidden: row 11 has 10 shown rows above it", table, VARIANT_TRUE, 0, 10, "11,0"},
        {"across a table per item, column 2 hidden: column 8 has 7 shown columns before it", table, VARIANT_FALSE, 0,
         7, "0,8"},
        {"a list per item, row 5 hidden: row 41 has 40 shown rows above it", list, VARIANT_TRUE, 0, 40, "41,0"},
        {"a tree per item, expanded: the first child of top-level item 3 has 10 shown rows above it", tree,
         VARIANT_TRUE, 0, 10, "3/0,0"},
        {"a table per pixel: row 40", pixelTable, VARIANT_TRUE, 1, 40, "40,0"},
        {"a list per pixel: row 40", pixelList, VARIANT_TRUE, 1, 40, "40,0"},
        {"a tree per pixel, expanded: top-level item 20", pixelTree, VARIANT_TRUE, 1, 20, "20,0"},
    };
    for (const auto& row : rows) {
        ATL::CComVariant mode;
        EXPECT_EQ(CallDescribed(row.view, row.vertical ? u"verticalScrollMode" : u"horizontalScrollMode",
                                DISPATCH_PROPERTYGET, nullptr, 0, &mode),
                  S_OK);
        EXPECT_EQ(mode, ATL::CComVariant(row.mode, VT_I4)) << row.what;
        int position = -1;
        EXPECT_EQ(scroll->GetPosition(row.view, row.vertical, &position), S_OK);
        const int target = row.mode == 0 ? row.count : position + pixelsDown(row.view, row.count);
        EXPECT_EQ(scroll->SetPosition(row.view, row.vertical, target), S_OK) << row.what;
        EXPECT_EQ(TopLeftItem(row.view), row.topLeft) << row.what;
        EXPECT_EQ(scroll->SetPosition(row.view, row.vertical, 0), S_OK);
    }
    RunOnGuiThread([&] { window.reset(); });
}

// Waits, up to 5 s, until the condition read on the GUI thread holds.
bool BecomesTrue(const std::function<bool()>& condition)
{
    for (int step = 0; step < 500; ++step) {
        if (CallOnGuiThread(condition))
            return true;
        QThread::msleep(10);
    }
    return false;
}

TEST(HostRoads, ClosingAMenuOrAComboListChoosesNothing)
{
    std::unique_ptr<QWidget> window;
    QComboBox* box = nullptr;
    QToolButton* button = nullptr;
    QMenu *menu = nullptr, *submenu = nullptr;
    std::atomic<int> chosen{0};
    RunOnGuiThread([&] {
        window = std::make_unique<QWidget>();
        box = new QComboBox(window.get());
        box->addItems({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")});
        box->setCurrentIndex(1);
        QObject::connect(box, QOverload<int>::of(&QComboBox::activated), [&chosen] { ++chosen; });
        button = new QToolButton(window.get());
        button->move(0, 40);
        button->setPopupMode(QToolButton::InstantPopup);
        menu = new QMenu(button);
        menu->addAction(QStringLiteral("One"));
        submenu = menu->addMenu(QStringLiteral("More"));
        submenu->addAction(QStringLiteral("Two"));
        QObject::connect(menu, &QMenu::triggered, [&chosen] { ++chosen; });
        button->setMenu(menu);
        window->resize(300, 200);
        window->show();
    });
    ATL::CComPtr<IrkQtComboBoxHelper> combo = HostHelper<IrkQtComboBoxHelper>();
    const auto openList = [&] {
        EXPECT_EQ(combo->ShowPopup(box, VARIANT_TRUE), S_OK);
        EXPECT_EQ(combo->SelectItem(box, 2), S_OK);  // scrolls the list only
    };
    const auto openMenus = [&] {
        // The menu runs its own event loop, as after a click on the button.
        QMetaObject::invokeMethod(button, "showMenu", Qt::QueuedConnection);
        ASSERT_TRUE(BecomesTrue([&] { return menu->isVisible(); }));
        RunOnGuiThread([&] {
            QAction* more = submenu->menuAction();
            menu->setActiveAction(more);
            submenu->popup(menu->mapToGlobal(menu->actionGeometry(more).topRight()));
        });
        ASSERT_TRUE(BecomesTrue([&] { return submenu->isVisible(); }));
    };
    const auto state = [&] {
        return CallOnGuiThread([&] {
            return std::string(box->view()->isVisible() ? "list open" : "list closed") + ", current " +
                   std::to_string(box->currentIndex()) + (menu->isVisible() ? ", menu open" : ", menu closed") +
                   (submenu->isVisible() ? ", submenu open" : ", submenu closed");
        });
    };
    const std::string listOpen = "list open, current 1, menu closed, submenu closed";
    const std::string menusOpen = "list closed, current 1, menu open, submenu open";
    const struct {
        const char* what;
        std::function<void()> open;
        std::string opened;
        std::function<void()> close;
        std::string closed;
    } rows[] = {
        {"the combo box's list: ShowPopup(VARIANT_FALSE)", openList, listOpen,
         [&] { EXPECT_EQ(combo->ShowPopup(box, VARIANT_FALSE), S_OK); },
         "list closed, current 1, menu closed, submenu closed"},
        {"a menu and its open submenu: the menu's close, through its description on the GUI thread", openMenus,
         menusOpen,
         [&] { EXPECT_EQ(CallDescribedOnGuiThread(menu, u"close", DISPATCH_METHOD, nullptr, 0, nullptr), S_OK); },
         "list closed, current 1, menu closed, submenu closed"},
        {"Escape posted to the submenu's window: the submenu alone", openMenus, menusOpen,
         [&] {
             RunOnGuiThread([&] {
                 for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                     QCoreApplication::postEvent(submenu->windowHandle(),
                                                 new QKeyEvent(type, Qt::Key_Escape, Qt::NoModifier));
             });
             BecomesTrue([&] { return !submenu->isVisible(); });
         },
         "list closed, current 1, menu open, submenu closed"},
    };
    for (const auto& row : rows) {
        row.open();
        EXPECT_EQ(state(), row.opened) << row.what;
        row.close();
        EXPECT_EQ(state(), row.closed) << row.what;
        RunOnGuiThread([&] { menu->close(); });
    }
    EXPECT_EQ(chosen.load(), 0);
    RunOnGuiThread([&] { window.reset(); });
}

}  // namespace test_roundtrips

#include "test_roundtrips.moc"
