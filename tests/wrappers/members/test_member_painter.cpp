// The painter's members called as a host calls them (by name, through IDispatch) on a painter over one
// image, against the same calls made directly on a painter over a twin image: after every call both images
// must be byte-identical. The tables cover the integer-rectangle overloads, single elements, vectors, arrays
// given as a first element and a count, image conversion flags, bounding-rectangle out objects, pens,
// brushes, gradients, paths, regions, matrices and text. Then the calls that must fail before Qt sees them.
#include <QBitmap>
#include <QLinearGradient>
#include <QMatrix>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QRegion>
#include <QWidget>

#include <climits>

#include "support/qt_test_app.h"
#include "wrappers/members/paint_test_support.h"
#include "wrappers/wrapper_test_support.h"  // the program's module object, which every live wrapper locks

namespace test_member_painter {

using namespace dispatch_call;
using paint_test::Canvas;
using paint_test::Objects;
using paint_test::Stroke;

// A small picture with hard edges and a gradient, for the image and pixmap members.
QImage Picture()
{
    // 16 by 12 pixels: a dark blue left half, and a right half filled with a gradient whose end
    // colour has alpha 128, so partly transparent pixels are present.
    QImage image(16, 12, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, 8, 12, Qt::darkBlue);
    QLinearGradient gradient(0, 0, 16, 0);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, QColor(0, 255, 0, 128));
    // The gradient runs from x 0 to 16 but fills only x 8 to 16, so the right half shows only the
    // second half of the gradient.
    painter.fillRect(8, 0, 8, 12, gradient);
    return image;
}

