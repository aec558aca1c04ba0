// Dates, times and URLs: the members of the core family whose bodies are written by hand.
#include "generated/bodies_core.h"

// Qt 4 kept a date as an unsigned 32-bit Julian day number with 0 for the null date; Qt 5 keeps a 64-bit
// number and a null marker of its own. These members speak the 32-bit form, so the host sees the numbers
// it knew: day 0 is the null date, a negative number is the day of the same 32 bits.
RKW_MEMBER(QDate_fromJulianDay)
{
    if (!RetPar) return E_POINTER;
    const quint32 day = static_cast<quint32>(Par0);
    return rkw::BoxCopy<QDate>(m_pManager, u"QDate", RetPar, [&] { return day ? QDate::fromJulianDay(day) : QDate(); });
}

// A date that the 32-bit form cannot hold has no number to give: a clear failure, not a number cut to 32 bits.
RKW_MEMBER(QDate_toJulianDay)
{
    auto* self = rkw::Wrapped<const QDate>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    const qint64 day = self->isNull() ? 0 : self->toJulianDay();
    if (day < 0 || day > qint64(UINT32_MAX)) return DISP_E_OVERFLOW;
    *RetPar = static_cast<INT>(static_cast<quint32>(day));
    return S_OK;
}

// Day 0 is the null date of the 32-bit form, whichever way Qt 5 made it, and the only invalid day.
RKW_MEMBER(QDate_isNull)
{
    return rkw::ReadValue<QDate>(m_pInstance, RetPar, [](const QDate& self) {
        return self.isNull() || self.toJulianDay() == 0;
    });
}

RKW_MEMBER(QDate_isValid)
{
    return rkw::ReadValue<QDate>(m_pInstance, RetPar, [](const QDate& self) {
        return self.isValid() && self.toJulianDay() != 0;
    });
}

// Qt writes the year of the week through Par0 only when it is not null.
RKW_MEMBER(QDate_weekNumber)
{
    return rkw::ReadValue<QDate>(m_pInstance, RetPar, [&](const QDate& self) { return self.weekNumber(Par0); });
}

// The comparisons are Qt's inline operators: on the day numbers for dates (the null date first, then every
// date by its day, which is the unsigned order of the 32-bit form), on the millisecond counts for times (the
// null time, -1, first), and for date-times built from the exported operator== and operator<.
RKW_MEMBER(QDate_operator_EQUAL)
{
    return rkw::CompareWithArgument<QDate>(m_pInstance, Par0, RetPar, std::equal_to<>());
}

RKW_MEMBER(QDate_operator_NOTEQUAL)
{
    return rkw::CompareWithArgument<QDate>(m_pInstance, Par0, RetPar, std::not_equal_to<>());
}

RKW_MEMBER(QDate_operator_LESS)
{
    return rkw::CompareWithArgument<QDate>(m_pInstance, Par0, RetPar, std::less<>());
}

RKW_MEMBER(QDate_operator_LESS_ASSIGMENT)
{
    return rkw::CompareWithArgument<QDate>(m_pInstance, Par0, RetPar, std::less_equal<>());
}

RKW_MEMBER(QDate_operator_GREATER)
{
    return rkw::CompareWithArgument<QDate>(m_pInstance, Par0, RetPar, std::greater<>());
}

RKW_MEMBER(QDate_operator_GREATER_ASSIGMENT)
{
    return rkw::CompareWithArgument<QDate>(m_pInstance, Par0, RetPar, std::greater_equal<>());
}

RKW_MEMBER(QTime_operator_EQUAL)
{
    return rkw::CompareWithArgument<QTime>(m_pInstance, Par0, RetPar, std::equal_to<>());
}

RKW_MEMBER(QTime_operator_NOTEQUAL)
{
    return rkw::CompareWithArgument<QTime>(m_pInstance, Par0, RetPar, std::not_equal_to<>());
}

RKW_MEMBER(QTime_operator_LESS)
{
    return rkw::CompareWithArgument<QTime>(m_pInstance, Par0, RetPar, std::less<>());
}

RKW_MEMBER(QTime_operator_LESS_ASSIGMENT)
{
    return rkw::CompareWithArgument<QTime>(m_pInstance, Par0, RetPar, std::less_equal<>());
}

RKW_MEMBER(QTime_operator_GREATER)
{
    return rkw::CompareWithArgument<QTime>(m_pInstance, Par0, RetPar, std::greater<>());
}

RKW_MEMBER(QTime_operator_GREATER_ASSIGMENT)
{
    return rkw::CompareWithArgument<QTime>(m_pInstance, Par0, RetPar, std::greater_equal<>());
}

RKW_MEMBER(QDateTime_operator_NOTEQUAL)
{
    return rkw::CompareWithArgument<QDateTime>(m_pInstance, Par0, RetPar, std::not_equal_to<>());
}

RKW_MEMBER(QDateTime_operator_LESS_ASSIGMENT)
{
    return rkw::CompareWithArgument<QDateTime>(m_pInstance, Par0, RetPar, std::less_equal<>());
}

RKW_MEMBER(QDateTime_operator_GREATER)
{
    return rkw::CompareWithArgument<QDateTime>(m_pInstance, Par0, RetPar, std::greater<>());
}

RKW_MEMBER(QDateTime_operator_GREATER_ASSIGMENT)
{
    return rkw::CompareWithArgument<QDateTime>(m_pInstance, Par0, RetPar, std::greater_equal<>());
}

RKW_MEMBER(QTime_isNull)
{
    return rkw::ReadValue<QTime>(m_pInstance, RetPar, [](const QTime& self) { return self.isNull(); });
}

// Qt 4 knew two time specs besides local time: a value other than UTC or an offset from UTC meant local
// time. Qt 5 stores the value in a bit field without a test, so a value it does not know would corrupt
// the date-time; it is read as Qt 4 read it.
RKW_MEMBER(QDateTime_setTimeSpec)
{
    auto* self = rkw::Wrapped<QDateTime>(m_pInstance);
    if (!self) return E_POINTER;
    self->setTimeSpec(Par0 == Qt::UTC || Par0 == Qt::OffsetFromUTC ? Qt::TimeSpec(Par0) : Qt::LocalTime);
    return S_OK;
}

// Qt 4 converted to UTC for UTC and to local time for every other value.
RKW_MEMBER(QDateTime_toTimeSpec)
{
    auto* self = rkw::Wrapped<const QDateTime>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    const Qt::TimeSpec spec = Par0 == Qt::UTC ? Qt::UTC : Qt::LocalTime;
    return rkw::BoxCopy<QDateTime>(m_pManager, u"QDateTime", RetPar, [&] { return self->toTimeSpec(spec); });
}

// Assigning text parses it, as Qt's QUrl(QString) does, leniently.
RKW_MEMBER(QUrl_operator_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QUrl>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QString>()); FAILED(hr)) return hr;
    return rkw::BoxCopy<QUrl>(m_pManager, u"QUrl", RetPar, [&]() -> QUrl& { return *self = *static_cast<QString*>(a0); });
}
