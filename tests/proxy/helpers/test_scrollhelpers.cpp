// The scroll area and text edit helpers through the loaded library, from the host's thread: a shown
// text edit whose text needs the vertical bar but not the horizontal one.
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

#include "support/helper_test.h"

namespace test_scrollhelpers {

// Shared by every test in the suite. It is made and shown on the GUI thread in SetUpTestSuite and
// deleted there in TearDownTestSuite. TextAndSelection puts the hundred lines back at its end, so
// the edit again has a vertical range for the tests that scroll it.
QTextEdit* g_edit = nullptr;

QString ManyLines()
{
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

class ScrollHelpers : public testing::Test {
protected:
    // Qt widgets must be made on the GUI thread, so the edit is built inside CallOnGuiThread,
    // which hands the pointer back to the test thread. The edit is shown because
    // ActionsThatCouldNotRunFail expects the helpers to fail on an edit that was never shown.
    static void SetUpTestSuite()
    {
        g_edit = CallOnGuiThread([] {
            auto* edit = new QTextEdit;
            edit->setPlainText(ManyLines());
            edit->resize(300, 200);
            edit->show();
            return edit;
        });
    }
    static void TearDownTestSuite()
    {
        RunOnGuiThread([] { delete g_edit; });
    }

    // Fetches the helper on first use and caches it in m_areas. The raw pointer stays valid while
    // the fixture's CComPtr holds it.
    IrkQtScrollAreaHelper* areas()
    {
        if (!m_areas)
            m_areas = HostHelper<IrkQtScrollAreaHelper>();
        return m_areas;
    }
    IrkQtTextEditHelper* texts()
    {
        if (!m_texts)
            m_texts = HostHelper<IrkQtTextEditHelper>();
        return m_texts;
    }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function
    // that returns a value. A failed call still yields a string to compare.
    std::string Text()
    {
        BSTR text = nullptr;
        EXPECT_EQ(texts()->GetText(g_edit, &text), S_OK);
        return TakeText(text);
    }
    std::string SelectedText()
    {
        BSTR text = nullptr;
        EXPECT_EQ(texts()->GetSelectedText(g_edit, &text), S_OK);
        return TakeText(text);
    }
    std::pair<int, int> Selection()
    {
        // -7 is no position the helper reports, so an out value it never writes shows up as a
        // mismatch.
        int start = -7, end = -7;
        EXPECT_EQ(texts()->GetSelectionStart(g_edit, &start), S_OK);
        EXPECT_EQ(texts()->GetSelectionEnd(g_edit, &end), S_OK);
        return {start, end};
    }
    // Places the anchor first, then moves with KeepAnchor. A position below the anchor therefore
    // gives a backwards selection: Select(4, 1) anchors at 4 and ends at 1.
    static void Select(int anchor, int position)
    {
        RunOnGuiThread([anchor, position] {
            QTextCursor cursor = g_edit->textCursor();
            cursor.setPosition(anchor);
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            g_edit->setTextCursor(cursor);
        });
    }

    ATL::CComPtr<IrkQtScrollAreaHelper> m_areas;
    ATL::CComPtr<IrkQtTextEditHelper> m_texts;
};

TEST_F(ScrollHelpers, ReadsEitherBar)
{
    const struct {
        VARIANT_BOOL vertical;
        VARIANT_BOOL shown;
    } rows[] = {{VARIANT_TRUE, VARIANT_TRUE}, {2, VARIANT_TRUE}, {VARIANT_FALSE, VARIANT_FALSE}};  // any non-zero is vertical
    for (const auto& row : rows) {
        // The expected bar and its bounds are read from Qt in one GUI-thread call, using the same
        // non-zero test as the helper is expected to use.
        const auto [bar, minimum, maximum] = CallOnGuiThread([&row] {
            QScrollBar* chosen = row.vertical != 0 ? g_edit->verticalScrollBar() : g_edit->horizontalScrollBar();
            return std::make_tuple(chosen, chosen->minimum(), chosen->maximum());
        });
        QScrollBar* reported = nullptr;
        int low = -7, high = -7;
        // 7 is neither VARIANT_TRUE nor VARIANT_FALSE, so an unwritten result cannot pass.
        VARIANT_BOOL visible = 7;
        EXPECT_EQ(areas()->GetScrollBar(g_edit, row.vertical, &reported), S_OK);
        EXPECT_EQ(areas()->GetMinimum(g_edit, row.vertical, &low), S_OK);
        EXPECT_EQ(areas()->GetMaximum(g_edit, row.vertical, &high), S_OK);
        EXPECT_EQ(areas()->IsBarVisible(g_edit, row.vertical, &visible), S_OK);
        EXPECT_EQ(reported, bar) << row.vertical;
        EXPECT_EQ(low, minimum) << row.vertical;
        EXPECT_EQ(high, maximum) << row.vertical;
        EXPECT_EQ(visible, row.shown) << row.vertical;
    }
}

TEST_F(ScrollHelpers, PositionsAreClampedToTheRange)
{
    int maximum = -7;
    ASSERT_EQ(areas()->GetMaximum(g_edit, VARIANT_TRUE, &maximum), S_OK);
    // Needs a maximum above 10 so the in-range row 10 differs from both ends.
    ASSERT_GT(maximum, 10);
    const struct {
        int asked;
        int expected;
    } rows[] = {{10, 10}, {maximum + 100, maximum}, {-5, 0}, {maximum, maximum}};
    for (const auto& row : rows) {
        int position = -7;
        EXPECT_EQ(areas()->SetPosition(g_edit, VARIANT_TRUE, row.asked), S_OK);
        EXPECT_EQ(areas()->GetPosition(g_edit, VARIANT_TRUE, &position), S_OK);
        EXPECT_EQ(position, row.expected) << row.asked;
        // Checks Qt's own scroll bar value as well, so a GetPosition that only echoed the
        // requested value would fail.
        EXPECT_EQ(CallOnGuiThread([] { return g_edit->verticalScrollBar()->value(); }), row.expected);
    }
}

TEST_F(ScrollHelpers, TextAndSelection)
{
    ATL::CComBSTR twoParagraphs(u"ab\ncd");
    EXPECT_EQ(texts()->SetText(g_edit, twoParagraphs), S_OK);
    EXPECT_EQ(Text(), "ab\ncd");
    // With no selection both bounds read -1, and the selected text reads as "(null)".
    EXPECT_EQ(Selection(), std::make_pair(-1, -1));
    EXPECT_EQ(SelectedText(), "(null)");

    // Across the paragraph break the selection reads with the same separator as the text.
    Select(0, 5);
    // Positions 0 to 5 cover a, b, the paragraph break, c and d.
    EXPECT_EQ(SelectedText(), "ab\ncd");
    EXPECT_EQ(Selection(), std::make_pair(0, 5));
    // Made backwards, the bounds still come start first.
    Select(4, 1);
    EXPECT_EQ(SelectedText(), "b\nc");
    // Positions 1 to 4 cover b, the break and c.
    EXPECT_EQ(Selection(), std::make_pair(1, 4));

    VARIANT_BOOL readOnly = 7;
    EXPECT_EQ(texts()->IsReadOnly(g_edit, &readOnly), S_OK);
    EXPECT_EQ(readOnly, VARIANT_FALSE);
    RunOnGuiThread([] { g_edit->setReadOnly(true); });
    EXPECT_EQ(texts()->IsReadOnly(g_edit, &readOnly), S_OK);
    EXPECT_EQ(readOnly, VARIANT_TRUE);
    // Read-only is switched back off so the SetText calls below can still change the text.
    RunOnGuiThread([] { g_edit->setReadOnly(false); });

    // A null BSTR clears the text, which then reads as "(null)".
    EXPECT_EQ(texts()->SetText(g_edit, nullptr), S_OK);  // the empty BSTR
    EXPECT_EQ(Text(), "(null)");
    // Puts the hundred lines back so the edit has a vertical range again.
    EXPECT_EQ(texts()->SetText(g_edit, ATL::CComBSTR(ManyLines().toStdU16String().c_str())), S_OK);
}

// An edit that was never shown has no window, so nothing can run on its GUI thread: the actions fail and
// the edit keeps its text and position.
TEST_F(ScrollHelpers, ActionsThatCouldNotRunFail)
{
    QTextEdit* loose = CallOnGuiThread([] {
        auto* edit = new QTextEdit;
        edit->setPlainText(QStringLiteral("kept"));
        // The range is set to 0 to 100 so that a position of 5 is reachable. The value still being
        // 0 then shows that SetPosition changed nothing.
        edit->verticalScrollBar()->setRange(0, 100);
        return edit;
    });
    ATL::CComBSTR replacement(u"replaced");
    EXPECT_EQ(texts()->SetText(loose, replacement), E_FAIL);
    EXPECT_EQ(areas()->SetPosition(loose, VARIANT_TRUE, 5), E_FAIL);
    EXPECT_TRUE(CallOnGuiThread([loose] {
        return loose->toPlainText() == QStringLiteral("kept") && loose->verticalScrollBar()->value() == 0 &&
               loose->verticalScrollBar()->maximum() == 100;
    }));
    // Deleted on the GUI thread, where it was made.
    RunOnGuiThread([loose] { delete loose; });
}

}  // namespace
