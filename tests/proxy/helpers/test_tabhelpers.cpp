// The tab widget and tool button helpers through the loaded library, from the host's thread: a tab
// widget of 15 tabs in a narrow window (its tab bar scrolls), one of three tabs that all fit, and tool
// buttons in several states.
#include <QHBoxLayout>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "support/gui_blocker.h"
#include "support/helper_test.h"
#include "qtutils/nativewindow.h"

namespace test_tabhelpers {

// The tool buttons are children of wideWindow and die with it. The menu has no parent, so
// TearDownTestSuite deletes it separately. hidden is never shown.
struct Fixture {
    QWidget* narrowWindow;
    QTabWidget* narrow;  // 15 tabs, scroll buttons shown
    QWidget* wideWindow;
    QTabWidget* wide;    // 3 tabs that all fit
    QToolButton* apply;  // checkable and checked
    QToolButton* plain;
    QToolButton* withMenu;
    QToolButton* hidden;
    QMenu* menu;
};

Fixture* g_fixture = nullptr;

// Captions carry an ampersand ("Tab &0"). ReadsTabs expects them read back without it, while the
// tool button's "&Apply" is expected unchanged. The layout takes window as its parent, and the
// window is sized and shown before returning.
QTabWidget* TabsIn(QWidget* window, int count, int width)
{
    auto* tabs = new QTabWidget(window);
    for (int i = 0; i < count; ++i)
        tabs->addTab(new QWidget, QStringLiteral("Tab &%1").arg(i));
    (new QHBoxLayout(window))->addWidget(tabs);
    window->resize(width, 200);
    window->show();
    return tabs;
}

class TabHelpers : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_fixture = CallOnGuiThread([] {
            auto* f = new Fixture;
            f->narrowWindow = new QWidget;
            f->narrow = TabsIn(f->narrowWindow, 15, 200);
            // Tab 3 and tab 5 give ReadsTabs a renamed caption and a disabled tab to read.
            f->narrow->setTabText(3, QStringLiteral("&Settings"));
            f->narrow->setTabEnabled(5, false);
            f->wideWindow = new QWidget;
            f->wide = TabsIn(f->wideWindow, 3, 600);

            f->apply = new QToolButton(f->wideWindow);
            f->apply->setText(QStringLiteral("&Apply"));
            f->apply->setCheckable(true);
            f->apply->setChecked(true);
            f->plain = new QToolButton(f->wideWindow);
            f->plain->setEnabled(false);
            f->menu = new QMenu;
            f->withMenu = new QToolButton(f->wideWindow);
            f->withMenu->setMenu(f->menu);
            f->hidden = new QToolButton(f->wideWindow);
            // Children added to a window that is already shown stay hidden until shown themselves.
            // hidden is left out of this loop so it reads as not visible.
            for (QToolButton* button : {f->apply, f->plain, f->withMenu})
                button->show();
            return f;
        });
    }
    static void TearDownTestSuite()
    {
        RunOnGuiThread([] {
            delete g_fixture->narrowWindow;
            delete g_fixture->wideWindow;
            delete g_fixture->menu;
            delete g_fixture;
        });
    }
    // Select tests move the current tab, so each test starts on tab 0.
    void SetUp() override
    {
        RunOnGuiThread([] {
            g_fixture->narrow->setCurrentIndex(0);
            g_fixture->wide->setCurrentIndex(0);
        });
    }

    // Fetches the helper on first use and caches it in m_tabs.
    IrkQtTabWidgetHelper* tabs()
    {
        if (!m_tabs)
            m_tabs = HostHelper<IrkQtTabWidgetHelper>();
        return m_tabs;
    }
    IrkQtToolButtonHelper* buttons()
    {
        if (!m_buttons)
            m_buttons = HostHelper<IrkQtToolButtonHelper>();
        return m_buttons;
    }
    static int Current(QTabWidget* tabWidget)
    {
        return CallOnGuiThread([tabWidget] { return tabWidget->currentIndex(); });
    }
    VARIANT_BOOL Select(QTabWidget* tabWidget, int index, HRESULT expected = S_OK)
    {
        // 7 is neither VARIANT_TRUE nor VARIANT_FALSE, so a result the helper never writes fails
        // the comparison.
        VARIANT_BOOL selected = 7;
        EXPECT_EQ(tabs()->SelectTab(tabWidget, index, &selected), expected) << index;
        return selected;
    }

    ATL::CComPtr<IrkQtTabWidgetHelper> m_tabs;
    ATL::CComPtr<IrkQtToolButtonHelper> m_buttons;
};

