// Vectors, lists, string lists, their iterators and the small containers, called by name through IDispatch
// as a host calls them. Each differential table makes the same calls on a wrapped container and directly on
// a twin, and compares every answer and both states after every step; the edge tables cover what a host can
// get wrong: boxes over nothing, bad object arguments, indexes and positions outside the container, and
// results that cannot be boxed.
#include <QDebug>
#include <QList>
#include <QMutableListIterator>
#include <QPoint>
#include <QPointF>
#include <QRegExp>
#include <QStack>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>
#include <QVector>

#include <map>
#include <string>
#include <vector>

#include "generated/wrappers_core.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"
#include "support/callable.h"

namespace test_member_sequences {

using namespace dispatch_call;
using Create = HRESULT (*)(void*, CStaticWrappersManager*, IDispatch**);

template <class T>
std::string Debug(const T& value)
{
    // A QDebug over a QString writes into it, and the temporary is destroyed at the end of this
    // statement, so text is complete when it is read below. nospace keeps QDebug from adding
    // separators, so both sides of a comparison render identically.
    QString text;
    QDebug(&text).nospace() << value;
    return text.toStdString();
}

// Boxing names and member names are UTF-16; they are turned into UTF-8 only for messages and for
// the text compared in the tables.
std::string Utf8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }

// What the host sees of a boxed copy: its boxing name and its contents.
using Printer = std::string (*)(void*);
// Reads the boxed object as a T. The printer must be chosen by the same name the box was made
// with, which is what Shown does.
template <class T>
std::string PrintAs(void* object)
{
    return Debug(*static_cast<T*>(object));
}
// Because an iterator box prints as its element, the twin side of a table writes the iterator name
// followed by the dereferenced element, as the begin_2 and constBegin steps do.
template <class I>
std::string PrintElementAt(void* object)  // an iterator shows the element it stands on
{
    return Debug(**static_cast<I*>(object));
}
// Keyed by the boxing name the manager records. A name missing here makes Shown answer
// "unprintable …", so a table step whose result boxes an unlisted type cannot match. The stack
// entry prints through its QVector base, and the twin casts to the same base so both texts agree.
const std::map<std::u16string, Printer> printers = {
    {u"QPoint", &PrintAs<QPoint>},
    {u"QPointF", &PrintAs<QPointF>},
    {u"QVector<QPoint>", &PrintAs<QVector<QPoint>>},
    {u"QVector<QPointF>", &PrintAs<QVector<QPointF>>},
    {u"QList<QPoint>", &PrintAs<QList<QPoint>>},
    {u"QList<QPointF>", &PrintAs<QList<QPointF>>},
    {u"QString", &PrintAs<QString>},
    {u"QStringList", &PrintAs<QStringList>},
    {u"QList<QString>", &PrintAs<QList<QString>>},
    {u"QList<QString>::iterator", &PrintElementAt<QList<QString>::iterator>},
    {u"QList<QString>::const_iterator", &PrintElementAt<QList<QString>::const_iterator>},
    {u"QByteArray", &PrintAs<QByteArray>},
    {u"QList<QByteArray>", &PrintAs<QList<QByteArray>>},
    {u"QVariant", &PrintAs<QVariant>},
    {u"QList<QVariant>", &PrintAs<QList<QVariant>>},
    {u"QList<int>", &PrintAs<QList<int>>},
    {u"QSet<int>", &PrintAs<QSet<int>>},
    {u"QStack<QList<int> >", &PrintAs<QVector<QList<int>>>},
};

// Every expected answer is reduced to the text VariantText gives, so wrapper results and twin
// results are compared as strings.
std::string Text(const Value& value) { return VariantText(value.v); }
// The text of an empty Value, which is what members with no result are expected to give.
std::string Nothing() { return Text(Value()); }
std::string Number(int number) { return Text(Int(number)); }
// A boolean is expected in the form an I4 of 0 or 1 takes, so a wrapper's true or false must show
// as that text to match.
std::string Flag(bool flag) { return Text(I4(flag ? 1 : 0)); }
// Produces the same "name contents" form that Shown gives for a boxed result, so a twin answer and
// a wrapper answer compare equal only when both the boxing name and the printed contents agree.
template <class T>
std::string Boxed(const char16_t* name, const T& value)
{
    return Utf8(name) + " " + Debug(value);
}

// One call through IDispatch, with the member's HRESULT and its result as the host sees them.
Answer CallWith(IDispatch* object, const std::u16string& name, const std::vector<Value>& a)
{
    // Chooses the Call overload by argument count. Any count above two goes through the
    // three-argument branch; the tables here pass at most three.
    switch (a.size()) {
    case 0: return Call(object, name.c_str());
    case 1: return Call(object, name.c_str(), {a[0]});
    case 2: return Call(object, name.c_str(), {a[0], a[1]});
    default: return Call(object, name.c_str(), {a[0], a[1], a[2]});
    }
}

// Turns an Answer into the text a twin step is compared with: a failing HRESULT as "failed " and
// its number, a plain result as its variant text, and a boxed result as its boxing name and
// contents.
std::string Shown(const Answer& answer, const RecordingManager& manager)
{
    if (answer.member != S_OK)
        return "failed " + std::to_string(answer.member);
    // Only IDispatch results are boxes; numbers, flags, byref addresses and empty results are
    // shown directly by their variant text.
    if (answer.result.v.vt != VT_DISPATCH)
        return Text(answer.result);
    // The box is identified by the most recent call the manager recorded. Shown must therefore run
    // right after the call that produced the answer, before any other call boxes something.
    const BoxCall& box = manager.calls.back();
    auto printer = printers.find(box.name);
    if (printer == printers.end())
        return "unprintable " + Utf8(box.name);
    // Unbox<void> yields the boxed object's address, and the printer casts it back to the type its
    // name stands for.
    return Utf8(box.name) + " " + printer->second(Unbox<void>(answer.result));
}

// One step of a differential table: a member and its arguments, and the same operation on the twin giving
// what the host should see.
template <class C>
struct Step {
    // The member name as the host passes it to IDispatch, including any _2 style suffix that
    // selects an overload.
    std::u16string member;
    // Passed in order through CallWith, so at most three of them reach the member.
    std::vector<Value> arguments;
    // Performs the same operation on the twin and returns the text the host should see. It may
    // change the twin, and it runs before the states are compared.
    rk_test::Callable<std::string(C&)> twin;
};

