#include "threadname.h"

#include <pthread.h>

#include <string>

namespace {

constexpr size_t kNameLimit = 15;  // the kernel's limit, without the terminator

}  // namespace

void NameCurrentThread(const char* name)
{
    if (name == nullptr)
        return;
    const std::string kept = std::string(name).substr(0, kNameLimit);
    pthread_setname_np(pthread_self(), kept.c_str());
}
