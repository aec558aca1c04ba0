// The application object and Qt's private object and application classes, called through IDispatch as a
// host calls them in a running application: the static members beside the same calls made directly, the
// private members on the live application and on live objects beside the same calls on twins, and the
// cases where a member must refuse what Qt would follow through null or take for an object.
// The twins call the same operations the members wrap, several of which Qt 5 keeps only as deprecated.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include <QAbstractEventDispatcher>
#include <QBasicTimer>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtCore/private/qcoreapplication_p.h>
#include <QtCore/private/qobject_p.h>

#include <cstring>
#include <utility>
#include <vector>

#include "generated/wrappers_core.h"
#include "wrappers/members/differential.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"

namespace test_member_internals {

using namespace dispatch_call;
using namespace differential;
using Creator = HRESULT (*)(void*, CStaticWrappersManager*, IDispatch**);
using Timers = QList<QAbstractEventDispatcher::TimerInfo>;

class Internals : public ::testing::Test {
protected:
    ATL::CComPtr<IDispatch> W(Creator create, void* instance) { return Wrap(create, instance, &manager); }

    RecordingManager manager;
};

QCoreApplicationPrivate* ApplicationPrivate()
{
    return static_cast<QCoreApplicationPrivate*>(QObjectPrivate::get(QCoreApplication::instance()));
}

// Counts the events of one type that reach the objects it filters.
class EventCounter : public QObject {
public:
    explicit EventCounter(QEvent::Type type) : type_(type) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_)
            ++count;
        return false;
    }
    int count = 0;

private:
    QEvent::Type type_;
};

// User data that says when it is destroyed through its own (most derived) destructor.
struct Flagged : QObjectUserData {
    explicit Flagged(bool* gone) : gone(gone) {}
    ~Flagged() override { *gone = true; }
    bool* gone;
};

// A per-thread value that needs no clean-up.
void Forget(void*) {}

