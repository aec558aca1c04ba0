// The painting value types through IDispatch, as a host calls them: each table runs its calls on a wrapper
// over one Qt value and the same calls directly on a twin, and compares the results and both values after
// each call. Paths, polygons, regions, matrices, pens, brushes, gradients, colours, palettes and the paint
// engine's own implementations; then the input that must fail before Qt sees it.
#include <QColormap>
#include <QLinearGradient>
#include <QMatrix>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPalette>
#include <QPen>
#include <QPolygon>
#include <QRegion>
#include <QStyleOption>
#include <QStylePainter>
#include <QWidget>

#include <climits>

#include "support/qt_test_app.h"
#include "wrappers/members/paint_test_support.h"
#include "wrappers/wrapper_test_support.h"  // the program's module object, which every live wrapper locks

namespace test_member_paint_values {

using namespace dispatch_call;
using paint_test::BoxedAs;
using paint_test::None;
using paint_test::Objects;
using paint_test::Probe;

// Paths built through the coordinate overloads, read back point by point; an element outside the path
// is refused instead of read past the element array.
TEST(PaintValues, PainterPath)
{
    // Declared before every wrapper in the test, so it is destroyed after all of them. Later tests
    // read the objects a wrapper hands back through manager.calls.back(), which records the name,
    // object pointer and copy flag.
    RecordingManager manager;
    // box(&x) passes a local value to a wrapper as an object argument, as the font and text rows
    // below do.
    Objects box;
    QPainterPath path, twin;
    // The wrapper acts on path itself, which is why the check after each row can compare path with
    // the twin that got the direct calls.
    ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QPainterPath, &path, &manager);
    QFont font(QStringLiteral("Sans"), 12);
    QString text = QStringLiteral("Ab");
    // Row order matters: each building row extends what the earlier rows made, so elementCount,
    // length, pointAtPercent and the rest read the finished path. Rows with BoxedAs expect the
    // answer as a boxed object of that type, compared by its text with the twin's result.
    paint_test::Run(wrapper, {
        {u"QPainterPath_moveTo_2", {R8(1), R8(2)}, [&] { return twin.moveTo(1, 2), None(); }},
        {u"QPainterPath_lineTo_2", {R8(40), R8(2.5)}, [&] { return twin.lineTo(40, 2.5), None(); }},
        {u"QPainterPath_quadTo", {R8(50), R8(10), R8(40), R8(30)}, [&] { return twin.quadTo(50, 10, 40, 30), None(); }},
        {u"QPainterPath_cubicTo", {R8(30), R8(40), R8(10), R8(20), R8(5), R8(35)},
         [&] { return twin.cubicTo(30, 40, 10, 20, 5, 35), None(); }},
        {u"QPainterPath_arcTo_2", {R8(0), R8(0), R8(20), R8(10), R8(30), R8(200)},
         [&] { return twin.arcTo(0, 0, 20, 10, 30, 200), None(); }},
        {u"QPainterPath_closeSubpath", {}, [&] { return twin.closeSubpath(), None(); }},
        {u"QPainterPath_addEllipse", {R8(60), R8(5), R8(20), R8(12)}, [&] { return twin.addEllipse(60, 5, 20, 12), None(); }},
        {u"QPainterPath_addRoundRect", {R8(5), R8(50), R8(30), R8(20), Int(25), Int(50)},
         [&] { return twin.addRoundRect(5, 50, 30, 20, 25, 50), None(); }},
        {u"QPainterPath_addText", {R8(50), R8(60), box(&font), box(&text)}, [&] { return twin.addText(50, 60, font, text), None(); }},
        {u"QPainterPath_elementCount", {}, [&] { return Int(twin.elementCount()); }},
        {u"QPainterPath_length", {}, [&] { return R8(twin.length()); }},
        {u"QPainterPath_pointAtPercent", {R8(0.3)}, [&] { return differential::Text(twin.pointAtPercent(0.3)); },
         BoxedAs<QPointF>()},
        {u"QPainterPath_boundingRect", {}, [&] { return differential::Text(twin.boundingRect()); }, BoxedAs<QRectF>()},
        {u"QPainterPath_currentPosition", {}, [&] { return differential::Text(twin.currentPosition()); }, BoxedAs<QPointF>()},
    }, [&] { EXPECT_EQ(path, twin); });

