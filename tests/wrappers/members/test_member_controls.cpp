// Frames, buttons, sliders and date editors called as a host calls them, beside the same calls on twins:
// frame metrics, rubber bands and scroll areas that hand their widget over, buttons whose slots run before the
// member returns, button groups, slider ranges, date editors and calendars. Then what must differ from a
// plain call: null buttons and events refused, week days outside the week refused, and the names that each
// exposer's chain answers.
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDial>
#include <QFocusFrame>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTextCharFormat>
#include <QToolButton>

#include "generated/wrappers_widgets.h"
#include "wrappers/members/widget_test_support.h"

namespace test_member_controls {

using namespace dispatch_call;
using namespace differential;
using widget_test::Objects;

// Every test gets a fresh manager and object pool, so manager.calls.back() and manager.last only
// see records made by that test's own calls.
class ControlMembers : public ::testing::Test {
protected:
    RecordingManager manager;
    Objects objects;
};

TEST_F(ControlMembers, FramesRubberBandsAndScrollAreas)
{
    QFrame frame, twin;
    // frameStyle is read after the separate shape and shadow setters. frameShape and frameShadow
    // are then read after the combined setFrameStyle(Box | Raised). Both ways through the style
    // value must agree with the twin, as must the frame width the line widths produce.
    std::vector<Row> rows = {
        {"setFrameShape", [](IDispatch* x) { return Call(x, u"QFrame_setFrameShape", {I4(QFrame::Panel)}); },
         [&] { return twin.setFrameShape(QFrame::Panel), Value(); }},
        {"setFrameShadow", [](IDispatch* x) { return Call(x, u"QFrame_setFrameShadow", {I4(QFrame::Sunken)}); },
         [&] { return twin.setFrameShadow(QFrame::Sunken), Value(); }},
        {"setLineWidth", [](IDispatch* x) { return Call(x, u"QFrame_setLineWidth", {Int(3)}); }, [&] { return twin.setLineWidth(3), Value(); }},
        {"setMidLineWidth", [](IDispatch* x) { return Call(x, u"QFrame_setMidLineWidth", {Int(2)}); },
         [&] { return twin.setMidLineWidth(2), Value(); }},
        {"frameStyle", [](IDispatch* x) { return Call(x, u"QFrame_frameStyle"); }, [&] { return Int(twin.frameStyle()); }},
        {"frameWidth", [](IDispatch* x) { return Call(x, u"QFrame_frameWidth"); }, [&] { return Int(twin.frameWidth()); }},
        {"setFrameStyle", [](IDispatch* x) { return Call(x, u"QFrame_setFrameStyle", {Int(QFrame::Box | QFrame::Raised)}); },
         [&] { return twin.setFrameStyle(QFrame::Box | QFrame::Raised), Value(); }},
        {"frameShape", [](IDispatch* x) { return Call(x, u"QFrame_frameShape"); }, [&] { return I4(twin.frameShape()); }},
        {"frameShadow", [](IDispatch* x) { return Call(x, u"QFrame_frameShadow"); }, [&] { return I4(twin.frameShadow()); }},
        {"setFrameRect", [&](IDispatch* x) { return Call(x, u"QFrame_setFrameRect", {objects.Of(QRect(2, 3, 40, 50))}); },
         [&] { return twin.setFrameRect(QRect(2, 3, 40, 50)), Value(); }},
        {"frameRect", Boxed<QRect>([](IDispatch* x) { return Call(x, u"QFrame_frameRect"); }), [&] { return Text(twin.frameRect()); }},
        {"sizeHint", Boxed<QSize>([](IDispatch* x) { return Call(x, u"QFrame_sizeHint"); }), [&] { return Text(twin.sizeHint()); }},
    };
    Compare(Wrap(Create_wrp_QFrame, &frame, &manager), rows);

    QRubberBand band(QRubberBand::Rectangle);
    auto r = Wrap(Create_wrp_QRubberBand, &band, &manager);
    // setGeometry_2 takes x, y, width and height. QRect's bottomRight is inclusive, so 5 + 10 - 1
    // = 14 and 6 + 20 - 1 = 25.
    EXPECT_EQ(Call(r, u"QRubberBand_setGeometry_2", {Int(5), Int(6), Int(10), Int(20)}).member, S_OK);
    EXPECT_EQ(band.geometry().topLeft(), QPoint(5, 6));
    EXPECT_EQ(band.geometry().bottomRight(), QPoint(14, 25));
    // move_2 takes two ints and resize_2 takes a QSize. Their answers are ignored and only the
    // resulting geometry QRect(1, 2, 7, 8) is checked.
    Call(r, u"QRubberBand_move_2", {Int(1), Int(2)});
    Call(r, u"QRubberBand_resize_2", {objects.Of(QSize(7, 8))});
    EXPECT_EQ(band.geometry(), QRect(1, 2, 7, 8));
    EXPECT_EQ(Call(r, u"QRubberBand_shape").result, I4(QRubberBand::Rectangle));

    // The scroll area hands its widget over: afterwards it has none, and the widget is the caller's.
    QScrollArea area;
    // content is created without a parent; setWidget hands it to the area.
    auto* content = new QLabel("content");
    auto a = Wrap(Create_wrp_QScrollArea, &area, &manager);
    EXPECT_EQ(Call(a, u"QScrollArea_setWidget", {objects.Over(content)}).member, S_OK);
    EXPECT_EQ(Call(a, u"QScrollArea_widget").member, S_OK);
    // manager.last<QWidget>() yields the pointer of the object the manager was last asked to box.
    EXPECT_EQ(manager.last<QWidget>(), content);
    EXPECT_EQ(Call(a, u"QScrollArea_takeWidget").member, S_OK);
    // Once taken, content belongs to the test. The unique_ptr deletes it at the end, even if a
    // later expectation fails.
    std::unique_ptr<QWidget> taken(manager.last<QWidget>());
    EXPECT_EQ(taken.get(), content);
    EXPECT_EQ(Call(a, u"QScrollArea_widget").member, S_OK);
    // With no widget set, the member still boxes under "QWidget", now over a null pointer.
    EXPECT_EQ(manager.calls.back().name, u"QWidget");
    EXPECT_EQ(manager.last<QWidget>(), nullptr);
    // A boolean argument is passed as I4(1) and read back as I4(1).
    Call(a, u"QScrollArea_setWidgetResizable", {I4(1)});
    EXPECT_EQ(Call(a, u"QScrollArea_widgetResizable").result, I4(1));

    // The meta-object check of the focus frame reads its argument and changes nothing.
    QFocusFrame focus;
    // A child is added and the child list snapshotted, so the check can show the call did not
    // reparent or remove anything.
    QWidget* child = new QWidget(&focus);
    const QObjectList before = focus.children();
    EXPECT_EQ(Call(Wrap(Create_wrp_QFocusFrame, &focus, &manager), u"QFocusFrame_qt_check_for_QOBJECT_macro_QFocusFrame_",
                   {objects.Over(&focus)}).member,
              S_OK);
    EXPECT_EQ(focus.children(), before);
    EXPECT_EQ(child->parent(), &focus);
}

// The application's slots connected to a button run on the calling thread, before the member returns.
TEST_F(ControlMembers, ButtonsMatchTheTwin)
{
    QPushButton button, twin;
    // Each counter is raised only by its own button's clicked signal.
    int clicked = 0, twinClicked = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicked; });
    QObject::connect(&twin, &QAbstractButton::clicked, [&] { ++twinClicked; });
    // click counts on both buttons. toggle checks the now checkable button without emitting
    // clicked. The second click counts again and unchecks it, so "isChecked after click" is false.
    // The "&Apply" text gives each button a mnemonic shortcut, read back as a key sequence.
    std::vector<Row> rows = {
        {"setText", [&](IDispatch* x) { return Call(x, u"QAbstractButton_setText", {objects.Of(QString("&Apply"))}); },
         [&] { return twin.setText("&Apply"), Value(); }},
        {"text", Boxed<QString>([](IDispatch* x) { return Call(x, u"QAbstractButton_text"); }), [&] { return Text(twin.text()); }},
        {"shortcut from the mnemonic", Boxed<QKeySequence>([](IDispatch* x) { return Call(x, u"QAbstractButton_shortcut"); }),
         [&] { return Text(twin.shortcut()); }},
        {"click", [](IDispatch* x) { return Call(x, u"QAbstractButton_click"); }, [&] { return twin.click(), Value(); }},
        {"setCheckable", [](IDispatch* x) { return Call(x, u"QAbstractButton_setCheckable", {I4(1)}); },
         [&] { return twin.setCheckable(true), Value(); }},
        {"toggle", [](IDispatch* x) { return Call(x, u"QAbstractButton_toggle"); }, [&] { return twin.toggle(), Value(); }},
        {"isChecked", [](IDispatch* x) { return Call(x, u"QAbstractButton_isChecked"); }, [&] { return I4(twin.isChecked()); }},
        {"click checkable", [](IDispatch* x) { return Call(x, u"QAbstractButton_click"); }, [&] { return twin.click(), Value(); }},
        {"isChecked after click", [](IDispatch* x) { return Call(x, u"QAbstractButton_isChecked"); }, [&] { return I4(twin.isChecked()); }},
        {"setAutoRepeatDelay", [](IDispatch* x) { return Call(x, u"QAbstractButton_setAutoRepeatDelay", {Int(123)}); },
         [&] { return twin.setAutoRepeatDelay(123), Value(); }},
        {"autoRepeatDelay", [](IDispatch* x) { return Call(x, u"QAbstractButton_autoRepeatDelay"); }, [&] { return Int(twin.autoRepeatDelay()); }},
        {"setIconSize", [&](IDispatch* x) { return Call(x, u"QAbstractButton_setIconSize", {objects.Of(QSize(9, 9))}); },
         [&] { return twin.setIconSize(QSize(9, 9)), Value(); }},
        {"iconSize", Boxed<QSize>([](IDispatch* x) { return Call(x, u"QAbstractButton_iconSize"); }), [&] { return Text(twin.iconSize()); }},
    };
    // The check reads the counters right after each row. A slot that had not yet run when the host
    // member returned would leave clicked behind twinClicked.
    Compare(Wrap(Create_wrp_QAbstractButton, &button, &manager), rows, [&](const char* what) {
        EXPECT_EQ(clicked, twinClicked) << what;
        EXPECT_EQ(button.isChecked(), twin.isChecked()) << what;
    });
    // Two clicks reach the slot: the plain one and the one on the checkable button. toggle adds
    // none.
    EXPECT_EQ(clicked, 2);

    QCheckBox box, twinBox;
    std::vector<Row> boxRows = {
        {"setTristate", [](IDispatch* x) { return Call(x, u"QCheckBox_setTristate", {I4(1)}); }, [&] { return twinBox.setTristate(true), Value(); }},
        {"setCheckState partial", [](IDispatch* x) { return Call(x, u"QCheckBox_setCheckState", {I4(Qt::PartiallyChecked)}); },
         [&] { return twinBox.setCheckState(Qt::PartiallyChecked), Value(); }},
        {"checkState", [](IDispatch* x) { return Call(x, u"QCheckBox_checkState"); }, [&] { return I4(twinBox.checkState()); }},
        {"isTristate", [](IDispatch* x) { return Call(x, u"QCheckBox_isTristate"); }, [&] { return I4(twinBox.isTristate()); }},
    };
    // The check box rows only compare returned values: the tristate flag and the partial state
    // read back through the host.
    Compare(Wrap(Create_wrp_QCheckBox, &box, &manager), boxRows);

    QToolButton tool, twinTool;
    QMenu menu;
    std::vector<Row> toolRows = {
        {"setPopupMode", [](IDispatch* x) { return Call(x, u"QToolButton_setPopupMode", {I4(QToolButton::InstantPopup)}); },
         [&] { return twinTool.setPopupMode(QToolButton::InstantPopup), Value(); }},
        {"popupMode", [](IDispatch* x) { return Call(x, u"QToolButton_popupMode"); }, [&] { return I4(twinTool.popupMode()); }},
        {"setArrowType", [](IDispatch* x) { return Call(x, u"QToolButton_setArrowType", {I4(Qt::LeftArrow)}); },
         [&] { return twinTool.setArrowType(Qt::LeftArrow), Value(); }},
        {"arrowType", [](IDispatch* x) { return Call(x, u"QToolButton_arrowType"); }, [&] { return I4(twinTool.arrowType()); }},
        {"setToolButtonStyle", [](IDispatch* x) { return Call(x, u"QToolButton_setToolButtonStyle", {I4(Qt::ToolButtonTextUnderIcon)}); },
         [&] { return twinTool.setToolButtonStyle(Qt::ToolButtonTextUnderIcon), Value(); }},
        {"sizeHint", Boxed<QSize>([](IDispatch* x) { return Call(x, u"QToolButton_sizeHint"); }), [&] { return Text(twinTool.sizeHint()); }},
    };
    Compare(Wrap(Create_wrp_QToolButton, &tool, &manager), toolRows);
    // The same tool button is wrapped again for the menu members, which take and return objects
    // rather than values.
    auto t = Wrap(Create_wrp_QToolButton, &tool, &manager);
    EXPECT_EQ(Call(t, u"QToolButton_setMenu", {objects.Over(&menu)}).member, S_OK);
    EXPECT_EQ(Call(t, u"QToolButton_menu").member, S_OK);
    EXPECT_EQ(manager.last<QMenu>(), &menu);
    // No default action was set, so the answer is a box over a null QAction.
    EXPECT_EQ(Call(t, u"QToolButton_defaultAction").member, S_OK);
    EXPECT_EQ(manager.last<QAction>(), nullptr);
}

