// The process's main window: the first visible overlapped window, cached while it stays visible.
#include <QWidget>

#include <atomic>
#include <thread>

#include "processwindows.h"
#include "support/qt_test_app.h"

namespace test_processwindows {

HWND Hwnd(QWidget& widget) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(widget.winId())); }

TEST(ProcessWindows, MainWindowIsTheFirstVisibleOverlappedOne)
{
    // Before any widget is shown, no main window is found.
    EXPECT_EQ(FindProcessMainWindow(), nullptr);
    QWidget tip(nullptr, Qt::ToolTip);
    tip.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(FindProcessMainWindow(), Hwnd(tip));  // only a pop-up is visible

    QWidget main;
    main.show();
    QCoreApplication::processEvents();
    std::atomic<HWND> found{nullptr};
    // A lookup from another thread still returns the tooltip found earlier, so the cache is shared
    // across threads. The atomic carries the answer back to this thread.
    std::thread([&] { found = FindProcessMainWindow(); }).join();
    EXPECT_EQ(found, Hwnd(tip)) << "the cached window stays while it is visible";
    tip.hide();
    QCoreApplication::processEvents();
    // Hiding the cached window drops it, and the next lookup finds the now-visible main widget.
    std::thread([&] { found = FindProcessMainWindow(); }).join();
    EXPECT_EQ(found, Hwnd(main));
    main.hide();
    QCoreApplication::processEvents();
    // With nothing visible the result is null again.
    EXPECT_EQ(FindProcessMainWindow(), nullptr);
}

}  // namespace
