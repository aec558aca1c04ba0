// The events each kind of control reports when a person uses it: controls in a shown window, subscribed
// from the host's thread, used through QtTest on the GUI thread, with the sink's records (payloads and
// decoded extras) compared value for value.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "support/proxy_test_app.h"

#include "qtutils/controlfacts.h"
#include "oleauto.h"
#include "proxy/events/events_fixture.h"
#include "support/item_chain.h"

namespace test_controllisteners {

using Lines = std::vector<std::string>;

// ---- Buttons --------------------------------------------------------------------------------------------

TEST_F(EventsTest, CheckBoxReportsTheStateAfterEachClick)
{
    // The text matters because ClickPoint aims at the indicator-and-text rectangle. Tristate makes
    // the box move through three states before it comes back to unchecked.
    QCheckBox* box = Add<QCheckBox>([](QCheckBox* b) {
        b->setText(QStringLiteral("Tri"));
        b->setTristate(true);
    });
    ASSERT_EQ(Subscribe(box, QtEventKind_CheckBox), S_OK);
    // Three clicks, one per state, so the cycle ends where it began. Each click is its own
    // GUI-thread call, so the records arrive in click order.
    for (int i = 0; i < 3; ++i)
        Click(box, ClickPoint(box));
    // Unchecked, then partial (host code 2), checked (1), unchecked (0).
    EXPECT_EQ(Describe(Events()), (Lines{"CheckBoxClicked VT_I4(2)", "CheckBoxClicked VT_I4(1)",
                                         "CheckBoxClicked VT_I4(0)"}));
    // Events returns the sink's records by value, so this loop checks one fixed list even if more
    // records arrive later.
    const std::vector<EventRecord> events = Events();
    for (const EventRecord& event : events) {
        // The record's object is the subscribed widget pointer itself, not a wrapper.
        EXPECT_EQ(event.object, box);
        EXPECT_EQ(event.kind, QtEventKind_CheckBox);
        // A check box click carries its state only in the payload; no extra is decoded.
        EXPECT_EQ(event.decoded.form, EventExtra::Form::Null);
        // The record is made on the GUI thread where the click ran, not on the host thread that
        // subscribed. GuiThreadId caches that thread's id on its first call.
        EXPECT_EQ(event.threadId, GuiThreadId());
    }
}

// Only a checkable tool button reports. An uncheckable check box and a plain tool button are
// subscribed too, to show that their clicks add nothing.
TEST_F(EventsTest, ButtonsThatCannotBeCheckedReportNothing)
{
    // With setCheckable(false) a click on the box does not toggle it, so there is no state to
    // report.
    QCheckBox* box = Add<QCheckBox>([](QCheckBox* b) { b->setCheckable(false); });
    QToolButton* plain = Add<QToolButton>();
    QToolButton* toggle = Add<QToolButton>([](QToolButton* b) { b->setCheckable(true); });
    ASSERT_EQ(Subscribe(box, QtEventKind_CheckBox), S_OK);
    ASSERT_EQ(Subscribe(plain, QtEventKind_ToolButton), S_OK);
    ASSERT_EQ(Subscribe(toggle, QtEventKind_ToolButton), S_OK);
    // ClickPoint targets the indicator, so the click reaches the box even though nothing toggles.
    Click(box, ClickPoint(box));
    Click(plain);
    // The first click checks the button (VARIANT_BOOL true, -1); the second unchecks it (0). The
    // two expected records follow that order.
    Click(toggle);
    Click(toggle);
    EXPECT_EQ(Describe(Events()), (Lines{"ToolButtonClicked VT_BOOL(-1)", "ToolButtonClicked VT_BOOL(0)"}));
    // Every record must come from toggle, which proves the box and the plain button gave none.
    for (const EventRecord& event : Events())
        EXPECT_EQ(event.object, toggle);
}

// ---- Item views -----------------------------------------------------------------------------------------

// The middle of a header section in the header's view-port coordinates.
QPoint SectionCenter(QHeaderView* header, int section)
{
    // sectionViewportPosition already allows for scrolling. Adding half the section size gives the
    // middle along the header's axis, and the other coordinate is half the header's thickness. For
    // example, a section at 100 that is 60 wide has its middle at 130.
    return CallOnGuiThread([=] {
        const int middle = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        return header->orientation() == Qt::Horizontal ? QPoint(middle, header->height() / 2)
                                                       : QPoint(header->width() / 2, middle);
    });
}

TEST_F(EventsTest, ListItemClickAndDoubleClick)
{
    // Rows 1 and 2 share the caption "same", so a click on row 2 cannot name it by text.
    QListWidget* list = Add<QListWidget>([](QListWidget* l) {
        l->addItems({QStringLiteral("alpha"), QStringLiteral("same"), QStringLiteral("same")});
    });
    ASSERT_EQ(Subscribe(list, QtEventKind_ListWidget), S_OK);
    // Item rectangles are in viewport coordinates, which is why the clicks go to list->viewport()
    // and not to the list.
    const QPoint alpha = CallOnGuiThread([list] { return list->visualItemRect(list->item(0)).center(); });
    const QPoint second = CallOnGuiThread([list] { return list->visualItemRect(list->item(2)).center(); });
    Click(list->viewport(), alpha);
    // DoubleClick sends a click, a double click and a release. The leading click records its own
    // ordinary event, so only the first and last records are checked.
    DoubleClick(list->viewport(), second);

    const std::vector<EventRecord> events = Events();
    // The number of records between the first and the last is not pinned; only that some exist.
    ASSERT_FALSE(events.empty());
    // The braces wrap a single record in a vector so that Describe can take it.
    EXPECT_EQ(Describe({events.front()}), (Lines{"ListItemClicked VT_BSTR(\"alpha\")"}));
    EXPECT_EQ(events.front().decoded.form, EventExtra::Form::Null);
    // A double click is a click first; its own event passes the value 1. A shared caption gives the row.
    EXPECT_EQ(Describe({events.back()}), (Lines{"ListItemClicked VT_I4(2)"}));
    // The raw extra is the double-click marker, and it decodes to the DoubleClickValue form.
    EXPECT_EQ(events.back().extra, QtEventExtra_DoubleClick);
    EXPECT_EQ(events.back().decoded.form, EventExtra::Form::DoubleClickValue);
}

// Only a text that no other row shows names the row: an empty text, an item without text and an item
// whose display value is a number give the row.
TEST_F(EventsTest, ListItemsWithoutAUniqueTextAreNamedByRow)
{
    // There are four rows: a unique text, an empty string, an item with no data at all, and one
    // whose DisplayRole is the integer 7.
    QListWidget* list = Add<QListWidget>([](QListWidget* l) {
        l->addItem(QStringLiteral("alpha"));
        l->addItem(QString());
        // A bare QListWidgetItem added to the list has no text set.
        new QListWidgetItem(l);
        (new QListWidgetItem(l))->setData(Qt::DisplayRole, 7);
    });
    ASSERT_EQ(Subscribe(list, QtEventKind_ListWidget), S_OK);
    // Each click goes to the centre of its own row. Rows 1 to 3 are expected to give their row
    // index as VT_I4.
    for (int row = 0; row < 4; ++row)
        Click(list->viewport(),
              CallOnGuiThread([list, row] { return list->visualItemRect(list->item(row)).center(); }));
    EXPECT_EQ(Describe(Events()), (Lines{"ListItemClicked VT_BSTR(\"alpha\")", "ListItemClicked VT_I4(1)",
                                         "ListItemClicked VT_I4(2)", "ListItemClicked VT_I4(3)"}));
}

TEST_F(EventsTest, TableCellClickCarriesTheColumnRecord)
{
    // The vertical header labels become the payload: a cell click names its row by that label.
    QTableWidget* table = Add<QTableWidget>([](QTableWidget* t) {
        t->setRowCount(2);
        t->setColumnCount(3);
        // Columns 1 and 2 share "Size", so a cell in column 2 carries its column as an index.
        t->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Size")});
        t->setVerticalHeaderLabels({QStringLiteral("first"), QStringLiteral("second")});
    });
    ASSERT_EQ(Subscribe(table, QtEventKind_TableWidget), S_OK);
    const auto cellCenter = [table](int row, int column) {
        return CallOnGuiThread([=] { return table->visualRect(table->model()->index(row, column)).center(); });
    };
    // Cell (1,0) is row "second" and column "Name"; both are unique, so both are given as text.
    Click(table->viewport(), cellCenter(1, 0));
    // Cell (0,2) is row "first" in a column whose caption "Size" is shared.
    DoubleClick(table->viewport(), cellCenter(0, 2));

    const std::vector<EventRecord> events = Events();
    // The double click also gives a plain click first, so at least two records are expected.
    ASSERT_GE(events.size(), 2u);
    const EventRecord& click = events.front();
    EXPECT_EQ(Describe({click}), (Lines{"TableCellClicked VT_BSTR(\"second\")"}));
    // The Click form carries the column and the double-click flag; ASSERT stops before reading
    // fields of another form.
    ASSERT_EQ(click.decoded.form, EventExtra::Form::Click);
    EXPECT_EQ(VariantText(click.decoded.column), "VT_BSTR(\"Name\")");
    EXPECT_EQ(click.decoded.doubleClick, 0);
    // The double-clicked cell's column shares its caption, so it is named by its index.
    const EventRecord& doubleClick = events.back();
    EXPECT_EQ(Describe({doubleClick}), (Lines{"TableCellClicked VT_BSTR(\"first\")"}));
    ASSERT_EQ(doubleClick.decoded.form, EventExtra::Form::Click);
    EXPECT_EQ(VariantText(doubleClick.decoded.column), "VT_I4(2)");
    // Only the double-click record sets the flag; the first click set 0.
    EXPECT_EQ(doubleClick.decoded.doubleClick, 1);
}

TEST_F(EventsTest, HeaderPressReportsOnlyForATableWidget)
{
    // The horizontal and vertical headers of this QTableWidget are expected to report.
    QTableWidget* table = Add<QTableWidget>([](QTableWidget* t) {
        t->setRowCount(2);
        t->setColumnCount(2);
        t->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size")});
    });
    // The same labels on a QTableView with a QStandardItemModel give a header that reports
    // nothing, although it is subscribed.
    QTableView* view = Add<QTableView>([](QTableView* v) {
        auto* model = new QStandardItemModel(2, 2, v);
        model->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size")});
        v->setModel(model);
    });
    QHeaderView* top = table->horizontalHeader();
    QHeaderView* side = table->verticalHeader();
    // plain belongs to the QTableView, and its press is expected to add no record.
    QHeaderView* plain = view->horizontalHeader();
    for (QHeaderView* header : {top, side, plain})
        ASSERT_EQ(Subscribe(header, QtEventKind_HeaderView), S_OK);
    // plain is clicked first, so a record from it would show up as the first expected line.
    Click(plain->viewport(), SectionCenter(plain, 1));
    Click(top->viewport(), SectionCenter(top, 1));
    // The vertical header has no labels, so section 0 shows the number 1, which is unique and is
    // sent as text.
    Click(side->viewport(), SectionCenter(side, 0));

    const std::vector<EventRecord> events = Events();
    // Vertical sections without labels show their numbers, 1 for the first row.
    EXPECT_EQ(Describe(events),
              (Lines{"HeaderSectionClicked VT_BSTR(\"Size\")", "HeaderSectionClicked VT_BSTR(\"1\")"}));
    // The count is asserted after Describe, so a wrong count still prints the lines.
    ASSERT_EQ(events.size(), 2u);
    // The first record comes from the horizontal header (vertical 0) and the second from the
    // vertical one (1).
    const int vertical[] = {0, 1};
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(events[i].decoded.form, EventExtra::Form::HeaderClick);
        EXPECT_EQ(events[i].decoded.doubleClick, 0);
        EXPECT_EQ(events[i].decoded.vertical, vertical[i]);
        // ownerKind names the header's owner as a table widget, even though the header itself was
        // subscribed as HeaderView.
        EXPECT_EQ(events[i].decoded.ownerKind, QtEventKind_TableWidget);
        EXPECT_EQ(events[i].kind, QtEventKind_HeaderView);
    }
}

