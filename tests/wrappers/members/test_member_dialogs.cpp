// Dialogs called as a host calls them. Every modal member runs its dialog's own event loop; a timer of the
// test finds the dialog, answers it (a button, a value, a rejection) and so ends the call, whose result is
// then compared with what the timer chose. Static members are called through wrappers over null.
#include <QColorDialog>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QPushButton>

#include "generated/wrappers_windows.h"
#include "wrappers/members/widget_test_support.h"
#include "support/callable.h"

namespace test_member_dialogs {

using namespace dispatch_call;
using namespace differential;
using widget_test::ModalCloser;
using widget_test::Objects;

class DialogMembers : public ::testing::Test {
protected:
    RecordingManager manager;
    Objects objects;
};

// Presses the message box's standard button `which`.
rk_test::Callable<void(QWidget*)> Press(QMessageBox::StandardButton which)
{
    return [which](QWidget* shown) { qobject_cast<QMessageBox*>(shown)->button(which)->click(); };
}

TEST_F(DialogMembers, StaticMessageBoxesClosedByATimer)
{
    auto boxes = Wrap(Create_wrp_QMessageBox, nullptr, &manager);
    QWidget parent;
    QMessageBox* shown = nullptr;
    auto pressing = [&](QMessageBox::StandardButton which) {
        return [&shown, which](QWidget* w) {
            shown = qobject_cast<QMessageBox*>(w);
            Press(which)(w);
        };
    };
    const auto yesNo = QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No);
    struct {
        const char* what;
        const char16_t* member;
        QWidget* parent;
        QMessageBox::StandardButton pressed;
    } cases[] = {
        {"information_3 without parent", u"QMessageBox_information_3", nullptr, QMessageBox::No},
        {"question with parent", u"QMessageBox_question", &parent, QMessageBox::Yes},
        {"warning with parent", u"QMessageBox_warning", &parent, QMessageBox::No},
        {"critical_3", u"QMessageBox_critical_3", nullptr, QMessageBox::Yes},
    };
    for (const auto& c : cases) {
        shown = nullptr;
        ModalCloser closer(pressing(c.pressed));
        Answer a = Call(boxes, c.member, {objects.Over(c.parent), objects.Of(QString("Title")), objects.Of(QString("Text")),
                                          objects.Of(yesNo), I4(QMessageBox::Yes)});
        EXPECT_TRUE(closer.acted) << c.what;
        EXPECT_EQ(a.member, S_OK) << c.what;
        EXPECT_EQ(a.result, I4(c.pressed)) << c.what;
    }

    // The two-button forms store an I4 (information) or an INT (the others), both the button pressed.
    struct {
        const char16_t* member;
        VARTYPE type;
    } single[] = {{u"QMessageBox_information_4", VT_I4}, {u"QMessageBox_question_4", VT_INT},
                  {u"QMessageBox_warning_4", VT_INT}, {u"QMessageBox_critical_4", VT_INT}};
    for (const auto& c : single) {
        ModalCloser closer(Press(QMessageBox::Cancel));
        Answer a = Call(boxes, c.member, {objects.Over(nullptr), objects.Of(QString("T")), objects.Of(QString("X")),
                                          I4(QMessageBox::Ok), I4(QMessageBox::Cancel)});
        EXPECT_TRUE(closer.acted) << Utf8(c.member);
        EXPECT_EQ(a.result.v.vt, c.type) << Utf8(c.member);
        EXPECT_EQ(a.result.v.lVal, QMessageBox::Cancel) << Utf8(c.member);
    }

    // The button-text form answers the number of the button pressed.
    ModalCloser second([](QWidget* w) {
        for (QAbstractButton* b : qobject_cast<QMessageBox*>(w)->buttons())
            if (b->text() == "Second")
                b->click();
    });
    Answer texts = Call(boxes, u"QMessageBox_question_3",
                        {objects.Over(nullptr), objects.Of(QString("T")), objects.Of(QString("X")), objects.Of(QString("First")),
                         objects.Of(QString("Second")), objects.Of(QString()), Int(0), Int(-1)});
    EXPECT_TRUE(second.acted);
    EXPECT_EQ(texts.result, Int(1));
}

