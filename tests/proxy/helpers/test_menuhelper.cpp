// The menu helper through the loaded library, from the host's thread: entries and paths through menu
// bars and sub-menus with duplicate texts, owners of bar entries, context and parentless menus, state
// flags, indexes outside the list, and action rectangles of an open menu.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolButton>
#include <QTreeWidget>

#include "support/helper_test.h"

namespace test_menuhelper {

// Menus with different ties to a bar, built once for the whole suite so that GetOwner and
// GetActionPath meet each case: an entry of the bar, a sub-menu of that entry, a parentless bar
// entry, a context menu, a child of the bar that is no entry, a menu with no parent, and an entry
// of a bar whose extension button was taken away.
struct Fixture {
    QMainWindow* main;
    QMenuBar* bar;
    QMenu* file;     // a bar entry, child of the bar
    QMenu* recent;   // a sub-menu of file, with two actions of the same text
    QMenu* edit;     // a bar entry without a parent
    QTreeWidget* tree;
    QMenu* context;  // child of the tree, no bar entry
    QMenu* stray;    // child of the bar, but no entry of it
    QMenu* loose;    // no parent, no bar
    QMenuBar* bareBar;  // a bar whose extension button is gone
    QMenu* bareMenu;
    QToolButton* bareExtension;
};

// Set by SetUpTestSuite before the first test and deleted by TearDownTestSuite, so it is valid
// only between the two.
Fixture* g_fixture = nullptr;

// Runs on the GUI thread through CallOnGuiThread. The order of the file menu's entries fixes the
// indexes the tests use: 0 Open, 1 Save && Close, 2 separator, 3 Recent, 4 Exit (disabled), 5
// Autosave (checked), 6 Print (with icon), seven in all.
Fixture* BuildFixture()
{
    auto* f = new Fixture;
    f->main = new QMainWindow;
    f->bar = f->main->menuBar();
    f->file = f->bar->addMenu(QStringLiteral("&File"));
    f->file->addAction(QStringLiteral("&Open"));
    // The doubled ampersand is a literal one, so the text reads "Save & Close" once the marks are
    // taken out.
    f->file->addAction(QStringLiteral("Save && Close"));
    f->file->addSeparator();
    f->recent = f->file->addMenu(QStringLiteral("&Recent"));
    f->file->addAction(QStringLiteral("E&xit"))->setEnabled(false);
    QAction* autosave = f->file->addAction(QStringLiteral("Auto&save"));
    autosave->setCheckable(true);
    autosave->setChecked(true);
    // The filled pixmap makes a non-null icon, which is what HasIcon reports true for index 6.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    f->file->addAction(QIcon(pixmap), QStringLiteral("&Print"));
    // "&Close" appears twice, at positions 2 and 4, so neither can be named by its text in a path.
    for (const char* text : {"one", "two", "&Close", "three", "&Close"})
        f->recent->addAction(QString::fromLatin1(text));

    // Made without a parent, and QMenuBar::addMenu(QMenu*) does not take ownership, so the suite's
    // teardown deletes it separately.
    f->edit = new QMenu(QStringLiteral("&Edit"));
    f->edit->addAction(QStringLiteral("&Undo"));
    f->bar->addMenu(f->edit);

    f->tree = new QTreeWidget;
    f->main->setCentralWidget(f->tree);
    f->context = new QMenu(f->tree);
    // The first two texts differ only in their marks and both read Open; the empty one gives an
    // entry without text.
    for (const char* text : {"&Open", "O&pen", ""})
        f->context->addAction(QString::fromLatin1(text));
    f->stray = new QMenu(f->bar);
    f->stray->addAction(QStringLiteral("Stray"));
    f->loose = new QMenu;
    f->loose->addAction(QStringLiteral("Alone"));

    // A second bar outside the window. Its extension button is the first QToolButton child, and
    // setParent(nullptr) takes it off the bar, so that button must also be deleted on its own.
    f->bareBar = new QMenuBar;
    f->bareMenu = f->bareBar->addMenu(QStringLiteral("&Tools"));
    f->bareExtension = f->bareBar->findChild<QToolButton*>();
    f->bareExtension->setParent(nullptr);

    f->main->resize(600, 400);
    f->main->show();
    return f;
}

class MenuHelper : public testing::Test {
protected:
    static void SetUpTestSuite() { g_fixture = CallOnGuiThread(BuildFixture); }
    // Deleting the main window takes its child widgets along (bar, file, recent, tree, context,
    // stray); edit, loose, bareBar and the detached button are outside that tree, so each is
    // deleted explicitly.
    static void TearDownTestSuite()
    {
        RunOnGuiThread([] {
            delete g_fixture->main;
            delete g_fixture->edit;
            delete g_fixture->loose;
            delete g_fixture->bareBar;
            delete g_fixture->bareExtension;
            delete g_fixture;
        });
    }
    // Tests pop up file and recent; a menu left open would change later answers, such as the
    // closed-menu E_FAIL at the start of ActionRectanglesOfAnOpenMenu or IsSubMenuVisible in
    // StateFlags.
    void TearDown() override
    {
        RunOnGuiThread([] {
            g_fixture->recent->hide();
            g_fixture->file->hide();
        });
    }

