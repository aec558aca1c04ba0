// The date, time, date-time and URL members called as a host calls them, through IDispatch, beside the same
// operations on a twin Qt object: the answers and the objects' states afterwards must agree. Then the cases
// where the members answer as Qt 4 did rather than as Qt 5 does, and the bad input they refuse.

// The twins call the same Qt functions that the members wrap, some of which Qt 5 keeps only as deprecated.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include <QDateTime>
#include <QStringList>
#include <QUrl>

#include <climits>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "generated/wrappers_core.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"
#include "support/callable.h"

namespace test_member_datetime {

using namespace dispatch_call;

using Create = HRESULT (*)(void*, CStaticWrappersManager*, IDispatch**);

// Call takes a braced list, so the vector is spread by its size. A vector longer than four passes
// only its first four values.
Answer CallWith(IDispatch* object, const char16_t* name, const std::vector<Value>& a)
{
    switch (a.size()) {
    case 0: return Call(object, name);
    case 1: return Call(object, name, {a[0]});
    case 2: return Call(object, name, {a[0], a[1]});
    case 3: return Call(object, name, {a[0], a[1], a[2]});
    default: return Call(object, name, {a[0], a[1], a[2], a[3]});
    }
}

// What the twin's operation gave: a number as the member should store it, or a value that the member
// should box as a copy under `name`.
struct Expected {
    // number holds the VARIANT the member must answer when no box is expected. name and boxed are
    // used when the answer is a boxed copy.
    Value number;
    const char16_t* name = nullptr;
    // Set only for boxed answers. Differential uses its presence to choose between the boxed and
    // the plain comparison.
    rk_test::Callable<bool(const Value&)> boxed;
};

// A plain answer: the member must return this VARIANT and box nothing.
Expected Number(const Value& value) { return {value, nullptr, nullptr}; }
// A member with no result: an empty Value and no boxing.
Expected Nothing() { return {}; }

template <class R>
Expected Box(const char16_t* name, const R& value)
{
    // The lambda keeps its own copy of the twin's value. It unboxes the member's answer as R and
    // passes only if that object exists and is equal.
    return {Value(), name, [value](const Value& result) {
                const R* got = Unbox<R>(result);
                return got && *got == value;
            }};
}

// The states compared after each call: a date-time also by its time spec, which operator== does not see.
template <class T>
bool SameState(const T& a, const T& b)
{
    return a == b;
}
// QDateTime's == compares moments, so a UTC time and the same instant in local time are equal.
// Also comparing timeSpec catches a member that changed the spec.
bool SameState(const QDateTime& a, const QDateTime& b) { return a == b && a.timeSpec() == b.timeSpec(); }

template <class T>
struct Row {
    const char16_t* member;
    std::vector<Value> arguments;
    // Performs the row's operation on the twin and says what the member should have answered.
    rk_test::Callable<Expected(T&)> twin;  // the same operation on the twin
};

// Runs each row on a fresh wrapped object and a fresh twin, both copies of `start`.
template <class T>
void Differential(Create create, const T& start, const std::vector<Row<T>>& rows)
{
    for (const Row<T>& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.member).toStdString());
        RecordingManager manager;
        // Both are fresh copies of start for every row, so a setter in one row cannot change what
        // the next row starts from.
        T wrapped = start, twin = start;
        ATL::CComPtr<IDispatch> wrapper = Wrap(create, &wrapped, &manager);
        Answer answer = CallWith(wrapper, row.member, row.arguments);
        Expected expected = row.twin(twin);
        EXPECT_EQ(answer.member, S_OK);
        // For a boxed answer, the last boxing must be a copy under the expected name, holding a
        // value equal to the twin's.
        if (expected.boxed) {
            ASSERT_FALSE(manager.calls.empty());
            EXPECT_EQ(manager.calls.back().name, expected.name);
            EXPECT_TRUE(manager.calls.back().copy);
            EXPECT_TRUE(expected.boxed(answer.result)) << VariantText(answer.result.v);
        } else {
            // For a plain answer, the VARIANTs must match and nothing may have been boxed.
            EXPECT_EQ(answer.result, expected.number);
            EXPECT_TRUE(manager.calls.empty());
        }
        // Afterwards the wrapped object and the twin must agree, which checks setters and
        // assignments by their effect on the object.
        EXPECT_TRUE(SameState(wrapped, twin));
    }
}

// The six comparison members of T over pairs of values: each gives what T's own operator gives.
template <class T>
void Comparisons(Create create, const char16_t* cls, const std::vector<std::pair<T, T>>& pairs)
{
    // Each entry pairs a member suffix with the std functor giving the same comparison on T.
    // LESS_ASSIGMENT stands for <= and GREATER_ASSIGMENT for >=.
    const struct {
        const char16_t* suffix;
        rk_test::Callable<bool(const T&, const T&)> compare;
    } operators[] = {
        {u"_operator_EQUAL", std::equal_to<>()},         {u"_operator_NOTEQUAL", std::not_equal_to<>()},
        {u"_operator_LESS", std::less<>()},              {u"_operator_LESS_ASSIGMENT", std::less_equal<>()},
        {u"_operator_GREATER", std::greater<>()},        {u"_operator_GREATER_ASSIGMENT", std::greater_equal<>()},
    };
    for (size_t pair = 0; pair < pairs.size(); ++pair) {
        // The pair's index is printed with any failure, since each pair runs six members.
        const auto& [left, right] = pairs[pair];
        for (const auto& op : operators) {
            std::u16string member = std::u16string(cls) + op.suffix;
            RecordingManager manager;
            // right is copied into other, which a FakeBox hands to the member as its argument.
            T wrapped = left, other = right;
            FakeBox box(&other);
            ATL::CComPtr<IDispatch> wrapper = Wrap(create, &wrapped, &manager);
            Answer answer = Call(wrapper, member.c_str(), {Dispatch(&box)});
            EXPECT_EQ(answer.member, S_OK);
            // The member's answer must be I4 of the bool the operator gives for the same pair.
            EXPECT_EQ(answer.result, I4(op.compare(left, right)))
                << QString::fromStdU16String(member).toStdString() << " pair " << pair;
        }
    }
}

