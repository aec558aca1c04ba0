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
