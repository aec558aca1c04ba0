// One pixel unit for every rectangle: the window calls and the helpers' rectangles are in Qt's logical
// pixels at any scale factor, and a rectangle measured from a pop-up's window (a combo box's list, a
// menu), added to that window's corner, is where Qt draws it on screen. Qt reads QT_SCALE_FACTOR once,
// when the application starts, so each scale runs in a child of this program: it shows a framed window
// with controls, asks the window calls and the helpers from a host thread, and prints each answer beside
// what Qt's own geometry gives for it.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "helpers/comboboxhelper.h"
#include "helpers/controlhelpers.h"
#include "helpers/itemviewhelpers.h"
#include "helpers/menuhelpers.h"
#include "helpers/tabhelpers.h"
#include "hostchildprocess.h"
#include "hostguithread.h"
#include "support/helper_test.h"
#include "winuser.h"

namespace test_pixelunits {

struct Controls {
    QWidget* window;
    QTabWidget* tabs;
    QCheckBox* check;
    QListWidget* list;
    QComboBox* combo;
    QMenu* menu;
};

// A widget's rectangle in the coordinates of its top-level window's outer frame, as Qt lays it out.
QRect InWindowFrame(QWidget* widget, const QRect& rect)
{
    QWidget* window = widget->window();
    const QPoint frameToClient = window->geometry().topLeft() - window->frameGeometry().topLeft();
    return QRect(widget->mapTo(window, rect.topLeft()) + frameToClient, rect.size());
}

void Print(const char* name, int x, int y, int width, int height)
{
    std::printf("%s %d %d %d %d\n", name, x, y, width, height);
}

void Print(const char* name, const QRect& rect) { Print(name, rect.x(), rect.y(), rect.width(), rect.height()); }

void Print(const char* name, const RECT& rect)
{
    Print(name, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

HWND WindowOf(QWidget* widget)
{
    return reinterpret_cast<HWND>(CallOnGuiThread([widget] { return widget->window()->winId(); }));
}

// A rectangle measured from a pop-up's window, moved to the screen by that window's corner.
void PrintOnScreen(const char* name, HWND popup, int x, int y, int width, int height)
{
    RECT frame = {};
    GetWindowRect(popup, &frame);
    Print(name, frame.left + x, frame.top + y, width, height);
}

QRect OnScreen(QWidget* widget, const QRect& rect) { return QRect(widget->mapToGlobal(rect.topLeft()), rect.size()); }

// The host's side in the child: every answer, then the same from Qt ("qt " before the name).
void AskAsHost(const Controls& c)
{
    const HWND window = reinterpret_cast<HWND>(CallOnGuiThread([&c] { return c.window->winId(); }));
    RECT frame = {}, client = {};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    Print("window", frame);
    Print("client", client);

    int x = 0, y = 0, width = 0, height = 0;
    LONG handle = 0;
    InProcessHelper<CrkQtTabWidgetHelper, IrkQtTabWidgetHelper>()->GetTabRect(c.tabs, 1, &x, &y, &width, &height);
    Print("tab", x, y, width, height);
    QueryHelper<IrkQtRectProviderHelper>(InProcessHelper<CrkQtCheckBoxHelper, IrkQtCheckBoxHelper>())
        ->GetClickRect(c.check, 0, &handle, &x, &y, &width, &height);
    Print("check", x, y, width, height);
    InProcessHelper<CrkQtListWidgetHelper, IrkQtListWidgetHelper>()->GetItemRect(c.list, 1, &x, &y, &width, &height);
    Print("item", x, y, width, height);

    const ATL::CComPtr<IrkQtComboBoxHelper> combo = InProcessHelper<CrkQtComboBoxHelper, IrkQtComboBoxHelper>();
    combo->ShowPopup(c.combo, VARIANT_TRUE);
    combo->GetItemRect(c.combo, 1, &x, &y, &width, &height);
    PrintOnScreen("combo item", WindowOf(c.combo->view()), x, y, width, height);
    RunOnGuiThread([&c] {
        QAbstractItemView* view = c.combo->view();
        Print("qt combo item", OnScreen(view->viewport(), view->visualRect(view->model()->index(1, 0))));
    });
    combo->ShowPopup(c.combo, VARIANT_FALSE);

    RunOnGuiThread([&c] { c.menu->popup(c.window->mapToGlobal(QPoint(40, 50))); });
    const ATL::CComPtr<IrkQtMenuHelper> menu = InProcessHelper<CrkQtMenuHelper, IrkQtMenuHelper>();
    int menuWindow = 0;
    menu->GetWindowHandle(c.menu, 1, &menuWindow);
    menu->GetActionRect(c.menu, VARIANT_FALSE, 1, &x, &y, &width, &height);
    PrintOnScreen("menu entry", reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<unsigned>(menuWindow))), x,
                  y, width, height);
    menu->GetActionRect(c.menu, VARIANT_TRUE, 1, &x, &y, &width, &height);
    Print("menu entry by screen", x, y, width, height);
    RunOnGuiThread([&c] {
        const QRect entry = OnScreen(c.menu, c.menu->actionGeometry(c.menu->actions().at(1)));
        Print("qt menu entry", entry);
        Print("qt menu entry by screen", entry);
        c.menu->hide();
    });

    RunOnGuiThread([&c] {
        Print("qt window", c.window->frameGeometry());
        Print("qt client", QRect(QPoint(0, 0), c.window->size()));
        QTabBar* bar = c.tabs->findChild<QTabBar*>();
        Print("qt tab", InWindowFrame(bar, bar->tabRect(1)));
        QStyleOptionButton option;
        option.initFrom(c.check);
        Print("qt check", InWindowFrame(c.check, c.check->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, c.check)));
        Print("qt item", InWindowFrame(c.list->viewport(), c.list->visualItemRect(c.list->item(1))));
        std::printf("ratio %g\n", c.window->devicePixelRatioF());
    });
}