TEST(DateMembers, AgreeWithQt)
{
    // The fixed date for the daysTo row, boxed below as an argument.
    QDate other(2025, 1, 1);
    QString iso("2021-03-04"), format("dd.MM.yyyy"), dotted("04.03.2021"), pattern("yyyy/MM/dd ddd");
    // Every argument object is boxed, so the members receive them as IDispatch just as from a
    // host.
    FakeBox otherBox(&other), isoBox(&iso), formatBox(&format), dottedBox(&dotted), patternBox(&pattern);
    // The start is the leap day 2024-02-29, so addYears(1) lands in a year without that day and
    // must match Qt's choice. Other rows probe edges: 1900 is not a leap year while 2000 is,
    // 2023-02-29 and setDate(2021, 2, 30) are invalid, and shortDayName(8) is outside 1..7.
    Differential<QDate>(Create_wrp_QDate, QDate(2024, 2, 29), {
        {u"QDate_addDays", {Int(40)}, [](QDate& d) { return Box(u"QDate", d.addDays(40)); }},
        {u"QDate_addMonths", {Int(-13)}, [](QDate& d) { return Box(u"QDate", d.addMonths(-13)); }},
        {u"QDate_addYears", {Int(1)}, [](QDate& d) { return Box(u"QDate", d.addYears(1)); }},
        {u"QDate_day", {}, [](QDate& d) { return Number(Int(d.day())); }},
        {u"QDate_dayOfWeek", {}, [](QDate& d) { return Number(Int(d.dayOfWeek())); }},
        {u"QDate_dayOfYear", {}, [](QDate& d) { return Number(Int(d.dayOfYear())); }},
        {u"QDate_daysInMonth", {}, [](QDate& d) { return Number(Int(d.daysInMonth())); }},
        {u"QDate_daysInYear", {}, [](QDate& d) { return Number(Int(d.daysInYear())); }},
        {u"QDate_daysTo", {Dispatch(&otherBox)}, [&](QDate& d) { return Number(Int(int(d.daysTo(other)))); }},
        {u"QDate_fromJulianDay", {Int(2451545)}, [](QDate&) { return Box(u"QDate", QDate(2000, 1, 1)); }},
        {u"QDate_fromString", {Dispatch(&isoBox), I4(Qt::ISODate)},
         [&](QDate&) { return Box(u"QDate", QDate::fromString(iso, Qt::ISODate)); }},
        {u"QDate_fromString_2", {Dispatch(&dottedBox), Dispatch(&formatBox)},
         [&](QDate&) { return Box(u"QDate", QDate::fromString(dotted, format)); }},
        {u"QDate_isLeapYear", {Int(1900)}, [](QDate&) { return Number(I4(QDate::isLeapYear(1900))); }},
        {u"QDate_isLeapYear", {Int(2000)}, [](QDate&) { return Number(I4(QDate::isLeapYear(2000))); }},
        {u"QDate_isNull", {}, [](QDate& d) { return Number(I4(d.isNull())); }},
        {u"QDate_isValid", {}, [](QDate& d) { return Number(I4(d.isValid())); }},
        {u"QDate_isValid_2", {Int(2023), Int(2), Int(29)}, [](QDate&) { return Number(I4(QDate::isValid(2023, 2, 29))); }},
        {u"QDate_longDayName", {Int(1)}, [](QDate&) { return Box(u"QString", QDate::longDayName(1)); }},
        {u"QDate_longMonthName", {Int(12)}, [](QDate&) { return Box(u"QString", QDate::longMonthName(12)); }},
        {u"QDate_shortDayName", {Int(8)}, [](QDate&) { return Box(u"QString", QDate::shortDayName(8)); }},
        {u"QDate_shortMonthName", {Int(3)}, [](QDate&) { return Box(u"QString", QDate::shortMonthName(3)); }},
        {u"QDate_month", {}, [](QDate& d) { return Number(Int(d.month())); }},
        {u"QDate_setDate", {Int(2021), Int(3), Int(4)}, [](QDate& d) { return Number(I4(d.setDate(2021, 3, 4))); }},
        {u"QDate_setDate", {Int(2021), Int(2), Int(30)}, [](QDate& d) { return Number(I4(d.setDate(2021, 2, 30))); }},
        {u"QDate_toJulianDay", {}, [](QDate& d) { return Number(Int(int(d.toJulianDay()))); }},
        {u"QDate_toString", {I4(Qt::ISODate)}, [](QDate& d) { return Box(u"QString", d.toString(Qt::ISODate)); }},
        {u"QDate_toString", {I4(Qt::TextDate)}, [](QDate& d) { return Box(u"QString", d.toString(Qt::TextDate)); }},
        {u"QDate_toString_2", {Dispatch(&patternBox)}, [&](QDate& d) { return Box(u"QString", d.toString(pattern)); }},
        {u"QDate_year", {}, [](QDate& d) { return Number(Int(d.year())); }},
    });
    // The pairs cover earlier, equal and far earlier dates, and a null date against 1 January of
    // year 1.
    Comparisons<QDate>(Create_wrp_QDate, u"QDate",
                       {{QDate(2024, 2, 29), QDate(2025, 1, 1)}, {QDate(2024, 2, 29), QDate(2024, 2, 29)},
                        {QDate(2024, 2, 29), QDate(1582, 10, 15)}, {QDate(), QDate(1, 1, 1)}});
}

TEST(DateMembers, WeekNumberWritesTheYearOfTheWeek)
{
    RecordingManager manager;
    // twin is a copy, so Qt's own answer can be taken without touching the wrapped date.
    QDate date(2021, 1, 1), twin = date;  // in the last week of 2020
    auto wrapper = Wrap(Create_wrp_QDate, &date, &manager);
    INT year = 0;
    int twinYear = 0;
    // ByRef passes the address of year as a VT_INT by-reference argument, and the member writes
    // the week's year back through it.
    Answer answer = Call(wrapper, u"QDate_weekNumber", {ByRef(VT_INT, &year)});
    EXPECT_EQ(answer.member, S_OK);
    EXPECT_EQ(answer.result, Int(twin.weekNumber(&twinYear)));
    EXPECT_EQ(year, twinYear);
    // 1 January 2021 was a Friday, so it belongs to ISO week 53 of 2020.
    EXPECT_EQ(year, 2020);
}

