// The machinery the control helpers share: running an action on a widget's GUI thread, accelerator
// marks, item identifiers, item paths and date conversions.
#include <atomic>
#include <limits>
#include <chrono>
#include <stdexcept>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QMenuBar>
#include <QToolButton>
#include <QThread>
#include <QHeaderView>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "support/gui_blocker.h"
#include "qtutils/controlfacts.h"
#include "qtutils/dateconv.h"
#include "qtutils/itemids.h"
#include "qtutils/itempath.h"
#include "qtutils/mnemonic.h"
#include "qtutils/nativewindow.h"
#include "qtutils/widgetthread.h"
#include "support/proxy_test_app.h"
#include "safearray.h"

// QEvent lets this class, and no other, mark an event as coming from the window system.
class QSpontaneKeyEvent {
public:
    // Called on a User event just before it is sent, so that a false reading in the watch
    // afterwards shows the send itself cleared the flag rather than the event never having it.
    static void setSpontaneous(QEvent* event) { event->spont = 1; }
};

namespace test_qtutils {

using ATL::CComVariant;

// Turns a VARIANT into comparable text: a 32-bit integer as "I4 n", a string as "BSTR text" or
// "BSTR (null)", and any other type by its vt number alone.
std::string Describe(const VARIANT& value)
{
    if (value.vt == VT_I4)
        return "I4 " + std::to_string(value.lVal);
    if (value.vt == VT_BSTR)
        return value.bstrVal == nullptr ? "BSTR (null)" : "BSTR " + QString::fromUtf16(value.bstrVal).toStdString();
    return "vt " + std::to_string(value.vt);
}

// ---- RunOnWidgetThread ---------------------------------------------------------------------------------

class WidgetThread : public testing::Test {
protected:
    // The window is shown so that it gets a native window: an unshown widget has none, and
    // RunOnWidgetThread refuses it with E_FAIL.
    void SetUp() override
    {
        m_window = CallOnGuiThread([] {
            auto* window = new QWidget;
            window->show();
            return window;
        });
    }
    // The pointer is copied into the lambda so the deletion runs on the GUI thread, which owns the
    // widget.
    void TearDown() override
    {
        QWidget* window = m_window;
        RunOnGuiThread([window] { delete window; });
    }
    QWidget* m_window = nullptr;
};

// The fields are atomic because the action writes them on the GUI thread while the test thread
// reads them.
struct CallRecord {
    std::atomic<int> calls{0};
    std::atomic<bool> onGuiThread{false};
};

// Has the plain callback form, a function taking the opaque data pointer. It records whether it
// ran on the application's main thread and counts each run.
void CountCall(void* data)
{
    auto* record = static_cast<CallRecord*>(data);
    record->onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    ++record->calls;
}

// One call gives S_OK, exactly one run, and that run happens on the GUI thread.
TEST_F(WidgetThread, RunsTheActionOnTheGuiThread)
{
    CallRecord record;
    EXPECT_EQ(RunOnWidgetThread(m_window, CountCall, &record), S_OK);
    EXPECT_EQ(record.calls, 1);
    EXPECT_TRUE(record.onGuiThread);
}

// Three ways to fail: a widget without a native window, a null action and an action that throws.
// None of them counts a run, so calls stays at zero until the last, good call.
TEST_F(WidgetThread, ReportsAnActionThatDidNotRun)
{
    CallRecord record;
    QWidget* windowless = CallOnGuiThread([] { return new QWidget; });  // never shown: no native window
    EXPECT_EQ(RunOnWidgetThread(windowless, CountCall, &record), E_FAIL);
    EXPECT_EQ(record.calls, 0);
    RunOnGuiThread([windowless] { delete windowless; });

    // A null action is refused as an argument error before anything is queued.
    EXPECT_EQ(RunOnWidgetThread(m_window, nullptr, &record), E_INVALIDARG);
    // The capture-free lambda converts to the plain callback type; its exception is turned into
    // E_FAIL instead of escaping the GUI thread.
    EXPECT_EQ(RunOnWidgetThread(m_window, [](void*) { throw std::runtime_error("thrown"); }, nullptr), E_FAIL);
    // The GUI thread lives on after the exception.
    EXPECT_EQ(RunOnWidgetThread(m_window, CountCall, &record), S_OK);
    // Only the final call ran: the three failures before it left the count at zero.
    EXPECT_EQ(record.calls, 1);
}

// While the GUI thread is held busy, the call gives up after about three seconds with a time-out.
// Once the thread is free the action must not run late.
TEST_F(WidgetThread, WithdrawsTheActionWhenTheGuiThreadStaysBusy)
{
    CallRecord record;
    {
        // The GUI thread stays occupied for as long as this object is in scope, so nothing queued
        // to it can be handled.
        CGuiThreadBlocker busy;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(RunOnWidgetThread(m_window, CountCall, &record), HRESULT_FROM_WIN32(ERROR_TIMEOUT));
        const auto waited = std::chrono::steady_clock::now() - start;
        // The bounds leave room for scheduling: at least 2.9 seconds of waiting, and well under
        // twice the expected wait.
        EXPECT_GE(waited, std::chrono::milliseconds(2900));
        EXPECT_LT(waited, std::chrono::milliseconds(6000));
    }
    // Flushing the GUI thread's queue after the blocker ends would run any action still waiting; a
    // count of zero afterwards shows the timed-out action was withdrawn, not merely delayed.
    RunOnGuiThread([] { QCoreApplication::processEvents(); });
    EXPECT_EQ(record.calls, 0);
}

// A call's guard carries all its steps: once the application has deleted the widget between two steps,
// the later ones fail without running, and nothing of the widget is read on the calling thread (under
// AddressSanitizer any such read is reported).
TEST_F(WidgetThread, AGuardsStepsFailOnceTheWidgetIsGone)
{
    // The child gets its native window through its shown parent, so the guard's first step can
    // run.
    auto* child = CallOnGuiThread([this] {
        auto* widget = new QWidget(m_window);
        widget->show();
        return widget;
    });
    // The guard is made while the widget still exists; each later Run checks that it has not been
    // deleted since.
    CWidgetGuard guard(child);
    CallRecord record;
    EXPECT_EQ(guard.Run(CountCall, &record), S_OK);
    // Deleting the widget on its own thread, between two steps of the same guard.
    RunOnGuiThread([child] { delete child; });
    EXPECT_EQ(guard.Run(CountCall, &record), E_FAIL);
    // The callable form of Run fails in the same way and runs nothing, so the count stays at the
    // one earlier run.
    EXPECT_EQ(guard.Run([&record] { ++record.calls; }), E_FAIL);
    EXPECT_EQ(record.calls, 1);

    // A step that does not find what it acts on fails the call the same way.
    CWidgetGuard window(m_window);
    // A callable returning bool reports whether the step found what it acts on: false becomes
    // E_FAIL and true becomes S_OK, even on a live widget.
    EXPECT_EQ(window.Run([] { return false; }), E_FAIL);
    EXPECT_EQ(window.Run([] { return true; }), S_OK);
}

// Records what a user event looked like when it arrived (to itself or to an object it filters), and
// accepts it.
class CEventWatch : public QObject {
public:
    // User events are consumed here; every other event goes on to QObject's normal handling.
    bool event(QEvent* event) override { return Record(event) || QObject::event(event); }
    // As a filter it returns true for User events, so a User event sent to the filtered window
    // stops at the watch.
    bool eventFilter(QObject*, QEvent* event) override { return Record(event); }
    // Atomic because the GUI thread writes it and the test thread reads it.
    std::atomic<QThread*> thread{nullptr};
    // Starts true, so a false value after delivery can only come from the event that arrived.
    std::atomic<bool> spontaneous{true};

private:
    // Only QEvent::User is recorded and accepted; returning false lets all other events continue.
    bool Record(QEvent* event)
    {
        if (event->type() != QEvent::User)
            return false;
        thread = QThread::currentThread();
        spontaneous = event->spontaneous();
        return true;
    }
};

TEST_F(WidgetThread, CallablesEventsAndTheUncheckedForm)
{
    QThread* ranOn = nullptr;
    int value = 0;
    // The lambda captures locals by reference and they are read straight afterwards, which holds
    // because the call returns only after the action has finished on the GUI thread.
    EXPECT_EQ(RunOnWidgetThread(m_window, [&] {
        ranOn = QThread::currentThread();
        value = 42;
    }), S_OK);
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(value, 42);

    // The unchecked form says true whether or not the call ran.
    CallRecord record;
    QWidget* windowless = CallOnGuiThread([] { return new QWidget; });
    // For a widget with no native window the result is still true, yet the count shows nothing
    // ran.
    EXPECT_TRUE(RunOnWidgetThreadChecked(windowless, CountCall, &record));
    EXPECT_EQ(record.calls, 0);
    EXPECT_TRUE(RunOnWidgetThreadChecked(m_window, CountCall, &record));
    EXPECT_EQ(record.calls, 1);

    // To a widget on its thread; to a plain object on the main widget's.
    CEventWatch* watch = CallOnGuiThread([this] {
        auto* made = new CEventWatch;
        m_window->installEventFilter(made);
        return made;
    });
    // The first pass shows the widget route and the second the plain-object route; both must end
    // on the GUI thread.
    for (QObject* receiver : {static_cast<QObject*>(m_window), static_cast<QObject*>(watch)}) {
        // Reset before each send so that every pass is judged only by its own delivery.
        watch->thread = nullptr;
        watch->spontaneous = true;
        QEvent event(QEvent::User);
        QSpontaneKeyEvent::setSpontaneous(&event);
        bool handled = false;
        // handled reports whether the receiver accepted the event, which Record does for User
        // events.
        EXPECT_EQ(SendEventOnGuiThread(receiver, &event, &handled), S_OK);
        EXPECT_TRUE(handled);
        EXPECT_EQ(watch->thread.load(), QCoreApplication::instance()->thread());
        EXPECT_FALSE(watch->spontaneous);  // sent by the program
    }
    QEvent event(QEvent::User);
    // Starts true so that the expected false shows the failing call wrote it.
    bool handled = true;
    // A widget without a native window cannot take the event: E_FAIL, and handled is set to false.
    EXPECT_EQ(SendEventOnGuiThread(windowless, &event, &handled), E_FAIL);
    EXPECT_FALSE(handled);
    EXPECT_EQ(SendEventOnGuiThread(nullptr, &event, &handled), E_INVALIDARG);
    // The watch and the windowless widget are deleted on the GUI thread that owns them.
    RunOnGuiThread([&] {
        delete watch;
        delete windowless;
    });
}

// On the GUI thread, an event posted to a watch is handled inside ProcessPendingEvents rather than
// left for a later turn of the event loop.
TEST(PendingEvents, TheCallingThreadHandlesWhatWasPostedToIt)
{
    const bool handledInTheCall = CallOnGuiThread([] {
        CEventWatch watch;
        QCoreApplication::postEvent(&watch, new QEvent(QEvent::User));
        ProcessPendingEvents();
        // The check is made inside the lambda because the watch lives on the lambda's stack and is
        // gone once it returns.
        return watch.thread.load() == QThread::currentThread();
    });
    EXPECT_TRUE(handledInTheCall);
}

// ---- Native windows and visible points -----------------------------------------------------------------

TEST(NativeWindow, NativeWidgetsBordersAndWhatShowsAtAPoint)
{
    struct Made {
        QWidget* window;
        QFrame* frame;
        QWidget* inner;   // fills the frame's contents
        QWidget* cover;   // a child of inner over its top-left corner
        QWidget* unshown;
    };
    // The plain box border is three pixels wide, so inner fills a 94 by 74 rectangle inside the
    // 100 by 80 frame, and cover takes inner's top-left 10 by 10 pixels.
    const Made made = CallOnGuiThread([] {
        Made m{};
        m.window = new QWidget;
        m.frame = new QFrame(m.window);
        m.frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        m.frame->setLineWidth(3);
        m.frame->setGeometry(10, 10, 100, 80);
        m.inner = new QWidget(m.frame);
        m.inner->setGeometry(m.frame->contentsRect());
        m.cover = new QWidget(m.inner);
        m.cover->setGeometry(0, 0, 10, 10);
        // Top-level but never shown, so it has no native window.
        m.unshown = new QWidget;
        m.window->resize(200, 150);
        m.window->show();
        return m;
    });
    // A child maps to the top-level window holding its native handle, and a top-level window maps
    // to itself; unshown and null widgets give nullptr.
    EXPECT_EQ(NativeWidgetOf(made.inner), made.window);
    EXPECT_EQ(NativeWidgetOf(made.window), made.window);
    EXPECT_EQ(NativeWidgetOf(made.unshown), nullptr);
    EXPECT_EQ(NativeWidgetOf(nullptr), nullptr);

    // Set to -1 so the check can see that the call wrote a value.
    int border = -1;
    const HWND handle = reinterpret_cast<HWND>(made.window->winId());
    EXPECT_TRUE(GetWindowLeftBorder(handle, &border));
    // The left border expected is the distance from the frame's left edge to the client area's
    // left edge, measured on the GUI thread.
    EXPECT_EQ(border,
              CallOnGuiThread([&] { return made.window->geometry().left() - made.window->frameGeometry().left(); }));
    EXPECT_FALSE(GetWindowLeftBorder(nullptr, &border));

    // The bottom-right pixel of inner is inner's own; one further is the frame's border.
    const QPoint corner(made.inner->width() - 1, made.inner->height() - 1);
    // Points are in inner's coordinates: (5, 5) lies on cover, so it belongs to a child, not to
    // inner; (20, 20) is clear of cover; one pixel past the corner falls on the frame's border.
    const struct {
        QPoint point;
        bool inner;
    } points[] = {{corner, true}, {corner + QPoint(1, 1), false}, {{5, 5}, false}, {{20, 20}, true}};
    // Run on the GUI thread; the streamed point names the failing row.
    for (const auto& row : points)
        EXPECT_EQ(CallOnGuiThread([&] { return IsWidgetAt(made.inner, row.point); }), row.inner)
            << row.point.x() << ", " << row.point.y();

    // Visible parts: cover hides nothing here (visible regions leave out only what clips the widget).
    EXPECT_TRUE(IsRectCentreVisible(made.inner, 0, 0, 40, 40));
    EXPECT_FALSE(IsRectCentreVisible(made.inner, 80, 60, 40, 40));  // centre (100, 80) lies outside
    // inner's own bottom-right pixel lies in its visible region.
    EXPECT_TRUE(IsPointInVisibleRegion(made.inner, corner));
    // A widget that was never shown has no visible region, so every point is outside it.
    EXPECT_FALSE(IsPointInVisibleRegion(made.unshown, QPoint(1, 1)));
    // Deleting the window also deletes frame, inner and cover, which are its descendants.
    RunOnGuiThread([made] {
        delete made.window;
        delete made.unshown;
    });
}

// ---- Accelerator marks ---------------------------------------------------------------------------------

TEST(StripMnemonic, RemovesSingleMarksAndCollapsesPairs)
{
    // The rows follow one rule: each & followed by another & is kept and every other & is dropped,
    // so "&&&x" keeps the first two marks and loses the third, giving "&&x".
    const struct {
        const char* text;
        const char* stripped;
    } rows[] = {
        {"&Open", "Open"}, {"A&&B", "A&B"},   {"&", ""},        {"Tab&", "Tab"},
        {"Save && Exit", "Save & Exit"},      {"&&&x", "&&x"},  {"plain", "plain"},
        {"a&b&c", "abc"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(StripMnemonic(QString::fromLatin1(row.text)).toStdString(), row.stripped) << row.text;
}

// ---- Item identifiers ----------------------------------------------------------------------------------

TEST(ItemIdentifiers, CaptionWhenUniqueIndexOtherwise)
{
    // Combo items use their caption when it is non-empty and unique; otherwise the index. Both "a"
    // items become 0 and 2, and the empty item becomes 3.
    const std::vector<std::string> ids = CallOnGuiThread([] {
        QComboBox combo;
        combo.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QString()});
        QTabWidget tabs;
        // Tab captions are compared after their marks are stripped, so "&Files" and "Files"
        // collide and both fall back to their indexes, while "&Edit" becomes "Edit".
        tabs.addTab(new QWidget, QStringLiteral("&Files"));
        tabs.addTab(new QWidget, QStringLiteral("Files"));  // the same caption once the mark is gone
        tabs.addTab(new QWidget, QStringLiteral("&Edit"));
        std::vector<std::string> out;
        for (int i = 0; i < combo.count(); ++i) {
            CComVariant id;
            ComboItemId(&combo, i, &id);
            out.push_back(Describe(id));
        }
        for (int i = 0; i < tabs.count(); ++i) {
            // Starting at 7 proves that every case writes its own id.
            CComVariant id(7);  // a value that must be replaced
            TabId(&tabs, i, &id);
            out.push_back(Describe(id));
        }
        return out;
    });
    const std::vector<std::string> expected = {"I4 0", "BSTR b", "I4 2", "I4 3", "I4 0", "I4 1", "BSTR Edit"};
    EXPECT_EQ(ids, expected);
}

TEST(ItemIdentifiers, HeaderSectionsByVisualIndex)
{
    const std::vector<std::string> ids = CallOnGuiThread([] {
        QTableWidget same(1, 2), distinct(1, 3);
        same.setHorizontalHeaderLabels({QStringLiteral("X"), QStringLiteral("X")});
        distinct.setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B"), QString()});
        // Moving logical section 0 to visual position 1 makes the visual order B, A, empty, and
        // ids follow visual indexes. Repeated "X" gives index 1, and the empty caption gives index
        // 2.
        distinct.horizontalHeader()->moveSection(0, 1);  // visual order: B, A, (empty)
        std::vector<std::string> out;
        const std::pair<QHeaderView*, int> sections[] = {
            {same.horizontalHeader(), 1}, {distinct.horizontalHeader(), 0}, {distinct.horizontalHeader(), 1},
            {distinct.horizontalHeader(), 2}, {nullptr, 5}};
        for (const auto& section : sections) {
            CComVariant id;
            HeaderSectionId(section.first, section.second, &id);
            out.push_back(Describe(id));
        }
        CComVariant row, column;
        TableCellIds(&distinct, distinct.model()->index(0, 0), &row, &column);
        out.push_back(Describe(row) + " / " + Describe(column));
        return out;
    });
    const std::vector<std::string> expected = {"I4 1", "BSTR B", "BSTR A", "I4 2", "I4 5", "BSTR 1 / BSTR B"};
    EXPECT_EQ(ids, expected);
}

// List rows follow the combo rule: "two" by text; the repeated "one" and the empty row by index.
TEST(ItemIdentifiers, ListRowsByDisplayText)
{
    const std::vector<std::string> ids = CallOnGuiThread([] {
        QListWidget list;
        list.addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("one"), QString()});
        std::vector<std::string> out;
        for (int row = 0; row < list.count(); ++row) {
            CComVariant id;
            ListIndexId(&list, list.model()->index(row, 0), &id);
            out.push_back(Describe(id));
        }
        return out;
    });
    const std::vector<std::string> expected = {"I4 0", "BSTR two", "I4 2", "I4 3"};
    EXPECT_EQ(ids, expected);
}

