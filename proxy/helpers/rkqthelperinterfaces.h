// The control-helper interfaces: one per kind of Qt control, reached by QueryInterface on the objects
// manager, and the shared interfaces that some helper objects answer besides their own (reached by
// QueryInterface on a helper pointer, never on the manager).
//
// Conventions: the first argument is the control (a raw pointer to a live widget); results are HRESULTs;
// booleans come back through VARIANT_BOOL out parameters, texts as BSTRs the caller frees (an empty text
// is a null BSTR), dates as OLE DATEs, rectangles as x, y, width, height in the coordinates of the
// native window that hosts the control, in Qt's logical pixels. Geometry is given only for what is on
// screen: a rectangle of a control, item or action whose widget is hidden or was never shown is E_FAIL,
// and such a widget has no action at a point and no visible point; its values and children stay readable.
// A control of another class than the method works on gives E_INVALIDARG (CheckClass). An item path is a
// VARIANT holding a SAFEARRAY of VARIANTs (VT_I4 child index or VT_BSTR column-0 text), top level first;
// failedLevel gives the first element that matched nothing, an element of another type included, or -1.
// A VARIANT of another form gives E_INVALIDARG and leaves failedLevel as it was.
#pragma once

#include "com.h"
#include "wintypes.h"

class QAbstractButton;
class QAbstractItemView;
class QAbstractScrollArea;
class QAction;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QObject;
class QScrollBar;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QWidget;

#define RK_HELPER_INTERFACE(name, text)                                                                    \
    struct name : IUnknown {                                                                               \
        static constexpr IID iid = rk::GuidFromText(text);

#define RK_END_HELPER_INTERFACE(name)                                                                      \
    protected:                                                                                             \
        ~name() = default;                                                                                 \
    };

// ---- Shared interfaces ----------------------------------------------------------------------------------

RK_HELPER_INTERFACE(IrkQtRectProviderHelper, "0F46060B-EDF6-4059-9CD1-D6B8BDAAB2ED")
    // window: the low 32 bits of the hosting native window's handle.
    virtual HRESULT GetClickRect(QWidget* button, int part, LONG* window, int* x, int* y, int* width,
                                 int* height) = 0;
RK_END_HELPER_INTERFACE(IrkQtRectProviderHelper)

RK_HELPER_INTERFACE(IrkQtViewPortProviderHelper, "00D599CF-402C-4907-89DB-B7846AE03EF9")
    // kind 0: the control's own view port (a combo box's: its list's, in the list's popup window); other
    // kinds as each helper defines them (a table's 1 and 2: its row and column headers').
    virtual HRESULT GetViewPort(QWidget* control, int kind, QWidget** viewport) = 0;
RK_END_HELPER_INTERFACE(IrkQtViewPortProviderHelper)

RK_HELPER_INTERFACE(IrkQtBaseItemsWidgetHelper, "527FE165-7EF5-46BE-A560-39BB7D6FCA3C")
    virtual HRESULT GetItemCount(QWidget* control, int* count) = 0;
    virtual HRESULT GetSelectionMode(QWidget* control, int* mode) = 0;
    virtual HRESULT SelectAll(QWidget* control, VARIANT_BOOL all) = 0;
RK_END_HELPER_INTERFACE(IrkQtBaseItemsWidgetHelper)

RK_HELPER_INTERFACE(IrkQtBaseSpinBoxHelper, "C0A1C7E0-18F3-4FAA-A3A1-2D1D33B59EBA")
    virtual HRESULT StepBy(QWidget* spin, int steps) = 0;
RK_END_HELPER_INTERFACE(IrkQtBaseSpinBoxHelper)

// The list, table and tree interfaces come in pairs (widget and view) with the same members. The helper
// objects that the objects manager hands out serve the item widgets through both interfaces of a pair; a
// plain view (QListView, QTableView, QTreeView) is taken only by the list's SetItemSelected (a list view),
// the table's GetCellRect (a table view), SelectAll and GetViewPort (a view of the helper's own kind) and
// GetSelectionMode (any item view), and every other member answers E_INVALIDARG for it.
#define RK_LIST_MEMBERS                                                                                    \
    virtual HRESULT GetSelectedRows(QListWidget* list, VARIANT* rows) = 0;                                 \
    virtual HRESULT IsItemSelected(QListWidget* list, int row, VARIANT_BOOL* selected) = 0;                \
    virtual HRESULT GetItemText(QListWidget* list, int row, BSTR* text) = 0;                               \
    virtual HRESULT GetItemRect(QWidget* list, int row, int* x, int* y, int* width, int* height) = 0;      \
    virtual HRESULT SetItemSelected(QAbstractItemView* list, int row, VARIANT_BOOL select) = 0;            \
    virtual HRESULT GetCurrentRow(QListWidget* list, int* row) = 0;                                        \
    virtual HRESULT ScrollToItem(QWidget* list, int row) = 0;

