// The menu bar helper through the loaded library, from the host's thread: a bar wide enough for its
// entries, the same bar narrowed until its trailing entries move into the extension menu (a separator
// among the entries), a style that draws bar separators, and the menu interface of the bar helper.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QToolButton>

#include <utility>

#include "support/helper_test.h"
#include "helpers/menubarlayout.h"

namespace test_menubarhelper {

// Draws menu-bar separators: the entries after one go to the right end of the bar.
class CSeparatorStyle : public QProxyStyle {
public:
    CSeparatorStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_DrawMenuBarSeparator)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

struct Fixture {
    QMainWindow* main;
    QMenuBar* bar;
    QMenu* file;
    QToolButton* extension;
    CSeparatorStyle* style;
};

Fixture* g_fixture = nullptr;
constexpr int kEntries = 7;  // six menus and a separator after the second

class MenuBarHelper : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_fixture = CallOnGuiThread([] {
            auto* f = new Fixture;
            f->main = new QMainWindow;
            f->bar = f->main->menuBar();
            f->file = f->bar->addMenu(QStringLiteral("&File"));
            f->file->addAction(QStringLiteral("&Open"));
            f->bar->addMenu(QStringLiteral("&Edit"))->addAction(QStringLiteral("&Undo"));
            f->bar->addSeparator();
            for (const char* title : {"&View", "Tools && &More", "&Window", "&Help"})
                f->bar->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
            f->main->setCentralWidget(new QWidget);
            f->extension = f->bar->findChild<QToolButton*>();
            f->style = new CSeparatorStyle;
            f->main->resize(600, 300);
            f->main->show();
            return f;
        });
    }
    static void TearDownTestSuite()
    {
        RunOnGuiThread([] {
            delete g_fixture->main;
            delete g_fixture->style;
            delete g_fixture;
        });
    }
    void TearDown() override
    {
        RunOnGuiThread([] {
            if (QMenu* menu = g_fixture->extension->menu())
                menu->hide();
            g_fixture->bar->setStyle(nullptr);
        });
        ResizeMain(600);
    }

    static void ResizeMain(int width)
    {
        RunOnGuiThread([width] {
            g_fixture->main->resize(width, 300);
            QCoreApplication::processEvents();
        });
    }

    IrkQtMenuBarHelper* helper()
    {
        if (!m_helper)
            m_helper = HostHelper<IrkQtMenuBarHelper>();
        return m_helper;
    }
    IrkQtMenuHelper* menuHelper()
    {
        if (!m_menuHelper)
            m_menuHelper = QueryHelper<IrkQtMenuHelper>(helper());
        return m_menuHelper;
    }
    HelperRect ActionRect(VARIANT_BOOL screen, int index)
    {
        HelperRect rect;
        EXPECT_EQ(menuHelper()->GetActionRect(g_fixture->bar, screen, index, &rect.x, &rect.y, &rect.width,
                                              &rect.height),
                  S_OK)
            << index;
        return rect;
    }
    // Where the bar itself places an entry.
    static HelperRect QtRect(int index)
    {
        return CallOnGuiThread([index] {
            QMenuBar* bar = g_fixture->bar;
            return HelperRect::Of(bar->actionGeometry(bar->actions().at(index)));
        });
    }
    bool OnBar(int index)
    {
        VARIANT_BOOL onBar = 7;
        EXPECT_EQ(helper()->IsActionOnBar(g_fixture->bar, index, &onBar), S_OK) << index;
        EXPECT_TRUE(onBar == VARIANT_TRUE || onBar == VARIANT_FALSE) << onBar;
        return onBar == VARIANT_TRUE;
    }
    int WindowOf(int index)
    {
        int window = -7;
        EXPECT_EQ(menuHelper()->GetWindowHandle(g_fixture->bar, index, &window), S_OK) << index;
        return window;
    }

    ATL::CComPtr<IrkQtMenuBarHelper> m_helper;
    ATL::CComPtr<IrkQtMenuHelper> m_menuHelper;
};

