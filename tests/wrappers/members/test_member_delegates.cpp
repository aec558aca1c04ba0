// Item delegates, item editor factories and completers called as a host calls them, through IDispatch,
// beside the same calls made directly on twins: the answers must agree. Then what the wrappers add: the
// abstract delegate's members run Qt's base implementation, the factory takes type numbers in Qt 4's
// numbering, and the arguments that Qt dereferences must name objects.
#include <QCompleter>
#include <QItemDelegate>
#include <QItemEditorFactory>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QSpinBox>
#include <QStringListModel>

#include <functional>
#include <vector>

#include "generated/wrappers_itemviews.h"
#include "support/qt_test_app.h"
#include "wrappers/members/differential.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"

namespace test_member_delegates {

using namespace dispatch_call;
using namespace differential;

// The fixture gives each test a fresh four-row model and a recording manager. Every wrapper boxes
// its object results through that manager, and the tests read the latest of them with calls.back()
// and last<T>().
class DelegateMembers : public ::testing::Test {
protected:
    // Rows 0 to 3 hold alpha, alpine, beta and gamma. So index(1) is "alpine" and index(2) is
    // "beta", and the prefix "al" matches the first two rows.
    void SetUp() override { model.setStringList({"alpha", "alpine", "beta", "gamma"}); }

    QStringListModel model;
    RecordingManager manager;
};

// The same index, option and parent go to the wrapped delegate and to its twin.
TEST_F(DelegateMembers, ItemDelegateMatchesTheTwin)
{
    // The twin is never wrapped. Each row's second lambda calls it directly, so every answer from
    // the wrapper is checked against Qt's own answer for the same arguments.
    QItemDelegate delegate, twin;
    auto wrapper = Wrap(Create_wrp_QItemDelegate, &delegate, &manager);
    QWidget parent;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 120, 20);
    // Both sides measure the size hint with the same font metrics, taken from a real widget's
    // font.
    option.fontMetrics = parent.fontMetrics();
    QModelIndex index = model.index(1);
    QFontMetrics metrics(parent.font());
    QString longText("a rather long text that will not fit");
    QItemEditorFactory factory;
    // Each FakeBox stands for a host object over the address it is given, and Dispatch passes it
    // as an argument. The object stays owned by this test.
    FakeBox parentBox(&parent), optionBox(&option), indexBox(&index), metricsBox(&metrics), textBox(&longText),
        factoryBox(&factory);
    // The rows change state, so their order matters. "hasClipping after" must follow setClipping,
    // and "itemEditorFactory" must follow setItemEditorFactory. The first factory row compares the
    // pointer boxed before either delegate has been given a factory.
    std::vector<Row> rows = {
        {"sizeHint", Boxed<QSize>(Named(u"QItemDelegate_sizeHint", {Dispatch(&optionBox), Dispatch(&indexBox)})),
         [&] { return Text(twin.sizeHint(option, index)); }},
        {"hasClipping", Named(u"QItemDelegate_hasClipping"), [&] { return I4(twin.hasClipping()); }},
        {"setClipping", Named(u"QItemDelegate_setClipping", {I4(0)}), [&] { return twin.setClipping(false), Value(); }},
        {"hasClipping after", Named(u"QItemDelegate_hasClipping"), [&] { return I4(twin.hasClipping()); }},
        {"itemEditorFactory of none", Pointee(Named(u"QItemDelegate_itemEditorFactory")), [&] { return Raw(twin.itemEditorFactory()); }},
        {"setItemEditorFactory", Named(u"QItemDelegate_setItemEditorFactory", {Dispatch(&factoryBox)}),
         [&] { return twin.setItemEditorFactory(&factory), Value(); }},
        {"itemEditorFactory", Pointee(Named(u"QItemDelegate_itemEditorFactory")), [&] { return Raw(&factory); }},
    };
    // Compare runs the rows in order, each on the wrapper and then on the twin, so the two
    // delegates change state in step.
    Compare(wrapper, rows);

    // elidedText is static: a wrapper of any delegate, or of none, answers it alike.
    auto elided = Boxed<QString>(Named(u"QAbstractItemDelegate_elidedText",
                                       {Dispatch(&metricsBox), Int(60), I4(Qt::ElideMiddle), Dispatch(&textBox)}));
    // The expected text is computed once, directly. A width of 60 with ElideMiddle shortens the
    // long text on both paths by the same rule.
    Value expected = Text(QAbstractItemDelegate::elidedText(metrics, 60, Qt::ElideMiddle, longText));
    // One wrapper is made over the real delegate and one over null. A static member must not read
    // the wrapped object, so both must answer S_OK with the same text.
    for (QAbstractItemDelegate* some : {static_cast<QAbstractItemDelegate*>(&delegate), static_cast<QAbstractItemDelegate*>(nullptr)}) {
        Answer answer = elided(Wrap(Create_wrp_QAbstractItemDelegate, some, &manager));
        EXPECT_EQ(answer.member, S_OK);
        EXPECT_EQ(answer.result, expected);
    }
}