    // Fetched once per test object and cached in m_helper; gtest builds a new test object for each
    // test.
    IrkQtMenuHelper* helper()
    {
        if (!m_helper)
            m_helper = HostHelper<IrkQtMenuHelper>();
        return m_helper;
    }
    std::string ActionText(QWidget* menu, int index)
    {
        BSTR text = nullptr;
        EXPECT_EQ(helper()->GetActionText(menu, index, &text), S_OK) << index;
        return TakeText(text);
    }
    std::string ActionPath(QWidget* menu, int index)
    {
        BSTR path = nullptr;
        EXPECT_EQ(helper()->GetActionPath(menu, index, &path), S_OK) << index;
        return TakeText(path);
    }
    // The expected result defaults to S_OK; failing calls are checked by passing E_FAIL and
    // comparing the rectangle the helper wrote.
    HelperRect ActionRect(QWidget* menu, VARIANT_BOOL screen, int index, HRESULT expected = S_OK)
    {
        HelperRect rect;
        EXPECT_EQ(helper()->GetActionRect(menu, screen, index, &rect.x, &rect.y, &rect.width, &rect.height),
                  expected)
            << index;
        return rect;
    }

    ATL::CComPtr<IrkQtMenuHelper> m_helper;
};

// A path joins titles from the bar entry down with '|'. An entry whose raw text is repeated among
// its siblings, or is empty, is named by its index in brackets instead. The recent menu's "Close"
// at 2 also stands at 4, so it gives "File|Recent|[2]".
TEST_F(MenuHelper, CaptionsAndPaths)
{
    Fixture& f = *g_fixture;
    const struct {
        QWidget* menu;
        int index;
        const char* text;
        const char* path;
    } rows[] = {
        {f.file, 0, "Open", "File|Open"},
        {f.file, 1, "Save & Close", "File|Save & Close"},
        {f.file, 2, "(null)", "File|[2]"},  // a separator has no text
        {f.file, 3, "Recent", "File|Recent"},
        {f.recent, 1, "two", "File|Recent|two"},
        {f.recent, 2, "Close", "File|Recent|[2]"},  // the same raw text as position 4
        {f.recent, 3, "three", "File|Recent|three"},
        {f.recent, 4, "Close", "File|Recent|[4]"},
        {f.edit, 0, "Undo", "Edit|Undo"},  // no parent: its bar is found among all widgets
        // Texts that differ only in their marks are different entries, though both read Open.
        {f.context, 0, "Open", "Open"},
        {f.context, 1, "Open", "Open"},
        {f.context, 2, "(null)", "[2]"},
        {f.stray, 0, "Stray", "Stray"},
        {f.loose, 0, "Alone", "Alone"},
        {f.bar, 1, "Edit", "Edit"},  // a bar is no menu: the entry alone
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ActionText(row.menu, row.index), row.text) << row.path;
        EXPECT_EQ(ActionPath(row.menu, row.index), row.path);
    }
}

