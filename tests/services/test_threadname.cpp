// Thread names for a debugger, as the system shows them.
#include <pthread.h>

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "threadname.h"

namespace test_threadname {

std::string CurrentName()
{
    char name[64] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

TEST(ThreadName, KeptUpToFifteenCharacters)
{
    const struct {
        const char* given;
        const char* shown;
    } cases[] = {
        {"worker", "worker"},
        {"exactly15chars_", "exactly15chars_"},
        {"lvAsyncMethodExecutor", "lvAsyncMethodEx"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::thread([&] {
            NameCurrentThread(c.given);
            EXPECT_EQ(CurrentName(), c.shown);
            NameCurrentThread(nullptr);  // changes nothing
            EXPECT_EQ(CurrentName(), c.shown);
        }).join();
    }
}

}  // namespace
