// Geometry of widgets that are not on screen, from the host's thread: controls on a tab page that was
// never opened and on a stacked page that was shown and then hidden, and a combo box whose popup was
// never shown. They share their ancestors' native window, so a rectangle computed for them would name a
// spot over what that window shows instead; every rectangle is refused (E_FAIL) while their values and
// children read as usual. The same controls on the shown page give their rectangles.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "helpers/itemviewhelpers.h"
#include "support/helper_test.h"

namespace test_offscreengeometry {

using ATL::CComPtr;
using ATL::CComVariant;

// One set of controls on one page.
struct PageControls {
    QWidget* page;
    QListWidget* list;
    QTableWidget* table;
    QTreeWidget* tree;
    QCheckBox* check;
    QRadioButton* radio;
    QTabWidget* tabs;
};

PageControls FillPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    PageControls c{page,
                   new QListWidget,
                   new QTableWidget(2, 2),
                   new QTreeWidget,
                   new QCheckBox(QStringLiteral("Check")),
                   new QRadioButton(QStringLiteral("Radio")),
                   new QTabWidget};
    c.list->addItems({QStringLiteral("first"), QStringLiteral("second")});
    c.table->setItem(1, 1, new QTableWidgetItem(QStringLiteral("cell")));
    auto* top = new QTreeWidgetItem(c.tree, {QStringLiteral("top")});
    new QTreeWidgetItem(top, {QStringLiteral("child")});
    c.check->setChecked(true);
    c.tabs->addTab(new QWidget, QStringLiteral("One"));
    c.tabs->addTab(new QWidget, QStringLiteral("Two"));
    for (QWidget* w : {static_cast<QWidget*>(c.list), static_cast<QWidget*>(c.table), static_cast<QWidget*>(c.tree),
                       static_cast<QWidget*>(c.check), static_cast<QWidget*>(c.radio), static_cast<QWidget*>(c.tabs)})
        layout->addWidget(w);
    return c;
}

struct Pages {
    QTabWidget* outer;
    PageControls shown;      // the outer tab widget's current page
    PageControls neverOpen;  // its second page, never shown
    QStackedWidget* stack;
    PageControls hidden;     // a stacked page shown once, then replaced
    QComboBox* combo;        // its popup never shown
    QMenu* menu;             // never shown
};

class OffscreenGeometry : public testing::Test {
protected:
    OffscreenGeometry()
        : m_window([](QWidget* window) {
              auto* layout = new QVBoxLayout(window);
              Pages p{};
              p.outer = new QTabWidget;
              auto* first = new QWidget;
              auto* second = new QWidget;
              p.shown = FillPage(first);
              p.neverOpen = FillPage(second);
              p.outer->addTab(first, QStringLiteral("Shown"));
              p.outer->addTab(second, QStringLiteral("Never opened"));
              p.stack = new QStackedWidget;
              auto* visiblePage = new QWidget;
              auto* hiddenPage = new QWidget;
              p.hidden = FillPage(hiddenPage);
              p.stack->addWidget(visiblePage);
              p.stack->addWidget(hiddenPage);
              p.stack->setCurrentIndex(1);
              p.combo = new QComboBox;
              p.combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
              p.menu = new QMenu(window);
              p.menu->addAction(QStringLiteral("Entry"));
              layout->addWidget(p.outer);
              layout->addWidget(p.stack);
              layout->addWidget(p.combo);
              return p;
          })
    {
        RunOnGuiThread([this] {
            m_window.window()->resize(700, 900);
            QCoreApplication::processEvents();
            m_window->stack->setCurrentIndex(0);  // the hidden page was on screen once
        });
    }

    CShownWindow<Pages> m_window;
};

// Every rectangle the helpers answer for the page's controls, with its result.
struct RectAnswer {
    const char* what;
    HRESULT hr;
    HelperRect rect;
};