// The static members read and change the process's application settings, so each row is checked against
// what Qt answers directly at that moment; they answer on a box over nothing.
TEST_F(Internals, StaticMembersAnswerOnABoxOverNothing)
{
    auto info = W(Create_wrp_QLibraryInfo, nullptr);
    QString name("probe"), org("Probe Makers"), domain("probe.example"), extra = QDir::tempPath();
    FakeBox nameBox(&name), orgBox(&org), domainBox(&domain), extraBox(&extra);
    char latin[] = "caf\xe9", utf8[] = "caf\xc3\xa9", none[] = "";
    auto set = [](const char16_t* member, FakeBox* box) {
        return [=](IDispatch* w) { return Call(w, member, {Dispatch(box)}); };
    };
    auto get = [](const char16_t* member) { return [=](IDispatch* w) { return Call(w, member); }; };
    auto nothing = [] { return Value(); };
    std::vector<Row> rows = {
        {"setApplicationName", set(u"QCoreApplication_setApplicationName", &nameBox), nothing},
        {"applicationName", Boxed<QString>(get(u"QCoreApplication_applicationName")), [&] { return Text(name); }},
        {"setOrganizationName", set(u"QCoreApplication_setOrganizationName", &orgBox), nothing},
        {"organizationName", Boxed<QString>(get(u"QCoreApplication_organizationName")),
         [] { return Text(QCoreApplication::organizationName()); }},
        {"setOrganizationDomain", set(u"QCoreApplication_setOrganizationDomain", &domainBox), nothing},
        {"organizationDomain", Boxed<QString>(get(u"QCoreApplication_organizationDomain")), [&] { return Text(domain); }},
        {"arguments", Boxed<QStringList>(get(u"QCoreApplication_arguments")),
         [] { return Text(QCoreApplication::arguments()); }},
        {"applicationFilePath", Boxed<QString>(get(u"QCoreApplication_applicationFilePath")),
         [] { return Text(QCoreApplication::applicationFilePath()); }},
        {"applicationDirPath", Boxed<QString>(get(u"QCoreApplication_applicationDirPath")),
         [] { return Text(QCoreApplication::applicationDirPath()); }},
        {"addLibraryPath", set(u"QCoreApplication_addLibraryPath", &extraBox), nothing},
        {"libraryPaths", Boxed<QStringList>(get(u"QCoreApplication_libraryPaths")),
         [] { return Text(QCoreApplication::libraryPaths()); }},
        {"removeLibraryPath", set(u"QCoreApplication_removeLibraryPath", &extraBox), nothing},
        {"libraryPaths after removing", Boxed<QStringList>(get(u"QCoreApplication_libraryPaths")),
         [] { return Text(QCoreApplication::libraryPaths()); }},
        {"setAttribute", [](IDispatch* w) { return Call(w, u"QCoreApplication_setAttribute", {I4(Qt::AA_DontShowIconsInMenus), I4(2)}); },
         nothing},
        {"testAttribute", [](IDispatch* w) { return Call(w, u"QCoreApplication_testAttribute", {I4(Qt::AA_DontShowIconsInMenus)}); },
         [] { return I4(1); }},
        {"testAttribute unset", [](IDispatch* w) { return Call(w, u"QCoreApplication_testAttribute", {I4(Qt::AA_NativeWindows)}); },
         [] { return I4(QCoreApplication::testAttribute(Qt::AA_NativeWindows)); }},
        {"startingUp", get(u"QCoreApplication_startingUp"), [] { return I4(QCoreApplication::startingUp()); }},
        {"closingDown", get(u"QCoreApplication_closingDown"), [] { return I4(QCoreApplication::closingDown()); }},
        {"tr reads its text as Latin-1", Boxed<QString>([&](IDispatch* w) {
             return Call(w, u"QCoreApplication_tr", {ByRef(VT_UI1, latin), ByRef(VT_UI1, none)});
         }),
         [] { return Text(QString::fromLatin1("caf\xe9")); }},
        {"trUtf8 reads it as UTF-8", Boxed<QString>([&](IDispatch* w) {
             return Call(w, u"QCoreApplication_trUtf8", {ByRef(VT_UI1, utf8), ByRef(VT_UI1, none)});
         }),
         [] { return Text(QString::fromUtf8("caf\xc3\xa9")); }},
        {"library location", Boxed<QString>([&](IDispatch*) { return Call(info, u"QLibraryInfo_location", {I4(QLibraryInfo::PluginsPath)}); }),
         [] { return Text(QLibraryInfo::location(QLibraryInfo::PluginsPath)); }},
        {"licensee", Boxed<QString>([&](IDispatch*) { return Call(info, u"QLibraryInfo_licensee"); }),
         [] { return Text(QLibraryInfo::licensee()); }},
    };
    Compare(W(Create_wrp_QCoreApplication, nullptr), rows);
    EXPECT_EQ(QCoreApplication::applicationName(), name);
    EXPECT_FALSE(QCoreApplication::libraryPaths().contains(QDir(extra).canonicalPath()));
    QCoreApplication::setAttribute(Qt::AA_DontShowIconsInMenus, false);

    Answer instance = Call(W(Create_wrp_QCoreApplication, nullptr), u"QCoreApplication_instance");
    ASSERT_EQ(instance.member, S_OK);
    EXPECT_EQ(Unbox<QCoreApplication>(instance.result), QCoreApplication::instance());
}

// exec runs the event loop on the calling thread until exit or quit, called from inside it, ends it; the
// posted events reach their receivers through sendPostedEvents and processEvents as through Qt.
TEST_F(Internals, EventLoopMembers)
{
    auto app = W(Create_wrp_QCoreApplication, nullptr);
    QTimer::singleShot(0, [&] { EXPECT_EQ(Call(app, u"QCoreApplication_exit", {Int(7)}).member, S_OK); });
    Answer code = Call(app, u"QCoreApplication_exec");
    EXPECT_EQ(code.member, S_OK);
    EXPECT_EQ(code.result, Int(7));
    QTimer::singleShot(0, [&] { Call(app, u"QCoreApplication_quit"); });
    EXPECT_EQ(Call(app, u"QCoreApplication_exec").result, Int(0));

    QObject receiver;
    EventCounter counter(QEvent::User);
    receiver.installEventFilter(&counter);
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    EXPECT_EQ(Call(app, u"QCoreApplication_sendPostedEvents").member, S_OK);
    EXPECT_EQ(counter.count, 1);
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents;
    FakeBox flagsBox(&flags);
    EXPECT_EQ(Call(app, u"QCoreApplication_processEvents_2", {Dispatch(&flagsBox)}).member, S_OK);
    EXPECT_EQ(counter.count, 2);
}

