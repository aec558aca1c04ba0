// Arguments that Qt cannot take, sent from a host thread: a value outside its enumeration (Qt indexes a
// table with it), an index or a size outside what the object holds or Qt can allocate, a missing object
// that Qt dereferences, a short coordinate array. Each call answers its failure and leaves the object as it
// was; the rows that Qt can take give Qt's own result.
#include <QBitmap>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPicture>
#include <QPolygon>
#include <QTableWidget>
#include <QTreeWidgetItem>

#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <thread>

#include "generated/wrappers_itemviews.h"
#include "generated/wrappers_paint.h"
#include "generated/wrappers_widgets.h"
#include "generated/wrappers_windows.h"
#include "wrappers/members/widget_test_support.h"
#include "support/callable.h"

namespace test_member_refusals {

using namespace dispatch_call;
using widget_test::Objects;

// A refusal case: its name for the failure message, the call to make on the wrapper and the
// HRESULT the member must answer.
struct Row {
    const char* what;
    rk_test::Callable<Answer(IDispatch*)> call;
    HRESULT expected;
};

// Runs each row from a host thread and checks its answer, and that `state` (what the rows could change)
// is as before the call.
template <class State>
void ExpectAnswers(IDispatch* wrapper, const std::vector<Row>& rows, State state)
{
    // For each row the state is read, the call runs on its own thread, and the state is read
    // again; State must return a value comparable with ==.
    for (const Row& row : rows) {
        const auto before = state();
        Answer answer;
        // The thread is joined before answer is read, and row and answer are used by reference
        // only while it runs.
        std::thread host([&] { answer = row.call(wrapper); });
        host.join();
        EXPECT_EQ(answer.member, row.expected) << row.what;
        // A refused call must leave the state equal to the snapshot taken before it.
        EXPECT_TRUE(state() == before) << row.what;
    }
}

class Refusals : public ::testing::Test {
protected:
    RecordingManager manager;
    Objects objects;
};

TEST_F(Refusals, EnumerationValuesOutsideTheirEnumeration)
{
    // Only the active window colour is set, to red, so the accepted read below has a known answer.
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Window, Qt::red);
    auto p = Wrap(Create_wrp_QPalette, &palette, &manager);
    const Value green = objects.Of(QColor(Qt::green));
    // NColorRoles and NColorGroups count their enumerations, one past the last value, and -1, 99
    // and INT_MAX lie outside; the whole palette is compared after each row.
    ExpectAnswers(p, {
        {"color of the counting role", [](IDispatch* x) { return Call(x, u"QPalette_color", {I4(QPalette::NColorRoles)}); }, E_INVALIDARG},
        {"color of role -1", [](IDispatch* x) { return Call(x, u"QPalette_color", {I4(-1)}); }, E_INVALIDARG},
        {"color of group -1", [](IDispatch* x) { return Call(x, u"QPalette_color_2", {I4(-1), I4(QPalette::Window)}); }, E_INVALIDARG},
        {"brush of role INT_MAX", [](IDispatch* x) { return Call(x, u"QPalette_brush_2", {I4(INT_MAX)}); }, E_INVALIDARG},
        {"setColor of the counting group",
         [&](IDispatch* x) { return Call(x, u"QPalette_setColor_2", {I4(QPalette::NColorGroups), I4(QPalette::Window), green}); }, E_INVALIDARG},
        {"setColor of every group", [&](IDispatch* x) { return Call(x, u"QPalette_setColor_2", {I4(QPalette::All), I4(99), green}); }, E_INVALIDARG},
    }, [&] { return palette; });
    // A group that Qt resolves itself still reaches it.
    Answer answer = Call(p, u"QPalette_color_2", {I4(QPalette::Current), I4(QPalette::Window)});
    // Current stands for the palette's current group, Active here, so the read gives the red set
    // above.
    ASSERT_EQ(answer.member, S_OK);
    EXPECT_EQ(*Unbox<QColor>(answer.result), QColor(Qt::red));

