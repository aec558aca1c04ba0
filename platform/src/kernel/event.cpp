// Events. A named event is found through an in-process name table that holds weak references, so the
// event lives exactly as long as some handle (or running wait) refers to it.
#include <map>
#include <string>

#include "kernel/waitable.h"
#include "kernel/textcodec.h"

namespace rk {
namespace {

class Event;

struct NameTable {
    std::mutex lock;
    std::map<std::u16string, std::weak_ptr<Event>> events;
};

NameTable& Names()
{
    static NameTable* names = new NameTable;
    return *names;
}

class Event : public KernelObject {
public:
    Event(bool manualReset, bool signalled, std::u16string name)
        : manualReset_(manualReset), signalled_(signalled), name_(std::move(name))
    {
    }

    // The entry may already name a newer event of the same name, created once this one's last
    // reference had gone; only an entry that no longer leads anywhere is removed.
    ~Event() override
    {
        if (name_.empty())
            return;
        NameTable& names = Names();
        std::lock_guard<std::mutex> guard(names.lock);
        auto entry = names.events.find(name_);
        if (entry != names.events.end() && entry->second.expired())
            names.events.erase(entry);
    }

    bool Waitable() const override { return true; }
    bool Signalled() override { return signalled_; }
    void Claim() override
    {
        if (!manualReset_)
            signalled_ = false;
    }

    void Set(bool signalled)
    {
        {
            std::lock_guard<std::mutex> guard(WaitLock());
            signalled_ = signalled;
        }
        if (signalled)
            NotifyWaiters();
    }

private:
    const bool manualReset_;
    bool signalled_;  // guarded by WaitLock()
    const std::u16string name_;
};

HANDLE CreateNamed(bool manualReset, bool initialState, const std::u16string& name)
{
    // Declared before the lock: if this turns out to be the last reference, the event's destructor
    // takes the name lock itself.
    std::shared_ptr<Event> event;
    NameTable& names = Names();
    std::lock_guard<std::mutex> guard(names.lock);
    std::weak_ptr<Event>& entry = names.events[name];
    event = entry.lock();
    const bool existed = event != nullptr;
    if (!existed) {
        event = std::make_shared<Event>(manualReset, initialState, name);
        entry = event;
    }
    HANDLE handle = InsertHandle(event);
    if (handle)
        SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

HANDLE Create(BOOL manualReset, BOOL initialState, const std::u16string& name)
{
    if (!name.empty())
        return CreateNamed(manualReset, initialState, name);
    HANDLE handle = InsertHandle(std::make_shared<Event>(manualReset, initialState, std::u16string()));
    if (handle)
        SetLastError(ERROR_SUCCESS);
    return handle;
}

HANDLE Open(const std::u16string& name)
{
    std::shared_ptr<Event> event;
    {
        NameTable& names = Names();
        std::lock_guard<std::mutex> guard(names.lock);
        auto entry = names.events.find(name);
        if (entry != names.events.end())
            event = entry->second.lock();
    }
    if (!event) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return InsertHandle(std::move(event));
}

BOOL SetState(HANDLE handle, bool signalled)
{
    auto event = ReferenceHandleAs<Event>(handle);
    if (!event)
        return FALSE;
    event->Set(signalled);
    return TRUE;
}

std::u16string WideName(LPCWSTR name) { return name ? std::u16string(name) : std::u16string(); }
std::u16string NarrowName(LPCSTR name) { return name ? Latin1ToUtf16(name) : std::u16string(); }

}  // namespace
}  // namespace rk

using namespace rk;

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName)
{
    return Create(bManualReset, bInitialState, WideName(lpName));
}

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName)
{
    return Create(bManualReset, bInitialState, NarrowName(lpName));
}

HANDLE OpenEventW(DWORD, BOOL, LPCWSTR lpName)
{
    if (!lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Open(lpName);
}

HANDLE OpenEventA(DWORD, BOOL, LPCSTR lpName)
{
    if (!lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Open(Latin1ToUtf16(lpName));
}

BOOL SetEvent(HANDLE hEvent) { return SetState(hEvent, true); }

BOOL ResetEvent(HANDLE hEvent) { return SetState(hEvent, false); }