std::vector<RectAnswer> PageRects(const PageControls& c)
{
    std::vector<RectAnswer> answers;
    auto add = [&answers](const char* what, const std::function<HRESULT(HelperRect&)>& call) {
        HelperRect rect;
        const HRESULT hr = call(rect);
        answers.push_back({what, hr, rect});
    };
    add("list item", [&](HelperRect& r) {
        return HostHelper<IrkQtListWidgetHelper>()->GetItemRect(c.list, 1, &r.x, &r.y, &r.width, &r.height);
    });
    add("list view item", [&](HelperRect& r) {
        return InProcessHelper<CrkQtListViewHelper, IrkQtListViewHelper>()->GetItemRect(c.list, 1, &r.x, &r.y,
                                                                                     &r.width, &r.height);
    });
    add("table cell", [&](HelperRect& r) {
        return HostHelper<IrkQtTableWidgetHelper>()->GetCellRect(c.table, 1, 1, &r.x, &r.y, &r.width, &r.height);
    });
    add("table row header", [&](HelperRect& r) {
        return HostHelper<IrkQtTableWidgetHelper>()->GetCellRect(c.table, 1, -1, &r.x, &r.y, &r.width, &r.height);
    });
    add("table column header", [&](HelperRect& r) {
        return HostHelper<IrkQtTableWidgetHelper>()->GetCellRect(c.table, -1, 0, &r.x, &r.y, &r.width, &r.height);
    });
    add("tree item", [&](HelperRect& r) {
        int failed = -7;
        return HostHelper<IrkQtTreeWidgetHelper>()->GetItemRect(c.tree, Path({CComVariant(0)}), 0, &r.x, &r.y,
                                                                &r.width, &r.height, &failed);
    });
    add("tree view item", [&](HelperRect& r) {
        int failed = -7;
        return InProcessHelper<CrkQtTreeViewHelper, IrkQtTreeViewHelper>()->GetItemRect(
            c.tree, Path({CComVariant(0)}), 0, &r.x, &r.y, &r.width, &r.height, &failed);
    });
    add("check box click", [&](HelperRect& r) {
        LONG window = -7;
        return QueryHelper<IrkQtRectProviderHelper>(HostHelper<IrkQtCheckBoxHelper>())
            ->GetClickRect(c.check, 0, &window, &r.x, &r.y, &r.width, &r.height);
    });
    add("radio button click", [&](HelperRect& r) {
        LONG window = -7;
        return QueryHelper<IrkQtRectProviderHelper>(HostHelper<IrkQtRadioButtonHelper>())
            ->GetClickRect(c.radio, 0, &window, &r.x, &r.y, &r.width, &r.height);
    });
    add("tab", [&](HelperRect& r) {
        return HostHelper<IrkQtTabWidgetHelper>()->GetTabRect(c.tabs, 1, &r.x, &r.y, &r.width, &r.height);
    });
    return answers;
}

void ExpectRectsGiven(const PageControls& c)
{
    for (const RectAnswer& answer : PageRects(c)) {
        EXPECT_EQ(answer.hr, S_OK) << answer.what;
        EXPECT_GT(answer.rect.width, 0) << answer.what;
        EXPECT_GT(answer.rect.height, 0) << answer.what;
    }
}

void ExpectRectsRefused(const PageControls& c)
{
    for (const RectAnswer& answer : PageRects(c)) {
        EXPECT_EQ(answer.hr, E_FAIL) << answer.what;
        // Nothing a host could click: the outputs hold no rectangle (left alone, or the empty one).
        EXPECT_FALSE(answer.rect.width > 0 && answer.rect.height > 0) << answer.what << " " << answer.rect;
    }
}

// Texts, states and children, which do not depend on being on screen.
void ExpectValuesRead(const PageControls& c)
{
    BSTR text = UnsetText();
    EXPECT_EQ(HostHelper<IrkQtListWidgetHelper>()->GetItemText(AsWidget<QListWidget>(c.list), 1, &text), S_OK);
    EXPECT_EQ(TakeText(text), "second");
    text = UnsetText();
    EXPECT_EQ(HostHelper<IrkQtTableWidgetHelper>()->GetCellText(c.table, 1, 1, &text), S_OK);
    EXPECT_EQ(TakeText(text), "cell");
    int count = -7, failed = -7;
    EXPECT_EQ(HostHelper<IrkQtTreeWidgetHelper>()->GetChildCount(c.tree, Path({CComVariant(0)}), &count, &failed), S_OK);
    EXPECT_EQ(count, 1);
    int state = -7;
    EXPECT_EQ(HostHelper<IrkQtCheckBoxHelper>()->GetCheckState(c.check, &state), S_OK);
    EXPECT_EQ(state, 1);  // the host's code of checked
    text = UnsetText();
    EXPECT_EQ(HostHelper<IrkQtTabWidgetHelper>()->GetTabText(c.tabs, 1, &text), S_OK);
    EXPECT_EQ(TakeText(text), "Two");
    count = -7;
    EXPECT_EQ(QueryHelper<IrkQtBaseItemsWidgetHelper>(HostHelper<IrkQtListWidgetHelper>())->GetItemCount(c.list, &count),
              S_OK);
    EXPECT_EQ(count, 2);
    CComVariant children;
    EXPECT_NE(ProxySession().Widgets()->GetChildWidgets(c.page, &children), 0);
    ASSERT_EQ(children.vt, VT_ARRAY | VT_UI8);
    LONG upper = -1;
    SafeArrayGetUBound(children.parray, 1, &upper);
    EXPECT_EQ(upper + 1, 6);
}

TEST_F(OffscreenGeometry, ControlsOnTheShownPageHaveRectangles)
{
    ExpectRectsGiven(m_window->shown);
    ExpectValuesRead(m_window->shown);
}

TEST_F(OffscreenGeometry, ATabPageNeverOpenedHasNoRectanglesButItsValues)
{
    ASSERT_FALSE(CallOnGuiThread([this] { return m_window->neverOpen.page->isVisible(); }));
    ExpectRectsRefused(m_window->neverOpen);
    ExpectValuesRead(m_window->neverOpen);
}

