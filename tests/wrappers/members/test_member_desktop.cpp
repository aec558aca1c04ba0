// The desktop services called as a host calls them: key sequences (comparisons, slots, static makers),
// the clipboard's text with and without a subtype, tool tips and URL handlers through wrappers over null,
// and what a drag boxes as its source: a widget only when the object is one.
#include <QClipboard>
#include <QDesktopServices>
#include <QDrag>
#include <QKeySequence>
#include <QMimeData>
#include <QToolTip>
#include <QUrl>
#include <QWhatsThis>

#include <climits>

#include "bodies/helpers/pointer_results.h"
#include "generated/wrappers_windows.h"
#include "wrappers/members/widget_test_support.h"

namespace test_member_desktop {

using namespace dispatch_call;
using namespace differential;
using widget_test::Objects;

class DesktopMembers : public ::testing::Test {
protected:
    RecordingManager manager;
    Objects objects;
};

TEST_F(DesktopMembers, KeySequencesMatchTheTwin)
{
    for (const char* text : {"", "Ctrl+S", "Ctrl+X, Alt+F4", "A, B, C, Shift+D"}) {
        QKeySequence sequence(text), twin(text);
        auto k = Wrap(Create_wrp_QKeySequence, &sequence, &manager);
        std::vector<Row> rows = {
            {"count", [](IDispatch* x) { return Call(x, u"QKeySequence_count"); }, [&] { return UInt(twin.count()); }},
            {"isEmpty", [](IDispatch* x) { return Call(x, u"QKeySequence_isEmpty"); }, [&] { return I4(twin.isEmpty()); }},
            {"toString portable", Boxed<QString>([](IDispatch* x) { return Call(x, u"QKeySequence_toString", {I4(0)}); }),
             [&] { return Text(twin.toString(QKeySequence::PortableText)); }},
            {"toString native", Boxed<QString>([](IDispatch* x) { return Call(x, u"QKeySequence_toString", {I4(1)}); }),
             [&] { return Text(twin.toString(QKeySequence::NativeText)); }},
        };
        for (UINT slot = 0; slot < 4; ++slot)
            rows.push_back({"slot", [slot](IDispatch* x) { return Call(x, u"QKeySequence_operator_INDEXING", {UInt(slot)}); },
                            [&twin, slot] { return Int(twin[slot]); }});
        Compare(k, rows);
        // Past the four slots nothing is read.
        for (UINT slot : {4u, 5u, 1000u, UINT(INT_MAX), 0xFFFFFFFFu}) {
            Answer a = Call(k, u"QKeySequence_operator_INDEXING", {UInt(slot)});
            EXPECT_EQ(a.member, DISP_E_BADINDEX) << slot;
            EXPECT_EQ(a.result.v.vt, VT_EMPTY) << slot;
        }
    }
}

// The inline comparisons are made from < and ==: a <= b is !(b < a), a > b is b < a, a >= b is !(a < b).
TEST_F(DesktopMembers, KeySequenceComparisons)
{
    QKeySequence a("Ctrl+A"), b("Ctrl+B"), same("Ctrl+A");
    ASSERT_TRUE(a < b);
    struct {
        QKeySequence* left;
        QKeySequence* right;
    } pairs[] = {{&a, &b}, {&b, &a}, {&a, &same}};
    for (const auto& p : pairs) {
        auto k = Wrap(Create_wrp_QKeySequence, p.left, &manager);
        const QKeySequence& l = *p.left;
        const QKeySequence& r = *p.right;
        struct {
            const char16_t* member;
            bool expected;
        } cases[] = {{u"QKeySequence_operator_LESS", l < r},        {u"QKeySequence_operator_LESS_ASSIGMENT", !(r < l)},
                     {u"QKeySequence_operator_GREATER", r < l},     {u"QKeySequence_operator_GREATER_ASSIGMENT", !(l < r)},
                     {u"QKeySequence_operator_EQUAL", l == r},      {u"QKeySequence_operator_NOTEQUAL", l != r}};
        for (const auto& c : cases) {
            Answer answer = Call(k, c.member, {objects.Over(p.right)});
            EXPECT_EQ(answer.member, S_OK) << Utf8(c.member);
            EXPECT_EQ(answer.result, I4(c.expected)) << Utf8(c.member) << " " << l.toString().toStdString() << " "
                                                     << r.toString().toStdString();
        }
    }
}

TEST_F(DesktopMembers, KeySequenceAssignmentAndStaticMakers)
{
    QKeySequence sequence("Ctrl+A"), source("Alt+F2, Q");
    auto k = Wrap(Create_wrp_QKeySequence, &sequence, &manager);
    Answer assigned = Call(k, u"QKeySequence_operator_ASSIGMENT", {objects.Over(&source)});
    EXPECT_EQ(assigned.member, S_OK);
    EXPECT_EQ(sequence, source);
    QKeySequence* copy = Unbox<QKeySequence>(assigned.result);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &sequence);
    EXPECT_EQ(*copy, source);
    EXPECT_EQ(Call(k, u"QKeySequence_operator_EQUAL", {objects.Over(&source)}).result, I4(1));