    // Every element is copied out with its position and kind; one past either end is refused.
    for (int i = 0; i < twin.elementCount(); ++i) {
        // The index runs over the twin's count, which equals the wrapped path's once the table has
        // kept both paths equal.
        Answer answer = Call(wrapper, u"QPainterPath_elementAt", {Int(i)});
        ASSERT_EQ(answer.member, S_OK) << i;
        // Unbox yields null when the answer is not a boxed Element, and the assertion stops before
        // that is dereferenced.
        const QPainterPath::Element* element = Unbox<QPainterPath::Element>(answer.result);
        ASSERT_NE(element, nullptr);
        // Position and kind are compared separately, because converting the element to QPointF
        // keeps only its x and y.
        EXPECT_EQ(QPointF(*element), QPointF(twin.elementAt(i))) << i;
        EXPECT_EQ(element->type, twin.elementAt(i).type) << i;
    }
    // One below the first element, one past the last (the count itself) and INT_MIN are all
    // answered with DISP_E_BADINDEX.
    paint_test::Refused(wrapper, {{u"QPainterPath_elementAt", {Int(-1)}, DISP_E_BADINDEX},
                                  {u"QPainterPath_elementAt", {Int(twin.elementCount())}, DISP_E_BADINDEX},
                                  {u"QPainterPath_elementAt", {Int(INT_MIN)}, DISP_E_BADINDEX}});
    // An empty path has no element 0, so even index 0 is out of range.
    QPainterPath empty;
    ATL::CComPtr<IDispatch> emptyWrapper = Wrap(Create_wrp_QPainterPath, &empty, &manager);
    EXPECT_EQ(Call(emptyWrapper, u"QPainterPath_elementAt", {Int(0)}).member, DISP_E_BADINDEX);
}

