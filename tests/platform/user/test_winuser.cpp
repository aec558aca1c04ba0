// Windows over Qt's native windows, read on the GUI thread and from a worker thread.
#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "kernel.h"
#include "support/qt_test_app.h"
#include "winuser.h"

// RECT is a global type: its operators must be global for the test macros to find them.
static bool operator==(const RECT& a, const RECT& b)
{
    // Compares all four edges, so EXPECT_EQ on RECTs works and Answers::operator== can compare the
    // window and client rectangles.
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Prints a RECT as {left, top, right, bottom}, so a failed expectation shows both rectangles
// readably.
static std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace test_winuser {

// Widens the Qt window id through uintptr_t into an HWND; every handle the tests hand to the layer
// comes through this one conversion, so it matches the handles the layer reports.
HWND Hwnd(WId id) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(id)); }

// Builds exclusive right and bottom edges from left() plus width(), not QRect::right(), which is
// left()+width()-1: a QRect at (100, 120) of size 300x200 becomes {100, 120, 400, 320}.
RECT ToRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// Everything the window calls say about one window.
struct Answers {
    BOOL isWindow;
    HWND parent;
    // Return value of GetWindowThreadProcessId; pid below is its out parameter.
    DWORD tid;
    DWORD pid;
    // GWL_STYLE bits only, read through GetWindowLongW and cast from LONG to DWORD.
    DWORD style;
    RECT window;
    RECT client;
    std::string className;

    // All eight fields must match, so one EXPECT_EQ checks every call at once and the printer
    // shows which field differs.
    bool operator==(const Answers& o) const
    {
        return isWindow == o.isWindow && parent == o.parent && tid == o.tid && pid == o.pid &&
               style == o.style && window == o.window && client == o.client && className == o.className;
    }
};

// Style goes out in hex, then std::dec is restored so the rectangles after it print in decimal.
std::ostream& operator<<(std::ostream& out, const Answers& a)
{
    return out << "{isWindow " << a.isWindow << ", parent " << a.parent << ", tid " << a.tid << ", pid "
               << a.pid << ", style " << std::hex << a.style << std::dec << ", window " << a.window << ", client "
               << a.client << ", class " << a.className << "}";
}

// Zero-initialising a first means a call that fails and leaves its out parameter untouched shows
// up as zeros rather than stale data.
Answers Ask(HWND hwnd)
{
    Answers a = {};
    a.isWindow = IsWindow(hwnd);
    a.parent = GetParent(hwnd);
    a.tid = GetWindowThreadProcessId(hwnd, &a.pid);
    a.style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    GetWindowRect(hwnd, &a.window);
    GetClientRect(hwnd, &a.client);
    // Zeroed and 64 chars long; GetClassNameA truncates to this size, so a class name longer than
    // 63 characters would come back cut short.
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    a.className = name;
    return a;
}

// Runs Ask on a fresh std::thread that has never touched Qt, then joins before returning, so the
// reference capture of a stays valid and the result is fully written.
Answers AskFromWorker(HWND hwnd)
{
    Answers a;
    std::thread([&] { a = Ask(hwnd); }).join();
    return a;
}

// A shown main window whose central widget holds a native button and a disabled native button (which
// make the central widget native too), and a tool tip window owned by the main window.
class WindowsFixture : public ::testing::Test {
protected:
    // Native-window attributes are set before show() so the button, the disabled button and the
    // tip each get their own native window; processEvents then delivers the show and geometry
    // events before any test reads the layer.
    void SetUp() override
    {
        main.setCentralWidget(central);
        main.setGeometry(100, 120, 300, 200);
        button->setGeometry(10, 20, 50, 40);
        disabled->setGeometry(70, 20, 50, 40);
        disabled->setEnabled(false);
        tip->setGeometry(400, 420, 60, 30);
        // The casts give the initializer list a single element type.
        for (QWidget* native : {static_cast<QWidget*>(button), static_cast<QWidget*>(disabled), tip})
            native->setAttribute(Qt::WA_NativeWindow);
        main.show();
        tip->show();
        QCoreApplication::processEvents();
    }