// A section is named by its caption only when the caption is not empty and no other section of its
// header shows it. A section without a header item shows its number, and that counts as its caption.
TEST_F(EventsTest, SectionsWithoutAUniqueCaptionAreNamedByIndex)
{
    QTableWidget* table = Add<QTableWidget>([](QTableWidget* t) {
        t->setRowCount(3);
        t->setColumnCount(4);
        // Each column is 60 pixels wide, so all four sections lie inside the header's viewport
        // where SectionCenter aims.
        t->horizontalHeader()->setDefaultSectionSize(60);
        // Columns 0 and 2 share "Name" and column 1 is empty, so all three give indices. Column 3
        // has no header item, shows "4", and is unique.
        t->setHorizontalHeaderLabels({QStringLiteral("Name"), QString(), QStringLiteral("Name")});  // then "4"
        // Row 0's label "2" repeats the number that row 1 shows, so both rows give their index.
        // Row 2's "x" is unique.
        t->setVerticalHeaderItem(0, new QTableWidgetItem(QStringLiteral("2")));  // the second row shows 2
        t->setVerticalHeaderItem(2, new QTableWidgetItem(QStringLiteral("x")));
    });
    QHeaderView* top = table->horizontalHeader();
    QHeaderView* side = table->verticalHeader();
    ASSERT_EQ(Subscribe(top, QtEventKind_HeaderView), S_OK);
    ASSERT_EQ(Subscribe(side, QtEventKind_HeaderView), S_OK);
    // The table itself is also subscribed, so the two cell clicks add TableCellClicked records
    // after the seven header records.
    ASSERT_EQ(Subscribe(table, QtEventKind_TableWidget), S_OK);
    for (int column = 0; column < 4; ++column)
        Click(top->viewport(), SectionCenter(top, column));
    for (int row = 0; row < 3; ++row)
        Click(side->viewport(), SectionCenter(side, row));
    const auto cellCenter = [table](int row, int column) {
        return CallOnGuiThread([=] { return table->visualRect(table->model()->index(row, column)).center(); });
    };
    // Cell (1,3) gives row 1 by index, because its shown "2" is shared, and column "4" by text.
    Click(table->viewport(), cellCenter(1, 3));
    // Cell (2,1) gives row "x" by text and column 1 by index, because its caption is empty.
    Click(table->viewport(), cellCenter(2, 1));

    const std::vector<EventRecord> events = Events();
    EXPECT_EQ(Describe(events),
              (Lines{"HeaderSectionClicked VT_I4(0)", "HeaderSectionClicked VT_I4(1)", "HeaderSectionClicked VT_I4(2)",
                     "HeaderSectionClicked VT_BSTR(\"4\")", "HeaderSectionClicked VT_I4(0)",
                     "HeaderSectionClicked VT_I4(1)", "HeaderSectionClicked VT_BSTR(\"x\")",
                     "TableCellClicked VT_I4(1)", "TableCellClicked VT_BSTR(\"x\")"}));
    // Nine records: four column sections, three row sections and two cells; the index reads below
    // depend on this.
    ASSERT_EQ(events.size(), 9u);
    ASSERT_EQ(events[7].decoded.form, EventExtra::Form::Click);
    EXPECT_EQ(VariantText(events[7].decoded.column), "VT_BSTR(\"4\")");
    ASSERT_EQ(events[8].decoded.form, EventExtra::Form::Click);
    EXPECT_EQ(VariantText(events[8].decoded.column), "VT_I4(1)");
}

