// The rich-text document family (documents, fragments, cursors, blocks and their fragments, frames, tables,
// cells and lists) called as a host calls it, through IDispatch, beside the same calls made directly on a
// twin document built the same way: the answers and the two documents afterwards must agree. Objects that a
// member boxes as a pointer into its document are compared by what they show, since the twin's live in the
// other document.
#include <QRegExp>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <vector>

#include "generated/wrappers_text.h"
#include "support/qt_test_app.h"
#include "wrappers/members/differential.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"
#include "support/callable.h"

namespace test_member_richtext {

using namespace dispatch_call;
using namespace differential;

using Call_ = rk_test::Callable<Answer(IDispatch*)>;

// A boxed result of type T replaced by what `show` reads from it; a box over null reads "null".
template <class T>
Call_ Shown(Call_ call, rk_test::Callable<QString(const T&)> show)
{
    // Both the call and the reader are captured by value, so the returned call can run long after
    // the arguments to Shown are gone. Only a VT_DISPATCH result is replaced. Any other answer,
    // such as an error or an empty result, passes through untouched, so a failing member is still
    // compared by what it really returned.
    return [call, show](IDispatch* wrapper) {
        Answer answer = call(wrapper);
        if (answer.result.v.vt == VT_DISPATCH) {
            const T* object = Unbox<T>(answer.result);
            answer.result = Text(object ? show(*object) : QStringLiteral("null"));
        }
        return answer;
    };
}

// The direct-call side of Shown. It gives the same text for the same object, and "null" for a null
// pointer. It is used where the direct call returns a pointer that may be null, such as
// currentList or currentTable outside any list or table.
template <class T>
Value ShownDirect(const T* object, const rk_test::Callable<QString(const T&)>& show)
{
    return Text(object ? show(*object) : QStringLiteral("null"));
}

// Frames are compared by position rather than by address. For example, a frame from 10 to 20 reads
// "10..20". Because both documents are filled alike, the same frame sits at the same positions in
// each.
QString Span(const QTextFrame& f) { return QString("%1..%2").arg(f.firstPosition()).arg(f.lastPosition()); }
// For example, the table that Fill inserts reads "2x3 at " followed by its span. The row and
// column counts come first, so a resize changes the text even when the span does not.
QString Cells(const QTextTable& t) { return QString("%1x%2 at %3").arg(t.rows()).arg(t.columns()).arg(Span(t)); }
// The item count, then the list style as a plain number. Two lists with the same count but a
// different style read differently.
QString Items(const QTextList& l) { return QString("%1 of style %2").arg(l.count()).arg(l.format().style()); }
QString Place(const QTextCursor& c)
{
    // The anchor comes before the position, so the direction of a selection counts. A selection
    // anchored at 0 with the position at 5 reads "0-5", and the reverse selection reads "5-0".
    return c.isNull() ? QStringLiteral("null cursor") : QString("%1-%2").arg(c.anchor()).arg(c.position());
}
QString Cell(const QTextTableCell& c)
{
    // Every field that a merge or split changes is included. After mergeCells(0, 0, 2, 2), asking
    // for cell 1,1 gives the spanning cell, which reads "cell 0,0 span 2x2". Asking for a cell
    // past the table's end reads "invalid cell".
    return c.isValid() ? QString("cell %1,%2 span %3x%4 at %5..%6").arg(c.row()).arg(c.column()).arg(c.rowSpan())
                             .arg(c.columnSpan()).arg(c.firstPosition()).arg(c.lastPosition())
                       : QStringLiteral("invalid cell");
}

// A document of a heading, a paragraph with a bold word, a two-item list and a 2x3 table.
void Fill(QTextDocument& document)
{
    // The cursor starts at position 0 of the document, which must be empty for the positions below
    // to hold.
    QTextCursor cursor(&document);
    // "Title" takes positions 0 to 4 and the block break is at 5. The paragraph then starts at 6:
    // "plain " covers 6 to 11, "bold" covers 12 to 15 and " tail" covers 16 to 20.
    cursor.insertText("Title");
    cursor.insertBlock();
    cursor.insertText("plain ");
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText("bold", bold);
    // An empty format is passed so that the bold does not carry on into " tail". This makes "bold"
    // a fragment of its own.
    cursor.insertText(" tail", QTextCharFormat());
    // This starts a new block, beginning at 22, as the first item of a decimal list. "first"
    // covers 22 to 26, and "second" starts at 28 after the next break.
    cursor.insertList(QTextListFormat::ListDecimal);
    cursor.insertText("first");
    cursor.insertBlock();
    cursor.insertText("second");
    cursor.movePosition(QTextCursor::End);
    // A block with a fresh format carries no list, so the table that follows lies outside the
    // list.
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertTable(2, 3);
}

// Wrapper calls act on `document`, and the direct calls in each row act on `twinDocument`. Every
// wrapper in these tests is made through `manager`.
class RichTextMembers : public ::testing::Test {
protected:
    // The two documents must read alike after every row.
    rk_test::Callable<void(const char*)> Same()
    {
        // HTML is compared rather than plain text, so formats, lists, tables and frames must match
        // as well as the words. The row's label is attached to the failure.
        return [this](const char* what) { EXPECT_EQ(document.toHtml(), twinDocument.toHtml()) << what; };
    }

