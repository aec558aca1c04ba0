// The helper of line edits.
#pragma once

#include "helpers/basecontrolhelper.h"

class ATL_NO_VTABLE CrkQtLineEditHelper : public CrkQtBaseControlHelper, public IrkQtLineEditHelper {
public:
    BEGIN_COM_MAP(CrkQtLineEditHelper)
    COM_INTERFACE_ENTRY(IrkQtLineEditHelper)
    END_COM_MAP()

    HRESULT GetText(QLineEdit*, BSTR*) RK_NOT_BUILT
    HRESULT SetText(QWidget*, BSTR) RK_NOT_BUILT
    HRESULT GetMaxLength(QLineEdit*, int*) RK_NOT_BUILT
    HRESULT GetPasswordChar(QLineEdit*, BSTR*) RK_NOT_BUILT
    HRESULT GetSelectedText(QLineEdit*, BSTR*) RK_NOT_BUILT
    HRESULT GetSelectionStart(QLineEdit*, int*) RK_NOT_BUILT
    HRESULT GetSelectionEnd(QLineEdit*, int*) RK_NOT_BUILT
    HRESULT IsReadOnly(QLineEdit*, VARIANT_BOOL*) RK_NOT_BUILT
};
