// The helper of combo boxes.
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

    HRESULT GetCurrentIndex(QComboBox*, int*) RK_NOT_BUILT
    HRESULT GetItemText(QComboBox*, int, BSTR*) RK_NOT_BUILT
    HRESULT GetItemRect(QComboBox*, int, int*, int*, int*, int*) RK_NOT_BUILT
    HRESULT SelectItem(QComboBox*, int) RK_NOT_BUILT
    HRESULT ShowPopup(QComboBox*, VARIANT_BOOL) RK_NOT_BUILT
    HRESULT IsPopupVisible(QComboBox*, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT GetViewPort(QWidget*, int, QWidget**) RK_NOT_BUILT
    HRESULT GetItemCount(QWidget*, int*) RK_NOT_BUILT
    HRESULT GetSelectionMode(QWidget*, int*) RK_NOT_BUILT
    HRESULT SelectAll(QWidget*, VARIANT_BOOL) RK_NOT_BUILT
};