// Runs the steps in order on the wrapper and on the twin; `state` shows an object's state, compared after
// every step.
template <class C>
void RunSteps(RecordingManager& manager, IDispatch* wrapper, C& wrapped, C& twin, const std::vector<Step<C>>& steps,
              const rk_test::Callable<std::string(const C&)>& state)
{
    // Steps share one wrapped object and one twin, so each step sees what the earlier steps left
    // behind. A divergence therefore shows up at the first step that causes it.
    for (const Step<C>& step : steps) {
        // Labels any failed expectation with the member of the step that produced it.
        SCOPED_TRACE(Utf8(step.member));
        Answer answer = CallWith(wrapper, step.member, step.arguments);
        // Both arguments are evaluated before the comparison, so the twin has been changed by the
        // time the states are compared on the next line.
        EXPECT_EQ(Shown(answer, manager), step.twin(twin));
        // Comparing state after every step catches a member that returns the right answer but
        // changes the object differently.
        EXPECT_EQ(state(wrapped), state(twin));
    }
}

// The default state function: the container's QDebug text.
template <class C>
std::string Contents(const C& container)
{
    return Debug(container);
}

// Each test gets a fresh RecordingManager, so checks of manager.calls or of freed counts only see
// that test's own calls.
class Sequences : public ::testing::Test {
protected:
    RecordingManager manager;
};

// The point vectors share one interface under two class identifiers.
template <class P>
struct PointVector;
template <>
struct PointVector<QPoint> {
    // Builds the wrapper for this element type. The table calls members by the prefix below; the
    // element, vector and list names are the boxing names expected for results of those kinds.
    static constexpr Create create = &Create_wrp_QVector_QPoint_;
    static constexpr const char16_t* prefix = u"QVector_QPoint__";
    static constexpr const char16_t* element = u"QPoint";
    static constexpr const char16_t* vector = u"QVector<QPoint>";
    static constexpr const char16_t* list = u"QList<QPoint>";
};
template <>
struct PointVector<QPointF> {
    // Same roles as for QPoint: the create function, the member prefix and the three boxing names,
    // here for QPointF.
    static constexpr Create create = &Create_wrp_QVector_QPointF_;
    static constexpr const char16_t* prefix = u"QVector_QPointF__";
    static constexpr const char16_t* element = u"QPointF";
    static constexpr const char16_t* vector = u"QVector<QPointF>";
    static constexpr const char16_t* list = u"QList<QPointF>";
};

// Carries no members of its own; it exists so the same table runs once per point type.
template <class P>
class PointVectors : public Sequences {};
using PointTypes = ::testing::Types<QPoint, QPointF>;
// Runs MatchTheTwin once with QPoint and once with QPointF.
TYPED_TEST_SUITE(PointVectors, PointTypes);

TYPED_TEST(PointVectors, MatchTheTwin)
{
    using P = TypeParam;
    using V = QVector<P>;
    using K = PointVector<P>;
    // twin starts as a copy that shares data with wrapped.
    V wrapped{P(1, 2), P(3, 4), P(1, 2)}, twin = wrapped;
    // After the detach each vector holds its own data with a single reference, so the wrapper's
    // changes never reach the twin. Both vectors also report isDetached as true, which the
    // isDetached step relies on.
    wrapped.detach();
    // one equals elements 0 and 2 of the starting vector, while nine appears in none of them, so
    // the contains, count and indexOf steps give both found and not-found answers.
    P one(1, 2), nine(9, 9);
    V other{P(5, 6)};
    QList<P> list{P(7, 8)};
    // Each FakeBox stands over a local object, so a member receives that object as its argument.
    FakeBox oneBox(&one), nineBox(&nine), otherBox(&other), listBox(&list);
    // Builds a full member name from the point type's prefix, for example the prefix followed by
    // "size".
    auto m = [](const char16_t* suffix) { return std::u16string(K::prefix) + suffix; };
    auto element = [](const P& p) { return Boxed(K::element, p); };
    auto vector = [](const V& v) { return Boxed(K::vector, v); };
    // Starting from {(1,2),(3,4),(1,2)}: value_2(7) and value_2(-1) fall outside and give a
    // default point. indexOf(one,-2) starts at 3-2=1 and finds 2, and lastIndexOf(one,-1) starts
    // at 2 and finds 2. setSharable with I4(2) stands for true. mid(2,-1) runs to the end. fill
    // with -1 keeps the size, while fill with 3 resizes the vector to three elements.
    std::vector<Step<V>> steps = {
        {m(u"size"), {}, [](V& v) { return Number(v.size()); }},
        {m(u"count"), {}, [](V& v) { return Number(v.count()); }},
        {m(u"isEmpty"), {}, [](V& v) { return Flag(v.isEmpty()); }},
        {m(u"empty"), {}, [](V& v) { return Flag(v.empty()); }},
        {m(u"at"), {Int(1)}, [&](V& v) { return element(v.at(1)); }},
        {m(u"operator_INDEXING"), {Int(2)}, [&](V& v) { return element(v[2]); }},
        {m(u"operator_INDEXING_2"), {Int(0)}, [&](V& v) { return element(v[0]); }},
        {m(u"value_2"), {Int(7)}, [&](V& v) { return element(v.value(7)); }},
        {m(u"value_2"), {Int(-1)}, [&](V& v) { return element(v.value(-1)); }},
        {m(u"value"), {Int(7), Dispatch(&nineBox)}, [&](V& v) { return element(v.value(7, nine)); }},
        {m(u"first"), {}, [&](V& v) { return element(v.first()); }},
        {m(u"front_2"), {}, [&](V& v) { return element(v.front()); }},
        {m(u"last_2"), {}, [&](V& v) { return element(v.last()); }},
        {m(u"back"), {}, [&](V& v) { return element(v.back()); }},
        {m(u"contains"), {Dispatch(&nineBox)}, [&](V& v) { return Flag(v.contains(nine)); }},
        {m(u"count_2"), {Dispatch(&oneBox)}, [&](V& v) { return Number(v.count(one)); }},
        {m(u"indexOf"), {Dispatch(&oneBox), Int(1)}, [&](V& v) { return Number(v.indexOf(one, 1)); }},
        {m(u"indexOf"), {Dispatch(&oneBox), Int(-2)}, [&](V& v) { return Number(v.indexOf(one, -2)); }},
        {m(u"lastIndexOf"), {Dispatch(&oneBox), Int(-1)}, [&](V& v) { return Number(v.lastIndexOf(one, -1)); }},
        {m(u"append"), {Dispatch(&nineBox)}, [&](V& v) { return v.append(nine), Nothing(); }},
        {m(u"prepend"), {Dispatch(&nineBox)}, [&](V& v) { return v.prepend(nine), Nothing(); }},
        {m(u"push_back"), {Dispatch(&oneBox)}, [&](V& v) { return v.push_back(one), Nothing(); }},
        {m(u"push_front"), {Dispatch(&oneBox)}, [&](V& v) { return v.push_front(one), Nothing(); }},
        {m(u"insert"), {Int(1), Int(2), Dispatch(&nineBox)}, [&](V& v) { return v.insert(1, 2, nine), Nothing(); }},
        {m(u"insert_2"), {Int(0), Dispatch(&oneBox)}, [&](V& v) { return v.insert(0, one), Nothing(); }},
        {m(u"remove"), {Int(1), Int(2)}, [](V& v) { return v.remove(1, 2), Nothing(); }},
        {m(u"remove_2"), {Int(0)}, [](V& v) { return v.remove(0), Nothing(); }},
        {m(u"replace"), {Int(0), Dispatch(&nineBox)}, [&](V& v) { return v.replace(0, nine), Nothing(); }},
        {m(u"pop_back"), {}, [](V& v) { return v.pop_back(), Nothing(); }},
        {m(u"pop_front"), {}, [](V& v) { return v.pop_front(), Nothing(); }},
        {m(u"mid"), {Int(1), Int(2)}, [&](V& v) { return vector(v.mid(1, 2)); }},
        {m(u"mid"), {Int(2), Int(-1)}, [&](V& v) { return vector(v.mid(2, -1)); }},
        {m(u"toList"), {}, [](V& v) { return Boxed(K::list, v.toList()); }},
        {m(u"fromList"), {Dispatch(&listBox)}, [&](V&) { return vector(V::fromList(list)); }},
        {m(u"operator_EQUAL"), {Dispatch(&otherBox)}, [&](V& v) { return Flag(v == other); }},
        {m(u"operator_NOTEQUAL"), {Dispatch(&otherBox)}, [&](V& v) { return Flag(v != other); }},
        {m(u"operator_PLUS"), {Dispatch(&otherBox)}, [&](V& v) { return vector(v + other); }},
        {m(u"operator_PLUS_ASSIGMENT"), {Dispatch(&nineBox)}, [&](V& v) { return vector(v += nine); }},
        {m(u"operator_PLUS_ASSIGMENT_2"), {Dispatch(&otherBox)}, [&](V& v) { return vector(v += other); }},
        {m(u"operator_LESS_LESS"), {Dispatch(&oneBox)}, [&](V& v) { return vector(v << one); }},
        {m(u"operator_LESS_LESS_2"), {Dispatch(&otherBox)}, [&](V& v) { return vector(v << other); }},
        {m(u"fill"), {Dispatch(&oneBox), Int(-1)}, [&](V& v) { return vector(v.fill(one, -1)); }},
        {m(u"fill"), {Dispatch(&nineBox), Int(3)}, [&](V& v) { return vector(v.fill(nine, 3)); }},
        {m(u"resize"), {Int(5)}, [](V& v) { return v.resize(5), Nothing(); }},
        {m(u"reserve"), {Int(20)}, [](V& v) { return v.reserve(20), Nothing(); }},
        {m(u"capacity"), {}, [](V& v) { return Number(v.capacity()); }},
        {m(u"squeeze"), {}, [](V& v) { return v.squeeze(), Nothing(); }},
        {m(u"capacity"), {}, [](V& v) { return Number(v.capacity()); }},
        {m(u"isDetached"), {}, [](V& v) { return Flag(v.isDetached()); }},
        {m(u"setSharable"), {I4(0)}, [](V& v) { return v.setSharable(false), Nothing(); }},
        {m(u"setSharable"), {I4(2)}, [](V& v) { return v.setSharable(true), Nothing(); }},
        {m(u"detach"), {}, [](V& v) { return v.detach(), Nothing(); }},
        {m(u"operator_ASSIGMENT"), {Dispatch(&otherBox)}, [&](V& v) { return vector(v = other); }},
        // Qt 4 cleared a vector by giving it the shared empty data: no capacity is kept.
        {m(u"clear"), {}, [](V& v) { return v = V(), Nothing(); }},
        {m(u"capacity"), {}, [](V&) { return Number(0); }},
    };
    // The wrapper works on wrapped itself, which is why state(wrapped) shows each member's effect.
    auto wrapper = Wrap(K::create, &wrapped, &this->manager);
    // Contents<V> compares the vectors' QDebug text after every step.
    RunSteps<V>(this->manager, wrapper, wrapped, twin, steps, &Contents<V>);
}