// Points given as integer arrays, as one pair, or from another polygon; read back by index.
TEST(PaintValues, PolygonPoints)
{
    RecordingManager manager;
    Objects box;
    QPolygon polygon, twin;
    ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QPolygon, &polygon, &manager);
    // Eight values form four (x, y) pairs: (1,2), (30,4), (50,60), (7,80). ints views the same
    // array as int* for the direct Qt calls.
    INT coordinates[] = {1, 2, 30, 4, 50, 60, 7, 80};
    const int* ints = reinterpret_cast<const int*>(coordinates);
    // Three points, indexes 0 to 2; the putPoints_3 range checks below are measured against this
    // size.
    QPolygon source({{100, 101}, {102, 103}, {104, 105}});
    const QPoint moved(5, -5), stored(9, 99);
    // Out values for QPolygon_point_2, written through the by-reference arguments.
    INT x = 0, y = 0;
    // Trace: setPoints leaves 4 points, and setPoints_2 replaces them with one point (-3,-4).
    // putPoints then writes (30,4), (50,60), (7,80) at 1 to 3, and putPoints_2 writes (11,12) at
    // index 5, growing the polygon to 6. putPoints_3 copies source[1] and source[2] over indexes 2
    // and 3, and the two setPoint rows overwrite indexes 0 and 4.
    paint_test::Run(wrapper, {
        {u"QPolygon_setPoints", {Int(4), ByRef(VT_INT, coordinates)}, [&] { return twin.setPoints(4, ints), None(); }},
        {u"QPolygon_setPoints_2", {Int(1), Int(-3), Int(-4)}, [&] { return twin.setPoints(1, -3, -4), None(); }},
        {u"QPolygon_putPoints", {Int(1), Int(3), ByRef(VT_INT, coordinates + 2)},
         [&] { return twin.putPoints(1, 3, ints + 2), None(); }},
        {u"QPolygon_putPoints_2", {Int(5), Int(1), Int(11), Int(12)}, [&] { return twin.putPoints(5, 1, 11, 12), None(); }},
        {u"QPolygon_putPoints_3", {Int(2), Int(2), box(&source), Int(1)}, [&] { return twin.putPoints(2, 2, source, 1), None(); }},
        {u"QPolygon_setPoint", {Int(0), box(&stored)}, [&] { return twin.setPoint(0, stored), None(); }},
        {u"QPolygon_setPoint_2", {Int(4), Int(-8), Int(8)}, [&] { return twin.setPoint(4, -8, 8), None(); }},
        {u"QPolygon_translate", {box(&moved)}, [&] { return twin.translate(moved), None(); }},
        {u"QPolygon_point", {Int(3)}, [&] { return differential::Text(twin.point(3)); }, BoxedAs<QPoint>()},
        {u"QPolygon_boundingRect", {}, [&] { return differential::Text(twin.boundingRect()); }, BoxedAs<QRect>()},
    }, [&] { EXPECT_EQ(polygon, twin); });
    // Six points, so index 6 is the first one past the end, the boundary the refused cases below
    // are built around.
    ASSERT_EQ(polygon.size(), 6);

    // The point comes back through x and y rather than as a boxed result.
    ASSERT_EQ(Call(wrapper, u"QPolygon_point_2", {Int(5), ByRef(VT_INT, &x), ByRef(VT_INT, &y)}).member, S_OK);
    EXPECT_EQ(QPoint(x, y), twin.point(5));

    // Counts, indexes and source ranges that Qt would read or write past; the polygon stays as it was.
    paint_test::Refused(wrapper, {
        {u"QPolygon_setPoints", {Int(-1), ByRef(VT_INT, coordinates)}, E_INVALIDARG},
        {u"QPolygon_setPoints_2", {Int(2), Int(1), Int(1)}, E_INVALIDARG},
        {u"QPolygon_setPoints_2", {Int(0), Int(1), Int(1)}, E_INVALIDARG},
        {u"QPolygon_putPoints", {Int(-1), Int(1), ByRef(VT_INT, coordinates)}, DISP_E_BADINDEX},
        {u"QPolygon_putPoints", {Int(0), Int(-2), ByRef(VT_INT, coordinates)}, E_INVALIDARG},
        {u"QPolygon_putPoints", {Int(INT_MAX), Int(1), ByRef(VT_INT, coordinates)}, E_INVALIDARG},
        {u"QPolygon_putPoints_2", {Int(0), Int(3), Int(1), Int(1)}, E_INVALIDARG},
        {u"QPolygon_putPoints_2", {Int(-1), Int(1), Int(1), Int(1)}, DISP_E_BADINDEX},
        {u"QPolygon_putPoints_3", {Int(0), Int(2), box(&source), Int(2)}, DISP_E_BADINDEX},
        {u"QPolygon_putPoints_3", {Int(0), Int(1), box(&source), Int(-1)}, DISP_E_BADINDEX},
        {u"QPolygon_putPoints_3", {Int(0), Int(4), box(&source), Int(0)}, DISP_E_BADINDEX},
        {u"QPolygon_putPoints_3", {Int(-1), Int(1), box(&source), Int(0)}, DISP_E_BADINDEX},
        {u"QPolygon_putPoints_3", {Int(0), Int(-1), box(&source), Int(0)}, E_INVALIDARG},
        {u"QPolygon_point", {Int(6)}, DISP_E_BADINDEX},
        {u"QPolygon_point", {Int(-1)}, DISP_E_BADINDEX},
        {u"QPolygon_point_2", {Int(6), ByRef(VT_INT, &x), ByRef(VT_INT, &y)}, DISP_E_BADINDEX},
        {u"QPolygon_setPoint", {Int(6), box(&stored)}, DISP_E_BADINDEX},
        {u"QPolygon_setPoint_2", {Int(-1), Int(0), Int(0)}, DISP_E_BADINDEX},
    });
    // No refused call changed the polygon. In those calls, setPoints_2 with 2 points supplies only
    // one pair, and putPoints_3 from source index 2 for 2 points or from 0 for 4 points would read
    // past source's three points. A start of INT_MAX plus a count cannot be added without
    // overflowing an int.
    EXPECT_EQ(polygon, twin);
    // Growing the polygon from its end, with a source range that ends at the source's end, is allowed.
    ASSERT_EQ(Call(wrapper, u"QPolygon_putPoints_3", {Int(6), Int(2), box(&source), Int(1)}).member, S_OK);
    // putPoints_3 reads source[1] and source[2], the last two, and writes them at 6 and 7, growing
    // the polygon from 6 to 8 points.
    twin.putPoints(6, 2, source, 1);
    EXPECT_EQ(polygon, twin);
}