TEST_F(EventsTest, TreeEventsCarryTheItemPath)
{
    QTreeWidgetItem* copy = nullptr;
    QTreeWidget* tree = Add<QTreeWidget>([&copy](QTreeWidget* t) {
        // A second column lets the click land in "Size", which the record carries as its column.
        t->setHeaderLabels({QStringLiteral("Caption"), QStringLiteral("Size")});
        auto* files = new QTreeWidgetItem(t, {QStringLiteral("Files")});
        new QTreeWidgetItem(files, {QStringLiteral("doc")});
        // Both children read "doc", so the second one is named by its index [1] inside the path.
        copy = new QTreeWidgetItem(files, {QStringLiteral("doc")});
    });
    ASSERT_EQ(Subscribe(tree, QtEventKind_TreeWidget), S_OK);
    QTreeWidgetItem* files = copy->parent();
    // Expanding from code still emits the tree's expanded signal, giving the first record.
    RunOnGuiThread([tree, files] { tree->expandItem(files); });
    const QPoint at = CallOnGuiThread([tree, copy] { return tree->visualItemRect(copy).center(); });
    // The x coordinate is 5 pixels into the Size section, and the y coordinate is the item row's
    // centre, so the click hits column 1 of copy.
    const QPoint sizeColumn(CallOnGuiThread([tree] { return tree->header()->sectionViewportPosition(1) + 5; }),
                            at.y());
    Click(tree->viewport(), sizeColumn);
    // Collapsing the parent gives the third record, again named by its unique caption.
    RunOnGuiThread([tree, files] { tree->collapseItem(files); });

    const std::vector<EventRecord> events = Events();
    // A top-level path of one element stays that identifier; longer ones are joined, an index as [n].
    EXPECT_EQ(Describe(events), (Lines{"TreeItemExpanded VT_BSTR(\"Files\")", "TreeItemClicked VT_BSTR(\"Files|[1]\")",
                                       "TreeItemCollapsed VT_BSTR(\"Files\")"}));
    ASSERT_EQ(events.size(), 3u);
    ASSERT_EQ(events[1].decoded.form, EventExtra::Form::Click);
    EXPECT_EQ(VariantText(events[1].decoded.column), "VT_BSTR(\"Size\")");
    EXPECT_EQ(events[1].decoded.doubleClick, 0);
    // An expand record carries no extra.
    EXPECT_EQ(events[0].decoded.form, EventExtra::Form::Null);
}