TEST(PainterRendering, IntegerRectanglesAndShapes)
{
    // Draw runs each row through canvas.wrapper and its lambda on canvas.twin, then compares the
    // two images.
    Canvas canvas;
    Objects box;
    QBrush hatch(Qt::darkGreen, Qt::DiagCrossPattern), background(Qt::yellow);
    QPen pen(Qt::blue, 2);
    QString text = QStringLiteral("Wq");
    // Later rows depend on earlier ones: pen, brush and background apply to what follows. Angles
    // are in sixteenths of a degree, so 16 * 30 is 30 degrees. The clip limits the second fillRect
    // at x 30 to 70 to x 30 to 47. The viewport and window map the 96 by 72 window onto 48 by 36
    // at (10,10), so the last ellipse lands at x 10 to 58 and y 10 to 46.
    canvas.Draw({
        {u"QPainter_setPen_2", {box(&pen)}, [&](QPainter& p) { p.setPen(pen); }},
        {u"QPainter_setBrush_2", {box(&hatch)}, [&](QPainter& p) { p.setBrush(hatch); }},
        {u"QPainter_drawArc", {Int(4), Int(4), Int(40), Int(30), Int(16 * 30), Int(16 * 250)},
         [](QPainter& p) { p.drawArc(4, 4, 40, 30, 16 * 30, 16 * 250); }},
        {u"QPainter_drawChord_2", {Int(50), Int(2), Int(30), Int(20), Int(0), Int(16 * 200)},
         [](QPainter& p) { p.drawChord(50, 2, 30, 20, 0, 16 * 200); }},
        {u"QPainter_drawPie_2", {Int(10), Int(36), Int(30), Int(30), Int(16 * 90), Int(16 * 120)},
         [](QPainter& p) { p.drawPie(10, 36, 30, 30, 16 * 90, 16 * 120); }},
        {u"QPainter_drawEllipse", {Int(44), Int(30), Int(21), Int(11)}, [](QPainter& p) { p.drawEllipse(44, 30, 21, 11); }},
        {u"QPainter_drawRoundRect", {Int(60), Int(40), Int(30), Int(25), Int(40), Int(60)},
         [](QPainter& p) { p.drawRoundRect(60, 40, 30, 25, 40, 60); }},
        {u"QPainter_drawRect_2", {Int(2), Int(50), Int(5), Int(5)}, [](QPainter& p) { p.drawRect(2, 50, 5, 5); }},
        {u"QPainter_drawPoint_3", {Int(90), Int(3)}, [](QPainter& p) { p.drawPoint(90, 3); }},
        {u"QPainter_fillRect_3", {Int(70), Int(10), Int(9), Int(7), box(&hatch)},
         [&](QPainter& p) { p.fillRect(70, 10, 9, 7, hatch); }},
        {u"QPainter_setBackground", {box(&background)}, [&](QPainter& p) { p.setBackground(background); }},
        {u"QPainter_eraseRect", {Int(20), Int(20), Int(13), Int(6)}, [](QPainter& p) { p.eraseRect(20, 20, 13, 6); }},
        {u"QPainter_setClipRect_3", {Int(0), Int(0), Int(48), Int(72), I4(Qt::ReplaceClip)},
         [](QPainter& p) { p.setClipRect(0, 0, 48, 72, Qt::ReplaceClip); }},
        {u"QPainter_fillRect_3", {Int(30), Int(60), Int(40), Int(10), box(&hatch)},
         [&](QPainter& p) { p.fillRect(30, 60, 40, 10, hatch); }},
        {u"QPainter_setClipping", {I4(0)}, [](QPainter& p) { p.setClipping(false); }},
        {u"QPainter_setViewport", {Int(10), Int(10), Int(48), Int(36)}, [](QPainter& p) { p.setViewport(10, 10, 48, 36); }},
        {u"QPainter_setWindow", {Int(0), Int(0), Int(96), Int(72)}, [](QPainter& p) { p.setWindow(0, 0, 96, 72); }},
        {u"QPainter_drawEllipse", {Int(0), Int(0), Int(96), Int(72)}, [](QPainter& p) { p.drawEllipse(0, 0, 96, 72); }},
    });
    // Shows the rows drew something, so equal images are not just two untouched canvases.
    EXPECT_TRUE(paint_test::HasDrawing(canvas.wrappedImage));

    // The bounding rectangle of text in an integer rectangle comes back as a box of the rectangle Qt computes.
    Answer answer = Call(canvas.wrapper, u"QPainter_boundingRect_3",
                         {Int(0), Int(0), Int(80), Int(20), Int(Qt::AlignCenter), box(&text)});
    // The result is a boxed QRect equal to the one the twin painter computes for the same text and
    // flags.
    ASSERT_EQ(answer.member, S_OK);
    const QRect* bounds = Unbox<QRect>(answer.result);
    ASSERT_NE(bounds, nullptr);
    EXPECT_EQ(*bounds, canvas.twin.boundingRect(0, 0, 80, 20, Qt::AlignCenter, text));
    // The manager's last record shows the result was boxed as a QRect.
    EXPECT_EQ(canvas.manager.calls.back().name, u"QRect");
}

