// The QWidget wrapper called as a host calls it, through IDispatch, beside the same calls made directly on a
// twin widget: geometry, texts, flags and the inline overloads must agree. Then what must differ from a
// plain call: mapping through a widget that is not an ancestor (refused), null results boxed as null
// objects, names that the static factory does not know, copies that are the host's own, and the destructor
// on a widget the test owns.
#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSizePolicy>

#include <new>

#include "generated/wrappers_widgets.h"
#include "wrappers/members/widget_test_support.h"

namespace test_member_widget {

using namespace dispatch_call;
using namespace differential;
using widget_test::Objects;

// What the rows change, compared after every row.
auto WidgetState(const QWidget& w)
{
    // The fields are gathered into a tuple so one EXPECT_EQ compares them all element by element;
    // a setter whose effect lands in any of these fields is caught on the row that made it.
    return std::make_tuple(w.geometry(), w.minimumSize(), w.maximumSize(), w.isHidden(), w.isEnabled(),
                           w.layoutDirection(), w.windowTitle(), w.toolTip(), w.statusTip(), w.whatsThis(),
                           w.styleSheet(), w.windowModality(), w.focusPolicy(), w.contextMenuPolicy(),
                           w.hasMouseTracking(), w.sizePolicy(), w.baseSize(), w.sizeIncrement());
}

// Members are destroyed in reverse order, so objects goes before manager.
class WidgetMembers : public ::testing::Test {
protected:
    // Records each box the wrappers ask for; the tests read its name, object and copy flag from
    // calls, and its size to see whether anything was boxed.
    RecordingManager manager;
    Objects objects;
};

TEST_F(WidgetMembers, CallsMatchTheTwin)
{
    // Both widgets start parentless and default-built, so their states agree before the first row.
    QWidget widget, twin;
    auto w = Wrap(Create_wrp_QWidget, &widget, &manager);
    // The control type Label is set so the policy differs from a default one in more than its two
    // directions.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::Label);
    // Rows run in order and each one sees the state the earlier rows left: setGeometry(10, 20, 30,
    // 40) makes x read 10 on both sides, and setFixedSize_2 after resize_2 and the minimum and
    // maximum sizes turns the 120x80 geometry into 90x70. The boolean rows pass 2 and -1 and are
    // matched against true on the twin, so any nonzero I4 must count as true. The _2 suffixed
    // setters take a boxed QSize where the twin is given two ints.
    std::vector<Row> rows = {
        {"setGeometry_2", [&](IDispatch* x) { return Call(x, u"QWidget_setGeometry_2", {Int(10), Int(20), Int(30), Int(40)}); },
         [&] { return twin.setGeometry(10, 20, 30, 40), Value(); }},
        {"x", [](IDispatch* x) { return Call(x, u"QWidget_x"); }, [&] { return Int(twin.x()); }},
        {"y", [](IDispatch* x) { return Call(x, u"QWidget_y"); }, [&] { return Int(twin.y()); }},
        {"width", [](IDispatch* x) { return Call(x, u"QWidget_width"); }, [&] { return Int(twin.width()); }},
        {"height", [](IDispatch* x) { return Call(x, u"QWidget_height"); }, [&] { return Int(twin.height()); }},
        {"geometry", Boxed<QRect>([](IDispatch* x) { return Call(x, u"QWidget_geometry"); }),
         [&] { return Text(twin.geometry()); }},
        {"size", Boxed<QSize>([](IDispatch* x) { return Call(x, u"QWidget_size"); }), [&] { return Text(twin.size()); }},
        {"rect", Boxed<QRect>([](IDispatch* x) { return Call(x, u"QWidget_rect"); }), [&] { return Text(twin.rect()); }},
        {"move_2", [](IDispatch* x) { return Call(x, u"QWidget_move_2", {Int(-5), Int(7)}); },
         [&] { return twin.move(-5, 7), Value(); }},
        {"pos", Boxed<QPoint>([](IDispatch* x) { return Call(x, u"QWidget_pos"); }), [&] { return Text(twin.pos()); }},
        {"resize_2", [](IDispatch* x) { return Call(x, u"QWidget_resize_2", {Int(120), Int(80)}); },
         [&] { return twin.resize(120, 80), Value(); }},
        {"setMinimumSize", [](IDispatch* x) { return Call(x, u"QWidget_setMinimumSize", {Int(50), Int(60)}); },
         [&] { return twin.setMinimumSize(50, 60), Value(); }},
        {"minimumWidth", [](IDispatch* x) { return Call(x, u"QWidget_minimumWidth"); }, [&] { return Int(twin.minimumWidth()); }},
        {"minimumHeight", [](IDispatch* x) { return Call(x, u"QWidget_minimumHeight"); }, [&] { return Int(twin.minimumHeight()); }},
        {"setMaximumSize_2", [&](IDispatch* x) { return Call(x, u"QWidget_setMaximumSize_2", {objects.Of(QSize(300, 200))}); },
         [&] { return twin.setMaximumSize(300, 200), Value(); }},
        {"maximumWidth", [](IDispatch* x) { return Call(x, u"QWidget_maximumWidth"); }, [&] { return Int(twin.maximumWidth()); }},
        {"maximumHeight", [](IDispatch* x) { return Call(x, u"QWidget_maximumHeight"); }, [&] { return Int(twin.maximumHeight()); }},
        {"setFixedSize_2 clamps the geometry", [](IDispatch* x) { return Call(x, u"QWidget_setFixedSize_2", {Int(90), Int(70)}); },
         [&] { return twin.setFixedSize(90, 70), Value(); }},
        {"setBaseSize", [&](IDispatch* x) { return Call(x, u"QWidget_setBaseSize", {objects.Of(QSize(3, 4))}); },
         [&] { return twin.setBaseSize(3, 4), Value(); }},
        {"setSizeIncrement_2", [&](IDispatch* x) { return Call(x, u"QWidget_setSizeIncrement_2", {objects.Of(QSize(2, 5))}); },
         [&] { return twin.setSizeIncrement(2, 5), Value(); }},
        {"setLayoutDirection", [](IDispatch* x) { return Call(x, u"QWidget_setLayoutDirection", {I4(Qt::RightToLeft)}); },
         [&] { return twin.setLayoutDirection(Qt::RightToLeft), Value(); }},
        {"isLeftToRight", [](IDispatch* x) { return Call(x, u"QWidget_isLeftToRight"); }, [&] { return I4(twin.isLeftToRight()); }},
        {"isRightToLeft", [](IDispatch* x) { return Call(x, u"QWidget_isRightToLeft"); }, [&] { return I4(twin.isRightToLeft()); }},
        {"setWindowTitle", [&](IDispatch* x) { return Call(x, u"QWidget_setWindowTitle", {objects.Of(QString("T\u00e9tra"))}); },
         [&] { return twin.setWindowTitle("T\u00e9tra"), Value(); }},
        {"windowTitle", Boxed<QString>([](IDispatch* x) { return Call(x, u"QWidget_windowTitle"); }),
         [&] { return Text(twin.windowTitle()); }},
        {"setToolTip", [&](IDispatch* x) { return Call(x, u"QWidget_setToolTip", {objects.Of(QString("tip"))}); },
         [&] { return twin.setToolTip("tip"), Value(); }},
        {"setStatusTip", [&](IDispatch* x) { return Call(x, u"QWidget_setStatusTip", {objects.Of(QString("status"))}); },
         [&] { return twin.setStatusTip("status"), Value(); }},
        {"setWhatsThis", [&](IDispatch* x) { return Call(x, u"QWidget_setWhatsThis", {objects.Of(QString("what"))}); },
         [&] { return twin.setWhatsThis("what"), Value(); }},
        {"setStyleSheet", [&](IDispatch* x) { return Call(x, u"QWidget_setStyleSheet", {objects.Of(QString("color: red"))}); },
         [&] { return twin.setStyleSheet("color: red"), Value(); }},
        {"setWindowModality", [](IDispatch* x) { return Call(x, u"QWidget_setWindowModality", {I4(Qt::WindowModal)}); },
         [&] { return twin.setWindowModality(Qt::WindowModal), Value(); }},
        {"isModal", [](IDispatch* x) { return Call(x, u"QWidget_isModal"); }, [&] { return I4(twin.isModal()); }},
        {"setMouseTracking(2)", [](IDispatch* x) { return Call(x, u"QWidget_setMouseTracking", {I4(2)}); },
         [&] { return twin.setMouseTracking(true), Value(); }},
        {"hasMouseTracking", [](IDispatch* x) { return Call(x, u"QWidget_hasMouseTracking"); },
         [&] { return I4(twin.hasMouseTracking()); }},
        {"setDisabled(-1)", [](IDispatch* x) { return Call(x, u"QWidget_setDisabled", {I4(-1)}); },
         [&] { return twin.setDisabled(true), Value(); }},
        {"isEnabled", [](IDispatch* x) { return Call(x, u"QWidget_isEnabled"); }, [&] { return I4(twin.isEnabled()); }},
        {"isEnabledToTLW", [](IDispatch* x) { return Call(x, u"QWidget_isEnabledToTLW"); }, [&] { return I4(twin.isEnabledToTLW()); }},
        {"setFocusPolicy", [](IDispatch* x) { return Call(x, u"QWidget_setFocusPolicy", {I4(Qt::ClickFocus)}); },
         [&] { return twin.setFocusPolicy(Qt::ClickFocus), Value(); }},
        {"setContextMenuPolicy", [](IDispatch* x) { return Call(x, u"QWidget_setContextMenuPolicy", {I4(Qt::NoContextMenu)}); },
         [&] { return twin.setContextMenuPolicy(Qt::NoContextMenu), Value(); }},
        {"setSizePolicy_3 takes a copy", [&](IDispatch* x) { return Call(x, u"QWidget_setSizePolicy_3", {objects.Of(policy)}); },
         [&] { return twin.setSizePolicy(policy), Value(); }},
        {"sizePolicy", Boxed<QSizePolicy>([](IDispatch* x) { return Call(x, u"QWidget_sizePolicy"); }),
         [&] { return Text(twin.sizePolicy()); }},
        {"setSizePolicy_2", [](IDispatch* x) { return Call(x, u"QWidget_setSizePolicy_2", {I4(QSizePolicy::Minimum), I4(QSizePolicy::Ignored)}); },
         [&] { return twin.setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Ignored), Value(); }},
        {"setHidden(0)", [](IDispatch* x) { return Call(x, u"QWidget_setHidden", {I4(0)}); },
         [&] { return twin.setHidden(false), Value(); }},
        {"isVisible", [](IDispatch* x) { return Call(x, u"QWidget_isVisible"); }, [&] { return I4(twin.isVisible()); }},
        {"hide", [](IDispatch* x) { return Call(x, u"QWidget_hide"); }, [&] { return twin.hide(), Value(); }},
        {"isHidden", [](IDispatch* x) { return Call(x, u"QWidget_isHidden"); }, [&] { return I4(twin.isHidden()); }},
    };
    // The check gets the row's name, so a state mismatch names the row that caused it rather than
    // a later read.
    Compare(w, rows, [&](const char* what) { EXPECT_EQ(WidgetState(widget), WidgetState(twin)) << what; });
    // Inline members read the same geometry that the boxed rectangle holds.
    EXPECT_EQ(Call(w, u"QWidget_width").result, Int(widget.geometry().width()));
}