TEST(ItemIdentifiers, ListWidgetItemsAndTableHeaderItems)
{
    const std::vector<std::string> ids = CallOnGuiThread([] {
        QListWidget list;
        list.addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("one"), QString()});
        QTableWidget table(3, 3);
        table.setHorizontalHeaderLabels({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("X")});
        table.setVerticalHeaderItem(1, new QTableWidgetItem(QStringLiteral("row")));
        std::vector<std::string> out;
        for (int row = 0; row < list.count(); ++row) {
            CComVariant id;
            ListWidgetItemId(&list, list.item(row), &id);
            out.push_back(Describe(id));
        }
        const struct {
            int row, column;
        } cells[] = {{1, 1}, {0, 0}, {1, -1}, {-1, 1}, {-1, -1}};
        for (const auto& cell : cells) {
            // Row and column both start at 7, so the strings show which side each call wrote; in
            // the cases (1, -1) and (-1, 1) only the side with a valid index is written.
            CComVariant row(7), column(7);  // 7 marks an id that was not set
            TableCellIdsFromItems(&table, cell.row, cell.column, &row, &column);
            out.push_back(Describe(row) + " / " + Describe(column));
        }
        return out;
    });
    // Rows without a header item have no caption: their index (the model's "1", "2" are not items).
    const std::vector<std::string> expected = {"I4 0",           "BSTR two",         "I4 2",        "I4 3",
                                               "BSTR row / BSTR Y", "I4 0 / I4 0",    "BSTR row / I4 7",
                                               "I4 7 / BSTR Y",  "I4 -1 / I4 7"};
    EXPECT_EQ(ids, expected);
}

