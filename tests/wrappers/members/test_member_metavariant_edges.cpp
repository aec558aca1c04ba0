// The meta-object, variant and flag-set wrappers where a host must not see Qt 5: the type numbers, texts
// and key lists of the Qt it was written against, written out here; and the guards: boxes over null, object
// arguments that cannot be resolved, boxing failures, in-place constructors and destructors.
#include <QAbstractAnimation>
#include <QKeySequence>
#include <QModelIndex>
#include <QVariantAnimation>

#include <cstring>
#include <new>

#include "wrappers/members/metavariant_test_support.h"
#include "support/callable.h"

namespace test_member_metavariant_edges {

using namespace metavariant;

// A type Qt knows only once Q_DECLARE_METATYPE below registers it, so its userType is a user
// number, while the host's variant type for it reads 127.
struct Custom {
    int value = 0;
};

}  // namespace

// The macro must stand at global scope, which is why the namespace is closed before it and opened
// again after it.
Q_DECLARE_METATYPE(test_member_metavariant_edges::Custom)

namespace test_member_metavariant_edges {

// One row of a table: the member to run, its arguments, and the expected result as the text that
// TextOf or Run returns, so rows compare as strings.
struct Case {
    std::u16string member;
    std::vector<Value> args;
    std::string expected;
};

TEST_F(MetaVariant, TypeNumbersAreTheHostsOnes)
{
    // Static members, on boxes over null; raw results are compared by the text they point to.
    const std::vector<std::pair<Create, std::vector<Case>>> statics = {
        {Create_wrp_QVariant,
         {
             {u"QVariant_nameToType", {Text("QString")}, Scalar(I4(10))},
             {u"QVariant_nameToType", {Text("void")}, Scalar(I4(0))},
             {u"QVariant_nameToType", {Text("")}, Scalar(I4(0))},
             {u"QVariant_nameToType", {Text("long")}, Scalar(I4(127))},  // beyond the GUI types: UserType
             {u"QVariant_nameToType", {Text("QVariant")}, Scalar(I4(127))},
             {u"QVariant_nameToType", {Text("QUuid")}, Scalar(I4(127))},
             {u"QVariant_nameToType", {Text("QKeySequence")}, Scalar(I4(76))},
             {u"QVariant_nameToType", {Text("QSizePolicy")}, Scalar(I4(75))},
             {u"QVariant_nameToType", {Text("Q_LLONG")}, Scalar(I4(4))},
             {u"QVariant_nameToType", {Text("Q3CString")}, Scalar(I4(12))},
             {u"QVariant_nameToType", {Text("UserType")}, Scalar(I4(127))},
             {u"QVariant_typeToName", {I4(127)}, "UserType"},
             {u"QVariant_typeToName", {I4(76)}, "QKeySequence"},
             {u"QVariant_typeToName", {I4(25)}, "QPoint"},
             {u"QVariant_typeToName", {I4(0)}, "null"},
             {u"QVariant_typeToName", {I4(-1)}, "QVariant"},
         }},
        {Create_wrp_QMetaType,
         {
             {u"QMetaType_type", {Text("long")}, Scalar(Int(129))},
             {u"QMetaType_type", {Text("void")}, Scalar(Int(0))},
             {u"QMetaType_type", {Text("QObject*")}, Scalar(Int(136))},
             {u"QMetaType_type", {Text("QVariant")}, Scalar(Int(138))},
             {u"QMetaType_type", {Text("QUuid")}, Scalar(Int(256 + QMetaType::QUuid))},
             {u"QMetaType_type", {Text("QSizePolicy")}, Scalar(Int(75))},
             {u"QMetaType_type", {Text("NoSuchType")}, Scalar(Int(0))},
             {u"QMetaType_typeName", {Int(0)}, "void"},
             {u"QMetaType_typeName", {Int(129)}, "long"},
             {u"QMetaType_typeName", {Int(138)}, "QVariant"},
             {u"QMetaType_typeName", {Int(76)}, "QKeySequence"},
             {u"QMetaType_typeName", {Int(256 + QMetaType::QUuid)}, "QUuid"},
             {u"QMetaType_typeName", {Int(QMetaType::Void)}, "null"},  // 43 named no type
             {u"QMetaType_typeName", {Int(99999)}, "null"},
             {u"QMetaType_isRegistered", {Int(100)}, Scalar(I4(1))},  // every number below the first user type
             {u"QMetaType_isRegistered", {Int(256 + QMetaType::QUuid)}, Scalar(I4(1))},
             {u"QMetaType_isRegistered", {Int(-1)}, Scalar(I4(0))},
             {u"QMetaType_isRegistered", {Int(99999)}, Scalar(I4(0))},
         }},
    };
    // One wrapper per class serves all of that class's rows, and each row's member name is
    // streamed on failure so a mismatch names its row.
    for (const auto& [create, cases] : statics) {
        auto wrapper = Wrap(create, nullptr, &manager);
        for (const Case& c : cases)
            EXPECT_EQ(TextOf(wrapper, c.member, c.args), c.expected) << Narrow(c.member);
    }

    // Qt hands out this number at registration, so it is read at run time rather than written into
    // the table.
    const int custom = qMetaTypeId<Custom>();
    // For each variant, type is the host's variant type and userType is Qt's meta-type number; in
    // this table they differ in the last two rows only, where the host's type falls back to 127.
    struct {
        QVariant value;
        LONG type;
        INT userType;
    } variants[] = {
        {QVariant(7), 2, 2},
        {QVariant::fromValue(7L), 129, 129},
        {QVariant::fromValue(QKeySequence(QStringLiteral("Ctrl+A"))), 76, 76},
        {QVariant::fromValue(QModelIndex()), 127, 256 + QMetaType::QModelIndex},
        {QVariant::fromValue(Custom()), 127, custom},
    };
    for (auto& v : variants) {
        // Names the variant's type on any failure in this iteration, since one loop body covers
        // every row.
        SCOPED_TRACE(v.value.typeName());
        auto wrapper = Wrap(Create_wrp_QVariant, &v.value, &manager);
        EXPECT_EQ(Run(wrapper, u"QVariant_type", {}), Scalar(I4(v.type)));
        EXPECT_EQ(Run(wrapper, u"QVariant_userType", {}), Scalar(Int(v.userType)));
    }

    // A type number from the host reaches Qt in Qt's numbering.
    QVariant number(5);
    auto wrapper = Wrap(Create_wrp_QVariant, &number, &manager);
    // 129 is the host's number for long, as the QMetaType_type row for "long" shows; both calls
    // must read it in Qt's numbering and report success.
    EXPECT_EQ(Run(wrapper, u"QVariant_canConvert", {I4(129)}), Scalar(I4(1)));
    EXPECT_EQ(Run(wrapper, u"QVariant_convert", {I4(129)}), Scalar(I4(1)));
    // convert changed the wrapped variant itself, so the QVariant seen here now holds a Long.
    EXPECT_EQ(number.userType(), QMetaType::Long);

    // A property of type QVariant had the variant type LastType.
    const QMetaObject& animation = QVariantAnimation::staticMetaObject;
    // startValue is declared with type QVariant, and both the type and the userType the wrapper
    // reports for it must be -1.
    QMetaProperty start = animation.property(animation.indexOfProperty("startValue"));
    auto property = Wrap(Create_wrp_QMetaProperty, &start, &manager);
    EXPECT_EQ(Run(property, u"QMetaProperty_type", {}), Scalar(I4(-1)));
    EXPECT_EQ(Run(property, u"QMetaProperty_userType", {}), Scalar(Int(-1)));
}

TEST_F(MetaVariant, TextsAreTheHostsOnes)
{
    // A method without a result has an empty type name, not "void".
    const QMetaObject& animation = QAbstractAnimation::staticMetaObject;
    // pause() is a slot that returns nothing, so its Qt type name is the one asked for here.
    QMetaMethod pause = animation.method(animation.indexOfSlot("pause()"));
    auto method = Wrap(Create_wrp_QMetaMethod, &pause, &manager);
    EXPECT_EQ(TextOf(method, u"QMetaMethod_typeName", {}), "");

    // Keys are listed in declaration order, aliases and composite keys included.
    const QMetaObject* qt = qt_getQtMetaObject();
    // AlignmentFlag is read from the meta-object of the Qt namespace, whose keys include the
    // composite AlignCenter.
    QMetaEnum alignment = qt->enumerator(qt->indexOfEnumerator("AlignmentFlag"));
    auto keys = Wrap(Create_wrp_QMetaEnum, &alignment, &manager);
    // 0x21 is AlignLeft with AlignTop; 0x84 is AlignHCenter with AlignVCenter, which together make
    // AlignCenter, so all three keys are listed in declaration order; zero lists no key and gives
    // an empty byte array.
    const Case lists[] = {
        {u"QMetaEnum_valueToKeys", {Int(0x21)}, Boxed(u"QByteArray", QByteArray("AlignLeft|AlignTop"))},
        {u"QMetaEnum_valueToKeys", {Int(0x84)}, Boxed(u"QByteArray", QByteArray("AlignHCenter|AlignVCenter|AlignCenter"))},
        {u"QMetaEnum_valueToKeys", {Int(0)}, Boxed(u"QByteArray", QByteArray())},
    };
    for (const Case& c : lists)
        EXPECT_EQ(Run(keys, c.member, c.args), c.expected);
    // Qt's own valueToKeys gives only the composite here, which differs from the wrapper's list
    // above.
    EXPECT_EQ(alignment.valueToKeys(0x84), "AlignCenter");  // what Qt 5 itself lists

    // Numbers keep the precision of their type; times carry no milliseconds.
    struct {
        QVariant value;
        const char* text;
    } texts[] = {
        {QVariant(0.1 + 0.2), "0.3"},
        {QVariant(1.0 / 3), "0.333333333333333"},
        {QVariant(0.1f), "0.1"},
        {QVariant(1e300), "1e+300"},
        {QVariant(QTime(10, 11, 12, 345)), "10:11:12"},
        {QVariant(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5, 6))), "2020-01-02T03:04:05"},
        {QVariant(QDate(2020, 1, 2)), "2020-01-02"},
        {QVariant(42), "42"},
    };
    // Every value is checked through toString; only Double and Float also go through toByteArray,
    // whose bytes must be the same digits as the text.
    for (auto& t : texts) {
        auto wrapper = Wrap(Create_wrp_QVariant, &t.value, &manager);
        EXPECT_EQ(Run(wrapper, u"QVariant_toString", {}), Boxed(u"QString", QString::fromLatin1(t.text))) << t.text;
        if (t.value.userType() == QMetaType::Double || t.value.userType() == QMetaType::Float) {
            EXPECT_EQ(Run(wrapper, u"QVariant_toByteArray", {}), Boxed(u"QByteArray", QByteArray(t.text))) << t.text;
        }
    }

    // The source text of a translation is Latin-1.
    QMetaObject meta = animation;
    // meta is a copy of the QAbstractAnimation meta-object, and the wrapper is given the copy's
    // address.
    auto metaObject = Wrap(Create_wrp_QMetaObject, &meta, &manager);
    // "caf\xe9" ends in the single byte 0xE9, which Latin-1 reads as é; in tr_2 the count 2
    // replaces %n in the text.
    EXPECT_EQ(Run(metaObject, u"QMetaObject_tr", {Text("caf\xe9"), Text("")}), Boxed(u"QString", QStringLiteral("café")));
    EXPECT_EQ(Run(metaObject, u"QMetaObject_tr_2", {Text("%n \xe9t\xe9s"), Text(""), Int(2)}),
              Boxed(u"QString", QStringLiteral("2 étés")));
}