// A top-level item whose caption is empty or shared is named by its index: as the path's only element
// that index is the payload itself, VT_I4. Deeper, the index is written [n] in the text.
TEST_F(EventsTest, TreeItemsWithoutAUniqueCaptionAreNamedByIndex)
{
    QTreeWidget* tree = Add<QTreeWidget>([](QTreeWidget* t) {
        t->setHeaderLabels({QStringLiteral("Caption")});
        new QTreeWidgetItem(t, {QStringLiteral("Files")});
        // This second "Files" repeats the first, so it is named by index 1, and its unique child
        // gives the path "[1]|doc".
        new QTreeWidgetItem(new QTreeWidgetItem(t, {QStringLiteral("Files")}), {QStringLiteral("doc")});
        // Top-level item 2 has an empty caption and is named by index 2.
        new QTreeWidgetItem(t, {QString()});
        // The empty child of "Other" appears as [0] after the parent's unique caption.
        new QTreeWidgetItem(new QTreeWidgetItem(t, {QStringLiteral("Other")}), {QString()});
    });
    ASSERT_EQ(Subscribe(tree, QtEventKind_TreeWidget), S_OK);
    // The lookup runs on the GUI thread; a child of -1 means the top-level item itself.
    const auto item = [tree](int top, int child = -1) {
        return CallOnGuiThread([=] {
            QTreeWidgetItem* found = tree->topLevelItem(top);
            return child < 0 ? found : found->child(child);
        });
    };
    const auto click = [tree](QTreeWidgetItem* clicked) {
        Click(tree->viewport(), CallOnGuiThread([=] { return tree->visualItemRect(clicked).center(); }));
    };
    // The expansions come before the clicks, so the children are shown and visualItemRect finds
    // them. They also give the first two expected records.
    RunOnGuiThread([tree] {
        tree->expandItem(tree->topLevelItem(1));
        tree->expandItem(tree->topLevelItem(3));
    });
    click(item(1));
    click(item(2));
    click(item(1, 0));
    click(item(3, 0));
    // Collapsing item 1 gives the last record, which is again named by index.
    RunOnGuiThread([tree] { tree->collapseItem(tree->topLevelItem(1)); });

    EXPECT_EQ(Describe(Events()),
              (Lines{"TreeItemExpanded VT_I4(1)", "TreeItemExpanded VT_BSTR(\"Other\")", "TreeItemClicked VT_I4(1)",
                     "TreeItemClicked VT_I4(2)", "TreeItemClicked VT_BSTR(\"[1]|doc\")",
                     "TreeItemClicked VT_BSTR(\"Other|[0]\")", "TreeItemCollapsed VT_I4(1)"}));
}