// ---- Item paths ----------------------------------------------------------------------------------------

std::string PathText(const std::vector<CComVariant>& path)
{
    // Any failure to render a path is reported here; the text is then described like any other id.
    CComVariant text;
    EXPECT_EQ(ItemPathText(path, &text), S_OK);
    return Describe(text);
}

// Paths run from the top-level item down and are joined with '|'. An item without text appears as
// its index among its siblings: second is the second child of files, so it shows "[1]". The leaf's
// own '|' is not escaped.
TEST(ItemPaths, TreeItemsRenderTopLevelFirst)
{
    const std::vector<std::string> texts = CallOnGuiThread([] {
        QTreeWidget tree;
        tree.setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size")});
        auto* files = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Files")});
        new QTreeWidgetItem(files);
        auto* second = new QTreeWidgetItem(files);
        auto* leaf = new QTreeWidgetItem(second, QStringList{QStringLiteral("a|b")});
        std::vector<std::string> out;
        for (QTreeWidgetItem* item : {second, leaf, files}) {
            std::vector<CComVariant> path;
            TreeItemPath(&tree, item, path);
            out.push_back(PathText(path));
        }
        CComVariant column;
        // The column id is the header caption of column 1, "Size".
        TreeColumnId(&tree, 1, &column);
        out.push_back(Describe(column));
        return out;
    });
    const std::vector<std::string> expected = {"BSTR Files|[1]", "BSTR Files|[1]|a|b", "BSTR Files", "BSTR Size"};
    EXPECT_EQ(texts, expected);
}

