// Reading and writing properties and calling receiver through type descriptions: argument order and
// conversion, results as scalars or boxed heap copies, counts, read-only properties, and the failures
// of bad objects, boxes and factories.
#include <QLabel>
#include <QLineEdit>
#include <QModelIndex>
#include <QPushButton>
#include <QSpinBox>

#include <cstring>
#include <memory>

#include "support/qt_test_app.h"
#include "proxy/objectmodel/typedescription_fixture.h"

// Slots of every shape the exposers handle; each records what it received.
class Slots : public QWidget {
    Q_OBJECT
public:
    // Written by setNumber, setPair and the int overload of over; the tests read it back to see
    // which slot ran and with what value.
    int number = 0;
    QString text;
    // Starts as the non-null pointer value 1, so a null pointer seen here after takeWidget shows
    // that the null argument really arrived, not that the slot was never called.
    const QWidget* received = reinterpret_cast<const QWidget*>(1);
    // Counted by both ping and hidden; BadInstances expects it to stay 0 after every refused call,
    // and MembersOfTheDescription expects 1 after calling hidden alone.
    int pings = 0;

public slots:
    void setNumber(int value) { number = value; }
    void setPair(int value, const QString& name)
    {
        number = value;
        text = name;
    }
    QWidget* self() { return this; }
    void ping() { ++pings; }
    bool isPositive(int value) { return value > 0; }
    // Where long is 8 bytes the value needs more than 32 bits, so a result cut to 32 bits would no
    // longer equal it; where long is 4 bytes the smaller value fits VT_I4.
    long big() { return sizeof(long) == 8 ? static_cast<long>(0x123456789AL) : 0x12345678L; }
    void takeWidget(const QWidget* widget) { received = widget; }
    // Returns a default QModelIndex; ObjectResultsGoToTheFactory sees it reach the factory as a
    // heap copy named "QModelIndex".
    QModelIndex index() { return {}; }
    // The first of the two overloads, named "over" in the description, while the QString one below
    // is reached as "over_2".
    void over(int value) { number = value; }
    void over(const QString& name) { text = name; }
    // MembersOfTheDescription expects this eleven-parameter slot to have no DISPID, so it cannot
    // be called by name.
    void eleven(int, int, int, int, int, int, int, int, int, int, int) {}
    // The byte the slot received, not what the compiler makes of it.
    void setFlag(bool on) { std::memcpy(&flagByte, &on, 1); }

public:
    // Reset to 0x55 before each case, a value that is neither 0 nor 1, so a slot that never ran
    // cannot pass for either result.
    unsigned char flagByte = 0x55;

private slots:
    // A private slot; MembersOfTheDescription calls it by name like a public one.
    void hidden() { ++pings; }
};