    // What Qt says the window calls must answer.
    Answers Expected(QWidget* widget, DWORD style, HWND parent) const
    {
        // The client area's top-left in global coordinates; for a top-level widget the window
        // rectangle is the frame geometry, for a child it equals the client area.
        const QRect client(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        const QRect frame = widget->isWindow() ? widget->frameGeometry() : client;
        // Every widget was created in SetUp on the GUI thread, so the expected thread is the
        // current one; the class name is the widget's meta-object class, e.g. "QMainWindow".
        return {TRUE,      parent,           GetCurrentThreadId(), static_cast<DWORD>(getpid()),
                style,     ToRect(frame),    RECT{0, 0, client.width(), client.height()},
                widget->metaObject()->className()};
    }

    // central, both buttons and tip are deleted through Qt's parent chain when main is destroyed
    // at fixture teardown.
    QMainWindow main;
    // Has no parent until SetUp passes it to setCentralWidget, which gives main ownership of it.
    QWidget* central = new QWidget;
    QPushButton* button = new QPushButton("native", central);
    QPushButton* disabled = new QPushButton("disabled", central);
    // Qt::ToolTip with a parent makes a separate top-level window; the test expects GetParent to
    // report main's handle for it.
    QWidget* tip = new QWidget(&main, Qt::ToolTip);
};

TEST_F(WindowsFixture, AnswersMatchTheWidgetsOnEveryThread)
{
    const HWND top = Hwnd(main.winId());
    const HWND middle = Hwnd(central->winId());
    struct Case {
        const char* name;
        QWidget* widget;
        DWORD style;
        HWND parent;
    };
    // Only the main window has no parent; the tool tip is a popup yet reports main as parent, and
    // only the disabled button adds WS_DISABLED.
    const Case cases[] = {
        {"main window", &main, WS_VISIBLE, nullptr},
        {"central widget", central, WS_VISIBLE | WS_CHILD, top},
        {"native grandchild", button, WS_VISIBLE | WS_CHILD, middle},
        {"disabled native grandchild", disabled, WS_VISIBLE | WS_CHILD | WS_DISABLED, middle},
        {"owned tool tip", tip, WS_VISIBLE | WS_POPUP, top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND hwnd = Hwnd(c.widget->winId());
        const Answers expected = Expected(c.widget, c.style, c.parent);
        // The worker asks first, so it reads what the window's events left, not a GUI-thread refresh.
        EXPECT_EQ(AskFromWorker(hwnd), expected);
        // The GUI thread must then get the same answers as the worker did.
        EXPECT_EQ(Ask(hwnd), expected);
        // The pointer-sized style must agree with the 32-bit style checked through Ask.
        EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE), static_cast<LONG>(c.style));
    }
}

