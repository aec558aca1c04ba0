// Points, sizes, lines and rectangles through IDispatch, as a host calls them: every table runs its calls
// on a wrapper over one Qt value and the same operations directly on a twin value, and compares the
// results and both values after each call. Then the edge cases: null boxes, bad object arguments,
// coordinates that do not fit an int, and the places where the Qt 4 result is kept.
#include <QDebug>
#include <QLine>
#include <QLineF>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "generated/wrappers_core.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"  // the program's module object, which every live wrapper locks
#include "support/callable.h"

// Readable failure messages for the Qt values (found by argument-dependent lookup, so at global scope).
template <class T>
static std::string Shown(const T& value)
{
    // The QDebug on the next line is a temporary, and its destruction at the end of that statement
    // flushes the text into `text`, so the string is complete by the return; nospace stops it
    // adding a space between streamed items.
    QString text;
    QDebug(&text).nospace() << value;
    return text.toStdString();
}
// googletest prints a failing EXPECT_EQ operand through a PrintTo overload when one exists; these
// eight send every geometry type through Shown, so a mismatch shows coordinates rather than the
// object's raw bytes.
void PrintTo(const QPoint& v, std::ostream* os) { *os << Shown(v); }
void PrintTo(const QPointF& v, std::ostream* os) { *os << Shown(v); }
void PrintTo(const QSize& v, std::ostream* os) { *os << Shown(v); }
void PrintTo(const QSizeF& v, std::ostream* os) { *os << Shown(v); }
void PrintTo(const QLine& v, std::ostream* os) { *os << Shown(v); }
void PrintTo(const QLineF& v, std::ostream* os) { *os << Shown(v); }
void PrintTo(const QRect& v, std::ostream* os) { *os << Shown(v); }
void PrintTo(const QRectF& v, std::ostream* os) { *os << Shown(v); }