namespace test_memberaccess {

// Wraps the pointer in a VT_DISPATCH variant; ATL's CComVariant AddRefs a non-null pointer, and a
// null one still gives VT_DISPATCH with a null pdispVal.
ATL::CComVariant Dispatch(IDispatch* dispatch) { return ATL::CComVariant(dispatch); }

// Member order matters: receiver is declared first, so it exists when info and instance are built
// from it, and it is destroyed after both are released.
class MemberAccessTest : public TypeDescriptionTest {
protected:
    Slots receiver;
    ATL::CComPtr<ITypeInfo> info = TypeInfoOf(&receiver);
    // The context 5 given here is what ObjectResultsGoToTheFactory expects to find in the
    // factory's record.
    ATL::CComPtr<IDispatch> instance = InstanceOf(&receiver, 5);
};

TEST_F(MemberAccessTest, SlotConvertsACopyOfItsArgument)
{
    ATL::CComVariant arg(u"42");
    // The BSTR pointer is kept so the test can check afterwards that the argument still holds the
    // very same string, not a converted or reallocated one.
    const BSTR lent = arg.bstrVal;
    ATL::CComVariant result;
    EXPECT_EQ(S_OK, Call(info, instance, u"setNumber", DISPATCH_METHOD, &arg, 1, &result));
    EXPECT_EQ(42, receiver.number);
    EXPECT_EQ(VT_BSTR, arg.vt);
    EXPECT_EQ(lent, arg.bstrVal);
    // setNumber returns void, so nothing is written to the result and it stays empty.
    EXPECT_EQ(VT_EMPTY, result.vt);

    ATL::CComVariant notNumber(u"forty-two");
    EXPECT_EQ(DISP_E_TYPEMISMATCH, Call(info, instance, u"setNumber", DISPATCH_METHOD, &notNumber, 1, &result));
}

// A VARIANT_BOOL is -1 for true; a C++ bool holds 1. Qt's own code reads the byte as it is, so a widget
// enabled with VARIANT_TRUE would also be marked as explicitly disabled.
TEST_F(MemberAccessTest, BoolArgumentsArriveAsCppBool)
{
    // Each case pairs an argument with the byte the slot must receive: VARIANT true, the int -1
    // and the text "True" all give 1, and false gives 0.
    const struct {
        ATL::CComVariant arg;
        unsigned char byte;
    } cases[] = {{ATL::CComVariant(true), 1}, {ATL::CComVariant(false), 0}, {ATL::CComVariant(-1), 1},
                 {ATL::CComVariant(u"True"), 1}};
    for (const auto& c : cases) {
        ATL::CComVariant arg(c.arg);
        ATL::CComVariant result;
        receiver.flagByte = 0x55;
        EXPECT_EQ(S_OK, Call(info, instance, u"setFlag", DISPATCH_METHOD, &arg, 1, &result));
        EXPECT_EQ(c.byte, receiver.flagByte) << VariantText(c.arg);
    }

    QWidget widget;
    // The widget starts disabled, so setEnabled(true) must both enable it and clear the attribute
    // that marks it as explicitly disabled.
    widget.setEnabled(false);
    ATL::CComVariant enable(true);
    ATL::CComVariant result;
    EXPECT_EQ(S_OK, Call(TypeInfoOf(&widget), InstanceOf(&widget), u"setEnabled", DISPATCH_METHOD, &enable, 1,
                         &result));
    EXPECT_TRUE(widget.isEnabled());
    EXPECT_FALSE(widget.testAttribute(Qt::WA_ForceDisabled));
}

TEST_F(MemberAccessTest, ArgumentsComeInSignatureOrder)
{
    QString name("pair");
    // A QString parameter is given through a box that holds the string; the callee reads the
    // QString from the box.
    ATL::CComPtr<IDispatch> box(new FakeValueBox(&name));
    // args[0] goes to the first parameter and args[1] to the second: 7 reaches the int and the box
    // reaches the QString, which is the reverse of DISPPARAMS' own rgvarg order.
    ATL::CComVariant args[2] = {7, Dispatch(box)};
    ATL::CComVariant result;
    EXPECT_EQ(S_OK, Call(info, instance, u"setPair", DISPATCH_METHOD, args, 2, &result));
    EXPECT_EQ(7, receiver.number);
    EXPECT_EQ("pair", receiver.text);

    // A string object takes a box, never a BSTR.
    ATL::CComVariant bstrArgs[2] = {7, u"pair"};
    EXPECT_EQ(DISP_E_TYPEMISMATCH, Call(info, instance, u"setPair", DISPATCH_METHOD, bstrArgs, 2, &result));
}

TEST_F(MemberAccessTest, ObjectArgumentsWithoutANativeObject)
{
    ATL::CComVariant result;
    // A null IDispatch is a null pointer for a pointer parameter (declared const here)...
    ATL::CComVariant null = Dispatch(nullptr);
    EXPECT_EQ(S_OK, Call(info, instance, u"takeWidget", DISPATCH_METHOD, &null, 1, &result));
    EXPECT_EQ(nullptr, receiver.received);
    // A box of the wrapper library holds the widget itself; the call reads the pointer from a slot of its own.
    ATL::CComPtr<IDispatch> widgetBox(new FakeValueBox(static_cast<QWidget*>(&receiver)));
    ATL::CComVariant widgetArg = Dispatch(widgetBox);
    EXPECT_EQ(S_OK, Call(info, instance, u"takeWidget", DISPATCH_METHOD, &widgetArg, 1, &result));
    EXPECT_EQ(&receiver, receiver.received);

    // ...and no value at all for a value parameter; an IDispatch that is no box has no native object, and
    // a box of another class has none of the parameter's class.
    ATL::CComPtr<IDispatch> notABox = InstanceOf(&receiver);
    QPoint point(1, 2);
    // A box holding a QPoint, which is a native value but not of the QWidget class the parameter
    // needs.
    ATL::CComPtr<IDispatch> otherClass(new FakeValueBox(&point, false));
    ATL::CComVariant otherArg = Dispatch(otherClass);
    EXPECT_EQ(DISP_E_TYPEMISMATCH, Call(info, instance, u"takeWidget", DISPATCH_METHOD, &otherArg, 1, &result));
    // The refused call never reached the slot, so received still holds the pointer from the
    // successful call above.
    EXPECT_EQ(&receiver, receiver.received);
    // Each bad IDispatch goes to setPair's QString value parameter; even null is refused there,
    // since a value parameter needs a value.
    for (IDispatch* bad : {static_cast<IDispatch*>(nullptr), notABox.p, otherClass.p}) {
        ATL::CComVariant args[2] = {1, Dispatch(bad)};
        EXPECT_EQ(DISP_E_TYPEMISMATCH, Call(info, instance, u"setPair", DISPATCH_METHOD, args, 2, &result));
    }
}

TEST_F(MemberAccessTest, ScalarResults)
{
    struct Case {
        const char16_t* method;
        ATL::CComVariant arg;
        VARTYPE vt;
        LONGLONG value;
    };
    const Case cases[] = {
        {u"isPositive", ATL::CComVariant(3), VT_BOOL, VARIANT_TRUE},
        {u"isPositive", ATL::CComVariant(-3), VT_BOOL, VARIANT_FALSE},
        // A Qt long is the C long: its full width arrives.
        {u"big", {}, sizeof(long) == 8 ? VARTYPE(VT_I8) : VARTYPE(VT_I4), receiver.big()},
    };
    for (const Case& c : cases) {
        ATL::CComVariant arg(c.arg);
        ATL::CComVariant result;
        // The "big" case has an empty argument and so passes a count of 0, calling the slot with
        // no arguments.
        const UINT count = c.arg.vt == VT_EMPTY ? 0 : 1;
        EXPECT_EQ(S_OK, Call(info, instance, c.method, DISPATCH_METHOD, &arg, count, &result));
        EXPECT_EQ(c.vt, result.vt);
        // The field to compare is chosen by the expected type; a VT_BOOL true is read as
        // VARIANT_TRUE, that is -1.
        EXPECT_EQ(c.value, c.vt == VT_BOOL ? result.boolVal : c.vt == VT_I4 ? result.lVal : result.llVal);
    }
}

TEST_F(MemberAccessTest, ObjectResultsGoToTheFactory)
{
    ATL::CComVariant result;
    ASSERT_EQ(S_OK, Call(info, instance, u"self", DISPATCH_METHOD, nullptr, 0, &result));
    EXPECT_EQ(VT_DISPATCH, result.vt);
    // Exactly one call to the factory is expected for the one object result.
    ASSERT_EQ(1u, services.factory->Records().size());
    const CreateDispatchRecord record = services.factory->Records()[0];
    EXPECT_EQ("QWidget*", record.typeName);
    EXPECT_EQ(5, record.context);
    // record.native is a heap slot holding the widget pointer; the test takes ownership of it and
    // frees it here.
    std::unique_ptr<void*> slot(static_cast<void**>(record.native));
    EXPECT_EQ(static_cast<QWidget*>(&receiver), *slot);

    // A value type without a by-value table row of its own still has its value received.
    ATL::CComVariant index;
    ASSERT_EQ(S_OK, Call(info, instance, u"index", DISPATCH_METHOD, nullptr, 0, &index));
    EXPECT_EQ(VT_DISPATCH, index.vt);
    EXPECT_EQ("QModelIndex", services.factory->Records().at(1).typeName);
    // The index's native value is a heap QModelIndex copy that the caller must free.
    delete static_cast<QModelIndex*>(services.factory->Records()[1].native);
}

TEST_F(MemberAccessTest, FailingFactoryFailsTheCall)
{
    // From now on the factory returns E_OUTOFMEMORY; the call must pass that error on and leave
    // the caller's result as it was.
    services.factory->Fail(E_OUTOFMEMORY);
    ATL::CComVariant result(17);
    EXPECT_EQ(E_OUTOFMEMORY, Call(info, instance, u"self", DISPATCH_METHOD, nullptr, 0, &result));
    EXPECT_EQ(VT_I4, result.vt);  // untouched
    // Without a factory at all, an object result cannot be made and the call returns E_UNEXPECTED.
    services.withFactory = false;
    EXPECT_EQ(E_UNEXPECTED, Call(info, instance, u"self", DISPATCH_METHOD, nullptr, 0, &result));
}

TEST_F(MemberAccessTest, MembersOfTheDescription)
{
    // Both overloads of over are described, the second under the name "over_2".
    EXPECT_NE(DISPID_UNKNOWN, DispidOf(info, u"over"));
    EXPECT_NE(DISPID_UNKNOWN, DispidOf(info, u"over_2"));
    EXPECT_EQ(DISPID_UNKNOWN, DispidOf(info, u"eleven"));

    // The overloads reach their own receiver; a private slot is called like a public one.
    ATL::CComVariant number(9);
    QString name("second");
    ATL::CComPtr<IDispatch> box(new FakeValueBox(&name));
    ATL::CComVariant boxed = Dispatch(box);
    ATL::CComVariant result;
    EXPECT_EQ(S_OK, Call(info, instance, u"over", DISPATCH_METHOD, &number, 1, &result));
    EXPECT_EQ(S_OK, Call(info, instance, u"over_2", DISPATCH_METHOD, &boxed, 1, &result));
    EXPECT_EQ(S_OK, Call(info, instance, u"hidden", DISPATCH_METHOD, nullptr, 0, &result));
    EXPECT_EQ(9, receiver.number);
    EXPECT_EQ("second", receiver.text);
    EXPECT_EQ(1, receiver.pings);
}

TEST_F(MemberAccessTest, WrongArgumentCounts)
{
    ATL::CComVariant args[2] = {1, 2};
    ATL::CComVariant result;
    // setNumber takes exactly one argument, so both two and zero are refused before the slot runs.
    EXPECT_EQ(DISP_E_BADPARAMCOUNT, Call(info, instance, u"setNumber", DISPATCH_METHOD, args, 2, &result));
    EXPECT_EQ(DISP_E_BADPARAMCOUNT, Call(info, instance, u"setNumber", DISPATCH_METHOD, args, 0, &result));
    EXPECT_EQ(DISP_E_BADPARAMCOUNT, Call(info, instance, u"ping", DISPATCH_METHOD, args, 1, &result));
    for (UINT count : {0u, 2u})
        EXPECT_EQ(DISP_E_BADPARAMCOUNT, Call(info, instance, u"enabled", DISPATCH_PROPERTYPUT, args, count, nullptr));
    // ping was never called, so a refused count stops the call before the slot runs.
    EXPECT_EQ(0, receiver.pings);
}

// An object of another class is refused only by the members that the described class declares itself:
// an inherited member checks the object against the class that declares it, and runs on it.
TEST_F(MemberAccessTest, BadInstances)
{
    QObject other;
    other.setObjectName("other");
    QSpinBox spin;
    spin.setObjectName("spin");
    spin.setEnabled(false);  // the receiver is enabled
    // The instance's accessor is made to fail with E_ACCESSDENIED, and that error is expected
    // unchanged from every member.
    ATL::CComPtr<CHostInstanceObject> failing(new CHostInstanceObject(&receiver, 0));
    failing->FailGetObject(E_ACCESSDENIED);
    // A box, not an instance object, so there is no accessor to read an object from, and each
    // member returns E_INVALIDARG.
    ATL::CComPtr<IDispatch> noAccessor(new FakeValueBox(&receiver));
    ATL::CComPtr<IDispatch> otherClass = InstanceOf(&other);
    ATL::CComPtr<IDispatch> otherWidget = InstanceOf(&spin);
    ATL::CComPtr<IDispatch> noObject = InstanceOf(nullptr);
    const struct {
        const char* name;
        IDispatch* instance;
        // Expected results of ping (declared by Slots), enabled (declared by QWidget) and
        // objectName (declared by QObject), in that order.
        HRESULT own, ofQWidget, ofQObject;  // ping, enabled, objectName
        const char* objectName;
    } cases[] = {
        {"null", nullptr, E_INVALIDARG, E_INVALIDARG, E_INVALIDARG, nullptr},
        {"no accessor", noAccessor, E_INVALIDARG, E_INVALIDARG, E_INVALIDARG, nullptr},
        {"a QObject", otherClass, E_INVALIDARG, E_INVALIDARG, S_OK, "other"},
        {"a QSpinBox", otherWidget, E_INVALIDARG, S_OK, S_OK, "spin"},
        {"no object", noObject, E_INVALIDARG, E_INVALIDARG, E_INVALIDARG, nullptr},
        {"accessor fails", failing, E_ACCESSDENIED, E_ACCESSDENIED, E_ACCESSDENIED, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ATL::CComVariant result;
        EXPECT_EQ(c.own, Call(info, c.instance, u"ping", DISPATCH_METHOD, nullptr, 0, &result));
        ATL::CComVariant enabled;
        EXPECT_EQ(c.ofQWidget, Call(info, c.instance, u"enabled", DISPATCH_PROPERTYGET, nullptr, 0, &enabled));
        if (c.ofQWidget == S_OK) {
            EXPECT_EQ(VariantText(enabled), "VT_BOOL(0)");  // the spin box's, not the receiver's
        }
        // Counting the records before the read lets the test find the new one at the back and
        // check that exactly one was added.
        const size_t boxed = services.factory->Records().size();
        ATL::CComVariant name;
        EXPECT_EQ(c.ofQObject, Call(info, c.instance, u"objectName", DISPATCH_PROPERTYGET, nullptr, 0, &name));
        if (c.ofQObject == S_OK) {
            EXPECT_EQ(VT_DISPATCH, name.vt);
            ASSERT_EQ(services.factory->Records().size(), boxed + 1);
            // The QString copy behind the box belongs to the caller; the test takes ownership and
            // frees it.
            std::unique_ptr<QString> read(static_cast<QString*>(services.factory->Records().back().native));
            EXPECT_EQ(c.objectName, *read);
        }
    }
    // ping never ran on the receiver, whether the instance was refused or held another object.
    EXPECT_EQ(0, receiver.pings);
}

TEST_F(TypeDescriptionTest, TextReadsAsABoxedCopyAndWritesFromABox)
{
    QLineEdit edit("before");
    ATL::CComPtr<ITypeInfo> info = TypeInfoOf(&edit);
    // Context 31 is checked in the factory's record below.
    ATL::CComPtr<IDispatch> instance = InstanceOf(&edit, 31);

    ATL::CComVariant text;
    ASSERT_EQ(S_OK, Call(info, instance, u"text", DISPATCH_PROPERTYGET, nullptr, 0, &text));
    EXPECT_EQ(VT_DISPATCH, text.vt);
    const CreateDispatchRecord record = services.factory->Records().at(0);
    EXPECT_EQ("QString", record.typeName);
    EXPECT_EQ(31, record.context);
    EXPECT_EQ((std::vector<VARIANT_BOOL>{VARIANT_TRUE, VARIANT_TRUE, VARIANT_TRUE}),
              std::vector<VARIANT_BOOL>(record.flags, record.flags + 3));
    std::unique_ptr<QString> copy(static_cast<QString*>(record.native));
    EXPECT_EQ("before", *copy);
    edit.setText("changed");
    EXPECT_EQ("before", *copy);  // a copy, not the widget's own string

    QString after("after");
    ATL::CComPtr<IDispatch> box(new FakeValueBox(&after));
    ATL::CComVariant value = Dispatch(box);
    EXPECT_EQ(S_OK, Call(info, instance, u"text", DISPATCH_PROPERTYPUT, &value, 1, nullptr));
    EXPECT_EQ("after", edit.text());
    ATL::CComVariant bstr(u"plain");
    // A plain BSTR is refused for the QString property, just as it is for a QString parameter.
    EXPECT_EQ(DISP_E_TYPEMISMATCH, Call(info, instance, u"text", DISPATCH_PROPERTYPUT, &bstr, 1, nullptr));

    // With the factory failing, a get of a boxed property fails with the factory's error and
    // leaves the caller's result untouched.
    services.factory->Fail(E_FAIL);
    ATL::CComVariant untouched(3);
    EXPECT_EQ(E_FAIL, Call(info, instance, u"text", DISPATCH_PROPERTYGET, nullptr, 0, &untouched));
    EXPECT_EQ(VT_I4, untouched.vt);
}

TEST_F(TypeDescriptionTest, ScalarAndEnumPropertiesRoundTrip)
{
    QPushButton button;
    ATL::CComPtr<ITypeInfo> info = TypeInfoOf(&button);
    ATL::CComPtr<IDispatch> instance = InstanceOf(&button);
    // Each case writes a value and reads it back; text is converted to the property's type before
    // it is written.
    const struct {
        const char16_t* property;
        ATL::CComVariant written;
        VARTYPE readType;
        LONG readValue;
    } cases[] = {
        {u"checkable", ATL::CComVariant(true), VT_BOOL, VARIANT_TRUE},
        {u"checkable", ATL::CComVariant(false), VT_BOOL, VARIANT_FALSE},
        {u"checkable", ATL::CComVariant(u"True"), VT_BOOL, VARIANT_TRUE},
        {u"focusPolicy", ATL::CComVariant(LONG(Qt::ClickFocus)), VT_I4, Qt::ClickFocus},
        {u"focusPolicy", ATL::CComVariant(u"15"), VT_I4, Qt::WheelFocus},
    };
    for (const auto& c : cases) {
        ATL::CComVariant value(c.written);
        EXPECT_EQ(S_OK, Call(info, instance, c.property, DISPATCH_PROPERTYPUT, &value, 1, nullptr));
        ATL::CComVariant read;
        ASSERT_EQ(S_OK, Call(info, instance, c.property, DISPATCH_PROPERTYGET, nullptr, 0, &read));
        EXPECT_EQ(c.readType, read.vt);
        EXPECT_EQ(c.readValue, c.readType == VT_BOOL ? LONG(read.boolVal) : read.lVal);
    }
    // The last write wins, so the button ends with WheelFocus.
    EXPECT_EQ(Qt::WheelFocus, button.focusPolicy());

    // A flag property takes and gives its combined value.
    QLabel label;
    ATL::CComPtr<ITypeInfo> labelInfo = TypeInfoOf(&label);
    ATL::CComPtr<IDispatch> labelInstance = InstanceOf(&label);
    // Two alignment flags combined into one number; the put accepts the combined value, and the
    // get returns it whole.
    const LONG flags = Qt::AlignRight | Qt::AlignBottom;
    ATL::CComVariant alignment(flags);
    EXPECT_EQ(S_OK, Call(labelInfo, labelInstance, u"alignment", DISPATCH_PROPERTYPUT, &alignment, 1, nullptr));
    EXPECT_EQ(Qt::Alignment(flags), label.alignment());
    ATL::CComVariant read;
    ASSERT_EQ(S_OK, Call(labelInfo, labelInstance, u"alignment", DISPATCH_PROPERTYGET, nullptr, 0, &read));
    EXPECT_EQ(VT_I4, read.vt);
    EXPECT_EQ(flags, read.lVal);
}

TEST_F(TypeDescriptionTest, ReadOnlyPropertyHasNoPut)
{
    QWidget widget;
    ATL::CComPtr<ITypeInfo> info = TypeInfoOf(&widget);
    ATL::CComPtr<IDispatch> instance = InstanceOf(&widget);
    ATL::CComVariant value(10);
    // width has no setter, so the description has no put for it and the member is not found.
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, Call(info, instance, u"width", DISPATCH_PROPERTYPUT, &value, 1, nullptr));
    ATL::CComVariant width;
    EXPECT_EQ(S_OK, Call(info, instance, u"width", DISPATCH_PROPERTYGET, nullptr, 0, &width));
    // This int property reads back as VT_INT, not as VT_I4.
    EXPECT_EQ(VT_INT, width.vt);
    EXPECT_EQ(widget.width(), width.intVal);
}

}  // namespace test_memberaccess

#include "test_memberaccess.moc"
