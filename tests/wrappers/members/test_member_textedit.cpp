// Text layouts and their lines, text edits and text browsers called as a host calls them, through
// IDispatch, beside the same calls made directly on twins: the answers and the objects afterwards must
// agree. A line the host is given is a copy of the handle, yet it lays out the line of its layout; a cursor
// the host is given is a copy that moves without the edit's own cursor.
#include <QTextBrowser>
#include <QTextEdit>
#include <QTextLayout>

#include <functional>
#include <vector>

#include "generated/wrappers_text.h"
#include "support/qt_test_app.h"
#include "wrappers/members/differential.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"

// Some wrapped operations are ones Qt 5 keeps only as deprecated; the twins call them too.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace test_member_textedit {

using namespace dispatch_call;
using namespace differential;

// Fixture that gives each test one recording manager, which every wrapper in the test is created
// with.
class TextEditMembers : public ::testing::Test {
protected:
    // Collects the calls routed through the manager; the layout test reads its last entry to see
    // which type a result was handed over as.
    RecordingManager manager;
};

// Drives one layout through its wrapper and an identical twin directly, then compares the layout's
// answers, each line's answers and one line's own members.
TEST_F(TextEditMembers, LayoutAndLinesMatchTheTwin)
{
    // The text is long enough that the widths tried below break it over more than one line.
    QString text("A few words that wrap onto more than one line");
    // Both layouts start empty and receive the same calls in the same order, so any difference in
    // a later answer comes from the wrapper.
    QTextLayout layout, twin;
    // Only layout is wrapped; twin is only ever called directly.
    auto wrapper = Wrap(Create_wrp_QTextLayout, &layout, &manager);
    QFont font;
    font.setPixelSize(12);
    QPointF origin(3, 4);
    // Each box points at a local, so the locals must outlive every row that passes the box as an
    // argument.
    FakeBox textBox(&text), fontBox(&font), originBox(&origin);
    using L = QTextLayout;
    // Row order matters: text, font and position are set before they are read, and beginLayout
    // must come last because lines can only be created inside a begin/end pair.
    std::vector<Row> rows = {
        {"setText", Named(u"QTextLayout_setText", {Dispatch(&textBox)}), [&] { return twin.setText(text), Value(); }},
        {"setFont", Named(u"QTextLayout_setFont", {Dispatch(&fontBox)}), [&] { return twin.setFont(font), Value(); }},
        {"setPosition", Named(u"QTextLayout_setPosition", {Dispatch(&originBox)}), [&] { return twin.setPosition(origin), Value(); }},
        {"text", Boxed<QString>(Named(u"QTextLayout_text")), [&] { return Text(twin.text()); }},
        {"position", Boxed<QPointF>(Named(u"QTextLayout_position")), [&] { return Text(twin.position()); }},
        {"setCacheEnabled", Named(u"QTextLayout_setCacheEnabled", {I4(2)}), [&] { return twin.setCacheEnabled(true), Value(); }},
        {"cacheEnabled", Named(u"QTextLayout_cacheEnabled"), [&] { return I4(twin.cacheEnabled()); }},
        {"beginLayout", Named(u"QTextLayout_beginLayout"), [&] { return twin.beginLayout(), Value(); }},
    };
    // Each row's wrapper answer is checked against its twin lambda, so a setter row compares an
    // empty Value with whatever the wrapper call returned.
    Compare(wrapper, rows);

    // Lines made through the wrapper are laid out through their boxed copies.
    for (qreal width : {120.0, 90.0, 400.0}) {
        // createLine hands back a boxed QTextLine, a copy of the handle and not a new line owned
        // by the host.
        Answer made = Call(wrapper, u"QTextLayout_createLine");
        ASSERT_EQ(made.member, S_OK);
        // The unboxed pointer is the copy; wrapping it shows whether a change made through the
        // copy reaches the layout.
        QTextLine* line = Unbox<QTextLine>(made.result);
        auto lines = Wrap(Create_wrp_QTextLine, line, &manager);
        EXPECT_EQ(Call(lines, u"QTextLine_setLineWidth", {R8(width)}).member, S_OK);
        // The twin gets a line of the same width, so both layouts break the text at the same
        // places.
        QTextLine twinLine = twin.createLine();
        twinLine.setLineWidth(width);
        EXPECT_EQ(layout.lineAt(line->lineNumber()).width(), width);
    }
    // Both layouts must be ended before line counts, rectangles and widths are read.
    EXPECT_EQ(Call(wrapper, u"QTextLayout_endLayout").member, S_OK);
    // endLayout is also called on the twin so its geometry is final when the rows below compare
    // against it.
    twin.endLayout();

    // These rows run after layout, so their answers depend on where the three widths broke the
    // text.
    std::vector<Row> afterRows = {
        {"lineCount", Named(u"QTextLayout_lineCount"), [&] { return Int(twin.lineCount()); }},
        {"boundingRect", Boxed<QRectF>(Named(u"QTextLayout_boundingRect")), [&] { return Text(twin.boundingRect()); }},
        {"maximumWidth", Named(u"QTextLayout_maximumWidth"), [&] { return R8(twin.maximumWidth()); }},
        {"minimumWidth", Named(u"QTextLayout_minimumWidth"), [&] { return R8(twin.minimumWidth()); }},
        {"isValidCursorPosition", Named(u"QTextLayout_isValidCursorPosition", {Int(3)}), [&] { return I4(twin.isValidCursorPosition(3)); }},
        {"isValidCursorPosition past the end", Named(u"QTextLayout_isValidCursorPosition", {Int(99)}),
         [&] { return I4(twin.isValidCursorPosition(99)); }},
        {"nextCursorPosition by characters", Named(u"QTextLayout_nextCursorPosition", {Int(2), I4(L::SkipCharacters)}),
         [&] { return Int(twin.nextCursorPosition(2, L::SkipCharacters)); }},
        {"nextCursorPosition by words", Named(u"QTextLayout_nextCursorPosition", {Int(2), I4(L::SkipWords)}),
         [&] { return Int(twin.nextCursorPosition(2, L::SkipWords)); }},
        {"previousCursorPosition by words", Named(u"QTextLayout_previousCursorPosition", {Int(12), I4(L::SkipWords)}),
         [&] { return Int(twin.previousCursorPosition(12, L::SkipWords)); }},
        {"lineForTextPosition", [](IDispatch* w) {
             // A line from the wrapper and a line from the twin belong to different layouts and
             // cannot be compared directly, so each is reduced to its line number.
             Answer a = Call(w, u"QTextLayout_lineForTextPosition", {Int(30)});
             // If the result does not unbox as a line, the answer is returned untouched and the
             // comparison fails on its raw result.
             if (auto* line = Unbox<QTextLine>(a.result))
                 a.result = Int(line->lineNumber());
             // With a line the answer becomes an Int line number, the same kind as the twin lambda
             // returns.
             return a;
         }, [&] { return Int(twin.lineForTextPosition(30).lineNumber()); }},
    };
    // Compares the post-layout rows; the position 99 row checks that both sides agree past the end
    // of the text.
    Compare(wrapper, afterRows);

    // The first line of each layout, read through the wrapper and directly.
    QTextLine line = layout.lineAt(0), twinLine = twin.lineAt(0);
    auto lines = Wrap(Create_wrp_QTextLine, &line, &manager);
    // Passed by reference to the pointer overload of cursorToX, which could write a new position
    // back through the pointer.
    INT position = 3;
    // setPosition comes before x and y so those reads show the moved line; both cursorToX
    // overloads must give the same x for position 3.
    std::vector<Row> lineRows = {
        {"isValid", Named(u"QTextLine_isValid"), [&] { return I4(twinLine.isValid()); }},
        {"lineNumber", Named(u"QTextLine_lineNumber"), [&] { return Int(twinLine.lineNumber()); }},
        {"textStart", Named(u"QTextLine_textStart"), [&] { return Int(twinLine.textStart()); }},
        {"textLength", Named(u"QTextLine_textLength"), [&] { return Int(twinLine.textLength()); }},
        {"width", Named(u"QTextLine_width"), [&] { return R8(twinLine.width()); }},
        {"height", Named(u"QTextLine_height"), [&] { return R8(twinLine.height()); }},
        {"ascent", Named(u"QTextLine_ascent"), [&] { return R8(twinLine.ascent()); }},
        {"descent", Named(u"QTextLine_descent"), [&] { return R8(twinLine.descent()); }},
        {"naturalTextWidth", Named(u"QTextLine_naturalTextWidth"), [&] { return R8(twinLine.naturalTextWidth()); }},
        {"rect", Boxed<QRectF>(Named(u"QTextLine_rect")), [&] { return Text(twinLine.rect()); }},
        {"cursorToX through a pointer", Named(u"QTextLine_cursorToX", {ByRef(VT_INT, &position), I4(QTextLine::Leading)}),
         [&] { return R8(twinLine.cursorToX(3)); }},
        {"cursorToX", Named(u"QTextLine_cursorToX_2", {Int(3), I4(QTextLine::Leading)}), [&] { return R8(twinLine.cursorToX(3)); }},
        {"xToCursor", Named(u"QTextLine_xToCursor", {R8(30), I4(QTextLine::CursorBetweenCharacters)}),
         [&] { return Int(twinLine.xToCursor(30)); }},
        {"setPosition", Named(u"QTextLine_setPosition", {Dispatch(&originBox)}), [&] { return twinLine.setPosition(origin), Value(); }},
        {"x", Named(u"QTextLine_x"), [&] { return R8(twinLine.x()); }},
        {"y", Named(u"QTextLine_y"), [&] { return R8(twinLine.y()); }},
    };
    Compare(lines, lineRows);
    // The pointer form of cursorToX must leave the caller's position at 3 for this text.
    EXPECT_EQ(position, 3);

    // The engine and the extra formats have no static wrapper: a notificator takes them.
    ASSERT_EQ(Call(wrapper, u"QTextLayout_additionalFormats").member, S_OK);
    // additionalFormats has no static wrapper, so the last call the manager recorded must name the
    // list type it was handed over as.
    EXPECT_EQ(manager.calls.back().name, u"QList<QTextLayout::FormatRange>");
}

