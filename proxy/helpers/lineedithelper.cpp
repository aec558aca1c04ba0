#include "helpers/lineedithelper.h"

#include <QLineEdit>

#include "helpers/helperargs.h"
#include "qtutils/widgetthread.h"
#include "qtutils/qtstrings.h"

namespace {

// One of the edit's texts as a BSTR for the host.
HRESULT GetEditText(QLineEdit* object, QString (QLineEdit::*getter)() const, BSTR* text)
{
    QLineEdit* edit = nullptr;
    const HRESULT hr = CheckControl(object, edit, text);
    if (SUCCEEDED(hr))
        *text = QStringToBSTR((edit->*getter)());
    return hr;
}

}  // namespace

HRESULT CrkQtLineEditHelper::GetText(QLineEdit* edit, BSTR* text)
{
    return GetEditText(edit, &QLineEdit::text, text);
}

HRESULT CrkQtLineEditHelper::SetText(QWidget* object, BSTR text)
{
    QLineEdit* edit = nullptr;
    const HRESULT hr = CheckControl(object, edit);
    if (FAILED(hr))
        return hr;
    const QString value = BSTRToQString(text);
    return RunOnWidgetThread(edit, [edit, &value] { edit->setText(value); });
}

HRESULT CrkQtLineEditHelper::GetMaxLength(QLineEdit* object, int* length)
{
    QLineEdit* edit = nullptr;
    const HRESULT hr = CheckControl(object, edit, length);
    if (SUCCEEDED(hr))
        *length = edit->maxLength();
    return hr;
}

// The host shows "*" for any echo mode that hides the text while it is not being edited.
HRESULT CrkQtLineEditHelper::GetPasswordChar(QLineEdit* object, BSTR* mask)
{
    QLineEdit* edit = nullptr;
    const HRESULT hr = CheckControl(object, edit, mask);
    if (FAILED(hr))
        return hr;
    const QLineEdit::EchoMode mode = edit->echoMode();
    const bool hidden = mode == QLineEdit::Password || mode == QLineEdit::PasswordEchoOnEdit;
    *mask = QStringToBSTR(hidden ? QStringLiteral("*") : QString());
    return S_OK;
}

HRESULT CrkQtLineEditHelper::GetSelectedText(QLineEdit* edit, BSTR* text)
{
    return GetEditText(edit, &QLineEdit::selectedText, text);
}

HRESULT CrkQtLineEditHelper::GetSelectionStart(QLineEdit* object, int* start)
{
    QLineEdit* edit = nullptr;
    const HRESULT hr = CheckControl(object, edit, start);
    if (SUCCEEDED(hr))
        *start = edit->selectionStart();
    return hr;
}

// One past the last selected character; -1 without a selection.
HRESULT CrkQtLineEditHelper::GetSelectionEnd(QLineEdit* object, int* end)
{
    QLineEdit* edit = nullptr;
    const HRESULT hr = CheckControl(object, edit, end);
    if (FAILED(hr))
        return hr;
    const int start = edit->selectionStart();
    *end = start == -1 ? -1 : start + edit->selectedText().length();
    return S_OK;
}

HRESULT CrkQtLineEditHelper::IsReadOnly(QLineEdit* object, VARIANT_BOOL* readOnly)
{
    QLineEdit* edit = nullptr;
    const HRESULT hr = CheckControl(object, edit, readOnly);
    if (SUCCEEDED(hr))
        *readOnly = ToVariantBool(edit->isReadOnly());
    return hr;
}