    QTextDocument document, twinDocument;
    RecordingManager manager;
};

TEST_F(RichTextMembers, CursorEditsMatchTheTwin)
{
    // Both cursors start at position 0 of an empty document. The wrapper is built only over
    // `cursor`, and `twin` is driven directly.
    QTextCursor cursor(&document), twin(&twinDocument);
    auto wrapper = Wrap(Create_wrp_QTextCursor, &cursor, &manager);
    // FakeBox is built from these locals' addresses, so they must stay alive until every row has
    // run.
    QString hello("Hello rich world"), html("<i>slanted</i>"), more("more");
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextFrameFormat framed;
    framed.setBorder(2);
    QTextDocumentFragment piece = QTextDocumentFragment::fromPlainText("piece");
    FakeBox helloBox(&hello), htmlBox(&html), moreBox(&more), boldBox(&bold), centredBox(&centred), framedBox(&framed),
        pieceBox(&piece);
    // The move operation and move mode go as I4, and the count goes as Int. Where the count is 1,
    // the twin side relies on movePosition's defaults instead.
    auto move = [](QTextCursor::MoveOperation op, QTextCursor::MoveMode mode, int n) {
        return Named(u"QTextCursor_movePosition", {I4(op), I4(mode), Int(n)});
    };
    // Both sides use one cursor each, and the rows build on one another. For example, "Hello rich
    // world" leaves the cursor at 16, so atEnd answers 1. Moving to Start answers 1 and lands on
    // 0. Every later row reads the text and selection that earlier rows left, so moving or
    // removing a row changes what follows.
    std::vector<Row> rows = {
        {"insertText", Named(u"QTextCursor_insertText_2", {Dispatch(&helloBox)}), [&] { return twin.insertText(hello), Value(); }},
        {"atEnd", Named(u"QTextCursor_atEnd"), [&] { return I4(twin.atEnd()); }},
        {"movePosition to the start", move(QTextCursor::Start, QTextCursor::MoveAnchor, 1),
         [&] { return I4(twin.movePosition(QTextCursor::Start)); }},
        // More moves than possible: the result is 0 and the cursor stays where Qt stopped it.
        {"movePosition past the words", move(QTextCursor::NextWord, QTextCursor::KeepAnchor, 9),
         [&] { return I4(twin.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor, 9)); }},
        {"movePosition back one word", move(QTextCursor::PreviousWord, QTextCursor::KeepAnchor, 1),
         [&] { return I4(twin.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor)); }},
        {"hasSelection", Named(u"QTextCursor_hasSelection"), [&] { return I4(twin.hasSelection()); }},
        {"selectedText", Boxed<QString>(Named(u"QTextCursor_selectedText")), [&] { return Text(twin.selectedText()); }},
        {"selectionStart", Named(u"QTextCursor_selectionStart"), [&] { return Int(twin.selectionStart()); }},
        {"selectionEnd", Named(u"QTextCursor_selectionEnd"), [&] { return Int(twin.selectionEnd()); }},
        {"selection", Shown<QTextDocumentFragment>(Named(u"QTextCursor_selection"), &QTextDocumentFragment::toPlainText),
         [&] { return Text(twin.selection().toPlainText()); }},
        {"mergeCharFormat", Named(u"QTextCursor_mergeCharFormat", {Dispatch(&boldBox)}), [&] { return twin.mergeCharFormat(bold), Value(); }},
        {"charFormat", Shown<QTextCharFormat>(Named(u"QTextCursor_charFormat"), [](const QTextCharFormat& f) { return QString::number(f.fontWeight()); }),
         [&] { return Text(QString::number(twin.charFormat().fontWeight())); }},
        {"clearSelection", Named(u"QTextCursor_clearSelection"), [&] { return twin.clearSelection(), Value(); }},
        {"anchor", Named(u"QTextCursor_anchor"), [&] { return Int(twin.anchor()); }},
        {"setPosition", Named(u"QTextCursor_setPosition", {Int(5), I4(QTextCursor::MoveAnchor)}),
         [&] { return twin.setPosition(5), Value(); }},
        {"deleteChar", Named(u"QTextCursor_deleteChar"), [&] { return twin.deleteChar(), Value(); }},
        {"deletePreviousChar", Named(u"QTextCursor_deletePreviousChar"), [&] { return twin.deletePreviousChar(), Value(); }},
        {"insertBlock with a format", Named(u"QTextCursor_insertBlock_2", {Dispatch(&centredBox)}),
         [&] { return twin.insertBlock(centred), Value(); }},
        {"blockNumber", Named(u"QTextCursor_blockNumber"), [&] { return Int(twin.blockNumber()); }},
        {"columnNumber", Named(u"QTextCursor_columnNumber"), [&] { return Int(twin.columnNumber()); }},
        {"atBlockStart", Named(u"QTextCursor_atBlockStart"), [&] { return I4(twin.atBlockStart()); }},
        {"block", Shown<QTextBlock>(Named(u"QTextCursor_block"), &QTextBlock::text), [&] { return Text(twin.block().text()); }},
        {"blockFormat", Shown<QTextBlockFormat>(Named(u"QTextCursor_blockFormat"), [](const QTextBlockFormat& f) { return QString::number(f.alignment()); }),
         [&] { return Text(QString::number(twin.blockFormat().alignment())); }},
        {"insertText with a format", Named(u"QTextCursor_insertText", {Dispatch(&moreBox), Dispatch(&boldBox)}),
         [&] { return twin.insertText(more, bold), Value(); }},
        {"insertHtml", Named(u"QTextCursor_insertHtml", {Dispatch(&htmlBox)}), [&] { return twin.insertHtml(html), Value(); }},
        {"insertFragment", Named(u"QTextCursor_insertFragment", {Dispatch(&pieceBox)}), [&] { return twin.insertFragment(piece), Value(); }},
        // Outside any list or table: null pointers, boxed.
        {"currentList outside", Shown<QTextList>(Named(u"QTextCursor_currentList"), Items), [&] { return ShownDirect<QTextList>(twin.currentList(), Items); }},
        {"currentTable outside", Shown<QTextTable>(Named(u"QTextCursor_currentTable"), Cells), [&] { return ShownDirect<QTextTable>(twin.currentTable(), Cells); }},
        {"insertList", Shown<QTextList>(Named(u"QTextCursor_insertList_2", {I4(QTextListFormat::ListSquare)}), Items),
         [&] { return Text(Items(*twin.insertList(QTextListFormat::ListSquare))); }},
        {"insertText in the list", Named(u"QTextCursor_insertText_2", {Dispatch(&moreBox)}), [&] { return twin.insertText(more), Value(); }},
        {"createList", Shown<QTextList>(Named(u"QTextCursor_createList_2", {I4(QTextListFormat::ListDisc)}), Items),
         [&] { return Text(Items(*twin.createList(QTextListFormat::ListDisc))); }},
        {"currentList", Shown<QTextList>(Named(u"QTextCursor_currentList"), Items), [&] { return ShownDirect<QTextList>(twin.currentList(), Items); }},
        {"insertBlock", Named(u"QTextCursor_insertBlock_3"), [&] { return twin.insertBlock(), Value(); }},
        {"insertTable", Shown<QTextTable>(Named(u"QTextCursor_insertTable_2", {Int(2), Int(3)}), Cells),
         [&] { return Text(Cells(*twin.insertTable(2, 3))); }},
        {"currentTable", Shown<QTextTable>(Named(u"QTextCursor_currentTable"), Cells), [&] { return ShownDirect<QTextTable>(twin.currentTable(), Cells); }},
        {"currentFrame in a table", Shown<QTextFrame>(Named(u"QTextCursor_currentFrame"), Span), [&] { return ShownDirect<QTextFrame>(twin.currentFrame(), Span); }},
        {"movePosition to the end", move(QTextCursor::End, QTextCursor::MoveAnchor, 1), [&] { return I4(twin.movePosition(QTextCursor::End)); }},
        {"insertFrame", Shown<QTextFrame>(Named(u"QTextCursor_insertFrame", {Dispatch(&framedBox)}), Span),
         [&] { return Text(Span(*twin.insertFrame(framed))); }},
        {"select the document", Named(u"QTextCursor_select", {I4(QTextCursor::Document)}), [&] { return twin.select(QTextCursor::Document), Value(); }},
        {"hasComplexSelection", Named(u"QTextCursor_hasComplexSelection"), [&] { return I4(twin.hasComplexSelection()); }},
        {"position", Named(u"QTextCursor_position"), [&] { return Int(twin.position()); }},
        {"removeSelectedText", Named(u"QTextCursor_removeSelectedText"), [&] { return twin.removeSelectedText(), Value(); }},
        {"isNull", Named(u"QTextCursor_isNull"), [&] { return I4(twin.isNull()); }},
    };
    // After each row, both the documents and the two cursors' places must agree. Because Place
    // includes the anchor, the selection must match and not only the position.
    Compare(wrapper, rows, [&](const char* what) {
        Same()(what);
        EXPECT_EQ(Place(cursor), Place(twin)) << what;
    });
}