TEST_F(ControlMembers, ButtonGroups)
{
    QButtonGroup group;
    QRadioButton one("one"), two("two");
    auto g = Wrap(Create_wrp_QButtonGroup, &group, &manager);
    // addButton_2 takes the button and the id 7. addButton at 379 lets the group pick an id, so
    // that one is compared with group.id rather than with a literal.
    EXPECT_EQ(Call(g, u"QButtonGroup_addButton_2", {objects.Over(&one), Int(7)}).member, S_OK);
    EXPECT_EQ(Call(g, u"QButtonGroup_addButton", {objects.Over(&two)}).member, S_OK);
    EXPECT_EQ(Call(g, u"QButtonGroup_id", {objects.Over(&one)}).result, Int(7));
    EXPECT_EQ(Call(g, u"QButtonGroup_id", {objects.Over(&two)}).result, Int(group.id(&two)));
    // Neither radio button has been checked yet, so checkedId is -1.
    EXPECT_EQ(Call(g, u"QButtonGroup_checkedId").result, Int(-1));

    // No checked button: S_OK and a box over null, also from the static factory.
    widget_test::RealManager real;
    // The same group is wrapped through a real manager's boxing. Even a null answer comes back as
    // a non-null VT_DISPATCH box whose unboxed pointer is null.
    Answer none = Call(Wrap(Create_wrp_QButtonGroup, &group, real.boxing()), u"QButtonGroup_checkedButton");
    EXPECT_EQ(none.member, S_OK);
    ASSERT_EQ(none.result.v.vt, VT_DISPATCH);
    EXPECT_NE(none.result.v.pdispVal, nullptr);
    EXPECT_EQ(Unbox<QAbstractButton>(none.result), nullptr);

    // Clicking two checks it, so checkedButton now boxes two and button(7) still boxes one.
    two.click();
    EXPECT_EQ(Call(g, u"QButtonGroup_checkedButton").member, S_OK);
    EXPECT_EQ(manager.last<QAbstractButton>(), &two);
    EXPECT_EQ(Call(g, u"QButtonGroup_button", {Int(7)}).member, S_OK);
    EXPECT_EQ(manager.last<QAbstractButton>(), &one);
    EXPECT_EQ(Call(g, u"QButtonGroup_removeButton", {objects.Over(&one)}).member, S_OK);
    EXPECT_EQ(group.buttons(), QList<QAbstractButton*>{&two});

    // A null button is refused before the group dereferences it.
    for (const char16_t* member : {u"QButtonGroup_addButton", u"QButtonGroup_removeButton"}) {
        // A missing box (Dispatch(nullptr)) gives E_INVALIDARG, while a box over a null button
        // gives E_POINTER. Both happen before the group is touched.
        EXPECT_EQ(Call(g, member, {Dispatch(nullptr)}).member, E_INVALIDARG) << Utf8(member);
        EXPECT_EQ(Call(g, member, {objects.Over(nullptr)}).member, E_POINTER) << Utf8(member);
    }
    EXPECT_EQ(Call(g, u"QButtonGroup_addButton_2", {Dispatch(nullptr), Int(1)}).member, E_INVALIDARG);
    // None of the refused calls changed the group: only two is left.
    EXPECT_EQ(group.buttons(), QList<QAbstractButton*>{&two});
}

