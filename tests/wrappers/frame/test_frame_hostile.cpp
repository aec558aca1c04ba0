// What a careless or hostile host can do with a box that the frame must survive: destructor members on
// owned copies and on derived objects, objects that are not ours given as arguments, and the question
// that a taking member asks before it runs. Through real boxes of the static factory and the members'
// own bodies, called as a host calls them.
#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTreeView>
#include <QTreeWidget>

#include <climits>
#include <thread>

#include "frame/wrappersmanager.h"
#include "hostdispatchfactory.h"
#include "support/qt_test_app.h"
#include "wrappers/frame/frame_test_support.h"
#include "wrappers/members/dispatch_call.h"

namespace test_frame_hostile {

using dispatch_call::Call;
using dispatch_call::Dispatch;
using dispatch_call::Int;

ATL::CComPtr<IDispatch> BoxCopy(CStaticWrappersManager& manager, const char16_t* name, QString* copy)
{
    ATL::CComPtr<IDispatch> box;
    EXPECT_EQ(manager.CreateCopyWrapper(name, copy, &DeleteNativeCopy<QString>, &box), S_OK);
    return box;
}

ATL::CComPtr<IDispatch> Box(CStaticWrappersManager& manager, const char16_t* name, void* object)
{
    ATL::CComPtr<IDispatch> box;
    EXPECT_EQ(manager.CreateWrapper(name, object, &box), S_OK);
    return box;
}

void* InstanceOf(IDispatch* box)
{
    ATL::CComQIPtr<IrkInstanceProxy> proxy(box);
    void* instance = reinterpret_cast<void*>(1);
    EXPECT_EQ(proxy->GetInstance(&instance), S_OK);
    return instance;
}

// Runs `work` on a thread of its own, as a host thread calls the library.
template <class F>
void OnHostThread(F work)
{
    std::thread host(work);
    host.join();
}

TEST(HostileHost, DestructorMemberOnAnOwnedCopyDestroysItOnceAndLeavesABoxThatTouchesNothing)
{
    OnHostThread([] {
        CStaticWrappersManager manager;
        // An unshared string on the heap: destroying it twice frees its data twice.
        ATL::CComPtr<IDispatch> box = BoxCopy(manager, u"QString", new QString(QString(40, QLatin1Char('x'))));
        EXPECT_EQ(VariantText(Call(box, u"QString_size").result.v), "VT_INT(40)");

        EXPECT_EQ(Call(box, u"QString_DTOR_QString").member, S_OK);
        // Every later member, the destructor again included, answers without touching the storage.
        for (const char16_t* member : {u"QString_size", u"QString_DTOR_QString", u"QString_isEmpty"})
            EXPECT_EQ(Call(box, member).member, E_POINTER) << Utf8(member);
        EXPECT_EQ(InstanceOf(box), nullptr);  // as an argument it is a box over null
        // Releasing the box frees the storage alone (the sanitizer build sees a second destruction or a leak).
    });
}

TEST(HostileHost, DestructorMemberOfABaseRunsTheDerivedObjectsOwnDestructor)
{
    // A tree view that says when its own destructor ran. Widgets live on the GUI thread, so this call is
    // made there. The storage is the test's: the destructor member does not free it.
    struct View : QTreeView {
        explicit View(bool* destroyed) : destroyed_(destroyed) {}
        ~View() override { *destroyed_ = true; }
        bool* destroyed_;
    };
    bool destroyed = false;
    alignas(View) unsigned char storage[sizeof(View)];
    View* view = new (storage) View(&destroyed);
    view->setModel(nullptr);
    CStaticWrappersManager manager;
    ATL::CComPtr<IDispatch> box = Box(manager, u"QTreeView", static_cast<QTreeView*>(view));

    EXPECT_EQ(Call(box, u"QWidget_DTOR_QWidget").member, S_OK);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Call(box, u"QWidget_isVisible").member, E_POINTER);
    QCoreApplication::processEvents();  // nothing of the view is left to receive an event
}