    // Static members do not read the wrapped sequence: a wrapper over null serves them.
    auto none = Wrap(Create_wrp_QKeySequence, nullptr, &manager);
    Answer parsed = Call(none, u"QKeySequence_fromString", {objects.Of(QString("Ctrl+Shift+P")), I4(QKeySequence::PortableText)});
    ASSERT_NE(Unbox<QKeySequence>(parsed.result), nullptr);
    EXPECT_EQ(*Unbox<QKeySequence>(parsed.result), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    Answer mnemonic = Call(none, u"QKeySequence_mnemonic", {objects.Of(QString("&File"))});
    ASSERT_NE(Unbox<QKeySequence>(mnemonic.result), nullptr);
    EXPECT_EQ(*Unbox<QKeySequence>(mnemonic.result), QKeySequence::mnemonic("&File"));
    EXPECT_EQ(Call(none, u"QKeySequence_count").member, E_POINTER);

    widget_test::RealManager real;
    auto plain = Wrap(Create_wrp_QKeySequence, &sequence, real.boxing());
    EXPECT_EQ(Call(plain, u"QKeySequence_keyBindings", {I4(QKeySequence::Copy)}).member, E_NOINTERFACE);
    EXPECT_EQ(Call(plain, u"QKeySequence_data_ptr").member, E_NOINTERFACE);
    EXPECT_EQ(Call(k, u"QKeySequence_keyBindings", {I4(QKeySequence::Copy)}).member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QList<QKeySequence>");
    EXPECT_EQ(*static_cast<QList<QKeySequence>*>(manager.calls.back().object), QKeySequence::keyBindings(QKeySequence::Copy));
}

TEST_F(DesktopMembers, ClipboardTextAndSubtypes)
{
    QClipboard* clipboard = QApplication::clipboard();
    auto c = Wrap(Create_wrp_QClipboard, clipboard, &manager);
    EXPECT_EQ(Call(c, u"QClipboard_setText", {objects.Of(QString("Gr\u00fc\u00dfe")), I4(QClipboard::Clipboard)}).member, S_OK);
    EXPECT_EQ(clipboard->text(), QString("Gr\u00fc\u00dfe"));
    EXPECT_EQ(*Unbox<QString>(Call(c, u"QClipboard_text_2", {I4(QClipboard::Clipboard)}).result), QString("Gr\u00fc\u00dfe"));
    EXPECT_EQ(Call(c, u"QClipboard_ownsClipboard").result, I4(clipboard->ownsClipboard()));

    // Mime data with two text kinds: an empty subtype lets Qt choose one and write it into the host's string;
    // a subtype the clipboard does not hold gives an empty text.
    auto* data = new QMimeData;
    data->setHtml("<b>bold</b>");
    data->setText("plain");
    clipboard->setMimeData(data);
    struct {
        QString subtype;
    } cases[] = {{""}, {"plain"}, {"html"}, {"rtf"}};
    for (const auto& k : cases) {
        QString* subtype = nullptr;
        QString twinSubtype = k.subtype;
        Answer a = Call(c, u"QClipboard_text", {objects.Of(k.subtype, &subtype), I4(QClipboard::Clipboard)});
        QString expected = clipboard->text(twinSubtype, QClipboard::Clipboard);
        EXPECT_EQ(a.member, S_OK) << k.subtype.toStdString();
        ASSERT_NE(Unbox<QString>(a.result), nullptr);
        EXPECT_EQ(*Unbox<QString>(a.result), expected) << k.subtype.toStdString();
        EXPECT_EQ(*subtype, twinSubtype) << k.subtype.toStdString();
    }
    EXPECT_EQ(Call(c, u"QClipboard_clear", {I4(QClipboard::Clipboard)}).member, S_OK);
    EXPECT_TRUE(clipboard->text().isEmpty());
}

class UrlHandler : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

// The static services answer through a wrapper over null.
TEST_F(DesktopMembers, StaticServicesThroughAWrapperOverNull)
{
    UrlHandler handler;
    QDesktopServices::setUrlHandler("rktest", &handler, "open");
    auto services = Wrap(Create_wrp_QDesktopServices, nullptr, &manager);
    QUrl url("rktest://host/path");
    EXPECT_EQ(Call(services, u"QDesktopServices_openUrl", {objects.Of(url)}).result, I4(1));
    EXPECT_EQ(handler.opened, QList<QUrl>{url});
    EXPECT_EQ(Call(services, u"QDesktopServices_unsetUrlHandler", {objects.Of(QString("rktest"))}).member, S_OK);
    EXPECT_EQ(Call(services, u"QDesktopServices_openUrl", {objects.Of(QUrl("nosuchscheme-rk:x"))}).result,
              I4(QDesktopServices::openUrl(QUrl("nosuchscheme-rk:x"))));
    EXPECT_EQ(handler.opened.size(), 1);

    auto tips = Wrap(Create_wrp_QToolTip, nullptr, &manager);
    EXPECT_EQ(Call(tips, u"QToolTip_hideText").member, S_OK);
    QFont* font = Unbox<QFont>(Call(tips, u"QToolTip_font").result);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(*font, QToolTip::font());
    auto whatsThis = Wrap(Create_wrp_QWhatsThis, nullptr, &manager);
    EXPECT_EQ(Call(whatsThis, u"QWhatsThis_inWhatsThisMode").result, I4(0));
    EXPECT_EQ(Call(whatsThis, u"QWhatsThis_enterWhatsThisMode").member, S_OK);
    EXPECT_EQ(Call(whatsThis, u"QWhatsThis_inWhatsThisMode").result, I4(1));
    EXPECT_EQ(Call(whatsThis, u"QWhatsThis_leaveWhatsThisMode").member, S_OK);
    EXPECT_EQ(Call(whatsThis, u"QWhatsThis_inWhatsThisMode").result, I4(0));
}

// A drag's source is any QObject in Qt 5: it is boxed as "QWidget" only when it is a widget.
TEST_F(DesktopMembers, DragSourceIsBoxedAsAWidgetOnlyWhenItIsOne)
{
    QObject plain;
    QWidget widget;
    struct {
        const char* what;
        QObject* source;
        void* boxed;
    } cases[] = {{"widget", &widget, &widget}, {"plain object", &plain, nullptr}, {"none", nullptr, nullptr}};
    for (const auto& c : cases) {
        auto* drag = new QDrag(c.source);  // a drag is owned by its source; the test deletes it
        auto d = Wrap(Create_wrp_QDrag, drag, &manager);
        for (const char16_t* member : {u"QDrag_source", u"QDrag_target"}) {
            EXPECT_EQ(Call(d, member).member, S_OK) << c.what;
            EXPECT_EQ(manager.calls.back().name, u"QWidget");
        }
        EXPECT_EQ(manager.calls[manager.calls.size() - 2].object, c.boxed) << c.what;
        EXPECT_EQ(manager.calls.back().object, nullptr) << c.what;  // no drag has run
        EXPECT_EQ(Call(d, u"QDrag_setHotSpot", {objects.Of(QPoint(3, 4))}).member, S_OK);
        EXPECT_EQ(*Unbox<QPoint>(Call(d, u"QDrag_hotSpot").result), QPoint(3, 4));
        delete drag;
    }
}

// The rule behind it, for any QObject result that a row declares as a widget: a widget keeps its address,
// anything else boxes null; a pointer of the declared class or a subclass is converted to the declared class.
TEST_F(DesktopMembers, PointerResultsAreBoxedAsTheirDeclaredClass)
{
    QObject plain;
    QWidget widget;
    QObject* asObject = &widget;
    IDispatch* box = nullptr;  // the manager's own box: it keeps it
    EXPECT_EQ(rkw::BoxPointerAs<QWidget>(&manager, u"QWidget", &box, asObject), S_OK);
    EXPECT_EQ(manager.calls.back().object, static_cast<void*>(&widget));
    EXPECT_EQ(rkw::BoxPointerAs<QWidget>(&manager, u"QWidget", &box, static_cast<QObject*>(&plain)), S_OK);
    EXPECT_EQ(manager.calls.back().object, nullptr);
    const QPaintDevice* device = &widget;  // a base at another address than the widget's own
    ASSERT_NE(static_cast<const void*>(device), static_cast<const void*>(&widget));
    EXPECT_EQ(rkw::BoxPointerAs<QPaintDevice>(&manager, u"QPaintDevice", &box, &widget), S_OK);
    EXPECT_EQ(manager.calls.back().object, static_cast<const void*>(device));
}

}  // namespace

#include "test_member_desktop.moc"
