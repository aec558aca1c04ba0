// The text family's members called as a host calls them (by name, through IDispatch) on a wrapper over a
// Qt object, against the same operation made directly on a twin object: the results and the objects'
// states afterwards must agree. Then the edge cases: boxes over null, bad object arguments, indexes outside
// the object, and the Qt 4 answers that Qt 5 would give differently.
#include <QBitArray>
#include <QBrush>
#include <QByteArray>
#include <QRegExp>
#include <QString>
#include <QTextCharFormat>
#include <QTextLength>
#include <QTextOption>
#include <QTextTableFormat>

#include <cstdarg>
#include <vector>

#include "generated/wrappers_text.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"
#include "support/callable.h"

namespace test_member_text {

using namespace dispatch_call;

// Tests the text family's wrappers by calling each member by name through IDispatch on a wrapped
// object and running the same operation on a twin, then comparing results and final states.
// RunTable drives the table tests: for each Case it copies a start value twice, wraps one copy and
// calls the member with up to four arguments. It then runs the case's direct lambda on the other
// copy and compares either the scalar result or, through a checker, the boxed one. Expect drives
// the edge tests, which compare only the HRESULT. FakeBox presents local values as object
// arguments.
class TextMembers : public ::testing::Test {
protected:
    // Records each boxed result; tests read it back through last<T>() and check calls to see
    // whether anything was boxed.
    RecordingManager manager;
};

// One call on a wrapped object and the same operation on its twin. `direct` changes the twin as the member
// changes the wrapped object and gives the expected scalar result (an empty Value for a boxed result, which
// `boxed` then checks against the twin).
template <class T>
struct Case {
    const char16_t* member;
    // RunTable passes at most the first four.
    std::vector<Value> args;
    rk_test::Callable<Value(T&)> direct;
    // When null, the scalar result is compared with the value direct returns; when set, it judges
    // the boxed result.
    rk_test::Callable<bool(const Value&, const T&)> boxed = nullptr;
};

// Whether the wrapped object and its twin agree: by their own operator== where the class has one.
template <class T>
bool Same(const T& a, const T& b)
{
    return a == b;
}

// QTextOption is compared field by field over its readable settings.
bool Same(const QTextOption& a, const QTextOption& b)
{
    return a.alignment() == b.alignment() && a.wrapMode() == b.wrapMode() && a.flags() == b.flags() &&
           a.tabStopDistance() == b.tabStopDistance() && a.textDirection() == b.textDirection() &&
           a.useDesignMetrics() == b.useDesignMetrics() && a.tabs() == b.tabs();
}

template <class T>
void RunTable(RecordingManager& manager, HRESULT (*create)(void*, CStaticWrappersManager*, IDispatch**),
              const T& start, const std::vector<Case<T>>& cases)
{
    for (const Case<T>& c : cases) {
        // Fresh copies for every case, so no case sees another's changes.
        T wrapped = start, twin = start;
        ATL::CComPtr<IDispatch> wrapper = Wrap(create, &wrapped, &manager);
        Answer answer;
        // Call takes a braced list, so each argument count needs its own call.
        switch (c.args.size()) {
        case 0: answer = Call(wrapper, c.member); break;
        case 1: answer = Call(wrapper, c.member, {c.args[0]}); break;
        case 2: answer = Call(wrapper, c.member, {c.args[0], c.args[1]}); break;
        case 3: answer = Call(wrapper, c.member, {c.args[0], c.args[1], c.args[2]}); break;
        default: answer = Call(wrapper, c.member, {c.args[0], c.args[1], c.args[2], c.args[3]}); break;
        }
        // Runs on the twin after the wrapped call; the two objects are separate copies, so the
        // order does not matter.
        Value expected = c.direct(twin);
        EXPECT_EQ(answer.member, S_OK) << QString::fromUtf16(c.member).toStdString();
        if (c.boxed)
            EXPECT_TRUE(c.boxed(answer.result, twin)) << QString::fromUtf16(c.member).toStdString();
        else
            EXPECT_EQ(answer.result, expected) << QString::fromUtf16(c.member).toStdString();
        // States are compared for every case, whatever kind of result it has, so a member that
        // also changes its object is checked both ways.
        EXPECT_TRUE(Same(wrapped, twin)) << QString::fromUtf16(c.member).toStdString();
    }
}

// A boxed copy of the twin's new state.
template <class T>
bool SameAsTwin(const Value& result, const T& twin)
{
    // Null when the result is not a boxed T, which then counts as a mismatch.
    const T* copy = Unbox<T>(result);
    return copy && *copy == twin;
}

// Ignores the twin and compares the boxed R with a fixed value, for members whose result is not
// the object's own state.
template <class T, class R>
rk_test::Callable<bool(const Value&, const T&)> Boxes(R expected)
{
    // expected is captured by value, so the checker can be stored in a Case and run later.
    return [expected](const Value& result, const T&) {
        const R* copy = Unbox<R>(result);
        return copy && *copy == expected;
    };
}

TEST_F(TextMembers, StringMatchesItsTwin)
{
    QString other = QStringLiteral("Hello"), bees = QStringLiteral("b");
    QLatin1String latin(QLatin1String("abc"));
    QChar letter(u'x');
    QRegExp rx(QStringLiteral("l+"));
    QString::SectionFlags flags(QString::SectionSkipEmpty);
    QString parts[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    // Each FakeBox stands for a local value as an object argument.
    FakeBox otherBox(&other), latinBox(&latin), letterBox(&letter), rxBox(&rx), flagsBox(&flags), beesBox(&bees);
    FakeBox partBoxes[] = {FakeBox(&parts[0]), FakeBox(&parts[1]), FakeBox(&parts[2]), FakeBox(&parts[3])};
    // ok starts at -1, so the 0 written by toInt shows.
    LONG ok = -1;
    // Every case starts from "aAxy". I4(0) as a case flag is Qt::CaseInsensitive and I4(1) is
    // Qt::CaseSensitive. replace's UI1('A') against the direct QChar('a') is equal under
    // case-insensitive matching. sprintf reads its byte above 127 as Latin-1, as the direct lambda
    // does.
    std::vector<Case<QString>> cases = {
        {u"QString_count", {}, [](QString& s) { return Int(s.count()); }},
        {u"QString_isEmpty", {}, [](QString& s) { return I4(s.isEmpty()); }},
        {u"QString_isNull", {}, [](QString& s) { return I4(s.isNull()); }},
        {u"QString_contains_3", {Dispatch(&otherBox), I4(0)},
         [&](QString& s) { return I4(s.contains(other, Qt::CaseInsensitive)); }},
        {u"QString_contains_5", {Dispatch(&letterBox), I4(1)}, [&](QString& s) { return I4(s.contains(letter)); }},
        {u"QString_operator_NOTEQUAL_3", {Dispatch(&latinBox)}, [&](QString& s) { return I4(s != latin); }},
        {u"QString_operator_LESS_ASSIGMENT_4", {Dispatch(&latinBox)}, [&](QString& s) { return I4(s <= latin); }},
        {u"QString_operator_GREATER_ASSIGMENT_2", {Dispatch(&latinBox)}, [&](QString& s) { return I4(s >= latin); }},
        {u"QString_indexOf", {Dispatch(&rxBox), Int(0)}, [&](QString& s) { return Int(s.indexOf(QRegExp(rx), 0)); }},
        {u"QString_compare_3", {Dispatch(&otherBox), Dispatch(&latinBox), I4(1)},
         [&](QString&) { return Int(other.compare(latin)); }},
        {u"QString_compare_4", {Dispatch(&latinBox), Dispatch(&otherBox), I4(1)},
         [&](QString&) { return Int(QString(latin).compare(other)); }},
        {u"QString_toInt", {ByRef(VT_I4, &ok), Int(16)}, [](QString& s) { return Int(s.toInt(nullptr, 16)); }},
        {u"QString_prepend_3", {Dispatch(&otherBox)}, [&](QString& s) { return s.prepend(other), Value(); },
         SameAsTwin<QString>},
        {u"QString_prepend_4", {Dispatch(&letterBox)}, [&](QString& s) { return s.prepend(letter), Value(); },
         SameAsTwin<QString>},
        {u"QString_prepend_5", {Dispatch(&latinBox)}, [&](QString& s) { return s.prepend(latin), Value(); },
         SameAsTwin<QString>},
        {u"QString_insert_4", {Int(2), Dispatch(&otherBox)}, [&](QString& s) { return s.insert(2, other), Value(); },
         SameAsTwin<QString>},
        {u"QString_operator_PLUS_ASSIGMENT_6", {Dispatch(&otherBox)}, [&](QString& s) { return s += other, Value(); },
         SameAsTwin<QString>},
        {u"QString_push_front_2", {Dispatch(&letterBox)}, [&](QString& s) { return s.prepend(letter), Value(); }},
        {u"QString_push_back", {Dispatch(&letterBox)}, [&](QString& s) { return s.append(letter), Value(); }},
        {u"QString_replace", {UI1('A'), Dispatch(&beesBox), I4(0)},
         [&](QString& s) { return s.replace(QChar(u'a'), bees, Qt::CaseInsensitive), Value(); }, SameAsTwin<QString>},
        {u"QString_setNum_3", {I4(-1), Int(10)}, [](QString& s) { return s.setNum(-1), Value(); }, SameAsTwin<QString>},
        {u"QString_setNum_2", {Int(65535), Int(10)}, [](QString& s) { return s.setNum(65535), Value(); },
         SameAsTwin<QString>},
        {u"QString_setNum_7", {UI4(0xFFFFFFFF), Int(10)}, [](QString& s) { return s.setNum(4294967295ULL), Value(); },
         SameAsTwin<QString>},
        {u"QString_section", {Dispatch(&letterBox), Int(1), Int(1), Dispatch(&flagsBox)},
         [](QString&) { return Value(); }, Boxes<QString>(QStringLiteral("aAxy").section(letter, 1, 1, flags))},
        {u"QString_sprintf", {ByRef(VT_UI1, const_cast<char*>("100%% \xe9"))},
         [](QString& s) { return s = QString::fromLatin1("100% \xe9"), Value(); }, SameAsTwin<QString>},
        {u"QString_at", {Int(1)}, [](QString&) { return Value(); }, Boxes<QString>(QChar(u'A'))},
    };
    RunTable(manager, Create_wrp_QString, QStringLiteral("aAxy"), cases);
    // toInt in base 16 stops at the non-hex "xy", so it answers 0 and writes false through the
    // by-reference flag.
    EXPECT_EQ(ok, 0);  // "aAxy" is no hexadecimal number

    // Placeholders: several strings fill the lowest-numbered ones in one pass, a number fills the lowest; an
    // unsigned long stays 32-bit.
    QChar zero(u'0'), space(u' ');
    FakeBox zeroBox(&zero), spaceBox(&space);
    // Four strings fill %1 to %4 at once: A, B, C, D give "B-A DC". Two strings fill only %1 and
    // %2: "B-A %4%3". The unsigned value is compared with the 64-bit 0xFFFFFFFF, so a
    // sign-extended result would not match.
    const QString pattern = QStringLiteral("%2-%1 %4%3");
    std::vector<Case<QString>> args = {
        {u"QString_arg_12", {Dispatch(&partBoxes[0]), Dispatch(&partBoxes[1]), Dispatch(&partBoxes[2]),
                             Dispatch(&partBoxes[3])},
         [](QString&) { return Value(); }, Boxes<QString>(pattern.arg(parts[0], parts[1], parts[2], parts[3]))},
        {u"QString_arg_3", {Dispatch(&partBoxes[0]), Dispatch(&partBoxes[1])},
         [](QString&) { return Value(); }, Boxes<QString>(pattern.arg(parts[0], parts[1]))},
        {u"QString_arg_5", {UI4(0xFFFFFFFF), Int(10), Int(16), Dispatch(&zeroBox)},
         [](QString&) { return Value(); }, Boxes<QString>(pattern.arg(0xFFFFFFFFULL, 10, 16, zero))},
        {u"QString_arg_20", {Int(-5), Int(-4), Int(10), Dispatch(&spaceBox)},
         [](QString&) { return Value(); }, Boxes<QString>(pattern.arg(-5, -4, 10, space))},
    };
    // Each argument case starts from the pattern.
    RunTable(manager, Create_wrp_QString, pattern, args);
}

TEST_F(TextMembers, ByteArrayMatchesItsTwin)
{
    QByteArray other("xyz");
    FakeBox otherBox(&other);
    // ok starts at -1, so the 1 written by toInt shows.
    LONG ok = -1;
    std::vector<Case<QByteArray>> cases = {
        {u"QByteArray_count", {}, [](QByteArray& b) { return Int(b.count()); }},
        {u"QByteArray_isEmpty", {}, [](QByteArray& b) { return I4(b.isEmpty()); }},
        {u"QByteArray_contains", {Dispatch(&otherBox)}, [&](QByteArray& b) { return I4(b.contains(other)); }},
        {u"QByteArray_contains_3", {UI1('2')}, [](QByteArray& b) { return I4(b.contains('2')); }},
        {u"QByteArray_toInt", {ByRef(VT_I4, &ok), Int(10)}, [](QByteArray& b) { return Int(b.toInt()); }},
        {u"QByteArray_toDouble", {ByRef(VT_I4, static_cast<LONG*>(nullptr))},
         [](QByteArray& b) { return R8(b.toDouble()); }},
        {u"QByteArray_push_back", {Dispatch(&otherBox)}, [&](QByteArray& b) { return b.append(other), Value(); }},
        {u"QByteArray_push_front_2", {ByRef(VT_UI1, const_cast<char*>("<"))},
         [](QByteArray& b) { return b.prepend("<"), Value(); }},
        {u"QByteArray_operator_PLUS_ASSIGMENT_3", {UI1('!')}, [](QByteArray& b) { return b += '!', Value(); },
         SameAsTwin<QByteArray>},
        {u"QByteArray_setNum", {I4(-1), Int(10)}, [](QByteArray& b) { return b.setNum(-1), Value(); },
         SameAsTwin<QByteArray>},
        {u"QByteArray_setNum_2", {Int(65535), Int(16)}, [](QByteArray& b) { return b.setNum(65535, 16), Value(); },
         SameAsTwin<QByteArray>},
    };
    RunTable(manager, Create_wrp_QByteArray, QByteArray("12"), cases);
    // "12" parses in base 10, so toInt reports success.
    EXPECT_EQ(ok, 1);
}

TEST_F(TextMembers, FormatsAndOptionsMatchTheirTwins)
{
    QBrush brush(Qt::red);
    QTextLength length(QTextLength::PercentageLength, 50);
    QColor blue(Qt::blue);
    FakeBox brushBox(&brush), lengthBox(&length), blueBox(&blue);
    QTextCharFormat chars;
    chars.setFontItalic(true);
    chars.setForeground(Qt::green);
    std::vector<Case<QTextFormat>> formats = {
        {u"QTextFormat_isCharFormat", {}, [](QTextFormat& f) { return I4(f.isCharFormat()); }},
        {u"QTextFormat_isImageFormat", {}, [](QTextFormat& f) { return I4(f.isImageFormat()); }},
        {u"QTextFormat_setBackground", {Dispatch(&brushBox)},
         [&](QTextFormat& f) { return f.setBackground(brush), Value(); }},
        {u"QTextFormat_clearForeground", {}, [](QTextFormat& f) { return f.clearForeground(), Value(); }},
    };
    // The format is built from a char format, so isCharFormat answers true and isImageFormat
    // false.
    RunTable(manager, Create_wrp_QTextFormat, QTextFormat(chars), formats);

    // Set after the first table, so the char-format cases start bold with a yellow underline,
    // which underlineColor's expected box relies on.
    chars.setFontWeight(QFont::Bold);
    chars.setUnderlineColor(Qt::yellow);
    std::vector<Case<QTextCharFormat>> charFormats = {
        {u"QTextCharFormat_fontItalic", {}, [](QTextCharFormat& f) { return I4(f.fontItalic()); }},
        {u"QTextCharFormat_fontOverline", {}, [](QTextCharFormat& f) { return I4(f.fontOverline()); }},
        {u"QTextCharFormat_fontWeight", {}, [](QTextCharFormat& f) { return Int(f.fontWeight()); }},
        {u"QTextCharFormat_setUnderlineColor", {Dispatch(&blueBox)},
         [&](QTextCharFormat& f) { return f.setUnderlineColor(blue), Value(); }},
        {u"QTextCharFormat_underlineColor", {}, [](QTextCharFormat&) { return Value(); },
         Boxes<QTextCharFormat>(QColor(Qt::yellow))},
    };
    RunTable(manager, Create_wrp_QTextCharFormat, chars, charFormats);

    // The lambdas run only inside RunTable, after frame is set up below.
    std::vector<Case<QTextFrameFormat>> frames = {
        {u"QTextFrameFormat_setWidth", {Dispatch(&lengthBox)},
         [&](QTextFrameFormat& f) { return f.setWidth(length), Value(); }},
        {u"QTextFrameFormat_width", {}, [](QTextFrameFormat&) { return Value(); },
         Boxes<QTextFrameFormat>(QTextLength(QTextLength::FixedLength, 30))},
        {u"QTextFrameFormat_border", {}, [](QTextFrameFormat& f) { return R8(f.border()); }},
    };
    QTextFrameFormat frame;
    frame.setBorder(2.5);
    // A fixed width of 30, which width's expected box names.
    frame.setWidth(QTextLength(QTextLength::FixedLength, 30));
    RunTable(manager, Create_wrp_QTextFrameFormat, frame, frames);

    // I4(3) is QTextOption::WrapAnywhere's value, and I4(7) shows that any non-zero flag sets
    // design metrics.
    std::vector<Case<QTextOption>> options = {
        {u"QTextOption_setWrapMode", {I4(3)},
         [](QTextOption& o) { return o.setWrapMode(QTextOption::WrapAnywhere), Value(); }},
        {u"QTextOption_setTabStop", {R8(12.5)}, [](QTextOption& o) { return o.setTabStopDistance(12.5), Value(); }},
        {u"QTextOption_setUseDesignMetrics", {I4(7)},
         [](QTextOption& o) { return o.setUseDesignMetrics(true), Value(); }},
        {u"QTextOption_textDirection", {}, [](QTextOption& o) { return I4(o.textDirection()); }},
    };
    RunTable(manager, Create_wrp_QTextOption, QTextOption(Qt::AlignLeft), options);
}

TEST_F(TextMembers, BitArrayMatchesItsTwin)
{
    QBitArray start(7), other(7);
    // start has bits 2 and 6 set out of 7, and other only bit 0, so the OR result differs from
    // both.
    start.setBit(2);
    start.setBit(6);
    other.setBit(0);
    FakeBox otherBox(&other);
    // fill(true, 3, 7) sets bits 3 to 6; operatorDTOR_ boxes the inverted array, compared with
    // ~start.
    std::vector<Case<QBitArray>> cases = {
        {u"QBitArray_size", {}, [](QBitArray& b) { return Int(b.size()); }},
        {u"QBitArray_count", {I4(1)}, [](QBitArray& b) { return Int(b.count(true)); }},
        {u"QBitArray_testBit", {Int(2)}, [](QBitArray& b) { return I4(b.testBit(2)); }},
        {u"QBitArray_at", {Int(6)}, [](QBitArray& b) { return I4(b.at(6)); }},
        {u"QBitArray_operator_INDEXING_3", {UInt(2)}, [](QBitArray& b) { return I4(b.at(2)); }},
        {u"QBitArray_toggleBit", {Int(0)}, [](QBitArray& b) { return I4(b.toggleBit(0)); }},
        {u"QBitArray_setBit", {Int(1), I4(1)}, [](QBitArray& b) { return b.setBit(1, true), Value(); }},
        {u"QBitArray_clearBit", {Int(2)}, [](QBitArray& b) { return b.clearBit(2), Value(); }},
        {u"QBitArray_fill", {I4(1), Int(3), Int(7)}, [](QBitArray& b) { return b.fill(true, 3, 7), Value(); }},
        {u"QBitArray_truncate", {Int(4)}, [](QBitArray& b) { return b.truncate(4), Value(); }},
        {u"QBitArray_operator_OR_ASSIGMENT", {Dispatch(&otherBox)}, [&](QBitArray& b) { return b |= other, Value(); },
         SameAsTwin<QBitArray>},
        {u"QBitArray_operatorDTOR_", {}, [](QBitArray&) { return Value(); }, Boxes<QBitArray>(~start)},
    };
    RunTable(manager, Create_wrp_QBitArray, start, cases);
}

// ---- Edge cases

// The answer of one call made by name.
struct Edge {
    const char16_t* member;
    std::vector<Value> args;
    HRESULT expected;
};

void Expect(IDispatch* wrapper, const std::vector<Edge>& edges)
{
    for (const Edge& e : edges) {
        Answer answer;
        switch (e.args.size()) {
        case 0: answer = Call(wrapper, e.member); break;
        case 1: answer = Call(wrapper, e.member, {e.args[0]}); break;
        case 2: answer = Call(wrapper, e.member, {e.args[0], e.args[1]}); break;
        // Edges need at most three arguments.
        default: answer = Call(wrapper, e.member, {e.args[0], e.args[1], e.args[2]}); break;
        }
        EXPECT_EQ(answer.member, e.expected) << QString::fromUtf16(e.member).toStdString();
    }
}

TEST_F(TextMembers, BoxesOverNullReadNothingWhileStaticMembersAnswer)
{
    QString a = QStringLiteral("a"), b = QStringLiteral("b");
    FakeBox aBox(&a), bBox(&b);
    // Over null, instance members answer E_POINTER, while the static compare needs no object and
    // answers S_OK.
    auto strings = Wrap(Create_wrp_QString, nullptr, &manager);
    Expect(strings, {{u"QString_count", {}, E_POINTER},
                     {u"QString_constData", {}, E_POINTER},
                     {u"QString_compare", {Dispatch(&aBox), Dispatch(&bBox)}, S_OK}});
    auto chars = Wrap(Create_wrp_QChar, nullptr, &manager);
    Expect(chars, {{u"QChar_isUpper", {}, E_POINTER}, {u"QChar_highSurrogate", {Int(0x10000)}, S_OK}});
    Answer high = Call(chars, u"QChar_highSurrogate", {Int(0x10000)});
    // 0x10000 is the first code point outside the BMP, and its high surrogate is 0xD800.
    EXPECT_EQ(high.result.v.uiVal, 0xD800);
}

TEST_F(TextMembers, BadObjectArgumentsCallNothing)
{
    QString text = QStringLiteral("abc");
    PlainDispatch plain;
    FakeBox failing(nullptr, E_UNEXPECTED);
    auto wrapper = Wrap(Create_wrp_QString, &text, &manager);
    // A null argument or a dispatch that is no box is refused with E_INVALIDARG; a box that fails
    // passes on its own HRESULT. setUnicode with a null pointer and a non-zero size would read
    // characters through it, so it answers E_POINTER.
    Expect(wrapper, {{u"QString_prepend_3", {Dispatch(nullptr)}, E_INVALIDARG},
                     {u"QString_prepend_3", {Dispatch(&plain)}, E_INVALIDARG},
                     {u"QString_prepend_3", {Dispatch(&failing)}, E_UNEXPECTED},
                     // a "QChar" pointer may be missing only when no character is read through it
                     {u"QString_setUnicode", {Dispatch(nullptr), Int(2)}, E_POINTER}});
    // None of the refused calls changed the string or boxed a result.
    EXPECT_EQ(text, QStringLiteral("abc"));
    EXPECT_TRUE(manager.calls.empty());
}

TEST_F(TextMembers, IndexesOutsideTheObject)
{
    QString text = QStringLiteral("ab");
    QString sharer = text;  // shares the data: a reference or a read must not detach it
    auto strings = Wrap(Create_wrp_QString, &text, &manager);
    // at refuses 2 on "ab", as do negative indexes and an unsigned index that does not fit an int.
    Expect(strings, {{u"QString_at", {Int(2)}, DISP_E_BADINDEX},
                     {u"QString_at", {Int(-1)}, DISP_E_BADINDEX},
                     {u"QString_operator_INDEXING_3", {Int(-1)}, DISP_E_BADINDEX},
                     {u"QString_operator_INDEXING", {UInt(0xFFFFFFFF)}, DISP_E_BADINDEX}});
    // The const operator[] accepts an index equal to the length and reads the terminating null
    // character.
    Answer past = Call(strings, u"QString_operator_INDEXING_3", {Int(2)});
    ASSERT_EQ(past.member, S_OK);
    EXPECT_EQ(Unbox<QChar>(past.result)->unicode(), 0);
    // The non-const operator[] boxes a QCharRef to position 1.
    Answer ref = Call(strings, u"QString_operator_INDEXING", {UInt(1)});
    ASSERT_EQ(ref.member, S_OK);
    // Making the reference did not detach the shared data.
    EXPECT_FALSE(text.isDetached());
    *Unbox<QCharRef>(ref.result) = QChar(u'z');  // a write through the reference detaches and changes the string
    EXPECT_EQ(text, QStringLiteral("az"));
    // The write detached text, so sharer keeps the old characters.
    EXPECT_EQ(sharer, QStringLiteral("ab"));

    // A bit array reads and writes no bit outside itself, and an empty one has none.
    QBitArray bits(10), empty;
    // Kept to show that no refused call changed a bit.
    const QBitArray before = bits;
    auto bitArrays = Wrap(Create_wrp_QBitArray, &bits, &manager);
    // Size is 10, so 10, 64, -1 and 0xFFFFFFFF are all out of range. fill is refused when its
    // start is negative, its end passes the size or its start lies past its end. truncate refuses
    // a negative size but accepts 20, which changes nothing on a 10-bit array.
    Expect(bitArrays, {{u"QBitArray_operator_INDEXING", {Int(10)}, DISP_E_BADINDEX},
                       {u"QBitArray_operator_INDEXING_2", {UInt(0xFFFFFFFF)}, DISP_E_BADINDEX},
                       {u"QBitArray_operator_INDEXING_4", {Int(10)}, DISP_E_BADINDEX},
                       {u"QBitArray_testBit", {Int(-1)}, DISP_E_BADINDEX},
                       {u"QBitArray_at", {Int(10)}, DISP_E_BADINDEX},
                       {u"QBitArray_setBit", {Int(10), I4(1)}, DISP_E_BADINDEX},
                       {u"QBitArray_setBit_2", {Int(-1)}, DISP_E_BADINDEX},
                       {u"QBitArray_clearBit", {Int(64)}, DISP_E_BADINDEX},
                       {u"QBitArray_toggleBit", {Int(10)}, DISP_E_BADINDEX},
                       {u"QBitArray_fill", {I4(1), Int(-1), Int(3)}, DISP_E_BADINDEX},
                       {u"QBitArray_fill", {I4(1), Int(5), Int(11)}, DISP_E_BADINDEX},
                       {u"QBitArray_fill", {I4(1), Int(6), Int(5)}, DISP_E_BADINDEX},
                       {u"QBitArray_truncate", {Int(-1)}, E_INVALIDARG},
                       {u"QBitArray_truncate", {Int(20)}, S_OK}});
    EXPECT_EQ(bits, before);
    auto emptyBits = Wrap(Create_wrp_QBitArray, &empty, &manager);
    Expect(emptyBits, {{u"QBitArray_testBit", {Int(0)}, DISP_E_BADINDEX},
                       {u"QBitArray_toggleBit", {Int(0)}, DISP_E_BADINDEX}});
    // Refused calls on the empty array left it null, not merely empty.
    EXPECT_TRUE(empty.isNull());
}

TEST_F(TextMembers, SharedDataDetachesOnlyForTheWritablePointer)
{
    QString text = QStringLiteral("abc");
    QString sharer = text;
    auto wrapper = Wrap(Create_wrp_QString, &text, &manager);
    // constData gives the shared buffer and does not detach.
    ASSERT_EQ(Call(wrapper, u"QString_constData").member, S_OK);
    EXPECT_EQ(Call(wrapper, u"QString_isDetached").result, I4(0));
    // The boxed pointer is the very buffer the sharer reads.
    EXPECT_EQ(manager.last<QChar>(), sharer.constData());
    // data gives a writable pointer, so it detaches first and the boxed pointer moves to a new
    // buffer.
    ASSERT_EQ(Call(wrapper, u"QString_data").member, S_OK);
    EXPECT_EQ(Call(wrapper, u"QString_isDetached").result, I4(1));
    EXPECT_NE(manager.last<QChar>(), sharer.constData());
}

// A "QChar" box from a const accessor stands on the string's shared buffer: writable buffers change in place,
// a literal's or the empty string's lies in read-only memory and is refused, unchanged.
TEST_F(TextMembers, CharactersInReadOnlyMemoryAreNotWritten)
{
    QString literal = QStringLiteral("ab"), empty, built = QString::number(12);
    struct {
        const char* what;
        QString& text;
        HRESULT expected;
        QString after;
    } cases[] = {
        {"literal", literal, E_ACCESSDENIED, QStringLiteral("ab")},
        {"empty string's terminator", empty, E_ACCESSDENIED, QString()},
        {"heap buffer", built, S_OK, QStringLiteral("A2")},
    };
    for (auto& c : cases) {
        // constData boxes a QChar pointer to the first character, which the next wrapper stands
        // over.
        auto string = Wrap(Create_wrp_QString, &c.text, &manager);
        ASSERT_EQ(Call(string, u"QString_constData").member, S_OK) << c.what;
        auto character = Wrap(Create_wrp_QChar, manager.last<QChar>(), &manager);
        // setCell with 0x41 and setRow with 0 make 'A'; on "12" this turns the buffer into "A2",
        // while both read-only buffers refuse both calls.
        EXPECT_EQ(Call(character, u"QChar_setCell", {UI1(0x41)}).member, c.expected) << c.what;
        EXPECT_EQ(Call(character, u"QChar_setRow", {UI1(0)}).member, c.expected) << c.what;
        EXPECT_EQ(c.text, c.after) << c.what;
    }
}

// vsprintf reads the argument list that C code in this process made with va_start, in this platform's ABI.
Answer Vsprintf(IDispatch* string, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The format and the va_list are both passed by reference as byte pointers.
    Answer answer = Call(string, u"QString_vsprintf", {ByRef(VT_UI1, const_cast<char*>(format)),
                                                        ByRef(VT_UI1, reinterpret_cast<BYTE*>(arguments))});
    // va_end follows the call, so the argument list stays valid while the wrapper reads it.
    va_end(arguments);
    return answer;
}

TEST_F(TextMembers, VsprintfReadsTheCallersArgumentList)
{
    QString text;
    auto wrapper = Wrap(Create_wrp_QString, &text, &manager);
    // 7, "cups" and 2.5 fill %d, %s and %.1f; the byte after "caf" is read as Latin-1.
    Answer made = Vsprintf(wrapper, "%d %s at %.1f caf\xe9s", 7, "cups", 2.5);
    ASSERT_EQ(made.member, S_OK);
    EXPECT_EQ(text, QString::fromUtf8("7 cups at 2.5 caf\u00e9s"));
    EXPECT_EQ(*Unbox<QString>(made.result), text);
    // Without an argument list only a format that reads no argument is done.
    EXPECT_EQ(Call(wrapper, u"QString_vsprintf", {ByRef(VT_UI1, const_cast<char*>("%d")), ByRef(VT_UI1, (BYTE*)nullptr)}).member,
              E_POINTER);
    EXPECT_EQ(text, QString::fromUtf8("7 cups at 2.5 caf\u00e9s"));
    // "100%%" reads no argument, so a null list is accepted.
    EXPECT_EQ(Call(wrapper, u"QString_vsprintf", {ByRef(VT_UI1, const_cast<char*>("100%%")), ByRef(VT_UI1, (BYTE*)nullptr)}).member,
              S_OK);
    EXPECT_EQ(text, QStringLiteral("100%"));
}

TEST_F(TextMembers, CFormatsWithoutArgumentsOnly)
{
    QString text;
    auto wrapper = Wrap(Create_wrp_QString, &text, &manager);
    for (const char* format : {"%d", "%s and more", "%"}) {
        // sprintf here gets no arguments, so "%d" and "%s" are refused; only the lone "%" is
        // accepted.
        HRESULT expected = std::string(format) == "%" ? S_OK : E_INVALIDARG;
        EXPECT_EQ(Call(wrapper, u"QString_sprintf", {ByRef(VT_UI1, const_cast<char*>(format))}).member, expected)
            << format;
    }
}

TEST_F(TextMembers, Qt4Answers)
{
    // Character categories keep Qt 4's numbers; the case tests follow them.
    struct {
        char16_t code;
        LONG category, upper, lower;
    } letters[] = {{u'A', 15, 1, 0}, {u'a', 16, 0, 1}, {u'\u01C5', 17, 0, 0}, {u'1', 4, 0, 0}};
    for (auto& c : letters) {
        QChar letter(c.code);
        auto wrapper = Wrap(Create_wrp_QChar, &letter, &manager);
        EXPECT_EQ(Call(wrapper, u"QChar_category").result, I4(c.category)) << int(c.code);
        EXPECT_EQ(Call(wrapper, u"QChar_isUpper").result, I4(c.upper)) << int(c.code);
        EXPECT_EQ(Call(wrapper, u"QChar_isLower").result, I4(c.lower)) << int(c.code);
    }
    // Row and cell write into a string's buffer in place.
    QString text = QStringLiteral("ab");
    // data() gives the string's writable buffer, so the wrapped QChar is its first character.
    auto first = Wrap(Create_wrp_QChar, text.data(), &manager);
    // 0x41 replaces the cell of 'a', giving 'A'.
    EXPECT_EQ(Call(first, u"QChar_setCell", {UI1(0x41)}).member, S_OK);
    EXPECT_EQ(text, QStringLiteral("Ab"));

    // Format defaults: a weight or a span of 0 read as 50 and 1.
    QTextCharFormat chars;
    auto charFormat = Wrap(Create_wrp_QTextCharFormat, &chars, &manager);
    EXPECT_EQ(Call(charFormat, u"QTextCharFormat_fontWeight").result, Int(50));
    EXPECT_EQ(Call(charFormat, u"QTextCharFormat_tableCellRowSpan").result, Int(1));
    // A weight is stored as given, so a format set to a normal weight renders normal text, as Qt's own setter
    // (the one the text edit's setter calls) makes it; a stored 0 still reads back as 50.
    for (INT weight : {50, 75, 0}) {
        ASSERT_EQ(Call(charFormat, u"QTextCharFormat_setFontWeight", {Int(weight)}).member, S_OK) << weight;
        EXPECT_EQ(chars.intProperty(QTextFormat::FontWeight), weight) << weight;
        EXPECT_EQ(Call(charFormat, u"QTextCharFormat_fontWeight").result, Int(weight == 0 ? 50 : weight)) << weight;
    }
    // Through the wrapper, QFont::Normal sets the same property the direct setter sets, so the
    // whole formats compare equal.
    ASSERT_EQ(Call(charFormat, u"QTextCharFormat_setFontWeight", {Int(QFont::Normal)}).member, S_OK);
    EXPECT_EQ(chars.fontWeight(), int(QFont::Normal));
    QTextCharFormat direct;
    direct.setFontWeight(QFont::Normal);
    EXPECT_EQ(chars, direct);
    QTextTableFormat table;
    auto tableFormat = Wrap(Create_wrp_QTextTableFormat, &table, &manager);
    // A new table format reads one column.
    EXPECT_EQ(Call(tableFormat, u"QTextTableFormat_columns").result, Int(1));

    // A length of an unknown type measures -1; wrap mode and direction keep their low bits only.
    QTextLength odd(QTextLength::Type(3), 5);
    auto lengths = Wrap(Create_wrp_QTextLength, &odd, &manager);
    // 300 is the reference a percentage would scale by; the unknown type ignores it and answers
    // -1.
    EXPECT_EQ(Call(lengths, u"QTextLength_value", {R8(300)}).result, R8(-1));
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    auto options = Wrap(Create_wrp_QTextOption, &option, &manager);
    // 17 is binary 10001, and with only the low bits kept it reads back as 1.
    EXPECT_EQ(Call(options, u"QTextOption_setWrapMode", {I4(17)}).member, S_OK);
    EXPECT_EQ(Call(options, u"QTextOption_wrapMode").result, I4(1));
    // The direction, stored beside the wrap mode, is untouched by the oversized value.
    EXPECT_EQ(option.textDirection(), Qt::RightToLeft);
}

}  // namespace
