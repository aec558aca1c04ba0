// The debug stream called as a host calls it: every streaming member hands out a boxed copy of the handle,
// all copies share one message, and the message goes out when the last handle is gone. The same items
// streamed directly into a twin stream give the text the message must carry.
#include <QDebug>
#include <QStringList>

#include <new>

#include "generated/wrappers_text.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"

namespace test_member_debugstream {

using namespace dispatch_call;

QStringList g_messages;

void Collect(QtMsgType, const QMessageLogContext&, const QString& message) { g_messages << message; }

TEST(DebugStreamMembers, MessageLeavesWithTheLastHandle)
{
    g_messages.clear();
    QtMessageHandler previous = qInstallMessageHandler(Collect);
    QLatin1String text("caf\xe9");
    QString twinText;
    {
        QDebug twin(&twinText);
        twin.nospace() << 1 << 2;
        twin.space() << 3 << text;
    }
    {
        RecordingManager manager;  // holds the boxed copies until it goes
        alignas(QDebug) unsigned char storage[sizeof(QDebug)];
        QDebug* stream = new (storage) QDebug(QtDebugMsg);
        auto wrapper = Wrap(Create_wrp_QDebug, stream, &manager);
        FakeBox textBox(&text);
        for (auto [member, argument] : {std::pair{u"QDebug_nospace", Value()}, std::pair{u"QDebug_operator_LESS_LESS_6", Int(1)},
                                        std::pair{u"QDebug_operator_LESS_LESS_6", Int(2)}, std::pair{u"QDebug_space", Value()},
                                        std::pair{u"QDebug_operator_LESS_LESS_6", Int(3)},
                                        std::pair{u"QDebug_operator_LESS_LESS_16", Dispatch(&textBox)}}) {
            Answer answer = argument.v.vt == VT_EMPTY ? Call(wrapper, member) : Call(wrapper, member, {argument});
            EXPECT_EQ(answer.member, S_OK) << QString::fromUtf16(member).toStdString();
            EXPECT_EQ(manager.calls.back().name, u"QDebug");
        }
        EXPECT_EQ(Call(wrapper, u"QDebug_DTOR_QDebug").member, S_OK);
        EXPECT_TRUE(g_messages.isEmpty());  // the boxed copies still hold the message
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_messages, QStringList{twinText.trimmed()});
}

}  // namespace