// Regions from a rectangle array and moved by a point; matrices that change in place and box a copy.
TEST(PaintValues, RegionsAndMatrices)
{
    RecordingManager manager;
    Objects box;
    QRegion region, twinRegion;
    ATL::CComPtr<IDispatch> regionWrapper = Wrap(Create_wrp_QRegion, &region, &manager);
    // Three rectangles, matching the count of 3 passed with the element pointer below.
    QVector<QRect> rects({{0, 0, 10, 10}, {20, 5, 10, 30}, {5, 5, 20, 3}});
    QRegion other(QRect(8, 8, 30, 30));
    const QPoint by(3, -2);
    // Trace for contains: after the translation by (3,-2), the first rectangle (0,0,10,10) covers
    // x 3 to 12 and y -2 to 7, so the point (3,-2) is inside and both sides answer true.
    paint_test::Run(regionWrapper, {
        {u"QRegion_setRects", {box(rects.constData()), Int(3)}, [&] { return twinRegion.setRects(rects.constData(), 3), None(); }},
        {u"QRegion_translate_2", {box(&by)}, [&] { return twinRegion.translate(by), None(); }},
        {u"QRegion_operator_NOTEQUAL", {box(&other)}, [&] { return I4(twinRegion != other); }},
        {u"QRegion_xored", {box(&other)}, [&] { return differential::Text(twinRegion.xored(other)); }, BoxedAs<QRegion>()},
        {u"QRegion_contains", {box(&by)}, [&] { return I4(twinRegion.contains(by)); }},
    }, [&] { EXPECT_EQ(region, twinRegion); });
    // A negative count, a null dispatch and a box holding a null pointer are all refused. The two
    // null cases both give E_POINTER.
    paint_test::Refused(regionWrapper, {{u"QRegion_setRects", {box(rects.constData()), Int(-1)}, E_INVALIDARG},
                                        {u"QRegion_setRects", {Dispatch(nullptr), Int(2)}, E_POINTER},
                                        {u"QRegion_setRects", {box(nullptr), Int(2)}, E_POINTER}});
    EXPECT_EQ(region, twinRegion);

    QMatrix matrix, twin;
    ATL::CComPtr<IDispatch> matrixWrapper = Wrap(Create_wrp_QMatrix, &matrix, &manager);
    auto same = [&] { EXPECT_EQ(matrix, twin); };
    // translate, rotate, scale and shear change the matrix in place and return it. The wrapper's
    // answer is a boxed QMatrix compared with what the twin's call returned.
    paint_test::Run(matrixWrapper, {
        {u"QMatrix_translate", {R8(10), R8(-4)}, [&] { return differential::Text(twin.translate(10, -4)); }, BoxedAs<QMatrix>()},
        {u"QMatrix_rotate", {R8(30)}, [&] { return differential::Text(twin.rotate(30)); }, BoxedAs<QMatrix>()},
        {u"QMatrix_scale", {R8(2), R8(0.5)}, [&] { return differential::Text(twin.scale(2, 0.5)); }, BoxedAs<QMatrix>()},
        {u"QMatrix_shear", {R8(0.25), R8(0)}, [&] { return differential::Text(twin.shear(0.25, 0)); }, BoxedAs<QMatrix>()},
        {u"QMatrix_dx", {}, [&] { return R8(twin.dx()); }},
        {u"QMatrix_dy", {}, [&] { return R8(twin.dy()); }},
    }, same);
    // The copy is a copy: changing the wrapped matrix later leaves the boxed one as it was.
    Answer copy = Call(matrixWrapper, u"QMatrix_rotate", {R8(10)});
    // Keeps twin equal to the wrapped matrix after its extra rotation, which is also what the
    // boxed copy held when it was returned.
    twin.rotate(10);
    const QMatrix* boxed = Unbox<QMatrix>(copy.result);
    ASSERT_NE(boxed, nullptr);
    // After reset the wrapped matrix is the identity; had the boxed answer been the wrapped matrix
    // itself, it would no longer equal twin.
    Call(matrixWrapper, u"QMatrix_reset");
    EXPECT_EQ(*boxed, twin);
    EXPECT_TRUE(matrix.isIdentity());

    // The inverse with its out flag, for an invertible and a singular matrix.
    for (const QMatrix& start : {QMatrix(2, 1, 0, 3, 4, 5), QMatrix(1, 2, 2, 4, 0, 0)}) {
        // The first matrix has determinant 2*3 - 1*0 = 6 and is invertible; the second has 1*4 -
        // 2*2 = 0 and is singular.
        matrix = start;
        // Starts at a non-zero value, so the singular case only passes if the wrapper writes 0
        // into the flag.
        LONG invertible = -7;
        Answer answer = Call(matrixWrapper, u"QMatrix_inverted", {ByRef(VT_I4, &invertible)});
        ASSERT_EQ(answer.member, S_OK);
        bool expected = false;
        const QMatrix inverse = start.inverted(&expected);
        ASSERT_NE(Unbox<QMatrix>(answer.result), nullptr);
        EXPECT_EQ(*Unbox<QMatrix>(answer.result), inverse);
        // Only truth is compared: the out flag is a LONG, so any non-zero value counts as true.
        EXPECT_EQ(invertible != 0, expected);
    }
}