// Single elements through the one-element overloads, vectors and polygons, and arrays given as a first
// element and a count (an odd vector of point pairs drops its last point).
TEST(PainterRendering, ElementsVectorsAndArrays)
{
    Canvas canvas;
    Objects box;
    // A fractional pen width with antialiasing on, so the fractional coordinates of the F variants
    // change pixels and an overload mix-up would show.
    QPen pen(Qt::red, 1.5);
    QLine line(1, 1, 90, 70);
    QLineF lineF(3.5, 60.25, 80.5, 2.75);
    QPoint point(48, 5);
    QPointF pointF(50.5, 7.5);
    QRect rect(60, 50, 20, 10);
    QRectF rectF(5.5, 5.5, 20.25, 12.5);
    QPolygon polygon({{10, 10}, {40, 14}, {30, 40}, {12, 30}});
    QPolygonF polygonF({{50.5, 40}, {90, 45.5}, {70, 70}});
    // Five points, so drawing them as pairs gives (2,60)-(20,70) and (22,60)-(40,70), and (60,60)
    // is dropped. Four float points give exactly two lines.
    QVector<QPoint> pairs({{2, 60}, {20, 70}, {22, 60}, {40, 70}, {60, 60}});
    QVector<QPointF> pairsF({{60.5, 2}, {90, 20.5}, {62, 20}, {88, 4}});
    QVector<QLine> lines({{0, 35, 95, 35}, {48, 0, 48, 71}});
    QVector<QLineF> linesF({{0.5, 0.5, 95.5, 71.5}, {0.5, 71.5, 95.5, 0.5}});
    QVector<QRect> rects({{3, 3, 8, 8}, {80, 60, 10, 6}});
    QVector<QRectF> rectsF({{30.5, 30.5, 9, 9}, {70.25, 5.75, 6, 6}});
    // Each overload is reached by a distinct member name suffix; the direct lambda calls the
    // matching Qt overload with the same value.
    canvas.Draw({
        {u"QPainter_setPen_2", {box(&pen)}, [&](QPainter& p) { p.setPen(pen); }},
        {u"QPainter_setRenderHint", {I4(QPainter::Antialiasing), I4(1)},
         [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing, true); }},
        {u"QPainter_drawLine", {box(&line)}, [&](QPainter& p) { p.drawLine(line); }},
        {u"QPainter_drawLine_4", {box(&lineF)}, [&](QPainter& p) { p.drawLine(lineF); }},
        {u"QPainter_drawPoint", {box(&pointF)}, [&](QPainter& p) { p.drawPoint(pointF); }},
        {u"QPainter_drawPoint_2", {box(&point)}, [&](QPainter& p) { p.drawPoint(point); }},
        {u"QPainter_drawRect", {box(&rectF)}, [&](QPainter& p) { p.drawRect(rectF); }},
        {u"QPainter_drawRect_3", {box(&rect)}, [&](QPainter& p) { p.drawRect(rect); }},
        {u"QPainter_drawConvexPolygon", {box(&polygon)}, [&](QPainter& p) { p.drawConvexPolygon(polygon); }},
        {u"QPainter_drawConvexPolygon_6", {box(&polygonF)}, [&](QPainter& p) { p.drawConvexPolygon(polygonF); }},
        {u"QPainter_drawPoints", {box(&polygonF)}, [&](QPainter& p) { p.drawPoints(polygonF); }},
        {u"QPainter_drawPoints_3", {box(&polygon)}, [&](QPainter& p) { p.drawPoints(polygon); }},
        {u"QPainter_drawLines_2", {box(&pairsF)}, [&](QPainter& p) { p.drawLines(pairsF); }},
        {u"QPainter_drawLines_8", {box(&pairs)}, [&](QPainter& p) { p.drawLines(pairs); }},
        {u"QPainter_drawLines", {box(&lines)}, [&](QPainter& p) { p.drawLines(lines); }},
        {u"QPainter_drawLines_7", {box(&linesF)}, [&](QPainter& p) { p.drawLines(linesF); }},
        {u"QPainter_drawRects", {box(&rects)}, [&](QPainter& p) { p.drawRects(rects); }},
        {u"QPainter_drawRects_2", {box(&rectsF)}, [&](QPainter& p) { p.drawRects(rectsF); }},
        {u"QPainter_drawPolygon_5", {box(&polygonF), I4(Qt::WindingFill)},
         [&](QPainter& p) { p.drawPolygon(polygonF, Qt::WindingFill); }},
        {u"QPainter_drawPolygon_6", {box(&polygon), I4(Qt::OddEvenFill)},
         [&](QPainter& p) { p.drawPolygon(polygon, Qt::OddEvenFill); }},
        {u"QPainter_drawPolyline_4", {box(&polygonF)}, [&](QPainter& p) { p.drawPolyline(polygonF); }},
        {u"QPainter_drawPolyline_5", {box(&polygon)}, [&](QPainter& p) { p.drawPolyline(polygon); }},
        // The arrays: a vector's element pointer serves for counts up to its size, a single element for 1.
        {u"QPainter_drawConvexPolygon_4", {box(polygon.constData()), Int(3)},
         [&](QPainter& p) { p.drawConvexPolygon(polygon.constData(), 3); }},
        {u"QPainter_drawConvexPolygon_5", {box(polygonF.constData()), Int(3)},
         [&](QPainter& p) { p.drawConvexPolygon(polygonF.constData(), 3); }},
        {u"QPainter_drawLines_3", {box(pairsF.constData()), Int(2)}, [&](QPainter& p) { p.drawLines(pairsF.constData(), 2); }},
        {u"QPainter_drawLines_4", {box(pairs.constData()), Int(2)}, [&](QPainter& p) { p.drawLines(pairs.constData(), 2); }},
        {u"QPainter_drawLines_5", {box(&line), Int(1)}, [&](QPainter& p) { p.drawLines(&line, 1); }},
        {u"QPainter_drawLines_6", {box(linesF.constData()), Int(2)}, [&](QPainter& p) { p.drawLines(linesF.constData(), 2); }},
        {u"QPainter_drawPoints_4", {box(polygonF.constData()), Int(2)}, [&](QPainter& p) { p.drawPoints(polygonF.constData(), 2); }},
        {u"QPainter_drawPoints_5", {box(&point), Int(1)}, [&](QPainter& p) { p.drawPoints(&point, 1); }},
        {u"QPainter_drawPolygon_3", {box(polygonF.constData()), Int(3), I4(Qt::OddEvenFill)},
         [&](QPainter& p) { p.drawPolygon(polygonF.constData(), 3, Qt::OddEvenFill); }},
        {u"QPainter_drawPolygon_4", {box(polygon.constData()), Int(4), I4(Qt::WindingFill)},
         [&](QPainter& p) { p.drawPolygon(polygon.constData(), 4, Qt::WindingFill); }},
        {u"QPainter_drawPolyline_2", {box(pairs.constData()), Int(5)}, [&](QPainter& p) { p.drawPolyline(pairs.constData(), 5); }},
        {u"QPainter_drawPolyline_3", {box(pairsF.constData()), Int(4)}, [&](QPainter& p) { p.drawPolyline(pairsF.constData(), 4); }},
        {u"QPainter_drawRects_3", {box(rectsF.constData()), Int(2)}, [&](QPainter& p) { p.drawRects(rectsF.constData(), 2); }},
        {u"QPainter_drawRects_4", {box(&rect), Int(1)}, [&](QPainter& p) { p.drawRects(&rect, 1); }},
        // A count of 0 draws nothing and needs no array.
        {u"QPainter_drawPoints_5", {Dispatch(nullptr), Int(0)}, [](QPainter&) {}},
    });
    // Shows the rows drew something, so equal images are not just two untouched canvases.
    EXPECT_TRUE(paint_test::HasDrawing(canvas.wrappedImage));
}

