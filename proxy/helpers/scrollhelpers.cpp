#include "helpers/scrollhelpers.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

#include "helpers/helperargs.h"
#include "qtutils/widgetthread.h"
#include "qtutils/qtstrings.h"

// ---- Scroll area --------------------------------------------------------------------------------------

namespace {

// Any non-zero value chooses the vertical bar.
QScrollBar* ChosenBar(const QAbstractScrollArea* area, VARIANT_BOOL vertical)
{
    return vertical != 0 ? area->verticalScrollBar() : area->horizontalScrollBar();
}

// A reading of the chosen bar. The out-parameter gets its first value before the bar is looked up, so a
// host sees that value when the area has no such bar (E_FAIL).
template <class Out, class Read>
HRESULT ReadBar(QAbstractScrollArea* area, VARIANT_BOOL vertical, Out* out, Out first, Read read)
{
    if (const HRESULT hr = CheckClass<QAbstractScrollArea>(area, out); FAILED(hr))
        return hr;
    *out = first;
    const QScrollBar* bar = ChosenBar(area, vertical);
    if (bar == nullptr)
        return E_FAIL;
    *out = read(*bar);
    return S_OK;
}

}  // namespace

HRESULT CrkQtScrollAreaHelper::GetPosition(QAbstractScrollArea* area, VARIANT_BOOL vertical, int* position)
{
    return ReadBar(area, vertical, position, -1, [](const QScrollBar& bar) { return bar.value(); });
}

HRESULT CrkQtScrollAreaHelper::SetPosition(QAbstractScrollArea* area, VARIANT_BOOL vertical, int position)
{
    if (const HRESULT hr = CheckClass<QAbstractScrollArea>(area); FAILED(hr))
        return hr;
    struct Set {
        QScrollBar* bar;
        int position;
    } call{ChosenBar(area, vertical), position};
    if (call.bar == nullptr)
        return E_FAIL;
    // The bar clamps the position to its range.
    return RunOnWidgetThread(call.bar, [](void* data) {
        auto* record = static_cast<Set*>(data);
        record->bar->setValue(record->position);
    }, &call);
}

HRESULT CrkQtScrollAreaHelper::GetMaximum(QAbstractScrollArea* area, VARIANT_BOOL vertical, int* maximum)
{
    return ReadBar(area, vertical, maximum, -1, [](const QScrollBar& bar) { return bar.maximum(); });
}

HRESULT CrkQtScrollAreaHelper::GetMinimum(QAbstractScrollArea* area, VARIANT_BOOL vertical, int* minimum)
{
    return ReadBar(area, vertical, minimum, -1, [](const QScrollBar& bar) { return bar.minimum(); });
}

HRESULT CrkQtScrollAreaHelper::IsBarVisible(QAbstractScrollArea* area, VARIANT_BOOL vertical, VARIANT_BOOL* visible)
{
    return ReadBar(area, vertical, visible, VARIANT_BOOL(VARIANT_TRUE), [](const QScrollBar& bar) {
        return ToVariantBool(bar.testAttribute(Qt::WA_WState_Visible));
    });
}

HRESULT CrkQtScrollAreaHelper::GetScrollBar(QAbstractScrollArea* area, VARIANT_BOOL vertical, QScrollBar** bar)
{
    // Without a bar the host finds all bits set.
    QScrollBar* const noBar = reinterpret_cast<QScrollBar*>(~quintptr(0));
    return ReadBar(area, vertical, bar, noBar, [](const QScrollBar& chosen) { return const_cast<QScrollBar*>(&chosen); });
}

// ---- Text edit ----------------------------------------------------------------------------------------

namespace {

// The selection's bounds in document positions; both -1 when nothing is selected.
HRESULT SelectionBound(QTextEdit* object, int* out, bool end)
{
    return ReadControl<QTextEdit>(object, out, [end](QTextEdit* edit) {
        const QTextCursor cursor = edit->textCursor();
        if (cursor.selectedText().isEmpty())
            return -1;
        return end ? cursor.selectionEnd() : cursor.selectionStart();
    });
}

}  // namespace

HRESULT CrkQtTextEditHelper::GetText(QTextEdit* edit, BSTR* text)
{
    return ReadControl(edit, text, &QTextEdit::toPlainText);
}

HRESULT CrkQtTextEditHelper::SetText(QTextEdit* edit, BSTR text)
{
    if (const HRESULT hr = CheckClass<QTextEdit>(edit); FAILED(hr))
        return hr;
    struct Set {
        QTextEdit* edit;
        QString text;
    } call{edit, BSTRToQString(text)};
    return RunOnWidgetThread(edit, [](void* data) {
        auto* record = static_cast<Set*>(data);
        record->edit->setPlainText(record->text);
    }, &call);
}

// The cursor separates paragraphs with U+2029 where the plain text has a line feed; the host compares
// the two, so the selection uses the plain text's separator.
HRESULT CrkQtTextEditHelper::GetSelectedText(QTextEdit* object, BSTR* text)
{
    return ReadControl<QTextEdit>(object, text, [](QTextEdit* edit) {
        QString selected = edit->textCursor().selectedText();
        selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return selected;
    });
}

HRESULT CrkQtTextEditHelper::GetSelectionStart(QTextEdit* edit, int* start)
{
    return SelectionBound(edit, start, false);
}

HRESULT CrkQtTextEditHelper::GetSelectionEnd(QTextEdit* edit, int* end)
{
    return SelectionBound(edit, end, true);
}

HRESULT CrkQtTextEditHelper::IsReadOnly(QTextEdit* edit, VARIANT_BOOL* readOnly)
{
    return ReadControl(edit, readOnly, &QTextEdit::isReadOnly);
}
