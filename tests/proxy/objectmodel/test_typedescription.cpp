// Type descriptions of Qt classes: the exposer chain, the extra members through the chain, names,
// documentation, custom data, exclusions, keying by meta-object, and creation from many threads.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <set>
#include <thread>

#include "support/qt_test_app.h"
#include "objectmodel/qtcustomtypeinfo.h"
#include "proxy/objectmodel/typedescription_fixture.h"

namespace test_typedescription {

using rkQtObjectModel::kQtMemberCustDataGuid;
using rkQtObjectModel::kQtTypeCustDataGuid;

// The function-table index of a DISPID's first entry in a type info of its own.
UINT FuncIndexOf(ITypeInfo* typeInfo, DISPID dispid)
{
    // Reads the function count, then walks the FUNCDESCs in order, releasing each one before
    // moving on. Only this type info's own table is searched, and ~0u means no entry has the
    // DISPID.
    TYPEATTR* attr = nullptr;
    EXPECT_EQ(S_OK, typeInfo->GetTypeAttr(&attr));
    const UINT count = attr->cFuncs;
    typeInfo->ReleaseTypeAttr(attr);
    for (UINT i = 0; i < count; ++i) {
        FUNCDESC* fd = nullptr;
        typeInfo->GetFuncDesc(i, &fd);
        const bool match = fd->memid == dispid;
        typeInfo->ReleaseFuncDesc(fd);
        if (match)
            return i;
    }
    return ~0u;
}

// The description a type info implements (its superclass's), or null.
ATL::CComPtr<ITypeInfo> BaseOf(ITypeInfo* typeInfo)
{
    // The first implemented type is the superclass's description. When that lookup fails the
    // result stays null, which ends the walks over the chain.
    HREFTYPE ref = 0;
    ATL::CComPtr<ITypeInfo> base;
    if (SUCCEEDED(typeInfo->GetRefTypeOfImplType(0, &ref)))
        typeInfo->GetRefTypeInfo(ref, &base);
    return base;
}

ATL::CComBSTR NameOf(ITypeInfo* typeInfo)
{
    ATL::CComBSTR name;
    // MEMBERID_NIL asks for the type's own name rather than a member's.
    typeInfo->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
    return name;
}

TEST_F(TypeDescriptionTest, MakesTheSuperclassesFirstAndEachClassOnce)
{
    QPushButton button;
    QCheckBox check;
    // Describing QPushButton first describes each superclass, root first, so Classes lists them in
    // that order.
    TypeInfoOf(&button);
    EXPECT_EQ((std::vector<const QMetaObject*>{&QObject::staticMetaObject, &QWidget::staticMetaObject,
                                               &QAbstractButton::staticMetaObject, &QPushButton::staticMetaObject}),
              registry.Classes());
    // QCheckBox shares every superclass with QPushButton, so only its own class is added, making
    // five in all.
    TypeInfoOf(&check);
    EXPECT_EQ(5u, registry.Classes().size());
    EXPECT_EQ(&QCheckBox::staticMetaObject, registry.Classes().back());

    // The description of QPushButton implements QAbstractButton's, and so on down to QObject's.
    std::vector<QString> chain;
    // The walk from QPushButton ends after QObject, whose description implements nothing.
    for (ATL::CComPtr<ITypeInfo> info = TypeInfoOf(&button); info; info = BaseOf(info))
        chain.push_back(Text(NameOf(info)));
    EXPECT_EQ((std::vector<QString>{"QPushButton", "QAbstractButton", "QWidget", "QObject"}), chain);
    // Asking twice for the same class gives the same description pointer.
    EXPECT_EQ(TypeInfoOf(&button).p, TypeInfoOf(&button).p);
}

TEST_F(TypeDescriptionTest, ExtraMembersResolveThroughTheChain)
{
    QLineEdit edit;
    QObject plain;
    ATL::CComPtr<ITypeInfo> info = TypeInfoOf(&edit);
    ATL::CComPtr<IDispatch> instance = InstanceOf(&edit);

    ATL::CComVariant name, index, text;
    // The extra members answer on a QLineEdit, and qtindex is found in lower case. The index and
    // the text come from the fixture's fake services.
    EXPECT_EQ(S_OK, Call(info, instance, u"QtClassName", DISPATCH_PROPERTYGET, nullptr, 0, &name));
    EXPECT_EQ(S_OK, Call(info, instance, u"qtindex", DISPATCH_PROPERTYGET, nullptr, 0, &index));
    EXPECT_EQ(S_OK, Call(info, instance, u"QtText", DISPATCH_PROPERTYGET, nullptr, 0, &text));
    ASSERT_EQ(VT_BSTR, name.vt);
    EXPECT_EQ("QLineEdit", Text(name.bstrVal));
    ASSERT_EQ(VT_I4, index.vt);
    EXPECT_EQ(FakeServices::kIndex, index.lVal);
    EXPECT_EQ("fake text", Text(text.bstrVal));

    // Only the classes that declare them have them: a plain QObject has no widget extras.
    ATL::CComPtr<ITypeInfo> objectInfo = TypeInfoOf(&plain);
    // QObject's description has QtClassName but not QtText.
    EXPECT_NE(DISPID_UNKNOWN, DispidOf(objectInfo, u"QtClassName"));
    EXPECT_EQ(DISPID_UNKNOWN, DispidOf(objectInfo, u"QtText"));

    // An instance without an object, or of another class, gets a clear failure.
    ATL::CComPtr<IDispatch> wrongClass = InstanceOf(&plain);
    ATL::CComVariant result;
    // A description checks the instance's object against its own class: an object of another
    // class, or no instance at all, gives E_INVALIDARG.
    EXPECT_EQ(E_INVALIDARG, Call(info, wrongClass, u"QtText", DISPATCH_PROPERTYGET, nullptr, 0, &result));
    EXPECT_EQ(E_INVALIDARG, Call(info, nullptr, u"QtText", DISPATCH_PROPERTYGET, nullptr, 0, &result));
    ATL::CComPtr<CHostInstanceObject> failing(new CHostInstanceObject(&edit, 0));
    // When the instance cannot give its object, its own failure code comes back unchanged.
    failing->FailGetObject(E_ACCESSDENIED);
    EXPECT_EQ(E_ACCESSDENIED, Call(info, failing, u"QtClassName", DISPATCH_PROPERTYGET, nullptr, 0, &result));
}

TEST_F(TypeDescriptionTest, DocumentationAndCustomData)
{
    QWidget widget;
    ATL::CComPtr<ITypeInfo> info = TypeInfoOf(&widget);
    ATL::CComQIPtr<ITypeInfo2> info2(info.p);
    ASSERT_TRUE(info2);

    const DISPID textId = DispidOf(info, u"QtText");
    ATL::CComBSTR name, doc;
    // Preset so that the check can show the help context is still 12345 after the call.
    DWORD helpContext = 12345;
    EXPECT_EQ(S_OK, info->GetDocumentation(textId, &name, &doc, &helpContext, nullptr));
    EXPECT_EQ("QtText", Text(name));
    EXPECT_EQ("The value of the object's text property or the value of the widgetTitle property.", Text(doc));
    EXPECT_EQ(12345u, helpContext);
    ATL::CComBSTR memberName;
    EXPECT_EQ(S_OK, info->GetDocumentation(DispidOf(info, u"enabled"), &memberName, nullptr, nullptr, nullptr));
    EXPECT_EQ("enabled", Text(memberName));

    ATL::CComVariant qt;
    // At type level, the type GUID gives the string "Qt", while the member GUID answers E_NOTIMPL.
    EXPECT_EQ(S_OK, info2->GetCustData(kQtTypeCustDataGuid, &qt));
    EXPECT_EQ("Qt", Text(qt.bstrVal));
    EXPECT_EQ(E_NOTIMPL, info2->GetCustData(kQtMemberCustDataGuid, &qt));

    const UINT textFunc = FuncIndexOf(info, textId);
    const UINT enabledFunc = FuncIndexOf(info, DispidOf(info, u"enabled"));
    ATL::CComVariant value;
    // Per function, QtText carries a VT_I4 value under the member GUID and enabled carries none,
    // but both carry the type GUID's "Qt" string.
    EXPECT_EQ(S_OK, info2->GetFuncCustData(textFunc, kQtMemberCustDataGuid, &value));
    EXPECT_EQ(VT_I4, value.vt);
    EXPECT_EQ(200, value.lVal);
    EXPECT_EQ(E_NOTIMPL, info2->GetFuncCustData(enabledFunc, kQtMemberCustDataGuid, &value));
    EXPECT_EQ(S_OK, info2->GetFuncCustData(enabledFunc, kQtTypeCustDataGuid, &value));
    EXPECT_EQ("Qt", Text(value.bstrVal));

    // GetAllFuncCustData lists the type GUID first, with two entries for QtText and one for
    // enabled. The caller frees each value and then the array with CoTaskMemFree.
    for (const auto& [func, items] : {std::pair<UINT, DWORD>{textFunc, 2}, {enabledFunc, 1}}) {
        CUSTDATA all{};
        EXPECT_EQ(S_OK, info2->GetAllFuncCustData(func, &all));
        ASSERT_EQ(items, all.cCustData);
        EXPECT_EQ(kQtTypeCustDataGuid, all.prgCustData[0].guid);
        for (DWORD i = 0; i < all.cCustData; ++i)
            VariantClear(&all.prgCustData[i].varValue);
        CoTaskMemFree(all.prgCustData);
    }
    // A null output pointer is refused with E_INVALIDARG.
    EXPECT_EQ(E_INVALIDARG, info2->GetAllCustData(nullptr));
}

TEST_F(TypeDescriptionTest, PropertyAccessorsShareOneDispid)
{
    QWidget widget;
    ATL::CComPtr<ITypeInfo> info = TypeInfoOf(&widget);
    // The getter and setter of enabled are two FUNCDESCs with the same memid, getter first, and
    // both are typed VT_BOOL.
    const DISPID enabled = DispidOf(info, u"enabled");
    std::vector<INVOKEKIND> kinds;
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(S_OK, info->GetTypeAttr(&attr));
    for (UINT i = 0; i < attr->cFuncs; ++i) {
        FUNCDESC* fd = nullptr;
        info->GetFuncDesc(i, &fd);
        if (fd->memid == enabled) {
            kinds.push_back(fd->invkind);
            EXPECT_EQ(VT_BOOL, fd->elemdescFunc.tdesc.vt);
        }
        info->ReleaseFuncDesc(fd);
    }
    info->ReleaseTypeAttr(attr);
    EXPECT_EQ((std::vector<INVOKEKIND>{INVOKE_PROPERTYGET, INVOKE_PROPERTYPUT}), kinds);
}

TEST_F(TypeDescriptionTest, DockWidgetLeavesWindowTitleToQWidget)
{
    QDockWidget dock;
    QWidget widget;
    ATL::CComPtr<ITypeInfo> dockInfo = TypeInfoOf(&dock);
    // The dock widget's windowTitle resolves to QWidget's DISPID, and no suffixed second member is
    // made for it.
    const DISPID fromDock = DispidOf(dockInfo, u"windowTitle");
    EXPECT_NE(DISPID_UNKNOWN, fromDock);
    EXPECT_EQ(DispidOf(TypeInfoOf(&widget), u"windowTitle"), fromDock);
    EXPECT_EQ(DISPID_UNKNOWN, DispidOf(dockInfo, u"windowTitle_2"));

    ATL::CComVariant title;
    dock.setWindowTitle("Tools");
    ASSERT_EQ(S_OK, Call(dockInfo, InstanceOf(&dock), u"windowTitle", DISPATCH_PROPERTYGET, nullptr, 0, &title));
    // The read boxes one QString through the fixture's factory, and the unique_ptr below frees it.
    const auto records = services.factory->Records();
    ASSERT_EQ(1u, records.size());
    std::unique_ptr<QString> copy(static_cast<QString*>(records[0].native));
    EXPECT_EQ("Tools", *copy);
}

// A QObject that claims a meta-object of its own with QLineEdit's name and members but not its code.
class Impostor : public QObject {
public:
    Impostor()
    {
        // The copy keeps QLineEdit's class name and member table. With QObject as its superclass
        // and no static call or related meta-objects, none of QLineEdit's code can run through it.
        m_meta = QLineEdit::staticMetaObject;
        m_meta.d.superdata = &QObject::staticMetaObject;
        m_meta.d.static_metacall = nullptr;
        m_meta.d.relatedMetaObjects = nullptr;
    }
    // Qt asks this override for the class, so the impostor reports the copied meta-object.
    const QMetaObject* metaObject() const override { return &m_meta; }

private:
    QMetaObject m_meta;
};

TEST_F(TypeDescriptionTest, ClassesThatShareANameKeepTheirOwnDescriptions)
{
    QLineEdit edit;
    Impostor impostor;
    ASSERT_STREQ("QLineEdit", impostor.metaObject()->className());
    ATL::CComPtr<ITypeInfo> real = TypeInfoOf(&edit);
    ATL::CComPtr<ITypeInfo> other = TypeInfoOf(&impostor);
    // Descriptions are keyed by meta-object, not by class name, so one name yields two
    // descriptions.
    EXPECT_NE(real.p, other.p);

    // The real description never runs QLineEdit's code on the impostor.
    ATL::CComVariant text;
    // Reading text through the real description refuses the impostor: the result stays empty and
    // nothing is boxed.
    EXPECT_EQ(E_INVALIDARG, Call(real, InstanceOf(&impostor), u"text", DISPATCH_PROPERTYGET, nullptr, 0, &text));
    EXPECT_EQ(VT_EMPTY, text.vt);
    EXPECT_TRUE(services.factory->Records().empty());
}

TEST_F(TypeDescriptionTest, DescriptionOutlivesTheRegistryThatMadeIt)
{
    QLineEdit edit("kept");
    edit.setEnabled(false);
    ATL::CComPtr<ITypeInfo> info = TypeInfoOf(&edit);
    // The registry drops its descriptions after this one was handed out, yet the held description
    // keeps working.
    registry.Clear();
    // First built now: its own members and, through the superclass descriptions, the inherited ones.
    ATL::CComVariant text, enabled;
    ASSERT_EQ(S_OK, Call(info, InstanceOf(&edit), u"text", DISPATCH_PROPERTYGET, nullptr, 0, &text));
    // at(0) relies on the fixture's factory starting empty, since this read is the first one to
    // box.
    std::unique_ptr<QString> copy(static_cast<QString*>(services.factory->Records().at(0).native));
    EXPECT_EQ("kept", *copy);
    // enabled comes from QWidget through the superclass descriptions and reads back the false set
    // above.
    ASSERT_EQ(S_OK, Call(info, InstanceOf(&edit), u"enabled", DISPATCH_PROPERTYGET, nullptr, 0, &enabled));
    EXPECT_EQ(VT_BOOL, enabled.vt);
    EXPECT_EQ(VARIANT_FALSE, enabled.boolVal);
}

TEST_F(TypeDescriptionTest, EightThreadsGetOneDescriptionPerClass)
{
    QLabel c1; QSlider c2; QSpinBox c3; QDoubleSpinBox c4; QComboBox c5; QCheckBox c6; QRadioButton c7;
    QToolButton c8; QTextEdit c9; QPlainTextEdit c10; QListWidget c11; QTreeWidget c12; QTableWidget c13;
    QTabWidget c14; QGroupBox c15; QProgressBar c16; QScrollBar c17; QDial c18; QLCDNumber c19;
    QCalendarWidget c20;
    const std::vector<QObject*> objects = {&c1, &c2, &c3, &c4, &c5, &c6, &c7, &c8, &c9, &c10,
                                           &c11, &c12, &c13, &c14, &c15, &c16, &c17, &c18, &c19, &c20};
    // Eight threads all ask the one registry at the same time.
    constexpr int kThreads = 8;
    std::vector<std::vector<ITypeInfo*>> seen(kThreads, std::vector<ITypeInfo*>(objects.size()));
    std::vector<std::vector<DISPID>> objectNameIds(kThreads, std::vector<DISPID>(objects.size()));
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread counts itself in, then spins until all eight have done so, so the
            // lookups start together.
            ++ready;
            while (ready < kThreads) {
            }
            // Each thread walks the classes in its own order, and builds the descriptions it gets.
            for (size_t n = 0; n < objects.size(); ++n) {
                // Since 7 and 20 share no factor, n*7 mod 20 visits every index exactly once, and
                // thread t starts at 3t; thread 1, for example, visits 3, 10, 17, 4 and so on.
                const size_t i = (n * 7 + size_t(t) * 3) % objects.size();
                ATL::CComPtr<ITypeInfo> info;
                if (SUCCEEDED(registry.GetObjectTypeInfo(objects[i], &info))) {
                    // The address is kept only for comparison after the CComPtr lets go.
                    seen[t][i] = info;
                    objectNameIds[t][i] = DispidOf(info, u"objectName");
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    for (size_t i = 0; i < objects.size(); ++i) {
        for (int t = 0; t < kThreads; ++t) {
            ASSERT_NE(nullptr, seen[t][i]);
            EXPECT_EQ(seen[0][i], seen[t][i]) << objects[i]->metaObject()->className();
            // objectName belongs to QObject, so every class's description in every thread must
            // give it the same DISPID as thread 0's first class.
            EXPECT_EQ(objectNameIds[0][0], objectNameIds[t][i]);
        }
    }
    const auto classes = registry.Classes();
    // No class may have been described twice, so the list's size must equal the number of distinct
    // meta-objects in it.
    EXPECT_EQ(classes.size(), std::set<const QMetaObject*>(classes.begin(), classes.end()).size());
}

}  // namespace test_typedescription