TEST(ItemPaths, TextFormOfShortPaths)
{
    // An empty path renders as a null string.
    EXPECT_EQ(PathText({CComVariant(3)}), "I4 3");  // one element stays as it is, no brackets
    EXPECT_EQ(PathText({}), "BSTR (null)");
    // Integer elements in a longer path are bracketed, while a string, even an empty one, goes in
    // as it is.
    EXPECT_EQ(PathText({CComVariant(u"A"), CComVariant(0)}), "BSTR A|[0]");
    // A double element becomes its text without brackets, after the empty first segment.
    EXPECT_EQ(PathText({CComVariant(u""), CComVariant(2.5)}), "BSTR |2.5");
}

TEST(ItemPaths, ReadsAnArrayOfVariantsWithAnyLowerBound)
{
    // Two elements with lower bound 1, stored at indexes 1 and 2; the reader must start at the
    // array's own bound, not at zero.
    SAFEARRAYBOUND bound = {2, 1};
    SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 1, &bound);
    ASSERT_NE(array, nullptr);
    CComVariant first(u"Files"), second(1);
    LONG index = 1;
    SafeArrayPutElement(array, &index, &first);
    index = 2;
    SafeArrayPutElement(array, &index, &second);
    VARIANT path;
    path.vt = VT_ARRAY | VT_VARIANT;
    path.parray = array;

    std::vector<CComVariant> elements;
    ASSERT_EQ(ReadItemPath(path, elements), S_OK);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(Describe(elements[0]), "BSTR Files");
    EXPECT_EQ(Describe(elements[1]), "I4 1");

    // A by-reference array is read the same way; it points at the same array, which is destroyed
    // only once.
    VARIANT byRef;
    byRef.vt = VT_BYREF | VT_ARRAY | VT_VARIANT;
    byRef.pparray = &array;
    EXPECT_EQ(ReadItemPath(byRef, elements), S_OK);
    EXPECT_EQ(elements.size(), 2u);
    SafeArrayDestroy(array);

    // A two-dimensional array is not a path, even when it holds variants.
    SAFEARRAYBOUND square[2] = {{1, 0}, {1, 0}};
    SAFEARRAY* twoDimensions = SafeArrayCreate(VT_VARIANT, 2, square);
    VARIANT wrongShape;
    wrongShape.vt = VT_ARRAY | VT_VARIANT;
    wrongShape.parray = twoDimensions;
    const CComVariant notAnArray(3);
    EXPECT_EQ(ReadItemPath(wrongShape, elements), E_INVALIDARG);
    EXPECT_EQ(ReadItemPath(notAnArray, elements), E_INVALIDARG);
    // The failing reads leave the vector empty, though it held two elements before.
    EXPECT_TRUE(elements.empty());
    SafeArrayDestroy(twoDimensions);
}