// Menus reached from a bar (directly, through a sub-menu, or without a parent) are owned by that
// bar and are not context menus. Other menus are owned by their parent widget as context menus. A
// menu with no parent and no bar owns itself.
TEST_F(MenuHelper, Owners)
{
    Fixture& f = *g_fixture;
    const struct {
        const char* name;
        QWidget* menu;
        QWidget* owner;
        VARIANT_BOOL context;
    } rows[] = {
        {"bar entry", f.file, f.bar, VARIANT_FALSE},
        {"sub-menu of a bar entry", f.recent, f.bar, VARIANT_FALSE},
        {"parentless bar entry", f.edit, f.bar, VARIANT_FALSE},
        {"context menu", f.context, f.tree, VARIANT_TRUE},
        {"child of a bar, no entry", f.stray, f.bar, VARIANT_TRUE},
        {"parentless menu", f.loose, f.loose, VARIANT_FALSE},
        {"entry of a bar without extension button", f.bareMenu, f.bareBar, VARIANT_FALSE},
    };
    for (const auto& row : rows) {
        QWidget* owner = nullptr;
        // 7 is neither VARIANT_TRUE nor VARIANT_FALSE, so an output the method leaves unwritten
        // fails the comparison.
        VARIANT_BOOL context = 7;
        EXPECT_EQ(helper()->GetOwner(row.menu, &owner, &context), S_OK) << row.name;
        EXPECT_EQ(owner, row.owner) << row.name;
        EXPECT_EQ(context, row.context) << row.name;
    }
}

TEST_F(MenuHelper, StateFlags)
{
    Fixture& f = *g_fixture;
    const struct {
        int index;
        VARIANT_BOOL enabled, checkable, checked, separator, icon;
        bool submenu;
    } rows[] = {
        {0, VARIANT_TRUE, VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE, false},
        {2, VARIANT_TRUE, VARIANT_FALSE, VARIANT_FALSE, VARIANT_TRUE, VARIANT_FALSE, false},
        {3, VARIANT_TRUE, VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE, true},
        {4, VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE, false},
        {5, VARIANT_TRUE, VARIANT_TRUE, VARIANT_TRUE, VARIANT_FALSE, VARIANT_FALSE, false},
        {6, VARIANT_TRUE, VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE, VARIANT_TRUE, false},
    };
    for (const auto& row : rows) {
        VARIANT_BOOL enabled = 7, checkable = 7, checked = 7, separator = 7, icon = 7, open = 7;
        // Preset to a menu other than recent, so rows without a sub-menu prove that the helper
        // writes nullptr.
        QMenu* submenu = f.loose;
        QAction* action = nullptr;
        EXPECT_EQ(helper()->IsEnabled(f.file, row.index, &enabled), S_OK);
        EXPECT_EQ(helper()->IsCheckable(f.file, row.index, &checkable), S_OK);
        EXPECT_EQ(helper()->IsChecked(f.file, row.index, &checked), S_OK);
        EXPECT_EQ(helper()->IsSeparator(f.file, row.index, &separator), S_OK);
        EXPECT_EQ(helper()->HasIcon(f.file, row.index, &icon), S_OK);
        EXPECT_EQ(helper()->GetSubMenu(f.file, row.index, &submenu), S_OK);
        EXPECT_EQ(helper()->IsSubMenuVisible(f.file, row.index, &open), S_OK);
        EXPECT_EQ(helper()->GetAction(f.file, row.index, &action), S_OK);
        EXPECT_EQ(enabled, row.enabled) << row.index;
        EXPECT_EQ(checkable, row.checkable) << row.index;
        EXPECT_EQ(checked, row.checked) << row.index;
        EXPECT_EQ(separator, row.separator) << row.index;
        EXPECT_EQ(icon, row.icon) << row.index;
        EXPECT_EQ(submenu, row.submenu ? f.recent : nullptr) << row.index;
        // Nothing is open before the popup below, so every row reads closed.
        EXPECT_EQ(open, VARIANT_FALSE) << row.index;
        EXPECT_EQ(action, CallOnGuiThread([&] { return f.file->actions().at(row.index); })) << row.index;
    }
    int count = -7;
    EXPECT_EQ(helper()->GetActionCount(f.file, &count), S_OK);
    EXPECT_EQ(count, 7);

    // Recent is the sub-menu of file's entry 3, so opening it turns that entry's flag true.
    RunOnGuiThread([&f] { f.recent->popup(QPoint(300, 300)); });
    VARIANT_BOOL open = VARIANT_FALSE;
    EXPECT_EQ(helper()->IsSubMenuVisible(f.file, 3, &open), S_OK);
    EXPECT_EQ(open, VARIANT_TRUE);
}