TEST_F(ControlMembers, SlidersMatchTheTwin)
{
    QSlider slider(Qt::Horizontal), twin(Qt::Horizontal);
    // The range -10 to 10 clamps 99 to 10. Raising the minimum to 20 lifts the maximum to 20 as
    // well, leaving a range of 20 to 20. The slider position of 15 is then bounded by that range,
    // and the twin gets the same sequence so both clamp alike.
    std::vector<Row> rows = {
        {"setRange", [](IDispatch* x) { return Call(x, u"QAbstractSlider_setRange", {Int(-10), Int(10)}); },
         [&] { return twin.setRange(-10, 10), Value(); }},
        {"setValue past the maximum", [](IDispatch* x) { return Call(x, u"QAbstractSlider_setValue", {Int(99)}); },
         [&] { return twin.setValue(99), Value(); }},
        {"value clamped", [](IDispatch* x) { return Call(x, u"QAbstractSlider_value"); }, [&] { return Int(twin.value()); }},
        {"setMinimum above the maximum", [](IDispatch* x) { return Call(x, u"QAbstractSlider_setMinimum", {Int(20)}); },
         [&] { return twin.setMinimum(20), Value(); }},
        {"maximum follows", [](IDispatch* x) { return Call(x, u"QAbstractSlider_maximum"); }, [&] { return Int(twin.maximum()); }},
        {"setPageStep", [](IDispatch* x) { return Call(x, u"QAbstractSlider_setPageStep", {Int(4)}); }, [&] { return twin.setPageStep(4), Value(); }},
        {"pageStep", [](IDispatch* x) { return Call(x, u"QAbstractSlider_pageStep"); }, [&] { return Int(twin.pageStep()); }},
        {"setOrientation", [](IDispatch* x) { return Call(x, u"QAbstractSlider_setOrientation", {I4(Qt::Vertical)}); },
         [&] { return twin.setOrientation(Qt::Vertical), Value(); }},
        {"orientation", [](IDispatch* x) { return Call(x, u"QAbstractSlider_orientation"); }, [&] { return I4(twin.orientation()); }},
        {"setTracking off", [](IDispatch* x) { return Call(x, u"QAbstractSlider_setTracking", {I4(0)}); }, [&] { return twin.setTracking(false), Value(); }},
        {"setSliderPosition", [](IDispatch* x) { return Call(x, u"QAbstractSlider_setSliderPosition", {Int(15)}); },
         [&] { return twin.setSliderPosition(15), Value(); }},
        {"sliderPosition", [](IDispatch* x) { return Call(x, u"QAbstractSlider_sliderPosition"); }, [&] { return Int(twin.sliderPosition()); }},
        {"setInvertedAppearance", [](IDispatch* x) { return Call(x, u"QAbstractSlider_setInvertedAppearance", {I4(1)}); },
         [&] { return twin.setInvertedAppearance(true), Value(); }},
        {"invertedAppearance", [](IDispatch* x) { return Call(x, u"QAbstractSlider_invertedAppearance"); },
         [&] { return I4(twin.invertedAppearance()); }},
    };
    // The slider is wrapped as a QAbstractSlider for these rows, and its value is compared with
    // the twin's after each one.
    Compare(Wrap(Create_wrp_QAbstractSlider, &slider, &manager), rows,
            [&](const char* what) { EXPECT_EQ(slider.value(), twin.value()) << what; });

    // The same slider is wrapped again as a QSlider for the tick members, which only that wrapper
    // holds.
    auto s = Wrap(Create_wrp_QSlider, &slider, &manager);
    Call(s, u"QSlider_setTickPosition", {I4(QSlider::TicksBothSides)});
    Call(s, u"QSlider_setTickInterval", {Int(5)});
    EXPECT_EQ(Call(s, u"QSlider_tickPosition").result, I4(QSlider::TicksBothSides));
    EXPECT_EQ(Call(s, u"QSlider_tickInterval").result, Int(5));

    // A widget handles an event by reading it: a null one is refused; a real one is handled.
    QScrollBar bar;
    QSpinBox spin;
    // Each entry pairs a wrapper factory with the widget it wraps and the name of its event
    // member, so one loop covers all three.
    struct {
        HRESULT (*create)(void*, CStaticWrappersManager*, IDispatch**);
        QWidget* widget;
        const char16_t* member;
    } handlers[] = {{Create_wrp_QSlider, &slider, u"QSlider_event"},
                    {Create_wrp_QScrollBar, &bar, u"QScrollBar_event"},
                    {Create_wrp_QAbstractSpinBox, &spin, u"QAbstractSpinBox_event"}};
    // A StyleChange event serves as the real event; it is built once and handed to every widget.
    QEvent polish(QEvent::StyleChange);
    for (const auto& h : handlers) {
        auto w = Wrap(h.create, h.widget, &manager);
        // As with the button group, a missing box is E_INVALIDARG and a box over null is
        // E_POINTER. Only a real event gives S_OK.
        EXPECT_EQ(Call(w, h.member, {Dispatch(nullptr)}).member, E_INVALIDARG) << Utf8(h.member);
        EXPECT_EQ(Call(w, h.member, {objects.Over(nullptr)}).member, E_POINTER) << Utf8(h.member);
        EXPECT_EQ(Call(w, h.member, {objects.Over(&polish)}).member, S_OK) << Utf8(h.member);
    }
}

