// Styles and style options called as a host calls them: the static geometry helpers beside the same calls
// made directly, the common style's own metrics and hints on the application's style, the style factory, and
// the assignments of style options, whose boxed result is a separate copy. The exposers of options whose
// chain does not start at QStyleOption answer only the names of their own chain.
#include <QCommonStyle>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRubberBand>
#include <QStyleFactory>
#include <QStyleOption>

#include <memory>

#include "generated/wrappers_windows.h"
#include "wrappers/members/widget_test_support.h"
#include "support/callable.h"

namespace test_member_styles {

using namespace dispatch_call;
using namespace differential;
using widget_test::Objects;

// Runs Qt's style and style-option members through IDispatch wrappers and checks each answer
// against the same Qt call made directly. Each test wraps an object or a null pointer with a
// Create_wrp_ factory and a manager, then calls a member by its name. The Answer's member field
// holds the HRESULT and its result holds a scalar, while boxed results are read back through the
// recording manager's calls and last<T>(). The fixture is rebuilt for every test, so recorded
// calls never carry over from one test to the next.
class StyleMembers : public ::testing::Test {
protected:
    // Records each boxed result in call order; tests read calls.back().name for the boxed type's
    // name and last<T>() for the object itself.
    RecordingManager manager;
    // Turns Qt values (Of) and pointers (Over) into call arguments for the whole test.
    Objects objects;
    // The style the application runs with; tests compare against calls qualified with QStyle:: or
    // QCommonStyle::, so the style's own overrides are not what the wrapper is measured against.
    QStyle* style = QApplication::style();
};

// The static helpers use nothing of the wrapped style: a wrapper over null answers them.
TEST_F(StyleMembers, StaticGeometryHelpersMatchTheDirectCalls)
{
    // The wrapped pointer is null, so only members that read nothing of the wrapped style can
    // answer here.
    auto s = Wrap(Create_wrp_QStyle, nullptr, &manager);
    // With these, right-to-left visualRect mirrors x across the bounds: 200 - 10 - 30 = 160,
    // giving the QRect(160, 20, 30, 40) the first row expects.
    const QRect bounds(0, 0, 200, 100), logical(10, 20, 30, 40);
    // Each row names a call through the wrapper and the value it must match. The slider rows work
    // on a 0..100 range over a 200-pixel span: value 50 lies at position 100, and position 100
    // reads back as 50. Upside down, the direct call decides the position of 25. A value past the
    // maximum and an empty span are left to the direct call.
    std::vector<Row> rows = {
        {"visualRect right to left mirrors",
         Boxed<QRect>([&](IDispatch* x) { return Call(x, u"QStyle_visualRect", {I4(Qt::RightToLeft), objects.Of(bounds), objects.Of(logical)}); }),
         [&] { return Text(QRect(160, 20, 30, 40)); }},
        {"visualRect left to right keeps",
         Boxed<QRect>([&](IDispatch* x) { return Call(x, u"QStyle_visualRect", {I4(Qt::LeftToRight), objects.Of(bounds), objects.Of(logical)}); }),
         [&] { return Text(logical); }},
        {"visualPos right to left",
         Boxed<QPoint>([&](IDispatch* x) { return Call(x, u"QStyle_visualPos", {I4(Qt::RightToLeft), objects.Of(bounds), objects.Of(QPoint(15, 5))}); }),
         [&] { return Text(QStyle::visualPos(Qt::RightToLeft, bounds, QPoint(15, 5))); }},
        {"alignedRect bottom right",
         Boxed<QRect>([&](IDispatch* x) {
             // The arguments go in alignedRect's order: direction, alignment, size, rect. A 20x10
             // size aligned bottom right in 200x100 lands at (180, 90).
             return Call(x, u"QStyle_alignedRect", {I4(Qt::LeftToRight), objects.Of(Qt::Alignment(Qt::AlignRight | Qt::AlignBottom)),
                                                    objects.Of(QSize(20, 10)), objects.Of(bounds)});
         }),
         [&] { return Text(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignRight | Qt::AlignBottom, QSize(20, 10), bounds)); }},
        {"alignedRect right to left centred",
         Boxed<QRect>([&](IDispatch* x) {
             // Under right to left, AlignLeft resolves to the right edge, so x is 200 - 20 = 180,
             // and vertical centring puts y at 50 - 5 = 45.
             return Call(x, u"QStyle_alignedRect", {I4(Qt::RightToLeft), objects.Of(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)),
                                                    objects.Of(QSize(20, 10)), objects.Of(bounds)});
         }),
         [&] { return Text(QStyle::alignedRect(Qt::RightToLeft, Qt::AlignLeft | Qt::AlignVCenter, QSize(20, 10), bounds)); }},
        {"sliderPositionFromValue", [](IDispatch* x) { return Call(x, u"QStyle_sliderPositionFromValue", {Int(0), Int(100), Int(50), Int(200), I4(0)}); },
         [] { return Int(100); }},
        {"sliderPositionFromValue upside down", [](IDispatch* x) { return Call(x, u"QStyle_sliderPositionFromValue", {Int(0), Int(100), Int(25), Int(200), I4(1)}); },
         [] { return Int(QStyle::sliderPositionFromValue(0, 100, 25, 200, true)); }},
        {"sliderPositionFromValue past the maximum", [](IDispatch* x) { return Call(x, u"QStyle_sliderPositionFromValue", {Int(0), Int(100), Int(500), Int(200), I4(0)}); },
         [] { return Int(QStyle::sliderPositionFromValue(0, 100, 500, 200, false)); }},
        {"sliderValueFromPosition", [](IDispatch* x) { return Call(x, u"QStyle_sliderValueFromPosition", {Int(0), Int(100), Int(100), Int(200), I4(0)}); },
         [] { return Int(50); }},
        {"sliderValueFromPosition with an empty span", [](IDispatch* x) { return Call(x, u"QStyle_sliderValueFromPosition", {Int(0), Int(100), Int(10), Int(0), I4(0)}); },
         [] { return Int(QStyle::sliderValueFromPosition(0, 100, 10, 0, false)); }},
    };
    // Compare checks each row's answer through the wrapper against its direct answer.
    Compare(s, rows);

    // visualAlignment boxes under a name the static factory does not know.
    widget_test::RealManager real;
    // Same null style, but its results box through the real manager instead of the recording one.
    auto plain = Wrap(Create_wrp_QStyle, nullptr, real.boxing());
    Value left = objects.Of(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
    // The real boxing refuses the alignment result, so the member answers E_NOINTERFACE; the
    // recording manager accepts it.
    EXPECT_EQ(Call(plain, u"QStyle_visualAlignment", {I4(Qt::RightToLeft), left}).member, E_NOINTERFACE);
    EXPECT_EQ(Call(s, u"QStyle_visualAlignment", {I4(Qt::RightToLeft), left}).member, S_OK);
    // The recorded name is the spelled-out QFlags type, not the Qt::Alignment typedef.
    EXPECT_EQ(manager.calls.back().name, u"QFlags<enum Qt::AlignmentFlag>");
    EXPECT_EQ(*manager.last<Qt::Alignment>(), QStyle::visualAlignment(Qt::RightToLeft, Qt::AlignLeft | Qt::AlignTop));
    // Right to left turns AlignLeft into AlignRight, so this checks that mirroring happened, not
    // merely that both sides agree.
    EXPECT_TRUE(*manager.last<Qt::Alignment>() & Qt::AlignRight);
}