// Runs one text edit through its wrapper and a twin directly, and checks the whole document and
// cursor after every row as well as each answer.
TEST_F(TextEditMembers, TextEditMatchesTheTwin)
{
    QTextEdit edit, twin;
    auto wrapper = Wrap(Create_wrp_QTextEdit, &edit, &manager);
    QString plain("first line\nsecond line"), html("<p>rich <b>text</b></p>"), more("appended"), word("line"), title("Doc");
    // The flags and the alignment are boxed by address below, so they are held in named variables
    // instead of being passed inline.
    QTextDocument::FindFlags backward(QTextDocument::FindBackward);
    Qt::Alignment right(Qt::AlignRight);
    FakeBox plainBox(&plain), htmlBox(&html), moreBox(&more), wordBox(&word), titleBox(&title), backwardBox(&backward),
        rightBox(&right);
    // A boxed cursor cannot be compared with the twin's, so both are reduced to text of the form
    // anchor-position, for example "0-0" for a cursor at the start.
    auto cursorAt = [](IDispatch* w) {
        Answer a = Call(w, u"QTextEdit_textCursor");
        if (auto* c = Unbox<QTextCursor>(a.result))
            a.result = Text(QString("%1-%2").arg(c->anchor()).arg(c->position()));
        return a;
    };
    // The twin's cursor is read twice, once for its anchor and once for its position, each time as
    // a fresh copy.
    auto twinCursor = [&] { return Text(QString("%1-%2").arg(twin.textCursor().anchor()).arg(twin.textCursor().position())); };
    // Rows are stateful and run in order: the find starts from the Start the previous row moved
    // to, insertHtml replaces the text selectAll selected, and undo reverts that insert.
    std::vector<Row> rows = {
        {"setPlainText", Named(u"QTextEdit_setPlainText", {Dispatch(&plainBox)}), [&] { return twin.setPlainText(plain), Value(); }},
        {"toPlainText", Boxed<QString>(Named(u"QTextEdit_toPlainText")), [&] { return Text(twin.toPlainText()); }},
        {"append", Named(u"QTextEdit_append", {Dispatch(&moreBox)}), [&] { return twin.append(more), Value(); }},
        {"textCursor", cursorAt, twinCursor},
        {"moveCursor", Named(u"QTextEdit_moveCursor", {I4(QTextCursor::Start), I4(QTextCursor::MoveAnchor)}),
         [&] { return twin.moveCursor(QTextCursor::Start), Value(); }},
        {"find", Named(u"QTextEdit_find", {Dispatch(&wordBox), Dispatch(&backwardBox)}), [&] { return I4(twin.find(word, backward)); }},
        {"textCursor after find", cursorAt, twinCursor},
        {"setFontWeight", Named(u"QTextEdit_setFontWeight", {Int(QFont::Bold)}), [&] { return twin.setFontWeight(QFont::Bold), Value(); }},
        {"fontWeight", Named(u"QTextEdit_fontWeight"), [&] { return Int(twin.fontWeight()); }},
        {"setFontItalic", Named(u"QTextEdit_setFontItalic", {I4(2)}), [&] { return twin.setFontItalic(true), Value(); }},
        {"fontItalic", Named(u"QTextEdit_fontItalic"), [&] { return I4(twin.fontItalic()); }},
        {"setAlignment", Named(u"QTextEdit_setAlignment", {Dispatch(&rightBox)}), [&] { return twin.setAlignment(right), Value(); }},
        {"selectAll", Named(u"QTextEdit_selectAll"), [&] { return twin.selectAll(), Value(); }},
        {"insertHtml", Named(u"QTextEdit_insertHtml", {Dispatch(&htmlBox)}), [&] { return twin.insertHtml(html), Value(); }},
        {"toHtml", Boxed<QString>(Named(u"QTextEdit_toHtml")), [&] { return Text(twin.toHtml()); }},
        {"undo", Named(u"QTextEdit_undo"), [&] { return twin.undo(), Value(); }},
        {"setDocumentTitle", Named(u"QTextEdit_setDocumentTitle", {Dispatch(&titleBox)}), [&] { return twin.setDocumentTitle(title), Value(); }},
        {"documentTitle", Boxed<QString>(Named(u"QTextEdit_documentTitle")), [&] { return Text(twin.documentTitle()); }},
        {"setUndoRedoEnabled", Named(u"QTextEdit_setUndoRedoEnabled", {I4(0)}), [&] { return twin.setUndoRedoEnabled(false), Value(); }},
        {"isUndoRedoEnabled", Named(u"QTextEdit_isUndoRedoEnabled"), [&] { return I4(twin.isUndoRedoEnabled()); }},
        {"setReadOnly", Named(u"QTextEdit_setReadOnly", {I4(-1)}), [&] { return twin.setReadOnly(true), Value(); }},
        {"isReadOnly", Named(u"QTextEdit_isReadOnly"), [&] { return I4(twin.isReadOnly()); }},
        {"setLineWrapMode", Named(u"QTextEdit_setLineWrapMode", {I4(QTextEdit::FixedColumnWidth)}),
         [&] { return twin.setLineWrapMode(QTextEdit::FixedColumnWidth), Value(); }},
        {"lineWrapMode", Named(u"QTextEdit_lineWrapMode"), [&] { return I4(twin.lineWrapMode()); }},
        {"setLineWrapColumnOrWidth", Named(u"QTextEdit_setLineWrapColumnOrWidth", {Int(40)}),
         [&] { return twin.setLineWrapColumnOrWidth(40), Value(); }},
        {"lineWrapColumnOrWidth", Named(u"QTextEdit_lineWrapColumnOrWidth"), [&] { return Int(twin.lineWrapColumnOrWidth()); }},
        {"setWordWrapMode", Named(u"QTextEdit_setWordWrapMode", {I4(QTextOption::WrapAnywhere)}),
         [&] { return twin.setWordWrapMode(QTextOption::WrapAnywhere), Value(); }},
        {"wordWrapMode", Named(u"QTextEdit_wordWrapMode"), [&] { return I4(twin.wordWrapMode()); }},
        {"setTabStopWidth", Named(u"QTextEdit_setTabStopWidth", {Int(33)}), [&] { return twin.setTabStopWidth(33), Value(); }},
        {"tabStopWidth", Named(u"QTextEdit_tabStopWidth"), [&] { return Int(twin.tabStopWidth()); }},
        {"setOverwriteMode", Named(u"QTextEdit_setOverwriteMode", {I4(2)}), [&] { return twin.setOverwriteMode(true), Value(); }},
        {"overwriteMode", Named(u"QTextEdit_overwriteMode"), [&] { return I4(twin.overwriteMode()); }},
        {"setCursorWidth", Named(u"QTextEdit_setCursorWidth", {Int(3)}), [&] { return twin.setCursorWidth(3), Value(); }},
        {"cursorWidth", Named(u"QTextEdit_cursorWidth"), [&] { return Int(twin.cursorWidth()); }},
        {"setAcceptRichText", Named(u"QTextEdit_setAcceptRichText", {I4(0)}), [&] { return twin.setAcceptRichText(false), Value(); }},
        {"acceptRichText", Named(u"QTextEdit_acceptRichText"), [&] { return I4(twin.acceptRichText()); }},
        {"document", Pointee(Named(u"QTextEdit_document")), [&] { return Raw(edit.document()); }},
        {"clear", Named(u"QTextEdit_clear"), [&] { return twin.clear(), Value(); }},
    };
    // After each row the check also compares the full HTML and cursor position of both edits,
    // labelled with the row name, so a setter that returned the right value but changed the wrong
    // thing is caught.
    Compare(wrapper, rows, [&](const char* what) {
        EXPECT_EQ(edit.toHtml(), twin.toHtml()) << what;
        EXPECT_EQ(edit.textCursor().position(), twin.textCursor().position()) << what;
    });
}