// The private members of the running application, beside the same calls made directly.
TEST_F(Internals, ApplicationPrivateOnTheRunningApplication)
{
    QCoreApplicationPrivate* d = ApplicationPrivate();
    auto wrapped = W(Create_wrp_QCoreApplicationPrivate, d);
    char method[] = "probe";
    const QString appDir = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
    std::vector<Row> rows = {
        {"appName", Boxed<QString>([](IDispatch* w) { return Call(w, u"QCoreApplicationPrivate_appName"); }),
         [&] { return Text(d->appName()); }},
        {"checkInstance", [&](IDispatch* w) { return Call(w, u"QCoreApplicationPrivate_checkInstance", {ByRef(VT_UI1, method)}); },
         [] { return I4(QCoreApplicationPrivate::checkInstance("probe")); }},
        {"appendApplicationPathToLibraryPaths",
         [](IDispatch* w) { return Call(w, u"QCoreApplicationPrivate_appendApplicationPathToLibraryPaths"); },
         [&] { return d->appendApplicationPathToLibraryPaths(), Value(); }},
    };
    Compare(wrapped, rows);
    EXPECT_EQ(QCoreApplication::libraryPaths().count(appDir), 1);

    // testAttribute reads bit n of the attribute word that QCoreApplication::setAttribute writes; it is static
    // and answers on a box over nothing too. A bit number beyond the word is refused.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
    for (UINT bit = 0; bit < 32; ++bit) {
        Answer answer = Call(wrapped, u"QCoreApplicationPrivate_testAttribute", {UInt(bit)});
        EXPECT_EQ(answer.member, S_OK) << bit;
        EXPECT_EQ(answer.result, I4(QCoreApplicationPrivate::testAttribute(bit))) << bit;
    }
    auto overNothing = W(Create_wrp_QCoreApplicationPrivate, nullptr);
    EXPECT_EQ(Call(overNothing, u"QCoreApplicationPrivate_testAttribute", {UInt(Qt::AA_DontCreateNativeWidgetSiblings)}).result,
              I4(1));
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, false);
    EXPECT_EQ(Call(overNothing, u"QCoreApplicationPrivate_testAttribute", {UInt(Qt::AA_DontCreateNativeWidgetSiblings)}).result,
              I4(0));
    for (UINT bit : {32u, 33u, 0xFFFFFFFFu})
        EXPECT_EQ(Call(overNothing, u"QCoreApplicationPrivate_testAttribute", {UInt(bit)}).member, E_INVALIDARG) << bit;

    // removePostedEvent takes a posted event out of the queue and deletes it, as on a twin; a null event is
    // nothing to remove.
    QObject receiver, twin;
    EventCounter counter(QEvent::User), twinCounter(QEvent::User);
    receiver.installEventFilter(&counter);
    twin.installEventFilter(&twinCounter);
    QEvent* first = new QEvent(QEvent::User);
    QEvent* twinFirst = new QEvent(QEvent::User);
    QCoreApplication::postEvent(&receiver, first);
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&twin, twinFirst);
    QCoreApplication::postEvent(&twin, new QEvent(QEvent::User));
    FakeBox firstBox(first);
    EXPECT_EQ(Call(overNothing, u"QCoreApplicationPrivate_removePostedEvent", {Dispatch(&firstBox)}).member, S_OK);
    QCoreApplicationPrivate::removePostedEvent(twinFirst);
    EXPECT_EQ(Call(overNothing, u"QCoreApplicationPrivate_removePostedEvent", {Dispatch(nullptr)}).member, S_OK);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(counter.count, twinCounter.count);
}

// createEventDispatcher makes a new dispatcher of the application's kind, owned by the application, and
// hands it to the application's record; the thread goes on with the one it runs. (The program runs the
// UNIX dispatcher, which keeps no process-wide state, so the new one can be dropped again.)
TEST_F(Internals, ApplicationPrivateMakesAnEventDispatcher)
{
    QAbstractEventDispatcher* running = QAbstractEventDispatcher::instance();
    QAbstractEventDispatcher* recorded = QCoreApplicationPrivate::eventDispatcher;
    ASSERT_EQ(Call(W(Create_wrp_QCoreApplicationPrivate, ApplicationPrivate()), u"QCoreApplicationPrivate_createEventDispatcher")
                  .member,
              S_OK);
    QAbstractEventDispatcher* made = QCoreApplicationPrivate::eventDispatcher;
    ASSERT_NE(made, recorded);
    EXPECT_EQ(made->parent(), QCoreApplication::instance());
    EXPECT_STREQ(made->metaObject()->className(), running->metaObject()->className());
    EXPECT_EQ(QAbstractEventDispatcher::instance(), running);
    QCoreApplicationPrivate::eventDispatcher = recorded;
    delete made;
    EXPECT_EQ(Call(W(Create_wrp_QCoreApplicationPrivate, nullptr), u"QCoreApplicationPrivate_createEventDispatcher").member,
              E_POINTER);
}