TEST(TimeMembers, AgreeWithQt)
{
    // A time at the last millisecond of the day, for the secsTo and msecsTo rows.
    QTime other(23, 59, 59, 999);
    QString iso("07:08:09"), format("h.m.s"), dotted("7.8.9"), pattern("hh:mm:ss.zzz AP");
    FakeBox otherBox(&other), isoBox(&iso), formatBox(&format), dottedBox(&dotted), patternBox(&pattern);
    // addSecs(86405) passes midnight (86400 seconds a day) and wraps to 10:30:20.250. isValid_2
    // with hour 24 and setHMS(25, ...) are out of range and must answer as Qt does.
    Differential<QTime>(Create_wrp_QTime, QTime(10, 30, 15, 250), {
        {u"QTime_addMSecs", {Int(-1000)}, [](QTime& t) { return Box(u"QTime", t.addMSecs(-1000)); }},
        {u"QTime_addSecs", {Int(86405)}, [](QTime& t) { return Box(u"QTime", t.addSecs(86405)); }},
        {u"QTime_fromString", {Dispatch(&isoBox), I4(Qt::ISODate)},
         [&](QTime&) { return Box(u"QTime", QTime::fromString(iso, Qt::ISODate)); }},
        {u"QTime_fromString_2", {Dispatch(&dottedBox), Dispatch(&formatBox)},
         [&](QTime&) { return Box(u"QTime", QTime::fromString(dotted, format)); }},
        {u"QTime_hour", {}, [](QTime& t) { return Number(Int(t.hour())); }},
        {u"QTime_minute", {}, [](QTime& t) { return Number(Int(t.minute())); }},
        {u"QTime_second", {}, [](QTime& t) { return Number(Int(t.second())); }},
        {u"QTime_msec", {}, [](QTime& t) { return Number(Int(t.msec())); }},
        {u"QTime_isNull", {}, [](QTime& t) { return Number(I4(t.isNull())); }},
        {u"QTime_isValid", {}, [](QTime& t) { return Number(I4(t.isValid())); }},
        {u"QTime_isValid_2", {Int(24), Int(0), Int(0), Int(0)}, [](QTime&) { return Number(I4(QTime::isValid(24, 0, 0, 0))); }},
        {u"QTime_msecsTo", {Dispatch(&otherBox)}, [&](QTime& t) { return Number(Int(t.msecsTo(other))); }},
        {u"QTime_secsTo", {Dispatch(&otherBox)}, [&](QTime& t) { return Number(Int(t.secsTo(other))); }},
        {u"QTime_setHMS", {Int(1), Int(2), Int(3), Int(4)}, [](QTime& t) { return Number(I4(t.setHMS(1, 2, 3, 4))); }},
        {u"QTime_setHMS", {Int(25), Int(0), Int(0), Int(0)}, [](QTime& t) { return Number(I4(t.setHMS(25, 0, 0, 0))); }},
        {u"QTime_toString", {I4(Qt::ISODate)}, [](QTime& t) { return Box(u"QString", t.toString(Qt::ISODate)); }},
        {u"QTime_toString_2", {Dispatch(&patternBox)}, [&](QTime& t) { return Box(u"QString", t.toString(pattern)); }},
    });
    // The third pair compares midnight with a null QTime.
    Comparisons<QTime>(Create_wrp_QTime, u"QTime",
                       {{QTime(10, 0), QTime(11, 0)}, {QTime(10, 0), QTime(10, 0)}, {QTime(0, 0), QTime()}});
}