// Pens with dash patterns, brushes over gradients, gradient fields and the stroker's pattern.
TEST(PaintValues, PensBrushesAndGradients)
{
    RecordingManager manager;
    Objects box;
    QPen pen(Qt::red, 2), twin(Qt::red, 2);
    ATL::CComPtr<IDispatch> penWrapper = Wrap(Create_wrp_QPen, &pen, &manager);
    QVector<qreal> dashes({4, 2, 1, 2});
    // Dash pattern {4, 2, 1, 2}; the style row reads whatever setDashPattern left in the pen, and
    // the check compares the whole pen after each row.
    paint_test::Run(penWrapper, {
        {u"QPen_setDashPattern", {box(&dashes)}, [&] { return twin.setDashPattern(dashes), None(); }},
        {u"QPen_dashPattern", {}, [&] { return differential::Text(twin.dashPattern()); }, BoxedAs<QVector<qreal>>()},
        {u"QPen_style", {}, [&] { return I4(twin.style()); }},
    }, [&] { EXPECT_EQ(pen, twin); });
    // The private data is handed out as it is, not copied.
    Answer data = Call(penWrapper, u"QPen_data_ptr");
    // QPen_data_ptr hands back the pen's own data pointer. The manager's last record names that
    // exact address and shows no copy was made.
    ASSERT_EQ(data.member, S_OK);
    EXPECT_EQ(manager.calls.back().object, static_cast<void*>(pen.data_ptr()));
    EXPECT_FALSE(manager.calls.back().copy);

    QLinearGradient linear(0, 0, 10, 10);
    linear.setColorAt(0, Qt::blue);
    QBrush brush(linear);
    // The brush is built from a gradient, so gradient() returns a pointer into the brush, and the
    // recorded object must be that pointer, named QGradient.
    ATL::CComPtr<IDispatch> brushWrapper = Wrap(Create_wrp_QBrush, &brush, &manager);
    ASSERT_EQ(Call(brushWrapper, u"QBrush_gradient").member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QGradient");
    EXPECT_EQ(manager.calls.back().object, static_cast<const void*>(brush.gradient()));

    QBrush solid(Qt::green);
    ATL::CComPtr<IDispatch> solidWrapper = Wrap(Create_wrp_QBrush, &solid, &manager);
    // A solid brush has no gradient, so the call still succeeds but its result holds no boxed
    // QGradient.
    Answer noGradient = Call(solidWrapper, u"QBrush_gradient");
    EXPECT_EQ(noGradient.member, S_OK);
    EXPECT_EQ(Unbox<QGradient>(noGradient.result), nullptr);

    QLinearGradient gradient(0, 0, 1, 1), twinGradient(0, 0, 1, 1);
    QLinearGradient equal(0, 0, 1, 1);
    equal.setSpread(QGradient::ReflectSpread);
    QGradientStops stops({{0, Qt::black}, {0.5, QColor(1, 2, 3)}, {1, Qt::white}});
    equal.setStops(stops);
    // The gradient is wrapped through its QGradient base, as the QGradient members expect.
    ATL::CComPtr<IDispatch> gradientWrapper = Wrap(Create_wrp_QGradient, static_cast<QGradient*>(&gradient), &manager);
    // Trace: the first equality row is false, since equal has reflect spread and three stops while
    // the twin has neither. After setSpread and setStops, operator_EQUAL_2 answers true and
    // NOTEQUAL false.
    paint_test::Run(gradientWrapper, {
        {u"QGradient_type", {}, [&] { return I4(twinGradient.type()); }},
        {u"QGradient_operator_EQUAL", {box(static_cast<QGradient*>(&equal))}, [&] { return I4(twinGradient == equal); }},
        {u"QGradient_setSpread", {I4(QGradient::ReflectSpread)}, [&] { return twinGradient.setSpread(QGradient::ReflectSpread), None(); }},
        {u"QGradient_spread", {}, [&] { return I4(twinGradient.spread()); }},
        {u"QGradient_setStops", {box(&stops)}, [&] { return twinGradient.setStops(stops), None(); }},
        {u"QGradient_operator_EQUAL_2", {box(static_cast<QGradient*>(&equal))}, [&] { return I4(twinGradient == equal); }},
        {u"QGradient_operator_NOTEQUAL", {box(static_cast<QGradient*>(&equal))}, [&] { return I4(twinGradient != equal); }},
    }, [&] { EXPECT_EQ(gradient, twinGradient); });
    // The wrapped gradient ends equal to equal, showing both setters reached the wrapped value.
    EXPECT_EQ(gradient, equal);

    QPainterPathStroker stroker, twinStroker;
    ATL::CComPtr<IDispatch> strokerWrapper = Wrap(Create_wrp_QPainterPathStroker, &stroker, &manager);
    // Only the result of the dash pattern overload is checked here; the wrapped stroker must end
    // with the same pattern as the twin.
    ASSERT_EQ(Call(strokerWrapper, u"QPainterPathStroker_setDashPattern_2", {box(&dashes)}).member, S_OK);
    twinStroker.setDashPattern(dashes);
    EXPECT_EQ(stroker.dashPattern(), twinStroker.dashPattern());
}

// Colours through their inline relatives; palettes through their role shorthands and the packed word of
// current colour group and resolve mask, of which each member changes its own bits only.
TEST(PaintValues, ColoursAndPalettes)
{
    RecordingManager manager;
    QColor colour(40, 120, 200), twinColour(40, 120, 200);
    ATL::CComPtr<IDispatch> colourWrapper = Wrap(Create_wrp_QColor, &colour, &manager);
    // lighter and darker return new colours and leave the original unchanged. The check after each
    // row confirms that, and the negative factor is passed through to Qt unchanged.
    paint_test::Run(colourWrapper, {
        {u"QColor_lighter", {Int(150)}, [&] { return differential::Text(twinColour.lighter(150)); }, BoxedAs<QColor>()},
        {u"QColor_darker", {Int(300)}, [&] { return differential::Text(twinColour.darker(300)); }, BoxedAs<QColor>()},
        {u"QColor_lighter", {Int(-10)}, [&] { return differential::Text(twinColour.lighter(-10)); }, BoxedAs<QColor>()},
    }, [&] { EXPECT_EQ(colour, twinColour); });

    Objects box;
    QPalette palette, twin;
    // The same non-default Link colour on both, so the link() row compares something other than
    // the default brush.
    palette.setColor(QPalette::Link, QColor(9, 8, 7));
    twin.setColor(QPalette::Link, QColor(9, 8, 7));
    QBrush brush(Qt::darkCyan, Qt::Dense3Pattern);
    QPalette other;
    ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QPalette, &palette, &manager);
    // setBrush and setCurrentColorGroup change the palette, and the resolve row reads the mask
    // those changes left. The last row reads base() after setBrush changed it.
    paint_test::Run(wrapper, {
        {u"QPalette_link", {}, [&] { return differential::Text(twin.link()); }, BoxedAs<QBrush>()},
        {u"QPalette_setBrush_2", {I4(QPalette::Base), box(&brush)}, [&] { return twin.setBrush(QPalette::Base, brush), None(); }},
        {u"QPalette_brush_2", {I4(QPalette::Base)}, [&] { return differential::Text(twin.brush(QPalette::Base)); }, BoxedAs<QBrush>()},
        {u"QPalette_operator_NOTEQUAL", {box(&other)}, [&] { return I4(twin != other); }},
        {u"QPalette_setCurrentColorGroup", {I4(QPalette::Inactive)},
         [&] { return twin.setCurrentColorGroup(QPalette::Inactive), None(); }},
        {u"QPalette_currentColorGroup", {}, [&] { return I4(twin.currentColorGroup()); }},
        {u"QPalette_resolve", {}, [&] { return UInt(twin.resolve()); }},
        {u"QPalette_base", {}, [&] { return differential::Text(twin.base()); }, BoxedAs<QBrush>()},
    }, [&] { EXPECT_EQ(palette, twin); });

    // The group keeps its low 4 bits and the mask its low 28, and neither touches the other.
    const uint mask = palette.resolve();
    // 16 + Disabled sets bit 4, above the group's four bits, so only Disabled is stored and the
    // resolve mask is unchanged.
    ASSERT_EQ(Call(wrapper, u"QPalette_setCurrentColorGroup", {I4(16 + QPalette::Disabled)}).member, S_OK);
    EXPECT_EQ(palette.currentColorGroup(), QPalette::Disabled);
    EXPECT_EQ(palette.resolve(), mask);
    // 0xF0000005 keeps only its low 28 bits, 5; the top four bits are dropped, and the current
    // group stays Disabled.
    ASSERT_EQ(Call(wrapper, u"QPalette_resolve_2", {UInt(0xF0000005u)}).member, S_OK);
    EXPECT_EQ(palette.resolve(), 5u);
    EXPECT_EQ(palette.currentColorGroup(), QPalette::Disabled);
    // The getters read back through the wrapper agree with the direct reads above.
    EXPECT_EQ(Call(wrapper, u"QPalette_resolve").result, UInt(5));
    EXPECT_EQ(Call(wrapper, u"QPalette_currentColorGroup").result, I4(QPalette::Disabled));
}

