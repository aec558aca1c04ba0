// Values that Qt takes on trust and would divide by, index with or overflow with: the members refuse them
// with an HRESULT before Qt sees them, leave the object as it was and box nothing, while the values next to
// them still reach Qt and give Qt's answer. Called by name through IDispatch, as a host calls.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTextDocument>

#include <climits>
#include <vector>

#include "bodies/helpers/argument_checks.h"
#include "generated/wrappers_core.h"
#include "generated/wrappers_paint.h"
#include "generated/wrappers_text.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"

namespace test_member_preconditions {

using namespace dispatch_call;

class Preconditions : public ::testing::Test {
protected:
    RecordingManager manager;

    Answer Run(IDispatch* wrapper, const char16_t* member, const std::vector<Value>& args)
    {
        switch (args.size()) {
        case 0: return Call(wrapper, member);
        case 1: return Call(wrapper, member, {args[0]});
        case 2: return Call(wrapper, member, {args[0], args[1]});
        default: return Call(wrapper, member, {args[0], args[1], args[2]});
        }
    }
};

struct Refusal {
    const char16_t* member;
    std::vector<Value> args;
    HRESULT expected;
};

std::string Name(const char16_t* member)
{
    return QString::fromUtf16(member).toStdString();
}

TEST_F(Preconditions, ByteArraysRefuseWhatQtWouldMisuse)
{
    const QByteArray start("abc");
    QByteArray bytes = start, empty;
    char text[] = "xy", nothing[] = "";
    FakeBox emptyBox(&empty);
    auto wrapper = Wrap(Create_wrp_QByteArray, &bytes, &manager);
    const Refusal cases[] = {
        // bases Qt divides by
        {u"QByteArray_number_4", {Int(5), Int(0)}, E_INVALIDARG},
        {u"QByteArray_number_4", {Int(5), Int(1)}, E_INVALIDARG},
        {u"QByteArray_number_4", {Int(5), Int(37)}, E_INVALIDARG},
        {u"QByteArray_number_4", {Int(5), Int(INT_MIN)}, E_INVALIDARG},
        {u"QByteArray_setNum_5", {Int(5), Int(0)}, E_INVALIDARG},
        {u"QByteArray_setNum_8", {I8(5), Int(-2)}, E_INVALIDARG},
        // precisions whose digits no string can hold
        {u"QByteArray_number_5", {R8(1.5), UI1('f'), Int(INT_MAX)}, E_INVALIDARG},
        {u"QByteArray_setNum_6", {R8(1.5), UI1('e'), Int(rkw::kLargestPrecision + 1)}, E_INVALIDARG},
        // positions whose text would end beyond an int
        {u"QByteArray_insert_2", {Int(INT_MAX), ByRef(VT_UI1, text)}, E_INVALIDARG},
        {u"QByteArray_insert_4", {Int(INT_MAX), UI1('z')}, E_INVALIDARG},
        {u"QByteArray_replace_7", {Int(INT_MAX), Int(2), ByRef(VT_UI1, text)}, E_INVALIDARG},
        {u"QByteArray_replace_7", {Int(1), Int(INT_MAX), ByRef(VT_UI1, text)}, E_INVALIDARG},
        // empty needles, which Qt counts for ever
        {u"QByteArray_count_4", {ByRef(VT_UI1, nothing)}, E_INVALIDARG},
        {u"QByteArray_count_4", {ByRef(VT_UI1, static_cast<char*>(nullptr))}, E_INVALIDARG},
        {u"QByteArray_count_2", {Dispatch(&emptyBox)}, E_INVALIDARG},
        {u"QByteArray_reserve", {Int(-1)}, E_INVALIDARG},
    };
    for (const Refusal& c : cases)
        EXPECT_EQ(Run(wrapper, c.member, c.args).member, c.expected) << Name(c.member);
    EXPECT_EQ(bytes, start);
    EXPECT_TRUE(manager.calls.empty());

    // The values next to them are Qt's to answer.
    Answer binary = Run(wrapper, u"QByteArray_number_4", {Int(5), Int(2)});
    ASSERT_EQ(binary.member, S_OK);
    EXPECT_EQ(*Unbox<QByteArray>(binary.result), QByteArray("101"));
    Answer widest = Run(wrapper, u"QByteArray_setNum_5", {Int(35), Int(36)});
    ASSERT_EQ(widest.member, S_OK);
    EXPECT_EQ(bytes, QByteArray("z"));
    Answer twice = Run(wrapper, u"QByteArray_count_4", {ByRef(VT_UI1, const_cast<char*>("z"))});
    ASSERT_EQ(twice.member, S_OK);
    EXPECT_EQ(twice.result, Int(1));
    Answer padded = Run(wrapper, u"QByteArray_insert_4", {Int(3), UI1('!')});  // beyond the end: spaces between
    ASSERT_EQ(padded.member, S_OK);
    EXPECT_EQ(bytes, QByteArray("z  !"));
}

TEST_F(Preconditions, StringsRefuseBasesPrecisionsAndSizes)
{
    const QString start = QStringLiteral("abc");
    QString text = start;
    ushort units[] = {'q', 0};
    QChar fill(u' ');
    FakeBox fillBox(&fill);
    auto wrapper = Wrap(Create_wrp_QString, &text, &manager);
    const Refusal cases[] = {
        {u"QString_number_6", {Int(5), Int(0)}, E_INVALIDARG},
        {u"QString_setNum_5", {Int(5), Int(1)}, E_INVALIDARG},
        {u"QString_arg_20", {Int(5), Int(0), Int(0), Dispatch(&fillBox)}, E_INVALIDARG},
        {u"QString_number_2", {R8(2.5), UI1('f'), Int(INT_MAX)}, E_INVALIDARG},
        {u"QString_setNum", {Number(VT_R4, 2.5f), UI1('g'), Int(INT_MAX)}, E_INVALIDARG},
        {u"QString_setUtf16", {ByRef(VT_UI2, units), Int(-1)}, E_INVALIDARG},
    };
    for (const Refusal& c : cases) {
        Answer answer = c.args.size() == 4 ? Call(wrapper, c.member, {c.args[0], c.args[1], c.args[2], c.args[3]})
                                           : Run(wrapper, c.member, c.args);
        EXPECT_EQ(answer.member, c.expected) << Name(c.member);
    }
    EXPECT_EQ(text, start);
    EXPECT_TRUE(manager.calls.empty());

    Answer hex = Run(wrapper, u"QString_number_6", {Int(255), Int(16)});
    ASSERT_EQ(hex.member, S_OK);
    EXPECT_EQ(*Unbox<QString>(hex.result), QStringLiteral("ff"));
    Answer fixed = Run(wrapper, u"QString_number_2", {R8(2.5), UI1('f'), Int(3)});
    ASSERT_EQ(fixed.member, S_OK);
    EXPECT_EQ(*Unbox<QString>(fixed.result), QStringLiteral("2.500"));
}

TEST_F(Preconditions, BuffersIndexesAndTexts)
{
    // An image read from a buffer: a negative length is refused, a missing buffer with a length too.
    QImage image;
    auto images = Wrap(Create_wrp_QImage, &image, &manager);
    unsigned char data[8] = {};
    EXPECT_EQ(Run(images, u"QImage_loadFromData", {ByRef(VT_UI1, data), Int(-1), ByRef(VT_UI1, static_cast<char*>(nullptr))}).member,
              E_INVALIDARG);
    EXPECT_EQ(Run(images, u"QImage_loadFromData", {ByRef(VT_UI1, static_cast<unsigned char*>(nullptr)), Int(8),
                                                   ByRef(VT_UI1, static_cast<char*>(nullptr))}).member,
              E_POINTER);
    Answer notAnImage = Run(images, u"QImage_loadFromData", {ByRef(VT_UI1, data), Int(8), ByRef(VT_UI1, static_cast<char*>(nullptr))});
    ASSERT_EQ(notAnImage.member, S_OK);
    EXPECT_EQ(notAnImage.result, I4(0));
    EXPECT_TRUE(image.isNull());

    // A document makes text objects only for the indexes its formats know.
    QTextDocument document;
    auto documents = Wrap(Create_wrp_QTextDocument, &document, &manager);
    EXPECT_EQ(Run(documents, u"QTextDocument_object", {Int(INT_MAX)}).member, DISP_E_BADINDEX);
    EXPECT_EQ(Run(documents, u"QTextDocument_object", {Int(-1)}).member, DISP_E_BADINDEX);
    EXPECT_TRUE(manager.calls.empty());
    QTextCursor(&document).insertList(QTextListFormat::ListDisc);
    ASSERT_EQ(rkw::TextObjectCount(document), 1);
    Answer list = Run(documents, u"QTextDocument_object", {Int(0)});
    ASSERT_EQ(list.member, S_OK);
    EXPECT_EQ(Unbox<QTextObject>(list.result), document.object(0));
    EXPECT_NE(document.object(0), nullptr);

    // Signatures compared as texts: both must be given, each with its parameter list, which Qt scans for
    // without an end.
    auto meta = Wrap(Create_wrp_QMetaObject, nullptr, &manager);
    char signal[] = "a(int)", bare[] = "a";
    EXPECT_EQ(Run(meta, u"QMetaObject_checkConnectArgs", {ByRef(VT_UI1, signal), ByRef(VT_UI1, bare)}).member,
              E_INVALIDARG);
    EXPECT_EQ(Run(meta, u"QMetaObject_checkConnectArgs", {ByRef(VT_UI1, signal), ByRef(VT_UI1, static_cast<char*>(nullptr))}).member,
              E_POINTER);
    EXPECT_EQ(Run(meta, u"QMetaObject_checkConnectArgs", {ByRef(VT_UI1, static_cast<char*>(nullptr)), ByRef(VT_UI1, signal)}).member,
              E_POINTER);
}

// A meta call reads the argument array unchecked: the array, and each pointer in it that the call reads,
// must be there; what the class does not have reads nothing.
TEST_F(Preconditions, MetaCallsNeedTheArgumentsTheyRead)
{
    QTextDocument document;
    auto wrapper = Wrap(Create_wrp_QTextDocument, &document, &manager);
    const QMetaObject& meta = QTextDocument::staticMetaObject;
    const int setModified = meta.indexOfSlot("setModified(bool)");
    const int modified = meta.indexOfProperty("modified");
    ASSERT_GE(setModified, 0);
    ASSERT_GE(modified, 0);
    bool flag = true;
    void* missing[2] = {nullptr, nullptr};
    void* invoke[2] = {nullptr, &flag};
    const struct {
        int call, id;
        void** argv;
        HRESULT expected;
    } cases[] = {
        {QMetaObject::InvokeMetaMethod, setModified, nullptr, E_POINTER},
        {QMetaObject::InvokeMetaMethod, setModified, missing, E_POINTER},
        {QMetaObject::ReadProperty, modified, missing, E_POINTER},
        {QMetaObject::InvokeMetaMethod, meta.methodCount() + 5, missing, S_OK},
        {-1, 0, missing, S_OK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(wrapper, u"QTextDocument_qt_metacall", {I4(c.call), Int(c.id), ByRef(VT_UI1, c.argv)}).member,
                  c.expected)
            << c.call << " " << c.id;
    EXPECT_FALSE(document.isModified());

    ASSERT_EQ(Run(wrapper, u"QTextDocument_qt_metacall", {I4(QMetaObject::InvokeMetaMethod), Int(setModified),
                                                          ByRef(VT_UI1, invoke)}).member,
              S_OK);
    EXPECT_TRUE(document.isModified());
    bool read = false;
    void* property[1] = {&read};
    Answer answer = Run(wrapper, u"QTextDocument_qt_metacall", {I4(QMetaObject::ReadProperty), Int(modified),
                                                                ByRef(VT_UI1, property)});
    ASSERT_EQ(answer.member, S_OK);
    EXPECT_TRUE(read);
}

}  // namespace