// A failed conversion of the text stops the call before a box is shown: nothing to close, nothing written.
TEST_F(DialogMembers, AFailedArgumentShowsNothing)
{
    auto boxes = Wrap(Create_wrp_QMessageBox, nullptr, &manager);
    QString title("T");
    FakeBox parent(nullptr), titleBox(&title);
    FakeBox failing(&title, E_ACCESSDENIED);
    ModalCloser closer([](QWidget* w) { w->close(); });
    Answer a = Call(boxes, u"QMessageBox_information_3", {Dispatch(&parent), Dispatch(&titleBox), Dispatch(&failing),
                                                          objects.Of(QMessageBox::StandardButtons(QMessageBox::Ok)), I4(0)});
    EXPECT_EQ(a.member, E_ACCESSDENIED);
    EXPECT_EQ(a.result.v.vt, VT_EMPTY);
    QCoreApplication::processEvents();
    EXPECT_FALSE(closer.acted);
    EXPECT_EQ(parent.refs() + titleBox.refs() + failing.refs(), 0);
}

// The success flag is written in full (1 or 0) whatever the host's I4 held.
TEST_F(DialogMembers, InputDialogsAndTheirFlags)
{
    auto inputs = Wrap(Create_wrp_QInputDialog, nullptr, &manager);
    for (bool accept : {true, false}) {
        LONG ok = 256;
        ModalCloser closer([accept](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            dialog->setTextValue("typed");
            accept ? dialog->accept() : dialog->reject();
        });
        Answer a = Call(inputs, u"QInputDialog_getText",
                        {objects.Over(nullptr), objects.Of(QString("T")), objects.Of(QString("Label")), I4(QLineEdit::Normal),
                         objects.Of(QString("start")), ByRef(VT_I4, &ok), objects.Of(Qt::WindowFlags())});
        EXPECT_TRUE(closer.acted);
        EXPECT_EQ(ok, accept ? 1 : 0);
        ASSERT_NE(Unbox<QString>(a.result), nullptr);
        EXPECT_EQ(*Unbox<QString>(a.result), accept ? QString("typed") : QString());
    }
    // An editable item list with an editable flag of 2; the dialog shows the items given.
    LONG ok = -1;
    QStringList seen;
    bool editable = false;
    ModalCloser pick([&](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        seen = dialog->comboBoxItems();
        editable = dialog->isComboBoxEditable();
        dialog->setTextValue("beta");
        dialog->accept();
    });
    Answer item = Call(inputs, u"QInputDialog_getItem",
                       {objects.Over(nullptr), objects.Of(QString("T")), objects.Of(QString("L")), objects.Of(QStringList{"alpha", "beta"}),
                        Int(0), I4(2), ByRef(VT_I4, &ok), objects.Of(Qt::WindowFlags())});
    EXPECT_EQ(seen, (QStringList{"alpha", "beta"}));
    EXPECT_TRUE(editable);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(*Unbox<QString>(item.result), "beta");

    ModalCloser number([](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        dialog->setDoubleValue(2.25);
        dialog->accept();
    });
    ok = 0;
    Answer d = Call(inputs, u"QInputDialog_getDouble",
                    {objects.Over(nullptr), objects.Of(QString("T")), objects.Of(QString("L")), R8(1.0), R8(0.0), R8(10.0), Int(2),
                     ByRef(VT_I4, &ok), objects.Of(Qt::WindowFlags())});
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(d.result, R8(2.25));
}

