#include "helpers/lineedithelper.h"

#include <QLineEdit>

#include "helpers/helperargs.h"
#include "qtutils/widgetthread.h"
#include "qtutils/qtstrings.h"

HRESULT CrkQtLineEditHelper::GetText(QLineEdit* edit, BSTR* text)
{
    return ReadControl(edit, text, &QLineEdit::text);
}

HRESULT CrkQtLineEditHelper::SetText(QWidget* object, BSTR text)
{
    QLineEdit* edit = nullptr;
    const HRESULT hr = CheckControl(object, edit);
    if (FAILED(hr))
        return hr;
    // The text is made on the widget's thread: the edit keeps shared copies of it, which no other thread
    // may then hold.
    return RunOnWidgetThread(edit, [edit, text] { edit->setText(BSTRToQString(text)); });
}

HRESULT CrkQtLineEditHelper::GetMaxLength(QLineEdit* object, int* length)
{
    return ReadControl(object, length, &QLineEdit::maxLength);
}

// The host shows "*" for any echo mode that hides the text while it is not being edited.
HRESULT CrkQtLineEditHelper::GetPasswordChar(QLineEdit* object, BSTR* mask)
{
    return ReadControl<QLineEdit>(object, mask, [](QLineEdit* edit) {
        const QLineEdit::EchoMode mode = edit->echoMode();
        const bool hidden = mode == QLineEdit::Password || mode == QLineEdit::PasswordEchoOnEdit;
        return hidden ? QStringLiteral("*") : QString();
    });
}

HRESULT CrkQtLineEditHelper::GetSelectedText(QLineEdit* edit, BSTR* text)
{
    return ReadControl(edit, text, &QLineEdit::selectedText);
}

HRESULT CrkQtLineEditHelper::GetSelectionStart(QLineEdit* object, int* start)
{
    return ReadControl(object, start, &QLineEdit::selectionStart);
}

// One past the last selected character; -1 without a selection.
HRESULT CrkQtLineEditHelper::GetSelectionEnd(QLineEdit* object, int* end)
{
    return ReadControl<QLineEdit>(object, end, [](QLineEdit* edit) {
        const int start = edit->selectionStart();
        return start == -1 ? -1 : start + edit->selectedText().length();
    });
}

HRESULT CrkQtLineEditHelper::IsReadOnly(QLineEdit* object, VARIANT_BOOL* readOnly)
{
    return ReadControl(object, readOnly, &QLineEdit::isReadOnly);
}