TEST(DateTimeMembers, AgreeWithQt)
{
    // A UTC start, so the toLocalTime, toUTC and setTimeSpec rows change the spec and SameState
    // can see it.
    const QDateTime start(QDate(2020, 5, 17), QTime(10, 30, 0), Qt::UTC);
    QDateTime other(QDate(2020, 6, 1), QTime(8, 0), Qt::UTC);
    QDate date(1999, 12, 31);
    QTime time(23, 59);
    QString iso("2021-03-04T05:06:07"), format("dd.MM.yyyy hh:mm"), dotted("04.03.2021 05:06"), pattern("yyyy MMM d hh:mm");
    FakeBox otherBox(&other), dateBox(&date), timeBox(&time), isoBox(&iso), formatBox(&format), dottedBox(&dotted),
        patternBox(&pattern);
    // addMSecs takes 5000000000, which needs 64 bits and so goes as I8. fromTime_t takes
    // 3000000000, which fits only unsigned and so goes as UInt. Setters answer nothing and are
    // checked by the state afterwards.
    Differential<QDateTime>(Create_wrp_QDateTime, start, {
        {u"QDateTime_addDays", {Int(-3)}, [](QDateTime& d) { return Box(u"QDateTime", d.addDays(-3)); }},
        {u"QDateTime_addMSecs", {I8(5000000000LL)}, [](QDateTime& d) { return Box(u"QDateTime", d.addMSecs(5000000000LL)); }},
        {u"QDateTime_addMonths", {Int(9)}, [](QDateTime& d) { return Box(u"QDateTime", d.addMonths(9)); }},
        {u"QDateTime_addSecs", {Int(3661)}, [](QDateTime& d) { return Box(u"QDateTime", d.addSecs(3661)); }},
        {u"QDateTime_addYears", {Int(-20)}, [](QDateTime& d) { return Box(u"QDateTime", d.addYears(-20)); }},
        {u"QDateTime_date", {}, [](QDateTime& d) { return Box(u"QDate", d.date()); }},
        {u"QDateTime_time", {}, [](QDateTime& d) { return Box(u"QTime", d.time()); }},
        {u"QDateTime_daysTo", {Dispatch(&otherBox)}, [&](QDateTime& d) { return Number(Int(int(d.daysTo(other)))); }},
        {u"QDateTime_secsTo", {Dispatch(&otherBox)}, [&](QDateTime& d) { return Number(Int(int(d.secsTo(other)))); }},
        {u"QDateTime_fromString", {Dispatch(&isoBox), I4(Qt::ISODate)},
         [&](QDateTime&) { return Box(u"QDateTime", QDateTime::fromString(iso, Qt::ISODate)); }},
        {u"QDateTime_fromString_2", {Dispatch(&dottedBox), Dispatch(&formatBox)},
         [&](QDateTime&) { return Box(u"QDateTime", QDateTime::fromString(dotted, format)); }},
        {u"QDateTime_fromTime_t", {UInt(3000000000u)}, [](QDateTime&) { return Box(u"QDateTime", QDateTime::fromTime_t(3000000000u)); }},
        {u"QDateTime_isNull", {}, [](QDateTime& d) { return Number(I4(d.isNull())); }},
        {u"QDateTime_isValid", {}, [](QDateTime& d) { return Number(I4(d.isValid())); }},
        {u"QDateTime_operator_ASSIGMENT", {Dispatch(&otherBox)}, [&](QDateTime& d) { return Box(u"QDateTime", d = other); }},
        {u"QDateTime_setDate", {Dispatch(&dateBox)}, [&](QDateTime& d) { return d.setDate(date), Nothing(); }},
        {u"QDateTime_setTime", {Dispatch(&timeBox)}, [&](QDateTime& d) { return d.setTime(time), Nothing(); }},
        {u"QDateTime_setTimeSpec", {I4(Qt::LocalTime)}, [](QDateTime& d) { return d.setTimeSpec(Qt::LocalTime), Nothing(); }},
        {u"QDateTime_setTime_t", {UInt(86400u)}, [](QDateTime& d) { return d.setTime_t(86400u), Nothing(); }},
        {u"QDateTime_timeSpec", {}, [](QDateTime& d) { return Number(I4(d.timeSpec())); }},
        {u"QDateTime_toLocalTime", {}, [](QDateTime& d) { return Box(u"QDateTime", d.toLocalTime()); }},
        {u"QDateTime_toUTC", {}, [](QDateTime& d) { return Box(u"QDateTime", d.toUTC()); }},
        {u"QDateTime_toTimeSpec", {I4(Qt::LocalTime)}, [](QDateTime& d) { return Box(u"QDateTime", d.toTimeSpec(Qt::LocalTime)); }},
        {u"QDateTime_toString", {Dispatch(&patternBox)}, [&](QDateTime& d) { return Box(u"QString", d.toString(pattern)); }},
        {u"QDateTime_toString_2", {I4(Qt::ISODate)}, [](QDateTime& d) { return Box(u"QString", d.toString(Qt::ISODate)); }},
        {u"QDateTime_toTime_t", {}, [](QDateTime& d) { return Number(UInt(d.toTime_t())); }},
    });
    // start against start.toLocalTime() is the same moment in another spec, which the operators
    // treat as equal.
    Comparisons<QDateTime>(Create_wrp_QDateTime, u"QDateTime",
                           {{start, other}, {start, start}, {start, start.toLocalTime()}, {other, start}});
}

