// The combo box helper through the loaded library, from the host's thread, on a shown, editable combo
// box of 20 items whose popup list shows 10 at a time.
#include <QAbstractItemView>
#include <QComboBox>
#include <QVBoxLayout>

#include "support/helper_test.h"
#include "qtutils/nativewindow.h"

namespace test_comboboxhelper {

struct Fixture {
    QWidget* window;
    QComboBox* combo;
};

Fixture* g_fixture = nullptr;

class ComboBoxHelper : public testing::Test {
protected:
    // Built once for the whole suite and shared by every test through g_fixture, so each test sees
    // the same combo box and depends on TearDown to put it back into its starting state.
    static void SetUpTestSuite()
    {
        g_fixture = CallOnGuiThread([] {
            auto* fixture = new Fixture;
            fixture->window = new QWidget;
            fixture->combo = new QComboBox(fixture->window);
            for (int i = 0; i < 20; ++i)
                fixture->combo->addItem(QStringLiteral("Item %1").arg(i));
            // Making the box editable happens before setMaxVisibleItems, so the cap of 10 is what
            // limits the popup list, and 20 items leave items 10 to 19 out of view until the list
            // scrolls.
            fixture->combo->setEditable(true);  // the list then shows maxVisibleItems at a time in any style
            fixture->combo->setMaxVisibleItems(10);
            (new QVBoxLayout(fixture->window))->addWidget(fixture->combo);
            fixture->window->resize(240, 60);
            fixture->window->show();
            return fixture;
        });
    }
    // Deleting the window also deletes the combo box and the layout it owns as Qt children, so
    // only the fixture struct needs a separate delete.
    static void TearDownTestSuite()
    {
        RunOnGuiThread([] {
            delete g_fixture->window;
            delete g_fixture;
        });
    }
    // Closes the popup and makes item 0 current again after each test, because
    // OpensAndClosesThePopup expects a closed popup at its start and
    // SelectItemBringsTheItemIntoTheViewport expects index 0 to stay current.
    void TearDown() override
    {
        RunOnGuiThread([] {
            g_fixture->combo->hidePopup();
            g_fixture->combo->setCurrentIndex(0);
        });
    }

    QComboBox* combo() const { return g_fixture->combo; }
    // Fetched lazily and cached in m_helper, so each test object asks HostHelper once at most and
    // releases the pointer when the CComPtr goes.
    IrkQtComboBoxHelper* helper()
    {
        if (!m_helper)
            m_helper = HostHelper<IrkQtComboBoxHelper>();
        return m_helper;
    }

    bool PopupVisible()
    {
        // 7 is neither VARIANT_TRUE nor VARIANT_FALSE, so the check below fails if the helper
        // leaves the output unwritten or writes a non-canonical boolean.
        VARIANT_BOOL visible = 7;
        EXPECT_EQ(helper()->IsPopupVisible(combo(), &visible), S_OK);
        EXPECT_TRUE(visible == VARIANT_TRUE || visible == VARIANT_FALSE) << visible;
        return visible == VARIANT_TRUE;
    }

    // Returns whatever the helper wrote, which is a default HelperRect if it wrote nothing;
    // callers pass E_FAIL to check both the failure code and those untouched outputs.
    HelperRect ItemRect(int index, HRESULT expected = S_OK)
    {
        HelperRect rect;
        EXPECT_EQ(helper()->GetItemRect(combo(), index, &rect.x, &rect.y, &rect.width, &rect.height), expected)
            << "item " << index;
        return rect;
    }

    // The viewport of the popup list in the coordinates the helper reports.
    HelperRect ViewportArea()
    {
        return CallOnGuiThread([this] {
            QWidget* viewport = combo()->view()->viewport();
            QPoint corner(0, 0);
            // The corner starts at the viewport's own origin and MapToNativeWindow rewrites it in
            // place, so the rectangle can be compared directly with GetItemRect's results.
            MapToNativeWindow(viewport, corner);
            return HelperRect::Of(QRect(corner, viewport->size()));
        });
    }

