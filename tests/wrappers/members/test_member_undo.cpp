// The undo framework (commands, stacks, groups and the undo view) called as a host calls it, through
// IDispatch, beside the same calls made directly on a twin stack that holds the same history: the answers
// and the stacks afterwards must agree. Then what the wrappers add: a command's own members run
// QUndoCommand's implementation, not the application's override; null pointer results are boxed; a list
// result needs a notificator; and a stack is never given a missing command.
#include <QUndoGroup>
#include <QUndoStack>
#include <QUndoView>

#include <functional>
#include <vector>

#include "generated/wrappers_itemviews.h"
#include "support/qt_test_app.h"
#include "wrappers/members/differential.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"

namespace test_member_undo {

using namespace dispatch_call;
using namespace differential;

// An application command: appends its letter to a text on redo and takes it off on undo; commands of one
// letter merge.
class Append final : public QUndoCommand {
public:
    Append(QString& text, QChar letter, QUndoCommand* parent = nullptr)
        : QUndoCommand(QString("append %1").arg(letter), parent), text_(text), letter_(letter)
    {
    }
    void redo() override { text_.append(letter_); }
    void undo() override { text_.chop(1); }
    int id() const override { return 7; }
    bool mergeWith(const QUndoCommand* other) override { return static_cast<const Append*>(other)->letter_ == letter_; }

private:
    QString& text_;
    QChar letter_;
};

// Two stacks with the same history of three commands, the last one undone.
class UndoMembers : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto [stack, text] : {std::pair{&stack, &text}, std::pair{&twin, &twinText}}) {
            for (QChar letter : {'a', 'b', 'c'})
                stack->push(new Append(*text, letter));
            stack->undo();
        }
    }

    QString text, twinText;
    QUndoStack stack, twin;
    RecordingManager manager;
};

TEST_F(UndoMembers, StackMatchesTheTwin)
{
    auto wrapper = Wrap(Create_wrp_QUndoStack, &stack, &manager);
    QString macro("macro");
    FakeBox macroBox(&macro);
    auto history = [](const QUndoStack& s, const QString& t) {
        QStringList out{t};
        for (int i = 0; i < s.count(); ++i)
            out << s.text(i);
        return Text(QString("%1 at %2, clean %3: %4").arg(s.count()).arg(s.index()).arg(s.cleanIndex()).arg(out.join('|')));
    };
    auto same = [&](const char* what) { EXPECT_EQ(history(stack, text), history(twin, twinText)) << what; };
    std::vector<Row> rows = {
        {"count", Named(u"QUndoStack_count"), [&] { return Int(twin.count()); }},
        {"index", Named(u"QUndoStack_index"), [&] { return Int(twin.index()); }},
        {"canUndo", Named(u"QUndoStack_canUndo"), [&] { return I4(twin.canUndo()); }},
        {"canRedo", Named(u"QUndoStack_canRedo"), [&] { return I4(twin.canRedo()); }},
        {"undoText", Boxed<QString>(Named(u"QUndoStack_undoText")), [&] { return Text(twin.undoText()); }},
        {"redoText", Boxed<QString>(Named(u"QUndoStack_redoText")), [&] { return Text(twin.redoText()); }},
        {"text of a command", Boxed<QString>(Named(u"QUndoStack_text", {Int(1)})), [&] { return Text(twin.text(1)); }},
        // An index that names no command gives an empty string, boxed like any other.
        {"text past the end", Boxed<QString>(Named(u"QUndoStack_text", {Int(3)})), [&] { return Text(twin.text(3)); }},
        {"text of -1", Boxed<QString>(Named(u"QUndoStack_text", {Int(-1)})), [&] { return Text(twin.text(-1)); }},
        {"isClean", Named(u"QUndoStack_isClean"), [&] { return I4(twin.isClean()); }},
        {"setClean", Named(u"QUndoStack_setClean"), [&] { return twin.setClean(), Value(); }},
        {"cleanIndex", Named(u"QUndoStack_cleanIndex"), [&] { return Int(twin.cleanIndex()); }},
        {"undo", Named(u"QUndoStack_undo"), [&] { return twin.undo(), Value(); }},
        {"redo", Named(u"QUndoStack_redo"), [&] { return twin.redo(), Value(); }},
        {"setIndex 0", Named(u"QUndoStack_setIndex", {Int(0)}), [&] { return twin.setIndex(0), Value(); }},
        {"setIndex past the end", Named(u"QUndoStack_setIndex", {Int(9)}), [&] { return twin.setIndex(9), Value(); }},
        {"beginMacro", Named(u"QUndoStack_beginMacro", {Dispatch(&macroBox)}), [&] { return twin.beginMacro(macro), Value(); }},
        {"endMacro", Named(u"QUndoStack_endMacro"), [&] { return twin.endMacro(), Value(); }},
        {"setUndoLimit on a stack with commands leaves it", Named(u"QUndoStack_setUndoLimit", {Int(1)}),
         [&] { return twin.setUndoLimit(1), Value(); }},
        {"undoLimit", Named(u"QUndoStack_undoLimit"), [&] { return Int(twin.undoLimit()); }},
        {"isActive", Named(u"QUndoStack_isActive"), [&] { return I4(twin.isActive()); }},
        {"clear", Named(u"QUndoStack_clear"), [&] { return twin.clear(), Value(); }},
        {"setUndoLimit on an empty stack", Named(u"QUndoStack_setUndoLimit", {Int(2)}), [&] { return twin.setUndoLimit(2), Value(); }},
        {"undoLimit after", Named(u"QUndoStack_undoLimit"), [&] { return Int(twin.undoLimit()); }},
    };
    Compare(wrapper, rows, same);
}

