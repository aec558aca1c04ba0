// The helper of combo boxes: texts, the popup list (open, close, an item's rectangle, scrolling an item
// into it) and the item count.
//
// Threading: texts and the current index are read on the caller's thread. The popup, the list's
// creation and layout and the count go to the box's GUI thread; a call that could not run there returns
// RunOnWidgetThread's failure, E_FAIL also for an item that went while the call waited. An item has a
// rectangle only while the popup is open (E_FAIL otherwise).
#pragma once

#include "helpers/basecontrolhelper.h"

class ATL_NO_VTABLE CrkQtComboBoxHelper : public CrkQtBaseControlHelper,
                                          public IrkQtComboBoxHelper,
                                          public IrkQtViewPortProviderHelper,
                                          public IrkQtBaseItemsWidgetHelper {
public:
    BEGIN_COM_MAP(CrkQtComboBoxHelper)
    COM_INTERFACE_ENTRY(IrkQtComboBoxHelper)
    COM_INTERFACE_ENTRY(IrkQtViewPortProviderHelper)
    COM_INTERFACE_ENTRY(IrkQtBaseItemsWidgetHelper)
    END_COM_MAP()

    HRESULT GetCurrentIndex(QComboBox*, int*) override;
    HRESULT GetItemText(QComboBox*, int, BSTR*) override;
    HRESULT GetItemRect(QComboBox*, int, int*, int*, int*, int*) override;
    HRESULT SelectItem(QComboBox*, int) override;
    HRESULT ShowPopup(QComboBox*, VARIANT_BOOL) override;
    HRESULT IsPopupVisible(QComboBox*, VARIANT_BOOL*) override;
    HRESULT GetViewPort(QWidget*, int, QWidget**) override;
    HRESULT GetItemCount(QWidget*, int*) override;
    HRESULT GetSelectionMode(QWidget*, int*) override;
    HRESULT SelectAll(QWidget*, VARIANT_BOOL) override;
};
