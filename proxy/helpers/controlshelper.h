// CrkQtControlsHelper: the object that the objects manager aggregates (blindly) so that the host reaches
// the eighteen control helpers by QueryInterface on the manager. It creates one helper object of each
// kind and answers each helper's IID with that object (its own COM identity); it answers nothing else
// but IUnknown. A helper whose creation failed answers nothing; the others still work.
//
// Ownership: one reference on each helper object, dropped when the aggregate goes. Helpers the host
// still holds keep working (they have no state and no link back).
// Threading: the helper table is written in FinalConstruct and FinalRelease only, so QueryInterface
// reads it from any thread without a lock; counts are atomic.
#pragma once

#include "atl/atlcom.h"
#include "helpers/rkqthelperinterfaces.h"

class ATL_NO_VTABLE CrkQtControlsHelper : public ATL::CComObjectRootEx<ATL::CComMultiThreadModelNoCS>,
                                          public IUnknown {
public:
    // The helpers in creation order; the map below follows it.
    enum Helper {
        Control, CheckBox, CalendarWidget, LineEdit, ListWidget, TableWidget, TreeWidget, ScrollArea, Menu,
        MenuBar, ComboBox, ToolButton, TabWidget, SpinBox, DoubleSpinBox, DateTimeEdit, TextEdit,
        RadioButton, HelperCount
    };

    BEGIN_COM_MAP(CrkQtControlsHelper)
    COM_INTERFACE_ENTRY(IUnknown)
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtControlHelper), m_helpers[Control])
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtCheckBoxHelper), m_helpers[CheckBox])
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtCalendarWidgetHelper), m_helpers[CalendarWidget])
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtLineEditHelper), m_helpers[LineEdit])
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtListWidgetHelper), m_helpers[ListWidget])
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtTableWidgetHelper), m_helpers[TableWidget])
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtTreeWidgetHelper), m_helpers[TreeWidget])
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtScrollAreaHelper), m_helpers[ScrollArea])
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtMenuHelper), m_helpers[Menu])
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtMenuBarHelper), m_helpers[MenuBar])
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtComboBoxHelper), m_helpers[ComboBox])
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtToolButtonHelper), m_helpers[ToolButton])
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtTabWidgetHelper), m_helpers[TabWidget])
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtSpinBoxHelper), m_helpers[SpinBox])
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtDoubleSpinBoxHelper), m_helpers[DoubleSpinBox])
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtDateTimeEditHelper), m_helpers[DateTimeEdit])
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtTextEditHelper), m_helpers[TextEdit])
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IrkQtRadioButtonHelper), m_helpers[RadioButton])
    END_COM_MAP()

    // Creates every helper; a failed one leaves its slot empty. Always S_OK.
    HRESULT FinalConstruct();
    void FinalRelease();

private:
    ATL::CComPtr<IUnknown> m_helpers[HelperCount];
};
