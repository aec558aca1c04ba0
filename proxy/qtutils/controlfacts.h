// Facts about controls that the helpers and the event listeners share: the host's codes for selection
// modes and check states, and the child widgets that Qt creates inside some controls.
//
// Threading: the code tables are pure. FirstChildTabBar and FirstChildToolButton read the widget's
// children on the calling thread; IsComboPopupVisible asks on the combo box's own GUI thread.
#pragma once

#include "wintypes.h"

class QComboBox;
class QTabBar;
class QToolButton;
class QWidget;

// QAbstractItemView::SelectionMode to the host's code: NoSelection 4, SingleSelection 0, MultiSelection 3,
// ExtendedSelection 2, ContiguousSelection 1; any other value -1.
int ToHostSelectionMode(int qtMode);

// Qt::CheckState to the host's code: Unchecked 0, PartiallyChecked 2, Checked 1; any other value -1.
int ToHostCheckState(int qtState);
// The host's code to Qt::CheckState: 1 is Checked, 2 PartiallyChecked, anything else Unchecked.
int ToQtCheckState(int hostCode);

// The first child (in QObject::children order) that is a QTabBar, or null. For a tab widget it is the
// tab bar Qt creates with it.
QTabBar* FirstChildTabBar(const QWidget* widget);
// The first child that is a QToolButton, or null. For a menu bar it is the extension button that Qt
// creates with every QMenuBar.
QToolButton* FirstChildToolButton(const QWidget* widget);

// Whether the combo box's popup list is open: its view, the view's popup container and the view are all
// visible. Asked on the combo box's GUI thread: RunOnWidgetThread's answer, with *visible false when the
// question did not run there. On that thread itself it always runs.
HRESULT IsComboPopupVisible(QWidget* combo, bool* visible);