// A cursor boxed from the edit is a copy: moving it leaves the edit's cursor, setting it moves the edit's.
TEST_F(TextEditMembers, CursorCopiesMoveOnlyWhenSet)
{
    // A real edit only; the copy is compared against the edit itself, not against a twin.
    QTextEdit edit;
    edit.setPlainText("some text here");
    auto wrapper = Wrap(Create_wrp_QTextEdit, &edit, &manager);
    // textCursor returns a boxed copy of the edit's cursor, which starts at position 0.
    Answer got = Call(wrapper, u"QTextEdit_textCursor");
    ASSERT_EQ(got.member, S_OK);
    QTextCursor* copy = Unbox<QTextCursor>(got.result);
    // Wrapping the copy lets movePosition run through the host path on the copy alone.
    auto cursor = Wrap(Create_wrp_QTextCursor, copy, &manager);
    // Moving two words from 0 in "some text here" passes "some " to 5 and "text " to 10, and the
    // call reports success as 1.
    EXPECT_EQ(Call(cursor, u"QTextCursor_movePosition", {I4(QTextCursor::NextWord), I4(QTextCursor::MoveAnchor), Int(2)}).result, I4(1));
    EXPECT_EQ(copy->position(), 10);
    // The edit's own cursor stays at 0, showing that moving the copy did not move it.
    EXPECT_EQ(edit.textCursor().position(), 0);
    // The moved copy is boxed again so it can be passed back to the edit.
    FakeBox copyBox(copy);
    EXPECT_EQ(Call(wrapper, u"QTextEdit_setTextCursor", {Dispatch(&copyBox)}).member, S_OK);
    // Only setTextCursor carries the copy's position 10 into the edit.
    EXPECT_EQ(edit.textCursor().position(), 10);
}