TEST_F(OffscreenGeometry, AStackedPageHiddenAgainHasNoRectanglesButItsValues)
{
    ExpectRectsRefused(m_window->hidden);
    ExpectValuesRead(m_window->hidden);
}

// Actions change a page that was never opened as they change a shown one: they need no place on screen,
// and run on the GUI thread of the window the page lives in.
TEST_F(OffscreenGeometry, ActionsOnATabPageNeverOpenedRun)
{
    const PageControls& c = m_window->neverOpen;
    EXPECT_EQ(HostHelper<IrkQtCheckBoxHelper>()->SetCheckState(c.check, 0), S_OK);
    EXPECT_EQ(HostHelper<IrkQtListWidgetHelper>()->SetItemSelected(c.list, 1, VARIANT_TRUE), S_OK);
    int failed = -7;
    CComPtr<IrkQtTreeWidgetHelper> tree = HostHelper<IrkQtTreeWidgetHelper>();
    EXPECT_EQ(tree->Expand(c.tree, Path({CComVariant(0)}), VARIANT_TRUE, &failed), S_OK);
    EXPECT_EQ(tree->EnsureItemVisible(c.tree, Path({CComVariant(0), CComVariant(0)}), 0, &failed), S_OK);
    EXPECT_EQ(tree->ScrollToItem(c.tree, Path({CComVariant(0)}), 0, &failed), S_OK);
    EXPECT_TRUE(CallOnGuiThread([&c] {
        return !c.check->isChecked() && c.list->item(1)->isSelected() && c.tree->topLevelItem(0)->isExpanded();
    }));
    EXPECT_FALSE(CallOnGuiThread([&c] { return c.page->isVisible(); }));  // and it stays off screen
}

// No point of a widget that is not on screen is visible, and a menu never shown has no action at a point.
TEST_F(OffscreenGeometry, PointsOfWidgetsNotOnScreen)
{
    CComPtr<IrkQtControlHelper> control = HostHelper<IrkQtControlHelper>();
    VARIANT_BOOL visible = 7;
    EXPECT_EQ(control->IsPointVisible(m_window->neverOpen.check, nullptr, 3, 3, &visible), S_OK);
    EXPECT_EQ(visible, VARIANT_FALSE);
    EXPECT_EQ(control->IsPointVisible(m_window->hidden.check, nullptr, 3, 3, &visible), S_OK);
    EXPECT_EQ(visible, VARIANT_FALSE);
    EXPECT_EQ(control->IsPointVisible(m_window->shown.check, nullptr, 3, 3, &visible), S_OK);
    EXPECT_EQ(visible, VARIANT_TRUE);

    QMenu* menu = m_window->menu;
    const QPoint inside = CallOnGuiThread([menu] { return menu->actionGeometry(menu->actions().at(0)).center(); });
    int index = -7;
    EXPECT_EQ(HostHelper<IrkQtMenuHelper>()->GetActionIndexAt(menu, inside.x(), inside.y(), &index), S_OK);
    EXPECT_EQ(index, -1);
    HelperRect rect;
    EXPECT_EQ(HostHelper<IrkQtMenuHelper>()->GetActionRect(menu, VARIANT_FALSE, 0, &rect.x, &rect.y, &rect.width,
                                                            &rect.height),
              E_FAIL);
}

// A combo box whose popup was never shown: its items have no rectangle; texts and count read as usual.
// Once the popup is open they have one.
TEST_F(OffscreenGeometry, ComboItemsHaveARectangleOnlyInTheOpenPopup)
{
    CComPtr<IrkQtComboBoxHelper> combo = HostHelper<IrkQtComboBoxHelper>();
    QComboBox* box = m_window->combo;
    HelperRect rect;
    EXPECT_EQ(combo->GetItemRect(box, 1, &rect.x, &rect.y, &rect.width, &rect.height), E_FAIL);
    EXPECT_EQ(rect, HelperRect{});
    BSTR text = UnsetText();
    EXPECT_EQ(combo->GetItemText(box, 1, &text), S_OK);
    EXPECT_EQ(TakeText(text), "two");
    int count = -7;
    EXPECT_EQ(QueryHelper<IrkQtBaseItemsWidgetHelper>(combo)->GetItemCount(box, &count), S_OK);
    EXPECT_EQ(count, 2);

    ASSERT_EQ(combo->ShowPopup(box, VARIANT_TRUE), S_OK);
    EXPECT_EQ(combo->GetItemRect(box, 1, &rect.x, &rect.y, &rect.width, &rect.height), S_OK);
    EXPECT_GT(rect.width, 0);
    EXPECT_GT(rect.height, 0);
    ASSERT_EQ(combo->ShowPopup(box, VARIANT_FALSE), S_OK);
    EXPECT_EQ(combo->GetItemRect(box, 1, &rect.x, &rect.y, &rect.width, &rect.height), E_FAIL);
}

}  // namespace
