// The helpers of scroll areas and text edits.
#pragma once

#include "helpers/basecontrolhelper.h"

class ATL_NO_VTABLE CrkQtScrollAreaHelper : public CrkQtBaseControlHelper, public IrkQtScrollAreaHelper {
public:
    BEGIN_COM_MAP(CrkQtScrollAreaHelper)
    COM_INTERFACE_ENTRY(IrkQtScrollAreaHelper)
    END_COM_MAP()

    HRESULT GetPosition(QAbstractScrollArea*, VARIANT_BOOL, int*) RK_NOT_BUILT
    HRESULT SetPosition(QAbstractScrollArea*, VARIANT_BOOL, int) RK_NOT_BUILT
    HRESULT GetMaximum(QAbstractScrollArea*, VARIANT_BOOL, int*) RK_NOT_BUILT
    HRESULT GetMinimum(QAbstractScrollArea*, VARIANT_BOOL, int*) RK_NOT_BUILT
    HRESULT IsBarVisible(QAbstractScrollArea*, VARIANT_BOOL, VARIANT_BOOL*) RK_NOT_BUILT
    HRESULT GetScrollBar(QAbstractScrollArea*, VARIANT_BOOL, QScrollBar**) RK_NOT_BUILT
};

class ATL_NO_VTABLE CrkQtTextEditHelper : public CrkQtBaseControlHelper, public IrkQtTextEditHelper {
public:
    BEGIN_COM_MAP(CrkQtTextEditHelper)
    COM_INTERFACE_ENTRY(IrkQtTextEditHelper)
    END_COM_MAP()

    HRESULT GetText(QTextEdit*, BSTR*) RK_NOT_BUILT
    HRESULT SetText(QTextEdit*, BSTR) RK_NOT_BUILT
    HRESULT GetSelectedText(QTextEdit*, BSTR*) RK_NOT_BUILT
    HRESULT GetSelectionStart(QTextEdit*, int*) RK_NOT_BUILT
    HRESULT GetSelectionEnd(QTextEdit*, int*) RK_NOT_BUILT
    HRESULT IsReadOnly(QTextEdit*, VARIANT_BOOL*) RK_NOT_BUILT
};
