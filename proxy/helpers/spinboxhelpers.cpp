#include "helpers/spinboxhelpers.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include "qtutils/dateconv.h"
#include "helpers/helperargs.h"
#include "qtutils/widgetthread.h"

namespace {

// setValue on the box's GUI thread; the spin box and the double spin box differ only in the types.
template <class Box, class Value>
HRESULT SetBoxValue(Box* box, Value value)
{
    if (const HRESULT hr = CheckClass<Box>(box); FAILED(hr))
        return hr;
    struct Set {
        Box* box;
        Value value;
    } call{box, value};
    return RunOnWidgetThread(box, [](void* data) {
        auto* record = static_cast<Set*>(data);
        record->box->setValue(record->value);
    }, &call);
}

// E_FAIL for an invalid date-time; a valid one that has no DATE gives -1.0.
HRESULT ReadDateTime(QDateTimeEdit* edit, DATE* out, QDateTime (QDateTimeEdit::*getter)() const)
{
    if (const HRESULT hr = CheckClass<QDateTimeEdit>(edit, out); FAILED(hr))
        return hr;
    const QDateTime value = (edit->*getter)();
    if (!value.isValid())
        return E_FAIL;
    *out = DateTimeToOleDate(value);
    return S_OK;
}

}  // namespace

HRESULT CrkQtSpinBoxStepper::StepBy(QWidget* spin, int steps)
{
    QAbstractSpinBox* box = nullptr;
    if (const HRESULT hr = CheckControl(spin, box); FAILED(hr))
        return hr;
    struct Step {
        QAbstractSpinBox* box;
        int steps;
    } call{box, steps};
    return RunOnWidgetThread(box, [](void* data) {
        auto* record = static_cast<Step*>(data);
        record->box->stepBy(record->steps);
    }, &call);
}

// ---- Spin box and double spin box ---------------------------------------------------------------------

HRESULT CrkQtSpinBoxHelper::SetValue(QSpinBox* spin, int value)
{
    return SetBoxValue(spin, value);
}

HRESULT CrkQtSpinBoxHelper::GetValue(QSpinBox* spin, int* value)
{
    return ReadControl(spin, value, &QSpinBox::value);
}

HRESULT CrkQtSpinBoxHelper::GetMaximum(QSpinBox* spin, int* value)
{
    return ReadControl(spin, value, &QSpinBox::maximum);
}

HRESULT CrkQtSpinBoxHelper::GetMinimum(QSpinBox* spin, int* value)
{
    return ReadControl(spin, value, &QSpinBox::minimum);
}

HRESULT CrkQtDoubleSpinBoxHelper::SetValue(QDoubleSpinBox* spin, double value)
{
    return SetBoxValue(spin, value);
}

HRESULT CrkQtDoubleSpinBoxHelper::GetValue(QDoubleSpinBox* spin, double* value)
{
    return ReadControl(spin, value, &QDoubleSpinBox::value);
}

HRESULT CrkQtDoubleSpinBoxHelper::GetMaximum(QDoubleSpinBox* spin, double* value)
{
    return ReadControl(spin, value, &QDoubleSpinBox::maximum);
}

HRESULT CrkQtDoubleSpinBoxHelper::GetMinimum(QDoubleSpinBox* spin, double* value)
{
    return ReadControl(spin, value, &QDoubleSpinBox::minimum);
}

// ---- Date-time edit -----------------------------------------------------------------------------------

HRESULT CrkQtDateTimeEditHelper::SetDateTime(QDateTimeEdit* edit, DATE value)
{
    if (const HRESULT hr = CheckClass<QDateTimeEdit>(edit); FAILED(hr))
        return hr;
    struct Set {
        QDateTimeEdit* edit;
        QDateTime value;
    } call{edit, OleDateToDateTime(value)};
    if (!call.value.isValid())
        return E_INVALIDARG;
    return RunOnWidgetThread(edit, [](void* data) {
        auto* record = static_cast<Set*>(data);
        record->edit->setDateTime(record->value);
    }, &call);
}

HRESULT CrkQtDateTimeEditHelper::GetDateTime(QDateTimeEdit* edit, DATE* value)
{
    return ReadDateTime(edit, value, &QDateTimeEdit::dateTime);
}

HRESULT CrkQtDateTimeEditHelper::GetMaximumDateTime(QDateTimeEdit* edit, DATE* value)
{
    return ReadDateTime(edit, value, &QDateTimeEdit::maximumDateTime);
}

HRESULT CrkQtDateTimeEditHelper::GetMinimumDateTime(QDateTimeEdit* edit, DATE* value)
{
    return ReadDateTime(edit, value, &QDateTimeEdit::minimumDateTime);
}

HRESULT CrkQtDateTimeEditHelper::GetViewPort(QWidget* control, int, QWidget** viewport)
{
    if (viewport != nullptr)
        *viewport = nullptr;
    if (const HRESULT hr = CheckClass<QDateTimeEdit>(control, viewport); FAILED(hr))
        return hr;
    // The calendar popup is a private class of Qt's, known only by its class name; the edit creates it
    // the first time its calendar is needed.
    QObject* popup = nullptr;
    for (QObject* child : control->children()) {
        if (qstrcmp(child->metaObject()->className(), "QCalendarPopup") == 0) {
            popup = child;
            break;
        }
    }
    if (popup == nullptr || !popup->isWidgetType())
        return S_OK;
    for (QObject* child : popup->children()) {
        if (auto* calendar = qobject_cast<QCalendarWidget*>(child)) {
            *viewport = calendar;
            return S_OK;
        }
    }
    return E_FAIL;
}