// Runs one browser through its wrapper and a twin directly, reading the link flags before and
// after they are set.
TEST_F(TextEditMembers, TextBrowserMatchesTheTwin)
{
    QTextBrowser browser, twin;
    auto wrapper = Wrap(Create_wrp_QTextBrowser, &browser, &manager);
    // The paths are only stored and read back, never opened.
    QStringList paths{"/tmp", "/usr/share"};
    FakeBox pathsBox(&paths);
    std::vector<Row> rows = {
        {"setSearchPaths", Named(u"QTextBrowser_setSearchPaths", {Dispatch(&pathsBox)}), [&] { return twin.setSearchPaths(paths), Value(); }},
        {"searchPaths", Boxed<QStringList>(Named(u"QTextBrowser_searchPaths")), [&] { return Text(twin.searchPaths()); }},
        {"openExternalLinks", Named(u"QTextBrowser_openExternalLinks"), [&] { return I4(twin.openExternalLinks()); }},
        {"setOpenExternalLinks", Named(u"QTextBrowser_setOpenExternalLinks", {I4(2)}), [&] { return twin.setOpenExternalLinks(true), Value(); }},
        {"openExternalLinks after", Named(u"QTextBrowser_openExternalLinks"), [&] { return I4(twin.openExternalLinks()); }},
        {"setOpenLinks", Named(u"QTextBrowser_setOpenLinks", {I4(0)}), [&] { return twin.setOpenLinks(false), Value(); }},
        {"openLinks", Named(u"QTextBrowser_openLinks"), [&] { return I4(twin.openLinks()); }},
        {"isBackwardAvailable", Named(u"QTextBrowser_isBackwardAvailable"), [&] { return I4(twin.isBackwardAvailable()); }},
        {"isForwardAvailable", Named(u"QTextBrowser_isForwardAvailable"), [&] { return I4(twin.isForwardAvailable()); }},
        {"source", Boxed<QUrl>(Named(u"QTextBrowser_source")), [&] { return Text(twin.source()); }},
        {"clearHistory", Named(u"QTextBrowser_clearHistory"), [&] { return twin.clearHistory(), Value(); }},
        {"backward without history", Named(u"QTextBrowser_backward"), [&] { return twin.backward(), Value(); }},
    };
    // The last rows clear history and then step backward, so both browsers must agree when there
    // is no history to return to.
    Compare(wrapper, rows);
}

}  // namespace
