// Maps, hashes and sets with their positions, the standard-library types, the application object and the
// scope guards, called through IDispatch as a host calls them: each table makes the same calls on a wrapper
// over a Qt object and directly on a twin, and compares the results and both objects afterwards. The edge
// tables show what a host gets for positions on no entry, null boxes and unusable arguments.
// The twins call the same operations the members wrap, several of which Qt 5 keeps only as deprecated.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QMap>
#include <QMutex>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QReadWriteLock>
#include <QSet>
#include <QVariant>
#include <QVector>

#include <cstring>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "generated/wrappers_core.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"
#include "support/callable.h"

namespace test_member_associative {

using namespace dispatch_call;
using IntMap = QMap<int, int>;  // one name for the macros
using Creator = HRESULT (*)(void*, CStaticWrappersManager*, IDispatch**);

class AssociativeMembers : public ::testing::Test {
protected:
    // A wrapper over a native object, held as a host holds it.
    ATL::CComPtr<IDispatch> W(Creator create, void* instance) { return Wrap(create, instance, &manager); }

    RecordingManager manager;
};

// The node a Qt position points at (a position is that one pointer).
template <class It>
void* NodeOf(const It& position)
{
    return *reinterpret_cast<void* const*>(&position);
}

std::string Text(const char16_t* text) { return QString::fromUtf16(text).toStdString(); }

// The calls a host makes to fill and query a QMap<int,int>, made on the wrapped map and on its twin.
TEST_F(AssociativeMembers, IntMapFollowsItsTwin)
{
    QMap<int, int> wrapped, twin;
    auto map = W(Create_wrp_QMap_int_int_, &wrapped);
    INT k[] = {1, 3, 5, 7}, v[] = {10, 30, 31, 99};
    auto key = [&](int n) { return ByRef(VT_INT, &k[n]); };
    auto value = [&](int n) { return ByRef(VT_INT, &v[n]); };
    struct Step {
        const char16_t* what;
        rk_test::Callable<Answer()> call;
        rk_test::Callable<Value()> direct;  // the twin's answer, for a number result
    } steps[] = {
        {u"insert", [&] { return Call(map, u"QMap_int_int__insert", {key(0), value(0)}); },
         [&] { return twin.insert(1, 10), Value(); }},
        {u"insert again", [&] { return Call(map, u"QMap_int_int__insert", {key(0), value(1)}); },
         [&] { return twin.insert(1, 30), Value(); }},
        {u"insertMulti", [&] { return Call(map, u"QMap_int_int__insertMulti", {key(1), value(1)}); },
         [&] { return twin.insertMulti(3, 30), Value(); }},
        {u"insertMulti again", [&] { return Call(map, u"QMap_int_int__insertMulti", {key(1), value(2)}); },
         [&] { return twin.insertMulti(3, 31), Value(); }},
        {u"[] of an absent key adds it", [&] { return Call(map, u"QMap_int_int__operator_INDEXING", {key(2)}); },
         [&] { return Int(twin[5]); }},
        {u"value of an absent key adds nothing", [&] { return Call(map, u"QMap_int_int__value_2", {key(3)}); },
         [&] { return Int(twin.value(7)); }},
        {u"value with a default", [&] { return Call(map, u"QMap_int_int__value", {key(3), value(3)}); },
         [&] { return Int(twin.value(7, 99)); }},
        {u"contains", [&] { return Call(map, u"QMap_int_int__contains", {key(2)}); },
         [&] { return I4(twin.contains(5)); }},
        {u"contains absent", [&] { return Call(map, u"QMap_int_int__contains", {key(3)}); },
         [&] { return I4(twin.contains(7)); }},
        {u"isEmpty", [&] { return Call(map, u"QMap_int_int__isEmpty"); }, [&] { return I4(twin.isEmpty()); }},
    };
    for (auto& step : steps) {
        Answer answer = step.call();
        Value expected = step.direct();
        EXPECT_EQ(answer.member, S_OK) << Text(step.what);
        if (expected.v.vt != VT_EMPTY) {
            EXPECT_EQ(answer.result, expected) << Text(step.what);
        }
        EXPECT_EQ(wrapped, twin) << Text(step.what);
    }
    EXPECT_EQ(wrapped.values(3), QList<int>({31, 30}));

    // unite and assignment box the wrapped map as it now is.
    QMap<int, int> other{{2, 20}, {3, 32}};
    FakeBox otherBox(&other);
    Answer united = Call(map, u"QMap_int_int__unite", {Dispatch(&otherBox)});
    twin.unite(other);
    ASSERT_EQ(united.member, S_OK);
    EXPECT_EQ(*Unbox<IntMap>(united.result), twin);
    EXPECT_EQ(wrapped, twin);
    Answer assigned = Call(map, u"QMap_int_int__operator_ASSIGMENT", {Dispatch(&otherBox)});
    ASSERT_EQ(assigned.member, S_OK);
    EXPECT_EQ(wrapped, other);
    EXPECT_EQ(*Unbox<IntMap>(assigned.result), other);
    EXPECT_EQ(otherBox.refs(), 0);
}

// A walk over a map through the positions the wrapper hands out sees what a walk over the twin sees; the
// number keys and values of QMap<int,int> positions come back as the element's address.
TEST_F(AssociativeMembers, MapWalksMatchTheTwin)
{
    QMap<QString, QVariant> wrapped{{"b", 2}, {"a", QString("one")}, {"c", 3.5}};
    const QMap<QString, QVariant> twin = wrapped;
    auto map = W(Create_wrp_QMap_QString_QVariant_, &wrapped);
    Answer begin = Call(map, u"QMap_QString_QVariant__constBegin");
    Answer end = Call(map, u"QMap_QString_QVariant__constEnd");
    ASSERT_EQ(begin.member, S_OK);
    ASSERT_EQ(end.member, S_OK);
    auto position = W(Create_wrp_QMap_QString_QVariant__const_iterator, Unbox<void>(begin.result));
    FakeBox endBox(Unbox<void>(end.result));
    QStringList keys;
    QVariantList values;
    while (Call(position, u"QMap_QString_QVariant__const_iterator_operator_NOTEQUAL", {Dispatch(&endBox)}).result ==
           I4(1)) {
        keys << *Unbox<QString>(Call(position, u"QMap_QString_QVariant__const_iterator_key").result);
        values << *Unbox<QVariant>(Call(position, u"QMap_QString_QVariant__const_iterator_value").result);
        EXPECT_EQ(*Unbox<QVariant>(Call(position, u"QMap_QString_QVariant__const_iterator_operator_ASTERIX").result),
                  values.last());
        ASSERT_EQ(Call(position, u"QMap_QString_QVariant__const_iterator_operator_PLUS_PLUS").member, S_OK);
        ASSERT_LE(keys.size(), twin.size());
    }
    EXPECT_EQ(keys, twin.keys());
    EXPECT_EQ(values, twin.values());
    // Back from the end reaches the last entry.
    ASSERT_EQ(Call(position, u"QMap_QString_QVariant__const_iterator_operator_MINUS_MINUS").member, S_OK);
    EXPECT_EQ(*Unbox<QString>(Call(position, u"QMap_QString_QVariant__const_iterator_key").result), "c");
    // operator[] boxes a copy of the value, adding an absent key.
    QString absent("z");
    FakeBox absentBox(&absent);
    Answer added = Call(map, u"QMap_QString_QVariant__operator_INDEXING", {Dispatch(&absentBox)});
    ASSERT_EQ(added.member, S_OK);
    EXPECT_EQ(*Unbox<QVariant>(added.result), QVariant());
    EXPECT_TRUE(wrapped.contains("z"));

    QMap<int, int> numbers{{4, 40}, {1, 10}};
    auto ints = W(Create_wrp_QMap_int_int_, &numbers);
    auto first = W(Create_wrp_QMap_int_int__iterator, Unbox<void>(Call(ints, u"QMap_int_int__begin").result));
    Answer key = Call(first, u"QMap_int_int__iterator_key");
    Answer value = Call(first, u"QMap_int_int__iterator_value");
    ASSERT_EQ(key.member, S_OK);
    EXPECT_EQ(key.result.v.byref, &numbers.begin().key());
    EXPECT_EQ(value.result.v.byref, &numbers.begin().value());
    // Two steps move the wrapped position two entries on; the first result keeps the first step.
    Answer one = Call(first, u"QMap_int_int__iterator_operator_PLUS_PLUS");
    Answer two = Call(first, u"QMap_int_int__iterator_operator_PLUS_PLUS");
    EXPECT_EQ(*Unbox<IntMap::iterator>(one.result), std::next(numbers.begin()));
    EXPECT_EQ(*Unbox<IntMap::iterator>(two.result), numbers.end());
    FakeBox endOfNumbers(Unbox<void>(Call(ints, u"QMap_int_int__end_2").result));
    EXPECT_EQ(Call(first, u"QMap_int_int__iterator_operator_EQUAL", {Dispatch(&endOfNumbers)}).result, I4(1));
    // A reset position is null: two of them compare equal.
    QMap<int, int>::const_iterator a = numbers.cbegin(), b = numbers.cend();
    auto resetA = W(Create_wrp_QMap_int_int__const_iterator, &a);
    auto resetB = W(Create_wrp_QMap_int_int__const_iterator, &b);
    EXPECT_EQ(Call(resetA, u"QMap_int_int__const_iterator_const_iterator").member, S_OK);
    EXPECT_EQ(Call(resetB, u"QMap_int_int__const_iterator_const_iterator").member, S_OK);
    FakeBox bBox(&b);
    EXPECT_EQ(Call(resetA, u"QMap_int_int__const_iterator_operator_NOTEQUAL", {Dispatch(&bBox)}).result, I4(0));
    EXPECT_EQ(NodeOf(a), nullptr);
}

// Sets and the value-less hashes behind them walk in the twin's bucket order; the node constructors and the
// const-from-mutable constructor make positions that compare as Qt's do.
TEST_F(AssociativeMembers, SetAndHashWalksMatchTheTwin)
{
    QSet<int> wrapped{7, 1, 42, -3};
    const QSet<int> twin = wrapped;
    auto set = W(Create_wrp_QSet_int_, &wrapped);
    auto position = W(Create_wrp_QSet_int__const_iterator, Unbox<void>(Call(set, u"QSet_int__constBegin").result));
    FakeBox end(Unbox<void>(Call(set, u"QSet_int__constEnd").result));
    QList<int> seen;
    while (Call(position, u"QSet_int__const_iterator_operator_NOTEQUAL", {Dispatch(&end)}).result == I4(1)) {
        Answer element = Call(position, u"QSet_int__const_iterator_operator_ASTERIX");
        ASSERT_EQ(element.member, S_OK);
        seen << element.result.v.intVal;
        ASSERT_EQ(Call(position, u"QSet_int__const_iterator_operator_PLUS_PLUS").member, S_OK);
        ASSERT_LE(seen.size(), twin.size());
    }
    EXPECT_EQ(seen, QList<int>(twin.cbegin(), twin.cend()));
    // Back from the end reaches the last element; a position copied from another is that position.
    EXPECT_EQ(Call(position, u"QSet_int__const_iterator_operator_MINUS_MINUS").member, S_OK);
    // Qt 5.15 tags set positions forward-only, so the last element is taken from the walk, not std::prev.
    EXPECT_EQ(Call(position, u"QSet_int__const_iterator_operator_ASTERIX").result, Int(seen.last()));
    QSet<int>::const_iterator copy;
    FakeBox beginBox(Unbox<void>(Call(set, u"QSet_int__constBegin").result));
    auto copied = W(Create_wrp_QSet_int__const_iterator, &copy);
    EXPECT_EQ(Call(copied, u"QSet_int__const_iterator_const_iterator", {Dispatch(&beginBox)}).member, S_OK);
    EXPECT_TRUE(copy == twin.cbegin());

    QHash<int, QHashDummyValue> hash;
    for (int n : {5, 9, 2})
        hash.insert(n, QHashDummyValue());
    QHash<int, QHashDummyValue>::iterator mutableFirst = hash.begin();
    QHash<int, QHashDummyValue>::const_iterator fromMutable, fromNode;
    FakeBox mutableBox(&mutableFirst);
    auto byIterator = W(Create_wrp_QHash_int_QHashDummyValue__const_iterator, &fromMutable);
    EXPECT_EQ(Call(byIterator, u"QHash_int_QHashDummyValue__const_iterator_const_iterator", {Dispatch(&mutableBox)})
                  .member,
              S_OK);
    auto byNode = MakeWrapper<Iwrp_QHash_int_QHashDummyValue__const_iterator>(
        Create_wrp_QHash_int_QHashDummyValue__const_iterator, &fromNode, &manager);
    EXPECT_EQ(byNode->QHash_int_QHashDummyValue__const_iterator_const_iterator_2(NodeOf(mutableFirst)), S_OK);
    EXPECT_TRUE(fromMutable == hash.cbegin());
    EXPECT_TRUE(fromNode == hash.cbegin());
    auto walker = W(Create_wrp_QHash_int_QHashDummyValue__const_iterator, &fromNode);
    EXPECT_EQ(Call(walker, u"QHash_int_QHashDummyValue__const_iterator_key").result, Int(hash.cbegin().key()));
    EXPECT_EQ(Call(walker, u"QHash_int_QHashDummyValue__const_iterator_operator_PLUS_PLUS").member, S_OK);
    EXPECT_TRUE(fromNode == std::next(hash.cbegin()));
    EXPECT_EQ(Call(walker, u"QHash_int_QHashDummyValue__const_iterator_operator_MINUS_MINUS").member, S_OK);
    EXPECT_TRUE(fromNode == hash.cbegin());
}

// Hash positions whose values are objects, pointers and numbers, and the int-to-pointer hash's insert,
// which reads the key and the value where its arguments point.
TEST_F(AssociativeMembers, HashValuesComeBackAsDeclared)
{
    QObject owner;
    QHash<QObject*, QString> names{{&owner, "owner"}};
    auto nameHash = W(Create_wrp_QHash_QObject___QString_, &names);
    auto at = W(Create_wrp_QHash_QObject___QString__const_iterator,
                Unbox<void>(Call(nameHash, u"QHash_QObject___QString__begin").result));
    EXPECT_EQ(*Unbox<QString>(Call(at, u"QHash_QObject___QString__const_iterator_value").result), "owner");

    QHash<const QObject*, int> counts{{&owner, 4}};
    QHash<const QObject*, int>::iterator first = counts.begin();
    auto counted = W(Create_wrp_QHash_QObject_const___int__iterator, &first);
    EXPECT_EQ(Call(counted, u"QHash_QObject_const___int__iterator_value").result.v.byref, &counts.begin().value());

    QHash<int, void*> pointers;
    auto pointerHash = MakeWrapper<Iwrp_QHash_int_void___>(Create_wrp_QHash_int_void___, &pointers, &manager);
    INT key = 8;
    void* value = &owner;
    IDispatch* inserted = nullptr;
    ASSERT_EQ(pointerHash->QHash_int_void____insert(&key, &value, &inserted), S_OK);
    EXPECT_EQ(pointers.value(8), &owner);
    EXPECT_EQ(pointerHash->QHash_int_void____insert(nullptr, &value, &inserted), E_POINTER);
    auto pointerAt = W(Create_wrp_QHash_int_void____iterator, manager.last<void>());
    EXPECT_EQ(Call(pointerAt, u"QHash_int_void____iterator_key").result, Int(8));
    EXPECT_EQ(Call(pointerAt, u"QHash_int_void____iterator_value").result.v.byref, &owner);
    inserted->Release();
}

// An int-keyed node answers same_key for its key given as the hash value, as such nodes did where these
// interfaces were declared; a string-keyed node compares the hash value and the key.
TEST_F(AssociativeMembers, NodesCompareKeys)
{
    QHash<int, QString> numbers{{12, "twelve"}};
    QHash<QString, void*> strings{{"k", nullptr}};
    void* intNode = NodeOf(numbers.begin());
    void* stringNode = NodeOf(strings.begin());
    auto intKeyed = W(Create_wrp_QHashNode_int_QString_, intNode);
    auto stringKeyed = W(Create_wrp_QHashNode_QString_void___, stringNode);
    const UINT stringHash = static_cast<QHashNode<QString, void*>*>(stringNode)->h;
    QString k("k"), other("x");
    FakeBox kBox(&k), otherBox(&other);
    auto Uint = [](UINT n) {
        Value value;
        value.v.vt = VT_UINT;
        value.v.uintVal = n;
        return value;
    };
    struct {
        IDispatch* node;
        const char16_t* member;
        UINT hash;
        Value key;
        LONG expected;
    } cases[] = {
        {intKeyed, u"QHashNode_int_QString__same_key", 12, Int(0), 1},
        {intKeyed, u"QHashNode_int_QString__same_key", 13, Int(12), 0},
        {stringKeyed, u"QHashNode_QString_void____same_key", stringHash, Dispatch(&kBox), 1},
        {stringKeyed, u"QHashNode_QString_void____same_key", stringHash, Dispatch(&otherBox), 0},
        {stringKeyed, u"QHashNode_QString_void____same_key", stringHash + 1, Dispatch(&kBox), 0},
    };
    for (auto& c : cases) {
        Answer answer = Call(c.node, c.member, {Uint(c.hash), c.key});
        EXPECT_EQ(answer.member, S_OK) << c.hash;
        EXPECT_EQ(answer.result, I4(c.expected)) << c.hash;
    }
}

// What a host gets for calls that Qt would answer by reading outside a container or through null.
TEST_F(AssociativeMembers, EdgeCasesGiveFailuresNotCrashes)
{
    QMap<int, int> emptyMap;
    QMap<QString, QVariant> emptyVariants;
    QMap<int, int>::iterator end = emptyMap.end(), null;
    QHash<QObject*, QString> noNames;
    QHash<QObject*, QString>::const_iterator hashEnd = noNames.constEnd();
    QSet<int> noInts;
    QSet<int>::const_iterator setEnd = noInts.constEnd();
    void* unset = nullptr;  // a back-inserter whose container pointer was never set
    QPoint point(1, 2);
    PlainDispatch plain;
    FakeBox nullBox(nullptr), pointBox(&point);
    struct {
        const char* what;
        Creator create;
        void* instance;
        const char16_t* member;
        IDispatch* object;  // the one object argument, when the member takes one
        HRESULT expected;
    } cases[] = {
        {"key at the end of a map", Create_wrp_QMap_int_int__iterator, &end, u"QMap_int_int__iterator_key", nullptr, DISP_E_BADINDEX},
        {"step on from the end", Create_wrp_QMap_int_int__iterator, &end, u"QMap_int_int__iterator_operator_PLUS_PLUS", nullptr, DISP_E_BADINDEX},
        {"value at a null position", Create_wrp_QMap_int_int__iterator, &null, u"QMap_int_int__iterator_value", nullptr, DISP_E_BADINDEX},
        {"step back from a null position", Create_wrp_QMap_int_int__const_iterator, &null, u"QMap_int_int__const_iterator_operator_MINUS_MINUS", nullptr, DISP_E_BADINDEX},
        {"value at the end of a hash", Create_wrp_QHash_QObject___QString__const_iterator, &hashEnd, u"QHash_QObject___QString__const_iterator_value", nullptr, DISP_E_BADINDEX},
        {"element at the end of a set", Create_wrp_QSet_int__const_iterator, &setEnd, u"QSet_int__const_iterator_operator_ASTERIX", nullptr, DISP_E_BADINDEX},
        {"key on a box over null", Create_wrp_QMap_int_int__iterator, nullptr, u"QMap_int_int__iterator_key", nullptr, E_POINTER},
        {"compare on a box over null", Create_wrp_QMap_int_int__iterator, nullptr, u"QMap_int_int__iterator_operator_EQUAL", &pointBox, E_POINTER},
        {"compare with nothing", Create_wrp_QMap_int_int__iterator, &end, u"QMap_int_int__iterator_operator_EQUAL", nullptr, E_INVALIDARG},
        {"compare with a stranger", Create_wrp_QMap_int_int__iterator, &end, u"QMap_int_int__iterator_operator_NOTEQUAL", &plain, E_INVALIDARG},
        {"compare with a box over null", Create_wrp_QMap_int_int__iterator, &end, u"QMap_int_int__iterator_operator_NOTEQUAL", &nullBox, E_POINTER},
        {"[] on a map box over null", Create_wrp_QMap_QString_QVariant_, nullptr, u"QMap_QString_QVariant__operator_INDEXING", &pointBox, E_POINTER},
        {"[] with a key box over null", Create_wrp_QMap_QString_QVariant_, &emptyVariants, u"QMap_QString_QVariant__operator_INDEXING", &nullBox, E_POINTER},
        {"append through an unset back-inserter", Create_wrp_std_back_insert_iterator_QVector_QPoint___, &unset, u"std_back_insert_iterator_QVector_QPoint____operator_ASSIGMENT", &pointBox, E_POINTER},
        {"what on a box over null", Create_wrp_std_logic_error, nullptr, u"std_logic_error_what", nullptr, E_POINTER},
        {"mutex of a locker box over null", Create_wrp_QMutexLocker, nullptr, u"QMutexLocker_mutex", nullptr, E_POINTER},
    };
    for (auto& c : cases) {
        auto wrapper = W(c.create, c.instance);
        const bool takesObject = c.object || std::string(c.what).find("nothing") != std::string::npos;
        Answer answer = takesObject ? Call(wrapper, c.member, {Dispatch(c.object)}) : Call(wrapper, c.member);
        EXPECT_EQ(answer.member, c.expected) << c.what;
    }
    EXPECT_TRUE(emptyMap.isEmpty());
    EXPECT_TRUE(emptyVariants.isEmpty());
    EXPECT_EQ(nullBox.refs(), 0);
    EXPECT_EQ(pointBox.refs(), 0);

    // A copy whose boxing fails is freed; the position has moved as Qt moves it.
    QMap<int, int> one{{1, 1}};
    QMap<int, int>::iterator first = one.begin();
    auto moving = W(Create_wrp_QMap_int_int__iterator, &first);
    manager.failure = E_OUTOFMEMORY;
    EXPECT_EQ(Call(moving, u"QMap_int_int__iterator_operator_PLUS_PLUS").member, E_OUTOFMEMORY);
    EXPECT_EQ(manager.freedAtOnce, 1);
    EXPECT_TRUE(first == one.end());
}

// Back-inserters append to their container as std::back_inserter does on a twin; ++ and * change nothing.
TEST_F(AssociativeMembers, BackInsertersAppendLikeTheTwin)
{
    QVector<QPoint> wrappedPoints, twinPoints, otherPoints;
    std::vector<QPointF> wrappedFloats, twinFloats;
    std::back_insert_iterator<QVector<QPoint>> intoPoints(otherPoints);
    std::back_insert_iterator<std::vector<QPointF>> intoFloats(wrappedFloats);
    auto points = W(Create_wrp_std_back_insert_iterator_QVector_QPoint___, &intoPoints);
    auto floats = W(Create_wrp_std_back_insert_iterator_std_vector_QPointF_std_allocator_QPointF_____, &intoFloats);
    FakeBox pointsBox(&wrappedPoints);
    ASSERT_EQ(Call(points, u"std_back_insert_iterator_QVector_QPoint____back_insert_iterator_QVector_QPoint____2",
                   {Dispatch(&pointsBox)})
                  .member,
              S_OK);
    auto twinInto = std::back_inserter(twinPoints);
    auto twinFloatsInto = std::back_inserter(twinFloats);
    for (QPoint p : {QPoint(1, 2), QPoint(-3, 4)}) {
        QPointF f(p.x() / 2.0, p.y());
        FakeBox pointBox(&p), floatBox(&f);
        Answer appended = Call(points, u"std_back_insert_iterator_QVector_QPoint____operator_ASSIGMENT", {Dispatch(&pointBox)});
        ASSERT_EQ(appended.member, S_OK);
        EXPECT_EQ(Call(points, u"std_back_insert_iterator_QVector_QPoint____operator_PLUS_PLUS", {Int(0)}).member, S_OK);
        EXPECT_EQ(Call(points, u"std_back_insert_iterator_QVector_QPoint____operator_ASTERIX").member, S_OK);
        *twinInto++ = p;
        ASSERT_EQ(Call(floats, u"std_back_insert_iterator_std_vector_QPointF_std_allocator_QPointF______operator_ASSIGMENT",
                       {Dispatch(&floatBox)})
                      .member,
                  S_OK);
        *twinFloatsInto++ = f;
    }
    EXPECT_EQ(wrappedPoints, twinPoints);
    EXPECT_TRUE(otherPoints.isEmpty());
    EXPECT_EQ(wrappedFloats, twinFloats);
    // A copy made from another back-inserter appends where that one does.
    FakeBox otherInto(&intoPoints);
    std::back_insert_iterator<QVector<QPoint>> copy(otherPoints);
    auto copied = W(Create_wrp_std_back_insert_iterator_QVector_QPoint___, &copy);
    EXPECT_EQ(Call(copied, u"std_back_insert_iterator_QVector_QPoint____back_insert_iterator_QVector_QPoint___",
                   {Dispatch(&otherInto)})
                  .member,
              S_OK);
    QPoint last(9, 9);
    FakeBox lastBox(&last);
    Call(copied, u"std_back_insert_iterator_QVector_QPoint____operator_ASSIGMENT", {Dispatch(&lastBox)});
    EXPECT_EQ(wrappedPoints.last(), last);
}

// Exceptions built, copied, read and destroyed in place as the twin is built directly; the empty iterator
// types answer without touching memory, but for the output-iterator tag's one byte.
TEST_F(AssociativeMembers, StandardLibraryTypesInPlace)
{
    alignas(std::length_error) unsigned char storage[sizeof(std::length_error)];
    alignas(std::length_error) unsigned char copyStorage[sizeof(std::length_error)];
    std::string message("too long");
    FakeBox messageBox(&message);
    auto error = W(Create_wrp_std_length_error, storage);
    auto asLogic = W(Create_wrp_std_logic_error, storage);
    ASSERT_EQ(Call(error, u"std_length_error_length_error", {Dispatch(&messageBox)}).member, S_OK);
    const std::length_error twin(message);
    Answer what = Call(asLogic, u"std_logic_error_what");
    ASSERT_EQ(what.member, S_OK);
    EXPECT_STREQ(static_cast<const char*>(what.result.v.byref), twin.what());
    FakeBox errorBox(storage);
    auto copy = W(Create_wrp_std_length_error, copyStorage);
    ASSERT_EQ(Call(copy, u"std_length_error_length_error_2", {Dispatch(&errorBox)}).member, S_OK);
    EXPECT_EQ(Call(error, u"std_length_error_DTOR_length_error").member, S_OK);  // the copy keeps its text
    EXPECT_STREQ(reinterpret_cast<std::length_error*>(copyStorage)->what(), twin.what());
    EXPECT_EQ(Call(W(Create_wrp_std_logic_error, copyStorage), u"std_logic_error_DTOR_logic_error").member, S_OK);

    std::bad_alloc allocTwin;
    alignas(std::bad_alloc) unsigned char allocStorage[sizeof(std::bad_alloc)];
    FakeBox allocBox(&allocTwin);
    auto alloc = W(Create_wrp_std_bad_alloc, allocStorage);
    EXPECT_EQ(Call(alloc, u"std_bad_alloc_bad_alloc_2", {Dispatch(&allocBox)}).member, S_OK);
    EXPECT_STREQ(reinterpret_cast<std::bad_alloc*>(allocStorage)->what(), allocTwin.what());
    EXPECT_EQ(Call(alloc, u"std_bad_alloc_DTOR_bad_alloc").member, S_OK);
    // This library's bad_alloc keeps no message: one built from a text, or from none, is the plain one.
    char allocText[] = "text";
    for (char* given : {allocText, static_cast<char*>(nullptr)}) {
        std::memset(allocStorage, 0xA5, sizeof allocStorage);
        EXPECT_EQ(Call(alloc, u"std_bad_alloc_bad_alloc", {ByRef(VT_UI1, given)}).member, S_OK);
        EXPECT_STREQ(reinterpret_cast<std::bad_alloc*>(allocStorage)->what(), allocTwin.what());
        EXPECT_EQ(Call(alloc, u"std_bad_alloc_DTOR_bad_alloc").member, S_OK);
    }
    EXPECT_STREQ(allocText, "text");

    unsigned char tag = 0xAB, outit = 0xCD, base = 0xEF;
    EXPECT_EQ(Call(W(Create_wrp_std_iterator_std_output_iterator_tag_void_void_void_void_, &tag),
                   u"std_iterator_std_output_iterator_tag_void_void_void_void__iterator_std_output_iterator_tag_void_void_void_void_")
                  .member,
              S_OK);
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(Call(W(Create_wrp_std__Outit, &outit), u"std__Outit__Outit").member, S_OK);
    EXPECT_EQ(outit, 0xCD);
    FakeBox baseBox(&base);
    Answer assigned = Call(W(Create_wrp_std__Iterator_base, &base), u"std__Iterator_base_operator_ASSIGMENT", {Dispatch(&baseBox)});
    EXPECT_EQ(assigned.member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"std::_Iterator_base");
    EXPECT_EQ(base, 0xEF);

    // A wide-string position is one pointer to a code unit; its dereference hands back that address.
    const USHORT text[] = {u'h', u'i', 0};
    const USHORT* at = text + 1;
    Answer unit = Call(W(Create_wrp_std__String_iterator_unsigned_short_std_char_traits_unsigned_short__std_allocator_unsigned_short___, &at),
                       u"std__String_iterator_unsigned_short_std_char_traits_unsigned_short__std_allocator_unsigned_short____operator_ASTERIX");
    ASSERT_EQ(unit.member, S_OK);
    EXPECT_EQ(unit.result.v.byref, at);
}

// Lockers, guards and the application object, against twins driven directly.
TEST_F(AssociativeMembers, GuardsAndLockersFollowTheirTwins)
{
    // The lockers live in storage of their own: their destructor members end them.
    QReadWriteLock lock;
    alignas(QWriteLocker) unsigned char writerStorage[sizeof(QWriteLocker)];
    auto writer = W(Create_wrp_QWriteLocker, new (writerStorage) QWriteLocker(&lock));
    Answer boxed = Call(writer, u"QWriteLocker_readWriteLock");
    EXPECT_EQ(Unbox<QReadWriteLock>(boxed.result), &lock);
    EXPECT_EQ(manager.calls.back().name, u"QReadWriteLock");
    EXPECT_FALSE(manager.calls.back().copy);
    struct {
        const char16_t* member;
        bool lockedAfter;
    } steps[] = {{u"QWriteLocker_unlock", false}, {u"QWriteLocker_unlock", false}, {u"QWriteLocker_relock", true},
                 {u"QWriteLocker_relock", true}, {u"QWriteLocker_DTOR_QWriteLocker", false}};
    for (auto& step : steps) {
        EXPECT_EQ(Call(writer, step.member).member, S_OK) << Text(step.member);
        const bool free = lock.tryLockForWrite();
        if (free)
            lock.unlock();
        EXPECT_EQ(!free, step.lockedAfter) << Text(step.member);
    }
    alignas(QReadLocker) unsigned char readerStorage[sizeof(QReadLocker)];
    (new (readerStorage) QReadLocker(&lock))->unlock();
    auto readerBox = W(Create_wrp_QReadLocker, readerStorage);
    EXPECT_EQ(Call(readerBox, u"QReadLocker_DTOR_QReadLocker").member, S_OK);  // holds nothing: does nothing
    EXPECT_TRUE(lock.tryLockForWrite());
    lock.unlock();

    QMutex mutex;
    QMutexLocker mutexLocker(&mutex);
    mutexLocker.unlock();
    EXPECT_EQ(Unbox<QMutex>(Call(W(Create_wrp_QMutexLocker, &mutexLocker), u"QMutexLocker_mutex").result), &mutex);

    // A QBoolBlocker is the guarded bool's address and the saved value.
    bool guarded = true;
    struct {
        bool* block;
        bool reset;
    } blocker = {&guarded, false};
    EXPECT_EQ(Call(W(Create_wrp_QBoolBlocker, &blocker), u"QBoolBlocker_DTOR_QBoolBlocker").member, S_OK);
    EXPECT_FALSE(guarded);

    QBasicTimer timer;
    EXPECT_EQ(Call(W(Create_wrp_QBasicTimer, &timer), u"QBasicTimer_DTOR_QBasicTimer").member, S_OK);

    QObject first, second;
    QPointer<QObject> guard(&first), other(&second);
    FakeBox otherBox(&other);
    Answer assigned = Call(W(Create_wrp_QPointer_QObject_, &guard), u"QPointer_QObject__operator_ASSIGMENT", {Dispatch(&otherBox)});
    ASSERT_EQ(assigned.member, S_OK);
    EXPECT_EQ(guard.data(), &second);
    EXPECT_EQ(Unbox<QPointer<QObject>>(assigned.result)->data(), &second);

    // A static member answers on a box over null: here there is no application object.
    Answer instance = Call(W(Create_wrp_QCoreApplication, nullptr), u"QCoreApplication_instance");
    ASSERT_EQ(instance.member, S_OK);
    EXPECT_EQ(Unbox<QCoreApplication>(instance.result), QCoreApplication::instance());
    EXPECT_EQ(manager.calls.back().name, u"QCoreApplication");
}

}  // namespace
