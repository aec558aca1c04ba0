// The helpers of scroll areas (either scroll bar, chosen by a VARIANT_BOOL: non-zero is vertical) and
// text edits (plain text and the selection).
//
// Threading: reads on the caller's thread; setting a position or a text goes to the GUI thread, and a
// call that could not run there returns RunOnWidgetThread's failure with the widget unchanged.
#pragma once

#include "helpers/basecontrolhelper.h"

class ATL_NO_VTABLE CrkQtScrollAreaHelper : public CrkQtBaseControlHelper, public IrkQtScrollAreaHelper {
public:
    BEGIN_COM_MAP(CrkQtScrollAreaHelper)
    COM_INTERFACE_ENTRY(IrkQtScrollAreaHelper)
    END_COM_MAP()

    HRESULT GetPosition(QAbstractScrollArea*, VARIANT_BOOL, int*) override;
    HRESULT SetPosition(QAbstractScrollArea*, VARIANT_BOOL, int) override;
    HRESULT GetMaximum(QAbstractScrollArea*, VARIANT_BOOL, int*) override;
    HRESULT GetMinimum(QAbstractScrollArea*, VARIANT_BOOL, int*) override;
    HRESULT IsBarVisible(QAbstractScrollArea*, VARIANT_BOOL, VARIANT_BOOL*) override;
    HRESULT GetScrollBar(QAbstractScrollArea*, VARIANT_BOOL, QScrollBar**) override;
};

class ATL_NO_VTABLE CrkQtTextEditHelper : public CrkQtBaseControlHelper, public IrkQtTextEditHelper {
public:
    BEGIN_COM_MAP(CrkQtTextEditHelper)
    COM_INTERFACE_ENTRY(IrkQtTextEditHelper)
    END_COM_MAP()

    HRESULT GetText(QTextEdit*, BSTR*) override;
    HRESULT SetText(QTextEdit*, BSTR) override;
    HRESULT GetSelectedText(QTextEdit*, BSTR*) override;
    HRESULT GetSelectionStart(QTextEdit*, int*) override;
    HRESULT GetSelectionEnd(QTextEdit*, int*) override;
    HRESULT IsReadOnly(QTextEdit*, VARIANT_BOOL*) override;
};