TEST(HostileHost, AnObjectThatIsNotOursIsRefusedWhereANullIsTaken)
{
    QWidget parent, child;
    child.setParent(&parent);
    CStaticWrappersManager manager;
    ATL::CComPtr<IDispatch> box = Box(manager, u"QWidget", &child);
    ATL::CComPtr<IDispatch> overNull = Box(manager, u"QWidget", nullptr);
    PlainDispatch foreign;
    OnHostThread([&] {
        // The parameter takes null, so null and a box over null clear the parent; a foreign object is the
        // host's mistake and changes nothing.
        EXPECT_EQ(Call(box, u"QWidget_setParent", {Dispatch(&foreign)}).member, E_INVALIDARG);
        EXPECT_EQ(child.parentWidget(), &parent);
        EXPECT_EQ(Call(box, u"QWidget_setParent", {Dispatch(overNull)}).member, S_OK);
        EXPECT_EQ(child.parentWidget(), nullptr);
    });
}

// A box of another class is refused before Qt reads its object as the class the parameter names; a box of
// the class itself, of a class its chain holds, or (for a QObject class) over an object that derives from
// it is taken.
TEST(HostileHost, AnObjectArgumentMustBeOfTheClassItsParameterNames)
{
    QAction action(QStringLiteral("before"), nullptr);
    QActionGroup group(nullptr);
    QButtonGroup buttons;
    QPushButton button;
    QPoint point(3, 4);
    QString text(QStringLiteral("after"));
    QTextCharFormat charFormat;
    charFormat.setFontItalic(true);
    QTextFormat format(QTextFormat::CharFormat);
    QComboBox combo;
    QList<QString> strings{QStringLiteral("one"), QStringLiteral("two")};
    CStaticWrappersManager manager;
    ATL::CComPtr<IDispatch> actionBox = Box(manager, u"QAction", &action);
    ATL::CComPtr<IDispatch> groupBox = Box(manager, u"QActionGroup", &group);
    ATL::CComPtr<IDispatch> buttonsBox = Box(manager, u"QButtonGroup", &buttons);
    ATL::CComPtr<IDispatch> pointBox = Box(manager, u"QPoint", &point);
    ATL::CComPtr<IDispatch> textBox = Box(manager, u"QString", &text);
    ATL::CComPtr<IDispatch> buttonAsWidget = Box(manager, u"QWidget", &button);  // made under a base's name
    ATL::CComPtr<IDispatch> charFormatBox = Box(manager, u"QTextCharFormat", &charFormat);  // chain QTextFormat first
    ATL::CComPtr<IDispatch> formatBox = Box(manager, u"QTextFormat", &format);
    ATL::CComPtr<IDispatch> comboBox = Box(manager, u"QComboBox", &combo);
    ATL::CComPtr<IDispatch> stringsBox = Box(manager, u"QList<QString>", &strings);
    OnHostThread([&] {
        struct Case {
            const char* what;
            IDispatch* box;
            const char16_t* member;
            IDispatch* argument;
            HRESULT expected;
        };
        const Case cases[] = {
            {"a point where a text is wanted", actionBox, u"QAction_setText", pointBox, E_INVALIDARG},
            {"an action where a text is wanted", actionBox, u"QAction_setText", actionBox, E_INVALIDARG},
            {"a point where an action group is wanted", actionBox, u"QAction_setActionGroup", pointBox, E_INVALIDARG},
            {"a widget where an action group is wanted", actionBox, u"QAction_setActionGroup", buttonAsWidget,
             E_INVALIDARG},
            {"a text where a format is wanted", formatBox, u"QTextFormat_merge", textBox, E_INVALIDARG},
            {"an action where a button is wanted", buttonsBox, u"QButtonGroup_addButton", actionBox, E_INVALIDARG},
            {"a text where a list of texts is wanted", comboBox, u"QComboBox_addItems", textBox, E_INVALIDARG},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Call(c.box, c.member, {Dispatch(c.argument)}).member, c.expected) << c.what;
        EXPECT_EQ(action.text(), QStringLiteral("before"));
        EXPECT_EQ(action.actionGroup(), nullptr);
        EXPECT_TRUE(buttons.buttons().isEmpty());
        EXPECT_FALSE(format.hasProperty(QTextFormat::FontItalic));

        // The right classes: the class itself, a class of the box's chain, a QObject derived from the class
        // whatever name its box was made under.
        EXPECT_EQ(Call(actionBox, u"QAction_setText", {Dispatch(textBox)}).member, S_OK);
        EXPECT_EQ(action.text(), QStringLiteral("after"));
        EXPECT_EQ(Call(formatBox, u"QTextFormat_merge", {Dispatch(charFormatBox)}).member, S_OK);
        EXPECT_TRUE(format.hasProperty(QTextFormat::FontItalic));
        EXPECT_EQ(Call(actionBox, u"QAction_setActionGroup", {Dispatch(groupBox)}).member, S_OK);
        EXPECT_EQ(action.actionGroup(), &group);
        EXPECT_EQ(Call(buttonsBox, u"QButtonGroup_addButton", {Dispatch(buttonAsWidget)}).member, S_OK);
        EXPECT_EQ(button.group(), &buttons);
        // A QList<QString>, the class a QStringList derives from and adds nothing to, serves as one.
        EXPECT_EQ(Call(comboBox, u"QComboBox_addItems", {Dispatch(stringsBox)}).member, S_OK);
        EXPECT_EQ(combo.count(), 2);
        EXPECT_EQ(combo.itemText(1), QStringLiteral("two"));
    });
    action.setActionGroup(nullptr);
    buttons.removeButton(&button);
}