// The item signals carry the path of an item at any depth, found without a call per level; the
// application emits them as its own code would for the item.
TEST_F(EventsTest, TreeEventsOfAnItemDeeperThanTheStackAllowsCallsPerLevel)
{
    QTreeWidgetItem* deepest = nullptr;
    // The lambda captures deepest by reference, so it is set on the GUI thread before Add returns.
    QTreeWidget* tree = Add<QTreeWidget>([&deepest](QTreeWidget* t) { deepest = BuildItemChain(t); });
    ASSERT_EQ(Subscribe(tree, QtEventKind_TreeWidget), S_OK);
    // Both signals are emitted in one GUI-thread call: the click for the deepest item at column 0
    // and the expansion for its parent. That is why the expected levels are depth-1 and depth-2.
    RunOnGuiThread([tree, deepest] {
        emit tree->itemClicked(deepest, 0);
        emit tree->itemExpanded(deepest->parent());
    });
    // The records are taken before the chain is freed on the GUI thread, where it was built.
    const std::vector<EventRecord> events = Events();
    RunOnGuiThread([deepest] { DeleteItemChain(deepest); });

    ASSERT_EQ(events.size(), 2u);
    const struct {
        const char* event;
        int level;
    } expected[] = {{"TreeItemClicked", kItemChainDepth - 1}, {"TreeItemExpanded", kItemChainDepth - 2}};
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(expected[i].event);
        EXPECT_EQ(EventName(events[i].eventId), expected[i].event);
        // The expected payload is the chain's path text at that level, wrapped the way VariantText
        // writes a BSTR.
        ExpectSameLongText(VariantText(events[i].payload), "VT_BSTR(\"" + ItemChainPathText(expected[i].level) + "\")");
    }
}