// Runs two tables: one for a list of strings and one for a list of ints whose arguments are passed
// by reference.
TEST_F(Sequences, ListsMatchTheTwin)
{
    using L = QList<QString>;
    // Four elements with "a" twice, so removeAll has more than one match to remove.
    L wrapped{"a", "b", "a", "c"}, twin = wrapped;
    // Detached for the same reason as the point vectors: the wrapper's changes must not reach the
    // twin.
    wrapped.detach();
    QString a("a"), z("z");
    L other{"x", "y"};
    FakeBox aBox(&a), zBox(&z), otherBox(&other);
    // The expected text of a single boxed string.
    auto s = [](const QString& text) { return Boxed(u"QString", text); };
    // The expected text of a boxed string list.
    auto l = [](const L& list) { return Boxed(u"QList<QString>", list); };
    // Traced from {"a","b","a","c"}: value(4) gives an empty string. Appending and prepending z
    // give {"z","a","b","a","c","z"}. removeAll(a) answers 2, leaving {"z","b","c","z"}, and
    // removeFirst leaves {"b","c","z"}. The += steps then add x, y and a. begin_2 boxes an
    // iterator, shown as the element it stands on.
    std::vector<Step<L>> steps = {
        {u"QList_QString__size", {}, [](L& v) { return Number(v.size()); }},
        {u"QList_QString__at", {Int(1)}, [&](L& v) { return s(v.at(1)); }},
        {u"QList_QString__operator_INDEXING", {Int(3)}, [&](L& v) { return s(v[3]); }},
        {u"QList_QString__value", {Int(4)}, [&](L& v) { return s(v.value(4)); }},
        {u"QList_QString__value", {Int(-1)}, [&](L& v) { return s(v.value(-1)); }},
        {u"QList_QString__first", {}, [&](L& v) { return s(v.first()); }},
        {u"QList_QString__last", {}, [&](L& v) { return s(v.last()); }},
        {u"QList_QString__append", {Dispatch(&zBox)}, [&](L& v) { return v.append(z), Nothing(); }},
        {u"QList_QString__prepend", {Dispatch(&zBox)}, [&](L& v) { return v.prepend(z), Nothing(); }},
        {u"QList_QString__removeAll", {Dispatch(&aBox)}, [&](L& v) { return Number(v.removeAll(a)); }},
        {u"QList_QString__removeFirst", {}, [](L& v) { return v.removeFirst(), Nothing(); }},
        {u"QList_QString__operator_PLUS_ASSIGMENT", {Dispatch(&otherBox)}, [&](L& v) { return l(v += other); }},
        {u"QList_QString__operator_PLUS_ASSIGMENT_2", {Dispatch(&aBox)}, [&](L& v) { return l(v += a); }},
        {u"QList_QString__operator_EQUAL", {Dispatch(&otherBox)}, [&](L& v) { return Flag(v == other); }},
        {u"QList_QString__isEmpty", {}, [](L& v) { return Flag(v.isEmpty()); }},
        {u"QList_QString__count", {}, [](L& v) { return Number(v.count()); }},
        {u"QList_QString__begin_2", {}, [&](L& v) { return Boxed(u"QList<QString>::iterator", *v.begin()); }},
        {u"QList_QString__constBegin", {}, [&](L& v) {
             // A const iterator box prints its element just as the mutable iterator does.
             return Boxed(u"QList<QString>::const_iterator", *v.constBegin());
         }},
        {u"QList_QString__setSharable", {I4(0)}, [](L& v) { return v.setSharable(false), Nothing(); }},
        {u"QList_QString__setSharable", {I4(1)}, [](L& v) { return v.setSharable(true), Nothing(); }},
        {u"QList_QString__operator_ASSIGMENT", {Dispatch(&otherBox)}, [&](L& v) { return l(v = other); }},
        {u"QList_QString__clear", {}, [](L& v) { return v.clear(), Nothing(); }},
        {u"QList_QString__empty", {}, [](L& v) { return Flag(v.empty()); }},
    };
    // Wraps the string list; its table uses the member names of the QList_QString_ wrapper.
    auto wrapper = Wrap(Create_wrp_QList_QString_, &wrapped, &manager);
    // Compares the two string lists after every step.
    RunSteps<L>(manager, wrapper, wrapped, twin, steps, &Contents<L>);

    using N = QList<int>;
    // Same shape as above: a shared copy, then a detach so the two lists are independent.
    N numbers{7, 8, 7}, numbersTwin = numbers;
    numbers.detach();
    // Int arguments are passed as a byref VT_INT over this variable rather than as a FakeBox.
    INT seven = 7;
    // From {7,8,7}: at(1) is 8 and contains(7) is true. << 7 gives {7,8,7,7}, and toSet gives
    // {7,8}. takeAt(0) answers 7, leaving {8,7,7}. removeAll(7) then answers 2, and size answers
    // 1.
    std::vector<Step<N>> numberSteps = {
        {u"QList_int__at", {Int(1)}, [](N& v) { return Number(v.at(1)); }},
        {u"QList_int__contains", {ByRef(VT_INT, &seven)}, [](N& v) { return Flag(v.contains(7)); }},
        {u"QList_int__operator_LESS_LESS", {ByRef(VT_INT, &seven)}, [](N& v) { return Boxed(u"QList<int>", v << 7); }},
        {u"QList_int__toSet", {}, [](N& v) { return Boxed(u"QSet<int>", QSet<int>(v.begin(), v.end())); }},
        {u"QList_int__takeAt", {Int(0)}, [](N& v) { return Number(v.takeAt(0)); }},
        {u"QList_int__removeAll", {ByRef(VT_INT, &seven)}, [](N& v) { return Number(v.removeAll(7)); }},
        {u"QList_int__size", {}, [](N& v) { return Number(v.size()); }},
    };
    // The same manager as the first table. Shown reads only the latest recorded box, so records
    // from earlier calls do not interfere.
    auto numberWrapper = Wrap(Create_wrp_QList_int_, &numbers, &manager);
    // Compares the two int lists after every step.
    RunSteps<N>(manager, numberWrapper, numbers, numbersTwin, numberSteps, &Contents<N>);
}