// The stack calls the application's command; the command's own members run only QUndoCommand's code.
TEST_F(UndoMembers, CommandMembersRunTheBaseImplementation)
{
    QUndoCommand* last = const_cast<QUndoCommand*>(stack.command(1));
    auto command = Wrap(Create_wrp_QUndoCommand, last, &manager);
    EXPECT_EQ(Call(command, u"QUndoCommand_id").result, Int(-1));
    FakeBox otherBox(const_cast<QUndoCommand*>(stack.command(0)));
    EXPECT_EQ(Call(command, u"QUndoCommand_mergeWith", {Dispatch(&otherBox)}).result, I4(0));
    EXPECT_EQ(Call(command, u"QUndoCommand_undo").member, S_OK);
    EXPECT_EQ(Call(command, u"QUndoCommand_redo").member, S_OK);
    EXPECT_EQ(text, QStringLiteral("ab"));  // the application's undo and redo did not run
    EXPECT_EQ(Boxed<QString>(Named(u"QUndoCommand_text"))(command).result, Text(QStringLiteral("append b")));
    QString renamed("renamed");
    FakeBox renamedBox(&renamed);
    EXPECT_EQ(Call(command, u"QUndoCommand_setText", {Dispatch(&renamedBox)}).member, S_OK);
    EXPECT_EQ(stack.text(1), renamed);

    // A command with children: QUndoCommand's own redo and undo run the children.
    QString log;
    QUndoCommand parent;
    new Append(log, 'x', &parent);
    new Append(log, 'y', &parent);
    auto parentWrapper = Wrap(Create_wrp_QUndoCommand, &parent, &manager);
    EXPECT_EQ(Call(parentWrapper, u"QUndoCommand_redo").member, S_OK);
    EXPECT_EQ(log, QStringLiteral("xy"));
    EXPECT_EQ(Call(parentWrapper, u"QUndoCommand_undo").member, S_OK);
    EXPECT_EQ(log, QString());
}

// A pushed command is redone by the stack and owned by it; a command that does not name one is refused.
TEST_F(UndoMembers, PushTakesACommandAndRefusesNone)
{
    auto wrapper = Wrap(Create_wrp_QUndoStack, &stack, &manager);
    Append* pushed = new Append(text, 'd');
    FakeBox pushedBox(pushed);
    EXPECT_EQ(Call(wrapper, u"QUndoStack_push", {Dispatch(&pushedBox)}).member, S_OK);
    twin.push(new Append(twinText, 'd'));
    EXPECT_EQ(text, twinText);
    EXPECT_EQ(stack.count(), twin.count());
    EXPECT_EQ(stack.command(stack.count() - 1), pushed);

    // A command of the same letter merges into the last one, which the stack then deletes.
    FakeBox mergedBox(new Append(text, 'd'));
    EXPECT_EQ(Call(wrapper, u"QUndoStack_push", {Dispatch(&mergedBox)}).member, S_OK);
    EXPECT_EQ(stack.count(), twin.count());
    EXPECT_EQ(text, QStringLiteral("abdd"));

    Append other(text, 'e');
    BadObjectArguments bad(&other);
    for (const auto& c : bad.cases())
        EXPECT_EQ(Call(wrapper, u"QUndoStack_push", {Dispatch(c.argument)}).member, c.expected) << c.what;
    EXPECT_EQ(bad.refs(), 0);
    EXPECT_EQ(stack.count(), twin.count());
    EXPECT_EQ(text, QStringLiteral("abdd"));
}