// The QStyle and QCommonStyle wrappers run those classes' own functions on the application's style.
TEST_F(StyleMembers, CommonStyleAnswersItsOwnMetricsAndHints)
{
    auto common = Wrap(Create_wrp_QCommonStyle, style, &manager);
    // The cast lets the test call QCommonStyle's functions by qualified name on the same object;
    // it requires the application's style to derive from QCommonStyle.
    auto* own = static_cast<QCommonStyle*>(style);
    QPushButton button("push");
    QStyleOptionButton option;
    // initFrom fills rect, state, palette and direction from the button; the text is copied on the
    // next line, since initFrom does not set it.
    option.initFrom(&button);
    option.text = button.text();
    struct {
        QStyle::PixelMetric metric;
        const QStyleOption* option;
    } metrics[] = {{QStyle::PM_ButtonMargin, nullptr}, {QStyle::PM_DefaultFrameWidth, nullptr},
                   {QStyle::PM_ScrollBarExtent, nullptr}, {QStyle::PM_ButtonMargin, &option}};
    bool differs = false;
    for (const auto& m : metrics) {
        // The last two arguments are the option and a null widget, each passed as a pointer
        // argument.
        Answer a = Call(common, u"QCommonStyle_pixelMetric", {I4(m.metric), objects.Over(m.option), objects.Over(nullptr)});
        // The wrapper must give the QCommonStyle answer, not whatever the application's style
        // overrides.
        EXPECT_EQ(a.result, Int(own->QCommonStyle::pixelMetric(m.metric, m.option, nullptr))) << m.metric;
        // Becomes true when the application's style answers any metric differently, which shows
        // the wrapper's answer comes from QCommonStyle's function and not from the override.
        differs |= !(a.result == Int(style->pixelMetric(m.metric, m.option, nullptr)));
    }
    // Without one differing metric, the test could not tell the two functions apart.
    EXPECT_TRUE(differs) << "the application's style reports every metric as the common style does";

    // Contents of 40x12 grow into the push button's full size; the boxed QSize must equal the
    // direct result.
    EXPECT_EQ(*Unbox<QSize>(Call(common, u"QCommonStyle_sizeFromContents",
                                 {I4(QStyle::CT_PushButton), objects.Over(&option), objects.Of(QSize(40, 12)), objects.Over(&button)}).result),
              own->QCommonStyle::sizeFromContents(QStyle::CT_PushButton, &option, QSize(40, 12), &button));
    EXPECT_EQ(*Unbox<QRect>(Call(common, u"QCommonStyle_subElementRect",
                                 {I4(QStyle::SE_PushButtonContents), objects.Over(&option), objects.Over(&button)}).result),
              own->QCommonStyle::subElementRect(QStyle::SE_PushButtonContents, &option, &button));

    // The mask hint writes its region into the host's hint-return object.
    QStyleOptionRubberBand band;
    band.rect = QRect(0, 0, 50, 40);
    band.shape = QRubberBand::Rectangle;
    // twinMask receives the direct call's region, so the two regions can be compared.
    QStyleHintReturnMask mask, twinMask;
    Answer hint = Call(common, u"QCommonStyle_styleHint",
                       {I4(QStyle::SH_RubberBand_Mask), objects.Over(&band), objects.Over(nullptr), objects.Over(&mask)});
    // The wrapper writes through the host's hint-return object, here the pointer to mask.
    EXPECT_EQ(hint.result, Int(own->QCommonStyle::styleHint(QStyle::SH_RubberBand_Mask, &band, nullptr, &twinMask)));
    EXPECT_EQ(mask.region, twinMask.region);
    // An empty region would make the equality above pass with no hint written at all.
    EXPECT_FALSE(mask.region.isEmpty());

    // Drawing through the wrapper paints what the direct call paints.
    QImage drawn(60, 30, QImage::Format_ARGB32), direct(60, 30, QImage::Format_ARGB32);
    // Both images start white, so comparing them compares only what the painting added.
    drawn.fill(Qt::white);
    direct.fill(Qt::white);
    // The label is drawn inside this rect, which covers the whole image.
    option.rect = QRect(0, 0, 60, 30);
    {
        // The painters end when this block closes, before the images are compared.
        QPainter painter(&drawn), twin(&direct);
        EXPECT_EQ(Call(common, u"QCommonStyle_drawControl", {I4(QStyle::CE_PushButtonLabel), objects.Over(&option), objects.Over(&painter),
                                                            objects.Over(&button)}).member,
                  S_OK);
        own->QCommonStyle::drawControl(QStyle::CE_PushButtonLabel, &option, &twin, &button);
        // A plain QStyle wrapper over the same style, for drawItemText, which QStyle itself
        // provides.
        auto s = Wrap(Create_wrp_QStyle, style, &manager);
        // I4(1) is the enabled flag and the last argument is the palette role for the text.
        EXPECT_EQ(Call(s, u"QStyle_drawItemText", {objects.Over(&painter), objects.Of(QRect(0, 0, 60, 15)), Int(Qt::AlignCenter),
                                                   objects.Of(button.palette()), I4(1), objects.Of(QString("x")), I4(QPalette::Text)}).member,
                  S_OK);
        style->QStyle::drawItemText(&twin, QRect(0, 0, 60, 15), Qt::AlignCenter, button.palette(), true, "x", QPalette::Text);
    }
    EXPECT_EQ(drawn, direct);
    QImage blank(60, 30, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    // Guards against both images matching only because neither was painted.
    EXPECT_NE(drawn, blank) << "nothing was drawn";
}

// Drawing without a painter, or with no option where the style reads one, is refused before Qt runs.
TEST_F(StyleMembers, NullPaintersAndOptionsAreRefused)
{
    // Both wrappers stand over a real style, so only the null arguments can cause a refusal.
    auto common = Wrap(Create_wrp_QCommonStyle, style, &manager);
    auto s = Wrap(Create_wrp_QStyle, style, &manager);
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter painter(&image);
    QStyleOption option;
    QStyleOptionSlider slider;
    QPixmap pixmap(4, 4);
    // One null object argument, reused for every missing option, painter and widget.
    Value none = objects.Over(nullptr);
    struct {
        const char* what;
        // Each case makes one call and hands back its Answer.
        rk_test::Callable<Answer()> call;
    } cases[] = {
        {"drawPrimitive without an option",
         [&] { return Call(common, u"QCommonStyle_drawPrimitive", {I4(QStyle::PE_IndicatorCheckBox), none, objects.Over(&painter), none}); }},
        {"drawControl without a painter",
         [&] { return Call(common, u"QCommonStyle_drawControl", {I4(QStyle::CE_FocusFrame), objects.Over(&option), none, none}); }},
        {"drawComplexControl without an option",
         [&] { return Call(common, u"QCommonStyle_drawComplexControl", {I4(QStyle::CC_Slider), none, objects.Over(&painter), none}); }},
        {"subControlRect without an option",
         [&] { return Call(common, u"QCommonStyle_subControlRect", {I4(QStyle::CC_Slider), none, I4(QStyle::SC_SliderHandle), none}); }},
        {"subElementRect without an option",
         [&] { return Call(common, u"QCommonStyle_subElementRect", {I4(QStyle::SE_CheckBoxIndicator), none, none}); }},
        {"generatedIconPixmap without an option",
         [&] { return Call(common, u"QCommonStyle_generatedIconPixmap", {I4(QIcon::Disabled), objects.Of(pixmap), none}); }},
        {"hitTestComplexControl without an option",
         [&] { return Call(common, u"QCommonStyle_hitTestComplexControl", {I4(QStyle::CC_Slider), none, objects.Of(QPoint(1, 1)), none}); }},
        {"drawItemPixmap without a painter",
         [&] { return Call(s, u"QStyle_drawItemPixmap", {none, objects.Of(QRect(0, 0, 4, 4)), Int(0), objects.Of(pixmap)}); }},
        {"drawItemText without a painter", [&] {
             return Call(s, u"QStyle_drawItemText", {none, objects.Of(QRect(0, 0, 4, 4)), Int(0), objects.Of(QPalette()), I4(1),
                                                     objects.Of(QString("x")), I4(0)});
         }},
    };
    for (const auto& c : cases) {
        Answer a = c.call();
        // Every case must fail with E_POINTER and carry no result.
        EXPECT_EQ(a.member, E_POINTER) << c.what;
        EXPECT_EQ(a.result.v.vt, VT_EMPTY) << c.what;
    }
    // Nothing was boxed, so no refused call returned anything.
    EXPECT_TRUE(manager.calls.empty());
    // A real option passes: only a null one is refused.
    slider.rect = QRect(0, 0, 100, 20);
    slider.maximum = 10;
    EXPECT_EQ(Call(common, u"QCommonStyle_subControlRect",
                   {I4(QStyle::CC_Slider), objects.Over(&slider), I4(QStyle::SC_SliderHandle), objects.Over(nullptr)}).member,
              S_OK);
    // The boxed rect must equal QCommonStyle's own answer for the same slider.
    EXPECT_EQ(*manager.last<QRect>(),
              static_cast<QCommonStyle*>(style)->QCommonStyle::subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle));
}