    QWidget widget;
    auto w = Wrap(Create_wrp_QWidget, &widget, &manager);
    // WA_AttributeCount counts the attributes and is no attribute itself; the state is the
    // attribute set below and the background role.
    ExpectAnswers(w, {
        {"setAttribute of the counting attribute",
         [](IDispatch* x) { return Call(x, u"QWidget_setAttribute", {I4(Qt::WA_AttributeCount), I4(1)}); }, E_INVALIDARG},
        {"testAttribute of INT_MAX", [](IDispatch* x) { return Call(x, u"QWidget_testAttribute", {I4(INT_MAX)}); }, E_INVALIDARG},
        {"setBackgroundRole of role 99", [](IDispatch* x) { return Call(x, u"QWidget_setBackgroundRole", {I4(99)}); }, E_INVALIDARG},
    }, [&] { return std::make_tuple(widget.testAttribute(Qt::WA_NoSystemBackground), widget.backgroundRole()); });
    // A valid attribute through the same member is taken, so the refusals above come from the
    // values alone.
    EXPECT_EQ(Call(w, u"QWidget_setAttribute", {I4(Qt::WA_NoSystemBackground), I4(1)}).member, S_OK);
    EXPECT_TRUE(widget.testAttribute(Qt::WA_NoSystemBackground));

    QBrush brush(Qt::blue);
    auto b = Wrap(Create_wrp_QBrush, &brush, &manager);
    // 99 and -1 lie outside Qt's global colours; darkCyan lies inside and is taken below.
    ExpectAnswers(b, {
        {"setColor of global colour 99", [](IDispatch* x) { return Call(x, u"QBrush_setColor", {I4(99)}); }, E_INVALIDARG},
        {"setColor of global colour -1", [](IDispatch* x) { return Call(x, u"QBrush_setColor", {I4(-1)}); }, E_INVALIDARG},
    }, [&] { return brush; });
    EXPECT_EQ(Call(b, u"QBrush_setColor", {I4(Qt::darkCyan)}).member, S_OK);
    EXPECT_EQ(brush.color(), QColor(Qt::darkCyan));
}