// The in-place constructors write the whole block, whatever the memory held.
TEST_F(MetaVariant, DataBlockConstructors)
{
    // The block has the size and alignment of QVariant::Private and is filled with a non-zero
    // pattern, so any byte the constructor leaves unwritten shows up below.
    alignas(QVariant::Private) unsigned char block[sizeof(QVariant::Private)];
    std::memset(block, 0xA5, sizeof block);
    auto privates = Wrap(Create_wrp_QVariant_Private, block, &manager);
    EXPECT_EQ(Run(privates, u"QVariant_Private_Private", {}), kNothing);
    unsigned char data[8], zero[8] = {};
    // The first eight bytes must come out zero, and the four bytes after them hold the flags word
    // checked next.
    std::memcpy(data, block, 8);
    EXPECT_EQ(std::memcmp(data, zero, 8), 0);
    quint32 flags = 0;
    std::memcpy(&flags, block + 8, 4);
    EXPECT_EQ(flags, 0x8000'0000u);  // type Invalid, not shared, null

    int value = 0;
    // The shared block is built over the address of value, so its pointer must equal &value and
    // its reference count must start at 1.
    alignas(QVariant::PrivateShared) unsigned char shared[sizeof(QVariant::PrivateShared)];
    std::memset(shared, 0xA5, sizeof shared);
    auto sharedBlock = Wrap(Create_wrp_QVariant_PrivateShared, shared, &manager);
    EXPECT_EQ(Run(sharedBlock, u"QVariant_PrivateShared_PrivateShared", {ByRef(VT_I4, &value)}), kNothing);
    auto* made = reinterpret_cast<QVariant::PrivateShared*>(shared);
    EXPECT_EQ(made->ptr, &value);
    EXPECT_EQ(made->ref.loadRelaxed(), 1);
    // Neither in-place constructor boxes anything, so the manager records no call.
    EXPECT_TRUE(manager.calls.empty());
}

// The destructor runs in place and drops the shared value; data_2 detaches a shared value first.
TEST_F(MetaVariant, DestructorAndDetachingData)
{
    // Copying keep into the placed variant shares keep's data, which is why keep is not detached
    // before the destructor runs.
    QVariant keep(QRect(1, 2, 3, 4));
    alignas(QVariant) unsigned char storage[sizeof(QVariant)];
    auto* placed = ::new (storage) QVariant(keep);
    ASSERT_FALSE(keep.isDetached());
    auto destroyed = Wrap(Create_wrp_QVariant, placed, &manager);
    // The destructor runs on the placed copy without freeing the stack storage; dropping the
    // shared reference leaves keep detached again.
    EXPECT_EQ(Run(destroyed, u"QVariant_DTOR_QVariant", {}), kNothing);
    EXPECT_TRUE(keep.isDetached());

    // copy shares keep's data again, so isDetached reads 0 until data_2 gives a writable pointer.
    QVariant copy = keep;
    auto wrapper = Wrap(Create_wrp_QVariant, &copy, &manager);
    EXPECT_EQ(Run(wrapper, u"QVariant_isDetached", {}), Scalar(I4(0)));
    const std::string data = Run(wrapper, u"QVariant_data_2", {});
    // data_2 detaches first, so the pointer it returns is copy's new one, apart from keep's, while
    // the two values stay equal.
    EXPECT_EQ(data, Raw(copy.constData()));
    EXPECT_EQ(Run(wrapper, u"QVariant_isDetached", {}), Scalar(I4(1)));
    EXPECT_NE(copy.constData(), keep.constData());
    // After detaching, data and constData both return that same pointer.
    EXPECT_EQ(Run(wrapper, u"QVariant_data", {}), Raw(copy.constData()));
    EXPECT_EQ(Run(wrapper, u"QVariant_constData", {}), Raw(copy.constData()));
    EXPECT_EQ(copy, keep);
}

// Every member that reads the wrapped object refuses a box over null, and boxes nothing.
TEST_F(MetaVariant, NullBoxesAreRefused)
{
    // A real variant behind a box, passed to object parameters; afterwards its box must hold no
    // reference and the variant must still be 1, showing that no refused call read it.
    QVariant argument(1);
    FakeBox box(&argument);
    // Receives toInt's by-reference success flag if toInt ever ran.
    LONG ok = 0;
    const std::vector<std::pair<Create, std::vector<std::u16string>>> readers = {
        {Create_wrp_QVariant,
         {u"QVariant_toInt", u"QVariant_clear", u"QVariant_data_2", u"QVariant_type", u"QVariant_userType",
          u"QVariant_toString", u"QVariant_canConvert", u"QVariant_DTOR_QVariant", u"QVariant_operator_EQUAL"}},
        {Create_wrp_QMetaObject, {u"QMetaObject_methodCount", u"QMetaObject_tr", u"QMetaObject_method"}},
        {Create_wrp_QMetaMethod, {u"QMetaMethod_typeName"}},
        {Create_wrp_QMetaEnum, {u"QMetaEnum_isValid", u"QMetaEnum_valueToKeys"}},
        {Create_wrp_QMetaProperty, {u"QMetaProperty_isValid", u"QMetaProperty_type", u"QMetaProperty_userType"}},
        {Create_wrp_QMetaClassInfo, {u"QMetaClassInfo_name"}},
        {Create_wrp_QGenericArgument, {u"QGenericArgument_data"}},
        {Create_wrp_QFlag, {u"QFlag_operator_int"}},
        {Create_wrp_QFlags_enum_QDir_Filter_, {u"QFlags_enum_QDir_Filter__operator_int"}},
        {Create_wrp_QFlags_enum_QAbstractFileEngine_FileFlag_,
         {u"QFlags_enum_QAbstractFileEngine_FileFlag__operator_NOT",
          u"QFlags_enum_QAbstractFileEngine_FileFlag__operator_ASSIGMENT",
          u"QFlags_enum_QAbstractFileEngine_FileFlag__operator_OR"}},
        {Create_wrp_QVariant_Private, {u"QVariant_Private_Private"}},
    };
    // Arguments by the member's parameters: a text, a number, a flag, an object.
    auto argumentsOf = [&](const std::u16string& member) -> std::vector<Value> {
        // Names are matched exactly or by substring, checked in this order, and any member not
        // named gets no arguments.
        if (member == u"QVariant_toInt")
            return {ByRef(VT_I4, &ok)};
        if (member == u"QMetaObject_tr")
            return {Text("a"), Text("b")};
        if (member.find(u"operator_EQUAL") != std::u16string::npos || member.find(u"ASSIGMENT") != std::u16string::npos)
            return {Dispatch(&box)};
        if (member == u"QMetaObject_method" || member == u"QMetaEnum_valueToKeys")
            return {Int(0)};
        if (member == u"QVariant_canConvert" || member.find(u"operator_OR") != std::u16string::npos)
            return {I4(1)};
        return {};
    };
    // Every member of every class is run on a wrapper over null and must fail with E_POINTER.
    for (const auto& [create, members] : readers) {
        auto wrapper = Wrap(create, nullptr, &manager);
        for (const auto& member : members)
            EXPECT_EQ(Run(wrapper, member, argumentsOf(member)), Failed(E_POINTER)) << Narrow(member);
    }
    // No refused call boxed a result, so the manager recorded nothing.
    EXPECT_TRUE(manager.calls.empty());
    EXPECT_EQ(box.refs(), 0);
    EXPECT_EQ(argument, QVariant(1));
}

// An object argument that gives no object: nothing runs, nothing is boxed, every proxy is released.
TEST_F(MetaVariant, UnresolvedObjectArgumentsChangeNothing)
{
    // The variant and the three flag words hold values that each member would change if it ran;
    // state renders the target as text before and after.
    QVariant variant(QStringLiteral("kept"));
    qint32 dirFilter = 0x15, permissions = 0x4400, fileFlags = 0x33;
    struct Target {
        Create create;
        void* object;
        std::u16string member;
        rk_test::Callable<std::string()> state;
    } targets[] = {
        {Create_wrp_QVariant, &variant, u"QVariant_operator_EQUAL", [&] { return Debug(variant); }},
        {Create_wrp_QVariant, &variant, u"QVariant_operator_NOTEQUAL", [&] { return Debug(variant); }},
        {Create_wrp_QVariant, &variant, u"QVariant_operator_ASSIGMENT", [&] { return Debug(variant); }},
        {Create_wrp_QFlags_enum_QDir_Filter_, &dirFilter, u"QFlags_enum_QDir_Filter__operator_ASSIGMENT",
         [&] { return std::to_string(dirFilter); }},
        {Create_wrp_QFlags_enum_QFile_Permission_, &permissions, u"QFlags_enum_QFile_Permission__operator_OR_ASSIGMENT",
         [&] { return std::to_string(permissions); }},
        {Create_wrp_QFlags_enum_QAbstractFileEngine_FileFlag_, &fileFlags,
         u"QFlags_enum_QAbstractFileEngine_FileFlag__operator_OR_ASSIGMENT_2", [&] { return std::to_string(fileFlags); }},
    };
    // Each argument has its own expected error: a null dispatch and a PlainDispatch give
    // E_INVALIDARG, a box over null gives E_POINTER, and a box whose own call fails passes
    // E_ACCESSDENIED through.
    FakeBox overNull(nullptr), failing(&variant, E_ACCESSDENIED);
    PlainDispatch plain;
    const std::pair<IDispatch*, HRESULT> arguments[] = {
        {nullptr, E_INVALIDARG}, {&plain, E_INVALIDARG}, {&overNull, E_POINTER}, {&failing, E_ACCESSDENIED}};
    for (const Target& t : targets) {
        auto wrapper = Wrap(t.create, t.object, &manager);
        // before is taken once per target, so none of the four refused calls may change the state.
        const std::string before = t.state();
        for (const auto& [argument, expected] : arguments) {
            EXPECT_EQ(Run(wrapper, t.member, {Dispatch(argument)}), Failed(expected)) << Narrow(t.member);
            EXPECT_EQ(t.state(), before) << Narrow(t.member);
        }
    }
    EXPECT_TRUE(manager.calls.empty());
    // Both boxes end with no reference held, so every reference taken on them was released.
    EXPECT_EQ(overNull.refs(), 0);
    EXPECT_EQ(failing.refs(), 0);
}

// A failed boxing is the member's result and its copy is freed at once; an assignment has taken place.
TEST_F(MetaVariant, BoxingFailureFreesTheCopy)
{
    // From here the manager fails every boxing with E_NOINTERFACE and counts each copy it frees at
    // once.
    manager.failure = E_NOINTERFACE;
    QVariant variant(QLocale(QLocale::German, QLocale::Germany));
    auto wrapper = Wrap(Create_wrp_QVariant, &variant, &manager);
    EXPECT_EQ(Run(wrapper, u"QVariant_toLocale", {}), Failed(E_NOINTERFACE));

    qint32 openMode = 0x3, fileFlags = 0x7;
    auto openModes = Wrap(Create_wrp_QFlags_enum_QIODevice_OpenModeFlag_, &openMode, &manager);
    // The assignment still happens: 0x3 & 0 leaves openMode at 0 although boxing its result fails.
    EXPECT_EQ(Run(openModes, u"QFlags_enum_QIODevice_OpenModeFlag__operator_AND_ASSIGMENT", {Int(0)}),
              Failed(E_NOINTERFACE));
    EXPECT_EQ(openMode, 0);
    auto engineFlags = Wrap(Create_wrp_QFlags_enum_QAbstractFileEngine_FileFlag_, &fileFlags, &manager);
    EXPECT_EQ(Run(engineFlags, u"QFlags_enum_QAbstractFileEngine_FileFlag__operator_AND_ASSIGMENT", {Int(0x5)}),
              Failed(E_NOINTERFACE));
    // Likewise 0x7 & 0x5 leaves 0x5 in fileFlags.
    EXPECT_EQ(fileFlags, 0x5);

    const QMetaObject* qt = qt_getQtMetaObject();
    QMetaEnum alignment = qt->enumerator(qt->indexOfEnumerator("AlignmentFlag"));
    auto keys = Wrap(Create_wrp_QMetaEnum, &alignment, &manager);
    EXPECT_EQ(Run(keys, u"QMetaEnum_valueToKeys", {Int(1)}), Failed(E_NOINTERFACE));
    // Four boxings failed, one for each of the locale, the two flag results and the key list, and
    // each copy was freed at once.
    EXPECT_EQ(manager.freedAtOnce, 4);
}

}  // namespace