TEST_F(MenuBarHelper, AWideBarShowsEveryEntryWhereQtPutsIt)
{
    ASSERT_FALSE(CallOnGuiThread([] { return g_fixture->extension->isVisible(); }));
    const int barWindow = static_cast<int>(CallOnGuiThread([] { return g_fixture->bar->effectiveWinId(); }));
    for (int index = 0; index < kEntries; ++index) {
        EXPECT_TRUE(OnBar(index)) << index;
        EXPECT_EQ(ActionRect(VARIANT_FALSE, index), QtRect(index)) << index;
        EXPECT_EQ(WindowOf(index), barWindow) << index;
    }
    const HelperRect global = CallOnGuiThread([] {
        QMenuBar* bar = g_fixture->bar;
        const QRect rect = bar->actionGeometry(bar->actions().at(3));
        return HelperRect::Of(QRect(bar->mapToGlobal(rect.topLeft()), rect.size()));
    });
    EXPECT_EQ(ActionRect(VARIANT_TRUE, 3), global);
    EXPECT_EQ(ActionRect(VARIANT_FALSE, 2), (HelperRect{0, 0, 0, 0}));  // the separator is not placed
}

TEST_F(MenuBarHelper, ANarrowBarMovesTrailingEntriesIntoTheExtensionMenu)
{
    ResizeMain(150);
    QMenu* extensionMenu = CallOnGuiThread([] { return g_fixture->extension->menu(); });
    ASSERT_NE(extensionMenu, nullptr);
    const QList<QAction*> moved = CallOnGuiThread([extensionMenu] { return extensionMenu->actions(); });
    ASSERT_FALSE(moved.isEmpty());
    RunOnGuiThread([extensionMenu] { extensionMenu->popup(QPoint(10, 40)); });

    QWidget* viewport = nullptr;
    ATL::CComPtr<IrkQtViewPortProviderHelper> viewports = QueryHelper<IrkQtViewPortProviderHelper>(helper());
    EXPECT_EQ(viewports->GetViewPort(g_fixture->bar, 0, &viewport), S_OK);
    EXPECT_EQ(viewport, g_fixture->extension);

    const int menuWindow = static_cast<int>(CallOnGuiThread([extensionMenu] { return extensionMenu->effectiveWinId(); }));
    int onBarCount = 0;
    for (int index = 0; index < kEntries; ++index) {
        QAction* action = CallOnGuiThread([index] { return g_fixture->bar->actions().at(index); });
        const int inExtension = moved.indexOf(action);
        EXPECT_EQ(OnBar(index), inExtension < 0) << index;
        // Its position there, which the layout computes without asking the menu.
        const MenuBarPlace place = CallOnGuiThread([index] {
            MenuBarPlace found;
            EXPECT_TRUE(LocateMenuBarAction(g_fixture->bar, index, &found));
            return found;
        });
        EXPECT_EQ(place.extensionIndex, inExtension) << index;
        if (inExtension < 0) {
            ++onBarCount;
            EXPECT_EQ(ActionRect(VARIANT_FALSE, index), QtRect(index)) << index;
            continue;
        }
        // The entry's rectangle is its rectangle in the extension menu, in that menu's coordinates.
        const HelperRect expected = CallOnGuiThread([extensionMenu, action] {
            return HelperRect::Of(extensionMenu->actionGeometry(action));
        });
        EXPECT_EQ(ActionRect(VARIANT_FALSE, index), expected) << index;
        EXPECT_EQ(WindowOf(index), menuWindow) << index;
    }
    EXPECT_GE(onBarCount, 2);  // the separator among them: it is placed nowhere, so it is not moved

    // The extension menu is shown by the bar: no context menu.
    QWidget* owner = nullptr;
    VARIANT_BOOL context = VARIANT_TRUE;
    EXPECT_EQ(menuHelper()->GetOwner(extensionMenu, &owner, &context), S_OK);
    EXPECT_EQ(owner, g_fixture->bar);
    EXPECT_EQ(context, VARIANT_FALSE);
}

