// The rules every generated member follows, shown on a few members of each kind of row: numbers in and
// out, raw pointers, copies and pointers boxed under their names, static, inline, operator, constructor and
// destructor members, in/out parameters, object arguments and their failures, and the guards that turn bad
// input into an HRESULT.
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QStringListModel>
#include <QUndoStack>
#include <QVariant>
#include <QVector>
#include <QWaitCondition>

#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

#include "bodies/helpers/latin1_text.h"
#include "bodies/helpers/member_support.h"
#include "generated/wrappers_core.h"
#include "generated/wrappers_itemviews.h"
#include "generated/wrappers_text.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"

namespace test_member_conventions {

class MemberConventions : public ::testing::Test {
protected:
    // Each test gets a fresh manager. It records every boxing request a member makes (the type
    // name and whether it was a copy) and keeps the boxed objects for last<T>(). The tests set its
    // failure field to make boxing answer with that HRESULT.
    RecordingManager manager;
};

// QPoint_x writes a plain INT through its out pointer and boxes nothing. The setter shows that a
// member over a pointer to the caller's object changes that very object, not a copy of it.
TEST_F(MemberConventions, NumbersInAndOut)
{
    QPoint point(10, 20);
    auto wrapper = MakeWrapper<Iwrp_QPoint>(Create_wrp_QPoint, &point, &manager);
    INT value = 0;
    EXPECT_EQ(wrapper->QPoint_x(&value), S_OK);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(wrapper->QPoint_setY(-7), S_OK);  // an inline member changes the wrapped object itself
    EXPECT_EQ(point.y(), -7);

    // A bool result fills all 32 bits; a bool argument is true for any non-zero value.
    struct {
        QPoint point;
        LONG expected;
    } nulls[] = {{{0, 0}, 1}, {{1, 0}, 0}};
    for (auto& c : nulls) {
        auto points = MakeWrapper<Iwrp_QPoint>(Create_wrp_QPoint, &c.point, &manager);
        LONG result = -1;
        EXPECT_EQ(points->QPoint_isNull(&result), S_OK);
        EXPECT_EQ(result, c.expected) << c.point.x();
    }
    QEvent event(QEvent::User);
    auto events = MakeWrapper<Iwrp_QEvent>(Create_wrp_QEvent, &event, &manager);
    // The values 2 and -1 must count as true just as 1 does. The 0 between them and the final 1
    // shows the flag really flips both ways, not only in one direction.
    for (LONG flag : {2, -1, 0, 1}) {
        EXPECT_EQ(events->QEvent_setAccepted(flag), S_OK);
        EXPECT_EQ(event.isAccepted(), flag != 0) << flag;
    }
    // None of these members returns an object, so the manager saw no boxing at all.
    EXPECT_TRUE(manager.calls.empty());
}

TEST_F(MemberConventions, InOutPointersReachQtUnchanged)
{
    QRect rect(QPoint(1, 2), QPoint(3, 4));
    auto wrapper = MakeWrapper<Iwrp_QRect>(Create_wrp_QRect, &rect, &manager);
    INT x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The four INT pointers go to QRect::getCoords as they are, so Qt writes the corners of
    // (1,2)-(3,4) straight into the caller's variables.
    EXPECT_EQ(wrapper->QRect_getCoords(&x1, &y1, &x2, &y2), S_OK);
    EXPECT_EQ((std::vector<INT>{x1, y1, x2, y2}), (std::vector<INT>{1, 2, 3, 4}));
}

TEST_F(MemberConventions, RawPointerIsStoredUnchanged)
{
    QMetaObject meta = QObject::staticMetaObject;
    auto wrapper = MakeWrapper<Iwrp_QMetaObject>(Create_wrp_QMetaObject, &meta, &manager);
    BYTE* name = nullptr;
    // EXPECT_EQ compares the two char pointers themselves, so this passes only if the member
    // handed back the very pointer Qt returned, with no copy of the text.
    EXPECT_EQ(wrapper->QMetaObject_className(&name), S_OK);
    EXPECT_EQ(reinterpret_cast<const char*>(name), meta.className());
}

TEST_F(MemberConventions, CopyIsBoxedUnderItsNameAndIsSeparate)
{
    QPoint point(10, 20), other(1, 2);
    // The FakeBox yields &other from its instance query, so the member sees (1,2) as the right
    // operand of +=.
    FakeBox argument(&other);
    auto wrapper = MakeWrapper<Iwrp_QPoint>(Create_wrp_QPoint, &point, &manager);
    IDispatch* result = nullptr;
    // (10,20) += (1,2) gives (11,22) in the wrapped point. The reference the operator returns is
    // then copied and boxed under the name QPoint.
    EXPECT_EQ(wrapper->QPoint_operator_PLUS_ASSIGMENT(&argument, &result), S_OK);
    ASSERT_EQ(manager.calls.size(), 1u);
    EXPECT_EQ(manager.calls[0].name, u"QPoint");
    EXPECT_TRUE(manager.calls[0].copy);
    EXPECT_EQ(point, QPoint(11, 22));  // the compound assignment changed the wrapped point
    QPoint* copy = manager.last<QPoint>();
    // The boxed copy has its own address, and changing its x leaves the wrapped point at 11. The
    // box the host gets holds exactly that copy.
    EXPECT_NE(copy, &point);
    EXPECT_EQ(*copy, QPoint(11, 22));
    copy->setX(0);
    EXPECT_EQ(point.x(), 11);
    EXPECT_EQ(static_cast<FakeBox*>(result)->instance(), copy);
    // Zero references left on the argument box shows the member released every reference it took
    // while resolving it.
    EXPECT_EQ(argument.refs(), 0);  // the argument's proxy went after the call
    // The caller owns the returned box and must release it.
    result->Release();
}

TEST_F(MemberConventions, ElementCopyAndElementPointer)
{
    QVector<QPoint> points{{1, 1}, {2, 2}};
    auto wrapper = MakeWrapper<Iwrp_QVector_QPoint_>(Create_wrp_QVector_QPoint_, &points, &manager);
    IDispatch* result = nullptr;
    // The indexing member boxes a copy of element 0, so the setX on the boxed point cannot reach
    // the vector.
    EXPECT_EQ(wrapper->QVector_QPoint__operator_INDEXING(0, &result), S_OK);
    manager.last<QPoint>()->setX(9);  // a copy: the vector keeps its point
    EXPECT_EQ(points[0].x(), 1);
    result->Release();
    // data() returns a pointer, which is boxed without copying (copy is false). That box therefore
    // reaches points[0] itself.
    EXPECT_EQ(wrapper->QVector_QPoint__data(&result), S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QPoint");
    EXPECT_FALSE(manager.calls.back().copy);
    manager.last<QPoint>()->setX(9);  // a pointer: the box works on the element in place
    EXPECT_EQ(points[0].x(), 9);
    result->Release();
}

TEST_F(MemberConventions, ElementAccessOutOfRangeReadsNothing)
{
    QVector<QPoint> points{{1, 1}};
    QVector<QPoint> empty;
    auto full = MakeWrapper<Iwrp_QVector_QPoint_>(Create_wrp_QVector_QPoint_, &points, &manager);
    auto none = MakeWrapper<Iwrp_QVector_QPoint_>(Create_wrp_QVector_QPoint_, &empty, &manager);
    IDispatch* result = nullptr;
    // -1, one past the end of the one-element vector, and INT_MAX all lie outside [0, size). Both
    // at and operator[] answer DISP_E_BADINDEX before any element is read.
    for (INT index : {-1, 1, INT_MAX}) {
        EXPECT_EQ(full->QVector_QPoint__at(index, &result), DISP_E_BADINDEX) << index;
        EXPECT_EQ(full->QVector_QPoint__operator_INDEXING(index, &result), DISP_E_BADINDEX) << index;
    }
    // first() on an empty vector has no element either. The guard answers DISP_E_BADINDEX instead
    // of letting Qt read past the end.
    EXPECT_EQ(none->QVector_QPoint__first(&result), DISP_E_BADINDEX);
    EXPECT_EQ(none->QVector_QPoint__at(0, &result), DISP_E_BADINDEX);
    // result stays null and the manager saw nothing, since every refusal came before boxing.
    EXPECT_EQ(result, nullptr);
    EXPECT_TRUE(manager.calls.empty());
}

TEST_F(MemberConventions, StaticMemberAnswersOnANullBox)
{
    // The box wraps no object at all, only the manager.
    auto wrapper = MakeWrapper<Iwrp_QMetaObject>(Create_wrp_QMetaObject, nullptr, &manager);
    // A writable char array, passed as BYTE*. Normalizing drops the extra spaces, which gives
    // "void f(int)".
    char signature[] = "void  f( int )";
    IDispatch* result = nullptr;
    // normalizedSignature is static, so it runs although the box is over null. Its QByteArray
    // result is boxed as usual.
    EXPECT_EQ(wrapper->QMetaObject_normalizedSignature(reinterpret_cast<BYTE*>(signature), &result), S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QByteArray");
    EXPECT_EQ(*manager.last<QByteArray>(), QByteArray("void f(int)"));
    result->Release();
    // A member that reads the wrapped object refuses the null box.
    INT count = -1;
    // methodCount reads the wrapped object. Over a null box it answers E_POINTER before Qt is
    // called, and count keeps its -1.
    EXPECT_EQ(wrapper->QMetaObject_methodCount(&count), E_POINTER);
    EXPECT_EQ(count, -1);
}

TEST_F(MemberConventions, ConstructorAndDestructorRunInPlace)
{
    // Raw storage filled with a non-zero byte pattern. The fields read afterwards can only be
    // right if the constructor member wrote them.
    alignas(QVariant::Private) unsigned char memory[sizeof(QVariant::Private)];
    std::memset(memory, 0xA5, sizeof memory);
    auto privates = MakeWrapper<Iwrp_QVariant_Private>(Create_wrp_QVariant_Private, memory, &manager);
    // The constructor member builds a QVariant::Private in the wrapped memory in place. The result
    // is an invalid type with is_null set.
    EXPECT_EQ(privates->QVariant_Private_Private(), S_OK);
    auto* fresh = reinterpret_cast<QVariant::Private*>(memory);
    EXPECT_EQ(fresh->type, static_cast<uint>(QVariant::Invalid));
    EXPECT_TRUE(fresh->is_null);

    // A polymorphic object ends through its own (virtual) destructor; the memory stays with its owner.
    struct Derived : QEvent {
        explicit Derived(bool* ran) : QEvent(QEvent::User), ran(ran) {}
        ~Derived() override { *ran = true; }
        bool* ran;
    };
    bool ran = false;
    alignas(Derived) unsigned char storage[sizeof(Derived)];
    // Placement new into stack storage: the destructor member must only end the object, since the
    // memory is not its to free.
    auto* event = ::new (storage) Derived(&ran);
    auto events = MakeWrapper<Iwrp_QEvent>(Create_wrp_QEvent, event, &manager);
    EXPECT_EQ(events->QEvent_DTOR_QEvent(), S_OK);
    EXPECT_TRUE(ran);

    // An object's destructor also ends its children; the object's own memory stays with its owner.
    alignas(QUndoStack) unsigned char stackMemory[sizeof(QUndoStack)];
    auto* stack = ::new (stackMemory) QUndoStack;
    // A QPointer becomes null once its QObject is deleted, and a QObject deletes its children in
    // its destructor.
    QPointer<QObject> child = new QObject(stack);
    auto stacks = MakeWrapper<Iwrp_QUndoStack>(Create_wrp_QUndoStack, stack, &manager);
    EXPECT_EQ(stacks->QUndoStack_DTOR_QUndoStack(), S_OK);
    // The child was deleted by the stack's destructor, although the stack's own memory was left in
    // place.
    EXPECT_TRUE(child.isNull());
}

TEST_F(MemberConventions, ObjectArgumentFailuresCallNothing)
{
    QRect rect(0, 0, 10, 10), other(5, 5, 10, 10);
    auto wrapper = MakeWrapper<Iwrp_QRect>(Create_wrp_QRect, &rect, &manager);
    PlainDispatch plain;
    // failing answers E_ACCESSDENIED from GetInstance, overNull yields a null instance, and good
    // yields the second rectangle.
    FakeBox failing(&other, E_ACCESSDENIED), overNull(nullptr), good(&other);
    struct {
        const char* what;
        IDispatch* argument;
        HRESULT expected;
    } cases[] = {
        {"null argument", nullptr, E_INVALIDARG},
        {"no instance proxy", &plain, E_INVALIDARG},
        {"GetInstance fails", &failing, E_ACCESSDENIED},
        {"box over null", &overNull, E_POINTER},
        {"good", &good, S_OK},
    };
    // The rectangles (0,0,10,10) and (5,5,10,10) overlap, so only the good case writes 1. Every
    // failure must return before intersects runs, leaving result at -1.
    for (const auto& c : cases) {
        LONG result = -1;
        EXPECT_EQ(wrapper->QRect_intersects(c.argument, &result), c.expected) << c.what;
        EXPECT_EQ(result, SUCCEEDED(c.expected) ? 1 : -1) << c.what;
    }
    // Every box ends with zero references, on the failure paths as well as the good one.
    for (FakeBox* box : {&failing, &overNull, &good})
        EXPECT_EQ(box->refs(), 0);
    // GetInstance was asked exactly once; the member does not retry a failing box.
    EXPECT_EQ(failing.instanceCalls, 1);
}

// A null argument reaches Qt as a null pointer; an object that is not a box is the host's mistake.
TEST_F(MemberConventions, PointerParameterTakesANullArgumentButNoForeignObject)
{
    QWaitCondition condition;
    auto wrapper = MakeWrapper<Iwrp_QWaitCondition>(Create_wrp_QWaitCondition, &condition, &manager);
    LONG result = -1;
    // A null argument goes to QWaitCondition::wait as a null mutex pointer, with a zero timeout so
    // nothing blocks.
    EXPECT_EQ(wrapper->QWaitCondition_wait(nullptr, 0, &result), S_OK);
    EXPECT_EQ(result, 0);  // Qt refuses to wait without a mutex
    PlainDispatch plain;
    result = -1;
    // plain offers no instance proxy, so the member answers E_INVALIDARG and writes nothing.
    EXPECT_EQ(wrapper->QWaitCondition_wait(&plain, 0, &result), E_INVALIDARG);
    EXPECT_EQ(result, -1);
}

TEST_F(MemberConventions, CompileTimeCheckOnlyResolvesItsArgument)
{
    QStringListModel other;
    // The wrapper is over null: the check member uses only its argument, never the wrapped object.
    auto wrapper = MakeWrapper<Iwrp_QStringListModel>(Create_wrp_QStringListModel, nullptr, &manager);
    FakeBox good(&other), failing(&other, E_ACCESSDENIED);
    // Only the argument is resolved. Success gives S_OK, a failing GetInstance passes its own
    // HRESULT through, and a null argument gives E_INVALIDARG.
    EXPECT_EQ(wrapper->QStringListModel_qt_check_for_QOBJECT_macro_QStringListModel_(&good), S_OK);
    EXPECT_EQ(wrapper->QStringListModel_qt_check_for_QOBJECT_macro_QStringListModel_(&failing), E_ACCESSDENIED);
    EXPECT_EQ(wrapper->QStringListModel_qt_check_for_QOBJECT_macro_QStringListModel_(nullptr), E_INVALIDARG);
    EXPECT_EQ(good.refs() + failing.refs(), 0);
}

TEST_F(MemberConventions, SecondArgumentFailingReleasesBoth)
{
    QVector<QPoint> points{{1, 1}, {2, 2}, {3, 3}};
    auto wrapper = MakeWrapper<Iwrp_QVector_QPoint_>(Create_wrp_QVector_QPoint_, &points, &manager);
    // second's GetInstance fails with E_FAIL, after first has already been resolved.
    FakeBox first(points.data()), second(points.data() + 1, E_FAIL);
    IDispatch* result = nullptr;
    // Both iterators are resolved before erase runs. The second's failure leaves all three points
    // and still releases the first box.
    EXPECT_EQ(wrapper->QVector_QPoint__erase_2(&first, &second, &result), E_FAIL);
    EXPECT_EQ(points.size(), 3);
    EXPECT_EQ(first.refs() + second.refs(), 0);
    EXPECT_TRUE(manager.calls.empty());
}

TEST_F(MemberConventions, RemovingMemberChangesNothingWhenItsResultCannotBeBoxed)
{
    QVector<QPoint> points{{1, 1}, {2, 2}, {3, 3}};
    // detach makes sure the storage is the vector's own, so the iterators taken from data() point
    // into the buffer that erase works on.
    points.detach();
    auto wrapper = MakeWrapper<Iwrp_QVector_QPoint_>(Create_wrp_QVector_QPoint_, &points, &manager);
    FakeBox first(points.data()), second(points.data() + 1);
    IDispatch* result = nullptr;
    // Boxing now fails. Since erase's result could not be handed back, erase must not run at all.
    manager.failure = E_NOINTERFACE;
    EXPECT_EQ(wrapper->QVector_QPoint__erase_2(&first, &second, &result), E_NOINTERFACE);
    EXPECT_EQ(points.size(), 3);
    // result stays null, so the host gets nothing to release.
    EXPECT_EQ(result, nullptr);

    manager.failure = S_OK;
    // With boxing allowed, erase removes the range [first, second), which is the single point
    // (1,1).
    EXPECT_EQ(wrapper->QVector_QPoint__erase_2(&first, &second, &result), S_OK);
    EXPECT_EQ(points, (QVector<QPoint>{{2, 2}, {3, 3}}));
    EXPECT_EQ(manager.calls.back().name, u"QPoint");
    // The returned iterator is boxed as a pointer to the new first element, which sits at
    // points.data().
    EXPECT_EQ(manager.last<QPoint>(), points.data());
    result->Release();
}

TEST_F(MemberConventions, FailedBoxingLeavesRetParAndHandsTheCopyOver)
{
    QPoint point(1, 2);
    auto wrapper = MakeWrapper<Iwrp_QPoint>(Create_wrp_QPoint, &point, &manager);
    // Every boxing in this test fails.
    manager.failure = E_NOINTERFACE;
    FakeBox argument(&point);
    // A non-null marker the member must leave untouched when it fails.
    IDispatch* result = reinterpret_cast<IDispatch*>(0x1234);
    EXPECT_EQ(wrapper->QPoint_operator_ASSIGMENT(&argument, &result), E_NOINTERFACE);
    EXPECT_EQ(result, reinterpret_cast<IDispatch*>(0x1234));
    // freedAtOnce counts copies the manager freed right away. So the copy of the assigned point
    // reached the manager and was freed, not leaked.
    EXPECT_EQ(manager.freedAtOnce, 1);  // the copy went to the manager, which freed it
    EXPECT_EQ(argument.refs(), 0);
}

TEST_F(MemberConventions, NullResultLocationIsRefused)
{
    QPoint point(1, 2);
    auto wrapper = MakeWrapper<Iwrp_QPoint>(Create_wrp_QPoint, &point, &manager);
    // A null result location is refused before Qt is called.
    EXPECT_EQ(wrapper->QPoint_x(nullptr), E_POINTER);
    FakeBox argument(&point);
    EXPECT_EQ(wrapper->QPoint_operator_PLUS_ASSIGMENT(&argument, nullptr), E_POINTER);
    // The point is unchanged, so += did not run before the null result location was noticed.
    EXPECT_EQ(point, QPoint(1, 2));
    EXPECT_TRUE(manager.calls.empty());
}

TEST_F(MemberConventions, FlagOutParameterIsAFull32BitValue)
{
    // "12" converts to 12 with ok true; "x" does not convert.
    QVariant number("12"), text("x");
    struct {
        QVariant* variant;
        LONG expected;
    } cases[] = {{&number, 1}, {&text, 0}};
    for (const auto& c : cases) {
        auto wrapper = MakeWrapper<Iwrp_QVariant>(Create_wrp_QVariant, c.variant, &manager);
        // Starting ok at -1 means the exact 1 or 0 expected below shows the whole 32-bit flag was
        // written.
        LONG ok = -1;
        INT value = -1;
        EXPECT_EQ(wrapper->QVariant_toInt(&ok, &value), S_OK);
        EXPECT_EQ(ok, c.expected) << c.variant->toString().toStdString();
        // A null flag pointer is passed on to Qt as null.
        EXPECT_EQ(wrapper->QVariant_toInt(nullptr, &value), S_OK);  // Qt takes a null flag
    }
}

TEST_F(MemberConventions, LongIsComputedIn32Bits)
{
    // 3000000000 is above 2147483647, the largest signed 32-bit value. toLong fails with ok 0 and
    // value 0, while toULong fits it below 4294967295.
    QString big("3000000000");
    auto wrapper = MakeWrapper<Iwrp_QString>(Create_wrp_QString, &big, &manager);
    LONG ok = -1, value = -1;
    EXPECT_EQ(wrapper->QString_toLong(&ok, 10, &value), S_OK);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(value, 0);
    ULONG unsignedValue = 0;
    EXPECT_EQ(wrapper->QString_toULong(&ok, 10, &unsignedValue), S_OK);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(unsignedValue, 3000000000u);
}

// The helpers behind every body: what happens when the native operation throws.
struct Counted {
    // Counts live Counted objects. Zero at the end means every copy made inside BoxCopy was
    // destroyed.
    static inline int alive = 0;
    Counted() { ++alive; }
    Counted(const Counted&) { ++alive; }
    ~Counted() { --alive; }
};

TEST(MemberSupport, ExceptionsBecomeResultsAndTheCopyIsFreed)
{
    RecordingManager manager;
    IDispatch* result = nullptr;
    // run follows the shape of a member body: BoxCopy runs the operation and boxes its result, and
    // any exception is turned into an HRESULT by CurrentExceptionResult.
    auto run = [&](auto operation) {
        try {
            return rkw::BoxCopy<Counted>(&manager, u"Counted", &result, operation);
        } catch (...) {
            return rkw::CurrentExceptionResult();
        }
    };
    // bad_alloc becomes E_OUTOFMEMORY; any other exception, here runtime_error, becomes E_FAIL.
    EXPECT_EQ(run([]() -> Counted { throw std::bad_alloc(); }), E_OUTOFMEMORY);
    EXPECT_EQ(run([]() -> Counted { throw std::runtime_error("x"); }), E_FAIL);
    // Both operations threw before returning, so no Counted is alive and nothing was boxed.
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_TRUE(manager.calls.empty());
}

TEST(MemberSupport, LatinOneSourceText)
{
    const char latin1[] = "caf\xE9";  // not valid UTF-8
    // Text that is not UTF-8 is read as Latin-1. With a null disambiguation the result equals
    // QString::fromLatin1 of the same bytes.
    EXPECT_EQ(rkw::TranslateLatin1("QObject", latin1, nullptr), QString::fromLatin1(latin1));
    // With a count, %n is replaced by the number, so 3 gives "3 files".
    EXPECT_EQ(rkw::TranslateLatin1("QObject", "%n files", nullptr, 3), QString("3 files"));
}

}  // namespace