// Lower bounds at both ends of LONG (32 bits): every element is read once, the loop ends at the largest index.
// A two-element array cannot start at LONG_MAX (its upper bound would not be a LONG): the array is
// refused when it is made.
TEST(ItemPaths, ReadsPathsWhoseBoundsLieAtTheIntegerLimits)
{
    struct Case {
        LONG lower;
        ULONG count;
    };
    constexpr LONG kMax = std::numeric_limits<LONG>::max();
    constexpr LONG kMin = std::numeric_limits<LONG>::min();
    // Each case ends at or near the edge of LONG: one element at LONG_MAX, two ending at LONG_MAX,
    // two starting at LONG_MIN, and three ending at LONG_MAX.
    const Case cases[] = {{kMax, 1}, {kMax - 1, 2}, {kMin, 2}, {kMax - 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lower) + " x " + std::to_string(c.count));
        SAFEARRAYBOUND bound = {c.count, c.lower};
        SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 1, &bound);
        ASSERT_NE(array, nullptr);
        for (ULONG k = 0; k < c.count; ++k) {
            // The sum is formed in 64 bits, where lower + k cannot overflow, then narrowed; every
            // result fits because the array's bounds do.
            LONG index = static_cast<LONG>(int64_t{c.lower} + k);
            // The values 10, 11, 12 mark the order, so a skipped or repeated element shows in the
            // comparison.
            CComVariant element(static_cast<int>(k) + 10);
            ASSERT_EQ(SafeArrayPutElement(array, &index, &element), S_OK);
        }
        VARIANT path;
        path.vt = VT_ARRAY | VT_VARIANT;
        path.parray = array;
        std::vector<CComVariant> elements;
        EXPECT_EQ(ReadItemPath(path, elements), S_OK);
        std::vector<std::string> read;
        for (const CComVariant& element : elements)
            read.push_back(Describe(element));
        std::vector<std::string> expected;
        for (ULONG k = 0; k < c.count; ++k)
            expected.push_back("I4 " + std::to_string(k + 10));
        EXPECT_EQ(read, expected);
        SafeArrayDestroy(array);
    }
    // An upper bound of LONG_MAX + 1 cannot be stored, so creating the array fails and the reader
    // never sees it.
    SAFEARRAYBOUND beyond = {2, kMax};
    EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 1, &beyond), nullptr);
}

