// Editors called as a host calls them, beside the same calls on twins: validators and spin boxes that work
// on the host's own string and cursor position in place, spin-box clamping and special values, combo boxes
// that append at their count, line edits, labels with single and combined alignments, LCD numbers and
// progress bars.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QIntValidator>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegExpValidator>
#include <QSpinBox>

#include "generated/wrappers_widgets.h"
#include "wrappers/members/widget_test_support.h"

namespace test_member_editors {

using namespace dispatch_call;
using namespace differential;
using widget_test::Objects;

// Every test shares this fixture's two helpers. After a member hands back an object, the test
// reads manager.calls.back() to see the name it was boxed under and the object pointer. Arguments
// come from objects, which builds them from values or existing widgets.
class EditorMembers : public ::testing::Test {
protected:
    // Each member that returns an object leaves one entry in calls. Its name and object fields
    // show what was boxed, even when the answer itself is only an HRESULT.
    RecordingManager manager;
    // Of(value) makes an argument that holds a copy of value. Of(value, &p) also sets p to the
    // string the host passes, so the test can read what the member wrote into it. Over(&widget)
    // passes an existing widget itself.
    Objects objects;
};

// A validator whose own fixup changes the text: the QValidator wrapper runs QValidator::fixup, which does not.
class UpperCaseValidator : public QIntValidator {
public:
    // If the wrapper dispatched fixup virtually, "abc" would come back as "ABC" and the check on
    // the text below would fail.
    void fixup(QString& text) const override { text = text.toUpper(); }
};

// Each validate member works on the host's string and position themselves; the state comes back as 0, 1 or 2.
TEST_F(EditorMembers, ValidatorsWorkOnTheHostsStringInPlace)
{
    // The expected states are never written here. Each comes from the same validate call on the
    // same validator, so the cases hold whatever Qt's own rules say about "420" or an empty
    // string.
    QIntValidator ints(0, 99);
    QDoubleValidator doubles(-1.0, 1.0, 2);
    // With the C locale the decimal point is '.', so "0.25" and "0.255" parse the same way on any
    // system locale the tests run under.
    doubles.setLocale(QLocale::c());
    // Two letters from a to c, then a digit. "ab" can still be completed, "ca7" matches whole, and
    // "zz" can never match.
    QRegExpValidator pattern(QRegExp("[a-c]{2}\\d"));
    // Each case pairs a validator with the factory of its own class, so the member named in the
    // case exists on the wrapper built for it.
    struct Case {
        const char* what;
        QValidator* validator;
        HRESULT (*create)(void*, CStaticWrappersManager*, IDispatch**);
        const char16_t* member;
        QString text;
        // This is an INT rather than an int because it is passed by reference as VT_INT, and the
        // member writes the new cursor position back into it.
        INT position;
    } cases[] = {
        {"int accepted", &ints, Create_wrp_QIntValidator, u"QIntValidator_validate", "42", 2},
        {"int out of range", &ints, Create_wrp_QIntValidator, u"QIntValidator_validate", "420", 3},
        {"int empty", &ints, Create_wrp_QIntValidator, u"QIntValidator_validate", "", 0},
        {"int letters", &ints, Create_wrp_QIntValidator, u"QIntValidator_validate", "4a", 1},
        {"double accepted", &doubles, Create_wrp_QDoubleValidator, u"QDoubleValidator_validate", "0.25", 4},
        {"double too many decimals", &doubles, Create_wrp_QDoubleValidator, u"QDoubleValidator_validate", "0.255", 5},
        {"pattern partial", &pattern, Create_wrp_QRegExpValidator, u"QRegExpValidator_validate", "ab", 2},
        {"pattern accepted", &pattern, Create_wrp_QRegExpValidator, u"QRegExpValidator_validate", "ca7", 1},
        {"pattern refused", &pattern, Create_wrp_QRegExpValidator, u"QRegExpValidator_validate", "zz", 0},
    };
    for (const Case& c : cases) {
        // A fresh wrapper is made for each case. The same ints and doubles objects are wrapped
        // more than once, so any state they hold carries over between cases.
        auto v = Wrap(c.create, c.validator, &manager);
        // Of sets this to the string the call actually receives. Reading *text after the call
        // shows whether validate changed the host's string in place.
        QString* text = nullptr;
        INT position = c.position;
        // validate takes the string and the position by reference and may change both. The twin
        // call therefore gets its own copies, so c.text and c.position stay as the starting values
        // for the wrapped call.
        QString twinText = c.text;
        int twinPosition = c.position;
        Answer a = Call(v, c.member, {objects.Of(c.text, &text), ByRef(VT_INT, &position)});
        // The twin runs after the wrapped call on the same validator object. validate does not
        // change the validator, so the order does not alter the expected state.
        QValidator::State expected = c.validator->validate(twinText, twinPosition);
        EXPECT_EQ(a.member, S_OK) << c.what;
        EXPECT_EQ(a.result, I4(expected)) << c.what;
        // Comparing the text and the position after both calls catches a member that validated a
        // copy. That member would still return the right state but would leave the host's values
        // untouched.
        EXPECT_EQ(*text, twinText) << c.what;
        EXPECT_EQ(position, twinPosition) << c.what;
    }

    // The base wrapper's fixup is QValidator's own (it leaves the text), whatever the object's class.
    UpperCaseValidator upper;
    QString* text = nullptr;
    // The fixup member returns S_OK even though it does not change the text. Success and an
    // unchanged text are checked separately.
    EXPECT_EQ(Call(Wrap(Create_wrp_QValidator, &upper, &manager), u"QValidator_fixup", {objects.Of(QString("abc"), &text)}).member,
              S_OK);
    EXPECT_EQ(*text, "abc");

    // The ranges read back through the inline accessors.
    auto v = Wrap(Create_wrp_QIntValidator, &ints, &manager);
    // The setter's own answer is not checked. The bottom and top reads that follow are the proof
    // that 5 and 9 arrived as given.
    Call(v, u"QIntValidator_setRange", {Int(5), Int(9)});
    EXPECT_EQ(Call(v, u"QIntValidator_bottom").result, Int(5));
    EXPECT_EQ(Call(v, u"QIntValidator_top").result, Int(9));
    auto d = Wrap(Create_wrp_QDoubleValidator, &doubles, &manager);
    // The third argument sets the decimals. It is read back as 3, separately from the range.
    Call(d, u"QDoubleValidator_setRange", {R8(-2.5), R8(7.25), Int(3)});
    EXPECT_EQ(Call(d, u"QDoubleValidator_bottom").result, R8(-2.5));
    EXPECT_EQ(Call(d, u"QDoubleValidator_top").result, R8(7.25));
    EXPECT_EQ(Call(d, u"QDoubleValidator_decimals").result, Int(3));
    // The QRegExp comes back boxed. Changing the boxed object's pattern must leave the validator's
    // pattern unchanged, which shows the host was handed a separate object rather than the
    // validator's own.
    QRegExp* copy = Unbox<QRegExp>(Call(Wrap(Create_wrp_QRegExpValidator, &pattern, &manager), u"QRegExpValidator_regExp").result);
    ASSERT_NE(copy, nullptr);
    copy->setPattern("x");
    EXPECT_EQ(pattern.regExp().pattern(), "[a-c]{2}\\d");
}

// A validate member whose string does not resolve calls nothing: position and result stay as they were.
TEST_F(EditorMembers, ValidateWithABadStringLeavesEverything)
{
    QIntValidator ints(0, 99);
    auto v = Wrap(Create_wrp_QIntValidator, &ints, &manager);
    QString source("1");
    // BadObjectArguments supplies the argument forms that cannot resolve to a QString, each with
    // the HRESULT the member must refuse it with.
    BadObjectArguments bad(&source);
    for (const auto& c : bad.cases()) {
        // 12345 is a value no validate of "1" would produce. If it survives, the by-reference
        // position was never written.
        INT position = 12345;
        Answer a = Call(v, u"QIntValidator_validate", {Dispatch(c.argument), ByRef(VT_INT, &position)});
        EXPECT_EQ(a.member, c.expected) << c.what;
        EXPECT_EQ(position, 12345) << c.what;
        // A refused call leaves the result VARIANT empty, so a host cannot mistake it for a state
        // of 0.
        EXPECT_EQ(a.result.v.vt, VT_EMPTY) << c.what;
    }
    // Every case must have released whatever references it took on the bad arguments.
    EXPECT_EQ(bad.refs(), 0);
}

TEST_F(EditorMembers, SpinBoxesClampAndShowSpecialValues)
{
    QSpinBox spin, twin;
    // Both wrappers sit over the same spin box. The base rows below start from the value the
    // derived rows left, so the two Compare calls form one sequence.
    auto s = Wrap(Create_wrp_QSpinBox, &spin, &manager);
    auto base = Wrap(Create_wrp_QAbstractSpinBox, &spin, &manager);
    // Trace of the value: the range is 0..10, then 15 clamps to 10 and -3 clamps to 0. The base
    // rows then give 0 shown as "none", stepUp by 3 to 3, stepBy(100) clamped to 10, and a
    // wrapping stepUp from the top back to 0.
    std::vector<Row> rows = {
        {"setRange", [](IDispatch* x) { return Call(x, u"QSpinBox_setRange", {Int(0), Int(10)}); },
         [&] { return twin.setRange(0, 10), Value(); }},
        {"setValue above", [](IDispatch* x) { return Call(x, u"QSpinBox_setValue", {Int(15)}); },
         [&] { return twin.setValue(15), Value(); }},
        {"value clamped", [](IDispatch* x) { return Call(x, u"QSpinBox_value"); }, [&] { return Int(twin.value()); }},
        {"setValue below", [](IDispatch* x) { return Call(x, u"QSpinBox_setValue", {Int(-3)}); },
         [&] { return twin.setValue(-3), Value(); }},
        {"value at minimum", [](IDispatch* x) { return Call(x, u"QSpinBox_value"); }, [&] { return Int(twin.value()); }},
        {"setPrefix", [&](IDispatch* x) { return Call(x, u"QSpinBox_setPrefix", {objects.Of(QString("$ "))}); },
         [&] { return twin.setPrefix("$ "), Value(); }},
        {"setSuffix", [&](IDispatch* x) { return Call(x, u"QSpinBox_setSuffix", {objects.Of(QString(" kg"))}); },
         [&] { return twin.setSuffix(" kg"), Value(); }},
        {"cleanText", Boxed<QString>([](IDispatch* x) { return Call(x, u"QSpinBox_cleanText"); }), [&] { return Text(twin.cleanText()); }},
        {"setSingleStep", [](IDispatch* x) { return Call(x, u"QSpinBox_setSingleStep", {Int(3)}); },
         [&] { return twin.setSingleStep(3), Value(); }},
    };
    // After every row the two values are compared. This catches a setter that answered S_OK
    // without reaching the widget.
    Compare(s, rows, [&](const char* what) { EXPECT_EQ(spin.value(), twin.value()) << what; });
    std::vector<Row> baseRows = {
        {"setSpecialValueText", [&](IDispatch* x) { return Call(x, u"QAbstractSpinBox_setSpecialValueText", {objects.Of(QString("none"))}); },
         [&] { return twin.setSpecialValueText("none"), Value(); }},
        {"text at the minimum is the special value", Boxed<QString>([](IDispatch* x) { return Call(x, u"QAbstractSpinBox_text"); }),
         [&] { return Text(twin.text()); }},
        {"stepUp", [](IDispatch* x) { return Call(x, u"QAbstractSpinBox_stepUp"); }, [&] { return twin.stepUp(), Value(); }},
        {"text after a step", Boxed<QString>([](IDispatch* x) { return Call(x, u"QAbstractSpinBox_text"); }),
         [&] { return Text(twin.text()); }},
        {"stepBy past the top", [](IDispatch* x) { return Call(x, u"QAbstractSpinBox_stepBy", {Int(100)}); },
         [&] { return twin.stepBy(100), Value(); }},
        {"setWrapping", [](IDispatch* x) { return Call(x, u"QAbstractSpinBox_setWrapping", {I4(1)}); },
         [&] { return twin.setWrapping(true), Value(); }},
        {"stepUp wraps", [](IDispatch* x) { return Call(x, u"QAbstractSpinBox_stepUp"); }, [&] { return twin.stepUp(), Value(); }},
        {"specialValueText", Boxed<QString>([](IDispatch* x) { return Call(x, u"QAbstractSpinBox_specialValueText"); }),
         [&] { return Text(twin.specialValueText()); }},
    };
    Compare(base, baseRows, [&](const char* what) { EXPECT_EQ(spin.value(), twin.value()) << what; });
    // This is the end of the trace above: wrapping carried the value from 10 back to the minimum.
    EXPECT_EQ(spin.value(), 0);

    // validate on the base wrapper is QAbstractSpinBox's own, which accepts anything; the double spin box's is
    // its own, and its fixup drops group separators from the host's string.
    QString* text = nullptr;
    INT position = 1;
    // The same text pointer is reused. Each Of call sets it again, so it always names the string
    // of the latest call.
    EXPECT_EQ(Call(base, u"QAbstractSpinBox_validate", {objects.Of(QString("zz"), &text), ByRef(VT_INT, &position)}).result,
              I4(QValidator::Acceptable));
    QDoubleSpinBox doubles;
    // The C locale makes ',' the group separator and '.' the decimal point. The range up to 5000
    // lets 1234.50 fit.
    doubles.setLocale(QLocale::c());
    doubles.setRange(0, 5000);
    auto d = Wrap(Create_wrp_QDoubleSpinBox, &doubles, &manager);
    // These copies exist because validate takes its string and position by reference.
    QString twinText = "zz";
    int twinPosition = 1;
    EXPECT_EQ(Call(d, u"QDoubleSpinBox_validate", {objects.Of(QString("zz"), &text), ByRef(VT_INT, &position)}).result,
              I4(doubles.validate(twinText, twinPosition)));
    // The string from this call replaces the one text pointed to before.
    EXPECT_EQ(Call(d, u"QDoubleSpinBox_fixup", {objects.Of(QString("1,234.50"), &text)}).member, S_OK);
    QString fixed = "1,234.50";
    doubles.fixup(fixed);
    EXPECT_EQ(*text, fixed);
    // This guard makes sure the test means something. If fixup left the string alone, the equality
    // above would pass trivially.
    EXPECT_NE(*text, "1,234.50");
}

TEST_F(EditorMembers, ComboBoxesAppendAtTheirCount)
{
    QComboBox combo, twin;
    // Both combo boxes start from the same two items, so each row's effect can be compared from a
    // shared start.
    combo.addItems({"zero", "one"});
    twin.addItems({"zero", "one"});
    auto c = Wrap(Create_wrp_QComboBox, &combo, &manager);
    // Trace: the rows append "two" (data 2) and then "three" and "four", and insert "half" at 1.
    // The list becomes zero, half, one, two, three, four. So itemText(3) is "two" and its user
    // data is 2, "four" is found at 5, and index 2 is "one". Removing index 0 leaves "half" first.
    std::vector<Row> rows = {
        {"addItem_2", [&](IDispatch* x) { return Call(x, u"QComboBox_addItem_2", {objects.Of(QIcon()), objects.Of(QString("two")), objects.Of(QVariant(2))}); },
         [&] { return twin.addItem(QIcon(), "two", 2), Value(); }},
        {"addItems", [&](IDispatch* x) { return Call(x, u"QComboBox_addItems", {objects.Of(QStringList{"three", "four"})}); },
         [&] { return twin.addItems({"three", "four"}), Value(); }},
        {"insertItem_5", [&](IDispatch* x) { return Call(x, u"QComboBox_insertItem_5", {Int(1), objects.Of(QString("half")), objects.Of(QVariant())}); },
         [&] { return twin.insertItem(1, "half"), Value(); }},
        {"count", [](IDispatch* x) { return Call(x, u"QComboBox_count"); }, [&] { return Int(twin.count()); }},
        {"itemText", Boxed<QString>([](IDispatch* x) { return Call(x, u"QComboBox_itemText", {Int(3)}); }), [&] { return Text(twin.itemText(3)); }},
        {"itemText past the end", Boxed<QString>([](IDispatch* x) { return Call(x, u"QComboBox_itemText", {Int(99)}); }),
         [&] { return Text(twin.itemText(99)); }},
        {"itemData", Boxed<QVariant>([](IDispatch* x) { return Call(x, u"QComboBox_itemData", {Int(3), Int(Qt::UserRole)}); }),
         [&] { return Text(twin.itemData(3, Qt::UserRole)); }},
        {"findText", [&](IDispatch* x) { return Call(x, u"QComboBox_findText", {objects.Of(QString("four")), objects.Of(Qt::MatchFlags(Qt::MatchExactly))}); },
         [&] { return Int(twin.findText("four")); }},
        {"setCurrentIndex", [](IDispatch* x) { return Call(x, u"QComboBox_setCurrentIndex", {Int(2)}); },
         [&] { return twin.setCurrentIndex(2), Value(); }},
        {"currentText", Boxed<QString>([](IDispatch* x) { return Call(x, u"QComboBox_currentText"); }), [&] { return Text(twin.currentText()); }},
        {"removeItem", [](IDispatch* x) { return Call(x, u"QComboBox_removeItem", {Int(0)}); }, [&] { return twin.removeItem(0), Value(); }},
    };
    // After each row the full item lists are compared. A wrong insert position then shows at once,
    // not only in later reads.
    Compare(c, rows, [&](const char* what) {
        QStringList a, b;
        for (int i = 0; i < combo.count(); ++i)
            a << combo.itemText(i);
        for (int i = 0; i < twin.count(); ++i)
            b << twin.itemText(i);
        EXPECT_EQ(a, b) << what;
    });
    // This is the end of the trace: removing "zero" moves "half" to the front.
    EXPECT_EQ(combo.itemText(0), "half");
}

// A single flag passes the whole I4, so combined alignments reach the label unchanged; the group box takes a
// plain integer; the alignment sets are boxed under a name the static factory does not know.
TEST_F(EditorMembers, LabelAlignments)
{
    struct {
        const char* what;
        LONG value;
    } cases[] = {{"left", Qt::AlignLeft}, {"centred", Qt::AlignCenter}, {"left and top", 0x21},
                 {"right and bottom", Qt::AlignRight | Qt::AlignBottom}};
    // This manager's boxing is used only to show which names it refuses.
    widget_test::RealManager real;
    for (const auto& c : cases) {
        QLabel label, twin;
        auto l = Wrap(Create_wrp_QLabel, &label, &manager);
        EXPECT_EQ(Call(l, u"QLabel_setAlignment_3", {I4(c.value)}).member, S_OK) << c.what;
        // The twin gets the same raw value as a flags object, so the two alignments must agree bit
        // for bit.
        twin.setAlignment(Qt::Alignment(c.value));
        EXPECT_EQ(label.alignment(), twin.alignment()) << c.what;
        EXPECT_EQ(Call(l, u"QLabel_alignment").member, S_OK);
        EXPECT_EQ(manager.calls.back().name, u"QFlags<enum Qt::AlignmentFlag>");
        // The boxed object is read back as a Qt::Alignment and must hold the label's alignment.
        EXPECT_EQ(*static_cast<Qt::Alignment*>(manager.calls.back().object), twin.alignment()) << c.what;
        // The boxed-flags overload replaces the whole alignment, so the combined value from the
        // case gives way to AlignHCenter alone.
        EXPECT_EQ(Call(l, u"QLabel_setAlignment_2", {objects.Of(Qt::Alignment(Qt::AlignHCenter))}).member, S_OK);
        EXPECT_EQ(label.alignment(), Qt::AlignHCenter);
        EXPECT_EQ(Call(Wrap(Create_wrp_QLabel, &label, real.boxing()), u"QLabel_alignment").member, E_NOINTERFACE);
    }
    QGroupBox group;
    // Here the value goes as a plain Int rather than an I4, and it still arrives as AlignHCenter.
    EXPECT_EQ(Call(Wrap(Create_wrp_QGroupBox, &group, &manager), u"QGroupBox_setAlignment", {Int(Qt::AlignHCenter)}).member, S_OK);
    EXPECT_EQ(group.alignment(), Qt::AlignHCenter);

    // A label that shows text only boxes a null pixmap; the buddy comes back as set.
    QLabel label("text");
    QLineEdit buddy;
    auto l = Wrap(Create_wrp_QLabel, &label, &manager);
    // The member still succeeds and boxes a QPixmap; only the object pointer is null.
    EXPECT_EQ(Call(l, u"QLabel_pixmap").member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QPixmap");
    EXPECT_EQ(manager.calls.back().object, nullptr);
    // Over passes the buddy widget itself, so buddy must box the same address and not an equal
    // copy.
    EXPECT_EQ(Call(l, u"QLabel_setBuddy", {objects.Over(&buddy)}).member, S_OK);
    EXPECT_EQ(Call(l, u"QLabel_buddy").member, S_OK);
    EXPECT_EQ(manager.calls.back().object, &buddy);
}

TEST_F(EditorMembers, LcdNumbers)
{
    QLCDNumber lcd, twin;
    auto n = Wrap(Create_wrp_QLCDNumber, &lcd, &manager);
    // The hex-mode and overflow rows get their expected answers from the twin. Only the order
    // matters here: mode is read after setHexMode.
    std::vector<Row> rows = {
        {"display_2", [](IDispatch* x) { return Call(x, u"QLCDNumber_display_2", {Int(42)}); }, [&] { return twin.display(42), Value(); }},
        {"intValue", [](IDispatch* x) { return Call(x, u"QLCDNumber_intValue"); }, [&] { return Int(twin.intValue()); }},
        {"value", [](IDispatch* x) { return Call(x, u"QLCDNumber_value"); }, [&] { return R8(twin.value()); }},
        {"setHexMode", [](IDispatch* x) { return Call(x, u"QLCDNumber_setHexMode"); }, [&] { return twin.setHexMode(), Value(); }},
        {"mode", [](IDispatch* x) { return Call(x, u"QLCDNumber_mode"); }, [&] { return I4(twin.mode()); }},
        {"checkOverflow", [](IDispatch* x) { return Call(x, u"QLCDNumber_checkOverflow", {Int(0x7FFFFFFF)}); },
         [&] { return I4(twin.checkOverflow(0x7FFFFFFF)); }},
        {"display", [](IDispatch* x) { return Call(x, u"QLCDNumber_display", {R8(2.5)}); }, [&] { return twin.display(2.5), Value(); }},
        {"value after a double", [](IDispatch* x) { return Call(x, u"QLCDNumber_value"); }, [&] { return R8(twin.value()); }},
    };
    Compare(n, rows);
    // After display(2.5), intValue is checked at 3, which means the half was rounded up.
    EXPECT_EQ(lcd.intValue(), 3);
}

// Line edits edit and select as the twin does; an input mask and a maximum length shape what the host sets.
TEST_F(EditorMembers, LineEditsMatchTheTwin)
{
    QLineEdit edit, twin;
    // The cursor is set to 99 on an 11-character text, and the selection reaches to 100. The twin
    // defines where each is clamped, and the rows that follow read those clamped results. The mask
    // "99-99" decides which characters of "12ab34" are kept.
    std::vector<Row> rows = {
        {"setText", [&](IDispatch* x) { return Call(x, u"QLineEdit_setText", {objects.Of(QString("hello world"))}); },
         [&] { return twin.setText("hello world"), Value(); }},
        {"setCursorPosition past the end", [](IDispatch* x) { return Call(x, u"QLineEdit_setCursorPosition", {Int(99)}); },
         [&] { return twin.setCursorPosition(99), Value(); }},
        {"cursorPosition", [](IDispatch* x) { return Call(x, u"QLineEdit_cursorPosition"); }, [&] { return Int(twin.cursorPosition()); }},
        {"cursorWordBackward selecting", [](IDispatch* x) { return Call(x, u"QLineEdit_cursorWordBackward", {I4(1)}); },
         [&] { return twin.cursorWordBackward(true), Value(); }},
        {"selectedText", Boxed<QString>([](IDispatch* x) { return Call(x, u"QLineEdit_selectedText"); }), [&] { return Text(twin.selectedText()); }},
        {"selectionStart", [](IDispatch* x) { return Call(x, u"QLineEdit_selectionStart"); }, [&] { return Int(twin.selectionStart()); }},
        {"del", [](IDispatch* x) { return Call(x, u"QLineEdit_del"); }, [&] { return twin.del(), Value(); }},
        {"insert", [&](IDispatch* x) { return Call(x, u"QLineEdit_insert", {objects.Of(QString("there"))}); },
         [&] { return twin.insert("there"), Value(); }},
        {"isUndoAvailable", [](IDispatch* x) { return Call(x, u"QLineEdit_isUndoAvailable"); }, [&] { return I4(twin.isUndoAvailable()); }},
        {"undo", [](IDispatch* x) { return Call(x, u"QLineEdit_undo"); }, [&] { return twin.undo(), Value(); }},
        {"text after undo", Boxed<QString>([](IDispatch* x) { return Call(x, u"QLineEdit_text"); }), [&] { return Text(twin.text()); }},
        {"setSelection reaching past the end", [](IDispatch* x) { return Call(x, u"QLineEdit_setSelection", {Int(6), Int(100)}); },
         [&] { return twin.setSelection(6, 100), Value(); }},
        {"hasSelectedText", [](IDispatch* x) { return Call(x, u"QLineEdit_hasSelectedText"); }, [&] { return I4(twin.hasSelectedText()); }},
        {"setMaxLength", [](IDispatch* x) { return Call(x, u"QLineEdit_setMaxLength", {Int(5)}); }, [&] { return twin.setMaxLength(5), Value(); }},
        {"text cut to the maximum", Boxed<QString>([](IDispatch* x) { return Call(x, u"QLineEdit_text"); }), [&] { return Text(twin.text()); }},
        {"setEchoMode", [](IDispatch* x) { return Call(x, u"QLineEdit_setEchoMode", {I4(QLineEdit::Password)}); },
         [&] { return twin.setEchoMode(QLineEdit::Password), Value(); }},
        {"displayText hides", Boxed<QString>([](IDispatch* x) { return Call(x, u"QLineEdit_displayText"); }), [&] { return Text(twin.displayText()); }},
        {"setInputMask", [&](IDispatch* x) { return Call(x, u"QLineEdit_setInputMask", {objects.Of(QString("99-99"))}); },
         [&] { return twin.setInputMask("99-99"), Value(); }},
        {"setText through the mask", [&](IDispatch* x) { return Call(x, u"QLineEdit_setText", {objects.Of(QString("12ab34"))}); },
         [&] { return twin.setText("12ab34"), Value(); }},
        {"text", Boxed<QString>([](IDispatch* x) { return Call(x, u"QLineEdit_text"); }), [&] { return Text(twin.text()); }},
        {"hasAcceptableInput", [](IDispatch* x) { return Call(x, u"QLineEdit_hasAcceptableInput"); }, [&] { return I4(twin.hasAcceptableInput()); }},
        {"setReadOnly", [](IDispatch* x) { return Call(x, u"QLineEdit_setReadOnly", {I4(1)}); }, [&] { return twin.setReadOnly(true), Value(); }},
        {"isReadOnly", [](IDispatch* x) { return Call(x, u"QLineEdit_isReadOnly"); }, [&] { return I4(twin.isReadOnly()); }},
    };
    // After every row both the text and the cursor are compared. Many rows return nothing, so
    // these checks are their only test.
    Compare(Wrap(Create_wrp_QLineEdit, &edit, &manager), rows, [&](const char* what) {
        EXPECT_EQ(edit.text(), twin.text()) << what;
        EXPECT_EQ(edit.cursorPosition(), twin.cursorPosition()) << what;
    });

    // Flags and locales box under names that the static factory does not know.
    widget_test::RealManager real;
    QIntValidator validator;
    EXPECT_EQ(Call(Wrap(Create_wrp_QLineEdit, &edit, real.boxing()), u"QLineEdit_alignment").member, E_NOINTERFACE);
    EXPECT_EQ(Call(Wrap(Create_wrp_QValidator, &validator, real.boxing()), u"QValidator_locale").member, E_NOINTERFACE);
    // The same two members succeed through the recording manager. The refusals above therefore
    // come from the names not being known, not from the members failing.
    EXPECT_EQ(Call(Wrap(Create_wrp_QLineEdit, &edit, &manager), u"QLineEdit_alignment").member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QFlags<enum Qt::AlignmentFlag>");
    EXPECT_EQ(Call(Wrap(Create_wrp_QValidator, &validator, &manager), u"QValidator_locale").member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QLocale");
}

TEST_F(EditorMembers, ProgressBars)
{
    QProgressBar bar, twin;
    // With range 10..60 and value 35, the default text is a percentage: (35-10)*100/(60-10) = 50.
    std::vector<Row> rows = {
        {"setRange", [](IDispatch* x) { return Call(x, u"QProgressBar_setRange", {Int(10), Int(60)}); }, [&] { return twin.setRange(10, 60), Value(); }},
        {"setValue", [](IDispatch* x) { return Call(x, u"QProgressBar_setValue", {Int(35)}); }, [&] { return twin.setValue(35), Value(); }},
        {"value", [](IDispatch* x) { return Call(x, u"QProgressBar_value"); }, [&] { return Int(twin.value()); }},
        {"text", Boxed<QString>([](IDispatch* x) { return Call(x, u"QProgressBar_text"); }), [&] { return Text(twin.text()); }},
        {"setValue outside the range is ignored", [](IDispatch* x) { return Call(x, u"QProgressBar_setValue", {Int(99)}); },
         [&] { return twin.setValue(99), Value(); }},
        {"value kept", [](IDispatch* x) { return Call(x, u"QProgressBar_value"); }, [&] { return Int(twin.value()); }},
        {"setFormat", [&](IDispatch* x) { return Call(x, u"QProgressBar_setFormat", {objects.Of(QString("%v of %m"))}); },
         [&] { return twin.setFormat("%v of %m"), Value(); }},
        {"text in the format", Boxed<QString>([](IDispatch* x) { return Call(x, u"QProgressBar_text"); }), [&] { return Text(twin.text()); }},
        {"setOrientation", [](IDispatch* x) { return Call(x, u"QProgressBar_setOrientation", {I4(Qt::Vertical)}); },
         [&] { return twin.setOrientation(Qt::Vertical), Value(); }},
        {"setTextDirection", [](IDispatch* x) { return Call(x, u"QProgressBar_setTextDirection", {I4(QProgressBar::BottomToTop)}); },
         [&] { return twin.setTextDirection(QProgressBar::BottomToTop), Value(); }},
        {"textDirection", [](IDispatch* x) { return Call(x, u"QProgressBar_textDirection"); }, [&] { return I4(twin.textDirection()); }},
        {"reset", [](IDispatch* x) { return Call(x, u"QProgressBar_reset"); }, [&] { return twin.reset(), Value(); }},
        {"value after reset", [](IDispatch* x) { return Call(x, u"QProgressBar_value"); }, [&] { return Int(twin.value()); }},
    };
    // The second Compare is not run here. The wrapper made below is a new one over the same bar.
    Compare(Wrap(Create_wrp_QProgressBar, &bar, &manager), rows);

    // The meta-object check reads its argument and changes nothing.
    QWidget* child = new QWidget(&twin);
    EXPECT_EQ(Call(Wrap(Create_wrp_QProgressBar, &bar, &manager), u"QProgressBar_qt_check_for_QOBJECT_macro_QProgressBar_",
                   {objects.Over(&twin)}).member,
              S_OK);
    EXPECT_EQ(twin.children().last(), child);
    // The call on bar must not have touched its value either, which still equals the twin's after
    // reset.
    EXPECT_EQ(bar.value(), twin.value());
}

}  // namespace