// Images and pixmaps, with conversion flags passed as a flags object; text with its flags and the
// bounding rectangle that Qt writes into an out object.
TEST(PainterRendering, ImagesPixmapsAndText)
{
    // A larger canvas, 120 by 80, leaves room for the 120 wide text box and the pixmap placed at x
    // 90.
    Canvas canvas(QSize(120, 80));
    Objects box;
    const QImage image = Picture();
    const QPixmap pixmap = QPixmap::fromImage(image);
    // Two conversion flags combined, passed boxed as one flags object.
    Qt::ImageConversionFlags flags(Qt::ThresholdDither | Qt::AvoidDither);
    QPointF at(3.5, 4.5);
    QPoint atInt(40, 2);
    QRectF source(2, 2, 10, 8), target(60.5, 40.5, 30, 20);
    QRect sourceInt(4, 0, 8, 12), targetInt(90, 2, 24, 36);
    QString text = QStringLiteral("Paint"), lines = QStringLiteral("two\nlines");
    // The boxed rectangles receive what the wrapped painter writes; the twin variants receive the
    // direct calls' output.
    QRect bounds, twinBounds;
    QRectF boundsF, twinBoundsF;
    QRect textBox(0, 50, 60, 30);
    QRectF textBoxF(60, 50, 60, 30);
    // The wrapped text rows write their bounding rectangles into bounds and boundsF, and the
    // direct rows write into the twin variants, so the images and the out rectangles can be
    // compared separately.
    canvas.Draw({
        {u"QPainter_drawImage_2", {box(&at), box(&image), box(&source), box(&flags)},
         [&](QPainter& p) { p.drawImage(at, image, source, flags); }},
        {u"QPainter_drawImage_4", {Int(20), Int(2), box(&image), Int(1), Int(1), Int(12), Int(9), box(&flags)},
         [&](QPainter& p) { p.drawImage(20, 2, image, 1, 1, 12, 9, flags); }},
        {u"QPainter_drawImage_6", {box(&target), box(&image), box(&source), box(&flags)},
         [&](QPainter& p) { p.drawImage(target, image, source, flags); }},
        {u"QPainter_drawImage_7", {box(&atInt), box(&image), box(&sourceInt), box(&flags)},
         [&](QPainter& p) { p.drawImage(atInt, image, sourceInt, flags); }},
        {u"QPainter_drawImage_8", {box(&targetInt), box(&image), box(&sourceInt), box(&flags)},
         [&](QPainter& p) { p.drawImage(targetInt, image, sourceInt, flags); }},
        {u"QPainter_drawPixmap", {Int(2), Int(20), Int(30), Int(20), box(&pixmap), Int(0), Int(0), Int(16), Int(12)},
         [&](QPainter& p) { p.drawPixmap(2, 20, 30, 20, pixmap, 0, 0, 16, 12); }},
        {u"QPainter_drawPixmap_2", {box(&at), box(&pixmap), box(&source)}, [&](QPainter& p) { p.drawPixmap(at, pixmap, source); }},
        {u"QPainter_drawPixmap_5", {Int(36), Int(24), box(&pixmap), Int(4), Int(2), Int(10), Int(8)},
         [&](QPainter& p) { p.drawPixmap(36, 24, pixmap, 4, 2, 10, 8); }},
        {u"QPainter_drawTiledPixmap", {Int(50), Int(20), Int(40), Int(20), box(&pixmap), Int(3), Int(5)},
         [&](QPainter& p) { p.drawTiledPixmap(50, 20, 40, 20, pixmap, 3, 5); }},
        {u"QPainter_drawText_4", {box(&atInt), box(&text), Int(0), Int(0)},
         [&](QPainter& p) { p.drawText(QPointF(atInt), text, 0, 0); }},
        {u"QPainter_drawText_8", {box(&textBox), Int(Qt::AlignCenter), box(&lines), box(&bounds)},
         [&](QPainter& p) { p.drawText(textBox, Qt::AlignCenter, lines, &twinBounds); }},
        {u"QPainter_drawText_10", {box(&textBoxF), Int(Qt::AlignRight | Qt::AlignBottom), box(&text), box(&boundsF)},
         [&](QPainter& p) { p.drawText(textBoxF, Qt::AlignRight | Qt::AlignBottom, text, &twinBoundsF); }},
    });
    // The out objects hold the same rectangles as the direct calls wrote, and two centred lines
    // give a non-empty one.
    EXPECT_EQ(bounds, twinBounds);
    EXPECT_EQ(boundsF, twinBoundsF);
    EXPECT_FALSE(bounds.isEmpty());

    // The integer form leaves its rectangle in the out object; without one Qt writes nothing.
    QRect written;
    // The second row passes a null dispatch for the out rectangle, and the direct row calls the
    // overload with no out argument.
    canvas.Draw({
        {u"QPainter_drawText_11", {Int(2), Int(2), Int(50), Int(20), Int(Qt::AlignLeft), box(&text), box(&written)},
         [&](QPainter& p) { p.drawText(2, 2, 50, 20, Qt::AlignLeft, text, &twinBounds); }},
        {u"QPainter_drawText_11", {Int(2), Int(30), Int(50), Int(20), Int(Qt::AlignLeft), box(&text), Dispatch(nullptr)},
         [&](QPainter& p) { p.drawText(2, 30, 50, 20, Qt::AlignLeft, text); }},
    });
    // The second direct row does not write twinBounds, so it still holds the first row's
    // rectangle, which written must match.
    EXPECT_EQ(written, twinBounds);
}