TEST(UrlMembers, AgreeWithQt)
{
    // A start with every URL part filled, so each getter has something to return.
    const QUrl start("http://user:pw@example.com:8080/a/b?q=1#frag");
    QUrl child("http://user:pw@example.com:8080/a/b/c"), relative("../d?x=2");
    QString text("ftp://host.example/file name"), local("/tmp/x y.txt"), authority("me@other.example:21"),
        fragment("part"), host("bücher.example"), password("secret"), path("/new path"), scheme("https"),
        userInfo("anna:key"), userName("bob");
    // broken has a space in its host and a port that is not a number, for the StrictMode parse.
    QByteArray ace("xn--bcher-kva.example"), encoded("http://example.com/a%20b?c=%7E"), broken("http://exa mple.com:x/"),
        percent("a%20b%C3%A4"), keep("/"), extra("a");
    FakeBox childBox(&child), relativeBox(&relative), textBox(&text), localBox(&local), authorityBox(&authority),
        fragmentBox(&fragment), hostBox(&host), passwordBox(&password), pathBox(&path), schemeBox(&scheme),
        userInfoBox(&userInfo), userNameBox(&userName), aceBox(&ace), encodedBox(&encoded), brokenBox(&broken),
        percentBox(&percent), keepBox(&keep), extraBox(&extra);
    // Each row starts from the full URL. setPort(65536) lies above the largest port, and the twin
    // shows what Qt stores for it.
    Differential<QUrl>(Create_wrp_QUrl, start, {
        {u"QUrl_authority", {}, [](QUrl& u) { return Box(u"QString", u.authority()); }},
        {u"QUrl_clear", {}, [](QUrl& u) { return u.clear(), Nothing(); }},
        {u"QUrl_detach", {}, [](QUrl& u) { return u.detach(), Nothing(); }},
        {u"QUrl_errorString", {}, [](QUrl& u) { return Box(u"QString", u.errorString()); }},
        {u"QUrl_fragment", {}, [](QUrl& u) { return Box(u"QString", u.fragment()); }},
        {u"QUrl_fromAce", {Dispatch(&aceBox)}, [&](QUrl&) { return Box(u"QString", QUrl::fromAce(ace)); }},
        {u"QUrl_fromEncoded", {Dispatch(&brokenBox), I4(QUrl::StrictMode)},
         [&](QUrl&) { return Box(u"QUrl", QUrl::fromEncoded(broken, QUrl::StrictMode)); }},
        {u"QUrl_fromEncoded_2", {Dispatch(&encodedBox)}, [&](QUrl&) { return Box(u"QUrl", QUrl::fromEncoded(encoded)); }},
        {u"QUrl_fromLocalFile", {Dispatch(&localBox)}, [&](QUrl&) { return Box(u"QUrl", QUrl::fromLocalFile(local)); }},
        {u"QUrl_fromPercentEncoding", {Dispatch(&percentBox)},
         [&](QUrl&) { return Box(u"QString", QUrl::fromPercentEncoding(percent)); }},
        {u"QUrl_hasFragment", {}, [](QUrl& u) { return Number(I4(u.hasFragment())); }},
        {u"QUrl_hasQuery", {}, [](QUrl& u) { return Number(I4(u.hasQuery())); }},
        {u"QUrl_host", {}, [](QUrl& u) { return Box(u"QString", u.host()); }},
        {u"QUrl_isDetached", {}, [](QUrl& u) { return Number(I4(u.isDetached())); }},
        {u"QUrl_isEmpty", {}, [](QUrl& u) { return Number(I4(u.isEmpty())); }},
        {u"QUrl_isParentOf", {Dispatch(&childBox)}, [&](QUrl& u) { return Number(I4(u.isParentOf(child))); }},
        {u"QUrl_isRelative", {}, [](QUrl& u) { return Number(I4(u.isRelative())); }},
        {u"QUrl_isValid", {}, [](QUrl& u) { return Number(I4(u.isValid())); }},
        {u"QUrl_operator_EQUAL", {Dispatch(&childBox)}, [&](QUrl& u) { return Number(I4(u == child)); }},
        {u"QUrl_operator_NOTEQUAL", {Dispatch(&childBox)}, [&](QUrl& u) { return Number(I4(u != child)); }},
        {u"QUrl_operator_LESS", {Dispatch(&childBox)}, [&](QUrl& u) { return Number(I4(u < child)); }},
        {u"QUrl_operator_ASSIGMENT", {Dispatch(&textBox)}, [&](QUrl& u) { return Box(u"QUrl", u = text); }},
        {u"QUrl_operator_ASSIGMENT_2", {Dispatch(&relativeBox)}, [&](QUrl& u) { return Box(u"QUrl", u = relative); }},
        {u"QUrl_password", {}, [](QUrl& u) { return Box(u"QString", u.password()); }},
        {u"QUrl_path", {}, [](QUrl& u) { return Box(u"QString", u.path()); }},
        {u"QUrl_port", {}, [](QUrl& u) { return Number(Int(u.port())); }},
        {u"QUrl_port_2", {Int(99)}, [](QUrl& u) { return Number(Int(u.port(99))); }},
        {u"QUrl_resolved", {Dispatch(&relativeBox)}, [&](QUrl& u) { return Box(u"QUrl", u.resolved(relative)); }},
        {u"QUrl_scheme", {}, [](QUrl& u) { return Box(u"QString", u.scheme()); }},
        {u"QUrl_setAuthority", {Dispatch(&authorityBox)}, [&](QUrl& u) { return u.setAuthority(authority), Nothing(); }},
        {u"QUrl_setFragment", {Dispatch(&fragmentBox)}, [&](QUrl& u) { return u.setFragment(fragment), Nothing(); }},
        {u"QUrl_setHost", {Dispatch(&hostBox)}, [&](QUrl& u) { return u.setHost(host), Nothing(); }},
        {u"QUrl_setPassword", {Dispatch(&passwordBox)}, [&](QUrl& u) { return u.setPassword(password), Nothing(); }},
        {u"QUrl_setPath", {Dispatch(&pathBox)}, [&](QUrl& u) { return u.setPath(path), Nothing(); }},
        {u"QUrl_setScheme", {Dispatch(&schemeBox)}, [&](QUrl& u) { return u.setScheme(scheme), Nothing(); }},
        {u"QUrl_setUrl", {Dispatch(&textBox)}, [&](QUrl& u) { return u.setUrl(text), Nothing(); }},
        {u"QUrl_setUserInfo", {Dispatch(&userInfoBox)}, [&](QUrl& u) { return u.setUserInfo(userInfo), Nothing(); }},
        {u"QUrl_setUserName", {Dispatch(&userNameBox)}, [&](QUrl& u) { return u.setUserName(userName), Nothing(); }},
        {u"QUrl_setPort", {Int(65536)}, [](QUrl& u) { return u.setPort(65536), Nothing(); }},
        {u"QUrl_setUrl_2", {Dispatch(&textBox), I4(QUrl::StrictMode)},
         [&](QUrl& u) { return u.setUrl(text, QUrl::StrictMode), Nothing(); }},
        {u"QUrl_toAce", {Dispatch(&hostBox)}, [&](QUrl&) { return Box(u"QByteArray", QUrl::toAce(host)); }},
        {u"QUrl_toLocalFile", {}, [](QUrl& u) { return Box(u"QString", u.toLocalFile()); }},
        {u"QUrl_toPercentEncoding", {Dispatch(&pathBox), Dispatch(&keepBox), Dispatch(&extraBox)},
         [&](QUrl&) { return Box(u"QByteArray", QUrl::toPercentEncoding(path, keep, extra)); }},
        {u"QUrl_userInfo", {}, [](QUrl& u) { return Box(u"QString", u.userInfo()); }},
        {u"QUrl_userName", {}, [](QUrl& u) { return Box(u"QString", u.userName()); }},
    });
}

