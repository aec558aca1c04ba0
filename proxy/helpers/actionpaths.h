// How the host names the actions of menus and menu bars: an action's caption, its entry among the
// actions of its widget, and the path of entries from the menu bar down to it.
//
// Threading: they read the widgets and their action lists on the calling thread.
#pragma once

#include <QString>

class QAction;
class QMenuBar;
class QWidget;

// The action at the position in widget->actions(); null for a position outside the list.
QAction* ActionAtIndex(const QWidget* widget, int index);

// QAction::text without its accelerator marks.
QString ActionCaption(const QAction* action);

// The entry that names the action among widget->actions(): its caption, or "[position]" when its raw
// text (marks included) is empty or equal to another action's raw text in the same list.
QString ActionEntry(const QWidget* widget, const QAction* action);

// The top of a menu hierarchy: climbs from the widget while its parent widget is a menu.
QWidget* TopMenuOf(QWidget* menu);

// The first menu bar that is not hidden (in QApplication::allWidgets order) and lists the menu as one
// of its entries; null when there is none.
QMenuBar* FindMenuBarOfMenu(const QWidget* menu);

// The entry, in its menu bar, of the top menu above the menu: the bar is the top menu's parent widget
// when that is a menu bar, else the bar that lists it. Empty when no bar lists the top menu.
QString MenuBarEntryOfMenu(QWidget* menu);

// The entries from the top of the hierarchy down to the action of the widget, joined by "|": through
// the parent menus and, when a bar lists the top menu, starting with its menu-bar entry. For a widget
// that is not a menu (a menu bar) the action's entry alone.
QString ActionPath(QWidget* widget, const QAction* action);