// ---- Control facts -------------------------------------------------------------------------------------

TEST(ControlFacts, SelectionModeAndCheckStateCodes)
{
    // Each Qt selection mode has its own host code; 5 and -1 are not Qt modes and map to -1.
    const struct {
        int qt, host;
    } modes[] = {{QAbstractItemView::NoSelection, 4},        {QAbstractItemView::SingleSelection, 0},
                 {QAbstractItemView::MultiSelection, 3},     {QAbstractItemView::ExtendedSelection, 2},
                 {QAbstractItemView::ContiguousSelection, 1}, {5, -1}, {-1, -1}};
    for (const auto& mode : modes)
        EXPECT_EQ(ToHostSelectionMode(mode.qt), mode.host) << "Qt mode " << mode.qt;

    const struct {
        int qt, host;
    } states[] = {{Qt::Unchecked, 0}, {Qt::PartiallyChecked, 2}, {Qt::Checked, 1}, {3, -1}};
    for (const auto& state : states)
        EXPECT_EQ(ToHostCheckState(state.qt), state.host) << "Qt state " << state.qt;

    // Going back, each of the host codes 0, 1 and 2 returns its Qt state, and any other code
    // becomes Unchecked.
    const struct {
        int host, qt;
    } codes[] = {{0, Qt::Unchecked}, {1, Qt::Checked}, {2, Qt::PartiallyChecked}, {3, Qt::Unchecked}, {-1, Qt::Unchecked}};
    for (const auto& code : codes)
        EXPECT_EQ(ToQtCheckState(code.host), code.qt) << "host code " << code.host;
}

