#include "threadmarker.h"

#include <cstdio>

#include "kernel.h"

void FormatThreadMarkerName(DWORD threadId, LPWSTR buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return;
    char name[kThreadMarkerNameSize];
    std::snprintf(name, sizeof name, "LVMRK%uP%u", static_cast<unsigned>(GetCurrentProcessId()),
                  static_cast<unsigned>(threadId));
    size_t i = 0;
    for (; name[i] != '\0' && i + 1 < size; ++i)
        buffer[i] = static_cast<WCHAR>(name[i]);
    buffer[i] = 0;
}

bool ThreadMarkerEventExists(DWORD threadId)
{
    WCHAR name[kThreadMarkerNameSize];
    FormatThreadMarkerName(threadId, name, kThreadMarkerNameSize);
    HANDLE marker = OpenEventW(EVENT_ALL_ACCESS, FALSE, name);
    if (marker == nullptr)
        return false;
    CloseHandle(marker);
    return true;
}