// State that shapes later drawing: gradient brushes, dashed pens, matrices, clip regions and paths built
// through the path members.
TEST(PainterRendering, PensBrushesMatricesRegionsAndPaths)
{
    Canvas canvas;
    Objects box;
    QRadialGradient radial(48, 36, 40, 40, 30);
    radial.setColorAt(0, Qt::white);
    radial.setColorAt(1, Qt::darkMagenta);
    QBrush gradientBrush(radial);
    QPen dashed(QBrush(Qt::black), 3, Qt::DashDotLine, Qt::RoundCap, Qt::BevelJoin);
    QMatrix matrix;
    matrix.rotate(20).scale(0.9, 1.1);
    QRegion region = QRegion(0, 0, 60, 40) + QRegion(40, 30, 56, 42);
    QPainterPath path, twinPath;
    // The path is built through its own wrapper, sharing the canvas manager, so drawPath below
    // draws a path made by wrapper calls.
    ATL::CComPtr<IDispatch> pathWrapper = Wrap(Create_wrp_QPainterPath, &path, &canvas.manager);
    for (const Stroke& step : std::vector<Stroke>{
             {u"QPainterPath_moveTo_2", {R8(10), R8(60)}, [&](QPainter&) { twinPath.moveTo(10, 60); }},
             {u"QPainterPath_quadTo", {R8(30), R8(0), R8(50), R8(60)}, [&](QPainter&) { twinPath.quadTo(30, 0, 50, 60); }},
             {u"QPainterPath_cubicTo", {R8(60), R8(10), R8(80), R8(70), R8(90), R8(20)},
              [&](QPainter&) { twinPath.cubicTo(60, 10, 80, 70, 90, 20); }},
             {u"QPainterPath_closeSubpath", {}, [&](QPainter&) { twinPath.closeSubpath(); }}}) {
        // Each step calls the path wrapper, then runs the lambda, which ignores the painter it is
        // given and only extends twinPath.
        SCOPED_TRACE(paint_test::Utf8(step.member));
        EXPECT_EQ(Call(pathWrapper, step.member, step.arguments).member, S_OK);
        step.direct(canvas.twin);
    }
    // Stops here if the paths differ, since the wrapped side draws path and the twin side draws
    // twinPath.
    ASSERT_EQ(path, twinPath);
    // I4(0) for setWorldMatrix is false, so the matrix replaces rather than combines with the
    // current one. translate then adds to it. setClipping(false) and resetMatrix undo clip and
    // transform, so the final rectangle is drawn unclipped and untransformed.
    canvas.Draw({
        {u"QPainter_setBrush_2", {box(&gradientBrush)}, [&](QPainter& p) { p.setBrush(gradientBrush); }},
        {u"QPainter_setPen_2", {box(&dashed)}, [&](QPainter& p) { p.setPen(dashed); }},
        {u"QPainter_drawPath", {box(&path)}, [&](QPainter& p) { p.drawPath(twinPath); }},
        {u"QPainter_setClipRegion", {box(&region), I4(Qt::ReplaceClip)},
         [&](QPainter& p) { p.setClipRegion(region, Qt::ReplaceClip); }},
        {u"QPainter_setWorldMatrix", {box(&matrix), I4(0)}, [&](QPainter& p) { p.setWorldMatrix(matrix, false); }},
        {u"QPainter_fillRect_3", {Int(0), Int(0), Int(96), Int(72), box(&gradientBrush)},
         [&](QPainter& p) { p.fillRect(0, 0, 96, 72, gradientBrush); }},
        {u"QPainter_translate_3", {R8(5.5), R8(-3.25)}, [](QPainter& p) { p.translate(5.5, -3.25); }},
        {u"QPainter_strokePath", {box(&path), box(&dashed)}, [&](QPainter& p) { p.strokePath(twinPath, dashed); }},
        {u"QPainter_setClipping", {I4(0)}, [](QPainter& p) { p.setClipping(false); }},
        {u"QPainter_resetMatrix", {}, [](QPainter& p) { p.resetMatrix(); }},
        {u"QPainter_drawRect_2", {Int(1), Int(1), Int(94), Int(70)}, [](QPainter& p) { p.drawRect(1, 1, 94, 70); }},
    });
    EXPECT_TRUE(paint_test::HasDrawing(canvas.wrappedImage));
}