// The narrow title is Latin-1, as the host's other narrow text: the same dialog as with that title as a string.
TEST_F(DialogMembers, FontDialogTitleIsLatin1)
{
    auto fonts = Wrap(Create_wrp_QFontDialog, nullptr, &manager);
    const char narrow[] = "Schrift w\xe4hlen";  // "ä" as one Latin-1 byte
    QString seen;
    for (bool asString : {false, true}) {
        LONG ok = 1;
        ModalCloser closer([&](QWidget* w) {
            seen = w->windowTitle();
            qobject_cast<QDialog*>(w)->reject();
        });
        QFont initial("Sans", 13);
        Answer a = asString
            ? Call(fonts, u"QFontDialog_getFont", {ByRef(VT_I4, &ok), objects.Of(initial), objects.Over(nullptr),
                                                   objects.Of(QString::fromLatin1(narrow))})
            : Call(fonts, u"QFontDialog_getFont_4", {ByRef(VT_I4, &ok), objects.Of(initial), objects.Over(nullptr),
                                                     ByRef(VT_UI1, const_cast<char*>(narrow))});
        EXPECT_TRUE(closer.acted);
        EXPECT_EQ(a.member, S_OK);
        EXPECT_EQ(seen, QString::fromUtf8("Schrift w\u00e4hlen")) << asString;
        EXPECT_EQ(ok, 0);
        ASSERT_NE(Unbox<QFont>(a.result), nullptr);
        EXPECT_EQ(*Unbox<QFont>(a.result), initial);  // a rejected dialog answers the initial font
    }
}

