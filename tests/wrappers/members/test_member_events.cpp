// The core event wrappers called as a host calls them, through IDispatch, beside the same calls made
// directly on a twin event: results and the events' state afterwards must agree. Then the cases where the
// wrappers must differ from a plain call: bad object arguments, boxes over null, 16-bit types, destructors
// that run in place, and the assignment of a queued slot call, which is refused.
#include <QEvent>
#include <QSemaphore>
#include <QtCore/private/qobject_p.h>

#include <functional>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "frame/wrappersmanager.h"
#include "frame/wrappersmodule.h"
#include "generated/wrappers_core.h"
#include "wrappers/members/differential.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"
#include "wrappers/wrappers_module.h"

namespace test_member_events {

using namespace dispatch_call;
using namespace differential;

// The type and flags of an event, compared after every row.
auto EventState(const QEvent& e) { return std::make_tuple(e.type(), e.isAccepted(), e.spontaneous()); }

// Fixture for the event tests; gtest builds a fresh one per test, so manager.calls holds only the
// records made by that test.
class EventMembers : public ::testing::Test {
protected:
    // Every wrapper is handed this manager; its calls list keeps one record per box it is asked
    // for, with a type name and a copy flag, which the tests read at the back or expect to be
    // empty.
    RecordingManager manager;
};

// The rows change the wrapped event and the twin in step, so each later reader sees the earlier
// setter's effect: after ignore both report 0, after setAccepted(5) both report 1 because any
// nonzero int converts to true.
TEST_F(EventMembers, FlagsAndTypeMatchTheTwin)
{
    // 65535 is the last user type: a 16-bit field that must come back non-negative.
    for (QEvent::Type type : {QEvent::Timer, QEvent::User, QEvent::MaxUser}) {
        // event is changed only through IDispatch and twin only by direct calls, so any difference
        // in how a member is carried out shows as a mismatch in EventState.
        QEvent event(type), twin(type);
        auto wrapper = Wrap(Create_wrp_QEvent, &event, &manager);
        // Order matters: the setAccepted(-1) row leaves the flag true, and setAccepted(0) clears
        // it again right before accept sets it.
        std::vector<Row> rows = {
            {"type", [](IDispatch* w) { return Call(w, u"QEvent_type"); }, [&] { return I4(twin.type()); }},
            {"isAccepted", [](IDispatch* w) { return Call(w, u"QEvent_isAccepted"); },
             [&] { return I4(twin.isAccepted()); }},
            {"ignore", [](IDispatch* w) { return Call(w, u"QEvent_ignore"); }, [&] { return twin.ignore(), Value(); }},
            {"isAccepted after ignore", [](IDispatch* w) { return Call(w, u"QEvent_isAccepted"); },
             [&] { return I4(twin.isAccepted()); }},
            {"setAccepted(5)", [](IDispatch* w) { return Call(w, u"QEvent_setAccepted", {I4(5)}); },
             [&] { return twin.setAccepted(5), Value(); }},
            {"isAccepted after setAccepted(5)", [](IDispatch* w) { return Call(w, u"QEvent_isAccepted"); },
             [&] { return I4(twin.isAccepted()); }},
            {"setAccepted(-1)", [](IDispatch* w) { return Call(w, u"QEvent_setAccepted", {I4(-1)}); },
             [&] { return twin.setAccepted(-1), Value(); }},
            {"setAccepted(0)", [](IDispatch* w) { return Call(w, u"QEvent_setAccepted", {I4(0)}); },
             [&] { return twin.setAccepted(0), Value(); }},
            {"accept", [](IDispatch* w) { return Call(w, u"QEvent_accept"); }, [&] { return twin.accept(), Value(); }},
            {"spontaneous", [](IDispatch* w) { return Call(w, u"QEvent_spontaneous"); },
             [&] { return I4(twin.spontaneous()); }},
        };
        // After each row the lambda gets that row's label and checks that type, accepted and
        // spontaneous agree between the wrapped event and the twin.
        Compare(wrapper, rows, [&](const char* what) { EXPECT_EQ(EventState(event), EventState(twin)) << what; });
    }
}

TEST_F(EventMembers, ChildEventKinds)
{
    QObject child;
    // User is a type that none of added, polished or removed matches, which gives the case where
    // every answer is 0.
    for (QEvent::Type type : {QEvent::ChildAdded, QEvent::ChildPolished, QEvent::ChildRemoved, QEvent::User}) {
        // Both events point at the same child object, which outlives every iteration.
        QChildEvent event(type, &child), twin(type, &child);
        auto wrapper = Wrap(Create_wrp_QChildEvent, &event, &manager);
        std::vector<Row> rows = {
            {"added", [](IDispatch* w) { return Call(w, u"QChildEvent_added"); }, [&] { return I4(twin.added()); }},
            {"polished", [](IDispatch* w) { return Call(w, u"QChildEvent_polished"); },
             [&] { return I4(twin.polished()); }},
            {"removed", [](IDispatch* w) { return Call(w, u"QChildEvent_removed"); },
             [&] { return I4(twin.removed()); }},
        };
        Compare(wrapper, rows, [&](const char* what) { EXPECT_EQ(EventState(event), EventState(twin)) << what; });
        // Exactly one of the three answers 1, and only for its own type.
        LONG hits = 0;
        // Adds up the lVal of the three answers: for ChildAdded only added yields 1, so hits is 1;
        // for User all three yield 0, so hits is 0.
        for (const char16_t* member : {u"QChildEvent_added", u"QChildEvent_polished", u"QChildEvent_removed"})
            hits += Call(wrapper, member).result.v.lVal;
        // The event type is streamed as the failure label so a wrong count names its kind.
        EXPECT_EQ(hits, type == QEvent::User ? 0 : 1) << type;
    }
}

TEST_F(EventMembers, FieldsOfTheDerivedEvents)
{
    // The timer id 42 must come back as an Int result.
    QTimerEvent timer(42);
    auto timers = Wrap(Create_wrp_QTimerEvent, &timer, &manager);
    EXPECT_EQ(Call(timers, u"QTimerEvent_timerId").result, Int(42));

    // propertyName returns a QByteArray, so the wrapper asks the manager for a box; the last
    // record is named "QByteArray" and unboxing it gives bytes equal to "colour".
    QDynamicPropertyChangeEvent property("colour");
    auto properties = Wrap(Create_wrp_QDynamicPropertyChangeEvent, &property, &manager);
    Answer name = Call(properties, u"QDynamicPropertyChangeEvent_propertyName");
    EXPECT_EQ(name.member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QByteArray");
    // ASSERT ends the test here if the result holds no QByteArray, so the dereference below never
    // sees null.
    ASSERT_NE(Unbox<QByteArray>(name.result), nullptr);
    EXPECT_EQ(*Unbox<QByteArray>(name.result), property.propertyName());

    // A queued slot call: its argument array and its absolute method index.
    void* arguments[2] = {nullptr, &timer};
    // The expected id of 10 checked below is 7 plus 3, the first two constructor arguments.
    QMetaCallEvent call(7, 3, nullptr, nullptr, -1, arguments, nullptr);
    auto calls = Wrap(Create_wrp_QMetaCallEvent, &call, &manager);
    // args returns a pointer, so Address turns the answer into the raw address, which must be the
    // event's own argument array.
    EXPECT_EQ(Address([](IDispatch* w) { return Call(w, u"QMetaCallEvent_args"); })(calls).result, Raw(call.args()));
    EXPECT_EQ(Call(calls, u"QMetaCallEvent_id").result, Int(call.id()));
    EXPECT_EQ(call.id(), 10);
}

// Each assignment makes the wrapped event equal to the argument's and boxes a separate copy under the
// event's own name; the twin is assigned directly.
template <class E, class Fields>
void CheckAssignment(RecordingManager& manager, HRESULT (*create)(void*, CStaticWrappersManager*, IDispatch**),
                     const char16_t* member, const char16_t* name, E& target, E& twin, E& source, Fields fields)
{
    // target is reached only through the wrapper, twin only by plain assignment.
    auto wrapper = Wrap(create, &target, &manager);
    // The source travels inside a FakeBox whose reference count must be back to zero at the end.
    FakeBox argument(&source);
    Answer answer = Call(wrapper, member, {Dispatch(&argument)});
    // The twin is assigned after the wrapped call, so fields(twin) is what target must now hold.
    twin = source;
    EXPECT_EQ(answer.member, S_OK);
    EXPECT_EQ(fields(target), fields(twin));
    // The assignment returns a box over a copy: the last record must carry the event's own type
    // name and have copy set.
    ASSERT_EQ(manager.calls.back().name, name);
    EXPECT_TRUE(manager.calls.back().copy);
    E* copy = Unbox<E>(answer.result);
    ASSERT_NE(copy, nullptr);
    // A separate object, so the host's box cannot alias the wrapped event.
    EXPECT_NE(copy, &target);
    EXPECT_EQ(fields(*copy), fields(twin));
    // Flipping the copy's flag and then checking target again shows the copy shares no state with
    // the wrapped event.
    copy->setAccepted(!target.isAccepted());  // the copy is the host's own
    EXPECT_EQ(fields(target), fields(twin));
    // Zero means every reference taken on the argument during the call was released.
    EXPECT_EQ(argument.refs(), 0);
}

// Each source differs from its target in type, accepted flag or own field, so an assignment that
// copied only part of the event would fail the field comparison.
TEST_F(EventMembers, AssignmentsCopyTheBasePartAndTheOwnField)
{
    // Plain QEvent has no own field, so only the type and the two flags are compared.
    auto base = [](const QEvent& e) { return EventState(e); };
    QEvent event(QEvent::User), eventTwin(QEvent::User), eventSource(QEvent::Timer);
    // A new event starts accepted; ignoring the source makes the flag one of the values that must
    // move over.
    eventSource.ignore();
    CheckAssignment(manager, Create_wrp_QEvent, u"QEvent_operator_ASSIGMENT", u"QEvent", event, eventTwin,
                    eventSource, base);

    // Timer ids 1 and 99 differ, so a copy of only the base part would leave timerId at 1.
    QTimerEvent timer(1), timerTwin(1), timerSource(99);
    timerSource.ignore();
    CheckAssignment(manager, Create_wrp_QTimerEvent, u"QTimerEvent_operator_ASSIGMENT", u"QTimerEvent", timer,
                    timerTwin, timerSource,
                    [](const QTimerEvent& e) { return std::make_tuple(EventState(e), e.timerId()); });

    // The source differs from the target in both type and child pointer.
    QObject one, two;
    QChildEvent child(QEvent::ChildAdded, &one), childTwin(QEvent::ChildAdded, &one),
        childSource(QEvent::ChildRemoved, &two);
    CheckAssignment(manager, Create_wrp_QChildEvent, u"QChildEvent_operator_ASSIGMENT", u"QChildEvent", child,
                    childTwin, childSource,
                    [](const QChildEvent& e) { return std::make_tuple(EventState(e), e.child()); });

    // Property names of different lengths, so the name's bytes must be replaced, not just
    // overwritten in place.
    QDynamicPropertyChangeEvent property("a"), propertyTwin("a"), propertySource("another name");
    CheckAssignment(manager, Create_wrp_QDynamicPropertyChangeEvent,
                    u"QDynamicPropertyChangeEvent_operator_ASSIGMENT", u"QDynamicPropertyChangeEvent", property,
                    propertyTwin, propertySource, [](const QDynamicPropertyChangeEvent& e) {
                        return std::make_tuple(EventState(e), e.propertyName());
                    });
}

// Every bad argument must leave the target untouched, return an empty result and create no box.
TEST_F(EventMembers, BadInputGivesAResultAndChangesNothing)
{
    QTimerEvent timer(5), source(6);
    auto timers = Wrap(Create_wrp_QTimerEvent, &timer, &manager);
    // bad supplies the faulty object arguments, each with a label and the HRESULT it must produce.
    BadObjectArguments bad(&source);
    for (const auto& c : bad.cases()) {
        Answer answer = Call(timers, u"QTimerEvent_operator_ASSIGMENT", {Dispatch(c.argument)});
        EXPECT_EQ(answer.member, c.expected) << c.what;
        // timerId stays 5 in every case, so no bad argument leads to a partial assignment.
        EXPECT_EQ(timer.timerId(), 5) << c.what;
        // A failed call leaves the result VT_EMPTY instead of a half-built value.
        EXPECT_EQ(answer.result.v.vt, VT_EMPTY) << c.what;
    }
    // The faulty boxes get back every reference taken on them, and no result box is requested.
    EXPECT_EQ(bad.refs(), 0);
    EXPECT_TRUE(manager.calls.empty());

    // A box over a null event answers no member that reads it.
    struct {
        HRESULT (*create)(void*, CStaticWrappersManager*, IDispatch**);
        const char16_t* member;
    } reads[] = {
        {Create_wrp_QEvent, u"QEvent_type"},           {Create_wrp_QEvent, u"QEvent_setAccepted"},
        {Create_wrp_QEvent, u"QEvent_DTOR_QEvent"},    {Create_wrp_QTimerEvent, u"QTimerEvent_timerId"},
        {Create_wrp_QChildEvent, u"QChildEvent_added"}, {Create_wrp_QMetaCallEvent, u"QMetaCallEvent_id"},
        {Create_wrp_QMetaCallEvent, u"QMetaCallEvent_args"},
        {Create_wrp_QMetaCallEvent, u"QMetaCallEvent_DTOR_QMetaCallEvent"},
    };
    for (const auto& c : reads) {
        // A box whose instance pointer is null.
        auto wrapper = Wrap(c.create, nullptr, &manager);
        // setAccepted is given its one argument so the call is otherwise complete and only the
        // null instance can turn it down.
        bool takesFlag = std::u16string(c.member) == u"QEvent_setAccepted";
        Answer answer = takesFlag ? Call(wrapper, c.member, {I4(1)}) : Call(wrapper, c.member);
        // Destructor members are on the list too: they must refuse a null instance rather than
        // run.
        EXPECT_EQ(answer.member, E_POINTER) << Utf8(c.member);
    }
}

TEST_F(EventMembers, AssigningAQueuedCallIsRefused)
{
    void* first[1] = {nullptr};
    void* second[1] = {nullptr};
    // call's id is 1 plus 2, that is 3, and other's is 3 plus 4, that is 7; an id of 3 afterwards
    // shows nothing was copied.
    QMetaCallEvent call(1, 2, nullptr, nullptr, -1, first, nullptr);
    QMetaCallEvent other(3, 4, nullptr, nullptr, -1, second, nullptr);
    auto calls = Wrap(Create_wrp_QMetaCallEvent, &call, &manager);
    FakeBox argument(&other);
    // The assignment member answers E_NOTIMPL instead of assigning.
    EXPECT_EQ(Call(calls, u"QMetaCallEvent_operator_ASSIGMENT", {Dispatch(&argument)}).member, E_NOTIMPL);
    EXPECT_EQ(call.id(), 3);
    // The argument array pointer is still the original one.
    EXPECT_EQ(call.args(), first);
    // A refused call asks the manager for no box.
    EXPECT_TRUE(manager.calls.empty());
}

// The destructors run exactly their own class's destructor in place: what it owns is released (the
// sanitizer run sees a leak otherwise), the memory stays.
TEST_F(EventMembers, DestructorsRunInPlace)
{
    // Raw aligned storage lets the destructor run only through the wrapper, with no second
    // automatic destructor at the end of the scope.
    alignas(QDynamicPropertyChangeEvent) unsigned char propertyMemory[sizeof(QDynamicPropertyChangeEvent)];
    // A 64-byte name is owned data that the in-place destructor must free.
    auto* property = ::new (propertyMemory) QDynamicPropertyChangeEvent(QByteArray(64, 'x'));
    auto properties = Wrap(Create_wrp_QDynamicPropertyChangeEvent, property, &manager);
    EXPECT_EQ(Call(properties, u"QDynamicPropertyChangeEvent_DTOR_QDynamicPropertyChangeEvent").member, S_OK);

    QObject child;
    alignas(QChildEvent) unsigned char childMemory[sizeof(QChildEvent)];
    // The child event holds a pointer to child, declared above so it outlives the event.
    auto* childEvent = ::new (childMemory) QChildEvent(QEvent::ChildAdded, &child);
    EXPECT_EQ(Call(Wrap(Create_wrp_QChildEvent, childEvent, &manager), u"QChildEvent_DTOR_QChildEvent").member, S_OK);

    alignas(QTimerEvent) unsigned char timerMemory[sizeof(QTimerEvent)];
    auto* timer = ::new (timerMemory) QTimerEvent(3);
    EXPECT_EQ(Call(Wrap(Create_wrp_QTimerEvent, timer, &manager), u"QTimerEvent_DTOR_QTimerEvent").member, S_OK);

    // A blocking queued call releases its caller's semaphore when it is destroyed.
    QSemaphore done;
    void* arguments[1] = {nullptr};
    alignas(QMetaCallEvent) unsigned char callMemory[sizeof(QMetaCallEvent)];
    // The last argument is the semaphore that destroying the event must release.
    auto* call = ::new (callMemory) QMetaCallEvent(0, 1, nullptr, nullptr, -1, arguments, &done);
    auto calls = Wrap(Create_wrp_QMetaCallEvent, call, &manager);
    EXPECT_EQ(Call(calls, u"QMetaCallEvent_DTOR_QMetaCallEvent").member, S_OK);
    // One available permit shows the destructor released the semaphore exactly once.
    EXPECT_EQ(done.available(), 1);
    // Running a destructor creates no box.
    EXPECT_TRUE(manager.calls.empty());
}

// Through the real manager, as a host holds it: one box of a derived event answers the base members too,
// on the same event.
TEST(EventExposers, DerivedBoxAnswersTheBaseMembers)
{
    // CreateInstance makes the real manager with a reference count of zero until a smart pointer
    // takes it.
    ATL::CComObject<CrkQtStaticWrappersManager>* created = nullptr;
    ASSERT_EQ(ATL::CComObject<CrkQtStaticWrappersManager>::CreateInstance(&created), S_OK);
    // The CComPtr holds the only reference and releases the manager when it goes out of scope.
    ATL::CComPtr<IWrappersManager> manager(created);
    QTimerEvent timer(17);
    ATL::CComPtr<IDispatch> box;
    // The box is requested by type name alone, as a host would do it.
    ASSERT_EQ(manager->CreateStaticWrapper(u"QTimerEvent", &timer, &box), S_OK);
    // A base-class member answers on the derived box with the timer's own type.
    EXPECT_EQ(Call(box, u"QEvent_type").result, I4(QEvent::Timer));
    EXPECT_EQ(Call(box, u"QTimerEvent_timerId").result, Int(17));
    EXPECT_EQ(Call(box, u"QEvent_ignore").member, S_OK);
    // ignore through the box changes the same timer object, not a copy.
    EXPECT_FALSE(timer.isAccepted());
}

}  // namespace
