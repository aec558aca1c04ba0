// QCalendarWidget: the members of the widgets family whose bodies are written by hand.
#include "generated/bodies_widgets.h"

namespace {

// The calendar keeps one text format per week day and indexes it by the day's number without a test: a
// number outside Monday (1) to Sunday (7) would reach past that table.
bool IsWeekDay(LONG day) { return day >= Qt::Monday && day <= Qt::Sunday; }

}  // namespace

RKW_MEMBER(QCalendarWidget_weekdayTextFormat)
{
    auto* self = rkw::Wrapped<QCalendarWidget>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    if (!IsWeekDay(Par0)) return E_INVALIDARG;
    return rkw::BoxCopy<QTextCharFormat>(m_pManager, u"QTextCharFormat", RetPar, [&]() -> decltype(auto) {
        return self->QCalendarWidget::weekdayTextFormat(Qt::DayOfWeek(Par0));
    });
}

RKW_MEMBER(QCalendarWidget_setWeekdayTextFormat)
{
    auto* self = rkw::Wrapped<QCalendarWidget>(m_pInstance);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a1 = nullptr;
    if (HRESULT hr = args.Get(Par1, false, &a1, rkw::BoxedClass<QTextCharFormat>()); FAILED(hr)) return hr;
    if (!IsWeekDay(Par0)) return E_INVALIDARG;
    self->QCalendarWidget::setWeekdayTextFormat(Qt::DayOfWeek(Par0), *static_cast<QTextCharFormat*>(a1));
    return args.Last();
}
