// Debugger output reaches the installed sink, as given, from any thread.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "debugout.h"

namespace test_debugout {

struct Collected {
    // The mutex is needed because several writer threads may call Collect at once.
    std::mutex lock;
    std::vector<std::u16string> messages;
};

// Has the sink signature: the text plus the context pointer given to SetDebugOutputSink.
void Collect(const char16_t* text, void* context)
{
    auto* collected = static_cast<Collected*>(context);
    std::lock_guard<std::mutex> guard(collected->lock);
    collected->messages.emplace_back(text);
}

TEST(DebugOutput, SinkReceivesEachMessageAsGiven)
{
    Collected collected;
    SetDebugOutputSink(Collect, &collected);
    // Wide text arrives unchanged, including the surrogate pair and the newline.
    OutputDebugStringW(u"caf\u00e9 \U0001F600\n");
    // The narrow form is read as Latin-1: byte 0xE9 arrives as U+00E9.
    OutputDebugStringA("caf\xe9");
    // Null text produces no message, and output after the sink is removed reaches nothing.
    OutputDebugStringW(nullptr);
    SetDebugOutputSink(nullptr, nullptr);
    OutputDebugStringW(u"after removal");
    EXPECT_EQ(collected.messages, (std::vector<std::u16string>{u"caf\u00e9 \U0001F600\n", u"caf\u00e9"}));
}

TEST(DebugOutput, SinkMayBeReplacedWhileOtherThreadsOutput)
{
    Collected first, second;
    SetDebugOutputSink(Collect, &first);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([] {
            for (int i = 0; i < 500; ++i)
                OutputDebugStringW(u"x");
        });
    // Replacing the sink while writers run may split the messages between the two sinks. The 4 ×
    // 500 = 2000 total shows that none was lost or doubled.
    SetDebugOutputSink(Collect, &second);
    for (auto& writer : writers)
        writer.join();
    SetDebugOutputSink(nullptr, nullptr);
    EXPECT_EQ(first.messages.size() + second.messages.size(), 2000u) << "every message reached one sink";
}

// A sink may output or remove itself from inside the call.
void Reentrant(const char16_t* text, void* context)
{
    auto* collected = static_cast<Collected*>(context);
    // Takes no lock, since only this thread outputs in this test.
    collected->messages.emplace_back(text);
    if (std::u16string(text) == u"outer") {
        // The inner message reaches the same sink before it removes itself, so the later "not
        // seen" goes nowhere.
        OutputDebugStringW(u"inner");
        SetDebugOutputSink(nullptr, nullptr);
    }
}

TEST(DebugOutput, SinkMayCallBackIn)
{
    Collected collected;
    SetDebugOutputSink(Reentrant, &collected);
    OutputDebugStringW(u"outer");
    OutputDebugStringW(u"not seen");
    EXPECT_EQ(collected.messages, (std::vector<std::u16string>{u"outer", u"inner"}));
}

}  // namespace