TEST_F(Sequences, StringListsMatchTheTwin)
{
    // Detached for the same reason as the other tables: each side must change only its own list.
    QStringList wrapped{"Alpha", "beta"}, twin = wrapped;
    wrapped.detach();
    // Case-insensitive "^a" matches "Alpha" but not "beta", so filter gives {"Alpha"}.
    QRegExp pattern("^a", Qt::CaseInsensitive);
    // "ALPHA" differs from "Alpha" only in case, so the two contains steps answer true and false.
    QString alpha("ALPHA"), comma(","), gamma("gamma");
    QStringList other{"x"};
    FakeBox patternBox(&pattern), alphaBox(&alpha), commaBox(&comma), gammaBox(&gamma), otherBox(&other);
    using S = QStringList;
    // After << gamma, join(comma) gives "Alpha,beta,gamma". The final assignment replaces the list
    // with {"x"}.
    std::vector<Step<S>> steps = {
        {u"QStringList_filter", {Dispatch(&patternBox)}, [&](S& v) { return Boxed(u"QStringList", v.filter(pattern)); }},
        {u"QStringList_contains", {Dispatch(&alphaBox), I4(Qt::CaseInsensitive)}, [&](S& v) {
             return Flag(v.contains(alpha, Qt::CaseInsensitive));
         }},
        {u"QStringList_contains", {Dispatch(&alphaBox), I4(Qt::CaseSensitive)}, [&](S& v) {
             return Flag(v.contains(alpha, Qt::CaseSensitive));
         }},
        {u"QStringList_operator_LESS_LESS", {Dispatch(&gammaBox)}, [&](S& v) { return Boxed(u"QStringList", v << gamma); }},
        {u"QStringList_join", {Dispatch(&commaBox)}, [&](S& v) { return Boxed(u"QString", v.join(comma)); }},
        {u"QStringList_operator_ASSIGMENT", {Dispatch(&otherBox)}, [&](S& v) { return Boxed(u"QStringList", v = other); }},
    };
    // Wraps the string list itself, so each wrapper step changes wrapped.
    auto wrapper = Wrap(Create_wrp_QStringList, &wrapped, &manager);
    // Compares the two string lists after every step.
    RunSteps<S>(manager, wrapper, wrapped, twin, steps, &Contents<S>);

    // An empty list joins to an empty string.
    QStringList empty;
    // A separate wrapper over an empty list, used only for the join check below.
    auto emptyWrapper = Wrap(Create_wrp_QStringList, &empty, &manager);
    EXPECT_EQ(Shown(Call(emptyWrapper, u"QStringList_join", {Dispatch(&commaBox)}), manager), Boxed(u"QString", QString()));
}

// An iterator and its list, on each side.
struct Walk {
    // Each side's iterator must point into that side's own list, which is why the list and the
    // iterator are kept together.
    QList<QString> list;
    // The iterator that the wrapper is built over, on the wrapped side.
    QList<QString>::iterator at;
};
// Reports an iterator's position as its index, which lets the two sides be compared even though
// their iterators point into different lists.
std::string Position(const Walk& walk)
{
    // Converts to a const iterator so it can be subtracted from constBegin.
    return std::to_string(QList<QString>::const_iterator(walk.at) - walk.list.constBegin());
}