// Mapping walks from the wrapped widget up its chain of parents to Par0: a widget outside that chain would
// run the walk off its end, so it is refused before Qt is called.
TEST_F(WidgetMembers, MappingThroughAWidgetOutsideTheParentChainIsRefused)
{
    // other has no tie to window, so it serves as an ancestor from a separate window.
    QWidget window, other;
    auto* middle = new QWidget(&window);
    auto* inner = new QWidget(middle);
    auto* sibling = new QWidget(&window);
    // popup's parent is inner but it carries the Qt::Window flag, so its parent chain still runs
    // through inner and middle up to window.
    auto* popup = new QWidget(inner, Qt::Window);  // a window inside the chain: the walk crosses it
    // These offsets feed the final check: inner sits at (3, 4) inside middle, which sits at (10,
    // 20) inside window.
    middle->move(10, 20);
    inner->move(3, 4);
    sibling->move(50, 50);
    popup->move(100, 100);
    const QPoint point(7, 9);
    // Each case names the widget that is wrapped, the widget passed as the first argument, and the
    // HRESULT both mapTo and mapFrom must give.
    struct {
        const char* what;
        QWidget* self;
        QWidget* ancestor;
        HRESULT expected;
    } cases[] = {
        {"parent", inner, middle, S_OK},         {"grandparent", inner, &window, S_OK},
        {"itself", inner, inner, S_OK},          {"null", inner, nullptr, S_OK},
        {"across a window", popup, &window, S_OK}, {"sibling", inner, sibling, E_INVALIDARG},
        {"descendant", middle, inner, E_INVALIDARG}, {"another window", inner, &other, E_INVALIDARG},
    };
    // Every case wraps its own widget, since self differs between cases.
    for (const auto& c : cases) {
        auto w = Wrap(Create_wrp_QWidget, c.self, &manager);
        for (bool to : {false, true}) {
            // The count of boxes before the call; a refused call must leave it unchanged, as
            // checked below.
            size_t boxed = manager.calls.size();
            Answer a = Call(w, to ? u"QWidget_mapTo" : u"QWidget_mapFrom", {objects.Over(c.ancestor), objects.Of(point)});
            EXPECT_EQ(a.member, c.expected) << c.what << (to ? " mapTo" : " mapFrom");
            // Only accepted cases go on to be compared with Qt's answer, which is computed
            // directly on c.self.
            if (c.expected != S_OK) {
                EXPECT_EQ(manager.calls.size(), boxed) << c.what;
                continue;
            }
            QPoint expected = to ? c.self->mapTo(c.ancestor, point) : c.self->mapFrom(c.ancestor, point);
            // ASSERT ends the test here, so the next line never dereferences a null unboxed point.
            ASSERT_NE(Unbox<QPoint>(a.result), nullptr) << c.what;
            EXPECT_EQ(*Unbox<QPoint>(a.result), expected) << c.what << (to ? " mapTo" : " mapFrom");
        }
    }
    // Worked example: (7, 9) in inner moves by inner's (3, 4) and middle's (10, 20), giving (20,
    // 33) in window.
    EXPECT_EQ(*Unbox<QPoint>(Call(Wrap(Create_wrp_QWidget, inner, &manager), u"QWidget_mapTo",
                                  {objects.Over(&window), objects.Of(point)}).result),
              QPoint(20, 33));
}

