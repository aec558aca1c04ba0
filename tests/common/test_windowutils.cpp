// Modal dialog boxes found from a host thread while the GUI thread runs its events; the cached process
// id; resources of the module that holds the code (this program).
#include <QDialog>
#include <QMainWindow>
#include <QPushButton>

#include <atomic>
#include <cstring>
#include <thread>

#include "kernel.h"
#include "support/qt_test_app.h"
#include "resources.h"
#include "thismodule.h"
#include "common/window_threads.h"
#include "windowutils.h"

namespace test_windowutils {

HWND Hwnd(QWidget& widget) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(widget.winId())); }

// FindModalDialog from a worker, as a host calls it, while this (the GUI) thread serves its events.
HWND FindFromWorker(HWND start)
{
    std::atomic<HWND> found{reinterpret_cast<HWND>(1)};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        found = FindModalDialog(start);
        done = true;
    });
    ProcessEventsUntil([&] { return done.load(); });
    worker.join();
    return found;
}

class ModalDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        SetCachedProcessId(GetCurrentProcessId());
        main.show();
        modal.setModal(true);
        button->setAttribute(Qt::WA_NativeWindow);
        QCoreApplication::processEvents();
    }
    void ShowModal(QDialog& dialog)
    {
        dialog.setModal(true);
        dialog.show();
        QCoreApplication::processEvents();
    }

    QMainWindow main;
    QDialog modal{&main};
    QPushButton* button = new QPushButton("inside", &modal);
};

TEST_F(ModalDialogs, DialogWindows)
{
    QDialog modeless(&main);
    modeless.show();
    ShowModal(modal);
    const struct {
        const char* name;
        HWND window;
        bool dialog;
    } cases[] = {
        {"modal dialog", Hwnd(modal), true},
        {"modeless dialog", Hwnd(modeless), false},
        {"main window", Hwnd(main), false},
        {"native child of the dialog", Hwnd(*button), false},
        {"not a window", reinterpret_cast<HWND>(0x7654321), false},
        {"null", nullptr, false},
    };
    for (const auto& c : cases) {
        std::atomic<bool> dialog{!c.dialog};
        std::thread([&] { dialog = IsDialogWindow(c.window); }).join();
        EXPECT_EQ(dialog, c.dialog) << c.name;
    }
}

TEST_F(ModalDialogs, FoundForAnyOtherWindowOfTheProcess)
{
    EXPECT_EQ(FindFromWorker(Hwnd(main)), nullptr) << "hidden: not found";
    ShowModal(modal);
    EXPECT_EQ(FindFromWorker(Hwnd(main)), Hwnd(modal));
    EXPECT_EQ(FindFromWorker(nullptr), Hwnd(modal)) << "the cached process";
    EXPECT_EQ(FindFromWorker(Hwnd(modal)), nullptr) << "the start window itself";
    EXPECT_EQ(FindFromWorker(Hwnd(*button)), nullptr) << "an ancestor of the start window";
    EXPECT_EQ(FindFromWorker(reinterpret_cast<HWND>(0x7654321)), nullptr) << "no such window";

    SetCachedProcessId(GetCurrentProcessId() + 1);  // another process's windows: none known here
    EXPECT_EQ(FindFromWorker(nullptr), nullptr);
    SetCachedProcessId(GetCurrentProcessId());

    // With two modal dialogs up, Qt's active one (the one shown last) is the answer.
    QDialog later(&main);
    ShowModal(later);
    EXPECT_EQ(FindFromWorker(Hwnd(main)), Hwnd(later));
    EXPECT_EQ(FindFromWorker(Hwnd(later)), Hwnd(modal));
}

TEST(CachedProcessId, SetAtLoadAndReplaceable)
{
    SetCachedProcessId(0);
    CCachedProcessId atLoad;
    EXPECT_EQ(GetCachedProcessId(), GetCurrentProcessId());
    SetCachedProcessId(42);
    EXPECT_EQ(GetCachedProcessId(), 42u);
}

TEST(ModuleResources, PresentAbsentAndEmpty)
{
    static const char kBytes[] = "resource bytes";
    static const char kNothing[] = "";
    const HMODULE self = ThisModule();
    ASSERT_TRUE(RegisterModuleResource(self, RT_RCDATA, MAKEINTRESOURCEW(7), kBytes, sizeof kBytes));
    ASSERT_TRUE(RegisterModuleResource(self, RT_RCDATA, MAKEINTRESOURCEW(8), kNothing, 0));

    const void* data = nullptr;
    DWORD size = 0;
    EXPECT_EQ(LoadResourceData(RT_RCDATA, 0x10007, &data, &size), S_OK) << "only the low 16 bits name it";
    EXPECT_EQ(size, sizeof kBytes);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::memcmp(data, kBytes, sizeof kBytes), 0);

    const struct {
        const char* name;
        LPCWSTR type;
        UINT id;
        HRESULT expected;
    } failures[] = {
        {"absent name", RT_RCDATA, 9, HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND)},
        {"absent type", RT_BITMAP, 7, HRESULT_FROM_WIN32(ERROR_RESOURCE_TYPE_NOT_FOUND)},
        {"no bytes", RT_RCDATA, 8, E_FAIL},
    };
    for (const auto& c : failures) {
        data = kBytes;
        size = 99;
        EXPECT_EQ(LoadResourceData(c.type, c.id, &data, &size), c.expected) << c.name;
        EXPECT_EQ(data, nullptr) << c.name;
        EXPECT_EQ(size, 0u) << c.name;
    }
    EXPECT_EQ(LoadResourceData(RT_RCDATA, 7, nullptr, &size), E_POINTER);
    EXPECT_EQ(LoadResourceData(RT_RCDATA, 7, &data, nullptr), E_POINTER);
    UnregisterModuleResources(self);
}

}  // namespace