    ATL::CComPtr<IrkQtComboBoxHelper> m_helper;
};

TEST_F(ComboBoxHelper, ReadsIndexAndTexts)
{
    RunOnGuiThread([this] { combo()->setCurrentIndex(3); });
    // -7 cannot be a valid index, so it shows whether the helper wrote an output.
    int index = -7;
    EXPECT_EQ(helper()->GetCurrentIndex(combo(), &index), S_OK);
    EXPECT_EQ(index, 3);

    const struct {
        int index;
        const char* text;
    } rows[] = {{-1, "Item 3"}, {0, "Item 0"}, {19, "Item 19"}, {20, "(null)"}, {-2, "(null)"}};
    for (const auto& row : rows) {
        BSTR text = nullptr;
        EXPECT_EQ(helper()->GetItemText(combo(), row.index, &text), S_OK) << row.index;
        EXPECT_EQ(TakeText(text), row.text) << row.index;
    }
}

TEST_F(ComboBoxHelper, OpensAndClosesThePopup)
{
    EXPECT_FALSE(PopupVisible());
    EXPECT_EQ(helper()->ShowPopup(combo(), VARIANT_TRUE), S_OK);
    EXPECT_TRUE(PopupVisible());
    EXPECT_TRUE(CallOnGuiThread([this] { return combo()->view()->isVisible(); }));
    // Only VARIANT_TRUE opens: 1 is "not VARIANT_TRUE" and closes.
    EXPECT_EQ(helper()->ShowPopup(combo(), 1), S_OK);
    EXPECT_FALSE(PopupVisible());
    EXPECT_FALSE(CallOnGuiThread([this] { return combo()->view()->isVisible(); }));
}

TEST_F(ComboBoxHelper, SelectItemBringsTheItemIntoTheViewport)
{
    ASSERT_EQ(helper()->ShowPopup(combo(), VARIANT_TRUE), S_OK);
    const HelperRect viewport = ViewportArea();
    EXPECT_TRUE(ItemRect(0).Inside(viewport)) << ItemRect(0) << " in " << viewport;
    // With 10 of 20 rows visible after opening, row 0 is inside the viewport and row 19 is not, so
    // the SelectItem call below must scroll the list.
    EXPECT_FALSE(ItemRect(19).Inside(viewport)) << ItemRect(19) << " in " << viewport;

    EXPECT_EQ(helper()->SelectItem(combo(), 19), S_OK);
    const HelperRect last = ItemRect(19);
    EXPECT_TRUE(last.Inside(viewport)) << last << " in " << viewport;
    // The rectangle is the view's own, moved into the popup window's coordinates.
    const HelperRect expected = CallOnGuiThread([this] {
        QAbstractItemView* view = combo()->view();
        const QRect rect = view->visualRect(view->model()->index(19, 0));
        QPoint corner = rect.topLeft();
        MapToNativeWindow(view->viewport(), corner);
        return HelperRect::Of(QRect(corner, rect.size()));
    });
    EXPECT_EQ(last, expected);
    // Only the popup list scrolled: the current item stays.
    EXPECT_EQ(CallOnGuiThread([this] { return combo()->currentIndex(); }), 0);
}

TEST_F(ComboBoxHelper, AnItemThatDoesNotExistIsAFailure)
{
    // 20 is one past the last item, and -1 is refused here even though GetItemText treats it as
    // the current item.
    for (int index : {20, -1, 1000}) {
        EXPECT_EQ(ItemRect(index, E_FAIL), HelperRect()) << "outputs left alone for " << index;
        EXPECT_EQ(helper()->SelectItem(combo(), index), E_FAIL) << index;
    }
    // The same while the popup is open and its items have rectangles.
    ASSERT_EQ(helper()->ShowPopup(combo(), VARIANT_TRUE), S_OK);
    EXPECT_TRUE(ItemRect(0).Inside(ViewportArea()));
    for (int index : {20, -1, 1000})
        EXPECT_EQ(ItemRect(index, E_FAIL), HelperRect()) << "outputs left alone for " << index;
}

TEST_F(ComboBoxHelper, SharedInterfaces)
{
    ATL::CComPtr<IrkQtViewPortProviderHelper> viewports = QueryHelper<IrkQtViewPortProviderHelper>(helper());
    ATL::CComPtr<IrkQtBaseItemsWidgetHelper> items = QueryHelper<IrkQtBaseItemsWidgetHelper>(helper());
    ASSERT_TRUE(viewports && items);

    // Starts as the combo itself, so the later failing call is seen to overwrite it with null
    // instead of leaving the old value.
    QWidget* viewport = combo();
    EXPECT_EQ(viewports->GetViewPort(combo(), 0, &viewport), S_OK);
    EXPECT_EQ(viewport, CallOnGuiThread([this] { return combo()->view()->viewport(); }));
    EXPECT_EQ(viewports->GetViewPort(combo(), 1, &viewport), E_FAIL);
    EXPECT_EQ(viewport, nullptr);

    // -7 is impossible as a count or a selection mode, so both EXPECT_EQs fail if the helper
    // writes nothing.
    int count = -7;
    EXPECT_EQ(items->GetItemCount(combo(), &count), S_OK);
    EXPECT_EQ(count, 20);
    int mode = -7;
    EXPECT_EQ(items->GetSelectionMode(combo(), &mode), S_OK);
    EXPECT_EQ(mode, 4);  // no selection
    RunOnGuiThread([this] { combo()->setCurrentIndex(5); });
    EXPECT_EQ(items->SelectAll(combo(), VARIANT_TRUE), S_OK);
    // SelectAll returns S_OK on a combo box without moving its current item away from 5.
    EXPECT_EQ(CallOnGuiThread([this] { return combo()->currentIndex(); }), 5);

    // A widget that is no combo box is refused, not taken for one.
    EXPECT_EQ(items->GetItemCount(g_fixture->window, &count), E_INVALIDARG);
    EXPECT_EQ(viewports->GetViewPort(nullptr, 0, &viewport), E_INVALIDARG);
}

// A combo box that was never shown has no window, so nothing can run on its GUI thread: every call that
// needs that thread fails, and the box is unchanged.
TEST_F(ComboBoxHelper, CallsThatCouldNotRunFail)
{
    QComboBox* hidden = CallOnGuiThread([] {
        auto* box = new QComboBox;
        box->addItems({QStringLiteral("a"), QStringLiteral("b")});
        return box;
    });
    ATL::CComPtr<IrkQtBaseItemsWidgetHelper> items = QueryHelper<IrkQtBaseItemsWidgetHelper>(helper());
    // Each output below starts at a value the helper must overwrite: count becomes 0, visible
    // becomes VARIANT_FALSE and viewport becomes null even though every call fails.
    int count = -7;
    HelperRect rect;
    EXPECT_EQ(helper()->ShowPopup(hidden, VARIANT_TRUE), E_FAIL);
    EXPECT_EQ(helper()->SelectItem(hidden, 1), E_FAIL);
    EXPECT_EQ(helper()->GetItemRect(hidden, 1, &rect.x, &rect.y, &rect.width, &rect.height), E_FAIL);
    EXPECT_EQ(rect, HelperRect());
    EXPECT_EQ(items->GetItemCount(hidden, &count), E_FAIL);
    EXPECT_EQ(count, 0);
    VARIANT_BOOL visible = VARIANT_TRUE;
    EXPECT_EQ(helper()->IsPopupVisible(hidden, &visible), E_FAIL);
    EXPECT_EQ(visible, VARIANT_FALSE);
    QWidget* viewport = hidden;
    EXPECT_EQ(QueryHelper<IrkQtViewPortProviderHelper>(helper())->GetViewPort(hidden, 0, &viewport), E_FAIL);
    EXPECT_EQ(viewport, nullptr);
    // The popup request had no effect either: the list view of the hidden box is still not
    // visible.
    EXPECT_FALSE(CallOnGuiThread([hidden] { return hidden->view()->isVisible(); }));
    RunOnGuiThread([hidden] { delete hidden; });
}

}  // namespace