TEST_F(Refusals, IndexesAndSizesOutsideTheObject)
{
    // Two rows and three columns: rows 0 and 1, columns 0 to 2, so row 2 is one past the end.
    QTableWidget table(2, 3);
    auto t = Wrap(Create_wrp_QTableWidget, &table, &manager);
    // The state after each row is the row and column counts.
    ExpectAnswers(t, {
        {"removeRow one past the end", [](IDispatch* x) { return Call(x, u"QTableWidget_removeRow", {Int(2)}); }, DISP_E_BADINDEX},
        {"removeRow INT_MAX", [](IDispatch* x) { return Call(x, u"QTableWidget_removeRow", {Int(INT_MAX)}); }, DISP_E_BADINDEX},
        {"removeColumn -1", [](IDispatch* x) { return Call(x, u"QTableWidget_removeColumn", {Int(-1)}); }, DISP_E_BADINDEX},
        {"setRowCount INT_MAX", [](IDispatch* x) { return Call(x, u"QTableWidget_setRowCount", {Int(INT_MAX)}); }, DISP_E_BADINDEX},
        // Fits an array alone, not as cells of the two rows.
        {"setColumnCount of more cells than an array holds",
         [](IDispatch* x) { return Call(x, u"QTableWidget_setColumnCount", {Int(0x5000000)}); }, DISP_E_BADINDEX},
        {"setRowCount -1", [](IDispatch* x) { return Call(x, u"QTableWidget_setRowCount", {Int(-1)}); }, DISP_E_BADINDEX},
    }, [&] { return std::make_pair(table.rowCount(), table.columnCount()); });
    // Column 2 is the last and is removed, then five rows are set: the table ends at 5 rows and 2
    // columns.
    EXPECT_EQ(Call(t, u"QTableWidget_removeColumn", {Int(2)}).member, S_OK);
    EXPECT_EQ(Call(t, u"QTableWidget_setRowCount", {Int(5)}).member, S_OK);
    EXPECT_EQ(std::make_pair(table.rowCount(), table.columnCount()), std::make_pair(5, 2));

    // Two columns of text; the state read also covers the check state of column 0.
    QTreeWidgetItem item(QStringList{"a", "b"});
    auto i = Wrap(Create_wrp_QTreeWidgetItem, &item, &manager);
    const Value text = objects.Of(QString("x"));
    // State 7 lies outside the check states Unchecked, PartiallyChecked and Checked; the state
    // compared is the column count, the first text and column 0's check state.
    ExpectAnswers(i, {
        {"setText at column INT_MAX", [&](IDispatch* x) { return Call(x, u"QTreeWidgetItem_setText", {Int(INT_MAX), text}); }, DISP_E_BADINDEX},
        {"setCheckState at a huge column",
         [](IDispatch* x) { return Call(x, u"QTreeWidgetItem_setCheckState", {Int(0x3FFFFFFF), I4(Qt::Checked)}); }, DISP_E_BADINDEX},
        {"setCheckState to state 7", [](IDispatch* x) { return Call(x, u"QTreeWidgetItem_setCheckState", {Int(0), I4(7)}); }, E_INVALIDARG},
    }, [&] { return std::make_tuple(item.columnCount(), item.text(0), item.data(0, Qt::CheckStateRole)); });
    // Setting column 3 grows the item to 4 columns, so a column past the end but within reach is
    // taken and the text lands there.
    EXPECT_EQ(Call(i, u"QTreeWidgetItem_setText", {Int(3), text}).member, S_OK);
    EXPECT_EQ(item.columnCount(), 4);
    EXPECT_EQ(item.text(3), "x");

    QWidget window;
    // The window owns the layout; setting the stretch of column 1 makes two columns, so column 2
    // is past them.
    auto* grid = new QGridLayout(&window);
    grid->setColumnStretch(1, 4);
    auto g = Wrap(Create_wrp_QGridLayout, grid, &manager);
    ExpectAnswers(g, {
        {"columnStretch past the columns", [](IDispatch* x) { return Call(x, u"QGridLayout_columnStretch", {Int(2)}); }, DISP_E_BADINDEX},
        {"rowMinimumHeight of INT_MIN", [](IDispatch* x) { return Call(x, u"QGridLayout_rowMinimumHeight", {Int(INT_MIN)}); }, DISP_E_BADINDEX},
        {"setColumnStretch at -1", [](IDispatch* x) { return Call(x, u"QGridLayout_setColumnStretch", {Int(-1), Int(1)}); }, DISP_E_BADINDEX},
        {"setRowStretch at INT_MAX", [](IDispatch* x) { return Call(x, u"QGridLayout_setRowStretch", {Int(INT_MAX), Int(1)}); }, DISP_E_BADINDEX},
        {"setDefaultPositioning of INT_MAX",
         [](IDispatch* x) { return Call(x, u"QGridLayout_setDefaultPositioning", {Int(INT_MAX), I4(Qt::Vertical)}); }, DISP_E_BADINDEX},
    }, [&] { return std::make_tuple(grid->rowCount(), grid->columnCount(), grid->columnStretch(1)); });
    // Column 1's stretch comes back as the 4 set above.
    Answer stretch = Call(g, u"QGridLayout_columnStretch", {Int(1)});
    EXPECT_EQ(stretch.member, S_OK);
    EXPECT_EQ(stretch.result.v.intVal, 4);
}

