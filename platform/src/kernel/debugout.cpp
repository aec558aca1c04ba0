// Debugger output. The sink is called under a recursive lock: that serialises the calls, lets
// SetDebugOutputSink wait until a running call has finished, and still lets a sink output or replace
// itself from inside the call.
#include "debugout.h"

#include <unistd.h>

#include <mutex>
#include <string>

#include "kernel.h"
#include "kernel/textcodec.h"
#include "textconv.h"

namespace {

struct SinkSlot {
    std::recursive_mutex lock;
    DebugOutputSink sink = nullptr;
    void* context = nullptr;
};

SinkSlot& Slot()
{
    static SinkSlot* slot = new SinkSlot;
    return *slot;
}

void ToStandardError(std::u16string_view text)
{
    const std::string bytes = Utf16ToUtf8(text);
    for (size_t written = 0; written < bytes.size();) {
        const ssize_t n = write(STDERR_FILENO, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            return;
        written += static_cast<size_t>(n);
    }
}

void Output(const char16_t* text)
{
    {
        SinkSlot& slot = Slot();
        std::lock_guard<std::recursive_mutex> guard(slot.lock);
        if (slot.sink)
            slot.sink(text, slot.context);
    }
    if (IsDebuggerPresent())
        ToStandardError(text);
}

}  // namespace

void OutputDebugStringW(LPCWSTR lpOutputString)
{
    if (lpOutputString)
        Output(lpOutputString);
}

void OutputDebugStringA(LPCSTR lpOutputString)
{
    if (lpOutputString)
        Output(rk::Latin1ToUtf16(lpOutputString).c_str());
}

void SetDebugOutputSink(DebugOutputSink sink, void* context)
{
    SinkSlot& slot = Slot();
    std::lock_guard<std::recursive_mutex> guard(slot.lock);
    slot.sink = sink;
    slot.context = context;
}