namespace test_member_geometry {

using namespace dispatch_call;
using Create = HRESULT (*)(void*, CStaticWrappersManager*, IDispatch**);

// What one call must have answered, checked against the call's answer and the manager's boxing calls.
using Check = rk_test::Callable<void(const Answer&, const RecordingManager&)>;

// Captures the expected Value by copy and ignores the manager; it is used for members that answer
// a plain number or flag, which Differential also checks did not box anything.
Check Returns(const Value& expected)
{
    return [expected](const Answer& answer, const RecordingManager&) { EXPECT_EQ(answer.result, expected); };
}

// For members with no result, such as the setters, scale and translate; the answer must carry
// VT_EMPTY.
Check Nothing()
{
    return [](const Answer& answer, const RecordingManager&) { EXPECT_EQ(answer.result.v.vt, VT_EMPTY); };
}

// A new box of a heap copy of `expected`, under `name`.
template <class R>
Check Boxes(const char16_t* name, const R& expected)
{
    // Captures a copy of `expected`, taken from the twin right after the same operation, and
    // compares the object in the wrapper's box with it.
    return [name, expected](const Answer& answer, const RecordingManager& manager) {
        // An ASSERT inside the lambda returns from the lambda only, but it still keeps back() from
        // being read on an empty record.
        ASSERT_FALSE(manager.calls.empty());
        // The last boxing request must name the result's type, which can differ from the wrapped
        // type: QRect_center boxes a u"QPoint" and QLineF_toLine a u"QLine".
        EXPECT_EQ(manager.calls.back().name, name);
        // The `copy` flag marks a request to box a heap copy; a compound assignment such as p +=
        // other must also hand out a copy rather than the wrapped value itself.
        EXPECT_TRUE(manager.calls.back().copy);
        // Unbox reads the object back out of the answer; a null here means the result did not hold
        // a box of R, and the ASSERT guards the dereference below.
        const R* boxed = Unbox<R>(answer.result);
        ASSERT_NE(boxed, nullptr);
        EXPECT_EQ(*boxed, expected);
    };
}

// Flags are answered as the integers 1 and 0, so every Bool(...) expectation and the LONG tables
// in GeometryEdges compare against those two values.
Value Bool(bool value) { return I4(value ? 1 : 0); }

// The twin of QLineF_angle: Qt 5 keeps Qt 4's angle between two lines only as a deprecated call.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
qreal AngleBetween(const QLineF& line, const QLineF& other) { return line.angle(other); }
// Restores the saved warning state, so only AngleBetween is exempt from the deprecation warning.
QT_WARNING_POP

// One row of a differential table: the member, its arguments, and the same operation on the twin.
template <class T>
struct Step {
    // The dispatch name, NUL-terminated; Differential also narrows it unit by unit into the trace
    // label, so names outside ASCII would be garbled there.
    const char16_t* member;
    // Passed to the member in this order; CallWith accepts zero to four of them.
    std::vector<Value> arguments;
    // Applies the same operation to the twin and returns the check for the wrapper's answer. It
    // runs before the wrapper call, so a row like p += other captures the sum after the twin has
    // changed, which is what the wrapper must answer.
    rk_test::Callable<Check(T&)> direct;
};

// Call with the arguments of a table row (no geometry member takes more than four).
Answer CallWith(IDispatch* wrapper, const char16_t* member, const std::vector<Value>& a)
{
    // Call takes its arguments as a braced list of fixed length, so each row size is spelled out
    // here instead of forwarding the vector.
    switch (a.size()) {
    case 0: return Call(wrapper, member);
    case 1: return Call(wrapper, member, {a[0]});
    case 2: return Call(wrapper, member, {a[0], a[1]});
    case 3: return Call(wrapper, member, {a[0], a[1], a[2]});
    case 4: return Call(wrapper, member, {a[0], a[1], a[2], a[3]});
    }
    // A row longer than four arguments is reported as a test failure and gets an empty Answer,
    // which the row's check then also sees.
    ADD_FAILURE() << "a row with " << a.size() << " arguments";
    return {};
}

// Runs the steps in order on a wrapper over `wrapped` and directly on a twin starting from the same value.
template <class T>
void Differential(Create create, const T& start, const std::vector<Step<T>>& steps)
{
    // Records every boxing request made while the table runs; the count before and after each call
    // tells how many boxes that call asked for.
    RecordingManager manager;
    // Two separate copies: the wrapper sees only `wrapped`, the direct operations touch only
    // `twin`, and the two must stay equal after every row.
    T wrapped = start, twin = start;
    // The wrapper gets the address of `wrapped`, so member calls act on that local, which is
    // declared first and so outlives the wrapper.
    auto wrapper = Wrap(create, &wrapped, &manager);
    // Without a wrapper no row can run; the ASSERT ends this function rather than calling through
    // null.
    ASSERT_TRUE(wrapper);
    for (const Step<T>& step : steps) {
        // Narrows each UTF-16 unit to char for SCOPED_TRACE, which is enough for the ASCII member
        // names; a row whose name repeats, such as QPoint_isNull, is told apart only by its place
        // in the output.
        const std::string member(step.member, step.member + std::char_traits<char16_t>::length(step.member));
        SCOPED_TRACE(member);
        // The twin moves first; for QPoint_setX with 5 it becomes (5, 20) here, and the wrapped
        // point must match it after the call below.
        Check expected = step.direct(twin);
        // The boxing count before the call, compared with the count after it.
        const size_t boxings = manager.calls.size();
        Answer answer = CallWith(wrapper, step.member, step.arguments);
        // The member's own HRESULT; every row of every table is expected to succeed.
        EXPECT_EQ(answer.member, S_OK);
        // Runs the row's check on the answer and on the manager's record, which by now includes
        // this call's boxing request, if there was one.
        expected(answer, manager);
        // An object result must come with exactly one new boxing request and any other result with
        // none, so a member that boxes twice, or boxes and then answers a number, fails here.
        EXPECT_EQ(manager.calls.size(), boxings + (answer.result.v.vt == VT_DISPATCH ? 1 : 0));  // one box at most
        // Catches both directions: a read-only member that changed the wrapped value, and a
        // mutator that did not apply its operation.
        EXPECT_EQ(wrapped, twin);
    }
}

TEST(GeometryDifferential, Point)
{
    QPoint other(1, 2);
    // FakeBox lets `other` travel as an object argument; the PLUS, MINUS and plain ASSIGMENT rows
    // all read it through this box.
    FakeBox box(&other);
    // From (10, 20), setX and setY leave (5, -7), and += and -= take it to (6, -5) and back. *=
    // 1.5 then gives (7.5, -10.5) before rounding, so that row also checks the wrapper rounds
    // halves as Qt's operator does. The final isNull sees (1, 2) after the assignment.
    Differential<QPoint>(Create_wrp_QPoint, QPoint(10, 20), {
        {u"QPoint_x", {}, [](QPoint& p) { return Returns(Int(p.x())); }},
        {u"QPoint_y", {}, [](QPoint& p) { return Returns(Int(p.y())); }},
        {u"QPoint_manhattanLength", {}, [](QPoint& p) { return Returns(Int(p.manhattanLength())); }},
        {u"QPoint_isNull", {}, [](QPoint& p) { return Returns(Bool(p.isNull())); }},
        {u"QPoint_setX", {Int(5)}, [](QPoint& p) { p.setX(5); return Nothing(); }},
        {u"QPoint_rx", {}, [](QPoint& p) { return Returns(Int(p.rx())); }},
        {u"QPoint_setY", {Int(-7)}, [](QPoint& p) { p.setY(-7); return Nothing(); }},
        {u"QPoint_ry", {}, [](QPoint& p) { return Returns(Int(p.ry())); }},
        {u"QPoint_operator_PLUS_ASSIGMENT", {Dispatch(&box)}, [&](QPoint& p) { return Boxes(u"QPoint", p += other); }},
        {u"QPoint_operator_MINUS_ASSIGMENT", {Dispatch(&box)}, [&](QPoint& p) { return Boxes(u"QPoint", p -= other); }},
        {u"QPoint_operator_ASTERIX_ASSIGMENT", {R8(1.5)}, [](QPoint& p) { return Boxes(u"QPoint", p *= 1.5); }},
        {u"QPoint_operator_SLASH_ASSIGMENT", {R8(-2.0)}, [](QPoint& p) { return Boxes(u"QPoint", p /= -2.0); }},
        {u"QPoint_operator_ASSIGMENT", {Dispatch(&box)}, [&](QPoint& p) { return Boxes(u"QPoint", p = other); }},
        {u"QPoint_isNull", {}, [](QPoint& p) { return Returns(Bool(p.isNull())); }},
    });
}

TEST(GeometryDifferential, PointF)
{
    // The fractional x of the argument makes += and -= produce values that are not whole numbers.
    QPointF other(0.25, 4);
    FakeBox box(&other);
    // toPoint boxes a u"QPoint", not a QPointF, and the start (1.5, -2.5) lies on halves, so the
    // row checks the wrapper rounds as toPoint does.
    Differential<QPointF>(Create_wrp_QPointF, QPointF(1.5, -2.5), {
        {u"QPointF_x", {}, [](QPointF& p) { return Returns(R8(p.x())); }},
        {u"QPointF_y", {}, [](QPointF& p) { return Returns(R8(p.y())); }},
        {u"QPointF_isNull", {}, [](QPointF& p) { return Returns(Bool(p.isNull())); }},
        {u"QPointF_toPoint", {}, [](QPointF& p) { return Boxes(u"QPoint", p.toPoint()); }},
        {u"QPointF_setX", {R8(-0.5)}, [](QPointF& p) { p.setX(-0.5); return Nothing(); }},
        {u"QPointF_rx", {}, [](QPointF& p) { return Returns(R8(p.rx())); }},
        {u"QPointF_setY", {R8(8)}, [](QPointF& p) { p.setY(8); return Nothing(); }},
        {u"QPointF_ry", {}, [](QPointF& p) { return Returns(R8(p.ry())); }},
        {u"QPointF_operator_PLUS_ASSIGMENT", {Dispatch(&box)}, [&](QPointF& p) { return Boxes(u"QPointF", p += other); }},
        {u"QPointF_operator_MINUS_ASSIGMENT", {Dispatch(&box)}, [&](QPointF& p) { return Boxes(u"QPointF", p -= other); }},
        {u"QPointF_operator_ASTERIX_ASSIGMENT", {R8(3)}, [](QPointF& p) { return Boxes(u"QPointF", p *= 3); }},
        {u"QPointF_operator_SLASH_ASSIGMENT", {R8(4)}, [](QPointF& p) { return Boxes(u"QPointF", p /= 4); }},
        {u"QPointF_operator_ASSIGMENT", {Dispatch(&box)}, [&](QPointF& p) { return Boxes(u"QPointF", p = other); }},
    });
}

TEST(GeometryDifferential, Size)
{
    // `other` is narrower but taller than the start (30, 20), so boundedTo gives (10, 20) and
    // expandedTo gives (30, 40), neither of which equals either input.
    QSize other(10, 40);
    FakeBox box(&other);
    // Rows build on each other: scale and scale_2 resize the twin, transpose swaps the result, and
    // setWidth and setHeight reset it to (7, 9) before the arithmetic rows. The aspect-ratio mode
    // travels as its integer value.
    Differential<QSize>(Create_wrp_QSize, QSize(30, 20), {
        {u"QSize_width", {}, [](QSize& s) { return Returns(Int(s.width())); }},
        {u"QSize_height", {}, [](QSize& s) { return Returns(Int(s.height())); }},
        {u"QSize_rwidth", {}, [](QSize& s) { return Returns(Int(s.rwidth())); }},
        {u"QSize_rheight", {}, [](QSize& s) { return Returns(Int(s.rheight())); }},
        {u"QSize_isEmpty", {}, [](QSize& s) { return Returns(Bool(s.isEmpty())); }},
        {u"QSize_isNull", {}, [](QSize& s) { return Returns(Bool(s.isNull())); }},
        {u"QSize_isValid", {}, [](QSize& s) { return Returns(Bool(s.isValid())); }},
        {u"QSize_boundedTo", {Dispatch(&box)}, [&](QSize& s) { return Boxes(u"QSize", s.boundedTo(other)); }},
        {u"QSize_expandedTo", {Dispatch(&box)}, [&](QSize& s) { return Boxes(u"QSize", s.expandedTo(other)); }},
        {u"QSize_scale", {Dispatch(&box), I4(Qt::KeepAspectRatio)},
         [&](QSize& s) { s.scale(other, Qt::KeepAspectRatio); return Nothing(); }},
        {u"QSize_scale_2", {Int(100), Int(50), I4(Qt::KeepAspectRatioByExpanding)},
         [](QSize& s) { s.scale(100, 50, Qt::KeepAspectRatioByExpanding); return Nothing(); }},
        {u"QSize_transpose", {}, [](QSize& s) { s.transpose(); return Nothing(); }},
        {u"QSize_setWidth", {Int(7)}, [](QSize& s) { s.setWidth(7); return Nothing(); }},
        {u"QSize_setHeight", {Int(9)}, [](QSize& s) { s.setHeight(9); return Nothing(); }},
        {u"QSize_operator_PLUS_ASSIGMENT", {Dispatch(&box)}, [&](QSize& s) { return Boxes(u"QSize", s += other); }},
        {u"QSize_operator_MINUS_ASSIGMENT", {Dispatch(&box)}, [&](QSize& s) { return Boxes(u"QSize", s -= other); }},
        {u"QSize_operator_ASTERIX_ASSIGMENT", {R8(2.5)}, [](QSize& s) { return Boxes(u"QSize", s *= 2.5); }},
        {u"QSize_operator_SLASH_ASSIGMENT", {R8(4)}, [](QSize& s) { return Boxes(u"QSize", s /= 4); }},
        {u"QSize_isValid", {}, [](QSize& s) { return Returns(Bool(s.isValid())); }},
        {u"QSize_operator_ASSIGMENT", {Dispatch(&box)}, [&](QSize& s) { return Boxes(u"QSize", s = other); }},
    });
}

TEST(GeometryDifferential, SizeF)
{
    // As in Size, `other` is smaller than the start on one side and larger on the other.
    QSizeF other(0.5, 6);
    FakeBox box(&other);
    // setHeight(-1) makes the size invalid, so the isValid row after it expects 0, and the
    // arithmetic rows then run on a negative height; /= 0.5 doubles both sides.
    Differential<QSizeF>(Create_wrp_QSizeF, QSizeF(3, 1.5), {
        {u"QSizeF_width", {}, [](QSizeF& s) { return Returns(R8(s.width())); }},
        {u"QSizeF_height", {}, [](QSizeF& s) { return Returns(R8(s.height())); }},
        {u"QSizeF_rwidth", {}, [](QSizeF& s) { return Returns(R8(s.rwidth())); }},
        {u"QSizeF_rheight", {}, [](QSizeF& s) { return Returns(R8(s.rheight())); }},
        {u"QSizeF_isEmpty", {}, [](QSizeF& s) { return Returns(Bool(s.isEmpty())); }},
        {u"QSizeF_isNull", {}, [](QSizeF& s) { return Returns(Bool(s.isNull())); }},
        {u"QSizeF_isValid", {}, [](QSizeF& s) { return Returns(Bool(s.isValid())); }},
        {u"QSizeF_toSize", {}, [](QSizeF& s) { return Boxes(u"QSize", s.toSize()); }},
        {u"QSizeF_boundedTo", {Dispatch(&box)}, [&](QSizeF& s) { return Boxes(u"QSizeF", s.boundedTo(other)); }},
        {u"QSizeF_expandedTo", {Dispatch(&box)}, [&](QSizeF& s) { return Boxes(u"QSizeF", s.expandedTo(other)); }},
        {u"QSizeF_scale", {Dispatch(&box), I4(Qt::KeepAspectRatio)},
         [&](QSizeF& s) { s.scale(other, Qt::KeepAspectRatio); return Nothing(); }},
        {u"QSizeF_scale_2", {R8(8), R8(2), I4(Qt::IgnoreAspectRatio)},
         [](QSizeF& s) { s.scale(8, 2, Qt::IgnoreAspectRatio); return Nothing(); }},
        {u"QSizeF_transpose", {}, [](QSizeF& s) { s.transpose(); return Nothing(); }},
        {u"QSizeF_setWidth", {R8(0.75)}, [](QSizeF& s) { s.setWidth(0.75); return Nothing(); }},
        {u"QSizeF_setHeight", {R8(-1)}, [](QSizeF& s) { s.setHeight(-1); return Nothing(); }},
        {u"QSizeF_isValid", {}, [](QSizeF& s) { return Returns(Bool(s.isValid())); }},
        {u"QSizeF_operator_PLUS_ASSIGMENT", {Dispatch(&box)}, [&](QSizeF& s) { return Boxes(u"QSizeF", s += other); }},
        {u"QSizeF_operator_MINUS_ASSIGMENT", {Dispatch(&box)}, [&](QSizeF& s) { return Boxes(u"QSizeF", s -= other); }},
        {u"QSizeF_operator_ASTERIX_ASSIGMENT", {R8(2)}, [](QSizeF& s) { return Boxes(u"QSizeF", s *= 2); }},
        {u"QSizeF_operator_SLASH_ASSIGMENT", {R8(0.5)}, [](QSizeF& s) { return Boxes(u"QSizeF", s /= 0.5); }},
        {u"QSizeF_operator_ASSIGMENT", {Dispatch(&box)}, [&](QSizeF& s) { return Boxes(u"QSizeF", s = other); }},
    });
}

TEST(GeometryDifferential, Line)
{
    // `same` equals the start, so one EQUAL row answers 1 and the row with `different` answers 0.
    QLine same(1, 2, 5, 8), different(0, 0, 1, 1);
    // Used by translate, while translate_2 passes the same shift as two integers, so the line
    // moves twice, from (1, 2)-(5, 8) to (7, 0)-(11, 6), before the coordinate rows read it.
    QPoint offset(3, -1);
    FakeBox sameBox(&same), differentBox(&different), offsetBox(&offset);
    // The closing dx row repeats the first to show that translating kept dx at 4.
    Differential<QLine>(Create_wrp_QLine, QLine(1, 2, 5, 8), {
        {u"QLine_dx", {}, [](QLine& l) { return Returns(Int(l.dx())); }},
        {u"QLine_dy", {}, [](QLine& l) { return Returns(Int(l.dy())); }},
        {u"QLine_isNull", {}, [](QLine& l) { return Returns(Bool(l.isNull())); }},
        {u"QLine_operator_EQUAL", {Dispatch(&sameBox)}, [&](QLine& l) { return Returns(Bool(l == same)); }},
        {u"QLine_operator_EQUAL", {Dispatch(&differentBox)}, [&](QLine& l) { return Returns(Bool(l == different)); }},
        {u"QLine_operator_NOTEQUAL", {Dispatch(&differentBox)},
         [&](QLine& l) { return Returns(Bool(l != different)); }},
        {u"QLine_p1", {}, [](QLine& l) { return Boxes(u"QPoint", l.p1()); }},
        {u"QLine_p2", {}, [](QLine& l) { return Boxes(u"QPoint", l.p2()); }},
        {u"QLine_translate", {Dispatch(&offsetBox)}, [&](QLine& l) { l.translate(offset); return Nothing(); }},
        {u"QLine_translate_2", {Int(3), Int(-1)}, [](QLine& l) { l.translate(3, -1); return Nothing(); }},
        {u"QLine_x1", {}, [](QLine& l) { return Returns(Int(l.x1())); }},
        {u"QLine_y1", {}, [](QLine& l) { return Returns(Int(l.y1())); }},
        {u"QLine_x2", {}, [](QLine& l) { return Returns(Int(l.x2())); }},
        {u"QLine_y2", {}, [](QLine& l) { return Returns(Int(l.y2())); }},
        {u"QLine_dx", {}, [](QLine& l) { return Returns(Int(l.dx())); }},
    });
}

TEST(GeometryDifferential, LineF)
{
    // `same` equals the start line (0, 0)-(2, 4); `crossing` is the argument for angle and
    // NOTEQUAL.
    QLineF crossing(0, 4, 2, 0), same(0, 0, 2, 4);
    QPointF offset(0.5, -1);
    FakeBox crossingBox(&crossing), sameBox(&same), offsetBox(&offset);
    // pointAt(0.5) on the start gives its midpoint (1, 2). translate and translate_2 then move the
    // line by (0.5, -1) and (-2, 0.25), and setLength(10) stretches it before the x1 to y2 rows
    // read its ends.
    Differential<QLineF>(Create_wrp_QLineF, QLineF(0, 0, 2, 4), {
        {u"QLineF_dx", {}, [](QLineF& l) { return Returns(R8(l.dx())); }},
        {u"QLineF_dy", {}, [](QLineF& l) { return Returns(R8(l.dy())); }},
        {u"QLineF_isNull", {}, [](QLineF& l) { return Returns(Bool(l.isNull())); }},
        {u"QLineF_length", {}, [](QLineF& l) { return Returns(R8(l.length())); }},
        {u"QLineF_angle", {Dispatch(&crossingBox)}, [&](QLineF& l) { return Returns(R8(AngleBetween(l, crossing))); }},
        {u"QLineF_operator_EQUAL", {Dispatch(&sameBox)}, [&](QLineF& l) { return Returns(Bool(l == same)); }},
        {u"QLineF_operator_NOTEQUAL", {Dispatch(&crossingBox)},
         [&](QLineF& l) { return Returns(Bool(l != crossing)); }},
        {u"QLineF_p1", {}, [](QLineF& l) { return Boxes(u"QPointF", l.p1()); }},
        {u"QLineF_p2", {}, [](QLineF& l) { return Boxes(u"QPointF", l.p2()); }},
        {u"QLineF_pointAt", {R8(0.5)}, [](QLineF& l) { return Boxes(u"QPointF", l.pointAt(0.5)); }},
        {u"QLineF_normalVector", {}, [](QLineF& l) { return Boxes(u"QLineF", l.normalVector()); }},
        {u"QLineF_unitVector", {}, [](QLineF& l) { return Boxes(u"QLineF", l.unitVector()); }},
        {u"QLineF_toLine", {}, [](QLineF& l) { return Boxes(u"QLine", l.toLine()); }},
        {u"QLineF_translate", {Dispatch(&offsetBox)}, [&](QLineF& l) { l.translate(offset); return Nothing(); }},
        {u"QLineF_translate_2", {R8(-2), R8(0.25)}, [](QLineF& l) { l.translate(-2, 0.25); return Nothing(); }},
        {u"QLineF_setLength", {R8(10)}, [](QLineF& l) { l.setLength(10); return Nothing(); }},
        {u"QLineF_x1", {}, [](QLineF& l) { return Returns(R8(l.x1())); }},
        {u"QLineF_y1", {}, [](QLineF& l) { return Returns(R8(l.y1())); }},
        {u"QLineF_x2", {}, [](QLineF& l) { return Returns(R8(l.x2())); }},
        {u"QLineF_y2", {}, [](QLineF& l) { return Returns(R8(l.y2())); }},
    });
}

TEST(GeometryDifferential, Rect)
{
    // The start (1, 2, 10, 5) spans x 1 to 10 and y 2 to 6. `overlapping` spans x 5 to 14 and y 4
    // to 13, so their intersection is not empty, and `inside` spans x 2 to 3 and y 3 to 4, within
    // the start.
    QRect overlapping(5, 4, 10, 10), inside(2, 3, 2, 2);
    QPoint point(3, 3);
    QSize size(7, 9);
    FakeBox overlappingBox(&overlapping), insideBox(&inside), pointBox(&point), sizeBox(&size);
    // One Value each for the point and the overlapping rectangle, reused by every row that takes
    // them.
    Value p = Dispatch(&pointBox), r = Dispatch(&overlappingBox);
    // The contains rows pass their flag as an integer: 2 and -1 stand for true and 0 for false, so
    // any non-zero value must count as true. Later rows change the rectangle in sequence, and
    // setRect and setCoords reset it before the compound assignments.
    Differential<QRect>(Create_wrp_QRect, QRect(1, 2, 10, 5), {
        {u"QRect_x", {}, [](QRect& q) { return Returns(Int(q.x())); }},
        {u"QRect_y", {}, [](QRect& q) { return Returns(Int(q.y())); }},
        {u"QRect_width", {}, [](QRect& q) { return Returns(Int(q.width())); }},
        {u"QRect_height", {}, [](QRect& q) { return Returns(Int(q.height())); }},
        {u"QRect_left", {}, [](QRect& q) { return Returns(Int(q.left())); }},
        {u"QRect_top", {}, [](QRect& q) { return Returns(Int(q.top())); }},
        {u"QRect_right", {}, [](QRect& q) { return Returns(Int(q.right())); }},
        {u"QRect_bottom", {}, [](QRect& q) { return Returns(Int(q.bottom())); }},
        {u"QRect_isEmpty", {}, [](QRect& q) { return Returns(Bool(q.isEmpty())); }},
        {u"QRect_isNull", {}, [](QRect& q) { return Returns(Bool(q.isNull())); }},
        {u"QRect_isValid", {}, [](QRect& q) { return Returns(Bool(q.isValid())); }},
        {u"QRect_topLeft", {}, [](QRect& q) { return Boxes(u"QPoint", q.topLeft()); }},
        {u"QRect_topRight", {}, [](QRect& q) { return Boxes(u"QPoint", q.topRight()); }},
        {u"QRect_bottomLeft", {}, [](QRect& q) { return Boxes(u"QPoint", q.bottomLeft()); }},
        {u"QRect_bottomRight", {}, [](QRect& q) { return Boxes(u"QPoint", q.bottomRight()); }},
        {u"QRect_center", {}, [](QRect& q) { return Boxes(u"QPoint", q.center()); }},
        {u"QRect_size", {}, [](QRect& q) { return Boxes(u"QSize", q.size()); }},
        {u"QRect_contains", {Int(1), Int(2)}, [](QRect& q) { return Returns(Bool(q.contains(1, 2))); }},
        {u"QRect_contains_4", {Int(1), Int(2), I4(2)}, [](QRect& q) { return Returns(Bool(q.contains(1, 2, true))); }},
        {u"QRect_contains_2", {p, I4(-1)}, [&](QRect& q) { return Returns(Bool(q.contains(point, true))); }},
        {u"QRect_contains_3", {Dispatch(&insideBox), I4(0)},
         [&](QRect& q) { return Returns(Bool(q.contains(inside, false))); }},
        {u"QRect_intersects", {r}, [&](QRect& q) { return Returns(Bool(q.intersects(overlapping))); }},
        {u"QRect_intersected", {r}, [&](QRect& q) { return Boxes(u"QRect", q.intersected(overlapping)); }},
        {u"QRect_united", {r}, [&](QRect& q) { return Boxes(u"QRect", q.united(overlapping)); }},
        {u"QRect_operator_AND", {r}, [&](QRect& q) { return Boxes(u"QRect", q & overlapping); }},
        {u"QRect_operator_OR", {r}, [&](QRect& q) { return Boxes(u"QRect", q | overlapping); }},
        {u"QRect_adjusted", {Int(1), Int(-1), Int(2), Int(3)},
         [](QRect& q) { return Boxes(u"QRect", q.adjusted(1, -1, 2, 3)); }},
        {u"QRect_translated", {Int(4), Int(-4)}, [](QRect& q) { return Boxes(u"QRect", q.translated(4, -4)); }},
        {u"QRect_translated_2", {p}, [&](QRect& q) { return Boxes(u"QRect", q.translated(point)); }},
        {u"QRect_normalized", {}, [](QRect& q) { return Boxes(u"QRect", q.normalized()); }},
        {u"QRect_adjust", {Int(1), Int(-1), Int(2), Int(3)}, [](QRect& q) { q.adjust(1, -1, 2, 3); return Nothing(); }},
        {u"QRect_moveLeft", {Int(5)}, [](QRect& q) { q.moveLeft(5); return Nothing(); }},
        {u"QRect_moveTop", {Int(-3)}, [](QRect& q) { q.moveTop(-3); return Nothing(); }},
        {u"QRect_moveRight", {Int(40)}, [](QRect& q) { q.moveRight(40); return Nothing(); }},
        {u"QRect_moveBottom", {Int(12)}, [](QRect& q) { q.moveBottom(12); return Nothing(); }},
        {u"QRect_moveTo", {p}, [&](QRect& q) { q.moveTo(point); return Nothing(); }},
        {u"QRect_moveTo_2", {Int(-6), Int(8)}, [](QRect& q) { q.moveTo(-6, 8); return Nothing(); }},
        {u"QRect_moveTopLeft", {p}, [&](QRect& q) { q.moveTopLeft(point); return Nothing(); }},
        {u"QRect_moveTopRight", {p}, [&](QRect& q) { q.moveTopRight(point); return Nothing(); }},
        {u"QRect_moveBottomLeft", {p}, [&](QRect& q) { q.moveBottomLeft(point); return Nothing(); }},
        {u"QRect_moveBottomRight", {p}, [&](QRect& q) { q.moveBottomRight(point); return Nothing(); }},
        {u"QRect_moveCenter", {p}, [&](QRect& q) { q.moveCenter(point); return Nothing(); }},
        {u"QRect_translate", {Int(2), Int(5)}, [](QRect& q) { q.translate(2, 5); return Nothing(); }},
        {u"QRect_translate_2", {p}, [&](QRect& q) { q.translate(point); return Nothing(); }},
        {u"QRect_setLeft", {Int(-2)}, [](QRect& q) { q.setLeft(-2); return Nothing(); }},
        {u"QRect_setTop", {Int(-1)}, [](QRect& q) { q.setTop(-1); return Nothing(); }},
        {u"QRect_setRight", {Int(20)}, [](QRect& q) { q.setRight(20); return Nothing(); }},
        {u"QRect_setBottom", {Int(30)}, [](QRect& q) { q.setBottom(30); return Nothing(); }},
        {u"QRect_setX", {Int(3)}, [](QRect& q) { q.setX(3); return Nothing(); }},
        {u"QRect_setY", {Int(4)}, [](QRect& q) { q.setY(4); return Nothing(); }},
        {u"QRect_setWidth", {Int(6)}, [](QRect& q) { q.setWidth(6); return Nothing(); }},
        {u"QRect_setHeight", {Int(8)}, [](QRect& q) { q.setHeight(8); return Nothing(); }},
        {u"QRect_setSize", {Dispatch(&sizeBox)}, [&](QRect& q) { q.setSize(size); return Nothing(); }},
        {u"QRect_setTopLeft", {p}, [&](QRect& q) { q.setTopLeft(point); return Nothing(); }},
        {u"QRect_setTopRight", {p}, [&](QRect& q) { q.setTopRight(point); return Nothing(); }},
        {u"QRect_setBottomLeft", {p}, [&](QRect& q) { q.setBottomLeft(point); return Nothing(); }},
        {u"QRect_setBottomRight", {p}, [&](QRect& q) { q.setBottomRight(point); return Nothing(); }},
        {u"QRect_isValid", {}, [](QRect& q) { return Returns(Bool(q.isValid())); }},
        {u"QRect_setRect", {Int(0), Int(0), Int(10), Int(5)}, [](QRect& q) { q.setRect(0, 0, 10, 5); return Nothing(); }},
        {u"QRect_setCoords", {Int(1), Int(2), Int(3), Int(4)}, [](QRect& q) { q.setCoords(1, 2, 3, 4); return Nothing(); }},
        {u"QRect_operator_OR_ASSIGMENT", {r}, [&](QRect& q) { return Boxes(u"QRect", q |= overlapping); }},
        {u"QRect_operator_AND_ASSIGMENT", {Dispatch(&insideBox)},
         [&](QRect& q) { return Boxes(u"QRect", q &= inside); }},
        {u"QRect_operator_ASSIGMENT", {r}, [&](QRect& q) { return Boxes(u"QRect", q = overlapping); }},
    });
}

TEST(GeometryDifferential, RectF)
{
    // The roles are the same as in Rect: against the start (0, 0.5, 3, 1), `overlapping` crosses
    // it and `inside` lies within it.
    QRectF overlapping(0.5, 1, 4, 2.5), inside(1, 1, 0.5, 0.5);
    QPointF point(1.25, 1.5);
    QSizeF size(2.5, 0.75);
    FakeBox overlappingBox(&overlapping), insideBox(&inside), pointBox(&point), sizeBox(&size);
    Value p = Dispatch(&pointBox), r = Dispatch(&overlappingBox);
    // The two contains_3 rows probe the start's edge: (3, 1.5) is its bottom-right corner and
    // (3.5, 1) lies past the right edge, so only edge handling separates them. toAlignedRect and
    // toRect box a u"QRect" made from fractional edges.
    Differential<QRectF>(Create_wrp_QRectF, QRectF(0, 0.5, 3, 1), {
        {u"QRectF_x", {}, [](QRectF& q) { return Returns(R8(q.x())); }},
        {u"QRectF_y", {}, [](QRectF& q) { return Returns(R8(q.y())); }},
        {u"QRectF_width", {}, [](QRectF& q) { return Returns(R8(q.width())); }},
        {u"QRectF_height", {}, [](QRectF& q) { return Returns(R8(q.height())); }},
        {u"QRectF_left", {}, [](QRectF& q) { return Returns(R8(q.left())); }},
        {u"QRectF_top", {}, [](QRectF& q) { return Returns(R8(q.top())); }},
        {u"QRectF_right", {}, [](QRectF& q) { return Returns(R8(q.right())); }},
        {u"QRectF_bottom", {}, [](QRectF& q) { return Returns(R8(q.bottom())); }},
        {u"QRectF_isEmpty", {}, [](QRectF& q) { return Returns(Bool(q.isEmpty())); }},
        {u"QRectF_isNull", {}, [](QRectF& q) { return Returns(Bool(q.isNull())); }},
        {u"QRectF_isValid", {}, [](QRectF& q) { return Returns(Bool(q.isValid())); }},
        {u"QRectF_topLeft", {}, [](QRectF& q) { return Boxes(u"QPointF", q.topLeft()); }},
        {u"QRectF_topRight", {}, [](QRectF& q) { return Boxes(u"QPointF", q.topRight()); }},
        {u"QRectF_bottomLeft", {}, [](QRectF& q) { return Boxes(u"QPointF", q.bottomLeft()); }},
        {u"QRectF_bottomRight", {}, [](QRectF& q) { return Boxes(u"QPointF", q.bottomRight()); }},
        {u"QRectF_center", {}, [](QRectF& q) { return Boxes(u"QPointF", q.center()); }},
        {u"QRectF_size", {}, [](QRectF& q) { return Boxes(u"QSizeF", q.size()); }},
        {u"QRectF_toAlignedRect", {}, [](QRectF& q) { return Boxes(u"QRect", q.toAlignedRect()); }},
        {u"QRectF_toRect", {}, [](QRectF& q) { return Boxes(u"QRect", q.toRect()); }},
        {u"QRectF_contains", {p}, [&](QRectF& q) { return Returns(Bool(q.contains(point))); }},
        {u"QRectF_contains_2", {Dispatch(&insideBox)}, [&](QRectF& q) { return Returns(Bool(q.contains(inside))); }},
        {u"QRectF_contains_3", {R8(3), R8(1.5)}, [](QRectF& q) { return Returns(Bool(q.contains(3, 1.5))); }},
        {u"QRectF_contains_3", {R8(3.5), R8(1)}, [](QRectF& q) { return Returns(Bool(q.contains(3.5, 1))); }},
        {u"QRectF_intersects", {r}, [&](QRectF& q) { return Returns(Bool(q.intersects(overlapping))); }},
        {u"QRectF_intersected", {r}, [&](QRectF& q) { return Boxes(u"QRectF", q.intersected(overlapping)); }},
        {u"QRectF_united", {r}, [&](QRectF& q) { return Boxes(u"QRectF", q.united(overlapping)); }},
        {u"QRectF_operator_AND", {r}, [&](QRectF& q) { return Boxes(u"QRectF", q & overlapping); }},
        {u"QRectF_operator_OR", {r}, [&](QRectF& q) { return Boxes(u"QRectF", q | overlapping); }},
        {u"QRectF_adjusted", {R8(0.5), R8(-1), R8(2), R8(0.25)},
         [](QRectF& q) { return Boxes(u"QRectF", q.adjusted(0.5, -1, 2, 0.25)); }},
        {u"QRectF_translated", {p}, [&](QRectF& q) { return Boxes(u"QRectF", q.translated(point)); }},
        {u"QRectF_translated_2", {R8(-1), R8(2)}, [](QRectF& q) { return Boxes(u"QRectF", q.translated(-1, 2)); }},
        {u"QRectF_normalized", {}, [](QRectF& q) { return Boxes(u"QRectF", q.normalized()); }},
        {u"QRectF_adjust", {R8(0.5), R8(-1), R8(2), R8(0.25)},
         [](QRectF& q) { q.adjust(0.5, -1, 2, 0.25); return Nothing(); }},
        {u"QRectF_moveLeft", {R8(5)}, [](QRectF& q) { q.moveLeft(5); return Nothing(); }},
        {u"QRectF_moveTop", {R8(-3)}, [](QRectF& q) { q.moveTop(-3); return Nothing(); }},
        {u"QRectF_moveRight", {R8(40)}, [](QRectF& q) { q.moveRight(40); return Nothing(); }},
        {u"QRectF_moveBottom", {R8(12)}, [](QRectF& q) { q.moveBottom(12); return Nothing(); }},
        {u"QRectF_moveTo", {p}, [&](QRectF& q) { q.moveTo(point); return Nothing(); }},
        {u"QRectF_moveTo_2", {R8(-6), R8(8)}, [](QRectF& q) { q.moveTo(-6, 8); return Nothing(); }},
        {u"QRectF_moveTopLeft", {p}, [&](QRectF& q) { q.moveTopLeft(point); return Nothing(); }},
        {u"QRectF_moveTopRight", {p}, [&](QRectF& q) { q.moveTopRight(point); return Nothing(); }},
        {u"QRectF_moveBottomLeft", {p}, [&](QRectF& q) { q.moveBottomLeft(point); return Nothing(); }},
        {u"QRectF_moveBottomRight", {p}, [&](QRectF& q) { q.moveBottomRight(point); return Nothing(); }},
        {u"QRectF_moveCenter", {p}, [&](QRectF& q) { q.moveCenter(point); return Nothing(); }},
        {u"QRectF_translate", {p}, [&](QRectF& q) { q.translate(point); return Nothing(); }},
        {u"QRectF_translate_2", {R8(2), R8(5)}, [](QRectF& q) { q.translate(2, 5); return Nothing(); }},
        {u"QRectF_setLeft", {R8(-2)}, [](QRectF& q) { q.setLeft(-2); return Nothing(); }},
        {u"QRectF_setTop", {R8(-1)}, [](QRectF& q) { q.setTop(-1); return Nothing(); }},
        {u"QRectF_setRight", {R8(20)}, [](QRectF& q) { q.setRight(20); return Nothing(); }},
        {u"QRectF_setBottom", {R8(30)}, [](QRectF& q) { q.setBottom(30); return Nothing(); }},
        {u"QRectF_setX", {R8(3)}, [](QRectF& q) { q.setX(3); return Nothing(); }},
        {u"QRectF_setY", {R8(4)}, [](QRectF& q) { q.setY(4); return Nothing(); }},
        {u"QRectF_setWidth", {R8(6)}, [](QRectF& q) { q.setWidth(6); return Nothing(); }},
        {u"QRectF_setHeight", {R8(8)}, [](QRectF& q) { q.setHeight(8); return Nothing(); }},
        {u"QRectF_setSize", {Dispatch(&sizeBox)}, [&](QRectF& q) { q.setSize(size); return Nothing(); }},
        {u"QRectF_setTopLeft", {p}, [&](QRectF& q) { q.setTopLeft(point); return Nothing(); }},
        {u"QRectF_setTopRight", {p}, [&](QRectF& q) { q.setTopRight(point); return Nothing(); }},
        {u"QRectF_setBottomLeft", {p}, [&](QRectF& q) { q.setBottomLeft(point); return Nothing(); }},
        {u"QRectF_setBottomRight", {p}, [&](QRectF& q) { q.setBottomRight(point); return Nothing(); }},
        {u"QRectF_setRect", {R8(0), R8(0.5), R8(3), R8(1)},
         [](QRectF& q) { q.setRect(0, 0.5, 3, 1); return Nothing(); }},
        {u"QRectF_setCoords", {R8(1), R8(2), R8(3.5), R8(4)},
         [](QRectF& q) { q.setCoords(1, 2, 3.5, 4); return Nothing(); }},
        {u"QRectF_operator_OR_ASSIGMENT", {r}, [&](QRectF& q) { return Boxes(u"QRectF", q |= overlapping); }},
        {u"QRectF_operator_AND_ASSIGMENT", {Dispatch(&insideBox)},
         [&](QRectF& q) { return Boxes(u"QRectF", q &= inside); }},
        {u"QRectF_operator_ASSIGMENT", {r}, [&](QRectF& q) { return Boxes(u"QRectF", q = overlapping); }},
    });
}

// The validity predicates over the values that separate them.
TEST(GeometryEdges, Predicates)
{
    // Used for the QSizeF width for which no comparison holds.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One wrapped value with its three predicates and the answer expected from each.
    struct Case {
        const char* what;
        // Must match the type that `object` points to.
        Create create;
        // Points into the arrays below, which outlive every wrapper in the loop.
        void* object;
        const char16_t* names[3];  // isNull, isEmpty, isValid
        // The expected 1 or 0 for each name, in the same order.
        LONG expected[3];
    };
    // (-1, 5) has a negative width, so it is empty and invalid but not null; (0, 5) is empty yet
    // valid.
    QSize sizes[] = {{0, 0}, {-1, 5}, {0, 5}, {3, 4}};
    // (nan, 1): every comparison with NaN is false, so that size is neither null, empty nor valid.
    QSizeF sizesF[] = {{0, 0}, {nan, 1}, {-0.5, 1}, {0.5, 0}, {0.5, 2}};
    // Built from corners: in (1,1)-(0,0) right is one less than left, which Qt reports as null
    // with zero width; in (5,1)-(1,4) left lies beyond right, so it is empty and invalid but not
    // null.
    QRect rects[] = {QRect(QPoint(1, 1), QPoint(0, 0)), QRect(QPoint(5, 1), QPoint(1, 4)), QRect(0, 0, 1, 1)};
    // Unlike the QSize (0, 0), the 0x0 QRectF expects isValid 0, and 0x2 is both empty and
    // invalid.
    QRectF rectsF[] = {{0, 0, 0, 0}, {0, 0, 1, -1}, {0, 0, 0, 2}, {1, 1, 2, 3}};
    const char16_t* size[3] = {u"QSize_isNull", u"QSize_isEmpty", u"QSize_isValid"};
    const char16_t* sizeF[3] = {u"QSizeF_isNull", u"QSizeF_isEmpty", u"QSizeF_isValid"};
    const char16_t* rect[3] = {u"QRect_isNull", u"QRect_isEmpty", u"QRect_isValid"};
    const char16_t* rectF[3] = {u"QRectF_isNull", u"QRectF_isEmpty", u"QRectF_isValid"};
    // For example, "size (-1, 5)" expects {0, 1, 0}: -1 makes it empty and invalid, but null needs
    // both sides to be 0.
    Case cases[] = {
        {"size (0, 0)", Create_wrp_QSize, &sizes[0], {size[0], size[1], size[2]}, {1, 1, 1}},
        {"size (-1, 5)", Create_wrp_QSize, &sizes[1], {size[0], size[1], size[2]}, {0, 1, 0}},
        {"size (0, 5)", Create_wrp_QSize, &sizes[2], {size[0], size[1], size[2]}, {0, 1, 1}},
        {"size (3, 4)", Create_wrp_QSize, &sizes[3], {size[0], size[1], size[2]}, {0, 0, 1}},
        {"sizeF (0, 0)", Create_wrp_QSizeF, &sizesF[0], {sizeF[0], sizeF[1], sizeF[2]}, {1, 1, 1}},
        {"sizeF (nan, 1)", Create_wrp_QSizeF, &sizesF[1], {sizeF[0], sizeF[1], sizeF[2]}, {0, 0, 0}},
        {"sizeF (-0.5, 1)", Create_wrp_QSizeF, &sizesF[2], {sizeF[0], sizeF[1], sizeF[2]}, {0, 1, 0}},
        {"sizeF (0.5, 0)", Create_wrp_QSizeF, &sizesF[3], {sizeF[0], sizeF[1], sizeF[2]}, {0, 1, 1}},
        {"sizeF (0.5, 2)", Create_wrp_QSizeF, &sizesF[4], {sizeF[0], sizeF[1], sizeF[2]}, {0, 0, 1}},
        {"rect (1,1)-(0,0)", Create_wrp_QRect, &rects[0], {rect[0], rect[1], rect[2]}, {1, 1, 0}},
        {"rect (5,1)-(1,4)", Create_wrp_QRect, &rects[1], {rect[0], rect[1], rect[2]}, {0, 1, 0}},
        {"rect 1x1", Create_wrp_QRect, &rects[2], {rect[0], rect[1], rect[2]}, {0, 0, 1}},
        {"rectF 0x0", Create_wrp_QRectF, &rectsF[0], {rectF[0], rectF[1], rectF[2]}, {1, 1, 0}},
        {"rectF 1x-1", Create_wrp_QRectF, &rectsF[1], {rectF[0], rectF[1], rectF[2]}, {0, 1, 0}},
        {"rectF 0x2", Create_wrp_QRectF, &rectsF[2], {rectF[0], rectF[1], rectF[2]}, {0, 1, 0}},
        {"rectF 2x3", Create_wrp_QRectF, &rectsF[3], {rectF[0], rectF[1], rectF[2]}, {0, 0, 1}},
    };
    // One manager for all cases; the predicates answer plain integers and box nothing.
    RecordingManager manager;
    for (const Case& c : cases) {
        // A fresh wrapper for each case, over that case's array element; it goes out of scope
        // before the next case.
        auto wrapper = Wrap(c.create, c.object, &manager);
        for (int i = 0; i < 3; ++i) {
            Answer answer = Call(wrapper, c.names[i]);
            EXPECT_EQ(answer.member, S_OK) << c.what;
            // `i` in the message tells which predicate of the triple failed.
            EXPECT_EQ(answer.result, I4(c.expected[i])) << c.what << " " << i;
        }
    }
}

// Values the rows name: the integer centre rounds toward zero, moving keeps the size, an empty
// intersection leaves Qt's null rectangle, pointAt leaves its line alone.
TEST(GeometryEdges, NamedValues)
{
    RecordingManager manager;
    // With corners (-3, -3) and (0, 0), the centre's x is (-3 + 0) / 2, which truncates to -1,
    // where rounding down would give -2.
    QRect corner(QPoint(-3, -3), QPoint(0, 0));
    EXPECT_EQ(*Unbox<QPoint>(Call(Wrap(Create_wrp_QRect, &corner, &manager), u"QRect_center").result), QPoint(-1, -1));
    // Width 3 and height 1 put the float centre at (1.5, 0.5), with no rounding.
    QRectF flat(0, 0, 3, 1);
    EXPECT_EQ(*Unbox<QPointF>(Call(Wrap(Create_wrp_QRectF, &flat, &manager), u"QRectF_center").result),
              QPointF(1.5, 0.5));

    QRect square(QPoint(1, 1), QPoint(4, 4));
    auto squares = Wrap(Create_wrp_QRect, &square, &manager);
    // moveLeft(5) shifts the 4-wide square right by 4, so both edges move and the width stays 4.
    EXPECT_EQ(Call(squares, u"QRect_moveLeft", {Int(5)}).member, S_OK);
    EXPECT_EQ(square, QRect(QPoint(5, 1), QPoint(8, 4)));
    // Far from the moved square, so the intersection is empty.
    QRect apart(100, 100, 2, 2);
    FakeBox apartBox(&apart);
    // The same wrapper is reused, so the assignment acts on the square already moved.
    Answer empty = Call(squares, u"QRect_operator_AND_ASSIGMENT", {Dispatch(&apartBox)});
    EXPECT_EQ(empty.member, S_OK);
    // An empty intersection puts the null rectangle into the wrapped value itself.
    EXPECT_TRUE(square.isNull());
    ASSERT_NE(Unbox<QRect>(empty.result), nullptr);
    // The result box holds a separate object, not the wrapped rectangle, yet its value equals the
    // new wrapped value.
    EXPECT_NE(Unbox<QRect>(empty.result), &square);
    EXPECT_EQ(*Unbox<QRect>(empty.result), square);

    // pointAt(0.5) on (0, 0)-(2, 4) is the midpoint (1, 2).
    QLineF line(0, 0, 2, 4);
    EXPECT_EQ(*Unbox<QPointF>(Call(Wrap(Create_wrp_QLineF, &line, &manager), u"QLineF_pointAt", {R8(0.5)}).result),
              QPointF(1, 2));
    // pointAt only reads the line.
    EXPECT_EQ(line, QLineF(0, 0, 2, 4));

    // A compound assignment's box is a copy: changing it leaves the wrapped point alone.
    QPoint point(10, 20), step(1, 2);
    FakeBox stepBox(&step);
    // (10, 20) + (1, 2) = (11, 22), boxed as a copy.
    Answer sum = Call(Wrap(Create_wrp_QPoint, &point, &manager), u"QPoint_operator_PLUS_ASSIGMENT", {Dispatch(&stepBox)});
    // Writes through the box's own object; if the box shared `point`, its x would become 0 and the
    // check below would fail.
    Unbox<QPoint>(sum.result)->setX(0);
    EXPECT_EQ(point, QPoint(11, 22));
}

// The intersection point goes into the QPointF of the second argument; a missing one is allowed.
TEST(GeometryEdges, LineIntersection)
{
    RecordingManager manager;
    // The diagonal through (0, 0) and (2, 2), wrapped once and shared by every case.
    QLineF line(0, 0, 2, 2);
    auto wrapper = Wrap(Create_wrp_QLineF, &line, &manager);
    // `crossing` meets the diagonal at (1, 1), inside both segments. `parallel` has the same
    // slope, one unit to the right. `beyond` is the vertical x = 10, which meets the extended
    // diagonal at (10, 10), outside both segments.
    QLineF crossing(0, 2, 2, 0), parallel(1, 0, 3, 2), beyond(10, 0, 10, 1);
    FakeBox crossingBox(&crossing), parallelBox(&parallel), beyondBox(&beyond);
    struct {
        const char* what;
        FakeBox* other;
        // The kind of intersection, compared with the member's integer answer.
        LONG type;
        // The parallel case expects the point to stay at its seed (-7, -7).
        QPointF point;
    } cases[] = {
        {"crossing", &crossingBox, QLineF::BoundedIntersection, {1, 1}},
        {"parallel", &parallelBox, QLineF::NoIntersection, {-7, -7}},
        {"beyond the ends", &beyondBox, QLineF::UnboundedIntersection, {10, 10}},
    };
    for (const auto& c : cases) {
        // A fresh seed for each case, so a point left untouched shows as (-7, -7).
        QPointF point(-7, -7);
        FakeBox pointBox(&point);
        Answer answer = Call(wrapper, u"QLineF_intersect", {Dispatch(c.other), Dispatch(&pointBox)});
        EXPECT_EQ(answer.member, S_OK) << c.what;
        EXPECT_EQ(answer.result, I4(c.type)) << c.what;
        EXPECT_EQ(point, c.point) << c.what;
        // A null second argument is accepted, and the kind of intersection is still answered.
        Answer noPoint = Call(wrapper, u"QLineF_intersect", {Dispatch(c.other), Dispatch(nullptr)});
        EXPECT_EQ(noPoint.result, I4(c.type)) << c.what;
    }
}

// Members that read the wrapped value refuse a box over null; nothing is boxed.
TEST(GeometryEdges, NullBoxes)
{
    // Gives moveCenter a real argument, so only the null wrapped value can cause the refusal.
    QPoint point(1, 1);
    FakeBox pointBox(&point);
    // Shared by all four by-reference slots; nothing should be written to them, since every call
    // is refused.
    INT coordinate = 0;
    DOUBLE real = 0;
    struct {
        Create create;
        const char16_t* member;
        std::vector<Value> arguments;
    } cases[] = {
        {Create_wrp_QPoint, u"QPoint_rx", {}},
        {Create_wrp_QPoint, u"QPoint_operator_SLASH_ASSIGMENT", {R8(2)}},
        {Create_wrp_QPointF, u"QPointF_isNull", {}},
        {Create_wrp_QPointF, u"QPointF_toPoint", {}},
        {Create_wrp_QSize, u"QSize_scale_2", {Int(1), Int(1), I4(0)}},
        {Create_wrp_QSizeF, u"QSizeF_rheight", {}},
        {Create_wrp_QLine, u"QLine_translate_2", {Int(1), Int(1)}},
        {Create_wrp_QLineF, u"QLineF_length", {}},
        {Create_wrp_QRect, u"QRect_contains", {Int(0), Int(0)}},
        {Create_wrp_QRect, u"QRect_moveCenter", {Dispatch(&pointBox)}},
        {Create_wrp_QRect, u"QRect_getRect", {ByRef(VT_INT, &coordinate), ByRef(VT_INT, &coordinate),
                                              ByRef(VT_INT, &coordinate), ByRef(VT_INT, &coordinate)}},
        {Create_wrp_QRectF, u"QRectF_operator_OR_ASSIGMENT", {Dispatch(&pointBox)}},
        {Create_wrp_QRectF, u"QRectF_getCoords", {ByRef(VT_R8, &real), ByRef(VT_R8, &real), ByRef(VT_R8, &real),
                                                  ByRef(VT_R8, &real)}},
    };
    RecordingManager manager;
    // The references the table already holds on the argument box, so a reference a refused call
    // took and did not release shows as a change.
    const long held = pointBox.refs();  // the table's own references
    for (const auto& c : cases) {
        // A wrapper over a null pointer; every listed member needs the wrapped value, whether it
        // reads or writes it.
        auto wrapper = Wrap(c.create, nullptr, &manager);
        // Every member answers E_POINTER, including those that would box a result or write through
        // by-reference outputs.
        EXPECT_EQ(CallWith(wrapper, c.member, c.arguments).member, E_POINTER);
    }
    // No refused call reached the boxing step.
    EXPECT_TRUE(manager.calls.empty());
    EXPECT_EQ(pointBox.refs(), held);
}

// Object arguments that name no object: nothing is called, the wrapped value stays, every proxy goes.
TEST(GeometryEdges, BadObjectArguments)
{
    QRect other(0, 0, 100, 100);
    // An IDispatch that is not a box, used for the "no instance proxy" row.
    PlainDispatch plain;
    // `failing` answers E_ACCESSDENIED when asked for its object, and `overNull` has no object to
    // give.
    FakeBox failing(&other, E_ACCESSDENIED), overNull(nullptr);
    struct {
        const char* what;
        Value argument;
        HRESULT expected;
    } arguments[] = {
        {"null", Dispatch(nullptr), E_INVALIDARG},
        {"no instance proxy", Dispatch(&plain), E_INVALIDARG},
        {"GetInstance fails", Dispatch(&failing), E_ACCESSDENIED},
        {"box over null", Dispatch(&overNull), E_POINTER},
    };
    // Members that take a rectangle or point argument and either change the wrapped rectangle or
    // answer from it.
    const char16_t* members[] = {u"QRect_operator_AND_ASSIGMENT", u"QRect_operator_OR_ASSIGMENT", u"QRect_moveTo",
                                 u"QRect_united", u"QRect_contains_3"};
    RecordingManager manager;
    const QRect start(1, 2, 3, 4);
    QRect rect = start;
    auto wrapper = Wrap(Create_wrp_QRect, &rect, &manager);
    // The sum of the references the table holds on the two boxes, checked again after all calls.
    const long held = failing.refs() + overNull.refs();  // the table's own references
    for (const auto& a : arguments) {
        for (const char16_t* member : members) {
            std::vector<Value> args{a.argument};
            // QRect_contains_3 also takes a flag, so it gets a 0 after the object.
            if (std::u16string(member) == u"QRect_contains_3")
                args.push_back(I4(0));
            // The answer depends only on the kind of argument: null and a non-box give
            // E_INVALIDARG, the failing box passes its own E_ACCESSDENIED through, and a box over
            // null gives E_POINTER.
            EXPECT_EQ(CallWith(wrapper, member, args).member, a.expected) << a.what;
            EXPECT_EQ(rect, start) << a.what;
        }
    }
    EXPECT_TRUE(manager.calls.empty());
    // Every reference taken on an argument box was released, even though each call failed.
    EXPECT_EQ(failing.refs() + overNull.refs(), held);
}

// Results that do not fit an int, and divisors of zero, are refused with the value unchanged; a QPointF
// divides by zero as Qt does.
TEST(GeometryEdges, OutOfRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 1000 times 1e7, or 1000 divided by 1e-7, is 1e10, far beyond the int limit of 2147483647.
    QPoint point(1000, -1000);
    QSize size(1000, 1000);
    // hugeF's 3e9 and nanF's NaN width have no int value for toSize.
    QSizeF sizeF(1, 1), hugeF(3e9, 1), nanF(nan, 1);
    // -3e9 is below the lowest int, -2147483648.
    QPointF farPoint(-3e9, 0);
    // `wide` starts at 2e9, which fits, but its right edge at 4e9 does not. `across` has both
    // edges within 2e9 of zero, but its width of 4e9 overflows.
    QRectF wide(2e9, 0, 2e9, 1), across(-2e9, 0, 4e9, 1);
    QLineF longLine(0, 0, 3e9, 1);
    QRect rect(1, 2, 3, 4);
    // The by-reference output; the refused getCoords must not write it, even through its three
    // valid pointers.
    INT coordinate = 0;
    // A divisor as small as 1e-13 is refused as division by zero, while 1e-7 reaches the range
    // check; a NaN factor counts as overflow, since NaN converts to no int.
    struct {
        const char* what;
        Create create;
        void* object;
        const char16_t* member;
        std::vector<Value> arguments;
        HRESULT expected;
    } cases[] = {
        {"point times 1e7", Create_wrp_QPoint, &point, u"QPoint_operator_ASTERIX_ASSIGMENT", {R8(1e7)}, DISP_E_OVERFLOW},
        {"point times nan", Create_wrp_QPoint, &point, u"QPoint_operator_ASTERIX_ASSIGMENT", {R8(nan)}, DISP_E_OVERFLOW},
        {"point by 0", Create_wrp_QPoint, &point, u"QPoint_operator_SLASH_ASSIGMENT", {R8(0)}, DISP_E_DIVBYZERO},
        {"point by 1e-7", Create_wrp_QPoint, &point, u"QPoint_operator_SLASH_ASSIGMENT", {R8(1e-7)}, DISP_E_OVERFLOW},
        {"size times -1e7", Create_wrp_QSize, &size, u"QSize_operator_ASTERIX_ASSIGMENT", {R8(-1e7)}, DISP_E_OVERFLOW},
        {"size by 0", Create_wrp_QSize, &size, u"QSize_operator_SLASH_ASSIGMENT", {R8(0)}, DISP_E_DIVBYZERO},
        {"size by 1e-13", Create_wrp_QSize, &size, u"QSize_operator_SLASH_ASSIGMENT", {R8(1e-13)}, DISP_E_DIVBYZERO},
        {"size by 1e-7", Create_wrp_QSize, &size, u"QSize_operator_SLASH_ASSIGMENT", {R8(1e-7)}, DISP_E_OVERFLOW},
        {"sizeF by 0", Create_wrp_QSizeF, &sizeF, u"QSizeF_operator_SLASH_ASSIGMENT", {R8(0)}, DISP_E_DIVBYZERO},
        {"sizeF 3e9 to int", Create_wrp_QSizeF, &hugeF, u"QSizeF_toSize", {}, DISP_E_OVERFLOW},
        {"sizeF nan to int", Create_wrp_QSizeF, &nanF, u"QSizeF_toSize", {}, DISP_E_OVERFLOW},
        {"pointF -3e9 to int", Create_wrp_QPointF, &farPoint, u"QPointF_toPoint", {}, DISP_E_OVERFLOW},
        {"rectF right edge beyond int", Create_wrp_QRectF, &wide, u"QRectF_toRect", {}, DISP_E_OVERFLOW},
        {"rectF aligned right edge beyond int", Create_wrp_QRectF, &wide, u"QRectF_toAlignedRect", {},
         DISP_E_OVERFLOW},
        {"rectF aligned width beyond int", Create_wrp_QRectF, &across, u"QRectF_toAlignedRect", {}, DISP_E_OVERFLOW},
        {"lineF end beyond int", Create_wrp_QLineF, &longLine, u"QLineF_toLine", {}, DISP_E_OVERFLOW},
        {"null coordinate pointer", Create_wrp_QRect, &rect, u"QRect_getCoords",
         {ByRef(VT_INT, &coordinate), ByRef<INT>(VT_INT, nullptr), ByRef(VT_INT, &coordinate),
          ByRef(VT_INT, &coordinate)}, E_POINTER},
    };
    RecordingManager manager;
    // Each case gets its own wrapper; several cases share one object, which must stay unchanged
    // through every refusal.
    for (const auto& c : cases) {
        auto wrapper = Wrap(c.create, c.object, &manager);
        EXPECT_EQ(CallWith(wrapper, c.member, c.arguments).member, c.expected) << c.what;
    }
    // Refused calls box nothing, not even the conversions that would have returned an object.
    EXPECT_TRUE(manager.calls.empty());
    EXPECT_EQ(point, QPoint(1000, -1000));
    EXPECT_EQ(size, QSize(1000, 1000));
    EXPECT_EQ(sizeF, QSizeF(1, 1));
    EXPECT_EQ(coordinate, 0);

    // Division by zero is allowed for QPointF: (1, -1) / 0 gives +infinity and -infinity, as IEEE
    // doubles do.
    QPointF pointF(1, -1);
    Answer infinite = Call(Wrap(Create_wrp_QPointF, &pointF, &manager), u"QPointF_operator_SLASH_ASSIGMENT", {R8(0)});
    EXPECT_EQ(infinite.member, S_OK);
    EXPECT_TRUE(std::isinf(pointF.x()) && pointF.x() > 0 && std::isinf(pointF.y()) && pointF.y() < 0);
}

// Where Qt 5 answers otherwise, the host sees Qt 4's result: -0.0 is not a null coordinate, and a
// rectangle converts to integers by rounding its position and its size.
TEST(GeometryEdges, QtFourResults)
{
    RecordingManager manager;
    // Both points hold zeros and differ only in the sign of x.
    QPointF negativeZero(-0.0, 0), zero(0, 0);
    // A zero width and a negative-zero height.
    QSizeF negativeHeight(0, -0.0);
    struct {
        Create create;
        void* object;
        const char16_t* member;
        LONG expected;
    } nulls[] = {
        {Create_wrp_QPointF, &negativeZero, u"QPointF_isNull", 0},
        {Create_wrp_QPointF, &zero, u"QPointF_isNull", 1},
        {Create_wrp_QSizeF, &negativeHeight, u"QSizeF_isNull", 0},
    };
    // Each predicate is asked through a fresh wrapper; the negative zeros answer 0 and the plain
    // zero point answers 1.
    for (const auto& c : nulls)
        EXPECT_EQ(Call(Wrap(c.create, c.object, &manager), c.member).result, I4(c.expected));

    // Position and size are rounded separately: 0.4 wide at 0.4 gives x 0 and width 0, 0.6 wide at
    // 0.6 gives x 1 and width 1, and the position (-1.5, 2.5) becomes (-1, 3).
    struct {
        QRectF from;
        QRect expected;
    } rects[] = {
        {{0.4, 0, 0.4, 1}, QRect(0, 0, 0, 1)},  // Qt 5: 1 wide
        {{0.6, 0, 0.6, 1}, QRect(1, 0, 1, 1)},  // Qt 5: 0 wide
        {{-1.5, 2.5, 3, 2}, QRect(-1, 3, 3, 2)},  // halves round up
    };
    // The loop variable is not const because the wrapper takes the object as a plain void pointer.
    for (auto& c : rects) {
        Answer answer = Call(Wrap(Create_wrp_QRectF, &c.from, &manager), u"QRectF_toRect");
        EXPECT_EQ(answer.member, S_OK);
        ASSERT_NE(Unbox<QRect>(answer.result), nullptr);
        // Shown labels a failure with the source QRectF.
        EXPECT_EQ(*Unbox<QRect>(answer.result), c.expected) << Shown(c.from);
    }
}

}  // namespace
