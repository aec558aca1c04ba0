// Every control helper method given a control of a class it does not work on, as a host may pass one
// (a pointer typed as the interface's class that points at a label): E_INVALIDARG, and nothing of the
// label is called as that class's (the sanitizer runs of this program see any such call; the label
// itself is left as it was). And the few methods of the host's item-widget helpers that take a plain view.
#include <functional>
#include <map>
#include <set>
#include <string>

#include <QLabel>
#include <QListView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

#include "helpers/itemviewhelpers.h"
#include "support/helper_test.h"

namespace test_helperclasses {

using ATL::CComPtr;
using ATL::CComVariant;

// The out parameters a call may write.
struct Outs {
    // Each field starts at a value the call under test would have to overwrite to change: -7 for
    // the numbers, null for the pointers. The refusal test checks only the HRESULT, so these
    // starts show up only when a failure is being debugged.
    int i = -7, x = -7, y = -7, width = -7, height = -7, failedLevel = -7;
    LONG window = -7;
    // Starts from UnsetText() rather than null. After every call the test hands it to TakeText,
    // whether or not the call wrote it.
    BSTR text = UnsetText();
    // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a written flag always differs from
    // the start.
    VARIANT_BOOL flag = 7;
    DATE date = -7;
    double value = -7;
    QWidget* widget = nullptr;
    QMenu* menu = nullptr;
    QAction* action = nullptr;
    QScrollBar* bar = nullptr;
    // Starts empty. GetSelectedRows writes into it, and CComVariant clears whatever it holds when
    // the Outs goes out of scope.
    CComVariant rows;
};

// One method call under test. The name is used in the trace, and in the plain-view test it is
// compared with the strings in the expected sets, so it must match them exactly.
struct MethodRow {
    const char* name;
    // Takes the control as a plain QWidget and casts it to whatever class the method declares. One
    // Outs serves every call, and each call writes only the fields it needs.
    std::function<HRESULT(QWidget* control, Outs& o)> call;
};

// Used wherever a method's parameter is typed as a specific widget class. The test passes a label
// or a plain view, so the helper receives a pointer of that class type that points at something
// else.
template <class T>
T* As(QWidget* widget)
{
    return AsWidget<T>(widget);
}

// Fetched anew inside every row's lambda, so each call makes its own lookup of the host's helper.
template <class I>
CComPtr<I> H()
{
    return HostHelper<I>();
}

// The further interfaces of a helper object, reached from its own.
template <class I, class Own>
CComPtr<I> Q()
{
    return QueryHelper<I>(HostHelper<Own>());
}

// A path of one step, index 0: the first top-level item. Every tree row passes it.
CComVariant FirstItem() { return Path({CComVariant(0)}); }

// The members of the list, table and tree interfaces, of the widget helper (the host's) and of the view
// helper (made in-process: the controls helper makes none).
template <class I>
std::vector<MethodRow> ListRows(CComPtr<I> (*get)())
{
    return {
        {"GetSelectedRows", [get](QWidget* c, Outs& o) { return get()->GetSelectedRows(As<QListWidget>(c), &o.rows); }},
        {"IsItemSelected", [get](QWidget* c, Outs& o) { return get()->IsItemSelected(As<QListWidget>(c), 0, &o.flag); }},
        {"GetItemText", [get](QWidget* c, Outs& o) { return get()->GetItemText(As<QListWidget>(c), 0, &o.text); }},
        {"GetItemRect", [get](QWidget* c, Outs& o) { return get()->GetItemRect(c, 0, &o.x, &o.y, &o.width, &o.height); }},
        {"SetItemSelected", [get](QWidget* c, Outs&) { return get()->SetItemSelected(As<QAbstractItemView>(c), 0, VARIANT_TRUE); }},
        {"GetCurrentRow", [get](QWidget* c, Outs& o) { return get()->GetCurrentRow(As<QListWidget>(c), &o.i); }},
        {"ScrollToItem", [get](QWidget* c, Outs&) { return get()->ScrollToItem(c, 0); }},
    };
}

// Seven table rows, built from a getter as in ListRows. GetCellRect casts to QTableView rather
// than QTableWidget. ScrollToCell passes the bare widget.
template <class I>
std::vector<MethodRow> TableRows(CComPtr<I> (*get)())
{
    return {
        {"GetRowCount", [get](QWidget* c, Outs& o) { return get()->GetRowCount(As<QTableWidget>(c), &o.i); }},
        {"GetColumnHeaderText", [get](QWidget* c, Outs& o) { return get()->GetColumnHeaderText(As<QTableWidget>(c), 0, &o.text); }},
        {"GetRowHeaderText", [get](QWidget* c, Outs& o) { return get()->GetRowHeaderText(As<QTableWidget>(c), 0, &o.text); }},
        {"GetCellText", [get](QWidget* c, Outs& o) { return get()->GetCellText(As<QTableWidget>(c), 0, 0, &o.text); }},
        {"SetCellText", [get](QWidget* c, Outs&) { return get()->SetCellText(As<QTableWidget>(c), 0, 0, CComBSTR(u"x")); }},
        {"GetCellRect", [get](QWidget* c, Outs& o) { return get()->GetCellRect(As<QTableView>(c), 0, 0, &o.x, &o.y, &o.width, &o.height); }},
        {"ScrollToCell", [get](QWidget* c, Outs&) { return get()->ScrollToCell(c, 0, 0); }},
    };
}

// Nine tree rows. Each one passes FirstItem(), and all except SetItemSelected-style setters write
// failedLevel, which starts at -7.
template <class I>
std::vector<MethodRow> TreeRows(CComPtr<I> (*get)())
{
    return {
        {"GetChildCount", [get](QWidget* c, Outs& o) { return get()->GetChildCount(As<QTreeWidget>(c), FirstItem(), &o.i, &o.failedLevel); }},
        {"GetItemText", [get](QWidget* c, Outs& o) { return get()->GetItemText(As<QTreeWidget>(c), FirstItem(), 0, &o.text, &o.failedLevel); }},
        {"IsExpanded", [get](QWidget* c, Outs& o) { return get()->IsExpanded(As<QTreeWidget>(c), FirstItem(), &o.flag, &o.failedLevel); }},
        {"IsSelected", [get](QWidget* c, Outs& o) { return get()->IsSelected(As<QTreeWidget>(c), FirstItem(), &o.flag, &o.failedLevel); }},
        {"IsNotHidden", [get](QWidget* c, Outs& o) { return get()->IsNotHidden(As<QTreeWidget>(c), FirstItem(), &o.flag, &o.failedLevel); }},
        {"Expand", [get](QWidget* c, Outs& o) { return get()->Expand(As<QTreeWidget>(c), FirstItem(), VARIANT_TRUE, &o.failedLevel); }},
        {"GetItemRect", [get](QWidget* c, Outs& o) {
             // Column 0 of the first item. The rectangle goes into x, y, width and height.
             return get()->GetItemRect(As<QTreeWidget>(c), FirstItem(), 0, &o.x, &o.y, &o.width, &o.height, &o.failedLevel);
         }},
        {"ScrollToItem", [get](QWidget* c, Outs& o) { return get()->ScrollToItem(As<QTreeWidget>(c), FirstItem(), 0, &o.failedLevel); }},
        {"EnsureItemVisible", [get](QWidget* c, Outs& o) { return get()->EnsureItemVisible(As<QTreeWidget>(c), FirstItem(), 0, &o.failedLevel); }},
    };
}

// The item-count and view-port interfaces of a helper object.
template <class Own>
std::vector<MethodRow> ItemsAndViewPortRows()
{
    // The four rows shared by the list, table, tree widget and combo box helpers. Each row reaches
    // the count and view-port interfaces through the Own helper object, not through a getter.
    return {
        {"GetItemCount", [](QWidget* c, Outs& o) { return Q<IrkQtBaseItemsWidgetHelper, Own>()->GetItemCount(c, &o.i); }},
        {"GetSelectionMode", [](QWidget* c, Outs& o) { return Q<IrkQtBaseItemsWidgetHelper, Own>()->GetSelectionMode(c, &o.i); }},
        {"SelectAll", [](QWidget* c, Outs&) { return Q<IrkQtBaseItemsWidgetHelper, Own>()->SelectAll(c, VARIANT_TRUE); }},
        {"GetViewPort", [](QWidget* c, Outs& o) { return Q<IrkQtViewPortProviderHelper, Own>()->GetViewPort(c, 0, &o.widget); }},
    };
}

template <class Own>
MethodRow StepRow()
{
    // Shared by the spin box, double spin box and date-time edit helpers. Each row steps once, by
    // 1, through the Own helper object's step interface.
    return {"StepBy", [](QWidget* c, Outs&) { return Q<IrkQtBaseSpinBoxHelper, Own>()->StepBy(c, 1); }};
}

template <class Own>
MethodRow ClickRectRow()
{
    // Shared by the check box and radio button helpers. It writes a window value as well as the
    // rectangle.
    return {"GetClickRect", [](QWidget* c, Outs& o) {
                return Q<IrkQtRectProviderHelper, Own>()->GetClickRect(c, 0, &o.window, &o.x, &o.y, &o.width, &o.height);
            }};
}

// One helper's name for the trace, and its rows in the order they are called.
struct HelperRows {
    const char* helper;
    std::vector<MethodRow> rows;
};

// Builds the whole table anew on each call, including the lambdas. Only the first test uses it;
// the plain-view test builds its own rows from the same row builders.
std::vector<HelperRows> AllRows()
{
    using Menu = IrkQtMenuHelper;
    using Bar = IrkQtMenuBarHelper;
    // The menu and menu bar rows, and several setters, pass the label as a bare QWidget. The other
    // rows cast it to their method's class with As.
    std::vector<HelperRows> all = {
        {"check box",
         {{"SetCheckState", [](QWidget* c, Outs&) { return H<IrkQtCheckBoxHelper>()->SetCheckState(c, 2); }},
          {"GetCheckState", [](QWidget* c, Outs& o) { return H<IrkQtCheckBoxHelper>()->GetCheckState(As<QCheckBox>(c), &o.i); }},
          {"IsTristate", [](QWidget* c, Outs& o) { return H<IrkQtCheckBoxHelper>()->IsTristate(As<QCheckBox>(c), &o.flag); }},
          ClickRectRow<IrkQtCheckBoxHelper>()}},
        {"radio button",
         {{"IsChecked", [](QWidget* c, Outs& o) { return H<IrkQtRadioButtonHelper>()->IsChecked(As<QAbstractButton>(c), &o.flag); }},
          ClickRectRow<IrkQtRadioButtonHelper>()}},
        {"calendar",
         {{"SetSelectedDate", [](QWidget* c, Outs&) { return H<IrkQtCalendarWidgetHelper>()->SetSelectedDate(c, 45000); }},
          {"GetSelectedDate", [](QWidget* c, Outs& o) { return H<IrkQtCalendarWidgetHelper>()->GetSelectedDate(As<QCalendarWidget>(c), &o.date); }},
          {"GetMinimumDate", [](QWidget* c, Outs& o) { return H<IrkQtCalendarWidgetHelper>()->GetMinimumDate(As<QCalendarWidget>(c), &o.date); }},
          {"GetMaximumDate", [](QWidget* c, Outs& o) { return H<IrkQtCalendarWidgetHelper>()->GetMaximumDate(As<QCalendarWidget>(c), &o.date); }},
          {"GetViewPort", [](QWidget* c, Outs& o) {
               // View port 0 of the calendar helper, reached from its own interface as in
               // ItemsAndViewPortRows.
               return Q<IrkQtViewPortProviderHelper, IrkQtCalendarWidgetHelper>()->GetViewPort(c, 0, &o.widget);
           }}}},
        {"line edit",
         {{"GetText", [](QWidget* c, Outs& o) { return H<IrkQtLineEditHelper>()->GetText(As<QLineEdit>(c), &o.text); }},
          {"SetText", [](QWidget* c, Outs&) { return H<IrkQtLineEditHelper>()->SetText(c, CComBSTR(u"x")); }},
          {"GetMaxLength", [](QWidget* c, Outs& o) { return H<IrkQtLineEditHelper>()->GetMaxLength(As<QLineEdit>(c), &o.i); }},
          {"GetPasswordChar", [](QWidget* c, Outs& o) { return H<IrkQtLineEditHelper>()->GetPasswordChar(As<QLineEdit>(c), &o.text); }},
          {"GetSelectedText", [](QWidget* c, Outs& o) { return H<IrkQtLineEditHelper>()->GetSelectedText(As<QLineEdit>(c), &o.text); }},
          {"GetSelectionStart", [](QWidget* c, Outs& o) { return H<IrkQtLineEditHelper>()->GetSelectionStart(As<QLineEdit>(c), &o.i); }},
          {"GetSelectionEnd", [](QWidget* c, Outs& o) { return H<IrkQtLineEditHelper>()->GetSelectionEnd(As<QLineEdit>(c), &o.i); }},
          {"IsReadOnly", [](QWidget* c, Outs& o) { return H<IrkQtLineEditHelper>()->IsReadOnly(As<QLineEdit>(c), &o.flag); }}}},
        {"list widget", ListRows(&H<IrkQtListWidgetHelper>)},
        {"list view", ListRows(&InProcessHelper<CrkQtListViewHelper, IrkQtListViewHelper>)},
        {"list widget items", ItemsAndViewPortRows<IrkQtListWidgetHelper>()},
        {"table widget", TableRows(&H<IrkQtTableWidgetHelper>)},
        {"table view", TableRows(&InProcessHelper<CrkQtTableViewHelper, IrkQtTableViewHelper>)},
        {"table widget items", ItemsAndViewPortRows<IrkQtTableWidgetHelper>()},
        {"tree widget", TreeRows(&H<IrkQtTreeWidgetHelper>)},
        {"tree view", TreeRows(&InProcessHelper<CrkQtTreeViewHelper, IrkQtTreeViewHelper>)},
        {"tree widget items", ItemsAndViewPortRows<IrkQtTreeWidgetHelper>()},
        {"scroll area",
         {{"GetPosition", [](QWidget* c, Outs& o) { return H<IrkQtScrollAreaHelper>()->GetPosition(As<QAbstractScrollArea>(c), VARIANT_TRUE, &o.i); }},
          {"SetPosition", [](QWidget* c, Outs&) { return H<IrkQtScrollAreaHelper>()->SetPosition(As<QAbstractScrollArea>(c), VARIANT_TRUE, 3); }},
          {"GetMaximum", [](QWidget* c, Outs& o) { return H<IrkQtScrollAreaHelper>()->GetMaximum(As<QAbstractScrollArea>(c), VARIANT_TRUE, &o.i); }},
          {"GetMinimum", [](QWidget* c, Outs& o) { return H<IrkQtScrollAreaHelper>()->GetMinimum(As<QAbstractScrollArea>(c), VARIANT_TRUE, &o.i); }},
          {"IsBarVisible", [](QWidget* c, Outs& o) { return H<IrkQtScrollAreaHelper>()->IsBarVisible(As<QAbstractScrollArea>(c), VARIANT_TRUE, &o.flag); }},
          {"GetScrollBar", [](QWidget* c, Outs& o) { return H<IrkQtScrollAreaHelper>()->GetScrollBar(As<QAbstractScrollArea>(c), VARIANT_TRUE, &o.bar); }}}},
        {"menu",
         {{"GetActionText", [](QWidget* c, Outs& o) { return H<Menu>()->GetActionText(c, 0, &o.text); }},
          {"GetActionCount", [](QWidget* c, Outs& o) { return H<Menu>()->GetActionCount(c, &o.i); }},
          {"GetSubMenu", [](QWidget* c, Outs& o) { return H<Menu>()->GetSubMenu(c, 0, &o.menu); }},
          {"GetActionPath", [](QWidget* c, Outs& o) { return H<Menu>()->GetActionPath(c, 0, &o.text); }},
          {"GetActionIndexAt", [](QWidget* c, Outs& o) { return H<Menu>()->GetActionIndexAt(c, 1, 1, &o.i); }},
          {"GetOwner", [](QWidget* c, Outs& o) { return H<Menu>()->GetOwner(c, &o.widget, &o.flag); }},
          {"IsSubMenuVisible", [](QWidget* c, Outs& o) { return H<Menu>()->IsSubMenuVisible(c, 0, &o.flag); }},
          {"IsEnabled", [](QWidget* c, Outs& o) { return H<Menu>()->IsEnabled(c, 0, &o.flag); }},
          {"IsChecked", [](QWidget* c, Outs& o) { return H<Menu>()->IsChecked(c, 0, &o.flag); }},
          {"IsCheckable", [](QWidget* c, Outs& o) { return H<Menu>()->IsCheckable(c, 0, &o.flag); }},
          {"IsSeparator", [](QWidget* c, Outs& o) { return H<Menu>()->IsSeparator(c, 0, &o.flag); }},
          {"HasIcon", [](QWidget* c, Outs& o) { return H<Menu>()->HasIcon(c, 0, &o.flag); }},
          {"GetActionRect", [](QWidget* c, Outs& o) { return H<Menu>()->GetActionRect(c, VARIANT_FALSE, 0, &o.x, &o.y, &o.width, &o.height); }},
          {"GetAction", [](QWidget* c, Outs& o) { return H<Menu>()->GetAction(c, 0, &o.action); }},
          {"GetWindowHandle", [](QWidget* c, Outs& o) { return H<Menu>()->GetWindowHandle(c, 0, &o.i); }}}},
        {"menu bar",
         {{"IsActionOnBar", [](QWidget* c, Outs& o) { return H<Bar>()->IsActionOnBar(c, 0, &o.flag); }},
          {"GetViewPort", [](QWidget* c, Outs& o) { return Q<IrkQtViewPortProviderHelper, Bar>()->GetViewPort(c, 0, &o.widget); }},
          {"GetActionRect", [](QWidget* c, Outs& o) {
               // The menu bar's action rectangle, reached through the menu interface of the bar's
               // helper, with VARIANT_FALSE and action 0.
               return Q<Menu, Bar>()->GetActionRect(c, VARIANT_FALSE, 0, &o.x, &o.y, &o.width, &o.height);
           }},
          {"GetWindowHandle", [](QWidget* c, Outs& o) { return Q<Menu, Bar>()->GetWindowHandle(c, 0, &o.i); }},
          {"GetActionCount", [](QWidget* c, Outs& o) { return Q<Menu, Bar>()->GetActionCount(c, &o.i); }}}},
        {"combo box",
         {{"GetCurrentIndex", [](QWidget* c, Outs& o) { return H<IrkQtComboBoxHelper>()->GetCurrentIndex(As<QComboBox>(c), &o.i); }},
          {"GetItemText", [](QWidget* c, Outs& o) { return H<IrkQtComboBoxHelper>()->GetItemText(As<QComboBox>(c), 0, &o.text); }},
          {"GetItemRect", [](QWidget* c, Outs& o) {
               // Item 0 of a label cast as a combo box. The rectangle fields keep their -7 starts
               // unless the call writes them.
               return H<IrkQtComboBoxHelper>()->GetItemRect(As<QComboBox>(c), 0, &o.x, &o.y, &o.width, &o.height);
           }},
          {"SelectItem", [](QWidget* c, Outs&) { return H<IrkQtComboBoxHelper>()->SelectItem(As<QComboBox>(c), 0); }},
          {"ShowPopup", [](QWidget* c, Outs&) { return H<IrkQtComboBoxHelper>()->ShowPopup(As<QComboBox>(c), VARIANT_TRUE); }},
          {"IsPopupVisible", [](QWidget* c, Outs& o) { return H<IrkQtComboBoxHelper>()->IsPopupVisible(As<QComboBox>(c), &o.flag); }}}},
        {"combo box items", ItemsAndViewPortRows<IrkQtComboBoxHelper>()},
        {"tool button",
         {{"GetText", [](QWidget* c, Outs& o) { return H<IrkQtToolButtonHelper>()->GetText(As<QToolButton>(c), &o.text); }},
          {"IsEnabled", [](QWidget* c, Outs& o) { return H<IrkQtToolButtonHelper>()->IsEnabled(As<QToolButton>(c), &o.flag); }},
          {"IsChecked", [](QWidget* c, Outs& o) { return H<IrkQtToolButtonHelper>()->IsChecked(As<QToolButton>(c), &o.flag); }},
          {"IsCheckable", [](QWidget* c, Outs& o) { return H<IrkQtToolButtonHelper>()->IsCheckable(As<QToolButton>(c), &o.flag); }},
          {"IsVisible", [](QWidget* c, Outs& o) { return H<IrkQtToolButtonHelper>()->IsVisible(As<QToolButton>(c), &o.flag); }},
          {"HasMenu", [](QWidget* c, Outs& o) { return H<IrkQtToolButtonHelper>()->HasMenu(As<QToolButton>(c), &o.flag); }}}},
        {"tab widget",
         {{"GetCount", [](QWidget* c, Outs& o) { return H<IrkQtTabWidgetHelper>()->GetCount(As<QTabWidget>(c), &o.i); }},
          {"GetCurrentIndex", [](QWidget* c, Outs& o) { return H<IrkQtTabWidgetHelper>()->GetCurrentIndex(As<QTabWidget>(c), &o.i); }},
          {"GetTabText", [](QWidget* c, Outs& o) { return H<IrkQtTabWidgetHelper>()->GetTabText(As<QTabWidget>(c), 0, &o.text); }},
          {"GetTabRect", [](QWidget* c, Outs& o) {
               // Tab 0 of a label cast as a tab widget.
               return H<IrkQtTabWidgetHelper>()->GetTabRect(As<QTabWidget>(c), 0, &o.x, &o.y, &o.width, &o.height);
           }},
          {"SelectTab", [](QWidget* c, Outs& o) { return H<IrkQtTabWidgetHelper>()->SelectTab(As<QTabWidget>(c), 0, &o.flag); }},
          {"IsTabEnabled", [](QWidget* c, Outs& o) { return H<IrkQtTabWidgetHelper>()->IsTabEnabled(As<QTabWidget>(c), 0, &o.flag); }},
          {"GetViewPort", [](QWidget* c, Outs& o) {
               // The tab widget helper's view port, reached through its own object, with index 0.
               return Q<IrkQtViewPortProviderHelper, IrkQtTabWidgetHelper>()->GetViewPort(c, 0, &o.widget);
           }}}},
        {"spin box",
         {{"SetValue", [](QWidget* c, Outs&) { return H<IrkQtSpinBoxHelper>()->SetValue(As<QSpinBox>(c), 3); }},
          {"GetValue", [](QWidget* c, Outs& o) { return H<IrkQtSpinBoxHelper>()->GetValue(As<QSpinBox>(c), &o.i); }},
          {"GetMaximum", [](QWidget* c, Outs& o) { return H<IrkQtSpinBoxHelper>()->GetMaximum(As<QSpinBox>(c), &o.i); }},
          {"GetMinimum", [](QWidget* c, Outs& o) { return H<IrkQtSpinBoxHelper>()->GetMinimum(As<QSpinBox>(c), &o.i); }},
          StepRow<IrkQtSpinBoxHelper>()}},
        {"double spin box",
         {{"SetValue", [](QWidget* c, Outs&) { return H<IrkQtDoubleSpinBoxHelper>()->SetValue(As<QDoubleSpinBox>(c), 3); }},
          {"GetValue", [](QWidget* c, Outs& o) { return H<IrkQtDoubleSpinBoxHelper>()->GetValue(As<QDoubleSpinBox>(c), &o.value); }},
          {"GetMaximum", [](QWidget* c, Outs& o) { return H<IrkQtDoubleSpinBoxHelper>()->GetMaximum(As<QDoubleSpinBox>(c), &o.value); }},
          {"GetMinimum", [](QWidget* c, Outs& o) { return H<IrkQtDoubleSpinBoxHelper>()->GetMinimum(As<QDoubleSpinBox>(c), &o.value); }},
          StepRow<IrkQtDoubleSpinBoxHelper>()}},
        {"date-time edit",
         {{"SetDateTime", [](QWidget* c, Outs&) { return H<IrkQtDateTimeEditHelper>()->SetDateTime(As<QDateTimeEdit>(c), 45000); }},
          {"GetDateTime", [](QWidget* c, Outs& o) { return H<IrkQtDateTimeEditHelper>()->GetDateTime(As<QDateTimeEdit>(c), &o.date); }},
          {"GetMaximumDateTime", [](QWidget* c, Outs& o) {
               // The range getters write DATE values. The fields start at -7, so a refused call
               // leaves them at -7.
               return H<IrkQtDateTimeEditHelper>()->GetMaximumDateTime(As<QDateTimeEdit>(c), &o.date);
           }},
          {"GetMinimumDateTime", [](QWidget* c, Outs& o) {
               return H<IrkQtDateTimeEditHelper>()->GetMinimumDateTime(As<QDateTimeEdit>(c), &o.date);
           }},
          StepRow<IrkQtDateTimeEditHelper>(),
          {"GetViewPort", [](QWidget* c, Outs& o) {
               // The date-time edit has a view-port row as well as a step row. Both are reached
               // from the same helper object.
               return Q<IrkQtViewPortProviderHelper, IrkQtDateTimeEditHelper>()->GetViewPort(c, 0, &o.widget);
           }}}},
        {"text edit",
         {{"GetText", [](QWidget* c, Outs& o) { return H<IrkQtTextEditHelper>()->GetText(As<QTextEdit>(c), &o.text); }},
          {"SetText", [](QWidget* c, Outs&) { return H<IrkQtTextEditHelper>()->SetText(As<QTextEdit>(c), CComBSTR(u"x")); }},
          {"GetSelectedText", [](QWidget* c, Outs& o) { return H<IrkQtTextEditHelper>()->GetSelectedText(As<QTextEdit>(c), &o.text); }},
          {"GetSelectionStart", [](QWidget* c, Outs& o) { return H<IrkQtTextEditHelper>()->GetSelectionStart(As<QTextEdit>(c), &o.i); }},
          {"GetSelectionEnd", [](QWidget* c, Outs& o) { return H<IrkQtTextEditHelper>()->GetSelectionEnd(As<QTextEdit>(c), &o.i); }},
          {"IsReadOnly", [](QWidget* c, Outs& o) { return H<IrkQtTextEditHelper>()->IsReadOnly(As<QTextEdit>(c), &o.flag); }}}},
    };
    return all;
}

// Calls every row of every helper once, each time with the same label, and expects E_INVALIDARG
// from each. At the end the label's text must still read "label", so no setter wrote through the
// label.
TEST(HelperClasses, EveryMethodRefusesAControlOfAnotherClass)
{
    // The window builder runs inside CShownWindow and returns the label, which *window then
    // yields.
    CShownWindow<QLabel*> window([](QWidget* parent) {
        auto* label = new QLabel(QStringLiteral("label"), parent);
        label->setGeometry(5, 5, 120, 30);
        return label;
    });
    QLabel* label = *window;
    for (const HelperRows& helper : AllRows()) {
        for (const MethodRow& row : helper.rows) {
            SCOPED_TRACE(std::string(helper.helper) + " " + row.name);
            // A fresh Outs for every call, so nothing written by one row is seen by the next.
            Outs outs;
            EXPECT_EQ(row.call(label, outs), E_INVALIDARG);
            // Runs after every call, refused or not, on whatever the call left in text.
            TakeText(outs.text);
        }
    }
    // Read on the GUI thread through CallOnGuiThread, as the test's other widget reads are.
    EXPECT_EQ(CallOnGuiThread([label] { return label->text().toStdString(); }), "label");
}

// The three plain views made in one window. Each is tried against every helper below.
struct PlainViews {
    QListView* list;
    QTableView* table;
    QTreeView* tree;
};

// The list, table and tree helpers that the host reaches serve the item widgets, through their view
// interfaces too; given a plain view, only these methods take it (and answer S_OK), every other refuses it
// with E_INVALIDARG.
TEST(HelperClasses, TheItemWidgetHelpersTakeAPlainViewInAFewMethodsOnly)
{
    // One model of 3 rows and 2 columns, parented to the window and shared by all three views.
    // Only column 0 holds text, "r0" to "r2".
    CShownWindow<PlainViews> window([](QWidget* parent) {
        auto* model = new QStandardItemModel(3, 2, parent);
        for (int row = 0; row < 3; ++row)
            model->setItem(row, 0, new QStandardItem(QStringLiteral("r%1").arg(row)));
        PlainViews views{new QListView(parent), new QTableView(parent), new QTreeView(parent)};
        // The views are stacked 95 pixels apart and are 90 high, at y 5, 100 and 195, so none
        // covers another.
        int y = 5;
        for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{views.list, views.table, views.tree}) {
            view->setModel(model);
            view->setGeometry(5, y, 300, 90);
            y += 95;
        }
        return views;
    });
    using Taken = std::map<std::string, std::set<std::string>>;  // view -> the methods that take it
    // For each helper: its rows, and for each view name the methods that must take that view. A
    // view missing from taken, as for both tree helpers, must be refused by every row.
    const struct {
        const char* helper;
        std::vector<MethodRow> rows;
        Taken taken;
    } helpers[] = {
        {"list widget", ListRows(&H<IrkQtListWidgetHelper>), {{"list view", {"SetItemSelected"}}}},
        {"list widget's view interface", ListRows(&Q<IrkQtListViewHelper, IrkQtListWidgetHelper>),
         {{"list view", {"SetItemSelected"}}}},
        {"table widget", TableRows(&H<IrkQtTableWidgetHelper>), {{"table view", {"GetCellRect"}}}},
        {"table widget's view interface", TableRows(&Q<IrkQtTableViewHelper, IrkQtTableWidgetHelper>),
         {{"table view", {"GetCellRect"}}}},
        {"tree widget", TreeRows(&H<IrkQtTreeWidgetHelper>), {}},
        {"tree widget's view interface", TreeRows(&Q<IrkQtTreeViewHelper, IrkQtTreeWidgetHelper>), {}},
        {"list widget items", ItemsAndViewPortRows<IrkQtListWidgetHelper>(),
         {{"list view", {"GetSelectionMode", "SelectAll", "GetViewPort"}},
          {"table view", {"GetSelectionMode"}},
          {"tree view", {"GetSelectionMode"}}}},
        {"table widget items", ItemsAndViewPortRows<IrkQtTableWidgetHelper>(),
         {{"list view", {"GetSelectionMode"}},
          {"table view", {"GetSelectionMode", "SelectAll", "GetViewPort"}},
          {"tree view", {"GetSelectionMode"}}}},
        {"tree widget items", ItemsAndViewPortRows<IrkQtTreeWidgetHelper>(),
         {{"list view", {"GetSelectionMode"}},
          {"table view", {"GetSelectionMode"}},
          {"tree view", {"GetSelectionMode", "SelectAll", "GetViewPort"}}}},
    };
    // Each view is passed as a bare QWidget. The rows cast it to their method's class just as they
    // cast the label.
    const std::pair<const char*, QWidget*> views[] = {
        {"list view", window->list}, {"table view", window->table}, {"tree view", window->tree}};
    for (const auto& helper : helpers) {
        // Every helper is tried with every view: 9 helpers by 3 views gives 27 traced rounds.
        for (const auto& [viewName, view] : views) {
            SCOPED_TRACE(std::string(helper.helper) + " given a " + viewName);
            std::set<std::string> taken;
            for (const MethodRow& row : helper.rows) {
                // A fresh Outs per call, and TakeText after it, as in the label test.
                Outs outs;
                const HRESULT hr = row.call(view, outs);
                TakeText(outs.text);
                // Any result other than E_INVALIDARG counts as taken. A taken method must also
                // answer S_OK; a different error fails here and is still recorded as taken.
                if (hr != E_INVALIDARG) {
                    EXPECT_EQ(hr, S_OK) << row.name;
                    taken.insert(row.name);
                }
            }
            // A view with no entry expects the empty set. Example: "table widget items" given the
            // list view expects only GetSelectionMode, so GetItemCount, SelectAll and GetViewPort
            // must all answer E_INVALIDARG.
            const auto expected = helper.taken.find(viewName);
            EXPECT_EQ(taken, expected != helper.taken.end() ? expected->second : std::set<std::string>{});
        }
    }
}

}  // namespace
