// Main windows, menus and actions called as a host calls them: the saved arrangement restored only with its
// own version, bars that Qt makes on first use, pop-up menus run by a member and closed by a timer, and
// actions and action groups beside twins.
#include <QActionGroup>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "generated/wrappers_windows.h"
#include "wrappers/members/widget_test_support.h"

namespace test_member_mainwindows {

using namespace dispatch_call;
using namespace differential;
using widget_test::ModalCloser;
using widget_test::Objects;

class WindowMembers : public ::testing::Test {
protected:
    RecordingManager manager;
    Objects objects;
};

// The saved arrangement is taken while the dock is on the left and the bar on top, and is then
// checked against Qt's own saveState with the same version. Moving both directly afterwards gives
// each restore case something visible to undo.
TEST_F(WindowMembers, MainWindowStateRoundTrip)
{
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    auto* dock = new QDockWidget("dock");
    dock->setObjectName("dock");
    auto* bar = new QToolBar("bar");
    bar->setObjectName("bar");
    // The wrapper boxes returned objects through the recording manager, so each later check can
    // read the boxing name and object pointer from manager.calls.back().
    auto m = Wrap(Create_wrp_QMainWindow, &window, &manager);
    EXPECT_EQ(Call(m, u"QMainWindow_addDockWidget", {I4(Qt::LeftDockWidgetArea), objects.Over(dock), I4(Qt::Vertical)}).member, S_OK);
    EXPECT_EQ(Call(m, u"QMainWindow_addToolBar_3", {I4(Qt::TopToolBarArea), objects.Over(bar)}).member, S_OK);
    window.resize(400, 300);
    window.show();
    // The window must be shown before saving, so that the saved state describes a laid-out window
    // and not one that has not been shown yet.
    ProcessEventsUntil([&] { return window.isVisible(); });
    EXPECT_EQ(Call(m, u"QMainWindow_dockWidgetArea", {objects.Over(dock)}).result, I4(Qt::LeftDockWidgetArea));

    // Version 1 is the tag stored in the saved bytes; the restore cases below pass it back or pass
    // another tag.
    Answer state = Call(m, u"QMainWindow_saveState", {Int(1)});
    ASSERT_NE(Unbox<QByteArray>(state.result), nullptr);
    EXPECT_EQ(*Unbox<QByteArray>(state.result), window.saveState(1));
    // The dock and the toolbar are moved through Qt directly, away from the saved areas, so a
    // successful restore is seen as a move back.
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    window.addToolBar(Qt::BottomToolBarArea, bar);
    struct {
        const char* what;
        INT version;
        LONG restored;
        Qt::DockWidgetArea area;
    } cases[] = {{"another version", 2, 0, Qt::RightDockWidgetArea}, {"its own version", 1, 1, Qt::LeftDockWidgetArea}};
    for (const auto& c : cases) {
        // The boxed QByteArray from saveState is passed straight back as a dispatch argument, so
        // the host never copies the bytes out.
        EXPECT_EQ(Call(m, u"QMainWindow_restoreState", {Dispatch(state.result.v.pdispVal), Int(c.version)}).result, I4(c.restored))
            << c.what;
        EXPECT_EQ(window.dockWidgetArea(dock), c.area) << c.what;
    }
    // The toolbar also returns to the top after the one successful restore; the wrapper answers
    // the same area that Qt reports.
    EXPECT_EQ(window.toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_EQ(Call(m, u"QMainWindow_toolBarArea", {objects.Over(bar)}).result, I4(Qt::TopToolBarArea));

    // Options and areas are flag sets the static factory does not know.
    widget_test::RealManager real;
    // The same window is wrapped over the real boxing manager, which cannot box QFlags types;
    // through this wrapper the flag-returning members answer E_NOINTERFACE.
    auto plain = Wrap(Create_wrp_QMainWindow, &window, real.boxing());
    EXPECT_EQ(Call(plain, u"QMainWindow_dockOptions").member, E_NOINTERFACE);
    EXPECT_EQ(Call(m, u"QMainWindow_dockOptions").member, S_OK);
    // The recording manager still receives the request, under the native flag-set name, with a
    // pointer to a value equal to Qt's own dockOptions().
    EXPECT_EQ(manager.calls.back().name, u"QFlags<enum QMainWindow::DockOption>");
    EXPECT_EQ(*static_cast<QMainWindow::DockOptions*>(manager.calls.back().object), window.dockOptions());
    auto docks = Wrap(Create_wrp_QDockWidget, dock, real.boxing());
    EXPECT_EQ(Call(docks, u"QDockWidget_features").member, E_NOINTERFACE);
    EXPECT_EQ(Call(docks, u"QDockWidget_allowedAreas").member, E_NOINTERFACE);
    EXPECT_EQ(Call(Wrap(Create_wrp_QToolBar, bar, real.boxing()), u"QToolBar_allowedAreas").member, E_NOINTERFACE);
}

TEST_F(WindowMembers, BarsThatQtMakesOnFirstUse)
{
    QMainWindow window;
    auto m = Wrap(Create_wrp_QMainWindow, &window, &manager);
    // A window with no docks and no toolbars gets no context menu from Qt, so the boxed QMenu
    // pointer is null.
    EXPECT_EQ(Call(m, u"QMainWindow_createPopupMenu").member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QMenu");
    EXPECT_EQ(manager.calls.back().object, nullptr);
    // Qt creates the status bar on the first call and returns the same one afterwards. The two
    // calls must box the same pointer, and it must be the bar the window reports.
    EXPECT_EQ(Call(m, u"QMainWindow_statusBar").member, S_OK);
    void* first = manager.calls.back().object;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Call(m, u"QMainWindow_statusBar").member, S_OK);
    EXPECT_EQ(manager.calls.back().object, first);
    EXPECT_EQ(first, window.statusBar());

    auto s = Wrap(Create_wrp_QStatusBar, first, &manager);
    // A timeout of 0 keeps the message until it is replaced, so currentMessage can be read at
    // once.
    EXPECT_EQ(Call(s, u"QStatusBar_showMessage", {objects.Of(QString("ready")), Int(0)}).member, S_OK);
    EXPECT_EQ(*Unbox<QString>(Call(s, u"QStatusBar_currentMessage").result), "ready");
    auto* label = new QWidget;
    // Index 40 is past the end of the empty status bar, so Qt appends the widget and returns its
    // real index, 0. The status bar takes the label as its child.
    EXPECT_EQ(Call(s, u"QStatusBar_insertWidget", {Int(40), objects.Over(label), Int(0)}).result, Int(0));

    // This overload creates the toolbar from a title; the recorded object is the new QToolBar, so
    // its title shows it was made from the argument.
    EXPECT_EQ(Call(m, u"QMainWindow_addToolBar_2", {objects.Of(QString("tools"))}).member, S_OK);
    auto* bar = static_cast<QToolBar*>(manager.calls.back().object);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle(), "tools");
    auto b = Wrap(Create_wrp_QToolBar, bar, &manager);
    EXPECT_EQ(Call(b, u"QToolBar_addAction", {objects.Of(QString("go"))}).member, S_OK);
    auto* go = static_cast<QAction*>(manager.calls.back().object);
    window.resize(400, 300);
    window.show();
    // The window must be visible before action geometry is laid out; the centre taken from it is
    // used for both actionAt overloads.
    ProcessEventsUntil([&] { return bar->isVisible(); });
    const QPoint centre = bar->actionGeometry(go).center();
    // The point goes in as two integers here and as one boxed QPoint below; both must find the
    // same action.
    EXPECT_EQ(Call(b, u"QToolBar_actionAt_2", {Int(centre.x()), Int(centre.y())}).member, S_OK);
    EXPECT_EQ(manager.calls.back().object, go);
    EXPECT_EQ(Call(b, u"QToolBar_actionAt", {objects.Of(centre)}).member, S_OK);
    EXPECT_EQ(manager.calls.back().object, go);
    // Now that the window has a toolbar, Qt builds a real context menu, and the caller owns it.
    EXPECT_EQ(Call(m, u"QMainWindow_createPopupMenu").member, S_OK);
    delete static_cast<QMenu*>(manager.calls.back().object);  // the caller's menu
}

TEST_F(WindowMembers, ActionsMatchTheTwin)
{
    QAction action("act"), twin("act");
    // Each row calls a member through the wrapper and makes the same call on the twin. The rows
    // run in order and build on each other's state.
    auto a = Wrap(Create_wrp_QAction, &action, &manager);
    std::vector<Row> rows = {
        {"setCheckable", [](IDispatch* x) { return Call(x, u"QAction_setCheckable", {I4(3)}); }, [&] { return twin.setCheckable(true), Value(); }},
        {"trigger flips", [](IDispatch* x) { return Call(x, u"QAction_trigger"); }, [&] { return twin.trigger(), Value(); }},
        {"isChecked", [](IDispatch* x) { return Call(x, u"QAction_isChecked"); }, [&] { return I4(twin.isChecked()); }},
        {"hover keeps", [](IDispatch* x) { return Call(x, u"QAction_hover"); }, [&] { return twin.hover(), Value(); }},
        {"isChecked after hover", [](IDispatch* x) { return Call(x, u"QAction_isChecked"); }, [&] { return I4(twin.isChecked()); }},
        {"activate(Trigger)", [](IDispatch* x) { return Call(x, u"QAction_activate", {I4(QAction::Trigger)}); },
         [&] { return twin.activate(QAction::Trigger), Value(); }},
        {"setDisabled(1)", [](IDispatch* x) { return Call(x, u"QAction_setDisabled", {I4(1)}); }, [&] { return twin.setDisabled(true), Value(); }},
        {"isEnabled", [](IDispatch* x) { return Call(x, u"QAction_isEnabled"); }, [&] { return I4(twin.isEnabled()); }},
        {"setDisabled(0)", [](IDispatch* x) { return Call(x, u"QAction_setDisabled", {I4(0)}); }, [&] { return twin.setDisabled(false), Value(); }},
        {"isEnabled again", [](IDispatch* x) { return Call(x, u"QAction_isEnabled"); }, [&] { return I4(twin.isEnabled()); }},
        {"setShortcut", [&](IDispatch* x) { return Call(x, u"QAction_setShortcut", {objects.Of(QKeySequence("Ctrl+K"))}); },
         [&] { return twin.setShortcut(QKeySequence("Ctrl+K")), Value(); }},
        {"shortcut", Boxed<QKeySequence>([](IDispatch* x) { return Call(x, u"QAction_shortcut"); }), [&] { return Text(twin.shortcut()); }},
        {"setShortcuts(StandardKey)", [](IDispatch* x) { return Call(x, u"QAction_setShortcuts", {I4(QKeySequence::Undo)}); },
         [&] { return twin.setShortcuts(QKeySequence::Undo), Value(); }},
        {"setText", [&](IDispatch* x) { return Call(x, u"QAction_setText", {objects.Of(QString("&Open"))}); }, [&] { return twin.setText("&Open"), Value(); }},
        {"iconText", Boxed<QString>([](IDispatch* x) { return Call(x, u"QAction_iconText"); }), [&] { return Text(twin.iconText()); }},
        {"setData", [&](IDispatch* x) { return Call(x, u"QAction_setData", {objects.Of(QVariant("payload"))}); },
         [&] { return twin.setData("payload"), Value(); }},
        {"data", Boxed<QVariant>([](IDispatch* x) { return Call(x, u"QAction_data"); }), [&] { return Text(twin.data()); }},
        {"setSeparator", [](IDispatch* x) { return Call(x, u"QAction_setSeparator", {I4(1)}); }, [&] { return twin.setSeparator(true), Value(); }},
        {"isSeparator", [](IDispatch* x) { return Call(x, u"QAction_isSeparator"); }, [&] { return I4(twin.isSeparator()); }},
    };
    // After each row, the checked, enabled, shortcut-list and text states of the wrapped action
    // and the twin must match. This catches a member that answers correctly but changes the wrong
    // thing: setCheckable passes 3 while the twin gets true, and setShortcuts(Undo) replaces the
    // Ctrl+K list.
    Compare(a, rows, [&](const char* what) {
        EXPECT_EQ(std::make_tuple(action.isChecked(), action.isEnabled(), action.shortcuts(), action.text()),
                  std::make_tuple(twin.isChecked(), twin.isEnabled(), twin.shortcuts(), twin.text()))
            << what;
    });
    widget_test::RealManager real;
    auto plain = Wrap(Create_wrp_QAction, &action, real.boxing());
    // Both members return lists, which the real manager cannot box, so the wrapper refuses them
    // instead of handing out an unboxed list.
    EXPECT_EQ(Call(plain, u"QAction_shortcuts").member, E_NOINTERFACE);
    EXPECT_EQ(Call(plain, u"QAction_associatedWidgets").member, E_NOINTERFACE);
}

TEST_F(WindowMembers, ActionGroups)
{
    QActionGroup group(nullptr);
    auto g = Wrap(Create_wrp_QActionGroup, &group, &manager);
    // The text overload makes a new action inside the group. The second action is made by the test
    // and must come back as the same pointer.
    EXPECT_EQ(Call(g, u"QActionGroup_addAction_2", {objects.Of(QString("a"))}).member, S_OK);
    auto* first = static_cast<QAction*>(manager.calls.back().object);
    QAction second("b");
    EXPECT_EQ(Call(g, u"QActionGroup_addAction", {objects.Over(&second)}).member, S_OK);
    EXPECT_EQ(manager.calls.back().object, &second);
    first->setCheckable(true);
    second.setCheckable(true);
    // Action groups are exclusive unless told otherwise. Checking first and then second therefore
    // leaves only second checked, which checkedAction must report.
    EXPECT_EQ(Call(g, u"QActionGroup_isExclusive").result, I4(1));
    first->trigger();
    second.trigger();
    EXPECT_EQ(Call(g, u"QActionGroup_checkedAction").member, S_OK);
    EXPECT_EQ(manager.calls.back().object, &second);
    EXPECT_FALSE(first->isChecked());
    // In an exclusive group a trigger of the checked action keeps it checked.
    Call(Wrap(Create_wrp_QAction, &second, &manager), u"QAction_trigger");
    EXPECT_TRUE(second.isChecked());
    // Any nonzero flag disables the group, including the negative -7, and only 0 enables it. The
    // member action follows the group's enabled state each time.
    for (LONG flag : {1, 0, -7}) {
        EXPECT_EQ(Call(g, u"QActionGroup_setDisabled", {I4(flag)}).member, S_OK);
        EXPECT_EQ(Call(g, u"QActionGroup_isEnabled").result, I4(flag == 0)) << flag;
        EXPECT_EQ(second.isEnabled(), flag == 0);
    }
    EXPECT_EQ(Call(g, u"QActionGroup_actions").member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QList<QAction *>");
    // The boxed list is a copy compared by value with group.actions(), not a pointer into the
    // group.
    EXPECT_EQ(*static_cast<QList<QAction*>*>(manager.calls.back().object), group.actions());
    widget_test::RealManager real;
    EXPECT_EQ(Call(Wrap(Create_wrp_QActionGroup, &group, real.boxing()), u"QActionGroup_actions").member, E_NOINTERFACE);
    group.removeAction(&second);
}

// exec runs the menu's own loop: a timer closes it with a choice, or closes it without one.
TEST_F(WindowMembers, MenusRunByAMemberAndClosedByATimer)
{
    QMenu menu;
    auto m = Wrap(Create_wrp_QMenu, &menu, &manager);
    EXPECT_EQ(Call(m, u"QMenu_addAction", {objects.Of(QString("open"))}).member, S_OK);
    auto* open = static_cast<QAction*>(manager.calls.back().object);
    EXPECT_EQ(Call(m, u"QMenu_addSeparator").member, S_OK);
    // addSeparator returns the separator action itself; wrapping the recorded pointer confirms it
    // is flagged as a separator.
    auto separator = Wrap(Create_wrp_QAction, manager.calls.back().object, &manager);
    EXPECT_EQ(Call(separator, u"QAction_isSeparator").result, I4(1));
    EXPECT_EQ(Call(m, u"QMenu_addAction", {objects.Of(QString("close"))}).member, S_OK);

    // Each ModalCloser is given this finder and an action to apply to the popup it finds; its
    // acted flag tells the test the action ran while exec was waiting.
    auto popup = [] { return QApplication::activePopupWidget(); };
    {
        // Closing the menu without a choice makes exec answer a null action, boxed under the
        // QAction name.
        ModalCloser escape([](QWidget* shown) { shown->close(); }, popup);
        EXPECT_EQ(Call(m, u"QMenu_exec_3").member, S_OK);
        EXPECT_TRUE(escape.acted);
        EXPECT_EQ(manager.calls.back().name, u"QAction");
        EXPECT_EQ(manager.calls.back().object, nullptr);
    }
    {
        // Return on the active entry chooses it as a person would: the menu closes and exec answers it.
        ModalCloser choose([open](QWidget* shown) {
            qobject_cast<QMenu*>(shown)->setActiveAction(open);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(shown, &press);
        }, popup);
        // The position is boxed as a QPoint, and the entry to show active starts as null. The
        // answer must be the very action that Return chose.
        EXPECT_EQ(Call(m, u"QMenu_exec_2", {objects.Of(QPoint(20, 20)), objects.Over(nullptr)}).member, S_OK);
        EXPECT_TRUE(choose.acted);
        EXPECT_EQ(manager.calls.back().object, open);
    }
    // The static overload works on a list of the host's, not on the wrapped menu.
    {
        ModalCloser escape([](QWidget* shown) { shown->close(); }, popup);
        // The static overload needs no wrapped menu, so the wrapper is made over null. It is
        // handed a copy of the menu's action list and runs its own menu from that list.
        auto none = Wrap(Create_wrp_QMenu, nullptr, &manager);
        EXPECT_EQ(Call(none, u"QMenu_exec", {objects.Of(menu.actions()), objects.Of(QPoint(5, 5)), objects.Over(nullptr)}).member, S_OK);
        EXPECT_TRUE(escape.acted);
        EXPECT_EQ(manager.calls.back().object, nullptr);
    }
    QMenuBar bar;
    auto b = Wrap(Create_wrp_QMenuBar, &bar, &manager);
    // The title overload makes a new menu owned by the bar; the bar's first action must be that
    // menu's menuAction.
    EXPECT_EQ(Call(b, u"QMenuBar_addMenu", {objects.Of(QString("File"))}).member, S_OK);
    auto* file = static_cast<QMenu*>(manager.calls.back().object);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->title(), "File");
    EXPECT_EQ(bar.actions().value(0), file->menuAction());
    // No corner widget has been set, so the boxed pointer is null.
    EXPECT_EQ(Call(b, u"QMenuBar_cornerWidget", {I4(Qt::TopRightCorner)}).member, S_OK);
    EXPECT_EQ(manager.calls.back().object, nullptr);
}

}  // namespace