// The members that read the clock: the answer lies between two readings taken around the call.
TEST(DateTimeMembers, ClockReadings)
{
    RecordingManager manager;
    // A default QTime that QTime_start below sets through the wrapper.
    QTime stopwatch;
    auto times = Wrap(Create_wrp_QTime, &stopwatch, &manager);
    // Static members, so these boxes wrap no object.
    auto dates = Wrap(Create_wrp_QDate, nullptr, &manager);
    auto dateTimes = Wrap(Create_wrp_QDateTime, nullptr, &manager);

    // Readings taken before and after bracket every member call, so each answer must lie between
    // them.
    const QDateTime before = QDateTime::currentDateTime();
    Answer now = Call(dateTimes, u"QDateTime_currentDateTime_2");
    Answer today = Call(dates, u"QDate_currentDate_2");
    Answer clock = Call(times, u"QTime_currentTime");
    EXPECT_EQ(Call(times, u"QTime_start").member, S_OK);
    const QDateTime after = QDateTime::currentDateTime();
    for (const Answer* answer : {&now, &today, &clock})
        EXPECT_EQ(answer->member, S_OK);
    ASSERT_TRUE(Unbox<QDateTime>(now.result) && Unbox<QDate>(today.result) && Unbox<QTime>(clock.result));
    EXPECT_TRUE(before <= *Unbox<QDateTime>(now.result) && *Unbox<QDateTime>(now.result) <= after);
    EXPECT_TRUE(before.date() <= *Unbox<QDate>(today.result) && *Unbox<QDate>(today.result) <= after.date());
    // If the date changed between the two readings, the time-of-day bounds no longer hold and are
    // skipped.
    if (before.date() == after.date()) {  // across midnight the clock starts again
        EXPECT_TRUE(before.time() <= *Unbox<QTime>(clock.result) && *Unbox<QTime>(clock.result) <= after.time());
        // After QTime_start the wrapped stopwatch holds the moment it was started.
        EXPECT_TRUE(before.time() <= stopwatch && stopwatch <= after.time());
    }

    Answer elapsed = Call(times, u"QTime_elapsed");
    Answer restart = Call(times, u"QTime_restart");
    EXPECT_EQ(elapsed.member, S_OK);
    EXPECT_EQ(restart.member, S_OK);
    // elapsed is answered as a VT_INT.
    EXPECT_EQ(elapsed.result.v.vt, VT_INT);
    EXPECT_GE(elapsed.result.v.intVal, 0);
    // restart is called after elapsed and returns the time since the same start, so it cannot be
    // smaller.
    EXPECT_GE(restart.result.v.intVal, elapsed.result.v.intVal);
}

// Qt 4 kept a date as an unsigned 32-bit Julian day number, 0 being the null date; the members give the
// host those numbers although Qt 5 keeps another form.
TEST(DateMembers, JulianDaysAreQt4s)
{
    RecordingManager manager;
    auto factory = Wrap(Create_wrp_QDate, nullptr, &manager);  // a static member needs no date
    // Builds a date from a 32-bit day number through the static member. On failure it yields 1
    // January of year 1, so the checks below fail visibly.
    auto made = [&](INT day) {
        Answer answer = Call(factory, u"QDate_fromJulianDay", {Int(day)});
        EXPECT_EQ(answer.member, S_OK) << day;
        const QDate* date = Unbox<QDate>(answer.result);
        return date ? *date : QDate(1, 1, 1);
    };
    // Wraps a copy of the date and calls a member that takes no arguments.
    auto ask = [&](QDate date, const char16_t* member) {
        auto wrapper = Wrap(Create_wrp_QDate, &date, &manager);
        return Call(wrapper, member);
    };
    const struct {
        INT day;
        bool null;
    } days[] = {{0, true}, {1, false}, {2451545, false}, {INT_MAX, false}, {INT_MIN, false}, {-1, false}};
    for (const auto& c : days) {
        QDate date = made(c.day);
        EXPECT_EQ(date.isNull(), c.null) << c.day;
        EXPECT_EQ(ask(date, u"QDate_isNull").result, I4(c.null)) << c.day;
        EXPECT_EQ(ask(date, u"QDate_isValid").result, I4(!c.null)) << c.day;
        EXPECT_EQ(ask(date, u"QDate_toJulianDay").result, Int(c.day)) << c.day;
    }
    // Day 2451545 must be 1 January 2000.
    EXPECT_EQ(made(2451545), QDate(2000, 1, 1));

    // Day -1 is the last day of the 32-bit form: later than every other date.
    QDate last = made(-1);
    for (QDate other : {QDate(), QDate(9999, 12, 31), made(INT_MIN), made(INT_MAX)}) {
        FakeBox box(&other);
        EXPECT_EQ(Call(Wrap(Create_wrp_QDate, &last, &manager), u"QDate_operator_GREATER", {Dispatch(&box)}).result,
                  I4(1));
    }

    // Qt 5's day 0 is the null date of the 32-bit form; a date beyond that form has no number to give.
    EXPECT_EQ(ask(QDate::fromJulianDay(0), u"QDate_isNull").result, I4(1));
    EXPECT_EQ(ask(QDate::fromJulianDay(0), u"QDate_isValid").result, I4(0));
    EXPECT_EQ(ask(QDate::fromJulianDay(0), u"QDate_toJulianDay").result, Int(0));
    // Day -1 and 2^32 are valid in Qt 5 but have no unsigned 32-bit number. toJulianDay answers
    // DISP_E_OVERFLOW for them, and they are still not null.
    for (qint64 beyond : {qint64(-1), qint64(UINT32_MAX) + 1}) {
        QDate date = QDate::fromJulianDay(beyond);
        ASSERT_TRUE(date.isValid());
        EXPECT_EQ(ask(date, u"QDate_toJulianDay").member, DISP_E_OVERFLOW) << beyond;
        EXPECT_EQ(ask(date, u"QDate_isNull").result, I4(0)) << beyond;
    }
}

TEST(DateMembers, WeekNumberWithoutAYearLocation)
{
    RecordingManager manager;
    QDate date(2021, 1, 1), null;
    // The typed interface is called directly, so a null year pointer can be passed.
    auto wrapper = MakeWrapper<Iwrp_QDate>(Create_wrp_QDate, &date, &manager);
    INT week = -1;
    // A null year location is accepted, and only the week is written.
    EXPECT_EQ(wrapper->QDate_weekNumber(nullptr, &week), S_OK);
    EXPECT_EQ(week, 53);
    auto nulls = MakeWrapper<Iwrp_QDate>(Create_wrp_QDate, &null, &manager);
    INT year = 1234;
    // A null date gives week 0.
    EXPECT_EQ(nulls->QDate_weekNumber(&year, &week), S_OK);
    EXPECT_EQ(week, 0);
    EXPECT_EQ(year, 1234);  // an invalid date has no week and writes no year
}