TEST_F(Sequences, ListIteratorsMatchTheTwin)
{
    // Both sides are built with the same four strings.
    Walk wrapped{{"a", "b", "c", "d"}, {}}, twin{{"a", "b", "c", "d"}, {}};
    // Both sides start at index 1, on "b".
    wrapped.at = wrapped.list.begin() + 1;
    twin.at = twin.list.begin() + 1;
    // wrappedBegin is handed to the wrapper through a box, while the twin steps use twinBegin, so
    // each side measures against its own list.
    QList<QString>::iterator wrappedBegin = wrapped.list.begin(), twinBegin = twin.list.begin();
    // Index 3, on "d". It is used by the comparison steps and the assignment step.
    QList<QString>::iterator wrappedLast = wrapped.list.begin() + 3;
    // Only wrapped-side iterators are boxed; the twin steps compute the matching iterators from
    // twinBegin.
    FakeBox beginBox(&wrappedBegin), lastBox(&wrappedLast);
    const char16_t* name = u"QList<QString>::iterator";
    // From index 1: ASTERIX gives "b". PLUS_PLUS is the postfix form, with Int(0) as its dummy
    // int; it answers a copy still on "b" and moves to 2. PLUS_PLUS_2 moves to 3 ("d") and
    // MINUS_MINUS back to 2 ("c"). PLUS and MINUS of 1 show "d" and "b" without moving. MINUS_2
    // from begin answers 2. LESS against index 3 is true and GREATER is false. iterator_2 moves
    // the iterator to 3.
    std::vector<Step<Walk>> steps = {
        {u"QList_QString__iterator_operator_ASTERIX", {}, [](Walk& w) { return Boxed(u"QString", *w.at); }},
        {u"QList_QString__iterator_operator_PLUS_PLUS", {Int(0)}, [&](Walk& w) { return Boxed(name, *w.at++); }},
        {u"QList_QString__iterator_operator_PLUS_PLUS_2", {}, [&](Walk& w) { return Boxed(name, *++w.at); }},
        {u"QList_QString__iterator_operator_MINUS_MINUS", {}, [&](Walk& w) { return Boxed(name, *--w.at); }},
        {u"QList_QString__iterator_operator_PLUS", {Int(1)}, [&](Walk& w) { return Boxed(name, *(w.at + 1)); }},
        {u"QList_QString__iterator_operator_MINUS", {Int(1)}, [&](Walk& w) { return Boxed(name, *(w.at - 1)); }},
        {u"QList_QString__iterator_operator_MINUS_2", {Dispatch(&beginBox)}, [&](Walk& w) {
             // The twin measures against its own begin, matching what the wrapper computes from
             // the boxed wrappedBegin.
             return Number(w.at - twinBegin);
         }},
        {u"QList_QString__iterator_operator_LESS", {Dispatch(&lastBox)}, [&](Walk& w) {
             return Flag(w.at < twinBegin + 3);
         }},
        {u"QList_QString__iterator_operator_GREATER", {Dispatch(&lastBox)}, [&](Walk& w) {
             return Flag(w.at > twinBegin + 3);
         }},
        {u"QList_QString__iterator_iterator_2", {Dispatch(&lastBox)}, [&](Walk& w) {
             // Assigns in place and gives no result, which is what the wrapper's iterator_2 member
             // is expected to do.
             return w.at = twinBegin + 3, Nothing();
         }},
    };
    // The wrapper stands over wrapped.at, so the moves it makes show up in Position(wrapped).
    auto wrapper = Wrap(Create_wrp_QList_QString__iterator, &wrapped.at, &manager);
    // Position is the state compared after every step.
    RunSteps<Walk>(manager, wrapper, wrapped, twin, steps, &Position);

    // The const iterator walks the same way; != tells the end.
    QList<QString>::const_iterator at = wrapped.list.constBegin(), end = wrapped.list.constEnd();
    // The loop below stops when NOTEQUAL against this end answers false.
    FakeBox endBox(&end);
    // The const iterator wrapper stands over at, so each increment moves that local iterator.
    auto constWrapper = Wrap(Create_wrp_QList_QString__const_iterator, &at, &manager);
    QStringList seen;
    // The answer is compared as text, so a failed call ends the loop just as a false answer would.
    while (Shown(Call(constWrapper, u"QList_QString__const_iterator_operator_NOTEQUAL", {Dispatch(&endBox)}), manager) ==
           Flag(true)) {
        // Dereferencing a const iterator boxes a QString, which Unbox<QString> reads back.
        Answer element = Call(constWrapper, u"QList_QString__const_iterator_operator_ASTERIX");
        seen << *Unbox<QString>(element.result);
        Call(constWrapper, u"QList_QString__const_iterator_operator_PLUS_PLUS_2");
        // Stops the test if the end is never reached, since the list has only four elements.
        ASSERT_LE(seen.size(), 4);
    }
    // Collecting every element in order shows that the walk started at the beginning and visited
    // each element exactly once.
    EXPECT_EQ(seen, wrapped.list);
}

TEST_F(Sequences, MutableStringListIteratorMatchesTheTwin)
{
    // The list is declared before the iterator, so it is already built when the iterator is
    // constructed over it.
    struct Side {
        QStringList list{"a", "b", "c"};
        QMutableListIterator<QString> at{list};
    } wrapped, twin;
    using Mi = Side;
    // On {"a","b","c"}: hasNext is true and next gives "a". remove leaves {"b","c"}, and the
    // second remove changes nothing. The two next steps then give "b" and "c", and hasNext answers
    // false.
    std::vector<Step<Mi>> steps = {
        {u"QMutableListIterator_QString__hasNext", {}, [](Mi& s) { return Flag(s.at.hasNext()); }},
        {u"QMutableListIterator_QString__next", {}, [](Mi& s) { return Boxed(u"QString", s.at.next()); }},
        {u"QMutableListIterator_QString__remove", {}, [](Mi& s) { return s.at.remove(), Nothing(); }},
        // A second remove without a step between removes nothing.
        {u"QMutableListIterator_QString__remove", {}, [](Mi& s) { return s.at.remove(), Nothing(); }},
        {u"QMutableListIterator_QString__next", {}, [](Mi& s) { return Boxed(u"QString", s.at.next()); }},
        {u"QMutableListIterator_QString__next", {}, [](Mi& s) { return Boxed(u"QString", s.at.next()); }},
        {u"QMutableListIterator_QString__hasNext", {}, [](Mi& s) { return Flag(s.at.hasNext()); }},
        // At the end there is nothing to step to.
        {u"QMutableListIterator_QString__next", {}, [](Mi&) { return "failed " + std::to_string(DISP_E_BADINDEX); }},
    };
    // Built over wrapped.at, so the wrapper moves and edits wrapped.list through that iterator.
    auto wrapper = Wrap(Create_wrp_QMutableListIterator_QString_, &wrapped.at, &manager);
    // Only the lists are compared; the iterators themselves are not.
    RunSteps<Mi>(manager, wrapper, wrapped, twin, steps, [](const Mi& s) { return Debug(s.list); });
    // After the destructor member the list still shares its data with a copy.
    EXPECT_EQ(Call(wrapper, u"QMutableListIterator_QString__DTOR_QMutableListIterator_QString_").member, S_OK);
    ::new (&wrapped.at) QMutableListIterator<QString>(wrapped.list);  // Side's own destructor destroys it again
    // isDetached is false only while the data has more than one holder, so the check below shows
    // that this copy shared the list's data.
    QStringList copy = wrapped.list;
    EXPECT_FALSE(wrapped.list.isDetached());
}