TEST_F(EventsTest, ScrollBarOfAnItemViewPassesTheViewport)
{
    QListWidget* list = Add<QListWidget>([](QListWidget* l) {
        // Two hundred rows in an 80-pixel list give the vertical scroll bar a range above 0, which
        // EXPECT_GT confirms.
        for (int i = 0; i < 200; ++i)
            l->addItem(QString::number(i));
        l->setFixedHeight(80);
    });
    // A slider outside any item view is subscribed as Slider2, for comparison with the scroll bar.
    QSlider* slider = Add<QSlider>([](QSlider* s) { s->setOrientation(Qt::Horizontal); });
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_EQ(Subscribe(bar, QtEventKind_Slider), S_OK);
    ASSERT_EQ(Subscribe(slider, QtEventKind_Slider2), S_OK);
    RunOnGuiThread([list] {
        // The list needs focus for End to move to the last row. That scrolls the bar to its
        // maximum in one value change.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_End);
    });
    // Right steps the slider from 0 by its single step, giving 1.
    RunOnGuiThread([slider] { QTest::keyClick(slider, Qt::Key_Right); });

    const std::vector<EventRecord> events = Events();
    ASSERT_EQ(events.size(), 2u);
    // The maximum is read from the bar, so the expected payload follows the real layout instead of
    // a fixed number.
    const int barMaximum = CallOnGuiThread([bar] { return bar->maximum(); });
    EXPECT_GT(barMaximum, 0);
    EXPECT_EQ(events[0].object, bar);
    EXPECT_EQ(Describe({events[0]}), (Lines{"SliderValueChanged VT_I4(" + std::to_string(barMaximum) + ")"}));
    ASSERT_EQ(events[0].decoded.form, EventExtra::Form::Viewport);
    // The Viewport form carries the list's viewport, the item view that owns the bar.
    EXPECT_EQ(events[0].decoded.viewport, list->viewport());
    // A slider outside an item view passes no record.
    EXPECT_EQ(events[1].object, slider);
    EXPECT_EQ(events[1].kind, QtEventKind_Slider2);
    EXPECT_EQ(Describe({events[1]}), (Lines{"SliderValueChanged VT_I4(1)"}));
    EXPECT_EQ(events[1].decoded.form, EventExtra::Form::Null);
}

// ---- Combo box and tabs ---------------------------------------------------------------------------------

TEST_F(EventsTest, ComboPopupOpenThenClose)
{
    QComboBox* combo =
        Add<QComboBox>([](QComboBox* c) { c->addItems({QStringLiteral("one"), QStringLiteral("two")}); });
    ASSERT_EQ(Subscribe(combo, QtEventKind_ComboBox), S_OK);
    // With no point given, QTest presses the combo's centre, and this first press opens the popup.
    Press(combo);
    bool open = false;
    // The popup is checked before the second press, so the open record is known to match a visible
    // popup.
    EXPECT_EQ(IsComboPopupVisible(combo, &open), S_OK);
    EXPECT_TRUE(open);
    Press(combo);
    // hidePopup closes the popup whatever the second press did; exactly one close is expected.
    RunOnGuiThread([combo] { combo->hidePopup(); });
    EXPECT_EQ(Describe(Events()), (Lines{"ComboPopupOpen VT_EMPTY", "ComboPopupClose VT_EMPTY"}));
}

