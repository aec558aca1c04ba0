// GUI events called as a host calls them, from a host thread, on synthetic events: every accessor beside the
// same call made directly, the setters of drop and drag-move events beside a twin, assignments that box a
// separate copy, and the flag results that need a notificator.
#include <QAction>
#include <QMimeData>
#include <QtGui/QtEvents>

#include <thread>

#include "generated/wrappers_core.h"
#include "generated/wrappers_windows.h"
#include "wrappers/members/widget_test_support.h"
#include "support/callable.h"

namespace test_member_guievents {

using namespace dispatch_call;
using namespace differential;
using widget_test::Objects;

// Each test gets a fresh RecordingManager and Objects. The tests read the latest boxing through
// manager.calls.back() and manager.last<T>() right after the call they check, so no other boxing
// call may come between that call and the read.
class GuiEventMembers : public ::testing::Test {
protected:
    RecordingManager manager;
    // Supplies argument values for the calls: Of is given a value such as a QRect, and Over is
    // given a pointer to an existing object such as another event.
    Objects objects;

    // Runs `calls` on a thread of the host's own, as a host reads an event it was handed.
    static void FromAHostThread(const rk_test::Callable<void()>& calls)
    {
        // join returns only after the calls finish. The events, tables and twins that the lambdas
        // capture by reference in each test therefore stay alive for the whole run on the host
        // thread.
        std::thread host(calls);
        host.join();
    }
};

using Create = HRESULT (*)(void*, CStaticWrappersManager*, IDispatch**);

// A scalar accessor compared with its direct call on the same event.
Row Scalar(const char* what, const char16_t* member, rk_test::Callable<Value()> direct)
{
    // The wrapper side calls the member with no arguments and keeps its result as returned; the
    // direct side is moved into the Row unchanged.
    return {what, [member](IDispatch* x) { return Call(x, member); }, std::move(direct)};
}

// An accessor that boxes a copy of type T, compared by what the copy holds.
template <class T>
Row Copied(const char* what, const char16_t* member, rk_test::Callable<T()> direct)
{
    // Boxed<T> turns the wrapper's boxed result into something that can be compared with Text of
    // the direct T. The direct callable is copied into the lambda because the Row calls it after
    // this function has returned.
    return {what, Boxed<T>([member](IDispatch* x) { return Call(x, member); }), [direct] { return Text(direct()); }};
}

// One event of each kind is built with distinct numbers, so an accessor that reads the wrong
// field, coordinate or overload gives a different value from its direct call.
TEST_F(GuiEventMembers, AccessorsMatchTheDirectCalls)
{
    // The local position (3,4) differs from the global one (30,40). The single button is Right
    // while the held buttons are Right|Left, so button and buttons cannot be mistaken for each
    // other.
    QMouseEvent mouse(QEvent::MouseButtonPress, QPointF(3, 4), QPointF(30, 40), Qt::RightButton,
                      Qt::RightButton | Qt::LeftButton, Qt::ShiftModifier);
    // A negative delta and the non-default Horizontal orientation catch a sign or default value
    // slipping in.
    QWheelEvent wheel(QPointF(5, 6), QPointF(50, 60), -120, Qt::NoButton, Qt::ControlModifier, Qt::Horizontal);
    // The fractional positions make hiResGlobalX/Y differ from the integer pos. The uniqueId
    // literal is larger than 32 bits, so a 4-byte result would lose its high part.
    QTabletEvent tablet(QEvent::TabletPress, QPointF(7.5, 8.25), QPointF(70.5, 80.75), QTabletEvent::Stylus, QTabletEvent::Eraser,
                        0.625, 11, -12, 0.25, 33.5, 4, Qt::AltModifier, Q_INT64_C(0x123456789AB), Qt::LeftButton, Qt::LeftButton);
    // Scan code 46, virtual key 99, native modifiers 4, auto-repeat and count 300 are written
    // again as literals in the rows, so those rows check the wrapper against the constructor
    // arguments rather than against key.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, 46, 99, 4, "c", true, 300);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(9, 10), QPoint(90, 100), Qt::NoModifier);
    QHelpEvent help(QEvent::ToolTip, QPoint(11, 12), QPoint(110, 120));
    QHoverEvent hover(QEvent::HoverMove, QPointF(13, 14), QPointF(1, 2));
    // The region joins (0,0,10,10) with (20,20,5,5), so region and rect differ: rect is the
    // bounding rectangle, (0,0) sized 25x25.
    QPaintEvent paint(QRegion(QRect(0, 0, 10, 10)) + QRect(20, 20, 5, 5));
    QMoveEvent move(QPoint(15, 16), QPoint(1, 1));
    QResizeEvent resize(QSize(17, 18), QSize(1, 2));
    QStatusTipEvent tip("a tip");
    QFileOpenEvent open(QString("/tmp/a file.txt"));
    // Both numbered variants of shortcutId, isAmbiguous and key are checked against the same id
    // 42, the same ambiguous flag and the same sequence.
    QShortcutEvent shortcut(QKeySequence("Ctrl+K, Ctrl+D"), 42, true);
    QWindowStateChangeEvent state(Qt::WindowMaximized, true);
    // Each table pairs a factory with the untyped event pointer it wraps and with the rows
    // compared on that wrapper; the factory must match the event's real type.
    struct {
        Create create;
        void* event;
        std::vector<Row> rows;
    } tables[] = {
        {Create_wrp_QMouseEvent, &mouse,
         {Scalar("x", u"QMouseEvent_x", [&] { return Int(mouse.x()); }), Scalar("y", u"QMouseEvent_y", [&] { return Int(mouse.y()); }),
          Scalar("globalX", u"QMouseEvent_globalX", [&] { return Int(mouse.globalX()); }),
          Scalar("globalY", u"QMouseEvent_globalY", [&] { return Int(mouse.globalY()); }),
          Scalar("button", u"QMouseEvent_button", [&] { return I4(mouse.button()); }),
          Copied<QPoint>("pos", u"QMouseEvent_pos", [&] { return mouse.pos(); }),
          Copied<QPoint>("globalPos", u"QMouseEvent_globalPos", [&] { return mouse.globalPos(); })}},
        {Create_wrp_QWheelEvent, &wheel,
         {Scalar("delta", u"QWheelEvent_delta", [&] { return Int(wheel.delta()); }),
          Scalar("orientation", u"QWheelEvent_orientation", [&] { return I4(wheel.orientation()); }),
          Scalar("x", u"QWheelEvent_x", [&] { return Int(wheel.x()); }),
          Scalar("globalY", u"QWheelEvent_globalY", [&] { return Int(wheel.globalY()); }),
          Copied<QPoint>("globalPos", u"QWheelEvent_globalPos", [&] { return wheel.globalPos(); })}},
        {Create_wrp_QTabletEvent, &tablet,
         {Scalar("uniqueId keeps 64 bits", u"QTabletEvent_uniqueId", [&] { return I8(tablet.uniqueId()); }),
          Scalar("pressure", u"QTabletEvent_pressure", [&] { return R8(tablet.pressure()); }),
          Scalar("rotation", u"QTabletEvent_rotation", [&] { return R8(tablet.rotation()); }),
          Scalar("tangentialPressure", u"QTabletEvent_tangentialPressure", [&] { return R8(tablet.tangentialPressure()); }),
          Scalar("hiResGlobalX", u"QTabletEvent_hiResGlobalX", [&] { return R8(tablet.hiResGlobalX()); }),
          Scalar("hiResGlobalY", u"QTabletEvent_hiResGlobalY", [&] { return R8(tablet.hiResGlobalY()); }),
          Scalar("xTilt", u"QTabletEvent_xTilt", [&] { return Int(tablet.xTilt()); }),
          Scalar("yTilt", u"QTabletEvent_yTilt", [&] { return Int(tablet.yTilt()); }),
          Scalar("z", u"QTabletEvent_z", [&] { return Int(tablet.z()); }),
          Scalar("device", u"QTabletEvent_device", [&] { return I4(tablet.device()); }),
          Scalar("pointerType", u"QTabletEvent_pointerType", [&] { return I4(tablet.pointerType()); }),
          Copied<QPoint>("pos", u"QTabletEvent_pos", [&] { return tablet.pos(); })}},
        {Create_wrp_QKeyEvent, &key,
         {Scalar("key", u"QKeyEvent_key", [&] { return Int(key.key()); }),
          Scalar("isAutoRepeat", u"QKeyEvent_isAutoRepeat", [&] { return I4(1); }),
          Scalar("count", u"QKeyEvent_count", [&] { return Int(300); }),
          Scalar("nativeScanCode", u"QKeyEvent_nativeScanCode", [&] { return UInt(46); }),
          Scalar("nativeVirtualKey", u"QKeyEvent_nativeVirtualKey", [&] { return UInt(99); }),
          Scalar("nativeModifiers", u"QKeyEvent_nativeModifiers", [&] { return UInt(4); }),
          {"matches copy", [](IDispatch* x) { return Call(x, u"QKeyEvent_matches", {I4(QKeySequence::Copy)}); },
           [&] { return I4(key.matches(QKeySequence::Copy)); }},
          {"matches paste", [](IDispatch* x) { return Call(x, u"QKeyEvent_matches", {I4(QKeySequence::Paste)}); }, [] { return I4(0); }},
          Copied<QString>("text", u"QKeyEvent_text", [&] { return key.text(); })}},
        {Create_wrp_QContextMenuEvent, &menu,
         {Scalar("reason", u"QContextMenuEvent_reason", [&] { return I4(QContextMenuEvent::Keyboard); }),
          Scalar("globalX", u"QContextMenuEvent_globalX", [&] { return Int(90); }),
          Copied<QPoint>("pos", u"QContextMenuEvent_pos", [&] { return menu.pos(); })}},
        {Create_wrp_QHelpEvent, &help,
         {Scalar("y", u"QHelpEvent_y", [&] { return Int(12); }), Scalar("globalX", u"QHelpEvent_globalX", [&] { return Int(110); }),
          Copied<QPoint>("globalPos", u"QHelpEvent_globalPos", [&] { return help.globalPos(); })}},
        {Create_wrp_QHoverEvent, &hover,
         {Copied<QPoint>("pos", u"QHoverEvent_pos", [&] { return hover.pos(); }),
          Copied<QPoint>("oldPos", u"QHoverEvent_oldPos", [&] { return hover.oldPos(); })}},
        {Create_wrp_QPaintEvent, &paint,
         {Copied<QRegion>("region", u"QPaintEvent_region", [&] { return paint.region(); }),
          Copied<QRect>("rect", u"QPaintEvent_rect", [&] { return paint.rect(); })}},
        {Create_wrp_QMoveEvent, &move,
         {Copied<QPoint>("pos", u"QMoveEvent_pos", [&] { return move.pos(); }),
          Copied<QPoint>("oldPos", u"QMoveEvent_oldPos", [&] { return move.oldPos(); })}},
        {Create_wrp_QResizeEvent, &resize,
         {Copied<QSize>("size", u"QResizeEvent_size", [&] { return resize.size(); }),
          Copied<QSize>("oldSize", u"QResizeEvent_oldSize", [&] { return resize.oldSize(); })}},
        {Create_wrp_QStatusTipEvent, &tip, {Copied<QString>("tip", u"QStatusTipEvent_tip", [&] { return tip.tip(); })}},
        {Create_wrp_QFileOpenEvent, &open, {Copied<QString>("file", u"QFileOpenEvent_file", [&] { return open.file(); })}},
        {Create_wrp_QShortcutEvent, &shortcut,
         {Scalar("shortcutId", u"QShortcutEvent_shortcutId", [&] { return Int(42); }),
          Scalar("shortcutId_2", u"QShortcutEvent_shortcutId_2", [&] { return Int(42); }),
          Scalar("isAmbiguous", u"QShortcutEvent_isAmbiguous", [&] { return I4(1); }),
          Scalar("isAmbiguous_2", u"QShortcutEvent_isAmbiguous_2", [&] { return I4(1); }),
          Copied<QKeySequence>("key", u"QShortcutEvent_key", [&] { return shortcut.key(); }),
          Copied<QKeySequence>("key_2", u"QShortcutEvent_key_2", [&] { return shortcut.key(); })}},
        {Create_wrp_QWindowStateChangeEvent, &state,
         {Scalar("isOverride", u"QWindowStateChangeEvent_isOverride", [&] { return I4(1); })}},
    };
    // Every wrapper is created and called on the host thread. Each table gets its own wrapper, and
    // Compare runs that table's rows on it.
    FromAHostThread([&] {
        for (auto& table : tables)
            Compare(Wrap(table.create, table.event, &manager), table.rows);
    });
}

// gotFocus and lostFocus compare the event's type with FocusIn and FocusOut; both reason members agree.
TEST_F(GuiEventMembers, FocusEvents)
{
    // FocusAboutToChange is neither FocusIn nor FocusOut, so both flags are 0 for it, while the
    // reason is still reported.
    struct {
        QEvent::Type type;
        Qt::FocusReason reason;
        LONG got, lost;
    } cases[] = {{QEvent::FocusIn, Qt::TabFocusReason, 1, 0},
                 {QEvent::FocusOut, Qt::PopupFocusReason, 0, 1},
                 {QEvent::FocusAboutToChange, Qt::MouseFocusReason, 0, 0}};
    FromAHostThread([&] {
        for (const auto& c : cases) {
            // Each case builds its own event inside the host thread, so no wrapper outlives the
            // event it reads.
            QFocusEvent event(c.type, c.reason);
            auto f = Wrap(Create_wrp_QFocusEvent, &event, &manager);
            // Streaming c.type labels a failure with the event type that produced it.
            EXPECT_EQ(Call(f, u"QFocusEvent_gotFocus").result, I4(c.got)) << c.type;
            EXPECT_EQ(Call(f, u"QFocusEvent_lostFocus").result, I4(c.lost)) << c.type;
            EXPECT_EQ(Call(f, u"QFocusEvent_reason").result, I4(c.reason)) << c.type;
            EXPECT_EQ(Call(f, u"QFocusEvent_reason_2").result, I4(c.reason)) << c.type;
        }
    });
}

// The setters of drop and drag-move events change the event as the same calls change a twin.
TEST_F(GuiEventMembers, DropAndDragMoveSettersMatchTheTwin)
{
    // The mime data carries nothing; it only has to outlive both events, which hold its pointer.
    QMimeData mime;
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    // event and twin are built with the same arguments, so any difference after a step comes from
    // the wrapper's call.
    QDragMoveEvent event(QPoint(5, 5), actions, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QDragMoveEvent twin(QPoint(5, 5), actions, &mime, Qt::LeftButton, Qt::ShiftModifier);
    // Both start unaccepted, so the flag change from acceptProposedAction can be seen (checked at
    // 197).
    event.setAccepted(false);
    twin.setAccepted(false);
    // The accepted flag is QEvent's: the host reads it through a QEvent wrapper on the same pointer.
    auto accepted = [&](IDispatch*) { return Call(Wrap(Create_wrp_QEvent, &event, &manager), u"QEvent_isAccepted"); };
    FromAHostThread([&] {
        // The drag-move event is wrapped through its QDropEvent base; the same object is wrapped
        // again as a QDragMoveEvent at 200.
        auto drop = Wrap(Create_wrp_QDropEvent, &event, &manager);
        // The order matters: setDropAction sets LinkAction, and dropAction reads it back.
        // acceptProposedAction then returns the drop action to the proposed one, which the next
        // row checks.
        std::vector<Row> dropRows = {
            {"proposedAction", [](IDispatch* x) { return Call(x, u"QDropEvent_proposedAction"); }, [&] { return I4(twin.proposedAction()); }},
            {"setDropAction", [](IDispatch* x) { return Call(x, u"QDropEvent_setDropAction", {I4(Qt::LinkAction)}); },
             [&] { return twin.setDropAction(Qt::LinkAction), Value(); }},
            {"dropAction", [](IDispatch* x) { return Call(x, u"QDropEvent_dropAction"); }, [&] { return I4(twin.dropAction()); }},
            {"acceptProposedAction", [](IDispatch* x) { return Call(x, u"QDropEvent_acceptProposedAction"); },
             [&] { return twin.acceptProposedAction(), Value(); }},
            {"dropAction is the proposed one", [](IDispatch* x) { return Call(x, u"QDropEvent_dropAction"); },
             [&] { return I4(twin.proposedAction()); }},
            {"pos", Boxed<QPoint>([](IDispatch* x) { return Call(x, u"QDropEvent_pos"); }), [&] { return Text(twin.pos()); }},
        };
        // The check receives each row's name and compares the accepted flag and the drop action of
        // the wrapped event with the twin's.
        Compare(drop, dropRows, [&](const char* what) {
            EXPECT_EQ(event.isAccepted(), twin.isAccepted()) << what;
            EXPECT_EQ(event.dropAction(), twin.dropAction()) << what;
        });
        // acceptProposedAction must have left the wrapped event accepted.
        EXPECT_TRUE(event.isAccepted());
        // possibleActions boxes a Qt::DropActions that must unbox to the Copy|Move|Link set given
        // at construction.
        EXPECT_EQ(*Unbox<Qt::DropActions>(Call(drop, u"QDropEvent_possibleActions").result), actions);

        // The state left by the drop rows carries over: the event starts these rows accepted with
        // LinkAction replaced by the proposed action.
        auto move = Wrap(Create_wrp_QDragMoveEvent, &event, &manager);
        const QRect area(1, 2, 30, 40);
        // Ignore and accept steps alternate, each followed by a read of the accepted flag through
        // the QEvent wrapper. ignore_2 and accept_3 take no rectangle; ignore and accept take one.
        std::vector<Row> moveRows = {
            {"ignore", [](IDispatch* x) { return Call(x, u"QDragMoveEvent_ignore_2"); }, [&] { return twin.ignore(), Value(); }},
            {"accepted after ignore", accepted, [&] { return I4(twin.isAccepted()); }},
            {"accept with a rectangle", [&](IDispatch* x) { return Call(x, u"QDragMoveEvent_accept", {objects.Of(area)}); },
             [&] { return twin.accept(area), Value(); }},
            {"accepted after accept", accepted, [&] { return I4(twin.isAccepted()); }},
            {"answerRect", Boxed<QRect>([](IDispatch* x) { return Call(x, u"QDragMoveEvent_answerRect"); }), [&] { return Text(area); }},
            {"ignore with a rectangle", [&](IDispatch* x) { return Call(x, u"QDragMoveEvent_ignore", {objects.Of(QRect(0, 0, 3, 3))}); },
             [&] { return twin.ignore(QRect(0, 0, 3, 3)), Value(); }},
            {"accepted after ignore with a rectangle", accepted, [&] { return I4(twin.isAccepted()); }},
            {"answerRect after ignore", Boxed<QRect>([](IDispatch* x) { return Call(x, u"QDragMoveEvent_answerRect"); }),
             [&] { return Text(QRect(0, 0, 3, 3)); }},
            {"accept", [](IDispatch* x) { return Call(x, u"QDragMoveEvent_accept_3"); }, [&] { return twin.accept(), Value(); }},
            {"accepted at last", accepted, [&] { return I4(twin.isAccepted()); }},
        };
        // After each row both answer rectangles must match, so accept(area) and ignore((0,0,3,3))
        // must set the rectangle on the wrapped event just as on the twin.
        Compare(move, moveRows, [&](const char* what) { EXPECT_EQ(event.answerRect(), twin.answerRect()) << what; });
    });
}

// An assignment copies the other event in and boxes a copy of the result that does not follow the event.
TEST_F(GuiEventMembers, AssignmentsBoxSeparateCopies)
{
    // event starts at (1,1); other holds (20,30) with old position (2,3), which the assignment
    // must copy in.
    QMoveEvent event(QPoint(1, 1), QPoint(0, 0)), other(QPoint(20, 30), QPoint(2, 3));
    FromAHostThread([&] {
        auto m = Wrap(Create_wrp_QMoveEvent, &event, &manager);
        EXPECT_EQ(Call(m, u"QMoveEvent_operator_ASSIGMENT", {objects.Over(&other)}).member, S_OK);
        // The assignment's result is boxed under the name QMoveEvent and flagged as a copy.
        EXPECT_EQ(manager.calls.back().name, u"QMoveEvent");
        EXPECT_TRUE(manager.calls.back().copy);
        auto* copy = manager.last<QMoveEvent>();
        // The boxed object is not the wrapped event itself.
        EXPECT_NE(copy, &event);
        // The wrapped event now holds the other event's positions, read back through the wrapper.
        EXPECT_EQ(*Unbox<QPoint>(Call(m, u"QMoveEvent_pos").result), QPoint(20, 30));
        EXPECT_EQ(*Unbox<QPoint>(Call(m, u"QMoveEvent_oldPos").result), QPoint(2, 3));
        EXPECT_EQ(copy->pos(), QPoint(20, 30));
        // Assigning to the boxed copy must leave event at (20,30), which shows that the box does
        // not alias the event.
        QMoveEvent later(QPoint(-5, -5), QPoint(-6, -6));
        *copy = later;
        EXPECT_EQ(event.pos(), QPoint(20, 30));
    });

    // The same assignment on a status-tip event runs on the test's own thread. Both the event and
    // the boxed copy must carry "new".
    QStatusTipEvent tip("old"), newer("new");
    auto t = Wrap(Create_wrp_QStatusTipEvent, &tip, &manager);
    EXPECT_EQ(Call(t, u"QStatusTipEvent_operator_ASSIGMENT", {objects.Over(&newer)}).member, S_OK);
    EXPECT_EQ(tip.tip(), "new");
    EXPECT_EQ(manager.last<QStatusTipEvent>()->tip(), "new");

    // An argument that gives no event leaves the event as it was.
    BadObjectArguments bad(&other);
    // Each bad case has its own argument and expected HRESULT, and each call uses a fresh wrapper
    // over event.
    for (const auto& c : bad.cases()) {
        EXPECT_EQ(Call(Wrap(Create_wrp_QMoveEvent, &event, &manager), u"QMoveEvent_operator_ASSIGMENT", {Dispatch(c.argument)}).member,
                  c.expected)
            << c.what;
        // event must keep the (20,30) copied in by the earlier good assignment.
        EXPECT_EQ(event.pos(), QPoint(20, 30)) << c.what;
    }
    // refs() must be back at 0 once every bad case has run.
    EXPECT_EQ(bad.refs(), 0);
}

// The action members box the action pointers themselves: one that the event does not name is a null box.
TEST_F(GuiEventMembers, ActionEventsBoxTheirActions)
{
    // Both actions have no parent. added names only action; inserted names action with before.
    QAction action(nullptr), before(nullptr);
    QActionEvent added(QEvent::ActionAdded, &action), inserted(QEvent::ActionAdded, &action, &before);
    FromAHostThread([&] {
        auto a = Wrap(Create_wrp_QActionEvent, &added, &manager);
        EXPECT_EQ(Call(a, u"QActionEvent_action").member, S_OK);
        // The action member boxes the event's own QAction pointer, not a copy.
        EXPECT_EQ(manager.last<QAction>(), &action);
        // before on an event that names no before-action still succeeds, is boxed under the name
        // QAction and holds a null pointer.
        EXPECT_EQ(Call(a, u"QActionEvent_before").member, S_OK);
        EXPECT_EQ(manager.calls.back().name, u"QAction");
        EXPECT_EQ(manager.last<QAction>(), nullptr);
        EXPECT_EQ(Call(Wrap(Create_wrp_QActionEvent, &inserted, &manager), u"QActionEvent_before").member, S_OK);
        EXPECT_EQ(manager.last<QAction>(), &before);
    });
}

// Modifier, button and state flags box under names that the static factory does not know.
TEST_F(GuiEventMembers, FlagResultsNeedANotificator)
{
    // A move event whose single button is NoButton while Left|Middle are held, so buttons is not
    // button.
    QMouseEvent mouse(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::LeftButton | Qt::MiddleButton,
                      Qt::AltModifier);
    QKeyEvent key(QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier | Qt::MetaModifier);
    QWindowStateChangeEvent state(Qt::WindowMinimized | Qt::WindowActive);
    // Through real.boxing() these flag results fail with E_NOINTERFACE; through the recording
    // manager the same calls succeed.
    widget_test::RealManager real;
    struct {
        Create create;
        void* event;
        const char16_t* member;
        const char16_t* name;
        int expected;
    } cases[] = {
        {Create_wrp_QMouseEvent, &mouse, u"QMouseEvent_buttons", u"QFlags<enum Qt::MouseButton>", int(Qt::LeftButton | Qt::MiddleButton)},
        {Create_wrp_QInputEvent, &mouse, u"QInputEvent_modifiers", u"QFlags<enum Qt::KeyboardModifier>", int(Qt::AltModifier)},
        {Create_wrp_QKeyEvent, &key, u"QKeyEvent_modifiers", u"QFlags<enum Qt::KeyboardModifier>", int(Qt::ShiftModifier | Qt::MetaModifier)},
        {Create_wrp_QWindowStateChangeEvent, &state, u"QWindowStateChangeEvent_oldState", u"QFlags<enum Qt::WindowState>",
         int(Qt::WindowMinimized | Qt::WindowActive)},
    };
    FromAHostThread([&] {
        for (const auto& c : cases) {
            // The same member is called through two managers: it must fail through real.boxing()
            // and succeed through manager.
            EXPECT_EQ(Call(Wrap(c.create, c.event, real.boxing()), c.member).member, E_NOINTERFACE) << Utf8(c.member);
            EXPECT_EQ(Call(Wrap(c.create, c.event, &manager), c.member).member, S_OK) << Utf8(c.member);
            EXPECT_EQ(manager.calls.back().name, c.name);
            // The box holds the flag bits as an int. For buttons that is LeftButton (0x1) |
            // MiddleButton (0x4) = 5.
            EXPECT_EQ(*manager.last<int>(), c.expected) << Utf8(c.member);
        }
    });
}

}  // namespace