// A cursor the host is given is a copy; comparisons, assignment and edit blocks behave as on the twin.
TEST_F(RichTextMembers, CursorCopiesComparisonsAndEditBlocks)
{
    // The wrapped cursor stays at 0, while `other` sits at 4, the start of "two". The comparisons
    // below depend on that order.
    document.setPlainText("one two three");
    QTextCursor cursor(&document), other(&document);
    other.setPosition(4);
    auto wrapper = Wrap(Create_wrp_QTextCursor, &cursor, &manager);
    FakeBox otherBox(&other);
    // The cursor at 0 against `other` at 4 gives less-than true and equality false. isCopyOf is
    // false because the two cursors were built separately, even though they are on one document.
    struct {
        const char16_t* member;
        bool expected;
    } compares[] = {{u"QTextCursor_operator_LESS", true},          {u"QTextCursor_operator_LESS_ASSIGMENT", true},
                    {u"QTextCursor_operator_GREATER", false},      {u"QTextCursor_operator_GREATER_ASSIGMENT", false},
                    {u"QTextCursor_operator_EQUAL", false},        {u"QTextCursor_operator_NOTEQUAL", true},
                    {u"QTextCursor_isCopyOf", false}};
    // Each comparison returns I4 1 or 0, and a failure is labelled with the member's name.
    for (auto& c : compares)
        EXPECT_EQ(Call(wrapper, c.member, {Dispatch(&otherBox)}).result, I4(c.expected)) << Utf8(c.member);

    // Assignment moves the wrapped cursor to 4. The result boxes a cursor that is read back just
    // below.
    Answer assigned = Call(wrapper, u"QTextCursor_operator_ASSIGMENT", {Dispatch(&otherBox)});
    ASSERT_EQ(assigned.member, S_OK);
    EXPECT_EQ(cursor.position(), 4);
    // The returned cursor is boxed again and passed back. isCopyOf then answers 1 for it against
    // the wrapped cursor.
    FakeBox copyBox(Unbox<QTextCursor>(assigned.result));
    EXPECT_EQ(Call(wrapper, u"QTextCursor_isCopyOf", {Dispatch(&copyBox)}).result, I4(1));

    // No table in the selection: all four numbers become -1.
    INT cells[4] = {7, 7, 7, 7};
    EXPECT_EQ(Call(wrapper, u"QTextCursor_selectedTableCells",
                   {ByRef(VT_INT, &cells[0]), ByRef(VT_INT, &cells[1]), ByRef(VT_INT, &cells[2]), ByRef(VT_INT, &cells[3])})
                  .member, S_OK);
    EXPECT_EQ(std::vector<INT>(cells, cells + 4), std::vector<INT>(4, -1));

    // One edit block is one undo step.
    QString word("x");
    FakeBox wordBox(&word);
    // A second wrapper over the same document gives access to undo. A single undo then restores
    // the whole three-insert edit block.
    auto documentWrapper = Wrap(Create_wrp_QTextDocument, &document, &manager);
    EXPECT_EQ(Call(wrapper, u"QTextCursor_beginEditBlock").member, S_OK);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Call(wrapper, u"QTextCursor_insertText_2", {Dispatch(&wordBox)}).member, S_OK);
    EXPECT_EQ(Call(wrapper, u"QTextCursor_endEditBlock").member, S_OK);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("one xxxtwo three"));
    EXPECT_EQ(Call(documentWrapper, u"QTextDocument_undo_2").member, S_OK);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("one two three"));
}