// A group answers for its active stack; with none it boxes a null stack and answers as an empty history.
TEST_F(UndoMembers, GroupFollowsItsActiveStack)
{
    QUndoGroup group, twinGroup;
    auto wrapper = Wrap(Create_wrp_QUndoGroup, &group, &manager);
    FakeBox stackBox(&stack);
    std::vector<Row> rows = {
        {"activeStack of none", Pointee(Named(u"QUndoGroup_activeStack")), [&] { return Raw(nullptr); }},
        {"canUndo without a stack", Named(u"QUndoGroup_canUndo"), [&] { return I4(twinGroup.canUndo()); }},
        {"isClean without a stack", Named(u"QUndoGroup_isClean"), [&] { return I4(twinGroup.isClean()); }},
        {"addStack", Named(u"QUndoGroup_addStack", {Dispatch(&stackBox)}), [&] { return twinGroup.addStack(&twin), Value(); }},
        {"setActiveStack", Named(u"QUndoGroup_setActiveStack", {Dispatch(&stackBox)}),
         [&] { return twinGroup.setActiveStack(&twin), Value(); }},
        {"activeStack", Pointee(Named(u"QUndoGroup_activeStack")), [&] { return Raw(&stack); }},
        {"canRedo", Named(u"QUndoGroup_canRedo"), [&] { return I4(twinGroup.canRedo()); }},
        {"undoText", Boxed<QString>(Named(u"QUndoGroup_undoText")), [&] { return Text(twinGroup.undoText()); }},
        {"redoText", Boxed<QString>(Named(u"QUndoGroup_redoText")), [&] { return Text(twinGroup.redoText()); }},
        {"redo", Named(u"QUndoGroup_redo"), [&] { return twinGroup.redo(), Value(); }},
        {"undo", Named(u"QUndoGroup_undo"), [&] { return twinGroup.undo(), Value(); }},
        {"removeStack", Named(u"QUndoGroup_removeStack", {Dispatch(&stackBox)}), [&] { return twinGroup.removeStack(&twin), Value(); }},
        {"activeStack after removing it", Pointee(Named(u"QUndoGroup_activeStack")), [&] { return Raw(nullptr); }},
    };
    Compare(wrapper, rows, [&](const char* what) {
        EXPECT_EQ(text, twinText) << what;
        EXPECT_EQ(stack.index(), twin.index()) << what;
    });
    // A null stack is refused where Qt would dereference it.
    BadObjectArguments bad(&stack);
    for (const auto& c : bad.cases())
        EXPECT_EQ(Call(wrapper, u"QUndoGroup_addStack", {Dispatch(c.argument)}).member, c.expected) << c.what;
    EXPECT_TRUE(group.stacks().isEmpty());

    // The stack list has no static wrapper: a notificator takes it.
    group.addStack(&stack);
    Answer stacks = Call(wrapper, u"QUndoGroup_stacks");
    ASSERT_EQ(stacks.member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QList<QUndoStack *>");
    EXPECT_EQ(*manager.last<QList<QUndoStack*>>(), group.stacks());
}

// The view shows a stack or a group; the other one then reads as a null pointer.
TEST_F(UndoMembers, ViewShowsAStackOrAGroup)
{
    QUndoView view, twinView;
    QUndoGroup group;
    auto wrapper = Wrap(Create_wrp_QUndoView, &view, &manager);
    FakeBox stackBox(&stack), groupBox(&group), nullStack(nullptr);
    QString label("nothing yet");
    QIcon icon(QPixmap(4, 4));
    FakeBox labelBox(&label), iconBox(&icon);
    std::vector<Row> rows = {
        {"setStack", Named(u"QUndoView_setStack", {Dispatch(&stackBox)}), [&] { return twinView.setStack(&twin), Value(); }},
        {"stack", Pointee(Named(u"QUndoView_stack")), [&] { return Raw(&stack); }},
        {"group of a view of a stack", Pointee(Named(u"QUndoView_group")), [&] { return Raw(twinView.group()); }},
        {"rows shown", [&](IDispatch*) { return Answer{S_OK, S_OK, Int(view.model()->rowCount())}; },
         [&] { return Int(twinView.model()->rowCount()); }},
        {"setEmptyLabel", Named(u"QUndoView_setEmptyLabel", {Dispatch(&labelBox)}), [&] { return twinView.setEmptyLabel(label), Value(); }},
        {"emptyLabel", Boxed<QString>(Named(u"QUndoView_emptyLabel")), [&] { return Text(twinView.emptyLabel()); }},
        {"setCleanIcon", Named(u"QUndoView_setCleanIcon", {Dispatch(&iconBox)}), [&] { return twinView.setCleanIcon(icon), Value(); }},
        {"cleanIcon", [&](IDispatch* w) {
             Answer a = Call(w, u"QUndoView_cleanIcon");
             if (auto* i = Unbox<QIcon>(a.result))
                 a.result = Int(i->cacheKey() == icon.cacheKey());
             return a;
         }, [&] { return Int(1); }},
        {"setGroup", Named(u"QUndoView_setGroup", {Dispatch(&groupBox)}), [&] { return Value(); }},
        {"group", Pointee(Named(u"QUndoView_group")), [&] { return Raw(&group); }},
        // A view of a group without an active stack shows no stack.
        {"stack of a view of a group", Pointee(Named(u"QUndoView_stack")), [&] { return Raw(nullptr); }},
        {"setStack of none", Named(u"QUndoView_setStack", {Dispatch(&nullStack)}), [&] { return Value(); }},
    };
    Compare(wrapper, rows);
}

}  // namespace