// Entries in the extension menu while that menu is closed (here never opened): they have no place on
// screen, so no rectangle, but everything else about them reads as usual.
TEST_F(MenuBarHelper, EntriesOfAClosedExtensionMenuHaveNoRectangle)
{
    ResizeMain(150);
    QMenu* extensionMenu = CallOnGuiThread([] { return g_fixture->extension->menu(); });
    ASSERT_NE(extensionMenu, nullptr);
    ASSERT_FALSE(CallOnGuiThread([extensionMenu] { return extensionMenu->isVisible(); }));
    const int last = kEntries - 1;
    EXPECT_FALSE(OnBar(last));
    HelperRect rect;
    EXPECT_EQ(menuHelper()->GetActionRect(g_fixture->bar, VARIANT_FALSE, last, &rect.x, &rect.y, &rect.width,
                                          &rect.height),
              E_FAIL);
    EXPECT_EQ(menuHelper()->GetActionRect(g_fixture->bar, VARIANT_TRUE, last, &rect.x, &rect.y, &rect.width,
                                          &rect.height),
              E_FAIL);
    EXPECT_EQ(rect, HelperRect{});
    BSTR text = UnsetText();
    EXPECT_EQ(menuHelper()->GetActionText(g_fixture->bar, last, &text), S_OK);
    EXPECT_EQ(TakeText(text), "Help");
    EXPECT_EQ(ActionRect(VARIANT_FALSE, 0), QtRect(0));  // the entries on the bar keep theirs
}

TEST_F(MenuBarHelper, EntriesAfterADrawnSeparatorGoToTheRightEnd)
{
    RunOnGuiThread([] {
        g_fixture->bar->setStyle(g_fixture->style);
        QCoreApplication::processEvents();
    });
    const int barWidth = CallOnGuiThread([] { return g_fixture->bar->width(); });
    for (int index = 0; index < kEntries; ++index)
        EXPECT_EQ(ActionRect(VARIANT_FALSE, index), QtRect(index)) << index;
    const HelperRect help = ActionRect(VARIANT_FALSE, kEntries - 1);
    EXPECT_GT(help.x + help.width, barWidth - 20) << help;
    EXPECT_LT(ActionRect(VARIANT_FALSE, 1).x, barWidth / 2);
}

TEST_F(MenuBarHelper, MenuInterfaceOfTheBar)
{
    QMenuBar* bar = g_fixture->bar;
    BSTR text = nullptr;
    EXPECT_EQ(menuHelper()->GetActionText(bar, 0, &text), S_OK);
    EXPECT_EQ(TakeText(text), "File");
    EXPECT_EQ(menuHelper()->GetActionPath(bar, 4, &text), S_OK);
    EXPECT_EQ(TakeText(text), "Tools & More");
    const HelperRect edit = QtRect(1);
    int at = -7;
    EXPECT_EQ(menuHelper()->GetActionIndexAt(bar, edit.x + edit.width / 2, edit.y + edit.height / 2, &at), S_OK);
    EXPECT_EQ(at, 1);

    // The menu helper of the objects manager is the plain menu helper: it has no bar layout.
    ATL::CComPtr<IrkQtMenuHelper> plain = HostHelper<IrkQtMenuHelper>();
    HelperRect rect;
    EXPECT_EQ(plain->GetActionRect(bar, VARIANT_FALSE, 1, &rect.x, &rect.y, &rect.width, &rect.height), E_INVALIDARG);
}