int RunScaledWindow(const std::string&)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "pixelunits";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    Controls c{};
    c.window = new QWidget;
    auto* layout = new QVBoxLayout(c.window);
    c.tabs = new QTabWidget;
    c.tabs->addTab(new QWidget, QStringLiteral("First"));
    c.tabs->addTab(new QWidget, QStringLiteral("Second"));
    c.check = new QCheckBox(QStringLiteral("Check"));
    c.list = new QListWidget;
    c.list->addItems({QStringLiteral("one"), QStringLiteral("two")});
    c.combo = new QComboBox;
    c.combo->addItems({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")});
    c.menu = new QMenu(c.window);
    c.menu->addAction(QStringLiteral("Open"));
    c.menu->addAction(QStringLiteral("Save"));
    layout->addWidget(c.tabs);
    layout->addWidget(c.check);
    layout->addWidget(c.list);
    layout->addWidget(c.combo);
    c.window->setGeometry(60, 70, 320, 400);
    c.window->show();
    QCoreApplication::processEvents();
    std::thread host([&c] {
        AskAsHost(c);
        std::fflush(stdout);
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    const int result = QApplication::exec();
    host.join();
    delete c.window;
    return result;
}

const bool g_isChild = RunChildCaseIfAsked(&RunScaledWindow);

// The child's lines, by name: four numbers each, or the ratio.
std::map<std::string, std::vector<double>> ReadLines(const std::string& output)
{
    std::map<std::string, std::vector<double>> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, word;
        std::vector<double> numbers;
        while (fields >> word) {
            char* end = nullptr;
            const double number = std::strtod(word.c_str(), &end);
            if (end != nullptr && *end == '\0' && end != word.c_str())
                numbers.push_back(number);
            else
                name += (name.empty() ? "" : " ") + word;
        }
        lines[name] = numbers;
    }
    return lines;
}

TEST(PixelUnits, WindowsAndHelpersAnswerLogicalPixelsAtEveryScale)
{
    for (const char* scale : {"1", "2"}) {
        SCOPED_TRACE(std::string("QT_SCALE_FACTOR=") + scale);
        const ChildResult child = RunChildCase("scaled", {}, {{"QT_SCALE_FACTOR", scale}});
        ASSERT_EQ(child.exitCode, 0) << child.output;
        const auto lines = ReadLines(child.output);
        ASSERT_EQ(lines.count("ratio"), 1u) << child.output;
        EXPECT_EQ(lines.at("ratio"), std::vector<double>{std::atof(scale)});
        for (const char* name :
             {"window", "client", "tab", "check", "item", "combo item", "menu entry", "menu entry by screen"}) {
            ASSERT_EQ(lines.count(name), 1u) << name << "\n" << child.output;
            EXPECT_EQ(lines.at(name), lines.at(std::string("qt ") + name)) << name;
            EXPECT_GT(lines.at(name).at(2), 0) << name;
        }
        // The offscreen platform frames a top-level window: the helpers' rectangles include that offset.
        EXPECT_GT(lines.at("window").at(2), lines.at("client").at(2));
    }
}

}  // namespace