// The private members of live objects, beside the same calls on the private parts of twins.
TEST_F(Internals, ObjectPrivateOnLiveObjects)
{
    // deleteChildren destroys the children and empties the list.
    QObject parent, twinParent;
    std::vector<QPointer<QObject>> children, twinChildren;
    for (int n = 0; n < 3; ++n) {
        children.emplace_back(new QObject(&parent));
        twinChildren.emplace_back(new QObject(&twinParent));
    }
    EXPECT_EQ(Call(W(Create_wrp_QObjectPrivate, QObjectPrivate::get(&parent)), u"QObjectPrivate_deleteChildren").member, S_OK);
    QObjectPrivate::get(&twinParent)->deleteChildren();
    EXPECT_EQ(parent.children().size(), twinParent.children().size());
    for (size_t n = 0; n < children.size(); ++n)
        EXPECT_EQ(children[n].isNull(), twinChildren[n].isNull());
    EXPECT_TRUE(children[0].isNull());

    // moveToThread_helper tells the object and its children that their thread changed.
    QObject moved, twinMoved;
    QObject child(&moved), twinChild(&twinMoved);
    EventCounter changes(QEvent::ThreadChange), twinChanges(QEvent::ThreadChange);
    for (QObject* o : {&moved, &child})
        o->installEventFilter(&changes);
    for (QObject* o : {&twinMoved, &twinChild})
        o->installEventFilter(&twinChanges);
    EXPECT_EQ(Call(W(Create_wrp_QObjectPrivate, QObjectPrivate::get(&moved)), u"QObjectPrivate_moveToThread_helper").member,
              S_OK);
    QObjectPrivate::get(&twinMoved)->moveToThread_helper();
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(changes.count, twinChanges.count);

    // _q_reregisterTimers registers the listed timers again with the object's dispatcher and takes the list.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QObject timed, twinTimed;
    auto stoppedTimer = [&](QObject& object) {
        const int id = object.startTimer(60000, Qt::VeryCoarseTimer);
        dispatcher->unregisterTimer(id);
        return id;
    };
    const int id = stoppedTimer(timed), twinId = stoppedTimer(twinTimed);
    auto* timers = new Timers{{id, 60000, Qt::VeryCoarseTimer}};
    EXPECT_EQ(Call(W(Create_wrp_QObjectPrivate, QObjectPrivate::get(&timed)), u"QObjectPrivate__q_reregisterTimers",
                   {ByRef(VT_UI1, timers)})
                  .member,
              S_OK);
    QObjectPrivate::get(&twinTimed)->_q_reregisterTimers(new Timers{{twinId, 60000, Qt::VeryCoarseTimer}});
    auto shape = [&](QObject& object, int expectedId) {
        std::vector<std::pair<int, int>> out;
        for (const auto& timer : dispatcher->registeredTimers(&object))
            out.emplace_back(timer.timerId == expectedId, timer.interval);
        return out;
    };
    EXPECT_EQ(shape(timed, id), (std::vector<std::pair<int, int>>{{1, 60000}}));
    EXPECT_EQ(shape(timed, id), shape(twinTimed, twinId));
    timed.killTimer(id);
    twinTimed.killTimer(twinId);
}

// What Qt would follow through null: no list of timers, or timers for an object whose thread has no event
// dispatcher to take them (one that lives in a thread that never started). The list stays the caller's.
TEST_F(Internals, TimersWithoutADispatcherAreRefused)
{
    QThread idle;
    QObject stranger;
    stranger.moveToThread(&idle);
    auto wrapped = W(Create_wrp_QObjectPrivate, QObjectPrivate::get(&stranger));
    EXPECT_EQ(Call(wrapped, u"QObjectPrivate__q_reregisterTimers", {ByRef(VT_UI1, static_cast<Timers*>(nullptr))}).member,
              E_POINTER);
    Timers kept{{1, 100, Qt::CoarseTimer}};
    EXPECT_EQ(Call(wrapped, u"QObjectPrivate__q_reregisterTimers", {ByRef(VT_UI1, &kept)}).member, E_INVALIDARG);
    EXPECT_EQ(kept.size(), 1);
    // No timers: nothing to register, and Qt takes the list as ever.
    EXPECT_EQ(Call(wrapped, u"QObjectPrivate__q_reregisterTimers", {ByRef(VT_UI1, new Timers)}).member, S_OK);
}