TEST_F(DialogMembers, DialogsOfTheApplication)
{
    QDialog dialog;
    auto d = Wrap(Create_wrp_QDialog, &dialog, &manager);
    EXPECT_EQ(Call(d, u"QDialog_setResult", {Int(5)}).member, S_OK);
    EXPECT_EQ(Call(d, u"QDialog_result").result, Int(5));
    ModalCloser closer([](QWidget* w) { qobject_cast<QDialog*>(w)->done(42); });
    Answer a = Call(d, u"QDialog_exec");
    EXPECT_TRUE(closer.acted);
    EXPECT_EQ(a.result, Int(42));
    EXPECT_EQ(Call(d, u"QDialog_extension").member, S_OK);
    EXPECT_EQ(manager.calls.back().object, nullptr);

    QMessageBox box;
    auto b = Wrap(Create_wrp_QMessageBox, &box, &manager);
    auto* flags = static_cast<QMessageBox::StandardButtons*>(nullptr);
    EXPECT_EQ(Call(b, u"QMessageBox_setStandardButtons",
                   {objects.Of(QMessageBox::StandardButtons(QMessageBox::Save | QMessageBox::Discard), &flags)}).member,
              S_OK);
    *flags = QMessageBox::Ok;  // the member copied the value
    EXPECT_EQ(box.standardButtons(), QMessageBox::Save | QMessageBox::Discard);
    EXPECT_EQ(Call(b, u"QMessageBox_standardButtons").member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QFlags<enum QMessageBox::StandardButton>");
    EXPECT_EQ(*static_cast<QMessageBox::StandardButtons*>(manager.calls.back().object), QMessageBox::Save | QMessageBox::Discard);
    widget_test::RealManager real;
    EXPECT_EQ(Call(Wrap(Create_wrp_QMessageBox, &box, real.boxing()), u"QMessageBox_standardButtons").member, E_NOINTERFACE);
    EXPECT_EQ(Call(b, u"QMessageBox_defaultButton").member, S_OK);
    EXPECT_EQ(manager.calls.back().name, u"QPushButton");

    QProgressDialog progress;
    progress.setMinimumDuration(1000000);
    auto p = Wrap(Create_wrp_QProgressDialog, &progress, &manager);
    EXPECT_EQ(Call(p, u"QProgressDialog_setRange", {Int(0), Int(100)}).member, S_OK);
    EXPECT_EQ(Call(p, u"QProgressDialog_minimum").result, Int(0));
    EXPECT_EQ(Call(p, u"QProgressDialog_maximum").result, Int(100));
    EXPECT_EQ(Call(p, u"QProgressDialog_setValue", {Int(40)}).member, S_OK);
    EXPECT_EQ(Call(p, u"QProgressDialog_value").result, Int(40));
    EXPECT_EQ(Call(p, u"QProgressDialog_cancel").member, S_OK);
    EXPECT_EQ(Call(p, u"QProgressDialog_wasCanceled").result, I4(1));
}

// The file getters show a dialog of their own, closed here by choosing a file and a filter: the chosen filter
// lands in the host's string; a box over null takes none and the call behaves alike. The directory getter
// reads its options from its fourth argument, the file getters from their sixth.
// The dialogs are Qt's own widgets (DontUseNativeDialog; the colour dialog has no native one offscreen),
// found by a timer as the application's modal widget.
TEST_F(DialogMembers, FileAndColourDialogsClosedByATimer)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("notes.txt");
    QFile touch(file);
    ASSERT_TRUE(touch.open(QIODevice::WriteOnly));
    touch.close();
    const auto options = QFileDialog::Options(QFileDialog::DontUseNativeDialog);
    auto files = Wrap(Create_wrp_QFileDialog, nullptr, &manager);
    for (bool withFilter : {true, false}) {
        QString* filter = nullptr;
        QStringList offered;
        ModalCloser closer([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            offered = dialog->nameFilters();
            dialog->selectNameFilter("Text (*.txt)");
            // The file goes into the name field and the dialog ends accepted, without waiting for its file
            // model: accept() checks the file against the model, which may still be loading its folder.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(file);
            QMetaObject::invokeMethod(dialog, "done", Q_ARG(int, QDialog::Accepted));
        });
        Answer a = Call(files, u"QFileDialog_getOpenFileName",
                        {objects.Over(nullptr), objects.Of(QString("Open")), objects.Of(folder.path()),
                         objects.Of(QString("Any (*);;Text (*.txt)")), withFilter ? objects.Of(QString("untouched"), &filter) : objects.Over(nullptr),
                         objects.Of(options)});
        EXPECT_TRUE(closer.acted);
        EXPECT_EQ(a.member, S_OK);
        ASSERT_NE(Unbox<QString>(a.result), nullptr);
        EXPECT_EQ(*Unbox<QString>(a.result), file) << withFilter;
        EXPECT_EQ(offered, (QStringList{"Any (*)", "Text (*.txt)"}));
        if (withFilter) {
            EXPECT_EQ(*filter, "Text (*.txt)");
        }
    }

    bool directoriesOnly = false;
    ModalCloser pickFolder([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        directoriesOnly = dialog->testOption(QFileDialog::ShowDirsOnly);
        dialog->reject();
    });
    Answer folderAnswer = Call(files, u"QFileDialog_getExistingDirectory",
                               {objects.Over(nullptr), objects.Of(QString("Folder")), objects.Of(folder.path()),
                                objects.Of(QFileDialog::Options(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly))});
    EXPECT_TRUE(pickFolder.acted);
    EXPECT_TRUE(directoriesOnly);
    EXPECT_EQ(*Unbox<QString>(folderAnswer.result), QString());

    // A file getter whose options do not convert shows nothing and leaves the host's filter string.
    QString* filter = nullptr;
    Value kept = objects.Of(QString("kept"), &filter);
    Answer refused = Call(files, u"QFileDialog_getSaveFileName",
                          {objects.Over(nullptr), objects.Of(QString("Save")), objects.Of(folder.path()), objects.Of(QString("Any (*)")), kept,
                           Dispatch(nullptr)});
    EXPECT_EQ(refused.member, E_INVALIDARG);
    EXPECT_EQ(*filter, "kept");
    EXPECT_EQ(refused.result.v.vt, VT_EMPTY);

    auto colours = Wrap(Create_wrp_QColorDialog, nullptr, &manager);
    EXPECT_EQ(Call(colours, u"QColorDialog_customCount").result, Int(QColorDialog::customCount()));
    ModalCloser pickColour([](QWidget* w) {
        auto* dialog = qobject_cast<QColorDialog*>(w);
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    Answer colour = Call(colours, u"QColorDialog_getColor", {objects.Of(QColor(Qt::red)), objects.Over(nullptr)});
    EXPECT_TRUE(pickColour.acted);
    ASSERT_NE(Unbox<QColor>(colour.result), nullptr);
    EXPECT_EQ(*Unbox<QColor>(colour.result), QColor(10, 20, 30));
}

}  // namespace