// The objects manager's own menu helper reads a bar's entries as the bar helper's menu interface does,
// a separator as an entry without text; only the entries' rectangles need the bar helper: the plain
// helper refuses them with the outputs it writes for a menu without that action.
TEST_F(MenuBarHelper, BothMenuHelpersReadTheBarsEntries)
{
    QMenuBar* bar = g_fixture->bar;
    const std::vector<QMenu*> menus = CallOnGuiThread([bar] {
        std::vector<QMenu*> entries;
        for (QAction* action : bar->actions())
            entries.push_back(action->menu());
        return entries;
    });
    ASSERT_EQ(menus.size(), static_cast<size_t>(kEntries));
    EXPECT_EQ(menus[0], g_fixture->file);
    const struct {
        const char* text;
        VARIANT_BOOL separator;
    } rows[kEntries] = {{"File", VARIANT_FALSE},     {"Edit", VARIANT_FALSE},         {"(null)", VARIANT_TRUE},
                        {"View", VARIANT_FALSE},     {"Tools & More", VARIANT_FALSE}, {"Window", VARIANT_FALSE},
                        {"Help", VARIANT_FALSE}};
    const ATL::CComPtr<IrkQtMenuHelper> plain = HostHelper<IrkQtMenuHelper>();
    for (IrkQtMenuHelper* reader : {plain.p, menuHelper()}) {
        SCOPED_TRACE(reader == plain ? "the manager's menu helper" : "the bar helper's menu interface");
        int count = -7;
        EXPECT_EQ(reader->GetActionCount(bar, &count), S_OK);
        EXPECT_EQ(count, kEntries);
        for (int index = 0; index < kEntries; ++index) {
            BSTR text = UnsetText();
            QMenu* submenu = g_fixture->file;
            VARIANT_BOOL separator = 7;
            EXPECT_EQ(reader->GetActionText(bar, index, &text), S_OK) << index;
            EXPECT_EQ(TakeText(text), rows[index].text) << index;
            EXPECT_EQ(reader->GetSubMenu(bar, index, &submenu), S_OK) << index;
            EXPECT_EQ(submenu, menus[index]) << index;
            EXPECT_EQ(reader->IsSeparator(bar, index, &separator), S_OK) << index;
            EXPECT_EQ(separator, rows[index].separator) << index;
        }
    }
    HelperRect rect;
    EXPECT_EQ(plain->GetActionRect(bar, VARIANT_FALSE, 1, &rect.x, &rect.y, &rect.width, &rect.height), E_INVALIDARG);
    EXPECT_EQ(rect, (HelperRect{0, 0, -1, -1}));
    EXPECT_EQ(ActionRect(VARIANT_FALSE, 1), QtRect(1));
}

// Only the widget's own child menus count: the bar's addMenu makes the bar their parent, a menu made with
// the main window as its parent is the main window's, and a submenu is its menu's.
TEST_F(MenuBarHelper, FindsAChildMenuByItsExactTitle)
{
    const std::pair<QMenu*, QMenu*> context = CallOnGuiThread([] {
        auto* menu = new QMenu(QStringLiteral("&Context"), g_fixture->main);
        return std::make_pair(menu, menu->addMenu(QStringLiteral("&Sub")));
    });
    const struct {
        const char* name;
        QWidget* widget;
        const char16_t* title;
        QMenu* menu;
    } rows[] = {
        {"the bar's menu", g_fixture->bar, u"&File", g_fixture->file},
        {"without its mark", g_fixture->bar, u"File", nullptr},
        {"in another case", g_fixture->bar, u"&file", nullptr},
        {"the bar's menu under the main window", g_fixture->main, u"&File", nullptr},
        {"the main window's own menu", g_fixture->main, u"&Context", context.first},
        {"a submenu under its menu", context.first, u"&Sub", context.second},
        {"a submenu under the main window", g_fixture->main, u"&Sub", nullptr},
    };
    for (const auto& row : rows) {
        QMenu* menu = g_fixture->file;
        ATL::CComBSTR title(row.title);
        EXPECT_EQ(helper()->FindMenuByTitle(row.widget, title, &menu), S_OK) << row.name;
        EXPECT_EQ(menu, row.menu) << row.name;
    }
    RunOnGuiThread([context] { delete context.first; });
}

TEST_F(MenuBarHelper, IndexOutsideTheBar)
{
    for (int index : {-1, kEntries, 100}) {
        VARIANT_BOOL onBar = 7;
        int window = -7;
        HelperRect rect;
        EXPECT_EQ(helper()->IsActionOnBar(g_fixture->bar, index, &onBar), E_FAIL) << index;
        EXPECT_EQ(onBar, 7);
        EXPECT_EQ(menuHelper()->GetWindowHandle(g_fixture->bar, index, &window), E_FAIL) << index;
        EXPECT_EQ(window, 0);
        EXPECT_EQ(menuHelper()->GetActionRect(g_fixture->bar, VARIANT_FALSE, index, &rect.x, &rect.y, &rect.width,
                                              &rect.height),
                  E_FAIL);
        EXPECT_EQ(rect, HelperRect());
    }
}

}  // namespace