#define RK_TABLE_MEMBERS                                                                                   \
    virtual HRESULT GetRowCount(QTableWidget* table, int* count) = 0;                                      \
    virtual HRESULT GetColumnHeaderText(QTableWidget* table, int column, BSTR* text) = 0;                  \
    virtual HRESULT GetRowHeaderText(QTableWidget* table, int row, BSTR* text) = 0;                        \
    virtual HRESULT GetCellText(QTableWidget* table, int row, int column, BSTR* text) = 0;                 \
    virtual HRESULT SetCellText(QTableWidget* table, int row, int column, BSTR text) = 0;                  \
    virtual HRESULT GetCellRect(QTableView* table, int row, int column, int* x, int* y, int* width,        \
                                int* height) = 0;                                                          \
    virtual HRESULT ScrollToCell(QWidget* table, int row, int column) = 0;

#define RK_TREE_MEMBERS                                                                                    \
    virtual HRESULT GetChildCount(QTreeWidget* tree, VARIANT path, int* count, int* failedLevel) = 0;      \
    virtual HRESULT GetItemText(QTreeWidget* tree, VARIANT path, int column, BSTR* text,                   \
                                int* failedLevel) = 0;                                                     \
    virtual HRESULT IsExpanded(QTreeWidget* tree, VARIANT path, VARIANT_BOOL* expanded,                    \
                               int* failedLevel) = 0;                                                      \
    virtual HRESULT IsSelected(QTreeWidget* tree, VARIANT path, VARIANT_BOOL* selected,                    \
                               int* failedLevel) = 0;                                                      \
    virtual HRESULT IsNotHidden(QTreeWidget* tree, VARIANT path, VARIANT_BOOL* shown, int* failedLevel) = 0; \
    virtual HRESULT Expand(QTreeWidget* tree, VARIANT path, VARIANT_BOOL expand, int* failedLevel) = 0;    \
    virtual HRESULT GetItemRect(QTreeWidget* tree, VARIANT path, int column, int* x, int* y, int* width,   \
                                int* height, int* failedLevel) = 0;                                        \
    virtual HRESULT ScrollToItem(QTreeWidget* tree, VARIANT path, int column, int* failedLevel) = 0;       \
    virtual HRESULT EnsureItemVisible(QTreeWidget* tree, VARIANT path, int column, int* failedLevel) = 0;

RK_HELPER_INTERFACE(IrkQtListViewHelper, "912D3C2E-A4AB-4710-A9E0-DF1FAE89F97B")
    RK_LIST_MEMBERS
RK_END_HELPER_INTERFACE(IrkQtListViewHelper)

RK_HELPER_INTERFACE(IrkQtTableViewHelper, "D6309FD5-8D1B-41F4-9701-1A7C1E74C851")
    RK_TABLE_MEMBERS
RK_END_HELPER_INTERFACE(IrkQtTableViewHelper)

RK_HELPER_INTERFACE(IrkQtTreeViewHelper, "8B40CC55-DADF-49CF-8E6E-B0813EBDD01F")
    RK_TREE_MEMBERS
RK_END_HELPER_INTERFACE(IrkQtTreeViewHelper)

// ---- The eighteen helper interfaces, in the controls helper's creation order -------------------------

RK_HELPER_INTERFACE(IrkQtControlHelper, "0A115764-1219-4ED2-876A-8A9CA14BC2D5")
    virtual HRESULT GetChildMenu(QObject* object, QMenu** menu) = 0;
    virtual HRESULT GetParentWidget(QWidget* widget, QWidget** parent) = 0;
    virtual HRESULT IsEnabled(QWidget* widget, VARIANT_BOOL* enabled) = 0;
    virtual HRESULT IsPointVisible(QWidget* widget, QWidget* relativeTo, int x, int y,
                                   VARIANT_BOOL* visible) = 0;
