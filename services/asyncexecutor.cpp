/*
 * Starts a function on a new named thread and passes it a heap record holding the function, its
 * argument and a module reference taken beforehand. The thread deletes the record and then gives
 * the reference back as it exits.
 */
#include "asyncexecutor.h"

#include <cxxabi.h>

#include <new>
#include <string>

#include "kernel.h"
#include "thismodule.h"
#include "threadname.h"

namespace {

constexpr SIZE_T kStackReservation = 0x800000;
constexpr char kThreadName[] = "lvAsyncMethodExecutor";

struct StartRecord {
    AsyncFunction function;
    void* argument;
    HMODULE pinned;
};

DWORD AsyncThreadStart(void* parameter)
{
    NameCurrentThread(kThreadName);
    auto* record = static_cast<StartRecord*>(parameter);
    try {
        record->function(record->argument);
    } catch (abi::__forced_unwind&) {
        // The thread is being ended (ExitThread, cancellation): the unwinding must go on, and the pin
        // and the record go with the process's own clean-up of the module.
        throw;
    } catch (...) {
    }
    // The pin is read before the record is deleted because FreeLibraryAndExitThread must be the
    // thread's last call: once it runs, the module's code may be gone.
    const HMODULE pinned = record->pinned;
    delete record;
    if (pinned != nullptr)
        FreeLibraryAndExitThread(pinned, 0);
    return 0;
}

std::u16string ModuleFileName(HMODULE module)
{
    std::u16string name(4096, u'\0');
    const DWORD length = GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
    // A length equal to the buffer size means the name was cut short, so it is dropped and
    // PinThisModule pins nothing.
    name.resize(length < name.size() ? length : 0);
    return name;
}

}  // namespace

HMODULE PinThisModule()
{
    static const HMODULE self = ThisModule();
    if (self == nullptr || self == GetModuleHandleW(nullptr))
        return nullptr;
    // The name is looked up once per process, but each call loads the module again, adding one
    // reference.
    static const std::u16string fileName = ModuleFileName(self);
    return fileName.empty() ? nullptr : LoadLibraryW(fileName.c_str());
}

DWORD RunAsync(AsyncFunction function, void* argument, HANDLE* thread)
{
    if (thread != nullptr)
        *thread = nullptr;
    if (function == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto* record = new (std::nothrow) StartRecord{function, argument, PinThisModule()};
    if (record == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    DWORD threadId = 0;
    HANDLE handle = CreateThread(nullptr, kStackReservation, AsyncThreadStart, record,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, &threadId);
    if (handle == nullptr) {
        // AsyncThreadStart will never run, so the reference and the record are released here.
        if (record->pinned != nullptr)
            FreeLibrary(record->pinned);
        delete record;
        return 0;
    }
    if (thread != nullptr)
        *thread = handle;
    else
        CloseHandle(handle);
    return threadId;
}