// Qt's resize to no rows removes the whole table and then resizes the columns of the table it deleted; the
// member stops at the removal. Counts that would have Qt insert cells for minutes are refused.
TEST(HostileHost, ATextTableResizedToNothingIsRemovedAndHugeInsertionsAreRefused)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextTable* table = cursor.insertTable(2, 3);
    CStaticWrappersManager manager;
    ATL::CComPtr<IDispatch> box = Box(manager, u"QTextTable", table);
    OnHostThread([&] {
        EXPECT_EQ(Call(box, u"QTextTable_insertColumns", {Int(0), Int(INT_MAX)}).member, E_INVALIDARG);
        EXPECT_EQ(Call(box, u"QTextTable_insertRows", {Int(0), Int(INT_MAX)}).member, E_INVALIDARG);
        EXPECT_EQ(Call(box, u"QTextTable_resize", {Int(-1), Int(2)}).member, E_INVALIDARG);
        EXPECT_EQ(table->columns(), 3);
        EXPECT_EQ(Call(box, u"QTextTable_insertColumns", {Int(0), Int(2)}).member, S_OK);
        EXPECT_EQ(table->columns(), 5);
        EXPECT_EQ(Call(box, u"QTextTable_resize", {Int(0), Int(0)}).member, S_OK);
    });
    QTextCursor start(&document);
    EXPECT_EQ(start.currentTable(), nullptr);
    EXPECT_TRUE(document.rootFrame()->childFrames().isEmpty());
}

TEST(HostileHost, ATakingMemberAsksBeforeItTakesWithoutBoxingForTheHost)
{
    QTreeWidget tree;
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("one")}));
    ATL::CComObject<CrkQtStaticWrappersManager>* created = nullptr;
    ASSERT_EQ(ATL::CComObject<CrkQtStaticWrappersManager>::CreateInstance(&created), S_OK);
    ATL::CComPtr<ATL::CComObject<CrkQtStaticWrappersManager>> manager(created);
    ATL::CComPtr<IDispatch> box;
    ASSERT_EQ(manager->CreateStaticWrapper(u"QTreeWidget", &tree, &box), S_OK);
    ATL::CComPtr<CHostDispatchFactory> factory(new CHostDispatchFactory);
    ASSERT_EQ(manager->SetNotificator(factory), S_OK);

    QTreeWidgetItem* taken = nullptr;
    OnHostThread([&] {
        dispatch_call::Answer answer = Call(box, u"QTreeWidget_takeTopLevelItem", {Int(0)});
        EXPECT_EQ(answer.member, S_OK);
        // The host saw one object: the item taken, never a box over null first.
        std::vector<CreateDispatchRecord> records = factory->Records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_NE(records[0].native, nullptr);
        EXPECT_EQ(records[0].typeName, "QTreeWidgetItem");
        taken = static_cast<QTreeWidgetItem*>(records[0].native);
    });
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->text(0), QStringLiteral("one"));
    delete taken;
    manager->SetNotificator(nullptr);
}

}  // namespace