TEST_F(EventsTest, ComboPressesThatDoNotWorkThePopupReportNothing)
{
    const auto items = [](QComboBox* c) { c->addItems({QStringLiteral("one"), QStringLiteral("two")}); };
    // A combo without items has nothing to show, and pressing it is expected to report nothing.
    QComboBox* empty = Add<QComboBox>();
    QComboBox* disabled = Add<QComboBox>([&items](QComboBox* c) {
        items(c);
        c->setEnabled(false);
    });
    QComboBox* editable = Add<QComboBox>([&items](QComboBox* c) {
        items(c);
        c->setEditable(true);
    });
    QComboBox* normal = Add<QComboBox>(items);
    for (QComboBox* combo : {empty, disabled, editable, normal})
        ASSERT_EQ(Subscribe(combo, QtEventKind_ComboBox), S_OK);
    Press(empty);
    Press(disabled);
    // x = 5 at half height lands in the editable text field rather than on the arrow.
    Press(editable, QPoint(5, CallOnGuiThread([editable] { return editable->height() / 2; })));  // the text field
    // A right-button press on a normal combo is expected not to work the popup.
    Press(normal, {}, Qt::RightButton);
    // hidePopup is called on each combo in case one opened. The empty result shows that these
    // calls add no close record either.
    for (QComboBox* combo : {empty, disabled, editable, normal})
        RunOnGuiThread([combo] { combo->hidePopup(); });
    EXPECT_EQ(Describe(Events()), Lines{});
}

TEST_F(EventsTest, ComboActivatedNamesTheItem)
{
    QComboBox* combo = Add<QComboBox>([](QComboBox* c) {
        // "three" appears twice and the fifth item is empty. That makes indices 2, 3 and 4
        // unnamable by caption.
        c->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("three"),
                     QString()});
    });
    ASSERT_EQ(Subscribe(combo, QtEventKind_ComboBox), S_OK);
    // The combo starts at index 0, so four Down keys activate indices 1 to 4 in turn.
    RunOnGuiThread([combo] {
        for (int step = 0; step < 4; ++step)
            QTest::keyClick(combo, Qt::Key_Down);  // each step activates the next item
    });
    // A caption that another item shows too, either of the two, gives the index; so does an empty one.
    EXPECT_EQ(Describe(Events()), (Lines{"ComboActivated VT_BSTR(\"two\")", "ComboActivated VT_I4(2)",
                                         "ComboActivated VT_I4(3)", "ComboActivated VT_I4(4)"}));
}

TEST_F(EventsTest, TabPressReportsTheTabWidget)
{
    QTabWidget* tabs = Add<QTabWidget>([](QTabWidget* t) {
        // The ampersand is a mnemonic mark, so the expected payload is "General" without it.
        t->addTab(new QWidget, QStringLiteral("&General"));
        t->addTab(new QWidget, QStringLiteral("Advanced"));
        t->addTab(new QWidget, QStringLiteral("Locked"));
        // The disabled tab is clicked later and is expected to report nothing.
        t->setTabEnabled(2, false);
    });
    ASSERT_EQ(Subscribe(tabs, QtEventKind_TabWidget), S_OK);
    // The clicks go to the tab bar inside the widget, but the records name the subscribed
    // QTabWidget.
    QTabBar* bar = FirstChildTabBar(tabs);
    ASSERT_NE(bar, nullptr);
    const auto tabCenter = [bar](int index) { return CallOnGuiThread([=] { return bar->tabRect(index).center(); }); };
    Click(bar, tabCenter(1));
    Click(bar, tabCenter(2));                    // disabled
    Click(bar, tabCenter(0), Qt::RightButton);   // not the left button
    // Only this left click on tab 0 and the earlier one on tab 1 are expected to report.
    Click(bar, tabCenter(0));

    const std::vector<EventRecord> events = Events();
    EXPECT_EQ(Describe(events), (Lines{"TabClicked VT_BSTR(\"Advanced\")", "TabClicked VT_BSTR(\"General\")"}));
    for (const EventRecord& event : events) {
        EXPECT_EQ(event.object, tabs);
        EXPECT_EQ(event.kind, QtEventKind_TabWidget);
    }
}