RK_END_HELPER_INTERFACE(IrkQtControlHelper)

RK_HELPER_INTERFACE(IrkQtCheckBoxHelper, "E8E055EB-6647-40A0-BCD5-78AB30825BCE")
    virtual HRESULT SetCheckState(QWidget* checkBox, int state) = 0;
    virtual HRESULT GetCheckState(QCheckBox* checkBox, int* state) = 0;
    virtual HRESULT IsTristate(QCheckBox* checkBox, VARIANT_BOOL* tristate) = 0;
RK_END_HELPER_INTERFACE(IrkQtCheckBoxHelper)

RK_HELPER_INTERFACE(IrkQtCalendarWidgetHelper, "AD98C9D1-F925-49B3-87FB-6470C1DE7DED")
    virtual HRESULT SetSelectedDate(QWidget* calendar, DATE date) = 0;
    virtual HRESULT GetSelectedDate(QCalendarWidget* calendar, DATE* date) = 0;
    virtual HRESULT GetMinimumDate(QCalendarWidget* calendar, DATE* date) = 0;
    virtual HRESULT GetMaximumDate(QCalendarWidget* calendar, DATE* date) = 0;
RK_END_HELPER_INTERFACE(IrkQtCalendarWidgetHelper)

RK_HELPER_INTERFACE(IrkQtLineEditHelper, "88B0015F-4BF9-4C2D-A516-80668AAE553A")
    virtual HRESULT GetText(QLineEdit* edit, BSTR* text) = 0;
    virtual HRESULT SetText(QWidget* edit, BSTR text) = 0;
    virtual HRESULT GetMaxLength(QLineEdit* edit, int* length) = 0;
    virtual HRESULT GetPasswordChar(QLineEdit* edit, BSTR* mask) = 0;
    virtual HRESULT GetSelectedText(QLineEdit* edit, BSTR* text) = 0;
    virtual HRESULT GetSelectionStart(QLineEdit* edit, int* start) = 0;
    virtual HRESULT GetSelectionEnd(QLineEdit* edit, int* end) = 0;
    virtual HRESULT IsReadOnly(QLineEdit* edit, VARIANT_BOOL* readOnly) = 0;
RK_END_HELPER_INTERFACE(IrkQtLineEditHelper)

RK_HELPER_INTERFACE(IrkQtListWidgetHelper, "4E7F9B1F-3876-433E-A376-3B0FFC61CAC3")
    RK_LIST_MEMBERS
RK_END_HELPER_INTERFACE(IrkQtListWidgetHelper)

RK_HELPER_INTERFACE(IrkQtTableWidgetHelper, "808F14AC-9877-4C77-95FB-DAC0C01243A4")
    RK_TABLE_MEMBERS
RK_END_HELPER_INTERFACE(IrkQtTableWidgetHelper)

RK_HELPER_INTERFACE(IrkQtTreeWidgetHelper, "EA26DBF1-AFF3-4613-897D-FBCFCFDAB0A4")
    RK_TREE_MEMBERS
RK_END_HELPER_INTERFACE(IrkQtTreeWidgetHelper)

RK_HELPER_INTERFACE(IrkQtScrollAreaHelper, "865DF038-FF51-43E6-BA79-8512EC945F68")
    virtual HRESULT GetPosition(QAbstractScrollArea* area, VARIANT_BOOL vertical, int* position) = 0;
    virtual HRESULT SetPosition(QAbstractScrollArea* area, VARIANT_BOOL vertical, int position) = 0;
    virtual HRESULT GetMaximum(QAbstractScrollArea* area, VARIANT_BOOL vertical, int* maximum) = 0;
    virtual HRESULT GetMinimum(QAbstractScrollArea* area, VARIANT_BOOL vertical, int* minimum) = 0;
    virtual HRESULT IsBarVisible(QAbstractScrollArea* area, VARIANT_BOOL vertical, VARIANT_BOOL* visible) = 0;
    virtual HRESULT GetScrollBar(QAbstractScrollArea* area, VARIANT_BOOL vertical, QScrollBar** bar) = 0;
RK_END_HELPER_INTERFACE(IrkQtScrollAreaHelper)

