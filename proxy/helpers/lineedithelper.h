// The helper of line edits.
//
// Threading: reads run on the calling thread; SetText sets the text on the edit's GUI thread and reports
// the dispatch's failure when it did not run.
#pragma once

#include "helpers/basecontrolhelper.h"

class ATL_NO_VTABLE CrkQtLineEditHelper : public CrkQtBaseControlHelper, public IrkQtLineEditHelper {
public:
    BEGIN_COM_MAP(CrkQtLineEditHelper)
    COM_INTERFACE_ENTRY(IrkQtLineEditHelper)
    END_COM_MAP()

    HRESULT GetText(QLineEdit*, BSTR*) override;
    HRESULT SetText(QWidget*, BSTR) override;
    HRESULT GetMaxLength(QLineEdit*, int*) override;
    HRESULT GetPasswordChar(QLineEdit*, BSTR*) override;
    HRESULT GetSelectedText(QLineEdit*, BSTR*) override;
    HRESULT GetSelectionStart(QLineEdit*, int*) override;
    HRESULT GetSelectionEnd(QLineEdit*, int*) override;
    HRESULT IsReadOnly(QLineEdit*, VARIANT_BOOL*) override;
};