// Checks standardPalette, polishing a palette in place, and the factory's create and keys against
// direct calls.
TEST_F(StyleMembers, PalettesAndTheStyleFactory)
{
    auto s = Wrap(Create_wrp_QStyle, style, &manager);
    EXPECT_EQ(*Unbox<QPalette>(Call(s, u"QStyle_standardPalette").result), style->QStyle::standardPalette());
    QPalette palette(Qt::red), twin(Qt::red);
    // polish_3 is the palette overload; the palette is passed by pointer, so the wrapper polishes
    // it in place, as the direct call does to twin.
    EXPECT_EQ(Call(s, u"QStyle_polish_3", {objects.Over(&palette)}).member, S_OK);
    style->QStyle::polish(twin);
    EXPECT_EQ(palette, twin);

    auto factory = Wrap(Create_wrp_QStyleFactory, nullptr, &manager);
    // An unknown key still answers S_OK: create yields null, and that null is boxed under the name
    // QStyle.
    EXPECT_EQ(Call(factory, u"QStyleFactory_create", {objects.Of(QString("no such style"))}).member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QStyle");
    EXPECT_EQ(manager.last<QStyle>(), nullptr);
    EXPECT_EQ(Call(factory, u"QStyleFactory_create", {objects.Of(QString("fusion"))}).member, S_OK);
    // The created style belongs to the test, and unique_ptr deletes it when the test ends.
    std::unique_ptr<QStyle> created(manager.last<QStyle>());
    ASSERT_TRUE(created);
    // create makes a new style object, not the application's.
    EXPECT_NE(created.get(), style);
    EXPECT_EQ(created->objectName(), "fusion");

    // Two calls to keys are made to show that each boxes its own list.
    QStringList* first = Unbox<QStringList>(Call(factory, u"QStyleFactory_keys").result);
    QStringList* second = Unbox<QStringList>(Call(factory, u"QStyleFactory_keys").result);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(*first, QStyleFactory::keys());
    // Clearing the first list leaves the second intact, so the boxes share nothing.
    first->clear();
    EXPECT_EQ(*second, QStyleFactory::keys());
}

// An assignment overwrites the wrapped option and boxes a separate copy of the result under its own class.
TEST_F(StyleMembers, OptionAssignmentsBoxSeparateCopies)
{
    QStyleOptionButton target, source;
    source.text = "source";
    source.rect = QRect(1, 2, 3, 4);
    // Text, rect and features differ from a default option, so each field shows whether it was
    // copied.
    source.features = QStyleOptionButton::Flat;
    auto b = Wrap(Create_wrp_QStyleOptionButton, &target, &manager);
    // The assignment writes source into target, the wrapped object.
    EXPECT_EQ(Call(b, u"QStyleOptionButton_operator_ASSIGMENT", {objects.Over(&source)}).member, S_OK);
    EXPECT_EQ(target.text, "source");
    EXPECT_EQ(target.rect, source.rect);
    EXPECT_EQ(manager.calls.back().name, u"QStyleOptionButton");
    // The boxed result of the assignment.
    auto* copy = manager.last<QStyleOptionButton>();
    EXPECT_NE(copy, &target);
    EXPECT_EQ(copy->text, "source");
    EXPECT_EQ(copy->features, QStyleOptionButton::Flat);
    // Changing the copy does not reach target, so the box holds a copy and not a reference.
    copy->text = "changed";
    EXPECT_EQ(target.text, "source");

    // Both assignments of the V2 frame box under the V2 name; the first takes a plain frame option.
    QStyleOptionFrame plain;
    plain.lineWidth = 3;
    QStyleOptionFrameV2 v2, frame;
    v2.midLineWidth = 5;
    auto f = Wrap(Create_wrp_QStyleOptionFrameV2, &frame, &manager);
    // The first overload takes a plain QStyleOptionFrame; its lineWidth reaches the V2 frame.
    EXPECT_EQ(Call(f, u"QStyleOptionFrameV2_operator_ASSIGMENT", {objects.Over(&plain)}).member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QStyleOptionFrameV2");
    EXPECT_EQ(frame.lineWidth, 3);
    // The second overload takes a full V2 option, whose midLineWidth is also copied.
    EXPECT_EQ(Call(f, u"QStyleOptionFrameV2_operator_ASSIGMENT_2", {objects.Over(&v2)}).member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QStyleOptionFrameV2");
    EXPECT_EQ(frame.midLineWidth, 5);
    EXPECT_EQ(manager.last<QStyleOptionFrameV2>()->midLineWidth, 5);

    // The hint-return mask copies its region.
    QStyleHintReturnMask mask, other;
    // A non-empty region, so a copied region differs from mask's starting one.
    other.region = QRegion(0, 0, 7, 7);
    EXPECT_EQ(Call(Wrap(Create_wrp_QStyleHintReturnMask, &mask, &manager), u"QStyleHintReturnMask_operator_ASSIGMENT",
                   {objects.Over(&other)}).member,
              S_OK);
    EXPECT_EQ(mask.region, other.region);
    EXPECT_EQ(manager.last<QStyleHintReturnMask>()->region, other.region);

    // An argument that gives no option leaves the wrapped one as it was.
    BadObjectArguments bad(&source);
    // Reset to "kept", so any overwrite from source would show.
    target.text = "kept";
    for (const auto& c : bad.cases()) {
        Answer a = Call(b, u"QStyleOptionButton_operator_ASSIGMENT", {Dispatch(c.argument)});
        EXPECT_EQ(a.member, c.expected) << c.what;
        EXPECT_EQ(target.text, "kept") << c.what;
    }
    // Afterwards, the counted references on the bad arguments must be back at 0.
    EXPECT_EQ(bad.refs(), 0);
}

// init and initFrom fill an option from a widget alike; a null widget is refused.
TEST_F(StyleMembers, OptionsFilledFromAWidget)
{
    QPushButton button("b");
    // Direction, geometry and the disabled state differ from a default option, so a copy of each
    // can be detected.
    button.setLayoutDirection(Qt::RightToLeft);
    button.setGeometry(3, 4, 50, 20);
    button.setEnabled(false);
    QStyleOption byInit, byInitFrom, twin;
    // twin is filled by the direct call, as the reference for both wrapped calls.
    twin.initFrom(&button);
    // init and initFrom are called through separate wrappers over separate options, so each is
    // checked on its own.
    EXPECT_EQ(Call(Wrap(Create_wrp_QStyleOption, &byInit, &manager), u"QStyleOption_init", {objects.Over(&button)}).member, S_OK);
    EXPECT_EQ(Call(Wrap(Create_wrp_QStyleOption, &byInitFrom, &manager), u"QStyleOption_initFrom", {objects.Over(&button)}).member,
              S_OK);
    for (const QStyleOption* o : {&byInit, &byInitFrom}) {
        EXPECT_EQ(o->rect, twin.rect);
        EXPECT_EQ(o->direction, Qt::RightToLeft);
        EXPECT_EQ(o->state, twin.state);
        EXPECT_EQ(o->palette, twin.palette);
        EXPECT_EQ(o->fontMetrics.height(), twin.fontMetrics.height());
    }
    // A null widget is refused with E_POINTER.
    EXPECT_EQ(Call(Wrap(Create_wrp_QStyleOption, &byInit, &manager), u"QStyleOption_initFrom", {objects.Over(nullptr)}).member,
              E_POINTER);
}

// Exposers answer the names of their own chain: a group box's starts at the complex option, a slider's
// holds all three.
TEST_F(StyleMembers, OptionExposersAnswerTheirChainsNames)
{
    widget_test::RealManager real;
    QStyleOptionGroupBox group;
    QStyleOptionSlider slider;
    QStyleOptionViewItemV2 item;
    struct {
        const char16_t* type;
        void* object;
        const char16_t* name;
        HRESULT expected;
    } cases[] = {
        {u"QStyleOptionGroupBox", &group, u"QStyleOptionComplex_operator_ASSIGMENT", S_OK},
        {u"QStyleOptionGroupBox", &group, u"QStyleOptionGroupBox_operator_ASSIGMENT", S_OK},
        {u"QStyleOptionGroupBox", &group, u"QStyleOption_init", DISP_E_UNKNOWNNAME},
        {u"QStyleOptionGroupBox", &group, u"QStyleOption_initFrom", DISP_E_UNKNOWNNAME},
        {u"QStyleOptionViewItemV2", &item, u"QStyleOptionViewItem_operator_ASSIGMENT", S_OK},
        {u"QStyleOptionViewItemV2", &item, u"QStyleOption_initFrom", DISP_E_UNKNOWNNAME},
        {u"QStyleOptionSlider", &slider, u"QStyleOption_initFrom", S_OK},
        {u"QStyleOptionSlider", &slider, u"QStyleOptionComplex_operator_ASSIGMENT", S_OK},
        {u"QStyleOptionSlider", &slider, u"QStyleOptionSlider_operator_ASSIGMENT", S_OK},
        {u"QStyleOptionSlider", &slider, u"QStyleOptionButton_operator_ASSIGMENT", DISP_E_UNKNOWNNAME},
    };
    for (const auto& c : cases) {
        // The real manager boxes each object by its type name, and LookUp asks the exposer for a
        // member name. DISP_E_UNKNOWNNAME means that name is outside the type's chain: the group
        // box has the complex option's names but not QStyleOption's. The V2 view item has
        // QStyleOptionViewItem's names but not QStyleOption's, and the slider answers at every
        // level of its chain but not a button's names.
        auto box = real.Box(c.type, c.object);
        ASSERT_TRUE(box);
        EXPECT_EQ(widget_test::LookUp(box, c.name), c.expected) << Utf8(c.type) << " " << Utf8(c.name);
    }
}

}  // namespace