TEST_F(TabHelpers, ReadsTabs)
{
    QTabWidget* narrow = g_fixture->narrow;
    int count = -7, current = -7;
    EXPECT_EQ(tabs()->GetCount(narrow, &count), S_OK);
    EXPECT_EQ(count, 15);
    EXPECT_EQ(tabs()->GetCurrentIndex(narrow, &current), S_OK);
    EXPECT_EQ(current, 0);

    const struct {
        int index;
        const char* text;
        VARIANT_BOOL enabled;
    } rows[] = {
        {0, "Tab 0", VARIANT_TRUE},  {3, "Settings", VARIANT_TRUE}, {5, "Tab 5", VARIANT_FALSE},
        {15, "(null)", VARIANT_FALSE}, {-1, "(null)", VARIANT_FALSE},
    };
    for (const auto& row : rows) {
        BSTR text = nullptr;
        VARIANT_BOOL enabled = 7;
        EXPECT_EQ(tabs()->GetTabText(narrow, row.index, &text), S_OK);
        EXPECT_EQ(TakeText(text), row.text) << row.index;
        EXPECT_EQ(tabs()->IsTabEnabled(narrow, row.index, &enabled), S_OK);
        EXPECT_EQ(enabled, row.enabled) << row.index;
    }
}

TEST_F(TabHelpers, TabRectanglesInTheWindowsCoordinates)
{
    QTabWidget* narrow = g_fixture->narrow;
    for (int index : {0, 1, 14}) {
        HelperRect rect;
        EXPECT_EQ(tabs()->GetTabRect(narrow, index, &rect.x, &rect.y, &rect.width, &rect.height), S_OK);
        // The expected rectangle is the tab's rectangle in tab bar coordinates, with its corner
        // mapped by MapToNativeWindow while the size is kept.
        const HelperRect expected = CallOnGuiThread([narrow, index] {
            QTabBar* bar = narrow->tabBar();
            const QRect tab = bar->tabRect(index);
            QPoint corner = tab.topLeft();
            MapToNativeWindow(bar, corner);
            return HelperRect::Of(QRect(corner, tab.size()));
        });
        EXPECT_EQ(rect, expected) << index;
        EXPECT_GT(rect.width, 0) << index;
    }
    for (int index : {15, -1}) {
        HelperRect rect;
        EXPECT_EQ(tabs()->GetTabRect(narrow, index, &rect.x, &rect.y, &rect.width, &rect.height), E_FAIL);
        // For tabs that do not exist the call fails, and all four outputs are expected to read {0,
        // 0, -1, -1}.
        EXPECT_EQ(rect, (HelperRect{0, 0, -1, -1})) << index;
    }
}

TEST_F(TabHelpers, SelectTabOnlyWhileTheTabBarScrolls)
{
    // All tabs fit: nothing changes, the caller clicks the tab instead.
    EXPECT_EQ(Select(g_fixture->wide, 1), VARIANT_FALSE);
    EXPECT_EQ(Select(g_fixture->wide, 0), VARIANT_FALSE);
    EXPECT_EQ(Current(g_fixture->wide), 0);

    // The first tool button child of the tab bar being visible is taken as the sign that the bar
    // scrolls. Without it, the rest of the test would not check scrolling.
    ASSERT_TRUE(CallOnGuiThread([] { return g_fixture->narrow->tabBar()->findChild<QToolButton*>()->isVisible(); }));
    EXPECT_EQ(Select(g_fixture->narrow, 12), VARIANT_TRUE);
    EXPECT_EQ(Current(g_fixture->narrow), 12);
    // The current tab, shown whole: nothing to do.
    EXPECT_EQ(Select(g_fixture->narrow, 12), VARIANT_FALSE);
    EXPECT_EQ(Current(g_fixture->narrow), 12);

    // A tab that does not exist is no tab to select.
    EXPECT_EQ(Select(g_fixture->narrow, 15, E_FAIL), VARIANT_FALSE);
    EXPECT_EQ(Select(g_fixture->narrow, -1, E_FAIL), VARIANT_FALSE);
    EXPECT_EQ(Current(g_fixture->narrow), 12);
}