// The colour maps belong to the application: asking for one works while it runs, deleting them is refused
// and the application's own map stays usable.
TEST(PaintValues, ColormapStaysWithTheApplication)
{
    RecordingManager manager;
    QColormap map = QColormap::instance();
    ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QColormap, &map, &manager);
    // -1 is the default screen argument of QColormap::instance.
    Answer instance = Call(wrapper, u"QColormap_instance", {Int(-1)});
    ASSERT_EQ(instance.member, S_OK);
    // The boxed map has the same depth as the application's own.
    ASSERT_NE(Unbox<QColormap>(instance.result), nullptr);
    EXPECT_EQ(Unbox<QColormap>(instance.result)->depth(), QColormap::instance().depth());
    // cleanup is refused with E_NOTIMPL, so the application's maps are never deleted through a
    // wrapper.
    EXPECT_EQ(Call(wrapper, u"QColormap_cleanup").member, E_NOTIMPL);
    // After the refusal, instance() still answers with the same depth and pixel mapping as the
    // copy taken at the start.
    EXPECT_EQ(QColormap::instance().depth(), map.depth());
    EXPECT_EQ(QColormap::instance().pixel(QColor(1, 2, 3)), map.pixel(QColor(1, 2, 3)));
}

// The engine's base implementations draw what the engine's own overrides draw from them; an engine with
// no painter refuses; the rectangle fix-up works on its four numbers alone.
TEST(PaintValues, PaintEngineBase)
{
    paint_test::Canvas canvas;
    Objects box;
    RecordingManager manager;
    // The wrapper holds the wrapped painter's engine, while twin is the engine of the painter over
    // the twin image.
    ATL::CComPtr<IDispatch> engine = Wrap(Create_wrp_QPaintEngine, canvas.wrapped.paintEngine(), &manager);
    QPaintEngine* twin = canvas.twin.paintEngine();
    // The same brush on both painters, so the shapes the base implementations fill come out the
    // same on both images.
    canvas.wrapped.setBrush(Qt::darkRed);
    canvas.twin.setBrush(Qt::darkRed);
    QVector<QRect> rects({{2, 2, 20, 10}, {30, 30, 15, 25}});
    QVector<QLineF> lines({{0, 0, 90, 70}, {0, 70, 90, 0}});
    QRectF ellipse(50, 5, 30, 20);
    // The direct calls name QPaintEngine:: to run the base implementations rather than the
    // engine's overrides. Each row must leave the two images pixel-identical.
    paint_test::Run(engine, {
        {u"QPaintEngine_drawRects", {box(rects.constData()), Int(2)},
         [&] { return twin->QPaintEngine::drawRects(rects.constData(), 2), None(); }},
        {u"QPaintEngine_drawLines", {box(lines.constData()), Int(2)},
         [&] { return twin->QPaintEngine::drawLines(lines.constData(), 2), None(); }},
        {u"QPaintEngine_drawEllipse", {box(&ellipse)}, [&] { return twin->QPaintEngine::drawEllipse(ellipse), None(); }},
        {u"QPaintEngine_isActive", {}, [&] { return I4(twin->isActive()); }},
        {u"QPaintEngine_coordinateOffset", {}, [&] { return differential::Text(twin->QPaintEngine::coordinateOffset()); },
         BoxedAs<QPoint>()},
    }, [&] { EXPECT_EQ(paint_test::DifferingPixels(canvas.wrappedImage, canvas.twinImage), 0); });
    // Shows the shapes reached the image, so the pixel comparison was not between two blank
    // images.
    EXPECT_TRUE(paint_test::HasDrawing(canvas.wrappedImage));
    // A negative count and a null array are refused before the engine sees them.
    paint_test::Refused(engine, {{u"QPaintEngine_drawRects", {box(rects.constData()), Int(-1)}, E_INVALIDARG},
                                 {u"QPaintEngine_drawLines", {box(nullptr), Int(1)}, E_POINTER}});

    // The painter is handed out as it is.
    ASSERT_EQ(Call(engine, u"QPaintEngine_painter").member, S_OK);
    // The painter handed out is the wrapped canvas painter itself, not a copy.
    EXPECT_EQ(manager.calls.back().object, static_cast<void*>(&canvas.wrapped));
    EXPECT_FALSE(manager.calls.back().copy);

    // The active flag is the engine's own bit: clearing it through the wrapper is what Qt reads.
    ASSERT_EQ(Call(engine, u"QPaintEngine_setActive", {I4(0)}).member, S_OK);
    // Reading isActive straight from Qt shows the wrapper changed the engine's own flag.
    EXPECT_FALSE(canvas.wrapped.paintEngine()->isActive());
    ASSERT_EQ(Call(engine, u"QPaintEngine_setActive", {I4(1)}).member, S_OK);
    EXPECT_TRUE(canvas.wrapped.paintEngine()->isActive());

    // No painter has begun on this image, so its engine has no painter, and drawing or syncing
    // through it fails with E_FAIL.
    QImage idle(8, 8, QImage::Format_ARGB32);
    ATL::CComPtr<IDispatch> idleEngine = Wrap(Create_wrp_QPaintEngine, idle.paintEngine(), &manager);
    paint_test::Refused(idleEngine, {{u"QPaintEngine_drawEllipse", {box(&ellipse)}, E_FAIL},
                                     {u"QPaintEngine_drawRects", {box(rects.constData()), Int(2)}, E_FAIL},
                                     {u"QPaintEngine_syncState", {}, E_FAIL}});

    // fix_neg_rect turns a negative width w into -w and moves x left by -w - 1, and does the same
    // for the height. Trace {10,20,-5,-6}: width 5, x = 10 - 4 = 6, height 6, y = 20 - 5 = 15.
    // INT_MIN with width -2 would need x = INT_MIN - 1, and a width of INT_MIN cannot be negated.
    // Both are refused with their numbers unchanged.
    const struct {
        INT in[4], out[4];
        HRESULT expected;
    } rectangles[] = {
        {{10, 20, 5, 6}, {10, 20, 5, 6}, S_OK},
        {{10, 20, -5, -6}, {6, 15, 5, 6}, S_OK},
        {{0, 0, -1, 0}, {0, 0, 1, 0}, S_OK},
        {{INT_MIN, 0, -2, 1}, {INT_MIN, 0, -2, 1}, DISP_E_OVERFLOW},
        {{0, 0, INT_MIN, 1}, {0, 0, INT_MIN, 1}, DISP_E_OVERFLOW},
    };
    for (const auto& r : rectangles) {
        // A writable copy, since the four arguments are passed by reference and written back.
        INT v[4] = {r.in[0], r.in[1], r.in[2], r.in[3]};
        Answer answer = Call(idleEngine, u"QPaintEngine_fix_neg_rect",
                             {ByRef(VT_INT, &v[0]), ByRef(VT_INT, &v[1]), ByRef(VT_INT, &v[2]), ByRef(VT_INT, &v[3])});
        // On failure, x and width are printed to tell the cases apart.
        EXPECT_EQ(answer.member, r.expected) << r.in[0] << ' ' << r.in[2];
        EXPECT_EQ(std::vector<INT>(v, v + 4), std::vector<INT>(r.out, r.out + 4)) << r.in[0] << ' ' << r.in[2];
    }
}