// The menu bar helper answers it too, with the menu bar as the menu. The objects manager's own menu
// helper takes a menu bar as well, but for its entries' rectangles (GetActionRect: E_INVALIDARG) and
// windows (GetWindowHandle: the bar's own for every entry), which only the menu bar helper's answers.
// Texts come without their mnemonic marks ("&File" reads "File").
RK_HELPER_INTERFACE(IrkQtMenuHelper, "21F1BD53-4A39-4D5E-A6D4-A0AE7234610F")
    virtual HRESULT GetActionText(QWidget* menu, int index, BSTR* text) = 0;
    virtual HRESULT GetActionCount(QWidget* menu, int* count) = 0;
    virtual HRESULT GetSubMenu(QWidget* menu, int index, QMenu** submenu) = 0;
    virtual HRESULT GetActionPath(QWidget* menu, int index, BSTR* path) = 0;
    virtual HRESULT GetActionIndexAt(QWidget* menu, int x, int y, int* index) = 0;
    virtual HRESULT GetOwner(QWidget* menu, QWidget** owner, VARIANT_BOOL* context) = 0;
    virtual HRESULT IsSubMenuVisible(QWidget* menu, int index, VARIANT_BOOL* visible) = 0;
    virtual HRESULT IsEnabled(QWidget* menu, int index, VARIANT_BOOL* enabled) = 0;
    virtual HRESULT IsChecked(QWidget* menu, int index, VARIANT_BOOL* checked) = 0;
    virtual HRESULT IsCheckable(QWidget* menu, int index, VARIANT_BOOL* checkable) = 0;
    virtual HRESULT IsSeparator(QWidget* menu, int index, VARIANT_BOOL* separator) = 0;
    virtual HRESULT HasIcon(QWidget* menu, int index, VARIANT_BOOL* icon) = 0;
    // screen VARIANT_FALSE: in the menu's own widget coordinates (the menu bar helper's: the bar's, or its
    // extension menu's for an entry there); any other value: in screen coordinates.
    virtual HRESULT GetActionRect(QWidget* menu, VARIANT_BOOL screen, int index, int* x, int* y, int* width,
                                  int* height) = 0;
    virtual HRESULT GetAction(QWidget* menu, int index, QAction** action) = 0;
    virtual HRESULT GetWindowHandle(QWidget* menu, int index, int* window) = 0;
RK_END_HELPER_INTERFACE(IrkQtMenuHelper)

RK_HELPER_INTERFACE(IrkQtMenuBarHelper, "6414D2A2-6929-45D2-BB2C-B645C16AF46F")
    // The first menu whose parent is the widget and whose title is the text exactly, mnemonic marks
    // included; S_OK with null when there is none. Submenus are not searched. A bar's addMenu(title) makes
    // the bar the parent: pass a main window's QMenuBar, not the main window, for the menus on its bar.
    virtual HRESULT FindMenuByTitle(QWidget* widget, BSTR title, QMenu** menu) = 0;
    virtual HRESULT IsActionOnBar(QWidget* bar, int index, VARIANT_BOOL* onBar) = 0;
RK_END_HELPER_INTERFACE(IrkQtMenuBarHelper)

RK_HELPER_INTERFACE(IrkQtComboBoxHelper, "6F538D3F-6F9A-4383-93CB-2B26DE094D4B")
    virtual HRESULT GetCurrentIndex(QComboBox* box, int* index) = 0;
    virtual HRESULT GetItemText(QComboBox* box, int index, BSTR* text) = 0;
    virtual HRESULT GetItemRect(QComboBox* box, int index, int* x, int* y, int* width, int* height) = 0;
    virtual HRESULT SelectItem(QComboBox* box, int index) = 0;
    virtual HRESULT ShowPopup(QComboBox* box, VARIANT_BOOL show) = 0;
    virtual HRESULT IsPopupVisible(QComboBox* box, VARIANT_BOOL* visible) = 0;
RK_END_HELPER_INTERFACE(IrkQtComboBoxHelper)

RK_HELPER_INTERFACE(IrkQtToolButtonHelper, "2FD00C0B-EA56-480D-A943-98F888362D55")
    virtual HRESULT GetText(QToolButton* button, BSTR* text) = 0;
    virtual HRESULT IsEnabled(QToolButton* button, VARIANT_BOOL* enabled) = 0;
    virtual HRESULT IsChecked(QToolButton* button, VARIANT_BOOL* checked) = 0;
    virtual HRESULT IsCheckable(QToolButton* button, VARIANT_BOOL* checkable) = 0;
    virtual HRESULT IsVisible(QToolButton* button, VARIANT_BOOL* visible) = 0;
    virtual HRESULT HasMenu(QToolButton* button, VARIANT_BOOL* hasMenu) = 0;
