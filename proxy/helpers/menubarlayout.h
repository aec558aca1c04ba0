// Where a menu bar shows its entries. The entries are laid out here with the style's metrics and the
// bar's font, as the bar lays them out at full width, and compared with the part of the bar that the
// extension button leaves free: a narrow bar moves the entries that do not fit into the extension
// button's menu, while Qt keeps answering their geometry from the full-width layout.
//
// Threading: on the bar's GUI thread; the helper's calls run these there in one step each.
#pragma once

#include <QRect>
#include <QVector>

class QMenuBar;
class QToolButton;

// The rectangle of every action of bar->actions(), in the bar's coordinates; the empty rectangle
// (0, 0, -1, -1) for an action that the layout does not place (invisible, a separator, or of empty
// size). Call it on the bar's own thread.
QVector<QRect> LayOutMenuBar(QMenuBar* bar);

struct MenuBarPlace {
    bool onBar = true;
    QToolButton* extension = nullptr;  // the bar's extension button
    int extensionIndex = -1;           // the entry's position in the extension menu, when not on the bar
};

// Whether the entry at index is on the bar or in its extension menu. An entry is in the extension menu
// when its rectangle is not empty and lies outside the free part of the bar; its position there counts
// the earlier entries of that kind. False for an index without an entry. On the bar's own thread: the
// rectangles and the free area belong to one state of the bar.
bool LocateMenuBarAction(QMenuBar* bar, int index, MenuBarPlace* place);