// The destructor of a private part releases what the part holds (its extra data and the user data in it),
// in place, as the twin's direct call does. The object is then given up without its own destructor, which
// would use the destroyed part.
TEST_F(Internals, ObjectPrivateDestroyedInPlace)
{
    const uint slot = QObject::registerUserData();
    auto destroyPrivate = [&](bool throughTheWrapper) {
        bool gone = false;
        QObject* object = new QObject;
        object->setObjectName("doomed");
        object->setProperty("extra", 1);
        object->setUserData(slot, new Flagged(&gone));
        QObjectPrivate* d = QObjectPrivate::get(object);
        HRESULT hr = S_OK;
        if (throughTheWrapper)
            hr = Call(W(Create_wrp_QObjectPrivate, d), u"QObjectPrivate_DTOR_QObjectPrivate").member;
        else
            d->QObjectPrivate::~QObjectPrivate();
        ::operator delete(d);
        ::operator delete(object);
        return std::make_pair(hr, gone);
    };
    EXPECT_EQ(destroyPrivate(true), std::make_pair(S_OK, true));
    EXPECT_EQ(destroyPrivate(true), destroyPrivate(false));
    EXPECT_EQ(Call(W(Create_wrp_QObjectPrivate, nullptr), u"QObjectPrivate_DTOR_QObjectPrivate").member, E_POINTER);
}

// The extra-data record is built in place as the twin is built directly, and its destructor releases what
// its containers hold (the sanitizer run sees a leak otherwise).
TEST_F(Internals, ExtraDataBuiltAndReleasedInPlace)
{
    using ExtraData = QObjectPrivate::ExtraData;
    alignas(ExtraData) unsigned char storage[sizeof(ExtraData)];
    std::memset(storage, 0xA5, sizeof storage);
    auto extra = W(Create_wrp_QObjectPrivate_ExtraData, storage);
    ASSERT_EQ(Call(extra, u"QObjectPrivate_ExtraData_ExtraData").member, S_OK);
    auto* built = reinterpret_cast<ExtraData*>(storage);
    const ExtraData twin;
    EXPECT_EQ(built->userData, twin.userData);
    EXPECT_EQ(built->propertyNames, twin.propertyNames);
    EXPECT_EQ(built->propertyValues, twin.propertyValues);
    EXPECT_EQ(built->runningTimers, twin.runningTimers);
    EXPECT_EQ(built->eventFilters, twin.eventFilters);
    EXPECT_EQ(built->objectName, twin.objectName);
    built->propertyNames << "name";
    built->propertyValues << QVariant(QString("a value long enough to live on the heap"));
    built->objectName = QString("an object name long enough to live on the heap");
    EXPECT_EQ(Call(extra, u"QObjectPrivate_ExtraData_DTOR_ExtraData").member, S_OK);
    for (const char16_t* member : {u"QObjectPrivate_ExtraData_ExtraData", u"QObjectPrivate_ExtraData_DTOR_ExtraData"})
        EXPECT_EQ(Call(W(Create_wrp_QObjectPrivate_ExtraData, nullptr), member).member, E_POINTER);
}