// Qt 4 read a time spec other than UTC or an offset as local time; Qt 5 would store such a value in its
// bit field and break the date-time.
TEST(DateTimeMembers, UnknownTimeSpecsMeanLocalTime)
{
    RecordingManager manager;
    const QDateTime start(QDate(2020, 5, 17), QTime(10, 30), Qt::UTC);
    // Every value other than LocalTime, UTC and OffsetFromUTC (0, 1 and 2), including negatives
    // and INT_MAX.
    for (LONG spec : {3, 4, 5, 7, 16, 255, -1, INT_MAX}) {
        QDateTime wrapped = start;
        auto wrapper = Wrap(Create_wrp_QDateTime, &wrapped, &manager);
        EXPECT_EQ(Call(wrapper, u"QDateTime_setTimeSpec", {I4(spec)}).member, S_OK) << spec;
        // setTimeSpec keeps the date and time fields and reads them as local time, which is a
        // different moment from the UTC start.
        EXPECT_EQ(wrapped.timeSpec(), Qt::LocalTime) << spec;
        EXPECT_EQ(wrapped, QDateTime(start.date(), start.time(), Qt::LocalTime)) << spec;

        wrapped = start;
        Answer converted = Call(wrapper, u"QDateTime_toTimeSpec", {I4(spec)});
        ASSERT_TRUE(Unbox<QDateTime>(converted.result)) << spec;
        EXPECT_EQ(Unbox<QDateTime>(converted.result)->timeSpec(), Qt::LocalTime) << spec;
        // toTimeSpec converts instead, so the boxed result is the same moment in local time.
        EXPECT_EQ(*Unbox<QDateTime>(converted.result), start) << spec;  // the same moment
    }
    // An offset from UTC converts to local time, as in Qt 4.
    QDateTime wrapped = start;
    // OffsetFromUTC also converts to local time, not to an offset.
    Answer converted = Call(Wrap(Create_wrp_QDateTime, &wrapped, &manager), u"QDateTime_toTimeSpec",
                            {I4(Qt::OffsetFromUTC)});
    ASSERT_TRUE(Unbox<QDateTime>(converted.result));
    EXPECT_EQ(Unbox<QDateTime>(converted.result)->timeSpec(), Qt::LocalTime);
}

TEST(DateTimeMembers, AssignmentReturnsASeparateCopy)
{
    RecordingManager manager;
    QDateTime wrapped(QDate(2020, 1, 1), QTime(0, 0)), source(QDate(2021, 2, 3), QTime(4, 5));
    FakeBox box(&source);
    // The assignment changes the wrapped date-time and boxes a copy of the result.
    Answer answer = Call(Wrap(Create_wrp_QDateTime, &wrapped, &manager), u"QDateTime_operator_ASSIGMENT",
                         {Dispatch(&box)});
    QDateTime* copy = Unbox<QDateTime>(answer.result);
    ASSERT_TRUE(copy);
    EXPECT_EQ(wrapped, source);
    QDate date(1990, 1, 1);
    FakeBox dateBox(&date);
    // The copy is changed through a wrapper of its own. The wrapped object must still equal
    // source, so the two are separate.
    EXPECT_EQ(Call(Wrap(Create_wrp_QDateTime, copy, &manager), u"QDateTime_setDate", {Dispatch(&dateBox)}).member,
              S_OK);
    EXPECT_EQ(copy->date(), date);
    EXPECT_EQ(wrapped, source);

    QUrl url("http://a.example/x");
    QString text("http://b.example/y");
    FakeBox textBox(&text);
    // The same check for QUrl assigned from a QString.
    Answer assigned = Call(Wrap(Create_wrp_QUrl, &url, &manager), u"QUrl_operator_ASSIGMENT", {Dispatch(&textBox)});
    QUrl* urlCopy = Unbox<QUrl>(assigned.result);
    ASSERT_TRUE(urlCopy);
    EXPECT_EQ(url, QUrl(text));
    EXPECT_EQ(*urlCopy, url);
    QString path("/z");
    FakeBox pathBox(&path);
    EXPECT_EQ(Call(Wrap(Create_wrp_QUrl, urlCopy, &manager), u"QUrl_setPath", {Dispatch(&pathBox)}).member, S_OK);
    EXPECT_EQ(urlCopy->path(), path);
    EXPECT_EQ(url, QUrl(text));
}

TEST(UrlMembers, StaticMembersOnANullBoxAndTheProcessWideWhitelist)
{
    RecordingManager manager;
    // A box over null, used for the static members.
    auto first = Wrap(Create_wrp_QUrl, nullptr, &manager);
    QString local("/tmp/some dir/file.txt");
    FakeBox localBox(&local);
    Answer made = Call(first, u"QUrl_fromLocalFile", {Dispatch(&localBox)});
    ASSERT_TRUE(Unbox<QUrl>(made.result));
    // The boxed URL is wrapped again, and toLocalFile must give back the original path.
    Answer back = Call(Wrap(Create_wrp_QUrl, Unbox<QUrl>(made.result), &manager), u"QUrl_toLocalFile");
    ASSERT_TRUE(Unbox<QString>(back.result));
    EXPECT_EQ(*Unbox<QString>(back.result), local);

    // The whitelist is process-wide, so it is saved here and restored at the end for the other
    // tests.
    const QStringList saved = QUrl::idnWhitelist();
    QStringList domains{"example", "test"};
    FakeBox domainsBox(&domains);
    EXPECT_EQ(Call(first, u"QUrl_setIdnWhitelist", {Dispatch(&domainsBox)}).member, S_OK);
    QUrl any;
    // A different wrapper, over another URL, reads the same process-wide list.
    Answer read = Call(Wrap(Create_wrp_QUrl, &any, &manager), u"QUrl_idnWhitelist");
    EXPECT_EQ(manager.calls.back().name, u"QStringList");
    ASSERT_TRUE(Unbox<QStringList>(read.result));
    EXPECT_EQ(*Unbox<QStringList>(read.result), domains);
    // Restores the list saved above.
    QUrl::setIdnWhitelist(saved);
}