RK_END_HELPER_INTERFACE(IrkQtToolButtonHelper)

RK_HELPER_INTERFACE(IrkQtTabWidgetHelper, "55E771EA-C06B-458C-81DB-8F883907C5FA")
    virtual HRESULT GetCount(QTabWidget* tabs, int* count) = 0;
    virtual HRESULT GetCurrentIndex(QTabWidget* tabs, int* index) = 0;
    virtual HRESULT GetTabText(QTabWidget* tabs, int index, BSTR* text) = 0;
    virtual HRESULT GetTabRect(QTabWidget* tabs, int index, int* x, int* y, int* width, int* height) = 0;
    virtual HRESULT SelectTab(QTabWidget* tabs, int index, VARIANT_BOOL* selected) = 0;
    virtual HRESULT IsTabEnabled(QTabWidget* tabs, int index, VARIANT_BOOL* enabled) = 0;
RK_END_HELPER_INTERFACE(IrkQtTabWidgetHelper)

RK_HELPER_INTERFACE(IrkQtSpinBoxHelper, "4F7DCD2F-7F04-47B0-AE38-4076CFC3C60E")
    virtual HRESULT SetValue(QSpinBox* spin, int value) = 0;
    virtual HRESULT GetValue(QSpinBox* spin, int* value) = 0;
    virtual HRESULT GetMaximum(QSpinBox* spin, int* value) = 0;
    virtual HRESULT GetMinimum(QSpinBox* spin, int* value) = 0;
RK_END_HELPER_INTERFACE(IrkQtSpinBoxHelper)

RK_HELPER_INTERFACE(IrkQtDoubleSpinBoxHelper, "54963D3E-5B02-4C69-9DC9-2CF7168FF55F")
    virtual HRESULT SetValue(QDoubleSpinBox* spin, double value) = 0;
    virtual HRESULT GetValue(QDoubleSpinBox* spin, double* value) = 0;
    virtual HRESULT GetMaximum(QDoubleSpinBox* spin, double* value) = 0;
    virtual HRESULT GetMinimum(QDoubleSpinBox* spin, double* value) = 0;
RK_END_HELPER_INTERFACE(IrkQtDoubleSpinBoxHelper)

RK_HELPER_INTERFACE(IrkQtDateTimeEditHelper, "C4288605-58CA-4D3C-81FF-5FF5B9886269")
    virtual HRESULT SetDateTime(QDateTimeEdit* edit, DATE value) = 0;
    virtual HRESULT GetDateTime(QDateTimeEdit* edit, DATE* value) = 0;
    virtual HRESULT GetMaximumDateTime(QDateTimeEdit* edit, DATE* value) = 0;
    virtual HRESULT GetMinimumDateTime(QDateTimeEdit* edit, DATE* value) = 0;
RK_END_HELPER_INTERFACE(IrkQtDateTimeEditHelper)

RK_HELPER_INTERFACE(IrkQtTextEditHelper, "2766BEAA-F1E4-4C12-8A8C-7B281309F11B")
    virtual HRESULT GetText(QTextEdit* edit, BSTR* text) = 0;
    virtual HRESULT SetText(QTextEdit* edit, BSTR text) = 0;
    virtual HRESULT GetSelectedText(QTextEdit* edit, BSTR* text) = 0;
    virtual HRESULT GetSelectionStart(QTextEdit* edit, int* start) = 0;
    virtual HRESULT GetSelectionEnd(QTextEdit* edit, int* end) = 0;
    virtual HRESULT IsReadOnly(QTextEdit* edit, VARIANT_BOOL* readOnly) = 0;
RK_END_HELPER_INTERFACE(IrkQtTextEditHelper)

RK_HELPER_INTERFACE(IrkQtRadioButtonHelper, "C0873BB9-F78E-4F42-9C89-9DB24B4BCC47")
    virtual HRESULT IsChecked(QAbstractButton* button, VARIANT_BOOL* checked) = 0;
RK_END_HELPER_INTERFACE(IrkQtRadioButtonHelper)

#undef RK_LIST_MEMBERS
#undef RK_TABLE_MEMBERS
#undef RK_TREE_MEMBERS
#undef RK_HELPER_INTERFACE
#undef RK_END_HELPER_INTERFACE
