// Erasing from maps and hashes at a position the host hands over, and the settings-key maps with their
// positions, called through IDispatch as a host calls them: each call is made on a wrapped container and on
// a twin driven directly, and a second handle on the wrapped data shows whether a change detached it.
#include <QHash>
#include <QMap>
#include <QObject>
#include <QVariant>
#include <QtCore/private/qsettings_p.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "generated/wrappers_core.h"
#include "wrappers/members/differential.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"
#include "support/callable.h"

namespace test_member_keyed_erase {

using namespace dispatch_call;
using namespace differential;
using Creator = HRESULT (*)(void*, CStaticWrappersManager*, IDispatch**);
using KeyedBytes = QMap<QSettingsKey, QByteArray>;
using KeyedVariants = QMap<QSettingsKey, QVariant>;

QSettingsKey Key(const char* text) { return QSettingsKey(QString::fromLatin1(text), Qt::CaseSensitive); }

// A mutable position on the node that a const position stands on, taken without detaching the container
// (both kinds are that one node pointer).
template <class C>
typename C::iterator Mutable(typename C::const_iterator position)
{
    static_assert(sizeof(typename C::iterator) == sizeof position);
    typename C::iterator result;
    std::memcpy(static_cast<void*>(&result), &position, sizeof result);
    return result;
}

// Runs erase on a wrapped container `filled` with a null position, a position of another container with the
// same entries, the end, and the first entry while a second handle shares the data. The first two are
// refused and change neither container; the end comes back unchanged; the entry goes as on the twin, and the
// second handle keeps every entry.
template <class C>
void CheckErase(Creator create, const char16_t* erase, const C& filled)
{
    using It = typename C::iterator;
    const std::string what = Utf8(erase);
    RecordingManager manager;
    C wrapped = filled, foreign = filled, twin = filled;
    wrapped.detach();
    foreign.detach();
    auto container = Wrap(create, &wrapped, &manager);

    It null, other = foreign.begin(), end = wrapped.end();
    struct {
        const char* what;
        It* at;
    } refused[] = {{"null", &null}, {"of another container", &other}};
    for (auto& c : refused) {
        FakeBox box(c.at);
        EXPECT_EQ(Call(container, erase, {Dispatch(&box)}).member, DISP_E_BADINDEX) << what << ": " << c.what;
        EXPECT_TRUE(wrapped == filled) << what << ": " << c.what;
        EXPECT_TRUE(foreign == filled) << what << ": " << c.what;
    }
    FakeBox endBox(&end);
    Answer atEnd = Call(container, erase, {Dispatch(&endBox)});
    ASSERT_EQ(atEnd.member, S_OK) << what;
    EXPECT_TRUE(*Unbox<It>(atEnd.result) == wrapped.end()) << what;
    EXPECT_TRUE(wrapped == filled) << what;

    const C second = wrapped;
    It first = Mutable<C>(wrapped.constBegin());
    const auto key = first.key();
    FakeBox firstBox(&first);
    Answer erased = Call(container, erase, {Dispatch(&firstBox)});
    ASSERT_EQ(erased.member, S_OK) << what;
    twin.remove(key);
    EXPECT_TRUE(wrapped == twin) << what;
    EXPECT_TRUE(second == filled) << what;
    EXPECT_TRUE(*Unbox<It>(erased.result) == wrapped.begin()) << what;
}

TEST(KeyedErase, PositionsMustBeOfTheWrappedContainer)
{
    QObject a, b, c;
    QObject* pa = &a;
    QObject* pb = &b;
    CheckErase(Create_wrp_QMap_int_int_, u"QMap_int_int__erase", QMap<int, int>{{1, 10}, {2, 20}, {3, 30}});
    CheckErase(Create_wrp_QMap_QSettingsKey_QByteArray_, u"QMap_QSettingsKey_QByteArray__erase",
               KeyedBytes{{Key("a"), "1"}, {Key("b"), "2"}, {Key("c"), "3"}});
    CheckErase(Create_wrp_QMap_QSettingsKey_QVariant_, u"QMap_QSettingsKey_QVariant__erase",
               KeyedVariants{{Key("a"), 1}, {Key("b"), QString("two")}, {Key("c"), 3.5}});
    CheckErase(Create_wrp_QHash_QObject_const___int_, u"QHash_QObject_const___int__erase",
               QHash<const QObject*, int>{{&a, 1}, {&b, 2}, {&c, 3}});
    CheckErase(Create_wrp_QHash_QObject___QObject_____, u"QHash_QObject___QObject______erase",
               QHash<QObject*, QObject**>{{&a, &pa}, {&b, &pb}, {&c, nullptr}});
}

// A call whose boxed position result is replaced by the text of the key it stands on.
template <class It>
rk_test::Callable<Answer(IDispatch*)> KeyOfPosition(rk_test::Callable<Answer(IDispatch*)> call)
{
    return [call](IDispatch* wrapper) {
        Answer answer = call(wrapper);
        if (const It* at = Unbox<It>(answer.result)) {
            VariantClear(&answer.result.v);
            answer.result = Text(QString(at->key()));
        }
        return answer;
    };
}

// The calls a host makes to fill, query and walk a parsed settings map, beside the twin's.
TEST(SettingsKeyMaps, ParsedMapFollowsItsTwin)
{
    RecordingManager manager;
    KeyedVariants wrapped, twin;
    auto map = Wrap(Create_wrp_QMap_QSettingsKey_QVariant_, &wrapped, &manager);
    QSettingsKey a = Key("a"), b = Key("b"), bb = Key("bb"), c = Key("c"), z = Key("z");
    QVariant one(1), two(QString("two")), three(3.5);
    FakeBox aBox(&a), bBox(&b), bbBox(&bb), cBox(&c), zBox(&z), oneBox(&one), twoBox(&two), threeBox(&three);
    auto call = [](const char16_t* member, std::initializer_list<FakeBox*> boxes) {
        std::vector<FakeBox*> held(boxes);
        return [member, held](IDispatch* w) {
            if (held.size() == 2)
                return Call(w, member, {Dispatch(held[0]), Dispatch(held[1])});
            if (held.size() == 1)
                return Call(w, member, {Dispatch(held[0])});
            return Call(w, member);
        };
    };
    using It = KeyedVariants::iterator;
    using Cit = KeyedVariants::const_iterator;
    const std::vector<Row> rows = {
        {"isEmpty", call(u"QMap_QSettingsKey_QVariant__isEmpty", {}), [&] { return I4(twin.isEmpty()); }},
        {"insert b", KeyOfPosition<It>(call(u"QMap_QSettingsKey_QVariant__insert", {&bBox, &twoBox})),
         [&] { return Text(QString(twin.insert(b, two).key())); }},
        {"insert c", KeyOfPosition<It>(call(u"QMap_QSettingsKey_QVariant__insert", {&cBox, &threeBox})),
         [&] { return Text(QString(twin.insert(c, three).key())); }},
        {"insert a", KeyOfPosition<It>(call(u"QMap_QSettingsKey_QVariant__insert", {&aBox, &oneBox})),
         [&] { return Text(QString(twin.insert(a, one).key())); }},
        {"insert over b", KeyOfPosition<It>(call(u"QMap_QSettingsKey_QVariant__insert", {&bBox, &threeBox})),
         [&] { return Text(QString(twin.insert(b, three).key())); }},
        {"size", call(u"QMap_QSettingsKey_QVariant__size", {}), [&] { return Int(twin.size()); }},
        {"contains b", call(u"QMap_QSettingsKey_QVariant__contains", {&bBox}), [&] { return I4(twin.contains(b)); }},
        {"contains z", call(u"QMap_QSettingsKey_QVariant__contains", {&zBox}), [&] { return I4(twin.contains(z)); }},
        {"constFind c", KeyOfPosition<Cit>(call(u"QMap_QSettingsKey_QVariant__constFind", {&cBox})),
         [&] { return Text(QString(twin.constFind(c).key())); }},
        {"lowerBound bb", KeyOfPosition<Cit>(call(u"QMap_QSettingsKey_QVariant__lowerBound", {&bbBox})),
         [&] { return Text(QString(twin.lowerBound(bb).key())); }},
        {"lowerBound_2 b", KeyOfPosition<It>(call(u"QMap_QSettingsKey_QVariant__lowerBound_2", {&bBox})),
         [&] { return Text(QString(twin.lowerBound(b).key())); }},
        {"remove a", call(u"QMap_QSettingsKey_QVariant__remove", {&aBox}), [&] { return Int(twin.remove(a)); }},
        {"remove z", call(u"QMap_QSettingsKey_QVariant__remove", {&zBox}), [&] { return Int(twin.remove(z)); }},
    };
    Compare(map, rows, [&](const char* what) { EXPECT_EQ(wrapped, twin) << what; });

    // A walk from constBegin to constEnd through the wrapped position sees the twin's keys and values.
    auto position = Wrap(Create_wrp_QMap_QSettingsKey_QVariant__const_iterator,
                         Unbox<void>(Call(map, u"QMap_QSettingsKey_QVariant__constBegin").result), &manager);
    FakeBox end(Unbox<void>(Call(map, u"QMap_QSettingsKey_QVariant__constEnd").result));
    QStringList keys;
    QVariantList values;
    while (Call(position, u"QMap_QSettingsKey_QVariant__const_iterator_operator_NOTEQUAL", {Dispatch(&end)}).result ==
           I4(1)) {
        keys << *Unbox<QSettingsKey>(Call(position, u"QMap_QSettingsKey_QVariant__const_iterator_key").result);
        EXPECT_EQ(manager.calls.back().name, u"QSettingsKey");
        values << *Unbox<QVariant>(Call(position, u"QMap_QSettingsKey_QVariant__const_iterator_value").result);
        EXPECT_EQ(*Unbox<QVariant>(Call(position, u"QMap_QSettingsKey_QVariant__const_iterator_operator_ASTERIX").result),
                  values.last());
        ASSERT_EQ(Call(position, u"QMap_QSettingsKey_QVariant__const_iterator_operator_PLUS_PLUS").member, S_OK);
        ASSERT_LE(keys.size(), twin.size());
    }
    QStringList twinKeys;
    for (const QSettingsKey& key : twin.keys())
        twinKeys << key;
    EXPECT_EQ(keys, twinKeys);
    EXPECT_EQ(values, twin.values());
    // A reset position is null, and a position on no entry has no key or value.
    EXPECT_EQ(Call(position, u"QMap_QSettingsKey_QVariant__const_iterator_key").member, DISP_E_BADINDEX);
    EXPECT_EQ(Call(position, u"QMap_QSettingsKey_QVariant__const_iterator_operator_PLUS_PLUS").member, DISP_E_BADINDEX);
    EXPECT_EQ(Call(position, u"QMap_QSettingsKey_QVariant__const_iterator_const_iterator").member, S_OK);
    EXPECT_EQ(Call(position, u"QMap_QSettingsKey_QVariant__const_iterator_value").member, DISP_E_BADINDEX);

    It first = wrapped.begin(), last = std::prev(wrapped.end());
    FakeBox lastBox(&last);
    auto mutablePosition = Wrap(Create_wrp_QMap_QSettingsKey_QVariant__iterator, &first, &manager);
    EXPECT_EQ(*Unbox<QSettingsKey>(Call(mutablePosition, u"QMap_QSettingsKey_QVariant__iterator_key").result), twin.firstKey());
    EXPECT_EQ(Call(mutablePosition, u"QMap_QSettingsKey_QVariant__iterator_operator_EQUAL", {Dispatch(&lastBox)}).result, I4(0));
    EXPECT_EQ(Call(mutablePosition, u"QMap_QSettingsKey_QVariant__iterator_operator_NOTEQUAL", {Dispatch(&lastBox)}).result,
              I4(1));
}

// The unparsed settings map: [] adds an absent key, and positions walk back from the end and reset.
TEST(SettingsKeyMaps, UnparsedMapFollowsItsTwin)
{
    RecordingManager manager;
    KeyedBytes wrapped{{Key("x"), "1"}, {Key("y"), "2"}};
    KeyedBytes twin = wrapped;
    wrapped.detach();
    auto map = Wrap(Create_wrp_QMap_QSettingsKey_QByteArray_, &wrapped, &manager);
    QSettingsKey present = Key("y"), absent = Key("w");
    FakeBox presentBox(&present), absentBox(&absent);
    const std::vector<Row> rows = {
        {"[] of a present key", Boxed<QByteArray>([&](IDispatch* w) {
             return Call(w, u"QMap_QSettingsKey_QByteArray__operator_INDEXING", {Dispatch(&presentBox)});
         }),
         [&] { return Text(twin[present]); }},
        {"[] of an absent key adds it", Boxed<QByteArray>([&](IDispatch* w) {
             return Call(w, u"QMap_QSettingsKey_QByteArray__operator_INDEXING", {Dispatch(&absentBox)});
         }),
         [&] { return Text(twin[absent]); }},
        {"isEmpty", [](IDispatch* w) { return Call(w, u"QMap_QSettingsKey_QByteArray__isEmpty"); },
         [&] { return I4(twin.isEmpty()); }},
        {"upperBound", KeyOfPosition<KeyedBytes::iterator>([&](IDispatch* w) {
             return Call(w, u"QMap_QSettingsKey_QByteArray__upperBound", {Dispatch(&absentBox)});
         }),
         [&] { return Text(QString(twin.upperBound(absent).key())); }},
    };
    Compare(map, rows, [&](const char* what) { EXPECT_EQ(wrapped, twin) << what; });

    // Back from the end through a mutable position, and forward through a const one.
    KeyedBytes::iterator at = wrapped.end();
    auto back = Wrap(Create_wrp_QMap_QSettingsKey_QByteArray__iterator, &at, &manager);
    QStringList keys;
    QList<QByteArray> values;
    for (int n = 0; n < twin.size(); ++n) {
        ASSERT_EQ(Call(back, u"QMap_QSettingsKey_QByteArray__iterator_operator_MINUS_MINUS").member, S_OK);
        keys.prepend(*Unbox<QSettingsKey>(Call(back, u"QMap_QSettingsKey_QByteArray__iterator_key").result));
        values.prepend(*Unbox<QByteArray>(Call(back, u"QMap_QSettingsKey_QByteArray__iterator_value").result));
    }
    EXPECT_TRUE(at == wrapped.begin());
    EXPECT_EQ(values, twin.values());
    KeyedBytes::const_iterator forward = wrapped.constBegin(), end = wrapped.constEnd();
    FakeBox endBox(&end);
    auto ahead = Wrap(Create_wrp_QMap_QSettingsKey_QByteArray__const_iterator, &forward, &manager);
    QStringList forwardKeys;
    while (Call(ahead, u"QMap_QSettingsKey_QByteArray__const_iterator_operator_NOTEQUAL", {Dispatch(&endBox)}).result == I4(1)) {
        forwardKeys << *Unbox<QSettingsKey>(Call(ahead, u"QMap_QSettingsKey_QByteArray__const_iterator_key").result);
        EXPECT_EQ(*Unbox<QByteArray>(Call(ahead, u"QMap_QSettingsKey_QByteArray__const_iterator_value").result),
                  twin.value(QSettingsKey(forwardKeys.last(), Qt::CaseSensitive)));
        ASSERT_EQ(Call(ahead, u"QMap_QSettingsKey_QByteArray__const_iterator_operator_PLUS_PLUS").member, S_OK);
        ASSERT_LE(forwardKeys.size(), twin.size());
    }
    EXPECT_EQ(forwardKeys, keys);
    KeyedBytes::iterator other = std::next(wrapped.begin());
    FakeBox otherBox(&other);
    EXPECT_EQ(Call(back, u"QMap_QSettingsKey_QByteArray__iterator_operator_EQUAL", {Dispatch(&otherBox)}).result, I4(0));
    auto reset = Wrap(Create_wrp_QMap_QSettingsKey_QByteArray__iterator, &other, &manager);
    EXPECT_EQ(Call(back, u"QMap_QSettingsKey_QByteArray__iterator_iterator").member, S_OK);
    EXPECT_EQ(Call(reset, u"QMap_QSettingsKey_QByteArray__iterator_iterator").member, S_OK);
    EXPECT_EQ(Call(back, u"QMap_QSettingsKey_QByteArray__iterator_operator_EQUAL", {Dispatch(&otherBox)}).result, I4(1));
    EXPECT_EQ(Call(back, u"QMap_QSettingsKey_QByteArray__iterator_key").member, DISP_E_BADINDEX);
    EXPECT_EQ(Call(back, u"QMap_QSettingsKey_QByteArray__iterator_operator_MINUS_MINUS").member, DISP_E_BADINDEX);
}

// A settings key here holds one string: the key as given is the key as compared. Its destructor releases
// that string in place.
TEST(SettingsKeyMaps, KeyAnswersItsOwnText)
{
    RecordingManager manager;
    alignas(QSettingsKey) unsigned char storage[sizeof(QSettingsKey)];
    auto* key = new (storage) QSettingsKey(QString("Group/Mixed Case key, long enough for the heap"), Qt::CaseSensitive);
    auto wrapped = Wrap(Create_wrp_QSettingsKey, storage, &manager);
    Answer original = Call(wrapped, u"QSettingsKey_originalCaseKey");
    ASSERT_EQ(original.member, S_OK);
    EXPECT_EQ(*Unbox<QString>(original.result), key->originalCaseKey());
    EXPECT_EQ(*Unbox<QString>(original.result), "Group/Mixed Case key, long enough for the heap");
    EXPECT_EQ(manager.calls.back().name, u"QString");
    EXPECT_EQ(Call(wrapped, u"QSettingsKey_DTOR_QSettingsKey").member, S_OK);
    EXPECT_EQ(Call(Wrap(Create_wrp_QSettingsKey, nullptr, &manager), u"QSettingsKey_originalCaseKey").member, E_POINTER);
}

// Random sequences of the map members a host fills and empties a map with, each step made on the wrapped
// map and on a reference map driven directly; now and then a second handle takes the wrapped data, and it
// must keep what it took while the wrapped map goes on changing.
TEST(KeyedErase, RandomSequencesMatchTheReference)
{
    RecordingManager manager;
    QMap<int, int> wrapped, reference;
    auto map = Wrap(Create_wrp_QMap_int_int_, &wrapped, &manager);
    std::mt19937 random(19);
    QMap<int, int> second, secondWas;
    for (int step = 0; step < 300; ++step) {
        INT key = int(random() % 12), value = int(random() % 100);
        std::string what = "step " + std::to_string(step);
        switch (random() % 6) {
        case 0:
            ASSERT_EQ(Call(map, u"QMap_int_int__insert", {ByRef(VT_INT, &key), ByRef(VT_INT, &value)}).member, S_OK);
            reference.insert(key, value);
            break;
        case 1:
            ASSERT_EQ(Call(map, u"QMap_int_int__insertMulti", {ByRef(VT_INT, &key), ByRef(VT_INT, &value)}).member, S_OK);
            reference.insertMulti(key, value);
            break;
        case 2:
            EXPECT_EQ(Call(map, u"QMap_int_int__operator_INDEXING", {ByRef(VT_INT, &key)}).result, Int(reference[key]))
                << what;
            break;
        case 3: {
            // Erase at the n-th entry, counted on a const walk so that the position comes from shared data.
            const int n = wrapped.isEmpty() ? 0 : int(random() % (wrapped.size() + 1));
            QMap<int, int>::iterator at = Mutable<QMap<int, int>>(std::next(wrapped.constBegin(), n));
            FakeBox box(&at);
            ASSERT_EQ(Call(map, u"QMap_int_int__erase", {Dispatch(&box)}).member, S_OK) << what;
            if (n < reference.size())
                reference.erase(std::next(reference.begin(), n));
            break;
        }
        case 4:
            EXPECT_EQ(Call(map, u"QMap_int_int__value", {ByRef(VT_INT, &key), ByRef(VT_INT, &value)}).result,
                      Int(reference.value(key, value)))
                << what;
            break;
        default:
            second = wrapped;
            secondWas = reference;
            break;
        }
        ASSERT_EQ(wrapped, reference) << what;
        ASSERT_EQ(second, secondWas) << what;
    }
}

}  // namespace
