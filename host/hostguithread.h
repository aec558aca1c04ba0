// The host's way onto the application's GUI thread, for test and demo code that runs on a host thread
// while the GUI thread runs the Qt event loop: build, change and delete widgets there.
//
// Threading: any thread; the call waits until the function has run (directly when already on the GUI
// thread). The GUI thread must be running its event loop.
#pragma once

#include <functional>

void RunOnGuiThread(const std::function<void()>& function);

// The same with a result.
template <class F>
auto CallOnGuiThread(F function) -> decltype(function())
{
    decltype(function()) result{};
    RunOnGuiThread([&] { result = function(); });
    return result;
}