TEST_F(RichTextMembers, DocumentMatchesTheTwin)
{
    // The rows share state on both sides. `document` starts empty, and each later row reads what
    // earlier rows set.
    auto wrapper = Wrap(Create_wrp_QTextDocument, &document, &manager);
    // In `plain`, "alpha beta" covers 0 to 9, the break is at 10, "gamma" covers 11 to 15 and the
    // second "alpha" covers 17 to 21. A forward find from 0 reads "0-5". A backward find from 22
    // reads "17-22". The pattern matches "gamma" from 0 or 3, reading "11-16". A search for
    // missing text reads "null cursor". findBlock(12) gives "gamma alpha".
    QString plain("alpha beta\ngamma alpha"), html("<p>one <b>two</b></p><p>three</p>"), word("alpha"), missing("omega"),
        title("A title");
    // Each side searches from a cursor on its own document, since `from` lives in `document` and
    // `twinFrom` lives in `twinDocument`.
    QTextCursor from(&document), twinFrom(&twinDocument);
    // The flags are boxed as objects too. `none` has no flags set, so the search goes forward and
    // ignores case.
    QTextDocument::FindFlags backward(QTextDocument::FindBackward), none;
    QByteArray encoding("utf-8");
    QRegExp pattern("g[a-z]+a");
    FakeBox plainBox(&plain), htmlBox(&html), wordBox(&word), missingBox(&missing), titleBox(&title), fromBox(&from),
        backwardBox(&backward), noneBox(&none), encodingBox(&encoding), patternBox(&pattern);
    // A found cursor belongs to its own document, so it is compared by its anchor and position.
    auto found = [](Call_ call) { return Shown<QTextCursor>(call, Place); };
    std::vector<Row> rows = {
        {"isEmpty of a new document", Named(u"QTextDocument_isEmpty"), [&] { return I4(twinDocument.isEmpty()); }},
        {"setPlainText", Named(u"QTextDocument_setPlainText", {Dispatch(&plainBox)}), [&] { return twinDocument.setPlainText(plain), Value(); }},
        {"toPlainText", Boxed<QString>(Named(u"QTextDocument_toPlainText")), [&] { return Text(twinDocument.toPlainText()); }},
        {"blockCount", Named(u"QTextDocument_blockCount"), [&] { return Int(twinDocument.blockCount()); }},
        {"find forward", found(Named(u"QTextDocument_find", {Dispatch(&wordBox), Dispatch(&fromBox), Dispatch(&noneBox)})),
         [&] { return Text(Place(twinDocument.find(word, twinFrom, none))); }},
        {"find from a position backward", found(Named(u"QTextDocument_find_4", {Dispatch(&wordBox), Int(22), Dispatch(&backwardBox)})),
         [&] { return Text(Place(twinDocument.find(word, 22, backward))); }},
        {"find of a pattern", found(Named(u"QTextDocument_find_2", {Dispatch(&patternBox), Dispatch(&fromBox), Dispatch(&noneBox)})),
         [&] { return Text(Place(twinDocument.find(pattern, twinFrom, none))); }},
        {"find of a pattern from a position", found(Named(u"QTextDocument_find_3", {Dispatch(&patternBox), Int(3), Dispatch(&noneBox)})),
         [&] { return Text(Place(twinDocument.find(pattern, 3, none))); }},
        {"find of missing text", found(Named(u"QTextDocument_find", {Dispatch(&missingBox), Dispatch(&fromBox), Dispatch(&noneBox)})),
         [&] { return Text(Place(twinDocument.find(missing, twinFrom, none))); }},
        {"findBlock", Shown<QTextBlock>(Named(u"QTextDocument_findBlock", {Int(12)}), &QTextBlock::text),
         [&] { return Text(twinDocument.findBlock(12).text()); }},
        {"findBlock past the end", Shown<QTextBlock>(Named(u"QTextDocument_findBlock", {Int(500)}), [](const QTextBlock& b) { return QString::number(b.isValid()); }),
         [&] { return Text(QString::number(twinDocument.findBlock(500).isValid())); }},
        {"begin", Shown<QTextBlock>(Named(u"QTextDocument_begin"), &QTextBlock::text), [&] { return Text(twinDocument.begin().text()); }},
        {"end", Shown<QTextBlock>(Named(u"QTextDocument_end"), [](const QTextBlock& b) { return QString::number(b.isValid()); }),
         [&] { return Text(QString::number(twinDocument.end().isValid())); }},
        {"setHtml", Named(u"QTextDocument_setHtml", {Dispatch(&htmlBox)}), [&] { return twinDocument.setHtml(html), Value(); }},
        {"toHtml", Boxed<QString>(Named(u"QTextDocument_toHtml", {Dispatch(&encodingBox)})), [&] { return Text(twinDocument.toHtml(encoding)); }},
        {"rootFrame", Shown<QTextFrame>(Named(u"QTextDocument_rootFrame"), Span), [&] { return Text(Span(*twinDocument.rootFrame())); }},
        {"frameAt", Shown<QTextFrame>(Named(u"QTextDocument_frameAt", {Int(2)}), Span), [&] { return ShownDirect<QTextFrame>(twinDocument.frameAt(2), Span); }},
        // An index outside the document's objects is refused (Qt would read past its table of them).
        {"object of the root frame", Shown<QTextFrame>(Named(u"QTextDocument_object", {Int(twinDocument.rootFrame()->objectIndex())}), Span),
         [&] { return ShownDirect<QTextFrame>(qobject_cast<QTextFrame*>(twinDocument.object(twinDocument.rootFrame()->objectIndex())), Span); }},
        {"isModified", Named(u"QTextDocument_isModified"), [&] { return I4(twinDocument.isModified()); }},
        {"setModified", Named(u"QTextDocument_setModified", {I4(0)}), [&] { return twinDocument.setModified(false), Value(); }},
        {"isUndoAvailable", Named(u"QTextDocument_isUndoAvailable"), [&] { return I4(twinDocument.isUndoAvailable()); }},
        {"setMetaInformation", Named(u"QTextDocument_setMetaInformation", {I4(QTextDocument::DocumentTitle), Dispatch(&titleBox)}),
         [&] { return twinDocument.setMetaInformation(QTextDocument::DocumentTitle, title), Value(); }},
        {"metaInformation", Boxed<QString>(Named(u"QTextDocument_metaInformation", {I4(QTextDocument::DocumentTitle)})),
         [&] { return Text(twinDocument.metaInformation(QTextDocument::DocumentTitle)); }},
        {"setTextWidth", Named(u"QTextDocument_setTextWidth", {R8(200)}), [&] { return twinDocument.setTextWidth(200), Value(); }},
        {"textWidth", Named(u"QTextDocument_textWidth"), [&] { return R8(twinDocument.textWidth()); }},
        {"idealWidth", Named(u"QTextDocument_idealWidth"), [&] { return R8(twinDocument.idealWidth()); }},
        {"size", Boxed<QSizeF>(Named(u"QTextDocument_size")), [&] { return Text(twinDocument.size()); }},
        {"pageCount", Named(u"QTextDocument_pageCount"), [&] { return Int(twinDocument.pageCount()); }},
        {"setMaximumBlockCount", Named(u"QTextDocument_setMaximumBlockCount", {Int(1)}), [&] { return twinDocument.setMaximumBlockCount(1), Value(); }},
        {"maximumBlockCount", Named(u"QTextDocument_maximumBlockCount"), [&] { return Int(twinDocument.maximumBlockCount()); }},
        {"blockCount after the limit", Named(u"QTextDocument_blockCount"), [&] { return Int(twinDocument.blockCount()); }},
        {"setUndoRedoEnabled", Named(u"QTextDocument_setUndoRedoEnabled", {I4(0)}), [&] { return twinDocument.setUndoRedoEnabled(false), Value(); }},
        {"isUndoRedoEnabled", Named(u"QTextDocument_isUndoRedoEnabled"), [&] { return I4(twinDocument.isUndoRedoEnabled()); }},
        {"clear", Named(u"QTextDocument_clear"), [&] { return twinDocument.clear(), Value(); }},
        {"isEmpty after clear", Named(u"QTextDocument_isEmpty"), [&] { return I4(twinDocument.isEmpty()); }},
        {"qt_metacast of a base", Address(Named(u"QTextDocument_qt_metacast", {ByRef(VT_UI1, const_cast<char*>("QObject"))})),
         [&] { return Raw(static_cast<QObject*>(&document)); }},
        {"qt_metacast of another class", Address(Named(u"QTextDocument_qt_metacast", {ByRef(VT_UI1, const_cast<char*>("QWidget"))})),
         [&] { return Raw(nullptr); }},
    };
    // After setMaximumBlockCount(1), the following row checks that both documents trimmed to the
    // same block count. Same() also compares their HTML after each row.
    Compare(wrapper, rows, Same());

    // Static members answer on a wrapper of no document.
    auto noDocument = Wrap(Create_wrp_QTextDocumentFragment, nullptr, &manager);
    // The fragment made through the wrapper is compared by its plain text with what was boxed in.
    EXPECT_EQ(Shown<QTextDocumentFragment>(Named(u"QTextDocumentFragment_fromPlainText", {Dispatch(&plainBox)}),
                                           &QTextDocumentFragment::toPlainText)(noDocument).result, Text(plain));
    // For fromHtml, the expected text is taken from Qt's own conversion of the same HTML.
    EXPECT_EQ(Shown<QTextDocumentFragment>(Named(u"QTextDocumentFragment_fromHtml", {Dispatch(&htmlBox)}),
                                           &QTextDocumentFragment::toPlainText)(noDocument).result,
              Text(QTextDocumentFragment::fromHtml(html).toPlainText()));
}