// The texts are compared without their marks, so "&Red" and "Red" share one; an empty text, or one that
// is only a mark, gives the index too.
TEST_F(EventsTest, TabsWithoutAUniqueTextAreNamedByIndex)
{
    QTabWidget* tabs = Add<QTabWidget>([](QTabWidget* t) {
        // "&Red" and "Red" both compare as "Red", so they give indices 0 and 1. "&" is only a
        // mark, so it gives 3. "&&" is an escaped ampersand, so the last tab is named "&Blue".
        for (const char* text : {"&Red", "Red", "", "&", "&&Blue"})
            t->addTab(new QWidget, QString::fromLatin1(text));
    });
    ASSERT_EQ(Subscribe(tabs, QtEventKind_TabWidget), S_OK);
    QTabBar* bar = FirstChildTabBar(tabs);
    ASSERT_NE(bar, nullptr);
    for (int index = 0; index < 5; ++index)
        Click(bar, CallOnGuiThread([bar, index] { return bar->tabRect(index).center(); }));
    EXPECT_EQ(Describe(Events()), (Lines{"TabClicked VT_I4(0)", "TabClicked VT_I4(1)", "TabClicked VT_I4(2)",
                                         "TabClicked VT_I4(3)", "TabClicked VT_BSTR(\"&Blue\")"}));
}

// ---- Value controls -------------------------------------------------------------------------------------

TEST_F(EventsTest, SpinBoxesReportEveryValueChange)
{
    // The range starts at 0, so Up gives 1.
    QSpinBox* spin = Add<QSpinBox>([](QSpinBox* s) { s->setRange(0, 10); });
    // A step of 0.25 from 0 gives 0.25, reported as VT_R8.
    QDoubleSpinBox* real = Add<QDoubleSpinBox>([](QDoubleSpinBox* s) { s->setSingleStep(0.25); });
    ASSERT_EQ(Subscribe(spin, QtEventKind_SpinBox), S_OK);
    ASSERT_EQ(Subscribe(real, QtEventKind_DoubleSpinBox), S_OK);
    // The key presses and setValue run in one GUI-thread call, and their records keep this order.
    RunOnGuiThread([spin, real] {
        QTest::keyClick(spin, Qt::Key_Up);
        spin->setValue(7);  // the program's change is the same signal
        QTest::keyClick(real, Qt::Key_Up);
    });
    EXPECT_EQ(Describe(Events()),
              (Lines{"ValueChanged VT_I4(1)", "ValueChanged VT_I4(7)", "ValueChanged VT_R8(0.25)"}));
}

std::string DateText(DATE value)
{
    // A VT_DATE variant is converted in place to BSTR by VariantChangeType, which formats it with
    // the system's current date settings.
    ATL::CComVariant date;
    date.vt = VT_DATE;
    date.date = value;
    // A failed conversion is reported, but VariantText still runs on whatever the variant then
    // holds.
    EXPECT_EQ(VariantChangeType(&date, &date, 0, VT_BSTR), S_OK);
    return VariantText(date);
}

TEST_F(EventsTest, DatesArriveAsTheLocaleFormatsThem)
{
    QDateTimeEdit* edit = Add<QDateTimeEdit>();
    QCalendarWidget* calendar = Add<QCalendarWidget>();
    ASSERT_EQ(Subscribe(edit, QtEventKind_DateTimeEdit), S_OK);
    ASSERT_EQ(Subscribe(calendar, QtEventKind_Calendar), S_OK);
    RunOnGuiThread([edit, calendar] {
        // The new date-time differs from the edit's starting value, so a change is reported.
        edit->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(18, 0)));
        // Selecting a date other than the calendar's current one gives the selection-changed
        // record.
        calendar->setSelectedDate(QDate(2001, 2, 3));
    });
    // 5 March 2024 is day 45356 of the DATE scale, and 18:00 three quarters of a day; 3 February 2001 is
    // day 36925 (midnight: the date alone).
    const std::vector<EventRecord> events = Events();
    // The expected texts are made with DateText, so the test holds under any locale's date format.
    EXPECT_EQ(Describe(events), (Lines{"ValueChanged " + DateText(45356.75),
                                       "CalendarSelectionChanged " + DateText(36925.0)}));
}

}  // namespace