TEST(ControlFacts, ChildrenThatQtCreatesInsideControls)
{
    struct Widgets {
        QTabWidget* tabs;
        QMenuBar* bar;
        QWidget* plain;
    };
    const Widgets made = CallOnGuiThread([] {
        auto* tabs = new QTabWidget;
        tabs->addTab(new QWidget, QStringLiteral("one"));
        return Widgets{tabs, new QMenuBar, new QWidget};
    });
    // Called from the test thread; the result must match what findChild finds on the GUI thread.
    QTabBar* tabBar = FirstChildTabBar(made.tabs);
    EXPECT_NE(tabBar, nullptr);
    EXPECT_EQ(tabBar, CallOnGuiThread([&] { return made.tabs->findChild<QTabBar*>(); }));
    EXPECT_NE(FirstChildToolButton(made.bar), nullptr);  // the extension button
    // A plain widget, or a null one, has neither kind of child.
    EXPECT_EQ(FirstChildTabBar(made.plain), nullptr);
    EXPECT_EQ(FirstChildToolButton(made.plain), nullptr);
    EXPECT_EQ(FirstChildTabBar(nullptr), nullptr);
    RunOnGuiThread([made] {
        delete made.tabs;
        delete made.bar;
        delete made.plain;
    });
}

TEST(ControlFacts, ComboPopupVisibilityIsAskedOnTheGuiThread)
{
    QComboBox* combo = CallOnGuiThread([] {
        auto* box = new QComboBox;
        box->addItems({QStringLiteral("a"), QStringLiteral("b")});
        box->show();
        return box;
    });
    // Starts true so the first answer must actively report the closed popup.
    bool visible = true;
    EXPECT_EQ(IsComboPopupVisible(combo, &visible), S_OK);
    EXPECT_FALSE(visible);
    // The popup is opened on the GUI thread; the question itself is asked from the test thread.
    RunOnGuiThread([combo] { combo->showPopup(); });
    EXPECT_EQ(IsComboPopupVisible(combo, &visible), S_OK);
    EXPECT_TRUE(visible);
    {
        // Open, but the question cannot be asked: the time-out, and no answer that could pass for one.
        CGuiThreadBlocker blocked;
        EXPECT_EQ(IsComboPopupVisible(combo, &visible), HRESULT_FROM_WIN32(ERROR_TIMEOUT));
        // visible is set to false on the time-out even though the popup is open.
        EXPECT_FALSE(visible);
    }
    EXPECT_TRUE(CallOnGuiThread([combo] {
        bool open = false;
        return IsComboPopupVisible(combo, &open) == S_OK && open;  // on the box's own thread it always runs
    }));
    RunOnGuiThread([combo] { combo->hidePopup(); });
    EXPECT_EQ(IsComboPopupVisible(combo, &visible), S_OK);
    EXPECT_FALSE(visible);
    RunOnGuiThread([combo] { delete combo; });
}