// A null pointer result is boxed like any other: S_OK and a box over null.
TEST_F(WidgetMembers, NullResultsAreBoxedAsNullObjects)
{
    // A parentless widget with no layout, focus or children, so each member below is expected to
    // return null for it.
    QWidget widget;
    auto w = Wrap(Create_wrp_QWidget, &widget, &manager);
    // Each result is boxed under the name QWidget with a null object instead of failing the call.
    for (const char16_t* member : {u"QWidget_focusWidget", u"QWidget_focusProxy", u"QWidget_parentWidget_2",
                                   u"QWidget_keyboardGrabber", u"QWidget_mouseGrabber"}) {
        Answer a = Call(w, member);
        EXPECT_EQ(a.member, S_OK) << Utf8(member);
        EXPECT_EQ(manager.calls.back().name, u"QWidget") << Utf8(member);
        EXPECT_EQ(manager.calls.back().object, nullptr) << Utf8(member);
    }
    // layout is boxed under its own name, QLayout, even when there is no layout.
    EXPECT_EQ(Call(w, u"QWidget_layout").member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QLayout");
    EXPECT_EQ(manager.calls.back().object, nullptr);

    // childAt with two numbers and with a point finds the same child, or none.
    auto* child = new QWidget(&widget);
    // The child covers 10 to 29 on both axes, so (15, 15) lies inside it and (1, 1) does not.
    child->setGeometry(10, 10, 20, 20);
    for (QPoint at : {QPoint(15, 15), QPoint(1, 1)}) {
        Call(w, u"QWidget_childAt", {Int(at.x()), Int(at.y())});
        // The object of the last box is the child found by the two-number overload, or null.
        void* byNumbers = manager.calls.back().object;
        Call(w, u"QWidget_childAt_4", {objects.Of(at)});
        EXPECT_EQ(manager.calls.back().object, byNumbers);
        EXPECT_EQ(byNumbers, widget.childAt(at));
    }
}

// The QWidget wrapper runs QWidget's own functions also on a derived widget; the button's wrapper in the
// same exposer runs the button's.
TEST_F(WidgetMembers, StaticBindingToTheWrappersClass)
{
    // The long text makes the button's size hint differ from QWidget's, which the last check
    // needs.
    QPushButton button("a long button text");
    widget_test::RealManager real;
    auto box = real.Box(u"QPushButton", &button);
    // Both answers are held so their boxed sizes stay valid until they are compared.
    Answer widgets = Call(box, u"QWidget_sizeHint");  // the boxes own their copies: kept while read
    Answer buttons = Call(box, u"QPushButton_sizeHint");
    QSize* widgetHint = Unbox<QSize>(widgets.result);
    QSize* buttonHint = Unbox<QSize>(buttons.result);
    ASSERT_TRUE(widgetHint && buttonHint);
    // The qualified call skips virtual dispatch, which is what QWidget_sizeHint must match even on
    // a button.
    EXPECT_EQ(*widgetHint, button.QWidget::sizeHint());
    EXPECT_EQ(*buttonHint, button.sizeHint());
    EXPECT_NE(*widgetHint, *buttonHint);
}

// Flags, locales and action lists are boxed under names that the static factory does not know: without a
// notificator the member fails after Qt ran; with one, the host receives the name and a copy of the value.
TEST_F(WidgetMembers, NamesTheFactoryDoesNotKnow)
{
    // Qt::Tool gives the flags a value other than the default, checked at the end.
    QWidget widget(nullptr, Qt::Tool);
    widget_test::RealManager real;
    // plain boxes through the real manager without a notificator; noted boxes through the
    // recording manager.
    auto plain = Wrap(Create_wrp_QWidget, &widget, real.boxing());
    auto noted = Wrap(Create_wrp_QWidget, &widget, &manager);
    struct {
        const char16_t* member;
        const char16_t* name;
    } cases[] = {{u"QWidget_windowFlags", u"QFlags<enum Qt::WindowType>"},
                 {u"QWidget_windowState", u"QFlags<enum Qt::WindowState>"},
                 {u"QWidget_locale", u"QLocale"},
                 {u"QWidget_actions", u"QList<QAction *>"}};
    for (const auto& c : cases) {
        // Without a notificator the member answers E_NOINTERFACE and leaves the result empty.
        Answer a = Call(plain, c.member);
        EXPECT_EQ(a.member, E_NOINTERFACE) << Utf8(c.member);
        EXPECT_EQ(a.result.v.vt, VT_EMPTY) << Utf8(c.member);
        EXPECT_EQ(Call(noted, c.member).member, S_OK) << Utf8(c.member);
        EXPECT_EQ(manager.calls.back().name, c.name);
        // The host is handed its own copy of the value, not a pointer into the widget.
        EXPECT_TRUE(manager.calls.back().copy);
    }
    // The first recorded box is the windowFlags result of the first case, since plain's boxes
    // never reach manager.
    EXPECT_EQ(*static_cast<Qt::WindowFlags*>(manager.calls[0].object), widget.windowFlags());
}

// Results are copies that the host owns; arguments are read, not kept.
TEST_F(WidgetMembers, ResultsAreTheHostsOwnCopies)
{
    QWidget widget;
    auto w = Wrap(Create_wrp_QWidget, &widget, &manager);
    // The palette comes back as a box the test may change.
    QPalette* palette = Unbox<QPalette>(Call(w, u"QWidget_palette").result);
    ASSERT_NE(palette, nullptr);
    // Changing the boxed palette must not reach the widget, which shows the result was a copy.
    palette->setColor(QPalette::Window, Qt::magenta);
    EXPECT_NE(widget.palette().color(QPalette::Window), QColor(Qt::magenta));

    // objects.Of fills title with the argument it passes, so the test can change the argument
    // after the call.
    QString* title = nullptr;
    EXPECT_EQ(Call(w, u"QWidget_setWindowTitle", {objects.Of(QString("first"), &title)}).member, S_OK);
    *title = "changed";
    // The title still reads "first", so the member copied the text rather than keeping the
    // argument.
    EXPECT_EQ(widget.windowTitle(), "first");

    Qt::WindowFlags* flags = nullptr;
    // parent is declared after widget and is destroyed first, taking its children with it.
    QWidget parent;
    EXPECT_EQ(Call(w, u"QWidget_setParent_2", {objects.Over(&parent), objects.Of(Qt::WindowFlags(Qt::Tool), &flags)}).member,
              S_OK);
    // setParent_2 applies both the new parent and the Tool flag from the boxed flags.
    EXPECT_EQ(widget.parentWidget(), &parent);
    EXPECT_EQ(widget.windowType(), Qt::Tool);
    // Detaching here stops parent's destructor from deleting widget, which lives on the stack.
    widget.setParent(nullptr);
}

// The destructor runs in place on a widget the test owns: its children go with it, its memory stays.
TEST_F(WidgetMembers, DestructorOnAnOwnedWidget)
{
    // Raw aligned storage lets the destructor run in place without the object being destroyed a
    // second time when the scope ends.
    alignas(QWidget) unsigned char memory[sizeof(QWidget)];
    auto* widget = ::new (memory) QWidget;
    // The QPointer turns null once the child is deleted, so the test can see that the children
    // went too.
    QPointer<QWidget> child = new QWidget(widget);
    bool destroyed = false;
    // The lambda runs during ~QObject and sets the flag captured by reference.
    QObject::connect(widget, &QObject::destroyed, [&] { destroyed = true; });
    auto w = Wrap(Create_wrp_QWidget, widget, &manager);
    // After this call the widget no longer exists; nothing below touches it except through child
    // and destroyed.
    EXPECT_EQ(Call(w, u"QWidget_DTOR_QWidget").member, S_OK);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(child.isNull());
}

// Malformed point arguments are refused before Qt runs and before anything is boxed.
TEST_F(WidgetMembers, BadObjectArgumentsCallNothing)
{
    QWidget widget, parent;
    auto w = Wrap(Create_wrp_QWidget, &widget, &manager);
    QPoint point(1, 2);
    // Each case pairs a malformed box argument built around point with the HRESULT the member must
    // return.
    BadObjectArguments bad(&point);
    for (const auto& c : bad.cases()) {
        // The same cases go to the point argument of a one-argument member and to the second
        // argument of a two-argument one.
        Answer a = Call(w, u"QWidget_mapFromParent", {Dispatch(c.argument)});
        EXPECT_EQ(a.member, c.expected) << c.what;
        a = Call(w, u"QWidget_mapTo", {objects.Over(&parent), Dispatch(c.argument)});
        EXPECT_EQ(a.member, c.expected) << c.what;
    }
    // Zero means every reference taken on the bad arguments was released.
    EXPECT_EQ(bad.refs(), 0);
    // No failed call boxed a result.
    EXPECT_TRUE(manager.calls.empty());
}

}  // namespace