TEST_F(Refusals, MissingObjectsShortArraysAndLongMoves)
{
    QMenu menu;
    auto m = Wrap(Create_wrp_QMenu, &menu, &manager);
    QMenu before;
    // nothing is a null IDispatch, refused as an argument; overNull is a box that is present but
    // holds a null object, refused as a pointer.
    const Value nothing = Dispatch(nullptr), overNull = objects.Over(nullptr);
    // The state after each row is the menu's action count.
    ExpectAnswers(m, {
        {"addMenu of no object", [&](IDispatch* x) { return Call(x, u"QMenu_addMenu", {nothing}); }, E_INVALIDARG},
        {"addMenu of a box over null", [&](IDispatch* x) { return Call(x, u"QMenu_addMenu", {overNull}); }, E_POINTER},
        {"insertMenu of no menu", [&](IDispatch* x) { return Call(x, u"QMenu_insertMenu", {nothing, nothing}); }, E_INVALIDARG},
    }, [&] { return menu.actions().size(); });
    // The action to insert before may be missing: Qt appends.
    QMenu sub("sub");
    // With no action to insert before, the sub-menu's action is appended; the menu was empty, so
    // it is the first action.
    EXPECT_EQ(Call(m, u"QMenu_insertMenu", {nothing, objects.Over(&sub)}).member, S_OK);
    EXPECT_EQ(menu.actions().value(0), sub.menuAction());

    // One point; pair holds the two coordinates of one point.
    QPolygon polygon(QVector<QPoint>{{1, 2}});
    auto p = Wrap(Create_wrp_QPolygon, &polygon, &manager);
    INT pair[2] = {7, 8};
    // Each count asks for far more coordinates than the two pair holds; the polygon is compared
    // whole after each row.
    ExpectAnswers(p, {
        {"setPoints of more points than the array holds",
         [&](IDispatch* x) { return Call(x, u"QPolygon_setPoints", {Int(0x3FFFFFFF), ByRef(VT_INT, pair)}); }, E_INVALIDARG},
        {"putPoints of more points than the array holds",
         [&](IDispatch* x) { return Call(x, u"QPolygon_putPoints", {Int(0), Int(INT_MAX / 2), ByRef(VT_INT, pair)}); }, E_INVALIDARG},
    }, [&] { return polygon; });
    // One point reads exactly the two coordinates, so the polygon becomes (7, 8).
    EXPECT_EQ(Call(p, u"QPolygon_setPoints", {Int(1), ByRef(VT_INT, pair)}).member, S_OK);
    EXPECT_EQ(polygon, QPolygon(QVector<QPoint>{{7, 8}}));

    // Qt moves one position a step and stops at the ends: a move past the text ends there, at once.
    QLineEdit edit("abc");
    auto e = Wrap(Create_wrp_QLineEdit, &edit, &manager);
    // Each move: the member, the step count sent, the start and the expected end. With text "abc"
    // the positions run 0 to 3, so INT_MAX forward from 0 ends at 3, and INT_MIN forward, a
    // backward move, ends at 0.
    const struct {
        const char16_t* member;
        int steps, from, to;
    } moves[] = {
        {u"QLineEdit_cursorForward", INT_MAX, 0, 3},
        {u"QLineEdit_cursorForward", INT_MIN, 3, 0},
        {u"QLineEdit_cursorBackward", INT_MAX, 3, 0},
        {u"QLineEdit_cursorBackward", INT_MIN, 0, 3},
        {u"QLineEdit_cursorForward", 2, 0, 2},
    };
    for (const auto& move : moves) {
        edit.setCursorPosition(move.from);
        Answer answer;
        // The first argument, 0, is the mark flag, so the moves select nothing.
        std::thread host([&] { answer = Call(e, move.member, {I4(0), Int(move.steps)}); });
        host.join();
        EXPECT_EQ(answer.member, S_OK) << move.steps;
        EXPECT_EQ(edit.cursorPosition(), move.to) << move.steps;
    }
}