TEST_F(Sequences, SmallContainersMatchTheTwin)
{
    using A = QVarLengthArray<char, 512>;
    // 512 is the size of the preallocated buffer; both arrays start empty.
    A wrapped, twin;
    // A single char argument is passed as a byref VT_UI1.
    BYTE letter = 'q';
    // Six bytes, counting the terminator. append_2 with 5 copies only "hello".
    char text[] = "hello";
    // Traced: "q", then "qhello". Appending with a count of 0 leaves it unchanged, so that twin
    // step does nothing. size then answers 6.
    std::vector<Step<A>> steps = {
        {u"QVarLengthArray_char_512__append", {ByRef(VT_UI1, &letter)}, [](A& a) { return a.append('q'), Nothing(); }},
        {u"QVarLengthArray_char_512__append_2", {ByRef(VT_UI1, text), Int(5)}, [&](A& a) {
             return a.append(text, 5), Nothing();
         }},
        {u"QVarLengthArray_char_512__append_2", {ByRef(VT_UI1, text), Int(0)}, [](A&) { return Nothing(); }},
        {u"QVarLengthArray_char_512__size", {}, [](A& a) { return Number(a.size()); }},
    };
    // Wraps the array itself, so appends through the wrapper change wrapped.
    auto wrapper = Wrap(Create_wrp_QVarLengthArray_char_512_, &wrapped, &manager);
    // The state is the array's bytes, taken by size rather than up to a terminator.
    RunSteps<A>(manager, wrapper, wrapped, twin, steps,
                [](const A& a) { return std::string(a.constData(), static_cast<size_t>(a.size())); });
    // Element access hands out the element's address.
    Answer element = Call(wrapper, u"QVarLengthArray_char_512__operator_INDEXING", {Int(1)});
    // The answer is the address of element 1, the 'h', not a copy of it.
    EXPECT_EQ(element.result.v.byref, wrapped.data() + 1);

    using S = QStack<QList<int>>;
    // other starts with one element, {5}.
    S stack, stackTwin, other;
    other.push({5});
    QList<int> pushed{1, 2};
    // Boxes over the pushed list and over the stack used in the assignment step.
    FakeBox pushedBox(&pushed), otherBox(&other);
    // push {1,2}, then pop answers it. The assignment makes the stack {{5}}, and the final push
    // gives {{5},{1,2}}.
    std::vector<Step<S>> stackSteps = {
        {u"QStack_QList_int____push", {Dispatch(&pushedBox)}, [&](S& s) { return s.push(pushed), Nothing(); }},
        {u"QStack_QList_int____pop", {}, [](S& s) { return Boxed(u"QList<int>", s.pop()); }},
        {u"QStack_QList_int____operator_ASSIGMENT", {Dispatch(&otherBox)}, [&](S& s) {
             // Cast to the QVector base so the text matches the printer for the stack's boxing
             // name.
             return Boxed(u"QStack<QList<int> >", static_cast<QVector<QList<int>>&>(s = other));
         }},
        {u"QStack_QList_int____push", {Dispatch(&pushedBox)}, [&](S& s) { return s.push(pushed), Nothing(); }},
    };
    // Wraps the stack itself.
    auto stackWrapper = Wrap(Create_wrp_QStack_QList_int___, &stack, &manager);
    // The state is printed through the QVector base, matching how the stack is boxed.
    RunSteps<S>(manager, stackWrapper, stack, stackTwin, stackSteps,
                [](const S& s) { return Debug(static_cast<const QVector<QList<int>>&>(s)); });
    EXPECT_EQ(other.size(), 1);  // the push after the assignment left the argument's stack alone
}

// Members that read the wrapped object refuse a box over nothing; those that do not read it still answer.
TEST_F(Sequences, BoxOverNothing)
{
    // Each case gives a create function, a member and its arguments; every one is run on a box
    // over nothing.
    struct {
        Create create;
        const char16_t* member;
        std::vector<Value> arguments;
    } cases[] = {
        {&Create_wrp_QVector_QPoint_, u"QVector_QPoint__begin", {}},
        {&Create_wrp_QVector_QPoint_, u"QVector_QPoint__remove", {Int(0), Int(1)}},
        {&Create_wrp_QList_QString_, u"QList_QString__value", {Int(0)}},
        {&Create_wrp_QList_QString__iterator, u"QList_QString__iterator_operator_ASTERIX", {}},
        {&Create_wrp_QListData, u"QListData_size", {}},
        {&Create_wrp_QMutableListIterator_QString_, u"QMutableListIterator_QString__next", {}},
        {&Create_wrp_QStack_QList_int___, u"QStack_QList_int____DTOR_QStack_QList_int___", {}},
        {&Create_wrp_QVarLengthArray_char_260_, u"QVarLengthArray_char_260__resize", {Int(1)}},
    };
    // Every case, the destructor member included, must answer E_POINTER.
    for (auto& c : cases) {
        auto wrapper = Wrap(c.create, nullptr, &manager);
        EXPECT_EQ(CallWith(wrapper, c.member, c.arguments).member, E_POINTER) << Utf8(c.member);
    }
    // The refusal comes before any result is boxed.
    EXPECT_TRUE(manager.calls.empty());

    // Members that do not read the wrapped object still work on a box over nothing: fromList
    // builds from its argument alone, and qLess compares its two arguments.
    QList<QPoint> list{{1, 1}};
    QString a("a"), b("b");
    FakeBox listBox(&list), aBox(&a), bBox(&b);
    auto vectors = Wrap(Create_wrp_QVector_QPoint_, nullptr, &manager);
    Answer fromList = Call(vectors, u"QVector_QPoint__fromList", {Dispatch(&listBox)});
    EXPECT_EQ(Shown(fromList, manager), Boxed(u"QVector<QPoint>", QVector<QPoint>{{1, 1}}));
    auto less = Wrap(Create_wrp_qLess_QString_, nullptr, &manager);
    // qLess is strict: a<b is true, while b<a and a<a are both false.
    EXPECT_EQ(Shown(Call(less, u"qLess_QString__operator__", {Dispatch(&aBox), Dispatch(&bBox)}), manager), Flag(true));
    EXPECT_EQ(Shown(Call(less, u"qLess_QString__operator__", {Dispatch(&bBox), Dispatch(&aBox)}), manager), Flag(false));
    EXPECT_EQ(Shown(Call(less, u"qLess_QString__operator__", {Dispatch(&aBox), Dispatch(&aBox)}), manager), Flag(false));
}

