// Lists, vectors and stacks of the message record, of Qt's settings groups, file-engine iterators and
// handlers and of event notifiers, called through IDispatch as a host calls them beside twins driven
// directly. A second handle shares the wrapped data, so a detach that changes it, or one that is missing,
// shows.
#include <QList>
#include <QStack>
#include <QVarLengthArray>
#include <QVector>
#include <QtCore/private/qabstractfileengine_p.h>
#include <QtCore/private/qsettings_p.h>

#include <new>
#include <vector>

#include "generated/wrappers_core.h"
#include "winuser.h"
#include "wrappers/members/differential.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"

// Only pointers to this type are stored below, so a declaration is enough.
class QWinEventNotifier;

namespace test_member_record_lists {

using namespace dispatch_call;
using namespace differential;

// A message record with only its message number set and every other field zero.
MSG Message(UINT message) { return MSG{nullptr, message, 0, 0, 0, {0, 0}, 0}; }

// The records are compared by their message numbers alone, as lists of UINT.
QList<UINT> Messages(const QList<MSG>& list)
{
    QList<UINT> out;
    for (const MSG& m : list)
        out << m.message;
    return out;
}

// A row's wrapped call with no argument; the overload below passes one. The member name is kept as
// a pointer, so it must outlive the call.
auto Member(const char16_t* name) { return [name](IDispatch* w) { return Call(w, name); }; }
auto Member(const char16_t* name, Value a) { return [name, a](IDispatch* w) { return Call(w, name, {a}); }; }
// The answer a row's twin side gives for a member that returns nothing.
Value Nothing() { return Value(); }

TEST(RecordLists, MessageListFollowsItsTwin)
{
    RecordingManager manager;
    QList<MSG> wrapped{Message(1), Message(2), Message(3)};
    // twin and second both share the wrapped list's data at first.
    QList<MSG> twin = wrapped;
    const QList<MSG> second = wrapped;  // shares the wrapped data until a change detaches it
    auto list = Wrap(Create_wrp_QList_tagMSG_, &wrapped, &manager);
    // In order: isEmpty answers 0 for three records, detach, then removeFirst leaves 2, 3.
    const std::vector<Row> rows = {
        {"isEmpty", Member(u"QList_tagMSG__isEmpty"), [&] { return I4(twin.isEmpty()); }},
        {"detach", Member(u"QList_tagMSG__detach"), [&] { return twin.detach(), Nothing(); }},
        {"removeFirst", Member(u"QList_tagMSG__removeFirst"), [&] { return twin.removeFirst(), Nothing(); }},
    };
    // After each row the wrapped list must match the twin and second must still read 1, 2, 3, so
    // removeFirst through the wrapper has to detach from the data second shares.
    Compare(list, rows, [&](const char* what) {
        EXPECT_EQ(Messages(wrapped), Messages(twin)) << what;
        EXPECT_EQ(Messages(second), QList<UINT>({1, 2, 3})) << what;
    });

    // erase takes a position of this list, from begin; null positions and those of other lists are refused.
    Answer begin = Call(list, u"QList_tagMSG__begin");
    ASSERT_EQ(begin.member, S_OK);
    FakeBox beginBox(Unbox<void>(begin.result));
    QList<MSG> other{Message(9)};
    // An iterator of another list and a default-constructed one; erase must refuse both without
    // touching either list.
    QList<MSG>::iterator otherAt = other.begin(), null;
    FakeBox otherBox(&otherAt), nullBox(&null);
    EXPECT_EQ(Call(list, u"QList_tagMSG__erase", {Dispatch(&otherBox)}).member, DISP_E_BADINDEX);
    EXPECT_EQ(Call(list, u"QList_tagMSG__erase", {Dispatch(&nullBox)}).member, DISP_E_BADINDEX);
    EXPECT_EQ(Messages(other), QList<UINT>({9}));
    // Erasing at begin takes 2 away and leaves 3; the twin does the same, and the answered
    // iterator must be the new begin, the element after the erased one.
    Answer erased = Call(list, u"QList_tagMSG__erase", {Dispatch(&beginBox)});
    ASSERT_EQ(erased.member, S_OK);
    twin.erase(twin.begin());
    EXPECT_EQ(Messages(wrapped), Messages(twin));
    EXPECT_TRUE(*Unbox<QList<MSG>::iterator>(erased.result) == wrapped.begin());

    // A copy of second built in raw storage, so only the wrapped destructor ends it; second must
    // still read 1, 2, 3 afterwards, as ending a sharing copy gives up only its share.
    alignas(QList<MSG>) unsigned char storage[sizeof(QList<MSG>)];
    new (storage) QList<MSG>(second);
    EXPECT_EQ(Call(Wrap(Create_wrp_QList_tagMSG_, storage, &manager), u"QList_tagMSG__DTOR_QList_tagMSG_").member, S_OK);
    EXPECT_EQ(Messages(second), QList<UINT>({1, 2, 3}));

    QVarLengthArray<MSG, 256> array, arrayTwin;
    for (UINT n = 0; n < 300; ++n) {  // past the inline storage
        array.append(Message(n));
        arrayTwin.append(Message(n));
    }
    auto wrappedArray = Wrap(Create_wrp_QVarLengthArray_tagMSG_256_, &array, &manager);
    // count must answer 300, the twin's count.
    EXPECT_EQ(Call(wrappedArray, u"QVarLengthArray_tagMSG_256__count").result, Int(arrayTwin.count()));
    // A copy of the heap-backed array in raw storage, ended only through the wrapped destructor.
    alignas(QVarLengthArray<MSG, 256>) unsigned char arrayStorage[sizeof(QVarLengthArray<MSG, 256>)];
    new (arrayStorage) QVarLengthArray<MSG, 256>(array);
    EXPECT_EQ(Call(Wrap(Create_wrp_QVarLengthArray_tagMSG_256_, arrayStorage, &manager),
                   u"QVarLengthArray_tagMSG_256__DTOR_QVarLengthArray_tagMSG_256_")
                  .member,
              S_OK);
}

// The lists and vectors of pointers and of settings groups: their sizes, detach and resize, beside twins.
TEST(RecordLists, PointerAndGroupContainersFollowTheirTwins)
{
    RecordingManager manager;
    // A pointer value that is only stored and compared, never followed.
    auto* notifier = reinterpret_cast<QWinEventNotifier*>(0x1000);
    QList<QWinEventNotifier*> notifiers{notifier, nullptr}, notifiersTwin = notifiers;
    const QList<QWinEventNotifier*> notifiersShared = notifiers;
    // Each row runs on notifiers and on its twin; after each, contents and detach state must
    // agree, and at the end the shared copy must still equal the twin.
    Compare(Wrap(Create_wrp_QList_QWinEventNotifier___, &notifiers, &manager),
            {{"count", Member(u"QList_QWinEventNotifier____count"), [&] { return Int(notifiersTwin.count()); }},
             {"detach", Member(u"QList_QWinEventNotifier____detach"), [&] { return notifiersTwin.detach(), Nothing(); }}},
            [&](const char* what) {
                EXPECT_EQ(notifiers, notifiersTwin) << what;
                EXPECT_EQ(notifiers.isDetached(), notifiersTwin.isDetached()) << what;
            });
    EXPECT_EQ(notifiersShared, notifiersTwin);

    QList<QAbstractFileEngineHandler*> handlers{nullptr}, handlersTwin = handlers;
    Compare(Wrap(Create_wrp_QList_QAbstractFileEngineHandler___, &handlers, &manager),
            {{"size", Member(u"QList_QAbstractFileEngineHandler____size"), [&] { return Int(handlersTwin.size()); }},
             {"detach", Member(u"QList_QAbstractFileEngineHandler____detach"), [&] { return handlersTwin.detach(), Nothing(); }}},
            [&](const char* what) { EXPECT_EQ(handlers.isDetached(), handlersTwin.isDetached()) << what; });

    // The second group is an array group; names marks it with [] so the flag takes part in the
    // comparisons.
    QVector<QSettingsGroup> groups{QSettingsGroup("General"), QSettingsGroup("Window", true)};
    QVector<QSettingsGroup> groupsTwin = groups;
    const QVector<QSettingsGroup> groupsShared = groups;
    auto names = [](const QVector<QSettingsGroup>& v) {
        QStringList out;
        for (const QSettingsGroup& g : v)
            out << g.toString() + (g.isArray() ? "[]" : "");
        return out;
    };
    // Taken before any call: each row checks that the shared copy still reads General, Window[],
    // so resizing through the wrapper must detach first.
    const QStringList sharedNames = names(groupsShared);
    // resize(4) adds two default groups and size answers 4; resize(1) keeps only General and size
    // answers 1.
    Compare(Wrap(Create_wrp_QVector_QSettingsGroup_, &groups, &manager),
            {{"isEmpty", Member(u"QVector_QSettingsGroup__isEmpty"), [&] { return I4(groupsTwin.isEmpty()); }},
             {"detach", Member(u"QVector_QSettingsGroup__detach"), [&] { return groupsTwin.detach(), Nothing(); }},
             {"resize up", Member(u"QVector_QSettingsGroup__resize", Int(4)), [&] { return groupsTwin.resize(4), Nothing(); }},
             {"size", Member(u"QVector_QSettingsGroup__size"), [&] { return Int(groupsTwin.size()); }},
             {"resize down", Member(u"QVector_QSettingsGroup__resize", Int(1)), [&] { return groupsTwin.resize(1), Nothing(); }},
             {"size after", Member(u"QVector_QSettingsGroup__size"), [&] { return Int(groupsTwin.size()); }}},
            [&](const char* what) {
                EXPECT_EQ(names(groups), names(groupsTwin)) << what;
                EXPECT_EQ(names(groupsShared), sharedNames) << what;
            });

    // Both start empty; resize(3) gives each three entries, which must compare equal.
    QVector<QAbstractFileEngineIterator*> iterators, iteratorsTwin;
    Compare(Wrap(Create_wrp_QVector_QAbstractFileEngineIterator___, &iterators, &manager),
            {{"isEmpty", Member(u"QVector_QAbstractFileEngineIterator____isEmpty"), [&] { return I4(iteratorsTwin.isEmpty()); }},
             {"resize", Member(u"QVector_QAbstractFileEngineIterator____resize", Int(3)),
              [&] { return iteratorsTwin.resize(3), Nothing(); }},
             {"size", Member(u"QVector_QAbstractFileEngineIterator____size"), [&] { return Int(iteratorsTwin.size()); }},
             {"detach", Member(u"QVector_QAbstractFileEngineIterator____detach"), [&] { return iteratorsTwin.detach(), Nothing(); }}},
            [&](const char* what) { EXPECT_EQ(iterators, iteratorsTwin) << what; });

    // The stacks' destructors release their vectors in place (the sanitizer run sees a leak otherwise).
    alignas(QStack<QSettingsGroup>) unsigned char groupStack[sizeof(QStack<QSettingsGroup>)];
    (new (groupStack) QStack<QSettingsGroup>)->push(QSettingsGroup("a group name long enough for the heap"));
    // The one group pushed has a name long enough for heap storage, and the stack in raw storage
    // is ended only by this wrapped destructor.
    EXPECT_EQ(Call(Wrap(Create_wrp_QStack_QSettingsGroup_, groupStack, &manager), u"QStack_QSettingsGroup__DTOR_QStack_QSettingsGroup_")
                  .member,
              S_OK);
    // A stack of iterator pointers holding one null entry, ended the same way.
    alignas(QStack<QAbstractFileEngineIterator*>) unsigned char iteratorStack[sizeof(QStack<QAbstractFileEngineIterator*>)];
    (new (iteratorStack) QStack<QAbstractFileEngineIterator*>)->push(nullptr);
    EXPECT_EQ(Call(Wrap(Create_wrp_QStack_QAbstractFileEngineIterator___, iteratorStack, &manager),
                   u"QStack_QAbstractFileEngineIterator____DTOR_QStack_QAbstractFileEngineIterator___")
                  .member,
              S_OK);
}

}  // namespace