// A style painter draws through the style of its widget; one that holds no style refuses.
TEST(PaintValues, StylePainter)
{
    QWidget widget;
    widget.resize(40, 30);
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied), twinImage(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    twinImage.fill(Qt::white);
    QStyleOptionButton option;
    option.initFrom(&widget);
    option.rect = QRect(2, 2, 30, 20);
    option.state |= QStyle::State_Raised;
    option.text = QStringLiteral("Go");
    Objects box;
    RecordingManager manager;
    {
        // begin with a widget takes the style painter's style from that widget.
        QStylePainter painter;
        ASSERT_TRUE(painter.begin(&image, &widget));
        QPainter twin(&twinImage);
        twin.initFrom(&widget);  // as the style painter's begin does
        ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QStylePainter, &painter, &manager);
        // The style painter's calls pass only an element and an option; the style and widget come
        // from begin.
        ASSERT_EQ(Call(wrapper, u"QStylePainter_drawPrimitive", {I4(QStyle::PE_PanelButtonCommand), box(&option)}).member, S_OK);
        ASSERT_EQ(Call(wrapper, u"QStylePainter_drawControl", {I4(QStyle::CE_PushButtonLabel), box(&option)}).member, S_OK);
        // The same drawing done directly, through the widget's style, onto the twin painter.
        widget.style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &twin, &widget);
        widget.style()->drawControl(QStyle::CE_PushButtonLabel, &option, &twin, &widget);
    }
    // The block has ended, so both painters are destroyed and their drawing is finished before the
    // images are compared.
    EXPECT_EQ(image, twinImage);
    EXPECT_TRUE(paint_test::HasDrawing(image));

    // Never begun, so this style painter holds no style, and both of its draws fail with E_FAIL.
    QStylePainter styleless;
    ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QStylePainter, &styleless, &manager);
    paint_test::Refused(wrapper, {{u"QStylePainter_drawPrimitive", {I4(QStyle::PE_FrameFocusRect), box(&option)}, E_FAIL},
                                  {u"QStylePainter_drawControl", {I4(QStyle::CE_PushButton), box(&option)}, E_FAIL}});
}

}  // namespace