// Indexes, counts, positions and object arguments that do not fit: a failure, and the container unchanged.
TEST_F(Sequences, BadInputChangesNothing)
{
    // Every case must leave exactly these two points.
    QVector<QPoint> points{{1, 1}, {2, 2}};
    QPoint stray(5, 5);
    QVector<QPoint> strangers{{1, 1}};
    // stray is a point outside points. strangerBox holds a point equal to points[0] at another
    // address, so the erase case shows that positions are checked by address, not by value. The
    // failing box's error must come back as the member's result.
    FakeBox strayBox(&stray), strangerBox(strangers.data()), failing(&stray, E_ACCESSDENIED);
    // Appending from plain must be refused with E_INVALIDARG.
    PlainDispatch plain;
    QList<QString> strings{"a"};
    QList<QString> otherStrings{"b"};
    // foreign points into another list, and nowhere is default-constructed.
    QList<QString>::iterator foreign = otherStrings.begin(), nowhere;
    FakeBox foreignBox(&foreign);
    // Each case gives a member, its arguments and the HRESULT expected.
    struct {
        const char16_t* member;
        std::vector<Value> arguments;
        HRESULT expected;
    } vectorCases[] = {
        {u"QVector_QPoint__at", {Int(2)}, DISP_E_BADINDEX},
        {u"QVector_QPoint__remove", {Int(1), Int(2)}, DISP_E_BADINDEX},
        {u"QVector_QPoint__remove", {Int(-1), Int(1)}, DISP_E_BADINDEX},
        {u"QVector_QPoint__remove_2", {Int(2)}, DISP_E_BADINDEX},
        {u"QVector_QPoint__insert", {Int(3), Int(1), Dispatch(&strayBox)}, DISP_E_BADINDEX},
        {u"QVector_QPoint__insert", {Int(0), Int(-1), Dispatch(&strayBox)}, E_INVALIDARG},
        {u"QVector_QPoint__insert_2", {Int(-1), Dispatch(&strayBox)}, DISP_E_BADINDEX},
        {u"QVector_QPoint__resize", {Int(-1)}, E_INVALIDARG},
        {u"QVector_QPoint__erase", {Dispatch(&strayBox)}, DISP_E_BADINDEX},
        {u"QVector_QPoint__erase", {Dispatch(&strangerBox)}, DISP_E_BADINDEX},
        {u"QVector_QPoint__insert_4", {Dispatch(&strayBox), Dispatch(&strayBox)}, DISP_E_BADINDEX},
        {u"QVector_QPoint__append", {Dispatch(nullptr)}, E_INVALIDARG},
        {u"QVector_QPoint__append", {Dispatch(&plain)}, E_INVALIDARG},
        {u"QVector_QPoint__append", {Dispatch(&failing)}, E_ACCESSDENIED},
        {u"QVector_QPoint__operator_ASSIGMENT", {Dispatch(&failing)}, E_ACCESSDENIED},
    };
    // Wraps points, which every case below must leave unchanged.
    auto wrapper = Wrap(Create_wrp_QVector_QPoint_, &points, &manager);
    // With size 2: at(2) and remove_2(2) are one past the end, and remove(1,2) would run past the
    // end. insert at 3 is beyond the insertable end at 2. A negative count or size gives
    // E_INVALIDARG rather than DISP_E_BADINDEX.
    for (auto& c : vectorCases) {
        EXPECT_EQ(CallWith(wrapper, c.member, c.arguments).member, c.expected) << Utf8(c.member);
        // Every refusal must come before any change to the vector.
        EXPECT_EQ(points, (QVector<QPoint>{{1, 1}, {2, 2}})) << Utf8(c.member);
    }
    auto lists = Wrap(Create_wrp_QList_QString_, &strings, &manager);
    // An iterator into otherStrings is not a position in strings.
    EXPECT_EQ(Call(lists, u"QList_QString__erase", {Dispatch(&foreignBox)}).member, DISP_E_BADINDEX);
    EXPECT_EQ(strings, QList<QString>{"a"});
    // A default-constructed iterator stands on no element, so dereferencing and stepping it are
    // both refused.
    auto iterators = Wrap(Create_wrp_QList_QString__iterator, &nowhere, &manager);
    EXPECT_EQ(Call(iterators, u"QList_QString__iterator_operator_ASTERIX").member, DISP_E_BADINDEX);
    EXPECT_EQ(Call(iterators, u"QList_QString__iterator_operator_PLUS_PLUS_2").member, DISP_E_BADINDEX);
    QList<int> empty;
    auto numbers = Wrap(Create_wrp_QList_int_, &empty, &manager);
    // takeAt on an empty list has no element to take.
    EXPECT_EQ(Call(numbers, u"QList_int__takeAt", {Int(0)}).member, DISP_E_BADINDEX);
    QVarLengthArray<char, 512> chars;
    auto arrays = Wrap(Create_wrp_QVarLengthArray_char_512_, &chars, &manager);
    // A null byte pointer with a nonzero count must answer E_POINTER.
    EXPECT_EQ(Call(arrays, u"QVarLengthArray_char_512__append_2", {ByRef(VT_UI1, static_cast<BYTE*>(nullptr)), Int(3)})
                  .member,
              E_POINTER);
    EXPECT_EQ(chars.size(), 0);
    // No failing call in this test boxed anything.
    EXPECT_TRUE(manager.calls.empty());
}

// A member that removes something boxes its result first: when boxing fails nothing is removed.
TEST_F(Sequences, RemovalThatCannotBeBoxedRemovesNothing)
{
    QVector<QPoint> points{{1, 1}, {2, 2}};
    QList<QString> strings{"a", "b"};
    QStack<QList<int>> stack;
    stack.push({1});
    QList<QString>::iterator first = strings.begin();
    // pointBox stands over points' first element, making it a position in the vector, and
    // iteratorBox is a position in strings.
    FakeBox pointBox(points.data()), iteratorBox(&first);
    auto vectors = Wrap(Create_wrp_QVector_QPoint_, &points, &manager);
    auto lists = Wrap(Create_wrp_QList_QString_, &strings, &manager);
    auto stacks = Wrap(Create_wrp_QStack_QList_int___, &stack, &manager);
    // From here on every boxing fails with this HRESULT, so each removal below has a result that
    // cannot be boxed.
    manager.failure = E_OUTOFMEMORY;
    EXPECT_EQ(Call(vectors, u"QVector_QPoint__erase", {Dispatch(&pointBox)}).member, E_OUTOFMEMORY);
    EXPECT_EQ(Call(lists, u"QList_QString__erase", {Dispatch(&iteratorBox)}).member, E_OUTOFMEMORY);
    EXPECT_EQ(Call(stacks, u"QStack_QList_int____pop").member, E_OUTOFMEMORY);
    // None of the containers shrank.
    EXPECT_EQ(points.size(), 2);
    EXPECT_EQ(strings.size(), 2);
    EXPECT_EQ(stack.size(), 1);
    EXPECT_EQ(manager.freedAtOnce, 2);  // the copies made for the list and the stack
}