// A 60-character caption makes tab 14 wider than the 200-pixel window. Even as the current tab it
// is not shown whole, so SelectTab returns true. The old caption is restored afterwards.
TEST_F(TabHelpers, SelectTabOfACurrentTabWiderThanItsBar)
{
    QTabWidget* narrow = g_fixture->narrow;
    const QString caption = CallOnGuiThread([narrow] {
        const QString old = narrow->tabText(14);
        narrow->setTabText(14, QString(60, QLatin1Char('W')));
        narrow->setCurrentIndex(14);
        return old;
    });
    EXPECT_EQ(Select(narrow, 14), VARIANT_TRUE);
    EXPECT_EQ(Current(narrow), 14);
    RunOnGuiThread([narrow, caption] { narrow->setTabText(14, caption); });
}

TEST_F(TabHelpers, SelectTabThatCouldNotRunReportsTheFailure)
{
    VARIANT_BOOL selected = 7;
    {
        // While busy lives, SelectTab is expected to return the timeout HRESULT and leave selected
        // false.
        CGuiThreadBlocker busy;
        EXPECT_EQ(tabs()->SelectTab(g_fixture->narrow, 9, &selected), HRESULT_FROM_WIN32(ERROR_TIMEOUT));
    }
    EXPECT_EQ(selected, VARIANT_FALSE);
    EXPECT_EQ(CallOnGuiThread([] {
        // Events queued during the block are run first, so a late selection of tab 9 would show up
        // here. The index must still be 0.
        QCoreApplication::processEvents();
        return g_fixture->narrow->currentIndex();
    }), 0);
}

TEST_F(TabHelpers, TheTabBarIsTheViewPort)
{
    ATL::CComPtr<IrkQtViewPortProviderHelper> viewports = QueryHelper<IrkQtViewPortProviderHelper>(tabs());
    ASSERT_TRUE(viewports);
    QWidget* viewport = nullptr;
    EXPECT_EQ(viewports->GetViewPort(g_fixture->narrow, 0, &viewport), S_OK);
    EXPECT_EQ(viewport, CallOnGuiThread([] { return static_cast<QWidget*>(g_fixture->narrow->tabBar()); }));
    // Only view port 0 exists. Index 2 fails and writes null over the tab bar read just before.
    EXPECT_EQ(viewports->GetViewPort(g_fixture->narrow, 2, &viewport), E_FAIL);
    EXPECT_EQ(viewport, nullptr);
}

TEST_F(TabHelpers, ToolButtonStates)
{
    const struct {
        const char* name;
        QToolButton* button;
        const char* text;
        VARIANT_BOOL enabled, checkable, checked, visible, hasMenu;
    } rows[] = {
        {"apply", g_fixture->apply, "&Apply", VARIANT_TRUE, VARIANT_TRUE, VARIANT_TRUE, VARIANT_TRUE, VARIANT_FALSE},
        {"plain", g_fixture->plain, "(null)", VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE, VARIANT_TRUE, VARIANT_FALSE},
        {"menu", g_fixture->withMenu, "(null)", VARIANT_TRUE, VARIANT_FALSE, VARIANT_FALSE, VARIANT_TRUE, VARIANT_TRUE},
        {"hidden", g_fixture->hidden, "(null)", VARIANT_TRUE, VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE},
    };
    for (const auto& row : rows) {
        BSTR text = nullptr;
        // 7 is no VARIANT_BOOL value, so each field must be written by its call to pass.
        VARIANT_BOOL enabled = 7, checkable = 7, checked = 7, visible = 7, hasMenu = 7;
        EXPECT_EQ(buttons()->GetText(row.button, &text), S_OK);
        EXPECT_EQ(buttons()->IsEnabled(row.button, &enabled), S_OK);
        EXPECT_EQ(buttons()->IsCheckable(row.button, &checkable), S_OK);
        EXPECT_EQ(buttons()->IsChecked(row.button, &checked), S_OK);
        EXPECT_EQ(buttons()->IsVisible(row.button, &visible), S_OK);
        EXPECT_EQ(buttons()->HasMenu(row.button, &hasMenu), S_OK);
        EXPECT_EQ(TakeText(text), row.text) << row.name;
        EXPECT_EQ(enabled, row.enabled) << row.name;
        EXPECT_EQ(checkable, row.checkable) << row.name;
        EXPECT_EQ(checked, row.checked) << row.name;
        EXPECT_EQ(visible, row.visible) << row.name;
        EXPECT_EQ(hasMenu, row.hasMenu) << row.name;
    }
}

}  // namespace