TEST(UrlMembers, PercentEncodingTakesExcludeThenInclude)
{
    RecordingManager manager;
    auto wrapper = Wrap(Create_wrp_QUrl, nullptr, &manager);
    QString input("a/b c");
    QByteArray exclude("/"), include("a"), none;
    FakeBox inputBox(&input), excludeBox(&exclude), includeBox(&include), noneBox(&none);
    // Arguments go exclude then include: '/' stays as it is, 'a' is forced to %61, and the space
    // becomes %20.
    Answer answer = Call(wrapper, u"QUrl_toPercentEncoding", {Dispatch(&inputBox), Dispatch(&excludeBox), Dispatch(&includeBox)});
    ASSERT_TRUE(Unbox<QByteArray>(answer.result));
    EXPECT_EQ(*Unbox<QByteArray>(answer.result), QByteArray("%61/b%20c"));
    // With both sets empty, '/' is encoded as %2F and 'a' stays plain.
    Answer plain = Call(wrapper, u"QUrl_toPercentEncoding", {Dispatch(&inputBox), Dispatch(&noneBox), Dispatch(&noneBox)});
    ASSERT_TRUE(Unbox<QByteArray>(plain.result));
    EXPECT_EQ(*Unbox<QByteArray>(plain.result), QByteArray("a%2Fb%20c"));
}

// Boxes over null, missing or failing object arguments: a clear HRESULT, nothing called, nothing stored.
TEST(DateTimeMembers, BadInputIsRefused)
{
    RecordingManager manager;
    QDate date(2020, 1, 1);
    QTime time(1, 2);
    QDateTime dateTime(date, time);
    QUrl url("http://a.example/");
    PlainDispatch plain;
    // failing wraps the date but answers E_ACCESSDENIED when asked for it.
    FakeBox overNull(nullptr), failing(&date, E_ACCESSDENIED);
    struct Case {
        const char* what;
        Create create;
        void* instance;
        const char16_t* member;
        std::vector<Value> arguments;
        HRESULT expected;
    };
    // A null instance answers E_POINTER, a null or foreign argument E_INVALIDARG, a box over null
    // E_POINTER, and a failing box its own HRESULT.
    std::vector<Case> cases = {
        {"date over null", Create_wrp_QDate, nullptr, u"QDate_year", {}, E_POINTER},
        {"date compared over null", Create_wrp_QDate, nullptr, u"QDate_operator_LESS", {Dispatch(&overNull)}, E_POINTER},
        {"julian day over null", Create_wrp_QDate, nullptr, u"QDate_toJulianDay", {}, E_POINTER},
        {"time over null", Create_wrp_QTime, nullptr, u"QTime_isNull", {}, E_POINTER},
        {"date-time over null", Create_wrp_QDateTime, nullptr, u"QDateTime_setTimeSpec", {I4(Qt::UTC)}, E_POINTER},
        {"url over null", Create_wrp_QUrl, nullptr, u"QUrl_operator_ASSIGMENT", {Dispatch(&overNull)}, E_POINTER},
        {"null date argument", Create_wrp_QDate, &date, u"QDate_operator_EQUAL", {Dispatch(nullptr)}, E_INVALIDARG},
        {"no instance proxy", Create_wrp_QTime, &time, u"QTime_operator_GREATER", {Dispatch(&plain)}, E_INVALIDARG},
        {"argument over null", Create_wrp_QDateTime, &dateTime, u"QDateTime_operator_NOTEQUAL", {Dispatch(&overNull)},
         E_POINTER},
        {"failing argument", Create_wrp_QDate, &date, u"QDate_daysTo", {Dispatch(&failing)}, E_ACCESSDENIED},
        {"null text", Create_wrp_QUrl, &url, u"QUrl_operator_ASSIGMENT", {Dispatch(nullptr)}, E_INVALIDARG},
        {"failing text", Create_wrp_QUrl, nullptr, u"QUrl_fromLocalFile", {Dispatch(&failing)}, E_ACCESSDENIED},
    };
    for (const auto& c : cases) {
        auto wrapper = Wrap(c.create, c.instance, &manager);
        Answer answer = CallWith(wrapper, c.member, c.arguments);
        EXPECT_EQ(answer.member, c.expected) << c.what;
        // On refusal the result VARIANT stays VT_EMPTY.
        EXPECT_EQ(answer.result.v.vt, VT_EMPTY) << c.what;
    }
    cases.clear();  // the arguments' references go with them
    EXPECT_TRUE(manager.calls.empty());
    EXPECT_EQ(date, QDate(2020, 1, 1));
    EXPECT_EQ(url, QUrl("http://a.example/"));
    // Once the cases are gone, no box keeps a reference.
    EXPECT_EQ(overNull.refs() + failing.refs(), 0);
}

// The destructor members end the object's life in place; the memory stays the caller's.
TEST(DateTimeMembers, DestructorsRunInPlace)
{
    RecordingManager manager;
    // Raw storage, so the destructor members end the objects while the memory stays on the stack.
    alignas(QDateTime) unsigned char dateTimeMemory[sizeof(QDateTime)];
    alignas(QUrl) unsigned char urlMemory[sizeof(QUrl)];
    // Objects with data of their own, which only their destructors free (the leak checker sees it).
    ::new (dateTimeMemory) QDateTime(QDate(2020, 1, 1), QTime(1, 0), Qt::OffsetFromUTC, 3600);
    ::new (urlMemory) QUrl("http://a.example/path");
    // Each destructor member frees its object's own data but not the memory, and boxes nothing.
    EXPECT_EQ(Call(Wrap(Create_wrp_QDateTime, dateTimeMemory, &manager), u"QDateTime_DTOR_QDateTime").member, S_OK);
    EXPECT_EQ(Call(Wrap(Create_wrp_QUrl, urlMemory, &manager), u"QUrl_DTOR_QUrl").member, S_OK);
    EXPECT_TRUE(manager.calls.empty());
}

}  // namespace
