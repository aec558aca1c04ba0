// Regular expressions and the string and byte-array matchers called as a host calls them, through
// IDispatch, beside the same calls made directly on twins: the answers and the objects afterwards must
// agree, the state of the last match included.
#include <QByteArrayMatcher>
#include <QRegExp>
#include <QStringMatcher>

#include <functional>
#include <vector>

#include "generated/wrappers_text.h"
#include "wrappers/members/differential.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"

namespace test_member_patterns {

using namespace dispatch_call;
using namespace differential;

class PatternMembers : public ::testing::Test {
protected:
    RecordingManager manager;
};

TEST_F(PatternMembers, RegExpMatchesTheTwin)
{
    QRegExp expression, twin;
    // expression sits behind the wrapper and takes the host's calls, while twin takes the same
    // calls directly; both start default-constructed, so they start equal.
    auto wrapper = Wrap(Create_wrp_QRegExp, &expression, &manager);
    QString pattern("(\\w+)@(\\w+)\\.org"), text("mail ann@example.org or bob@test.org"), exact("eve@home.org"),
        broken("(unclosed"), wildcard("*.txt"), file("notes.txt"), special("a.b*c");
    FakeBox patternBox(&pattern), textBox(&text), exactBox(&exact), brokenBox(&broken), wildcardBox(&wildcard),
        fileBox(&file), specialBox(&special);
    using R = QRegExp;
    // Passed to Compare with the rows, it holds the wrapped expression and the twin to equal
    // pattern, syntax, case and minimality and to the same captured texts, so the state of the
    // last match must agree too.
    auto same = [&](const char* what) {
        EXPECT_EQ(expression, twin) << what;
        EXPECT_EQ(expression.capturedTexts(), twin.capturedTexts()) << what;
    };
    // Rows run in order and share one object, so each row sees what the rows before it left:
    // caseSensitivity follows its setter, and cap 2 reads the match made by lastIndexIn.
    std::vector<Row> rows = {
        {"isEmpty", Named(u"QRegExp_isEmpty"), [&] { return I4(twin.isEmpty()); }},
        {"setPattern", Named(u"QRegExp_setPattern", {Dispatch(&patternBox)}), [&] { return twin.setPattern(pattern), Value(); }},
        {"pattern", Boxed<QString>(Named(u"QRegExp_pattern")), [&] { return Text(twin.pattern()); }},
        {"isValid", Named(u"QRegExp_isValid"), [&] { return I4(twin.isValid()); }},
        {"indexIn", Named(u"QRegExp_indexIn", {Dispatch(&textBox), Int(0), I4(R::CaretAtZero)}),
         [&] { return Int(twin.indexIn(text, 0, R::CaretAtZero)); }},
        {"matchedLength", Named(u"QRegExp_matchedLength"), [&] { return Int(twin.matchedLength()); }},
        {"cap 1", Boxed<QString>(Named(u"QRegExp_cap", {Int(1)})), [&] { return Text(twin.cap(1)); }},
        {"cap past the groups", Boxed<QString>(Named(u"QRegExp_cap", {Int(7)})), [&] { return Text(twin.cap(7)); }},
        {"pos 2", Named(u"QRegExp_pos", {Int(2)}), [&] { return Int(twin.pos(2)); }},
        {"pos past the groups", Named(u"QRegExp_pos", {Int(7)}), [&] { return Int(twin.pos(7)); }},
        {"capturedTexts", Boxed<QStringList>(Named(u"QRegExp_capturedTexts")), [&] { return Text(twin.capturedTexts()); }},
        {"lastIndexIn", Named(u"QRegExp_lastIndexIn", {Dispatch(&textBox), Int(-1), I4(R::CaretAtZero)}),
         [&] { return Int(twin.lastIndexIn(text, -1, R::CaretAtZero)); }},
        {"cap 2 of the last", Boxed<QString>(Named(u"QRegExp_cap", {Int(2)})), [&] { return Text(twin.cap(2)); }},
        {"indexIn from past the end", Named(u"QRegExp_indexIn", {Dispatch(&textBox), Int(99), I4(R::CaretAtZero)}),
         [&] { return Int(twin.indexIn(text, 99, R::CaretAtZero)); }},
        {"exactMatch", Named(u"QRegExp_exactMatch", {Dispatch(&exactBox)}), [&] { return I4(twin.exactMatch(exact)); }},
        {"exactMatch of a longer text", Named(u"QRegExp_exactMatch", {Dispatch(&textBox)}), [&] { return I4(twin.exactMatch(text)); }},
        {"setCaseSensitivity", Named(u"QRegExp_setCaseSensitivity", {I4(Qt::CaseInsensitive)}),
         [&] { return twin.setCaseSensitivity(Qt::CaseInsensitive), Value(); }},
        {"caseSensitivity", Named(u"QRegExp_caseSensitivity"), [&] { return I4(twin.caseSensitivity()); }},
        {"setMinimal", Named(u"QRegExp_setMinimal", {I4(2)}), [&] { return twin.setMinimal(true), Value(); }},
        {"isMinimal", Named(u"QRegExp_isMinimal"), [&] { return I4(twin.isMinimal()); }},
        {"setPatternSyntax", Named(u"QRegExp_setPatternSyntax", {I4(R::Wildcard)}), [&] { return twin.setPatternSyntax(R::Wildcard), Value(); }},
        {"patternSyntax", Named(u"QRegExp_patternSyntax"), [&] { return I4(twin.patternSyntax()); }},
        {"wildcard pattern", Named(u"QRegExp_setPattern", {Dispatch(&wildcardBox)}), [&] { return twin.setPattern(wildcard), Value(); }},
        {"exactMatch of a wildcard", Named(u"QRegExp_exactMatch", {Dispatch(&fileBox)}), [&] { return I4(twin.exactMatch(file)); }},
        {"setPatternSyntax back", Named(u"QRegExp_setPatternSyntax", {I4(R::RegExp)}), [&] { return twin.setPatternSyntax(R::RegExp), Value(); }},
        {"broken pattern", Named(u"QRegExp_setPattern", {Dispatch(&brokenBox)}), [&] { return twin.setPattern(broken), Value(); }},
        {"isValid of a broken pattern", Named(u"QRegExp_isValid"), [&] { return I4(twin.isValid()); }},
        {"errorString", Boxed<QString>(Named(u"QRegExp_errorString")), [&] { return Text(twin.errorString()); }},
        {"escape", Boxed<QString>(Named(u"QRegExp_escape", {Dispatch(&specialBox)})), [&] { return Text(QRegExp::escape(special)); }},
    };
    // Each row is called through IDispatch on the wrapper and directly on the twin, and the two
    // answers must agree.
    Compare(wrapper, rows, same);

    // Equality compares pattern, syntax, case and minimality; assignment copies them and is boxed.
    QRegExp other(twin);
    // other is copied from the twin after every row, so it is minimal, case-insensitive and holds
    // the broken pattern; it is equal to expression only if the wrapped calls changed expression
    // just as the direct ones changed twin.
    FakeBox otherBox(&other);
    EXPECT_EQ(Call(wrapper, u"QRegExp_operator_EQUAL", {Dispatch(&otherBox)}).result, I4(1));
    // The twin was made minimal by the setMinimal row, so clearing it here makes other differ only
    // in minimality, and the host's equality answer drops to 0.
    other.setMinimal(false);
    EXPECT_EQ(Call(wrapper, u"QRegExp_operator_EQUAL", {Dispatch(&otherBox)}).result, I4(0));
    // The assignment must change the wrapped expression itself and also return a boxed copy, which
    // is checked against other.
    Answer assigned = Call(wrapper, u"QRegExp_operator_ASSIGMENT", {Dispatch(&otherBox)});
    ASSERT_EQ(assigned.member, S_OK);
    EXPECT_EQ(expression, other);
    EXPECT_EQ(*Unbox<QRegExp>(assigned.result), other);

    // escape is static: a wrapper of no expression answers it.
    auto none = Wrap(Create_wrp_QRegExp, nullptr, &manager);
    // The direct answer is taken again from the twin's row, which calls the static QRegExp::escape
    // on the same special text.
    EXPECT_EQ(rows.back().wrapped(none).result, rows.back().direct());
}

TEST_F(PatternMembers, MatchersMatchTheirTwins)
{
    // strings is wrapped and twinStrings is called directly.
    QStringMatcher strings, twinStrings;
    auto stringWrapper = Wrap(Create_wrp_QStringMatcher, &strings, &manager);
    // Case-sensitive, Needle is found first at 26, in Needles; once case is ignored it is found at
    // 2, in needle; from 5 it is found at 26 again.
    QString needle("Needle"), hay("a needle in a haystack of Needles");
    FakeBox needleBox(&needle), hayBox(&hay);
    std::vector<Row> stringRows = {
        {"setPattern", Named(u"QStringMatcher_setPattern", {Dispatch(&needleBox)}), [&] { return twinStrings.setPattern(needle), Value(); }},
        {"pattern", Boxed<QString>(Named(u"QStringMatcher_pattern")), [&] { return Text(twinStrings.pattern()); }},
        {"indexIn", Named(u"QStringMatcher_indexIn", {Dispatch(&hayBox), Int(0)}), [&] { return Int(twinStrings.indexIn(hay, 0)); }},
        {"setCaseSensitivity", Named(u"QStringMatcher_setCaseSensitivity", {I4(Qt::CaseInsensitive)}),
         [&] { return twinStrings.setCaseSensitivity(Qt::CaseInsensitive), Value(); }},
        {"caseSensitivity", Named(u"QStringMatcher_caseSensitivity"), [&] { return I4(twinStrings.caseSensitivity()); }},
        {"indexIn without case", Named(u"QStringMatcher_indexIn", {Dispatch(&hayBox), Int(0)}), [&] { return Int(twinStrings.indexIn(hay, 0)); }},
        {"indexIn from a later place", Named(u"QStringMatcher_indexIn", {Dispatch(&hayBox), Int(5)}), [&] { return Int(twinStrings.indexIn(hay, 5)); }},
        {"indexIn from past the end", Named(u"QStringMatcher_indexIn", {Dispatch(&hayBox), Int(500)}), [&] { return Int(twinStrings.indexIn(hay, 500)); }},
    };
    // No state check is passed here, unlike the expression test.
    Compare(stringWrapper, stringRows);

    QByteArrayMatcher bytes, twinBytes;
    auto byteWrapper = Wrap(Create_wrp_QByteArrayMatcher, &bytes, &manager);
    // data is given an explicit length of 7 so that its leading zero byte is kept. pin is read as
    // a C string and holds the two bytes 01 02, which occur at 2 and at 5; a search from 3 reaches
    // the second, and 9 lies past the end.
    QByteArray pin("\x01\x02"), data("\x00\x01\x01\x02\x03\x01\x02", 7);
    FakeBox pinBox(&pin), dataBox(&data);
    std::vector<Row> byteRows = {
        {"setPattern", Named(u"QByteArrayMatcher_setPattern", {Dispatch(&pinBox)}), [&] { return twinBytes.setPattern(pin), Value(); }},
        {"pattern", Boxed<QByteArray>(Named(u"QByteArrayMatcher_pattern")), [&] { return Text(twinBytes.pattern()); }},
        {"indexIn", Named(u"QByteArrayMatcher_indexIn", {Dispatch(&dataBox), Int(0)}), [&] { return Int(twinBytes.indexIn(data, 0)); }},
        {"indexIn from a later place", Named(u"QByteArrayMatcher_indexIn", {Dispatch(&dataBox), Int(3)}), [&] { return Int(twinBytes.indexIn(data, 3)); }},
        {"indexIn from past the end", Named(u"QByteArrayMatcher_indexIn", {Dispatch(&dataBox), Int(9)}), [&] { return Int(twinBytes.indexIn(data, 9)); }},
    };
    Compare(byteWrapper, byteRows);

    // Assignment copies the other matcher's pattern, and the copy is boxed.
    QStringMatcher other(QStringLiteral("hay"));
    // other is built from the pattern hay, so after the assignment strings must report hay as its
    // pattern.
    FakeBox otherBox(&other);
    Answer assigned = Call(stringWrapper, u"QStringMatcher_operator_ASSIGMENT", {Dispatch(&otherBox)});
    ASSERT_EQ(assigned.member, S_OK);
    EXPECT_EQ(strings.pattern(), QStringLiteral("hay"));
    EXPECT_EQ(Unbox<QStringMatcher>(assigned.result)->pattern(), QStringLiteral("hay"));
    // Both matchers find hay at 14, where haystack begins, so the assigned pattern is used in
    // searches and not only reported back.
    EXPECT_EQ(strings.indexIn(hay), other.indexIn(hay));
}

}  // namespace