// ---- Dates ---------------------------------------------------------------------------------------------

TEST(DateConversions, DaysAndDateTimesThroughOleDates)
{
    // OLE day 0 is 30 December 1899, so 1 January 2000 is day 36526. An invalid date and year
    // 10000 both give -1.
    EXPECT_EQ(QDateToVariantTime(QDate(2000, 1, 1)), 36526.0);
    EXPECT_EQ(QDateToVariantTime(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(QDateToVariantTime(QDate()), -1.0);
    EXPECT_EQ(QDateToVariantTime(QDate(10000, 1, 1)), -1.0);
    // The fraction of a day is dropped: 0.5 is day 0 and 36526.75 is 1 January 2000. A day number
    // far past year 9999 gives an invalid date.
    EXPECT_EQ(VariantTimeToQDate(0.5), QDate(1899, 12, 30));
    EXPECT_EQ(VariantTimeToQDate(36526.75), QDate(2000, 1, 1));
    EXPECT_FALSE(VariantTimeToQDate(1e9).isValid());

    const QDateTime late(QDate(1999, 12, 31), QTime(23, 59, 59, 750));
    const DATE whole = DateTimeToOleDate(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)));
    EXPECT_NE(whole, -1.0);
    // The 750 milliseconds are dropped, not rounded, so the date stays on 31 December rather than
    // moving to the next day.
    EXPECT_EQ(DateTimeToOleDate(late), whole);  // milliseconds are not carried
    EXPECT_EQ(DateTimeToOleDate(QDateTime()), -1.0);

    // Conversions back produce local time; day 0 is midnight on 30 December 1899.
    EXPECT_EQ(OleDateToDateTime(0.0), QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(OleDateToDateTime(whole), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59), Qt::LocalTime));
    EXPECT_FALSE(OleDateToDateTime(1e9).isValid());
}

}  // namespace