// Outputs that Qt writes through without a test, a painter that Qt paints a recording with, and the bits that
// Qt copies a bitmap's rows from: a null reference, a box over null, bits shorter than the size or in a
// format of other rows are refused, and the host's variables and the objects stay as they were.
TEST_F(Refusals, NullOutputsMissingPaintersAndShortBits)
{
    QWidget window;
    auto* grid = new QGridLayout(&window);
    // a sits at row 0, column 0; b, added second and so item 1, at row 1, column 2, spanning two
    // rows and one column.
    QLabel a("a"), b("b");
    grid->addWidget(&a, 0, 0);
    grid->addWidget(&b, 1, 2, 2, 1);
    auto g = Wrap(Create_wrp_QGridLayout, grid, &manager);
    // -7 marks each output as unwritten, so a partial write by a refused call shows.
    INT position[4] = {-7, -7, -7, -7};
    std::vector<Row> outputs;
    // Four rows, each with a different one of the four outputs null and the other three pointing
    // into position.
    for (int missing = 0; missing < 4; ++missing)
        outputs.push_back({"getItemPosition without one output", [&, missing](IDispatch* x) {
                               std::vector<Value> args = {Int(1)};
                               for (int p = 0; p < 4; ++p)
                                   args.push_back(ByRef(VT_INT, p == missing ? nullptr : &position[p]));
                               return Call(x, u"QGridLayout_getItemPosition", args);
                           }, E_POINTER});
    ExpectAnswers(g, outputs, [&] { return std::vector<INT>(position, position + 4); });
    // With all four outputs present, item 1 answers row 1, column 2, row span 2, column span 1.
    ASSERT_EQ(Call(g, u"QGridLayout_getItemPosition", {Int(1), ByRef(VT_INT, &position[0]), ByRef(VT_INT, &position[1]),
                                                       ByRef(VT_INT, &position[2]), ByRef(VT_INT, &position[3])}).member,
              S_OK);
    EXPECT_EQ(std::vector<INT>(position, position + 4), (std::vector<INT>{1, 2, 2, 1}));

    QPicture picture;
    {
        // The painter ends with the block, closing the recording before the picture is wrapped.
        QPainter recorder(&picture);
        recorder.fillRect(0, 0, 4, 4, Qt::black);
    }
    auto p = Wrap(Create_wrp_QPicture, &picture, &manager);
    // The state after each row is the picture's size.
    ExpectAnswers(p, {
        {"play on a box over null", [&](IDispatch* x) { return Call(x, u"QPicture_play", {objects.Over(nullptr)}); }, E_POINTER},
        {"play on no painter", [&](IDispatch* x) { return Call(x, u"QPicture_play", {Dispatch(nullptr)}); }, E_INVALIDARG},
    }, [&] { return picture.size(); });
    QImage canvas(4, 4, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    // A white 4 x 4 canvas: the recorded black fill must show at (2, 2) after play.
    QPainter painter(&canvas);
    Answer played = Call(p, u"QPicture_play", {objects.Over(&painter)});
    // The painter is ended before the pixel is read.
    painter.end();
    EXPECT_EQ(played.member, S_OK);
    // play answers true as I4(1).
    EXPECT_EQ(played.result, I4(1));
    EXPECT_EQ(canvas.pixel(2, 2), qRgb(0, 0, 0));

    // 8 bits of the host's before a page it cannot read: 16 x 4 pixels take 8 bytes, 20 x 4 take 12.
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Two pages, the second made unreadable; bits are the last 8 bytes of the first page, so a
    // read past them hits the unreadable page.
    auto* pages = static_cast<unsigned char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
    unsigned char* bits = pages + page - 8;
    const unsigned char pattern[8] = {0xFF, 0x00, 0x0F, 0xF0, 0xAA, 0x55, 0x01, 0x80};
    std::memcpy(bits, pattern, sizeof pattern);
    // fromData is reached on a wrapper with no object.
    auto bitmaps = Wrap(Create_wrp_QBitmap, nullptr, &manager);
    // Builds a row's call; size, data and format are copied into it, so each row keeps its own.
    auto fromData = [&](QSize size, unsigned char* data, QImage::Format format) {
        return [&, size, data, format](IDispatch* x) {
            return Call(x, u"QBitmap_fromData", {objects.Of(size), ByRef(VT_UI1, data), I4(format)});
        };
    };
    // The state is the number of calls the manager has recorded, which must not grow for a refused
    // call.
    ExpectAnswers(bitmaps, {
        {"no bits", fromData(QSize(16, 4), nullptr, QImage::Format_Mono), E_POINTER},
        {"bits shorter than the size", fromData(QSize(20, 4), bits, QImage::Format_Mono), E_INVALIDARG},
        {"a negative width with rows", fromData(QSize(-9, 4), bits, QImage::Format_Mono), E_INVALIDARG},
        {"no format", fromData(QSize(16, 4), bits, QImage::Format_Invalid), E_INVALIDARG},
        {"a format of other rows", fromData(QSize(16, 4), bits, QImage::Format_RGB32), E_INVALIDARG},
    }, [&] { return manager.calls.size(); });
    // 16 x 4 in MonoLSB reads exactly the 8 bytes, and the image must equal Qt's own bitmap built
    // from the same bytes in pattern.
    Answer bitmap = Call(bitmaps, u"QBitmap_fromData", {objects.Of(QSize(16, 4)), ByRef(VT_UI1, bits), I4(QImage::Format_MonoLSB)});
    ASSERT_EQ(bitmap.member, S_OK);
    EXPECT_EQ(Unbox<QBitmap>(bitmap.result)->toImage(), QBitmap::fromData(QSize(16, 4), pattern, QImage::Format_MonoLSB).toImage());
    // A height of 0 needs no bytes, so null bits are taken here and give a null bitmap.
    Answer empty = Call(bitmaps, u"QBitmap_fromData", {objects.Of(QSize(16, 0)), ByRef(VT_UI1, static_cast<unsigned char*>(nullptr)),
                                                       I4(QImage::Format_Mono)});
    ASSERT_EQ(empty.member, S_OK);
    EXPECT_TRUE(Unbox<QBitmap>(empty.result)->isNull());
    // The pages are unmapped only after every call that reads bits.
    munmap(pages, 2 * page);
}

}  // namespace