// An index outside the action list names no action: E_FAIL, and the out-parameter keeps the value the
// method gives for a missing action (its first value, or the caller's own).
TEST_F(MenuHelper, IndexOutsideTheList)
{
    QMenu* file = g_fixture->file;
    // The menu is opened first, so out-of-range indexes fail even while the menu has geometry.
    RunOnGuiThread([file] { file->popup(QPoint(20, 20)); });
    // Below the range, exactly the count (7), and far past it.
    for (int index : {-1, 7, 1000}) {
        BSTR text = nullptr;
        QMenu* submenu = file;
        // Preset to a non-null action, so the nullptr checked below shows that GetAction clears
        // its output on failure.
        QAction* action = file->menuAction();
        VARIANT_BOOL flag = 7;
        EXPECT_EQ(helper()->GetActionText(file, index, &text), E_FAIL) << index;
        EXPECT_EQ(text, nullptr);
        EXPECT_EQ(helper()->GetActionPath(file, index, &text), E_FAIL) << index;
        EXPECT_EQ(text, nullptr);
        EXPECT_EQ(helper()->GetSubMenu(file, index, &submenu), E_FAIL) << index;
        EXPECT_EQ(submenu, file);
        EXPECT_EQ(helper()->GetAction(file, index, &action), E_FAIL) << index;
        EXPECT_EQ(action, nullptr);
        for (auto read : {&IrkQtMenuHelper::IsEnabled, &IrkQtMenuHelper::IsCheckable, &IrkQtMenuHelper::IsSeparator,
                          &IrkQtMenuHelper::HasIcon}) {
            flag = 7;
            EXPECT_EQ((helper()->*read)(file, index, &flag), E_FAIL) << index;
            EXPECT_EQ(flag, 7);
        }
        // Unlike the four reads above, these two write VARIANT_FALSE before failing.
        for (auto read : {&IrkQtMenuHelper::IsChecked, &IrkQtMenuHelper::IsSubMenuVisible}) {
            flag = 7;
            EXPECT_EQ((helper()->*read)(file, index, &flag), E_FAIL) << index;
            EXPECT_EQ(flag, VARIANT_FALSE);
        }
        // The same output as for an entry of a closed menu.
        EXPECT_EQ(ActionRect(file, VARIANT_FALSE, index, E_FAIL), (HelperRect{0, 0, -1, -1}));
    }
}

TEST_F(MenuHelper, ActionRectanglesOfAnOpenMenu)
{
    QMenu* file = g_fixture->file;
    int window = -7;
    // The previous TearDown hid the menu, so it has no rectangle, and its window handle reads 0
    // with S_OK.
    EXPECT_EQ(ActionRect(file, VARIANT_FALSE, 0, E_FAIL), (HelperRect{0, 0, -1, -1}));  // closed
    EXPECT_EQ(helper()->GetWindowHandle(file, 0, &window), S_OK);
    EXPECT_EQ(window, 0);

    RunOnGuiThread([file] { file->popup(QPoint(40, 30)); });
    for (int index = 0; index < 7; ++index) {
        // The expected local rectangle comes from actionGeometry. The global one keeps its size
        // and moves its top-left corner with mapToGlobal.
        const auto [local, global] = CallOnGuiThread([&] {
            const QRect rect = file->actionGeometry(file->actions().at(index));
            return std::make_pair(HelperRect::Of(rect),
                                  HelperRect::Of(QRect(file->mapToGlobal(rect.topLeft()), rect.size())));
        });
        EXPECT_EQ(ActionRect(file, VARIANT_FALSE, index), local) << index;
        EXPECT_EQ(ActionRect(file, VARIANT_TRUE, index), global) << index;
        int at = -7;
        // The centre of the local rectangle: a rectangle {2, 5, 100, 20} is hit at (52, 15).
        EXPECT_EQ(helper()->GetActionIndexAt(file, local.x + local.width / 2, local.y + local.height / 2, &at), S_OK);
        EXPECT_EQ(at, index);
    }
    int at = -7;
    // A point left of and above the menu lies in no action; the answer is -1, still with S_OK.
    EXPECT_EQ(helper()->GetActionIndexAt(file, -5, -5, &at), S_OK);
    EXPECT_EQ(at, -1);
    EXPECT_EQ(helper()->GetWindowHandle(file, 99, &window), S_OK);  // the index plays no part
    EXPECT_EQ(window, static_cast<int>(CallOnGuiThread([file] { return file->effectiveWinId(); })));
}

}  // namespace
