// The meta-object, variant and flag-set wrappers, called by name through IDispatch as a host calls them.
// Each differential table makes the same call directly on a twin Qt object and compares results (numbers,
// raw pointers, boxed copies shown as text) and the objects' states afterwards.
#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QDir>
#include <QGraphicsObject>

#include "wrappers/members/metavariant_test_support.h"
#include "support/callable.h"

namespace test_member_metavariant {

using namespace metavariant;

// ---- Meta-objects -------------------------------------------------------------------------------

TEST_F(MetaVariant, MetaObjectMembersMatchQt)
{
    using M = QMetaObject;
    // The first pair is compatible, because a slot may take fewer arguments than the signal. The
    // second pair is not, because the QString parameter does not match the signal's first argument
    // type.
    const char* const signatures[] = {"finished()", "stateChanged(QAbstractAnimation::State,QAbstractAnimation::State)"};
    // Each row gives a member name, its arguments, and the same call made on the twin. Scalar,
    // Boxed and Raw turn the twin's answer into the text compared with the wrapper's. A Raw row
    // expects the very char pointer Qt returned, not a copy of the string.
    std::vector<Row<M>> rows = {
        {u"QMetaObject_checkConnectArgs", {Text(signatures[0]), Text("deleteLater()")},
         [](M&) { return Scalar(I4(QMetaObject::checkConnectArgs("finished()", "deleteLater()"))); }},
        {u"QMetaObject_checkConnectArgs", {Text(signatures[1]), Text("setDuration(QString)")},
         [&](M&) { return Scalar(I4(QMetaObject::checkConnectArgs(signatures[1], "setDuration(QString)"))); }},
        {u"QMetaObject_classInfoCount", {}, [](M& m) { return Scalar(Int(m.classInfoCount())); }},
        {u"QMetaObject_classInfoOffset", {}, [](M& m) { return Scalar(Int(m.classInfoOffset())); }},
        {u"QMetaObject_enumeratorCount", {}, [](M& m) { return Scalar(Int(m.enumeratorCount())); }},
        {u"QMetaObject_enumeratorOffset", {}, [](M& m) { return Scalar(Int(m.enumeratorOffset())); }},
        {u"QMetaObject_methodCount", {}, [](M& m) { return Scalar(Int(m.methodCount())); }},
        {u"QMetaObject_methodOffset", {}, [](M& m) { return Scalar(Int(m.methodOffset())); }},
        {u"QMetaObject_propertyCount", {}, [](M& m) { return Scalar(Int(m.propertyCount())); }},
        {u"QMetaObject_propertyOffset", {}, [](M& m) { return Scalar(Int(m.propertyOffset())); }},
        {u"QMetaObject_indexOfClassInfo", {Text("none")}, [](M& m) { return Scalar(Int(m.indexOfClassInfo("none"))); }},
        {u"QMetaObject_indexOfEnumerator", {Text("Direction")},
         [](M& m) { return Scalar(Int(m.indexOfEnumerator("Direction"))); }},
        {u"QMetaObject_indexOfMethod", {Text("setPaused(bool)")},
         [](M& m) { return Scalar(Int(m.indexOfMethod("setPaused(bool)"))); }},
        {u"QMetaObject_indexOfMethod", {Text("nothing()")}, [](M&) { return Scalar(Int(-1)); }},
        {u"QMetaObject_indexOfProperty", {Text("duration")},
         [](M& m) { return Scalar(Int(m.indexOfProperty("duration"))); }},
        {u"QMetaObject_indexOfSignal", {Text(signatures[0])}, [](M& m) { return Scalar(Int(m.indexOfSignal("finished()"))); }},
        {u"QMetaObject_indexOfSlot", {Text("pause()")}, [](M& m) { return Scalar(Int(m.indexOfSlot("pause()"))); }},
        {u"QMetaObject_method", {Int(5)}, [](M& m) { return Boxed(u"QMetaMethod", m.method(5)); }},
        {u"QMetaObject_method", {Int(-1)}, [](M& m) { return Boxed(u"QMetaMethod", m.method(-1)); }},
        {u"QMetaObject_enumerator", {Int(QAbstractAnimation::staticMetaObject.enumeratorOffset())},
         [](M& m) { return Boxed(u"QMetaEnum", m.enumerator(m.enumeratorOffset())); }},
        {u"QMetaObject_property", {Int(2)}, [](M& m) { return Boxed(u"QMetaProperty", m.property(2)); }},
        {u"QMetaObject_classInfo", {Int(0)}, [](M& m) { return Boxed(u"QMetaClassInfo", m.classInfo(0)); }},
        {u"QMetaObject_normalizedSignature", {Text(" go ( int , const QString & ) ")},
         [](M&) { return Boxed(u"QByteArray", QMetaObject::normalizedSignature(" go ( int , const QString & ) ")); }},
        {u"QMetaObject_normalizedType", {Text(" const QString & ")},
         [](M&) { return Boxed(u"QByteArray", QMetaObject::normalizedType(" const QString & ")); }},
        {u"QMetaObject_tr", {Text("Stop"), Text("button")}, [](M& m) { return Boxed(u"QString", m.tr("Stop", "button")); }},
        {u"QMetaObject_tr_2", {Text("%n loops"), Text("status"), Int(3)},
         [](M& m) { return Boxed(u"QString", m.tr("%n loops", "status", 3)); }},
        {u"QMetaObject_userProperty", {}, [](M& m) { return Boxed(u"QMetaProperty", m.userProperty()); }},
        {u"QMetaObject_className", {}, [](M& m) { return Raw(m.className()); }},
    };
    // The state is only the class name, because meta-objects do not change; it confirms that each
    // row left the same object in place.
    auto state = [](const M& m) { return std::string(m.className()); };
    // Each meta-object runs the same rows, so counts, offsets and lookups are compared on three
    // different classes.
    for (const QMetaObject* meta : {&QAbstractAnimation::staticMetaObject, &QAbstractButton::staticMetaObject,
                                    &QGraphicsObject::staticMetaObject}) {
        SCOPED_TRACE(meta->className());
        M& described = const_cast<M&>(*meta);  // no member changes a meta-object
        // The same meta-object serves as both the wrapped object and the twin; this works only
        // because no member changes it.
        Differential<M>(Create_wrp_QMetaObject, described, described, rows, state);
    }
    // The fixtures hold what the rows are meant to reach: a user property and a class information.
    EXPECT_STREQ(QAbstractButton::staticMetaObject.userProperty().name(), "checked");
    EXPECT_STREQ(QGraphicsObject::staticMetaObject.classInfo(0).value(), "children");
}

TEST_F(MetaVariant, DescriptorMembersMatchQt)
{
    const QMetaObject& model = QAbstractItemModel::staticMetaObject;
    // Two methods with different parameter lists are used, so the name and type lists are compared
    // at two different lengths.
    for (QMetaMethod method : {model.method(model.indexOfMethod("rowCount(QModelIndex)")),
                               model.method(model.indexOfMethod("hasIndex(int,int,QModelIndex)"))}) {
        SCOPED_TRACE(method.methodSignature().constData());
        // A QMetaMethod is a small value handle, so the twin is a separate copy of the same
        // descriptor.
        QMetaMethod twin = method;
        Differential<QMetaMethod>(
            Create_wrp_QMetaMethod, method, twin,
            {
                {u"QMetaMethod_access", {}, [](QMetaMethod& m) { return Scalar(I4(m.access())); }},
                {u"QMetaMethod_attributes", {}, [](QMetaMethod& m) { return Scalar(Int(m.attributes())); }},
                {u"QMetaMethod_methodType", {}, [](QMetaMethod& m) { return Scalar(I4(m.methodType())); }},
                {u"QMetaMethod_parameterNames", {},
                 [](QMetaMethod& m) { return Boxed(u"QList<QByteArray>", m.parameterNames()); }},
                {u"QMetaMethod_parameterTypes", {},
                 [](QMetaMethod& m) { return Boxed(u"QList<QByteArray>", m.parameterTypes()); }},
                {u"QMetaMethod_tag", {}, [](QMetaMethod& m) { return Raw(m.tag()); }},
                {u"QMetaMethod_typeName", {}, [](QMetaMethod& m) { return Raw(m.typeName()); }},
            },
            [](const QMetaMethod& m) { return std::string(m.methodSignature().constData()); });
    }

    const QMetaObject& animation = QAbstractAnimation::staticMetaObject;
    // The key(7) row asks past the enum's keys, and keyToValue("Sideways") asks for an unknown
    // key. Those rows compare Qt's answers for invalid input, a null pointer and a failure value,
    // with the wrapper's.
    QMetaEnum direction = animation.enumerator(animation.indexOfEnumerator("Direction"));
    QMetaEnum twinEnum = direction;
    using E = QMetaEnum;
    Differential<E>(
        Create_wrp_QMetaEnum, direction, twinEnum,
        {
            {u"QMetaEnum_isFlag", {}, [](E& e) { return Scalar(I4(e.isFlag())); }},
            {u"QMetaEnum_isValid", {}, [](E& e) { return Scalar(I4(e.isValid())); }},
            {u"QMetaEnum_key", {Int(1)}, [](E& e) { return Raw(e.key(1)); }},
            {u"QMetaEnum_key", {Int(7)}, [](E& e) { return Raw(e.key(7)); }},
            {u"QMetaEnum_keyCount", {}, [](E& e) { return Scalar(Int(e.keyCount())); }},
            {u"QMetaEnum_keyToValue", {Text("Backward")}, [](E& e) { return Scalar(Int(e.keyToValue("Backward"))); }},
            {u"QMetaEnum_keyToValue", {Text("Sideways")}, [](E& e) { return Scalar(Int(e.keyToValue("Sideways"))); }},
            {u"QMetaEnum_keysToValue", {Text("Forward|Backward")},
             [](E& e) { return Scalar(Int(e.keysToValue("Forward|Backward"))); }},
            {u"QMetaEnum_name", {}, [](E& e) { return Raw(e.name()); }},
            {u"QMetaEnum_scope", {}, [](E& e) { return Raw(e.scope()); }},
            {u"QMetaEnum_value", {Int(1)}, [](E& e) { return Scalar(Int(e.value(1))); }},
            {u"QMetaEnum_valueToKey", {Int(1)}, [](E& e) { return Raw(e.valueToKey(1)); }},
            {u"QMetaEnum_valueToKeys", {Int(1)}, [](E& e) { return Boxed(u"QByteArray", e.valueToKeys(1)); }},
        },
        [](const E& e) { return std::string(e.name()); });

    using P = QMetaProperty;
    // Three properties are compared; each loop gets a fresh property and its own twin copy.
    for (const char* name : {"loopCount", "duration", "currentTime"}) {
        SCOPED_TRACE(name);
        QMetaProperty property = animation.property(animation.indexOfProperty(name)), twin = property;
        Differential<P>(
            Create_wrp_QMetaProperty, property, twin,
            {
                {u"QMetaProperty_enumerator", {}, [](P& p) { return Boxed(u"QMetaEnum", p.enumerator()); }},
                {u"QMetaProperty_hasStdCppSet", {}, [](P& p) { return Scalar(I4(p.hasStdCppSet())); }},
                {u"QMetaProperty_isEnumType", {}, [](P& p) { return Scalar(I4(p.isEnumType())); }},
                {u"QMetaProperty_isFlagType", {}, [](P& p) { return Scalar(I4(p.isFlagType())); }},
                {u"QMetaProperty_isReadable", {}, [](P& p) { return Scalar(I4(p.isReadable())); }},
                {u"QMetaProperty_isResettable", {}, [](P& p) { return Scalar(I4(p.isResettable())); }},
                {u"QMetaProperty_isValid", {}, [](P& p) { return Scalar(I4(p.isValid())); }},
                {u"QMetaProperty_isWritable", {}, [](P& p) { return Scalar(I4(p.isWritable())); }},
                {u"QMetaProperty_name", {}, [](P& p) { return Raw(p.name()); }},
                {u"QMetaProperty_type", {}, [](P& p) { return Scalar(I4(p.type())); }},
                {u"QMetaProperty_typeName", {}, [](P& p) { return Raw(p.typeName()); }},
                {u"QMetaProperty_userType", {}, [](P& p) { return Scalar(Int(p.userType())); }},
            },
            [](const P& p) { return std::string(p.name()); });
    }

    // The class information is the same entry that the fixture check in the meta-object test
    // reads.
    QMetaClassInfo info = QGraphicsObject::staticMetaObject.classInfo(0), twinInfo = info;
    Differential<QMetaClassInfo>(
        Create_wrp_QMetaClassInfo, info, twinInfo,
        {
            {u"QMetaClassInfo_name", {}, [](QMetaClassInfo& i) { return Raw(i.name()); }},
            {u"QMetaClassInfo_value", {}, [](QMetaClassInfo& i) { return Raw(i.value()); }},
        },
        [](const QMetaClassInfo& i) { return std::string(i.name()); });
}

// Members that never read the wrapped object answer on a box over null.
TEST_F(MetaVariant, StaticAndConstantMembersAnswerOnNullBoxes)
{
    // Destroying frees the memory it is given, which a host cannot have from this library: refused.
    QString kept(QStringLiteral("not freed by QMetaType_destroy"));
    // Each case makes its wrapper over a null object and states the expected answer in the same
    // text form that Run returns, including failures as Failed(code).
    struct Case {
        Create create;
        const char16_t* member;
        std::vector<Value> args;
        std::string expected;
    } cases[] = {
        {Create_wrp_QMetaTypeId2_QPoint_, u"QMetaTypeId2_QPoint__qt_metatype_id", {}, Scalar(Int(qMetaTypeId<QPoint>()))},
        {Create_wrp_QMetaTypeId2_QSize_, u"QMetaTypeId2_QSize__qt_metatype_id", {}, Scalar(Int(qMetaTypeId<QSize>()))},
        {Create_wrp_QMetaTypeId2_QRect_, u"QMetaTypeId2_QRect__qt_metatype_id", {}, Scalar(Int(qMetaTypeId<QRect>()))},
        {Create_wrp_QMetaType, u"QMetaType_type", {Text("QString")}, Scalar(Int(QMetaType::type("QString")))},
        {Create_wrp_QMetaType, u"QMetaType_isRegistered", {Int(QMetaType::QRect)}, Scalar(I4(1))},
        {Create_wrp_QMetaType, u"QMetaType_typeName", {Int(QMetaType::QUrl)}, Raw(QMetaType::typeName(QMetaType::QUrl))},
        {Create_wrp_QMetaType, u"QMetaType_destroy", {Int(QMetaType::QString), ByRef(VT_UI1, &kept)}, Failed(E_NOTIMPL)},
        {Create_wrp_QMetaObject, u"QMetaObject_normalizedType", {Text("QList<int>const&")},
         Boxed(u"QByteArray", QMetaObject::normalizedType("QList<int>const&"))},
        {Create_wrp_QMetaObject, u"QMetaObject_checkConnectArgs", {Text("a(int)"), Text("b()")}, Scalar(I4(1))},
        {Create_wrp_QMetaObject, u"QMetaObject_checkConnectArgs", {Text("a(int)"), Text(nullptr)}, Failed(E_POINTER)},
        {Create_wrp_QVariant, u"QVariant_nameToType", {Text("QSizeF")}, Scalar(I4(QVariant::SizeF))},
        {Create_wrp_QVariant, u"QVariant_typeToName", {I4(QVariant::LineF)}, Raw(QVariant::typeToName(QVariant::LineF))},
    };
    // A member that read the wrapped object would touch null here, so each case passing shows that
    // the member uses only its arguments.
    for (const Case& c : cases) {
        auto wrapper = Wrap(c.create, nullptr, &manager);
        EXPECT_EQ(Run(wrapper, c.member, c.args), c.expected) << Narrow(c.member);
    }
    // Two calls box two distinct copies.
    auto meta = Wrap(Create_wrp_QMetaObject, nullptr, &manager);
    Run(meta, u"QMetaObject_normalizedSignature", {Text("f()")});
    Run(meta, u"QMetaObject_normalizedSignature", {Text("f()")});
    // Two recorded calls must exist before end()[-1] and end()[-2] are valid.
    ASSERT_GE(manager.calls.size(), 2u);
    // Equal pointers would mean both boxes shared one copy, and freeing one box would take the
    // other's value with it.
    EXPECT_NE(manager.calls.end()[-1].object, manager.calls.end()[-2].object);

    int value = 5;
    QGenericArgument argument("int", &value);
    auto generic = Wrap(Create_wrp_QGenericArgument, &argument, &manager);
    // Raw compares pointers, so data must be &value itself, not a copy of the integer.
    EXPECT_EQ(Run(generic, u"QGenericArgument_data", {}), Raw(argument.data()));
    EXPECT_EQ(Run(generic, u"QGenericArgument_name", {}), Raw(argument.name()));
}

// ---- Variants -----------------------------------------------------------------------------------

template <class T>
Row<QVariant> To(const char16_t* member, const char16_t* box, T (QVariant::*convert)() const)
{
    // The row is built by value, capturing the member pointer and box name by copy, so it stays
    // valid after To returns.
    return {member, {}, [=](QVariant& v) { return Boxed(box, (v.*convert)()); }};
}

TEST_F(MetaVariant, VariantMembersMatchQt)
{
    // The string "7" is boxed in a FakeBox and passed as a dispatch argument to the comparison
    // rows and the assignment row.
    QVariant other(QStringLiteral("7"));
    FakeBox otherBox(&other);
    using V = QVariant;
    // Rows run in order on each value. The reading rows see the initial value, and each changing
    // row leaves a state the next rows build on: convert to String, assign "7", clear, then check
    // that the value is invalid.
    const std::vector<Row<V>> rows = {
        To(u"QVariant_toBitArray", u"QBitArray", &V::toBitArray),
        To(u"QVariant_toByteArray", u"QByteArray", &V::toByteArray),
        To(u"QVariant_toChar", u"QChar", &V::toChar),
        To(u"QVariant_toDate", u"QDate", &V::toDate),
        To(u"QVariant_toDateTime", u"QDateTime", &V::toDateTime),
        To(u"QVariant_toLine", u"QLine", &V::toLine),
        To(u"QVariant_toLineF", u"QLineF", &V::toLineF),
        To(u"QVariant_toList", u"QList<QVariant>", &V::toList),
        To(u"QVariant_toLocale", u"QLocale", &V::toLocale),
        To(u"QVariant_toMap", u"QMap<QString,QVariant>", &V::toMap),
        To(u"QVariant_toPoint", u"QPoint", &V::toPoint),
        To(u"QVariant_toPointF", u"QPointF", &V::toPointF),
        To(u"QVariant_toRect", u"QRect", &V::toRect),
        To(u"QVariant_toRectF", u"QRectF", &V::toRectF),
        To(u"QVariant_toRegExp", u"QRegExp", &V::toRegExp),
        To(u"QVariant_toSize", u"QSize", &V::toSize),
        To(u"QVariant_toSizeF", u"QSizeF", &V::toSizeF),
        To(u"QVariant_toString", u"QString", &V::toString),
        To(u"QVariant_toStringList", u"QStringList", &V::toStringList),
        To(u"QVariant_toTime", u"QTime", &V::toTime),
        To(u"QVariant_toUrl", u"QUrl", &V::toUrl),
        {u"QVariant_toBool", {}, [](V& v) { return Scalar(I4(v.toBool())); }},
        {u"QVariant_type", {}, [](V& v) { return Scalar(I4(v.type())); }},
        {u"QVariant_userType", {}, [](V& v) { return Scalar(Int(v.userType())); }},
        {u"QVariant_typeName", {}, [](V& v) { return Raw(v.typeName()); }},
        {u"QVariant_isNull", {}, [](V& v) { return Scalar(I4(v.isNull())); }},
        {u"QVariant_isValid", {}, [](V& v) { return Scalar(I4(v.isValid())); }},
        {u"QVariant_canConvert", {I4(QVariant::Int)}, [](V& v) { return Scalar(I4(v.canConvert(QVariant::Int))); }},
        {u"QVariant_canConvert", {I4(QVariant::Rect)}, [](V& v) { return Scalar(I4(v.canConvert(QVariant::Rect))); }},
        {u"QVariant_operator_EQUAL", {Dispatch(&otherBox)}, [&](V& v) { return Scalar(I4(v == other)); }},
        {u"QVariant_operator_NOTEQUAL", {Dispatch(&otherBox)}, [&](V& v) { return Scalar(I4(v != other)); }},
        // Changing members last: the state is compared after each.
        {u"QVariant_detach", {}, [](V& v) { return v.detach(), kNothing; }},
        {u"QVariant_convert", {I4(QVariant::String)}, [](V& v) { return Scalar(I4(v.convert(QVariant::String))); }},
        {u"QVariant_operator_ASSIGMENT", {Dispatch(&otherBox)}, [&](V& v) { return Boxed(u"QVariant", v = other); }},
        {u"QVariant_clear", {}, [](V& v) { return v.clear(), kNothing; }},
        {u"QVariant_isValid", {}, [](V& v) { return Scalar(I4(v.isValid())); }},
    };
    // The values span several kinds: numbers, strings, a bool, geometry, a list, a date, a URL, a
    // null int and an invalid variant. Each of them passes through every conversion row.
    const QVariant initial[] = {
        QVariant(42),
        QVariant(QStringLiteral("12")),
        QVariant(0.5),
        QVariant(true),
        QVariant(QPoint(1, -2)),
        QVariant(QRect(1, 2, 3, 4)),
        QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")}),
        QVariant(QDate(2020, 2, 29)),
        QVariant(QUrl(QStringLiteral("http://example.org/a"))),
        QVariant(QVariant::Int),  // a null int
        QVariant(),
    };
    for (const QVariant& value : initial) {
        SCOPED_TRACE(Debug(value));
        // Each value gets its own wrapped copy and twin copy, so one value's changing rows cannot
        // affect the next.
        QVariant wrapped = value, twin = value;
        Differential<V>(Create_wrp_QVariant, wrapped, twin, rows, [](const V& v) { return Debug(v); });
    }
}

// The number conversions write their own flag: a full 32-bit 0 or 1, whatever the caller preset.
TEST_F(MetaVariant, NumberConversionsMatchQtAndFillTheFlag)
{
    struct Conversion {
        const char16_t* member;
        rk_test::Callable<Value(const QVariant&, bool*)> direct;
    } conversions[] = {
        {u"QVariant_toDouble", [](const QVariant& v, bool* ok) { return R8(v.toDouble(ok)); }},
        {u"QVariant_toInt", [](const QVariant& v, bool* ok) { return Int(v.toInt(ok)); }},
        {u"QVariant_toLongLong", [](const QVariant& v, bool* ok) { return I8(v.toLongLong(ok)); }},
        {u"QVariant_toUInt", [](const QVariant& v, bool* ok) { return UInt(v.toUInt(ok)); }},
        {u"QVariant_toULongLong", [](const QVariant& v, bool* ok) { return UI8(v.toULongLong(ok)); }},
    };
    // The values are a numeric string, a non-numeric string, a negative int, a fraction, and
    // 5000000000. The last is beyond both 32-bit ranges, so it fails the 32-bit conversions while
    // the 64-bit ones still succeed.
    for (QVariant value : {QVariant(QStringLiteral("123")), QVariant(QStringLiteral("x")), QVariant(-5),
                           QVariant(2.75), QVariant(Q_INT64_C(5000000000))}) {
        auto wrapper = Wrap(Create_wrp_QVariant, &value, &manager);
        for (const Conversion& c : conversions) {
            SCOPED_TRACE(Narrow(c.member) + " of " + Debug(value));
            bool twinOk = false;
            // The twin's answer and its ok flag are taken once per conversion and then compared
            // against each preset run.
            const Value expected = c.direct(value, &twinOk);
            // Preset -1 has every bit set and 2 is a nonzero value other than 1. If a member wrote
            // only a byte, preset -1 would read 0xFFFFFF01 afterwards instead of 1, so the flag
            // must come back as exactly 0 or 1.
            for (LONG preset : {-1, 0, 2}) {
                LONG ok = preset;
                EXPECT_EQ(Run(wrapper, c.member, {ByRef(VT_I4, &ok)}), Scalar(expected));
                EXPECT_EQ(ok, twinOk ? 1 : 0) << "preset " << preset;
            }
        }
    }
}

// ---- Flag sets ----------------------------------------------------------------------------------

enum class Op { Int, Not, AndMask, AndEnum, OrEnum, AndAssignMask, OrAssignEnum, OrAssignFlags, Assign };

// The class identifier of a native type name: "::" and each of < > blank * , & ( ) become one underscore.
std::u16string ClassIdentifier(const std::u16string& name)
{
    // For example, "QFlags<enum QDir::Filter>" becomes "QFlags_enum_QDir_Filter_". '<' becomes
    // '_', the blank becomes '_', "::" becomes one '_', and '>' becomes '_'.
    std::u16string id;
    for (size_t i = 0; i < name.size(); ++i) {
        // "::" is checked before single characters, and i skips the second colon, so the pair
        // gives one underscore where character-by-character rules would give none or two.
        if (name.compare(i, 2, u"::") == 0)
            id += u'_', ++i;
        else
            id += std::u16string_view(u"<> *,&()").find(name[i]) == std::u16string_view::npos ? name[i] : u'_';
    }
    return id;
}

// One flag-set interface: its factory, its boxing name, and the member suffixes it exposes, each
// paired with the operation the twin performs.
struct FlagsInterface {
    Create create;
    const char16_t* name;  // the boxing name, also the prefix of the members
    std::vector<std::pair<const char16_t*, Op>> members;
};

// The member of each flag-set interface and the operation its row names.
const std::vector<FlagsInterface>& FlagsInterfaces()
{
    // Interfaces expose different subsets of operators, and the same suffix can mean different
    // operations on different ones. For example, operator_AND is AndMask on QDir::Filter but
    // AndEnum on QDirIterator::IteratorFlag, so each pairing is listed by hand.
    static const std::vector<FlagsInterface> interfaces = {
        {Create_wrp_QFlags_enum_QAbstractFileEngine_FileFlag_, u"QFlags<enum QAbstractFileEngine::FileFlag>",
         {{u"operator_AND_ASSIGMENT", Op::AndAssignMask}, {u"operator_ASSIGMENT", Op::Assign},
          {u"operator_OR_ASSIGMENT_2", Op::OrAssignFlags}, {u"operator_NOT", Op::Not}, {u"operator_OR", Op::OrEnum},
          {u"operator_int", Op::Int}, {u"operator_AND_2", Op::AndEnum}}},
        {Create_wrp_QFlags_enum_QDirIterator_IteratorFlag_, u"QFlags<enum QDirIterator::IteratorFlag>",
         {{u"operator_int", Op::Int}, {u"operator_NOT", Op::Not}, {u"operator_AND", Op::AndEnum}}},
        {Create_wrp_QFlags_enum_QDir_Filter_, u"QFlags<enum QDir::Filter>",
         {{u"operator_NOT", Op::Not}, {u"operator_AND", Op::AndMask}, {u"operator_OR", Op::OrEnum},
          {u"operator_int", Op::Int}, {u"operator_AND_2", Op::AndEnum}, {u"operator_OR_ASSIGMENT", Op::OrAssignEnum},
          {u"operator_ASSIGMENT", Op::Assign}}},
        {Create_wrp_QFlags_enum_QDir_SortFlag_, u"QFlags<enum QDir::SortFlag>",
         {{u"operator_int", Op::Int}, {u"operator_AND", Op::AndMask}, {u"operator_AND_2", Op::AndEnum},
          {u"operator_ASSIGMENT", Op::Assign}, {u"operator_OR", Op::OrEnum}}},
        {Create_wrp_QFlags_enum_QEventLoop_ProcessEventsFlag_, u"QFlags<enum QEventLoop::ProcessEventsFlag>",
         {{u"operator_int", Op::Int}, {u"operator_NOT", Op::Not}, {u"operator_AND", Op::AndEnum},
          {u"operator_AND_2", Op::AndMask}, {u"operator_OR", Op::OrEnum}}},
        {Create_wrp_QFlags_enum_QFile_Permission_, u"QFlags<enum QFile::Permission>",
         {{u"operator_ASSIGMENT", Op::Assign}, {u"operator_OR", Op::OrEnum}, {u"operator_OR_ASSIGMENT", Op::OrAssignFlags},
          {u"operator_int", Op::Int}}},
        {Create_wrp_QFlags_enum_QIODevice_OpenModeFlag_, u"QFlags<enum QIODevice::OpenModeFlag>",
         {{u"operator_AND_ASSIGMENT", Op::AndAssignMask}, {u"operator_NOT", Op::Not}, {u"operator_AND", Op::AndMask},
          {u"operator_OR", Op::OrEnum}, {u"operator_int", Op::Int}, {u"operator_AND_2", Op::AndEnum},
          {u"operator_ASSIGMENT", Op::Assign}, {u"operator_OR_ASSIGMENT", Op::OrAssignEnum}}},
        {Create_wrp_QFlags_enum_QLibrary_LoadHint_, u"QFlags<enum QLibrary::LoadHint>",
         {{u"operator_int", Op::Int}, {u"operator_ASSIGMENT", Op::Assign}}},
        {Create_wrp_QFlags_enum_QLocale_NumberOption_, u"QFlags<enum QLocale::NumberOption>", {{u"operator_int", Op::Int}}},
        {Create_wrp_QFlags_enum_QString_SectionFlag_, u"QFlags<enum QString::SectionFlag>",
         {{u"operator_int", Op::Int}, {u"operator_NOT", Op::Not}, {u"operator_AND", Op::AndEnum}}},
        {Create_wrp_QFlags_enum_QTextCodec_ConversionFlag_, u"QFlags<enum QTextCodec::ConversionFlag>",
         {{u"operator_NOT", Op::Not}, {u"operator_int", Op::Int}, {u"operator_AND", Op::AndEnum},
          {u"operator_AND_ASSIGMENT", Op::AndAssignMask}, {u"operator_ASSIGMENT", Op::Assign},
          {u"operator_OR_ASSIGMENT", Op::OrAssignEnum}}},
        {Create_wrp_QFlags_enum_QTextStream_NumberFlag_, u"QFlags<enum QTextStream::NumberFlag>",
         {{u"operator_int", Op::Int}, {u"operator_AND", Op::AndMask}, {u"operator_AND_2", Op::AndEnum},
          {u"operator_AND_ASSIGMENT", Op::AndAssignMask}, {u"operator_ASSIGMENT", Op::Assign},
          {u"operator_OR", Op::OrEnum}, {u"operator_OR_ASSIGMENT", Op::OrAssignEnum}}},
        {Create_wrp_QFlags_enum_Qt_DropAction_, u"QFlags<enum Qt::DropAction>",
         {{u"operator_int", Op::Int}, {u"operator_ASSIGMENT", Op::Assign}}},
        {Create_wrp_QFlags_enum_Qt_ItemFlag_, u"QFlags<enum Qt::ItemFlag>", {{u"operator_OR", Op::OrEnum}}},
        {Create_wrp_QFlags_enum_Qt_MatchFlag_, u"QFlags<enum Qt::MatchFlag>",
         {{u"operator_int", Op::Int}, {u"operator_AND", Op::AndMask}, {u"operator_AND_2", Op::AndEnum}}},
    };
    return interfaces;
}

// Every member of every flag-set interface on a set and its twin, with a number operand and a flag-set
// operand; the set's sign bit is set so that no member may treat it as unsigned or narrower.
TEST_F(MetaVariant, FlagSetMembersMatchQt)
{
    // The flag-set operand is a plain 32-bit value inside a FakeBox. The box takes a non-const
    // pointer, and the final checks confirm the value was only read.
    const qint32 operandSet = 0x0F0;
    FakeBox operandBox(const_cast<qint32*>(&operandSet));
    for (const FlagsInterface& flags : FlagsInterfaces()) {
        // From 0x80000035, AND with 0x0C4 gives 0x04 and OR gives 0x800000F5. Any member that
        // widened or narrowed the set would lose or spread the sign bit.
        for (qint32 start : {qint32(0), qint32(0x8000'0035)}) {
            qint32 wrapped = start, twin = start;
            std::vector<Row<qint32>> rows;
            const std::u16string name = flags.name;
            for (const auto& [suffix, op] : flags.members) {
                // The member name is the identifier plus '_' plus the suffix. Because the
                // identifier already ends in '_', the name holds a double underscore, as in
                // "QFlags_enum_QDir_Filter__operator_NOT".
                const std::u16string called = ClassIdentifier(name) + u"_" + suffix;
                const LONG number = 0x0C4;
                switch (op) {
                case Op::Int: rows.push_back({called, {}, [](qint32& f) { return Scalar(Int(f)); }}); break;
                // operator_NOT answers 1 only for an empty set.
                case Op::Not: rows.push_back({called, {}, [](qint32& f) { return Scalar(I4(f == 0)); }}); break;
                case Op::AndMask:
                    rows.push_back({called, {Int(number)}, [=](qint32& f) { return Boxed(name, qint32(f & number)); }});
                    break;
                case Op::AndEnum:
                    rows.push_back({called, {I4(number)}, [=](qint32& f) { return Boxed(name, qint32(f & number)); }});
                    break;
                case Op::OrEnum:
                    rows.push_back({called, {I4(number)}, [=](qint32& f) { return Boxed(name, qint32(f | number)); }});
                    break;
                case Op::AndAssignMask:
                    // The assigning rows change the set, so later rows in the same table start
                    // from the changed value, and both sides must follow the same change.
                    rows.push_back({called, {Int(number)}, [=](qint32& f) { return Boxed(name, f &= number); }});
                    break;
                case Op::OrAssignEnum:
                    rows.push_back({called, {I4(number)}, [=](qint32& f) { return Boxed(name, f |= number); }});
                    break;
                case Op::OrAssignFlags:
                    rows.push_back({called, {Dispatch(&operandBox)}, [=](qint32& f) { return Boxed(name, f |= operandSet); }});
                    break;
                case Op::Assign:
                    rows.push_back({called, {Dispatch(&operandBox)}, [=](qint32& f) { return Boxed(name, f = operandSet); }});
                    break;
                }
            }
            SCOPED_TRACE(Narrow(name) + " from " + std::to_string(start));
            // The state compared after each row is the set's decimal value, so a sign or width
            // error shows as a different number.
            Differential<qint32>(flags.create, wrapped, twin, rows, [](const qint32& f) { return std::to_string(f); });
        }
    }
    EXPECT_EQ(operandSet, 0x0F0);  // the flag-set operand is only read
    // No reference to the operand box may remain once every row has run.
    EXPECT_EQ(operandBox.refs(), 0);

    // A negative QFlag checks that operator_int passes the value through signed and unchanged.
    QFlag flag(-0x1234);
    auto wrapper = Wrap(Create_wrp_QFlag, &flag, &manager);
    EXPECT_EQ(Run(wrapper, u"QFlag_operator_int", {}), Scalar(Int(int(flag))));
}

}  // namespace