TEST_F(WindowsFixture, WorkerSeesChangesAndDestruction)
{
    const HWND hwnd = Hwnd(tip->winId());
    // Move and hide, then process events, so both changes reach the layer before the worker reads
    // them.
    tip->move(500, 510);
    tip->hide();
    QCoreApplication::processEvents();
    const Answers seen = AskFromWorker(hwnd);
    // Hiding clears WS_VISIBLE, leaving only WS_POPUP.
    EXPECT_EQ(seen.style, static_cast<DWORD>(WS_POPUP));
    EXPECT_EQ(seen.window.left, 500);
    EXPECT_EQ(seen.window.top, 510);

    // Destroys the tip's native window; the worker asks only after this.
    delete tip;
    std::thread([hwnd] {
        EXPECT_FALSE(IsWindow(hwnd));
        // Cleared so the final check sees the error set by this call alone.
        SetLastError(0);
        // The expectation below requires this value to survive the failing call, so pid is
        // untouched on failure.
        DWORD pid = 12345;
        EXPECT_EQ(GetWindowThreadProcessId(hwnd, &pid), 0u);
        EXPECT_EQ(pid, 12345u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    }).join();
}

TEST_F(WindowsFixture, ClassNamesTruncateAndStylesHaveNoExtendedBits)
{
    const HWND top = Hwnd(main.winId());
    struct Case {
        int capacity;
        int copied;
        const char* text;
    };
    // Capacity counts the terminator and the return value does not: capacity 4 gives "QMa" plus
    // NUL and returns 3, and capacity 1 leaves only the NUL and returns 0.
    const Case cases[] = {{1, 0, ""}, {4, 3, "QMa"}, {12, 11, "QMainWindow"}, {64, 11, "QMainWindow"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        char narrow[64];
        // Filled with 'x' so a missing terminator shows as trailing x's in the string comparison.
        std::fill(std::begin(narrow), std::end(narrow), 'x');
        EXPECT_EQ(GetClassNameA(top, narrow, c.capacity), c.copied);
        EXPECT_STREQ(narrow, c.text);
        WCHAR wide[64];
        std::fill(std::begin(wide), std::end(wide), u'x');
        EXPECT_EQ(GetClassNameW(top, wide, c.capacity), c.copied);
        // The wide result must equal the first copied narrow characters widened one by one.
        EXPECT_EQ(std::u16string(wide), std::u16string(c.text, c.text + c.copied));
    }
    SetLastError(0);
    // A null buffer fails with ERROR_INVALID_PARAMETER even when a capacity is given.
    EXPECT_EQ(GetClassNameA(top, nullptr, 10), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    SetLastError(0);
    // The main window has no extended style: 0 with last error left at 0 separates "no bits" from
    // a failed call, which the unsupported index 5 shows next.
    EXPECT_EQ(GetWindowLongW(top, GWL_EXSTYLE), 0);
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_EQ(GetWindowLongW(top, 5), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}

// Appends each handle to the vector passed through lParam; returning TRUE keeps the enumeration
// going.
BOOL CollectWindow(HWND hwnd, LPARAM lParam)
{
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}

// Counts the call and returns FALSE, so enumeration must stop after exactly one window.
BOOL StopAtFirst(HWND, LPARAM lParam)
{
    ++*reinterpret_cast<int*>(lParam);
    return FALSE;
}

// A QWindow created by a second QThread belongs to that thread, which becomes known to the layer
// without ever calling it.
TEST_F(WindowsFixture, WindowOfAnotherQThread)
{
    // inThread lives on the started QThread, so invokeMethod with a functor queues each lambda to
    // run on that thread's event loop.
    QThread thread;
    thread.start();
    QObject inThread;
    inThread.moveToThread(&thread);
    QWindow* window = nullptr;
    // Atomic because the other thread writes them while the GUI thread polls; tid is stored before
    // hwnd, so a non-null hwnd guarantees tid is already set.
    std::atomic<HWND> hwnd{nullptr};
    std::atomic<DWORD> tid{0};
    // The GUI thread keeps running events while the other thread creates its window.
    QMetaObject::invokeMethod(&inThread, [&] {
        window = new QWindow;
        window->setGeometry(50, 60, 80, 90);
        window->create();
        tid = GetCurrentThreadId();
        hwnd = Hwnd(window->winId());
    });
    ASSERT_TRUE(ProcessEventsUntil([&] { return hwnd != nullptr; }));

    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_NE(tid.load(), GetCurrentThreadId());
    // Reports the creating thread, not the GUI thread, and accepts a null pid pointer.
    EXPECT_EQ(GetWindowThreadProcessId(hwnd, nullptr), tid.load());
    EXPECT_EQ(GetParent(hwnd), nullptr);
    char name[16];
    // Returns the 7 characters of "QWindow" without counting the terminator.
    EXPECT_EQ(GetClassNameA(hwnd, name, sizeof name), 7);
    EXPECT_STREQ(name, "QWindow");
    RECT client;
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    // Client size comes from setGeometry's 80x90.
    EXPECT_EQ(client, (RECT{0, 0, 80, 90}));
    EXPECT_TRUE(PostThreadMessageW(tid, WM_NULL, 0, 0));

    std::vector<HWND> threadWindows;
    // The other thread owns exactly one window, this one.
    EXPECT_TRUE(EnumThreadWindows(tid, CollectWindow, reinterpret_cast<LPARAM>(&threadWindows)));
    EXPECT_EQ(threadWindows, std::vector<HWND>{hwnd});
    std::vector<HWND> all;
    // EnumWindows lists top-level windows of both threads, including the owned tool tip, but not
    // native child windows such as the button.
    EXPECT_TRUE(EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all)));
    for (HWND expected : {Hwnd(main.winId()), Hwnd(tip->winId()), hwnd.load()})
        EXPECT_NE(std::find(all.begin(), all.end(), expected), all.end());
    EXPECT_EQ(std::find(all.begin(), all.end(), Hwnd(button->winId())), all.end()) << "child listed";

    std::atomic<bool> deleted{false};
    // The window is deleted on its own thread; the GUI thread then waits and checks the handle is
    // gone.
    QMetaObject::invokeMethod(&inThread, [&] {
        delete window;
        deleted = true;
    });
    ASSERT_TRUE(ProcessEventsUntil([&] { return deleted.load(); }));
    EXPECT_FALSE(IsWindow(hwnd));
    // Stop the event loop and wait for it before the QThread object goes out of scope.
    thread.quit();
    thread.wait();
}

TEST_F(WindowsFixture, EnumerationStopsWhenTheCallbackSaysSo)
{
    int calls = 0;
    // When the callback returns FALSE, both enumerations stop after one call and return FALSE
    // themselves.
    EXPECT_FALSE(EnumWindows(StopAtFirst, reinterpret_cast<LPARAM>(&calls)));
    EXPECT_EQ(calls, 1);
    calls = 0;
    EXPECT_FALSE(EnumThreadWindows(GetCurrentThreadId(), StopAtFirst, reinterpret_cast<LPARAM>(&calls)));
    EXPECT_EQ(calls, 1);
    std::vector<HWND> none;
    DWORD workerTid = 0;
    // A thread that has finished and never owned a window: enumerating it, or thread id 0, calls
    // nothing and returns FALSE.
    std::thread([&] { workerTid = GetCurrentThreadId(); }).join();
    EXPECT_FALSE(EnumThreadWindows(workerTid, CollectWindow, reinterpret_cast<LPARAM>(&none)));
    EXPECT_FALSE(EnumThreadWindows(0, CollectWindow, reinterpret_cast<LPARAM>(&none)));
    EXPECT_TRUE(none.empty());
}

// Visibility includes the ancestors; only a top-level modal QDialog carries the frame of a Windows modal
// dialog box. Asked from a worker, as a host asks.
TEST_F(WindowsFixture, VisibilityAndModalDialogFrames)
{
    // Three dialogs parented to main: a shown modal, a shown modeless, and a modal that only gets
    // a native window through winId().
    QDialog modal(&main);
    modal.setModal(true);
    QDialog modeless(&main);
    QDialog hiddenModal(&main);
    hiddenModal.setModal(true);
    hiddenModal.setAttribute(Qt::WA_NativeWindow);  // a native window without ever being shown
    hiddenModal.winId();
    modal.show();
    modeless.show();
    QCoreApplication::processEvents();

    // Frame bits a modal dialog reports in GWL_STYLE; WS_VISIBLE is added only for the shown one.
    constexpr DWORD dialogFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    const struct {
        const char* name;
        QWidget* widget;
        BOOL visible;
        DWORD style;
        DWORD exStyle;
    } cases[] = {
        {"main window", &main, TRUE, WS_VISIBLE, 0},
        {"native grandchild", button, TRUE, WS_VISIBLE | WS_CHILD, 0},
        {"modal dialog", &modal, TRUE, WS_VISIBLE | dialogFrame, WS_EX_DLGMODALFRAME},
        {"modeless dialog", &modeless, TRUE, WS_VISIBLE, 0},
        {"hidden modal dialog", &hiddenModal, FALSE, dialogFrame, WS_EX_DLGMODALFRAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND hwnd = Hwnd(c.widget->winId());
        // Each case is read from a fresh thread; the reference capture is valid because of the
        // join.
        std::thread([&] {
            EXPECT_EQ(IsWindowVisible(hwnd), c.visible);
            EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)), c.style);
            EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)), c.exStyle);
        }).join();
    }

    // A child whose top-level window is hidden is not visible, whatever its own flag said before.
    main.hide();
    // Hiding main must make the still-shown button invisible to IsWindowVisible.
    QCoreApplication::processEvents();
    const HWND child = Hwnd(button->winId());
    std::thread([child] { EXPECT_FALSE(IsWindowVisible(child)); }).join();
    // Cleared so the expected error comes from this IsWindowVisible call.
    SetLastError(0);
    EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(0x7fff1234)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(Windows, UnknownHandlesFailWithInvalidWindowHandle)
{
    // Runs without the fixture, so no Qt window exists; a null handle and a nonzero value are each
    // checked.
    for (HWND hwnd : {static_cast<HWND>(nullptr), reinterpret_cast<HWND>(uintptr_t{0xdead0})}) {
        SCOPED_TRACE(hwnd);
        EXPECT_FALSE(IsWindow(hwnd));
        RECT rect;
        char name[8];
        DWORD pid = 0;
        struct Call {
            const char* name;
            bool failed;
        };
        // Counts a call as failed only if it returned zero and set ERROR_INVALID_WINDOW_HANDLE,
        // then clears the error; braced initialisers run left to right, so each call starts from a
        // cleared error.
        const auto fails = [](auto result) {
            const bool failed = !result && GetLastError() == static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE);
            SetLastError(0);
            return failed;
        };
        SetLastError(0);
        const Call calls[] = {
            {"GetParent", fails(GetParent(hwnd))},
            {"GetWindowThreadProcessId", fails(GetWindowThreadProcessId(hwnd, &pid))},
            {"GetWindowRect", fails(GetWindowRect(hwnd, &rect))},
            {"GetClientRect", fails(GetClientRect(hwnd, &rect))},
            {"GetWindowLongW", fails(GetWindowLongW(hwnd, GWL_STYLE))},
            {"GetWindowLongPtrW", fails(GetWindowLongPtrW(hwnd, GWL_STYLE))},
            {"GetClassNameA", fails(GetClassNameA(hwnd, name, sizeof name))},
        };
        for (const Call& call : calls)
            EXPECT_TRUE(call.failed) << call.name;
    }
}

}  // namespace