// Blocks, their fragments, the table and the list of one document against those of its twin.
TEST_F(RichTextMembers, BlocksFragmentsTablesAndListsMatchTheTwin)
{
    // Both documents are filled alike, so every position below means the same place in each.
    Fill(document);
    Fill(twinDocument);
    // Position 8 lies in the paragraph from 6 to 20, "plain bold tail". Position 10 lies in the
    // same paragraph, so the comparison rows with `sameParagraph` expect equal. `first` is the
    // "Title" block, which comes before this paragraph.
    QTextBlock block = document.findBlock(8), twinBlock = twinDocument.findBlock(8);
    // The wrapper holds a block value. Changes made through it, such as the user state, are stored
    // in the document rather than in the value.
    auto blocks = Wrap(Create_wrp_QTextBlock, &block, &manager);
    QTextBlock sameParagraph = document.findBlock(10), first = document.begin();
    FakeBox sameBox(&sameParagraph), firstBox(&first);
    std::vector<Row> blockRows = {
        {"text", Boxed<QString>(Named(u"QTextBlock_text")), [&] { return Text(twinBlock.text()); }},
        {"position", Named(u"QTextBlock_position"), [&] { return Int(twinBlock.position()); }},
        {"length", Named(u"QTextBlock_length"), [&] { return Int(twinBlock.length()); }},
        {"contains", Named(u"QTextBlock_contains", {Int(8)}), [&] { return I4(twinBlock.contains(8)); }},
        {"isValid", Named(u"QTextBlock_isValid"), [&] { return I4(twinBlock.isValid()); }},
        {"blockFormatIndex", Named(u"QTextBlock_blockFormatIndex"), [&] { return Int(twinBlock.blockFormatIndex()); }},
        {"charFormatIndex", Named(u"QTextBlock_charFormatIndex"), [&] { return Int(twinBlock.charFormatIndex()); }},
        {"next", Shown<QTextBlock>(Named(u"QTextBlock_next"), &QTextBlock::text), [&] { return Text(twinBlock.next().text()); }},
        {"previous", Shown<QTextBlock>(Named(u"QTextBlock_previous"), &QTextBlock::text), [&] { return Text(twinBlock.previous().text()); }},
        {"textList of a paragraph", Shown<QTextList>(Named(u"QTextBlock_textList"), Items), [&] { return ShownDirect<QTextList>(twinBlock.textList(), Items); }},
        {"setUserState", Named(u"QTextBlock_setUserState", {Int(42)}), [&] { return twinBlock.setUserState(42), Value(); }},
        {"userState", Named(u"QTextBlock_userState"), [&] { return Int(twinBlock.userState()); }},
        {"operator== of the same paragraph", Named(u"QTextBlock_operator_EQUAL", {Dispatch(&sameBox)}), [&] { return I4(1); }},
        {"operator!= of the same paragraph", Named(u"QTextBlock_operator_NOTEQUAL", {Dispatch(&sameBox)}), [&] { return I4(0); }},
        {"operator< against the first", Named(u"QTextBlock_operator_LESS", {Dispatch(&firstBox)}), [&] { return I4(twinBlock < twinDocument.begin()); }},
        {"document", Pointee(Named(u"QTextBlock_document")), [&] { return Raw(&document); }},
    };
    // User state does not appear in the HTML, so no Same() check runs here. A fresh lookup of the
    // block just below shows that the value set through the wrapper reached the document.
    Compare(blocks, blockRows);
    EXPECT_EQ(document.findBlock(8).userState(), 42);

    // The bold word is the block's second fragment.
    QTextFragment fragment = (++block.begin()).fragment(), twinFragment = (++twinBlock.begin()).fragment();
    auto fragments = Wrap(Create_wrp_QTextFragment, &fragment, &manager);
    std::vector<Row> fragmentRows = {
        {"text", Boxed<QString>(Named(u"QTextFragment_text")), [&] { return Text(twinFragment.text()); }},
        {"position", Named(u"QTextFragment_position"), [&] { return Int(twinFragment.position()); }},
        {"length", Named(u"QTextFragment_length"), [&] { return Int(twinFragment.length()); }},
        {"contains", Named(u"QTextFragment_contains", {Int(14)}), [&] { return I4(twinFragment.contains(14)); }},
        {"charFormatIndex", Named(u"QTextFragment_charFormatIndex"), [&] { return Int(twinFragment.charFormatIndex()); }},
        {"charFormat", Shown<QTextCharFormat>(Named(u"QTextFragment_charFormat"), [](const QTextCharFormat& f) { return QString::number(f.fontWeight()); }),
         [&] { return Text(QString::number(twinFragment.charFormat().fontWeight())); }},
        {"isValid", Named(u"QTextFragment_isValid"), [&] { return I4(twinFragment.isValid()); }},
    };
    Compare(fragments, fragmentRows);

    // Position 24 lies in "first", which covers 22 to 26, so this block belongs to the decimal
    // list.
    QTextList* list = document.findBlock(24).textList();
    QTextList* twinList = twinDocument.findBlock(24).textList();
    // The rows below dereference both lists, so the test stops here if either block has none.
    ASSERT_TRUE(list && twinList);
    auto lists = Wrap(Create_wrp_QTextList, list, &manager);
    // item(1) is "second" and item(0) is "first". They are boxed for itemNumber, itemText, add and
    // remove.
    QTextBlock item = list->item(1), twinItem = twinList->item(1);
    QTextBlock firstItem = list->item(0), twinFirstItem = twinList->item(0);
    FakeBox itemBox(&item), firstItemBox(&firstItem);
    // The count goes from 2 to 1 after removeItem(0), back to 2 after add re-adds "first", and to
    // 1 after remove drops "second". item(5) lies past the end and reads as invalid.
    std::vector<Row> listRows = {
        {"count", Named(u"QTextList_count"), [&] { return Int(twinList->count()); }},
        {"item", Shown<QTextBlock>(Named(u"QTextList_item", {Int(0)}), &QTextBlock::text), [&] { return Text(twinList->item(0).text()); }},
        {"item outside", Shown<QTextBlock>(Named(u"QTextList_item", {Int(5)}), [](const QTextBlock& b) { return QString::number(b.isValid()); }),
         [&] { return Text(QString::number(twinList->item(5).isValid())); }},
        {"itemNumber", Named(u"QTextList_itemNumber", {Dispatch(&itemBox)}), [&] { return Int(twinList->itemNumber(twinItem)); }},
        {"itemText", Boxed<QString>(Named(u"QTextList_itemText", {Dispatch(&itemBox)})), [&] { return Text(twinList->itemText(twinItem)); }},
        {"removeItem", Named(u"QTextList_removeItem", {Int(0)}), [&] { return twinList->removeItem(0), Value(); }},
        {"isEmpty", Named(u"QTextList_isEmpty"), [&] { return I4(twinList->isEmpty()); }},
        {"add", Named(u"QTextList_add", {Dispatch(&firstItemBox)}), [&] { return twinList->add(twinFirstItem), Value(); }},
        {"remove", Named(u"QTextList_remove", {Dispatch(&itemBox)}), [&] { return twinList->remove(twinItem), Value(); }},
        {"count after", Named(u"QTextList_count"), [&] { return Int(twinList->count()); }},
    };
    Compare(lists, listRows, Same());

    // The table is the root frame's first child frame. value(0) gives null when there is none, and
    // the cast gives null for a frame that is not a table.
    auto tableOf = [](QTextDocument& d) { return qobject_cast<QTextTable*>(d.rootFrame()->childFrames().value(0)); };
    QTextTable* table = tableOf(document);
    QTextTable* twinTable = tableOf(twinDocument);
    ASSERT_TRUE(table && twinTable);
    auto tables = Wrap(Create_wrp_QTextTable, table, &manager);
    // The cursor sits at the start of cell 1,0. rowStart and rowEnd answer for row 1, and cellAt
    // by cursor answers that cell.
    QTextCursor inCell = table->cellAt(1, 0).firstCursorPosition(), twinInCell = twinTable->cellAt(1, 0).firstCursorPosition();
    FakeBox inCellBox(&inCell);
    // The table starts at 2x3, so cellAt(2,0) is invalid. insertRows(1, 2) makes 4 rows, and
    // insertColumns(0, 1) makes 4 columns. After mergeCells, cell 1,1 reports the 2x2 span from
    // 0,0, and splitCell reduces it to 1x2. removeRows and removeColumns leave 3x3, and resize
    // gives 4x2, so the format reports 2 columns.
    std::vector<Row> tableRows = {
        {"rows", Named(u"QTextTable_rows"), [&] { return Int(twinTable->rows()); }},
        {"columns", Named(u"QTextTable_columns"), [&] { return Int(twinTable->columns()); }},
        {"cellAt", Shown<QTextTableCell>(Named(u"QTextTable_cellAt", {Int(1), Int(2)}), Cell), [&] { return Text(Cell(twinTable->cellAt(1, 2))); }},
        {"cellAt outside", Shown<QTextTableCell>(Named(u"QTextTable_cellAt", {Int(2), Int(0)}), Cell), [&] { return Text(Cell(twinTable->cellAt(2, 0))); }},
        {"cellAt a position", Shown<QTextTableCell>(Named(u"QTextTable_cellAt_2", {Int(twinTable->firstPosition() + 2)}), Cell),
         [&] { return Text(Cell(twinTable->cellAt(twinTable->firstPosition() + 2))); }},
        {"cellAt a cursor", Shown<QTextTableCell>(Named(u"QTextTable_cellAt_3", {Dispatch(&inCellBox)}), Cell), [&] { return Text(Cell(twinTable->cellAt(twinInCell))); }},
        {"rowStart", Shown<QTextCursor>(Named(u"QTextTable_rowStart", {Dispatch(&inCellBox)}), Place), [&] { return Text(Place(twinTable->rowStart(twinInCell))); }},
        {"rowEnd", Shown<QTextCursor>(Named(u"QTextTable_rowEnd", {Dispatch(&inCellBox)}), Place), [&] { return Text(Place(twinTable->rowEnd(twinInCell))); }},
        {"insertRows", Named(u"QTextTable_insertRows", {Int(1), Int(2)}), [&] { return twinTable->insertRows(1, 2), Value(); }},
        {"insertColumns", Named(u"QTextTable_insertColumns", {Int(0), Int(1)}), [&] { return twinTable->insertColumns(0, 1), Value(); }},
        {"mergeCells", Named(u"QTextTable_mergeCells", {Int(0), Int(0), Int(2), Int(2)}), [&] { return twinTable->mergeCells(0, 0, 2, 2), Value(); }},
        {"merged cell", Shown<QTextTableCell>(Named(u"QTextTable_cellAt", {Int(1), Int(1)}), Cell), [&] { return Text(Cell(twinTable->cellAt(1, 1))); }},
        {"splitCell", Named(u"QTextTable_splitCell", {Int(0), Int(0), Int(1), Int(2)}), [&] { return twinTable->splitCell(0, 0, 1, 2), Value(); }},
        {"removeRows", Named(u"QTextTable_removeRows", {Int(0), Int(1)}), [&] { return twinTable->removeRows(0, 1), Value(); }},
        {"removeColumns", Named(u"QTextTable_removeColumns", {Int(3), Int(1)}), [&] { return twinTable->removeColumns(3, 1), Value(); }},
        {"resize", Named(u"QTextTable_resize", {Int(4), Int(2)}), [&] { return twinTable->resize(4, 2), Value(); }},
        {"format", Shown<QTextTableFormat>(Named(u"QTextTable_format"), [](const QTextTableFormat& f) { return QString::number(f.columns()); }),
         [&] { return Text(QString::number(twinTable->format().columns())); }},
    };
    Compare(tables, tableRows, Same());
    // The table is a frame: the frame wrapper over it answers the frame's members.
    auto tableFrame = Wrap(Create_wrp_QTextFrame, table, &manager);
    EXPECT_EQ(Call(tableFrame, u"QTextFrame_firstPosition").result, Int(twinTable->firstPosition()));
    EXPECT_EQ(Call(tableFrame, u"QTextFrame_lastPosition").result, Int(twinTable->lastPosition()));
    // The parent is compared by address because it is the root frame of the wrapped document
    // itself, not of the twin.
    EXPECT_EQ(Pointee(Named(u"QTextFrame_parentFrame"))(tableFrame).result, Raw(document.rootFrame()));
    EXPECT_EQ(Shown<QTextCursor>(Named(u"QTextFrame_firstCursorPosition"), Place)(tableFrame).result,
              Text(Place(twinTable->firstCursorPosition())));

    // Cells boxed for one place compare equal; the root frame has no parent.
    QTextTableCell cell = table->cellAt(0, 1), sameCell = table->cellAt(0, 1);
    auto cells = Wrap(Create_wrp_QTextTableCell, &cell, &manager);
    FakeBox sameCellBox(&sameCell);
    EXPECT_EQ(Call(cells, u"QTextTableCell_operator_EQUAL", {Dispatch(&sameCellBox)}).result, I4(1));
    EXPECT_EQ(Call(cells, u"QTextTableCell_operator_NOTEQUAL", {Dispatch(&sameCellBox)}).result, I4(0));
    EXPECT_EQ(Call(cells, u"QTextTableCell_row").result, Int(0));
    EXPECT_EQ(Call(cells, u"QTextTableCell_column").result, Int(1));
    EXPECT_EQ(Call(cells, u"QTextTableCell_firstPosition").result, Int(sameCell.firstPosition()));
    // The root frame has no parent, so parentFrame reads as a null pointer.
    auto root = Wrap(Create_wrp_QTextFrame, document.rootFrame(), &manager);
    EXPECT_EQ(Pointee(Named(u"QTextFrame_parentFrame"))(root).result, Raw(nullptr));
    // The documents have matched after every table row, so the twin's root frame gives the
    // expected last position.
    EXPECT_EQ(Call(root, u"QTextFrame_lastPosition").result, Int(twinDocument.rootFrame()->lastPosition()));
}

}  // namespace