// The positions of a vector of user-data pointers are boxed under "QObjectUserData" over the element slots:
// the destructor member refuses such a box and changes nothing, while it runs on a box over a user-data
// object (its own class's destructor only).
TEST_F(Internals, UserDataSlotsAreNotUserData)
{
    const uint slot = QObject::registerUserData();
    bool gone = false;
    QObject owner;
    owner.setUserData(slot, new Flagged(&gone));
    QVector<QObjectUserData*>& userSlots = QObjectPrivate::get(&owner)->extraData->userData;
    userSlots.resize(userSlots.size() + 1);  // the place past the last slot then holds a null pointer
    userSlots.resize(userSlots.size() - 1);
    const QVector<QObjectUserData*>& view = userSlots;
    const std::vector<QObjectUserData*> before(view.cbegin(), view.cend());
    auto vector = W(Create_wrp_QVector_QObjectUserData___, &userSlots);
    for (const char16_t* position : {u"QVector_QObjectUserData____begin", u"QVector_QObjectUserData____data",
                                     u"QVector_QObjectUserData____end"}) {
        Answer boxed = Call(vector, position);
        ASSERT_EQ(boxed.member, S_OK);
        EXPECT_EQ(manager.calls.back().name, u"QObjectUserData");
        auto overSlot = W(Create_wrp_QObjectUserData, Unbox<void>(boxed.result));
        EXPECT_EQ(Call(overSlot, u"QObjectUserData_DTOR_QObjectUserData").member, E_INVALIDARG) << differential::Utf8(position);
    }
    EXPECT_EQ(std::vector<QObjectUserData*>(view.cbegin(), view.cend()), before);
    EXPECT_FALSE(gone);
    EXPECT_EQ(owner.userData(slot), before[slot]);

    // An element box is the object itself: the member runs QObjectUserData's destructor, not the derived one.
    bool elementGone = false;
    QVector<QObjectUserData*> mine{new Flagged(&elementGone), nullptr};
    auto own = W(Create_wrp_QVector_QObjectUserData___, &mine);
    Answer element = Call(own, u"QVector_QObjectUserData____at", {Int(0)});
    ASSERT_EQ(element.member, S_OK);
    EXPECT_EQ(Call(W(Create_wrp_QObjectUserData, Unbox<void>(element.result)), u"QObjectUserData_DTOR_QObjectUserData").member,
              S_OK);
    EXPECT_FALSE(elementGone);
    ::operator delete(mine[0]);
    Answer nullElement = Call(own, u"QVector_QObjectUserData____at", {Int(1)});
    EXPECT_EQ(Call(W(Create_wrp_QObjectUserData, Unbox<void>(nullElement.result)), u"QObjectUserData_DTOR_QObjectUserData").member,
              E_POINTER);
    alignas(QObjectUserData) unsigned char plain[sizeof(QObjectUserData)];
    new (plain) QObjectUserData;
    EXPECT_EQ(Call(W(Create_wrp_QObjectUserData, plain), u"QObjectUserData_DTOR_QObjectUserData").member, S_OK);
}

// A timer handle and per-thread storage on the running application, beside twins driven directly.
TEST_F(Internals, TimerAndThreadStorageFollowTheirTwins)
{
    QObject receiver;
    QBasicTimer timer, twin;
    timer.start(60000, &receiver);
    twin.start(60000, &receiver);
    auto wrapped = W(Create_wrp_QBasicTimer, &timer);
    std::vector<Row> rows = {
        {"isActive", [](IDispatch* w) { return Call(w, u"QBasicTimer_isActive"); }, [&] { return I4(twin.isActive()); }},
        {"timerId is a live id", [](IDispatch* w) { return Call(w, u"QBasicTimer_timerId"); }, [&] { return Int(timer.timerId()); }},
        {"stop", [](IDispatch* w) { return Call(w, u"QBasicTimer_stop"); }, [&] { return twin.stop(), Value(); }},
        {"isActive after stop", [](IDispatch* w) { return Call(w, u"QBasicTimer_isActive"); }, [&] { return I4(twin.isActive()); }},
        {"timerId after stop", [](IDispatch* w) { return Call(w, u"QBasicTimer_timerId"); }, [&] { return Int(twin.timerId()); }},
    };
    Compare(wrapped, rows, [&](const char* what) { EXPECT_EQ(timer.isActive(), twin.isActive()) << what; });
    // The destructor stops an active timer and leaves an inactive one alone.
    timer.start(60000, &receiver);
    const int id = timer.timerId();
    EXPECT_EQ(Call(wrapped, u"QBasicTimer_DTOR_QBasicTimer").member, S_OK);
    EXPECT_FALSE(QAbstractEventDispatcher::instance()->unregisterTimer(id));
    new (&timer) QBasicTimer;
    EXPECT_EQ(Call(wrapped, u"QBasicTimer_DTOR_QBasicTimer").member, S_OK);

    // set stores the pointer for the calling thread and hands back its slot; get finds the same slot.
    QThreadStorageData storage(&Forget), twinStorage(&Forget);
    int value = 5;
    auto perThread = W(Create_wrp_QThreadStorageData, &storage);
    Answer stored = Call(perThread, u"QThreadStorageData_set", {ByRef(VT_UI1, &value)});
    ASSERT_EQ(stored.member, S_OK);
    void** twinSlot = twinStorage.set(&value);
    Answer found = Call(perThread, u"QThreadStorageData_get");
    EXPECT_EQ(found.result.v.byref, stored.result.v.byref);
    EXPECT_EQ(*static_cast<void**>(found.result.v.byref), *twinSlot);
    EXPECT_EQ(*static_cast<void**>(found.result.v.byref), &value);
    storage.set(nullptr);
    twinStorage.set(nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    // The UNIX event dispatcher keeps no process-wide state, so a second one can be made and dropped.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