TEST_F(ControlMembers, DateEditorsAndCalendars)
{
    QDateTimeEdit edit, twin;
    // Both editors use the C locale, so the display format and the section texts do not depend on
    // the machine running the test.
    for (QDateTimeEdit* e : {&edit, &twin})
        e->setLocale(QLocale::c());
    // 2012-02-29 is a valid leap day inside the range, while 1990-05-05 is clamped to 2000-01-01.
    // The format "yyyy-MM-dd HH:mm" has five sections, so index 1 is the month and index 40 is
    // none. With the month current, stepBy(3) moves 2000-01-01 to 2000-04-01. The combined
    // Year|Day section is passed to Qt as it stands.
    std::vector<Row> rows = {
        {"setDateRange", [&](IDispatch* x) { return Call(x, u"QDateTimeEdit_setDateRange", {objects.Of(QDate(2000, 1, 1)), objects.Of(QDate(2030, 12, 31))}); },
         [&] { return twin.setDateRange(QDate(2000, 1, 1), QDate(2030, 12, 31)), Value(); }},
        {"setDate", [&](IDispatch* x) { return Call(x, u"QDateTimeEdit_setDate", {objects.Of(QDate(2012, 2, 29))}); },
         [&] { return twin.setDate(QDate(2012, 2, 29)), Value(); }},
        {"date", Boxed<QDate>([](IDispatch* x) { return Call(x, u"QDateTimeEdit_date"); }), [&] { return Text(twin.date()); }},
        {"setDate before the range", [&](IDispatch* x) { return Call(x, u"QDateTimeEdit_setDate", {objects.Of(QDate(1990, 5, 5))}); },
         [&] { return twin.setDate(QDate(1990, 5, 5)), Value(); }},
        {"date clamped", Boxed<QDate>([](IDispatch* x) { return Call(x, u"QDateTimeEdit_date"); }), [&] { return Text(twin.date()); }},
        {"setTime", [&](IDispatch* x) { return Call(x, u"QDateTimeEdit_setTime", {objects.Of(QTime(13, 14, 15))}); },
         [&] { return twin.setTime(QTime(13, 14, 15)), Value(); }},
        {"dateTime", Boxed<QDateTime>([](IDispatch* x) { return Call(x, u"QDateTimeEdit_dateTime"); }), [&] { return Text(twin.dateTime()); }},
        {"setDisplayFormat", [&](IDispatch* x) { return Call(x, u"QDateTimeEdit_setDisplayFormat", {objects.Of(QString("yyyy-MM-dd HH:mm"))}); },
         [&] { return twin.setDisplayFormat("yyyy-MM-dd HH:mm"), Value(); }},
        {"sectionCount", [](IDispatch* x) { return Call(x, u"QDateTimeEdit_sectionCount"); }, [&] { return Int(twin.sectionCount()); }},
        {"sectionAt", [](IDispatch* x) { return Call(x, u"QDateTimeEdit_sectionAt", {Int(1)}); }, [&] { return I4(twin.sectionAt(1)); }},
        {"sectionAt past the sections", [](IDispatch* x) { return Call(x, u"QDateTimeEdit_sectionAt", {Int(40)}); },
         [&] { return I4(twin.sectionAt(40)); }},
        {"sectionText of one section", Boxed<QString>([](IDispatch* x) { return Call(x, u"QDateTimeEdit_sectionText", {I4(QDateTimeEdit::YearSection)}); }),
         [&] { return Text(twin.sectionText(QDateTimeEdit::YearSection)); }},
        {"sectionText of several sections passes unchanged",
         Boxed<QString>([](IDispatch* x) { return Call(x, u"QDateTimeEdit_sectionText", {I4(int(QDateTimeEdit::YearSection | QDateTimeEdit::DaySection))}); }),
         [&] { return Text(twin.sectionText(QDateTimeEdit::Section(int(QDateTimeEdit::YearSection | QDateTimeEdit::DaySection)))); }},
        {"setCurrentSection", [](IDispatch* x) { return Call(x, u"QDateTimeEdit_setCurrentSection", {I4(QDateTimeEdit::MonthSection)}); },
         [&] { return twin.setCurrentSection(QDateTimeEdit::MonthSection), Value(); }},
        {"currentSectionIndex", [](IDispatch* x) { return Call(x, u"QDateTimeEdit_currentSectionIndex"); },
         [&] { return Int(twin.currentSectionIndex()); }},
        {"stepBy", [](IDispatch* x) { return Call(x, u"QDateTimeEdit_stepBy", {Int(3)}); }, [&] { return twin.stepBy(3), Value(); }},
        {"date after a month step", Boxed<QDate>([](IDispatch* x) { return Call(x, u"QDateTimeEdit_date"); }), [&] { return Text(twin.date()); }},
    };
    // After every row the whole date and time of both editors must agree, not just the value the
    // row returned.
    Compare(Wrap(Create_wrp_QDateTimeEdit, &edit, &manager), rows, [&](const char* what) { EXPECT_EQ(edit.dateTime(), twin.dateTime()) << what; });

    // The boxed date is the host's own copy.
    QDate* copy = Unbox<QDate>(Call(Wrap(Create_wrp_QDateTimeEdit, &edit, &manager), u"QDateTimeEdit_date").result);
    ASSERT_NE(copy, nullptr);
    *copy = QDate(2020, 1, 1);
    EXPECT_EQ(edit.date(), twin.date());

    QCalendarWidget calendar;
    auto c = Wrap(Create_wrp_QCalendarWidget, &calendar, &manager);
    // setCurrentPage takes year then month. showNextMonth moves the shown month from 2 to 3.
    EXPECT_EQ(Call(c, u"QCalendarWidget_setCurrentPage", {Int(2012), Int(2)}).member, S_OK);
    EXPECT_EQ(Call(c, u"QCalendarWidget_yearShown").result, Int(2012));
    EXPECT_EQ(Call(c, u"QCalendarWidget_monthShown").result, Int(2));
    Call(c, u"QCalendarWidget_showNextMonth");
    EXPECT_EQ(Call(c, u"QCalendarWidget_monthShown").result, Int(3));
    EXPECT_EQ(Call(c, u"QCalendarWidget_setSelectedDate", {objects.Of(QDate(2012, 3, 15))}).member, S_OK);
    EXPECT_EQ(*Unbox<QDate>(Call(c, u"QCalendarWidget_selectedDate").result), QDate(2012, 3, 15));
    Call(c, u"QCalendarWidget_setFirstDayOfWeek", {I4(Qt::Sunday)});
    EXPECT_EQ(Call(c, u"QCalendarWidget_firstDayOfWeek").result, I4(Qt::Sunday));

    // A week day outside Monday to Sunday is refused; the seven days pass.
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Qt numbers the week days from Monday (1) to Sunday (7). 0, 8, 99 and -3 fall outside that,
    // and both the getter and the setter refuse them.
    for (LONG day : {0, 8, 99, -3}) {
        EXPECT_EQ(Call(c, u"QCalendarWidget_weekdayTextFormat", {I4(day)}).member, E_INVALIDARG) << day;
        EXPECT_EQ(Call(c, u"QCalendarWidget_setWeekdayTextFormat", {I4(day), objects.Of(bold)}).member, E_INVALIDARG) << day;
    }
    EXPECT_EQ(Call(c, u"QCalendarWidget_setWeekdayTextFormat", {I4(Qt::Wednesday), objects.Of(bold)}).member, S_OK);
    for (LONG day = Qt::Monday; day <= Qt::Sunday; ++day) {
        QTextCharFormat* format = Unbox<QTextCharFormat>(Call(c, u"QCalendarWidget_weekdayTextFormat", {I4(day)}).result);
        ASSERT_NE(format, nullptr) << day;
        EXPECT_EQ(*format, calendar.weekdayTextFormat(Qt::DayOfWeek(day))) << day;
    }
    EXPECT_EQ(calendar.weekdayTextFormat(Qt::Wednesday).fontWeight(), QFont::Bold);

    // Sections and the date formats box under names that the static factory does not know.
    widget_test::RealManager real;
    // Under the real manager these answers fail with E_NOINTERFACE. The recording manager below
    // accepts them and records the type name it was asked for.
    EXPECT_EQ(Call(Wrap(Create_wrp_QDateTimeEdit, &edit, real.boxing()), u"QDateTimeEdit_displayedSections").member, E_NOINTERFACE);
    EXPECT_EQ(Call(Wrap(Create_wrp_QCalendarWidget, &calendar, real.boxing()), u"QCalendarWidget_dateTextFormat_2").member,
              E_NOINTERFACE);
    EXPECT_EQ(Call(Wrap(Create_wrp_QDateTimeEdit, &edit, &manager), u"QDateTimeEdit_displayedSections").member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QFlags<enum QDateTimeEdit::Section>");
    // The boxed flags point at a value equal to the editor's displayed sections.
    EXPECT_EQ(*manager.last<QDateTimeEdit::Sections>(), edit.displayedSections());
    EXPECT_EQ(Call(c, u"QCalendarWidget_dateTextFormat_2").member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QMap<QDate,QTextCharFormat>");
}

// Each exposer answers the names of its own chain: some chains leave out QWidget, and interfaces that no
// exposer holds answer through none.
TEST_F(ControlMembers, ChainsThatSkipQWidget)
{
    widget_test::RealManager real;
    QRadioButton radio;
    QCheckBox check;
    QSlider slider;
    QScrollBar bar;
    QDial dial;
    QDateEdit date;
    QButtonGroup group;
    // Each case boxes an object under a type name and looks up one member name on that box,
    // expecting either S_OK or DISP_E_UNKNOWNNAME.
    struct {
        const char16_t* type;
        void* object;
        const char16_t* name;
        HRESULT expected;
    } cases[] = {
        {u"QRadioButton", &radio, u"QWidget_setEnabled", DISP_E_UNKNOWNNAME},
        {u"QRadioButton", &radio, u"QAbstractButton_setChecked", S_OK},
        {u"QCheckBox", &check, u"QWidget_setEnabled", S_OK},
        {u"QSlider", &slider, u"QWidget_setEnabled", DISP_E_UNKNOWNNAME},
        {u"QSlider", &slider, u"QSlider_sizeHint", S_OK},
        {u"QSlider", &slider, u"QAbstractSlider_value", S_OK},
        {u"QScrollBar", &bar, u"QWidget_setEnabled", S_OK},
        {u"QDial", &dial, u"QAbstractSlider_value", S_OK},
        {u"QDateEdit", &date, u"QDateTimeEdit_setDate", S_OK},
        {u"QDateEdit", &date, u"QAbstractSpinBox_stepUp", S_OK},
        {u"QButtonGroup", &group, u"QWidget_setEnabled", DISP_E_UNKNOWNNAME},
        {u"QButtonGroup", &group, u"QButtonGroup_checkedId", S_OK},
        {u"QWidget", &slider, u"QGraphicsView_sceneRect", DISP_E_UNKNOWNNAME},
        {u"QInputContext", nullptr, u"QWidget_setEnabled", DISP_E_UNKNOWNNAME},
        {u"QInputContext", nullptr, u"QSound_play", DISP_E_UNKNOWNNAME},
    };
    for (const auto& c : cases) {
        // Boxes of QInputContext are made over nullptr; those cases only look names up and call
        // nothing.
        auto box = real.Box(c.type, c.object);
        ASSERT_TRUE(box);
        EXPECT_EQ(widget_test::LookUp(box, c.name), c.expected) << Utf8(c.type) << " " << Utf8(c.name);
    }
    // A radio button reached through its own chain still calls what it names.
    auto box = real.Box(u"QRadioButton", &radio);
    // setChecked with I4(1) goes through the radio button's own chain and really checks it.
    EXPECT_EQ(Call(box, u"QAbstractButton_setChecked", {I4(1)}).member, S_OK);
    EXPECT_TRUE(radio.isChecked());
    // A date editor is set through the date-time wrapper of its chain.
    EXPECT_EQ(Call(real.Box(u"QDateEdit", &date), u"QDateTimeEdit_setDate", {objects.Of(QDate(2011, 11, 11))}).member, S_OK);
    // The date editor's date changes to the one passed through the QDateTimeEdit member.
    EXPECT_EQ(date.date(), QDate(2011, 11, 11));
}

}  // namespace