// Input that Qt would misuse fails before Qt sees it, and the image stays as it was.
TEST(PainterFaults, RefusedBeforeDrawing)
{
    Canvas canvas;
    Objects box;
    QPoint point(3, 3);
    QBrush brush(Qt::red);
    // A deep copy of the untouched image, to show afterwards that no refused call drew anything.
    const QImage before = canvas.wrappedImage.copy();
    // Overflow cases: INT_MAX - 2 + 10 is past INT_MAX, y = INT_MIN with height -10 goes below
    // INT_MIN, and 2 + INT_MAX overflows. drawPolygon_4 is answered with E_INVALIDARG for its
    // negative count, even though its array is also null. initFrom tells a null dispatch
    // (E_INVALIDARG) apart from a box holding null (E_POINTER).
    const struct {
        const char16_t* member;
        std::vector<Value> arguments;
        HRESULT expected;
    } cases[] = {
        {u"QPainter_drawPoints_5", {box(&point), Int(-1)}, E_INVALIDARG},
        {u"QPainter_drawPoints_5", {Dispatch(nullptr), Int(2)}, E_POINTER},
        {u"QPainter_drawRects_4", {box(nullptr), Int(1)}, E_POINTER},
        {u"QPainter_drawPolygon_4", {Dispatch(nullptr), Int(-5), I4(Qt::OddEvenFill)}, E_INVALIDARG},
        {u"QPainter_drawRect_2", {Int(INT_MAX - 2), Int(0), Int(10), Int(10)}, DISP_E_OVERFLOW},
        {u"QPainter_drawEllipse", {Int(0), Int(INT_MIN), Int(10), Int(-10)}, DISP_E_OVERFLOW},
        {u"QPainter_fillRect_3", {Int(2), Int(0), Int(INT_MAX), Int(10), box(&brush)}, DISP_E_OVERFLOW},
        {u"QPainter_initFrom", {Dispatch(nullptr)}, E_INVALIDARG},
        {u"QPainter_initFrom", {box(nullptr)}, E_POINTER},
    };
    for (const auto& c : cases) {
        // Names the member in any failure message from the loop.
        SCOPED_TRACE(paint_test::Utf8(c.member));
        EXPECT_EQ(Call(canvas.wrapper, c.member, c.arguments).member, c.expected);
    }
    // No refused call touched the image. The call after this accepts x = INT_MAX - 9 with width
    // 10, whose last column, INT_MAX - 9 + 10 - 1, is exactly INT_MAX.
    EXPECT_EQ(canvas.wrappedImage, before);
    // The largest rectangles that still fit an int are drawn.
    EXPECT_EQ(Call(canvas.wrapper, u"QPainter_drawRect_2", {Int(INT_MAX - 9), Int(-5), Int(10), Int(10)}).member, S_OK);
}

// initFrom takes the widget's pen colour, background and font.
TEST(PainterState, InitFromWidget)
{
    QWidget widget;
    QPalette palette = widget.palette();
    // initFrom takes the pen colour from WindowText, so this colour shows up in the painter's pen
    // below.
    palette.setColor(QPalette::WindowText, QColor(1, 2, 3));
    widget.setPalette(palette);
    widget.setFont(QFont(QStringLiteral("Serif"), 17));
    Canvas canvas;
    Objects box;
    // The widget is passed boxed, and the twin painter gets the same initFrom directly.
    ASSERT_EQ(Call(canvas.wrapper, u"QPainter_initFrom", {box(&widget)}).member, S_OK);
    canvas.twin.initFrom(&widget);
    // Pen, background and font all match the twin, and the pen carries the WindowText colour
    // (1,2,3) set above.
    EXPECT_EQ(canvas.wrapped.pen(), canvas.twin.pen());
    EXPECT_EQ(canvas.wrapped.pen().color(), QColor(1, 2, 3));
    EXPECT_EQ(canvas.wrapped.background(), canvas.twin.background());
    EXPECT_EQ(canvas.wrapped.font(), canvas.twin.font());
}

}  // namespace