// Positions of a point vector are boxes over its elements: they change the vector in place and come back as
// positions.
TEST_F(Sequences, VectorPositions)
{
    // sharer and points share one block of data.
    QVector<QPoint> points{{1, 1}, {2, 2}};
    QVector<QPoint> sharer = points;
    auto wrapper = Wrap(Create_wrp_QVector_QPoint_, &points, &manager);

    // constData leaves shared data shared; begin detaches first, and its box changes only this vector.
    Answer constData = Call(wrapper, u"QVector_QPoint__constData");
    EXPECT_EQ(Unbox<QPoint>(constData.result), sharer.constData());
    // begin detaches, so its address is in points' new data and not in sharer's.
    Answer begin = Call(wrapper, u"QVector_QPoint__begin");
    QPoint* first = Unbox<QPoint>(begin.result);
    EXPECT_EQ(first, points.constData());
    EXPECT_NE(first, sharer.constData());
    // Writing through the box changes points only.
    first->setX(7);
    EXPECT_EQ(points[0], QPoint(7, 1));
    EXPECT_EQ(sharer[0], QPoint(1, 1));

    // Erasing at the first position gives the same address, now holding what followed.
    Answer erased = Call(wrapper, u"QVector_QPoint__erase", {begin.result});
    EXPECT_EQ(Unbox<QPoint>(erased.result), points.constData());
    EXPECT_EQ(points, QVector<QPoint>{QPoint(2, 2)});

    // Inserting at the end appends; the box is over the new last element.
    QPoint three(3, 3);
    FakeBox threeBox(&three);
    // The end position is one past the last element.
    Answer end = Call(wrapper, u"QVector_QPoint__end");
    Answer inserted = Call(wrapper, u"QVector_QPoint__insert_4", {end.result, Dispatch(&threeBox)});
    EXPECT_EQ(inserted.member, S_OK);
    EXPECT_EQ(points, (QVector<QPoint>{{2, 2}, {3, 3}}));
    EXPECT_EQ(Unbox<QPoint>(inserted.result), &points.last());
    // threeBox stands over the local three, which lies outside the vector.
    Answer insertedTwice =
        Call(wrapper, u"QVector_QPoint__insert_3", {Dispatch(&threeBox), Int(2), Dispatch(&threeBox)});
    EXPECT_EQ(insertedTwice.member, DISP_E_BADINDEX);  // a point outside the vector is no position in it

    // Numbers and pointers: raw addresses.
    QVector<int> numbers{4, 5};
    auto numberWrapper = Wrap(Create_wrp_QVector_int_, &numbers, &manager);
    Answer data = Call(numberWrapper, u"QVector_int__data");
    // data answers the same address as constData.
    EXPECT_EQ(data.result.v.byref, Call(numberWrapper, u"QVector_int__constData").result.v.byref);
    // at answers the address of the element, not its value.
    EXPECT_EQ(Call(numberWrapper, u"QVector_int__at", {Int(1)}).result.v.byref, &numbers[1]);
    QVector<void*> pointers;
    int target = 0;
    void* x = &target;
    auto pointerWrapper = Wrap(Create_wrp_QVector_void___, &pointers, &manager);
    // The argument is the address of the pointer x, and the vector receives x itself.
    EXPECT_EQ(Call(pointerWrapper, u"QVector_void____append", {ByRef(VT_UI1, &x)}).member, S_OK);
    EXPECT_EQ(pointers, QVector<void*>{x});
    // contains and indexOf find x, at index 0.
    EXPECT_EQ(Shown(Call(pointerWrapper, u"QVector_void____contains", {ByRef(VT_UI1, &x)}), manager), Flag(true));
    EXPECT_EQ(Shown(Call(pointerWrapper, u"QVector_void____indexOf", {ByRef(VT_UI1, &x), Int(0)}), manager),
              Number(0));
}

// The untyped list core hands out node addresses and refuses to change data it does not own alone.
TEST_F(Sequences, ListDataNodes)
{
    // QListData is the untyped core of QList.
    QListData data;
    // Points d at Qt's static empty data, which append must refuse to change.
    data.d = const_cast<QListData::Data*>(&QListData::shared_null);
    auto wrapper = Wrap(Create_wrp_QListData, &data, &manager);
    EXPECT_EQ(Call(wrapper, u"QListData_append").member, E_ACCESSDENIED);  // Qt's static empty data
    // detach(0) gives data owned by this object alone, so the appends below succeed.
    data.detach(0);
    // The wrapper answers with node addresses; after the prepend, the new node is at begin.
    Answer appended = Call(wrapper, u"QListData_append");
    Answer prepended = Call(wrapper, u"QListData_prepend");
    EXPECT_EQ(appended.member, S_OK);
    EXPECT_EQ(prepended.result.v.byref, data.begin());
    EXPECT_EQ(Shown(Call(wrapper, u"QListData_size"), manager), Number(2));
    // Two appended nodes, so end minus begin is 2.
    auto begin = static_cast<void**>(Call(wrapper, u"QListData_begin").result.v.byref);
    auto end = static_cast<void**>(Call(wrapper, u"QListData_end").result.v.byref);
    EXPECT_EQ(end - begin, 2);
    // at accepts an index equal to the size, giving the end address, and refuses one past it.
    // remove refuses index 2.
    EXPECT_EQ(Call(wrapper, u"QListData_at", {Int(2)}).result.v.byref, end);
    EXPECT_EQ(Call(wrapper, u"QListData_at", {Int(3)}).member, DISP_E_BADINDEX);
    EXPECT_EQ(Call(wrapper, u"QListData_remove", {Int(2)}).member, DISP_E_BADINDEX);
    // realloc refuses a size of 0.
    EXPECT_EQ(Call(wrapper, u"QListData_realloc", {Int(0)}).member, E_INVALIDARG);
    // remove_2(0,2) removes both nodes, so isEmpty answers true.
    EXPECT_EQ(Call(wrapper, u"QListData_remove_2", {Int(0), Int(2)}).member, S_OK);
    EXPECT_EQ(Shown(Call(wrapper, u"QListData_isEmpty"), manager), Flag(true));
    // Frees the data that detach allocated.
    QListData::dispose(data.d);
}

}  // namespace