// On one item delegate, the abstract delegate's members run the base class's code: no editor, no data set;
// the item delegate's members make the editor, a child of the parent given, and fill it from the index.
TEST_F(DelegateMembers, BaseAndOwnImplementations)
{
    // One delegate sits under two wrappers. The abstract one runs QAbstractItemDelegate's base
    // code on it, and the own one runs QItemDelegate's code.
    QItemDelegate delegate;
    auto abstract = Wrap(Create_wrp_QAbstractItemDelegate, &delegate, &manager);
    auto own = Wrap(Create_wrp_QItemDelegate, &delegate, &manager);
    QWidget parent;
    QStyleOptionViewItem option;
    option.rect = QRect(5, 6, 70, 18);
    QModelIndex index = model.index(2);
    FakeBox parentBox(&parent), optionBox(&option), indexBox(&index);

    // The base createEditor makes nothing. The manager still records a "QWidget" result, but over
    // null, and the parent gains no child.
    Answer none = Call(abstract, u"QAbstractItemDelegate_createEditor",
                       {Dispatch(&parentBox), Dispatch(&optionBox), Dispatch(&indexBox)});
    ASSERT_EQ(none.member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QWidget");
    EXPECT_EQ(manager.last<QWidget>(), nullptr);
    EXPECT_TRUE(parent.children().isEmpty());

    // QItemDelegate builds the editor for the index's string through its factory, so a QLineEdit
    // is expected, parented to the widget passed in.
    Answer made = Call(own, u"QItemDelegate_createEditor", {Dispatch(&parentBox), Dispatch(&optionBox), Dispatch(&indexBox)});
    ASSERT_EQ(made.member, S_OK);
    auto* editor = qobject_cast<QLineEdit*>(manager.last<QWidget>());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parentWidget(), &parent);

    // The base setEditorData must leave the new editor empty. QItemDelegate's version fills it
    // from row 2, which is "beta".
    FakeBox editorBox(editor);
    EXPECT_EQ(Call(abstract, u"QAbstractItemDelegate_setEditorData", {Dispatch(&editorBox), Dispatch(&indexBox)}).member, S_OK);
    EXPECT_EQ(editor->text(), QString());
    EXPECT_EQ(Call(own, u"QItemDelegate_setEditorData", {Dispatch(&editorBox), Dispatch(&indexBox)}).member, S_OK);
    EXPECT_EQ(editor->text(), QStringLiteral("beta"));
    EXPECT_EQ(Call(abstract, u"QAbstractItemDelegate_updateEditorGeometry",
                   {Dispatch(&editorBox), Dispatch(&optionBox), Dispatch(&indexBox)}).member, S_OK);
    // The base updateEditorGeometry does not move the editor, so its geometry still differs from
    // the option's rect of 5, 6, 70 by 18.
    EXPECT_NE(editor->geometry(), option.rect);
    EXPECT_EQ(Call(own, u"QItemDelegate_updateEditorGeometry",
                   {Dispatch(&editorBox), Dispatch(&optionBox), Dispatch(&indexBox)}).member, S_OK);
    // QItemDelegate may adjust the rect before applying it. A fresh delegate on a second line edit
    // gives the expected geometry, with no rect hard-coded.
    QLineEdit twinEditor;
    QItemDelegate().updateEditorGeometry(&twinEditor, option, index);
    EXPECT_EQ(editor->geometry(), twinEditor.geometry());

    // Painting happens at once, on the painter given; a missing painter or editor is refused.
    QImage image(80, 20, QImage::Format_ARGB32);
    // The image starts fully transparent. Any pixel that paint draws therefore makes it differ
    // from a blank image of the same size.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    FakeBox painterBox(&painter);
    EXPECT_EQ(Call(own, u"QItemDelegate_paint", {Dispatch(&painterBox), Dispatch(&optionBox), Dispatch(&indexBox)}).member, S_OK);
    // Painting is ended before the image is compared, so all drawing is finished on it.
    painter.end();
    EXPECT_NE(image, [&] {
        QImage blank(80, 20, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }());
    // BadObjectArguments supplies argument cases, each with the HRESULT it must produce. The same
    // cases are used for the painter argument of paint and the editor argument of setEditorData.
    BadObjectArguments bad(&painter);
    for (const auto& c : bad.cases()) {
        EXPECT_EQ(Call(own, u"QItemDelegate_paint", {Dispatch(c.argument), Dispatch(&optionBox), Dispatch(&indexBox)}).member,
                  c.expected) << c.what;
        EXPECT_EQ(Call(own, u"QItemDelegate_setEditorData", {Dispatch(c.argument), Dispatch(&indexBox)}).member, c.expected)
            << c.what;
    }
    // A count of zero shows that every reference the wrapper took on the bad arguments was
    // released again.
    EXPECT_EQ(bad.refs(), 0);

    // Object arguments convert in order and the first that fails ends the call before Qt runs.
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QListView view;
    // The failing box answers E_ACCESSDENIED when its object is asked for. It is the third
    // argument, ahead of the index.
    FakeBox helpBox(&help), viewBox(&view), failing(&option, E_ACCESSDENIED);
    // instanceCalls counts the reads of the index box. An unchanged count proves that conversion
    // stopped at the third argument.
    int indexReads = indexBox.instanceCalls;
    EXPECT_EQ(Call(abstract, u"QAbstractItemDelegate_helpEvent",
                   {Dispatch(&helpBox), Dispatch(&viewBox), Dispatch(&failing), Dispatch(&indexBox)}).member, E_ACCESSDENIED);
    EXPECT_EQ(indexBox.instanceCalls, indexReads);
}

// A factory of our own with editors for a key sequence and a string: the host names the types by their
// Qt 4 numbers (a key sequence was 76, which is a pen in Qt 5's numbering).
TEST_F(DelegateMembers, EditorFactoryTakesQt4TypeNumbers)
{
    // Only key sequences and strings get a creator here. For Int and Pen the factory's answer,
    // whatever it is, must be matched by the wrapper.
    QItemEditorFactory factory;
    factory.registerEditor(QVariant::KeySequence, new QStandardItemEditorCreator<QKeySequenceEdit>());
    factory.registerEditor(QVariant::String, new QStandardItemEditorCreator<QLineEdit>());
    auto wrapper = Wrap(Create_wrp_QItemEditorFactory, &factory, &manager);
    QWidget parent;
    FakeBox parentBox(&parent);
    struct {
        LONG qt4;
        QVariant::Type qt5;
    } types[] = {{76, QVariant::KeySequence}, {10, QVariant::String}, {2, QVariant::Int}, {77, QVariant::Pen}};
    for (auto& t : types) {
        EXPECT_EQ(Boxed<QByteArray>(Named(u"QItemEditorFactory_valuePropertyName", {I4(t.qt4)}))(wrapper).result,
                  Text(factory.valuePropertyName(t.qt5))) << t.qt4;
        // The editor is made with the host's parent, and the manager's last boxed widget is that
        // editor.
        Answer made = Call(wrapper, u"QItemEditorFactory_createEditor", {I4(t.qt4), Dispatch(&parentBox)});
        ASSERT_EQ(made.member, S_OK) << t.qt4;
        QWidget* editor = manager.last<QWidget>();
        // The twin is made without a parent and freed by unique_ptr, and only its class is
        // compared. When no editor is made for a type, both sides must be null.
        std::unique_ptr<QWidget> twin(factory.createEditor(t.qt5, nullptr));
        ASSERT_EQ(editor != nullptr, twin != nullptr) << t.qt4;
        if (editor) {
            EXPECT_STREQ(editor->metaObject()->className(), twin->metaObject()->className()) << t.qt4;
            EXPECT_EQ(editor->parentWidget(), &parent) << t.qt4;
        }
    }
    // 76 must reach the key-sequence editor's property. Read as a Qt 5 number, it would name a
    // pen.
    EXPECT_EQ(Boxed<QByteArray>(Named(u"QItemEditorFactory_valuePropertyName", {I4(76)}))(wrapper).result,
              Text(QByteArray("keySequence")));

    // The default factory boxes the same pointer each time, and the one installed after setDefaultFactory.
    auto defaults = [&] {
        // defaults() calls the static member through the wrapper and returns the factory pointer
        // that was boxed.
        EXPECT_EQ(Call(wrapper, u"QItemEditorFactory_defaultFactory").member, S_OK);
        return manager.last<QItemEditorFactory>();
    };
    // The factory is fetched directly. Asking twice through the wrapper shows that the same
    // pointer is boxed each time.
    const QItemEditorFactory* original = QItemEditorFactory::defaultFactory();
    EXPECT_EQ(defaults(), original);
    EXPECT_EQ(defaults(), original);
    // It is allocated with new because setDefaultFactory hands it to Qt. The test never deletes
    // it.
    auto* installed = new QItemEditorFactory;
    FakeBox installedBox(installed);
    EXPECT_EQ(Call(wrapper, u"QItemEditorFactory_setDefaultFactory", {Dispatch(&installedBox)}).member, S_OK);
    EXPECT_EQ(defaults(), installed);
    QItemEditorFactory::setDefaultFactory(nullptr);  // Qt deletes ours and makes a fresh default again
}

TEST_F(DelegateMembers, CompleterMatchesTheTwin)
{
    // Both completers share the model, but each has its own line edit. The wrapper's state and the
    // twin's state stay apart.
    QCompleter completer(&model), twin(&model);
    QLineEdit line, twinLine;
    completer.setWidget(&line);
    twin.setWidget(&twinLine);
    auto wrapper = Wrap(Create_wrp_QCompleter, &completer, &manager);
    QString prefix("al"), path("a/b/c");
    QModelIndex second = model.index(1);
    FakeBox prefixBox(&prefix), pathBox(&path), secondBox(&second);
    // The prefix "al" is set first, so the count and the current completion see the two matching
    // rows. setCurrentRow(5) lies past those rows and must give the twin's answer before row 1 is
    // chosen.
    std::vector<Row> rows = {
        {"setCompletionPrefix", Named(u"QCompleter_setCompletionPrefix", {Dispatch(&prefixBox)}),
         [&] { return twin.setCompletionPrefix(prefix), Value(); }},
        {"completionPrefix", Boxed<QString>(Named(u"QCompleter_completionPrefix")), [&] { return Text(twin.completionPrefix()); }},
        {"completionCount", Named(u"QCompleter_completionCount"), [&] { return Int(twin.completionCount()); }},
        {"currentCompletion", Boxed<QString>(Named(u"QCompleter_currentCompletion")), [&] { return Text(twin.currentCompletion()); }},
        {"setCurrentRow outside", Named(u"QCompleter_setCurrentRow", {Int(5)}), [&] { return I4(twin.setCurrentRow(5)); }},
        {"setCurrentRow", Named(u"QCompleter_setCurrentRow", {Int(1)}), [&] { return I4(twin.setCurrentRow(1)); }},
        {"currentRow", Named(u"QCompleter_currentRow"), [&] { return Int(twin.currentRow()); }},
        {"currentCompletion of row 1", Boxed<QString>(Named(u"QCompleter_currentCompletion")), [&] { return Text(twin.currentCompletion()); }},
        {"currentIndex", [&](IDispatch* w) {
             // The answer is a boxed index. The two completers' indexes are separate objects, so
             // each side is reduced to the text it holds. If nothing unboxes, the raw answer is
             // compared and the row fails.
             Answer a = Call(w, u"QCompleter_currentIndex");
             if (auto* i = Unbox<QModelIndex>(a.result))
                 a.result = Text(i->data().toString());
             return a;
         }, [&] { return Text(twin.currentIndex().data().toString()); }},
        {"pathFromIndex", Boxed<QString>(Named(u"QCompleter_pathFromIndex", {Dispatch(&secondBox)})),
         [&] { return Text(twin.pathFromIndex(second)); }},
        {"splitPath", Boxed<QStringList>(Named(u"QCompleter_splitPath", {Dispatch(&pathBox)})), [&] { return Text(twin.splitPath(path)); }},
        {"setCaseSensitivity", Named(u"QCompleter_setCaseSensitivity", {I4(Qt::CaseSensitive)}),
         [&] { return twin.setCaseSensitivity(Qt::CaseSensitive), Value(); }},
        {"caseSensitivity", Named(u"QCompleter_caseSensitivity"), [&] { return I4(twin.caseSensitivity()); }},
        {"setCompletionMode", Named(u"QCompleter_setCompletionMode", {I4(QCompleter::InlineCompletion)}),
         [&] { return twin.setCompletionMode(QCompleter::InlineCompletion), Value(); }},
        {"completionMode", Named(u"QCompleter_completionMode"), [&] { return I4(twin.completionMode()); }},
        {"setModelSorting", Named(u"QCompleter_setModelSorting", {I4(QCompleter::CaseSensitivelySortedModel)}),
         [&] { return twin.setModelSorting(QCompleter::CaseSensitivelySortedModel), Value(); }},
        {"modelSorting", Named(u"QCompleter_modelSorting"), [&] { return I4(twin.modelSorting()); }},
        {"setCompletionRole", Named(u"QCompleter_setCompletionRole", {Int(Qt::DisplayRole)}),
         [&] { return twin.setCompletionRole(Qt::DisplayRole), Value(); }},
        {"completionRole", Named(u"QCompleter_completionRole"), [&] { return Int(twin.completionRole()); }},
        {"setCompletionColumn", Named(u"QCompleter_setCompletionColumn", {Int(0)}), [&] { return twin.setCompletionColumn(0), Value(); }},
        {"completionColumn", Named(u"QCompleter_completionColumn"), [&] { return Int(twin.completionColumn()); }},
        {"setWrapAround", Named(u"QCompleter_setWrapAround", {I4(0)}), [&] { return twin.setWrapAround(false), Value(); }},
        {"wrapAround", Named(u"QCompleter_wrapAround"), [&] { return I4(twin.wrapAround()); }},
        {"widget", Pointee(Named(u"QCompleter_widget")), [&] { return Raw(&line); }},
    };
    // The rows run in order, so every getter reads what the setter just before it changed on both
    // completers.
    Compare(wrapper, rows);
}

// The popup: made on demand by Qt; one of the host's replaces it; a missing one is refused.
TEST_F(DelegateMembers, CompleterPopupMustBeAView)
{
    QCompleter completer(&model);
    auto wrapper = Wrap(Create_wrp_QCompleter, &completer, &manager);
    // The first popup call lets Qt make the popup on demand. The manager must box it as a
    // QAbstractItemView, and it must be the completer's own.
    ASSERT_EQ(Call(wrapper, u"QCompleter_popup").member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QAbstractItemView");
    EXPECT_EQ(manager.last<QAbstractItemView>(), completer.popup());
    // The popup is kept so the test can show that refused setPopup calls leave it in place.
    QAbstractItemView* own = completer.popup();

    QListView* view = new QListView;  // the completer takes it over
    // Each bad case passes a missing or wrong object for the popup and must give its expected
    // HRESULT, not a change of popup.
    BadObjectArguments bad(view);
    for (const auto& c : bad.cases())
        EXPECT_EQ(Call(wrapper, u"QCompleter_setPopup", {Dispatch(c.argument)}).member, c.expected) << c.what;
    EXPECT_EQ(bad.refs(), 0);
    EXPECT_EQ(completer.popup(), own);
    FakeBox viewBox(view);
    // Only a box over the real view replaces the popup.
    EXPECT_EQ(Call(wrapper, u"QCompleter_setPopup", {Dispatch(&viewBox)}).member, S_OK);
    EXPECT_EQ(completer.popup(), view);
}

// A completer shows its popup at its widget: one without a widget completes only inline, where the popup
// is not used.
TEST_F(DelegateMembers, CompleterPopsUpOnlyAtItsWidget)
{
    // This completer has no widget, so there is nowhere to show a popup.
    QCompleter completer(&model);
    auto wrapper = Wrap(Create_wrp_QCompleter, &completer, &manager);
    QRect rect(0, 0, 80, 20);
    FakeBox rectBox(&rect);
    for (auto mode : {QCompleter::PopupCompletion, QCompleter::UnfilteredPopupCompletion}) {
        completer.setCompletionMode(mode);
        // In both popup modes, complete must fail with E_FAIL.
        EXPECT_EQ(Call(wrapper, u"QCompleter_complete", {Dispatch(&rectBox)}).member, E_FAIL) << mode;
    }
    completer.setCompletionMode(QCompleter::InlineCompletion);
    int highlighted = 0;
    // highlighted counts the completions that inline mode reports. A single complete call must
    // emit it once.
    QObject::connect(&completer, qOverload<const QString&>(&QCompleter::highlighted), [&] { ++highlighted; });
    EXPECT_EQ(Call(wrapper, u"QCompleter_complete", {Dispatch(&rectBox)}).member, S_OK);
    EXPECT_EQ(highlighted, 1);

    QLineEdit line;
    // The line edit is shown first, so the popup anchored to it can become visible.
    line.show();
    completer.setWidget(&line);
    completer.setCompletionMode(QCompleter::PopupCompletion);
    EXPECT_EQ(Call(wrapper, u"QCompleter_complete", {Dispatch(&rectBox)}).member, S_OK);
    EXPECT_TRUE(completer.popup()->isVisible());
    // The popup is hidden before the test ends, so no shown window outlives it.
    completer.popup()->hide();
}

}  // namespace
