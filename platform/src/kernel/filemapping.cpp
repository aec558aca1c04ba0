// File mappings over shared memory. A handle refers to a MappingHandle (its own access rights) that
// shares a Section (the memory and its name); views share the Section too, so memory outlives handles
// while a view is mapped, as on Windows.
#include "filemapping.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <limits>
#include <map>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/handles.h"
#include "textconv.h"

namespace {

class Section;

// The live named sections of this process. `raw` stays valid while the entry exists: the weak
// reference keeps the object's storage, even while its destructor waits for the lock.
struct NameEntry {
    std::weak_ptr<Section> section;
    Section* raw;
};
struct NameTable {
    std::mutex lock;
    std::map<std::string, NameEntry> entries;
};
NameTable& Names()
{
    static auto* names = new NameTable;  // never destroyed: sections may end at exit
    return *names;
}

class Section {
public:
    Section(int fd, uint64_t size, bool writable, std::string name, bool ownsName)
        : fd(fd), size(size), writable(writable), name(std::move(name)), ownsName(ownsName)
    {
    }
    ~Section()
    {
        close(fd);
        if (name.empty())
            return;
        NameTable& names = Names();
        std::lock_guard<std::mutex> lock(names.lock);
        auto entry = names.entries.find(name);
        if (entry != names.entries.end() && entry->second.raw != this) {
            // The name was reopened while this section was ending: its successor removes it later.
            entry->second.raw->ownsName |= ownsName;
            return;
        }
        if (entry != names.entries.end())
            names.entries.erase(entry);
        if (ownsName)
            shm_unlink(name.c_str());
    }

    const int fd;
    const uint64_t size;
    const bool writable;     // created with PAGE_READWRITE
    const std::string name;  // shared-memory name; empty for an unnamed section
    bool ownsName;           // this process created the name; guarded by the name table's lock
};

class MappingHandle : public rk::KernelObject {
public:
    MappingHandle(std::shared_ptr<Section> section, bool mayWrite)
        : section(std::move(section)), mayWrite(mayWrite)
    {
    }
    const std::shared_ptr<Section> section;
    const bool mayWrite;
};

struct View {
    size_t length;
    std::shared_ptr<Section> section;
};
struct ViewTable {
    std::mutex lock;
    std::map<const void*, View> views;
};
ViewTable& Views()
{
    static auto* views = new ViewTable;  // never destroyed
    return *views;
}

template <typename T>
T* Fail(DWORD error)
{
    SetLastError(error);
    return nullptr;
}

// "/rkqt-<uid>-<name>" (see filemapping.h); empty when longer than a shared-memory name may be.
std::string SharedMemoryName(std::u16string_view name)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "/rkqt-" + std::to_string(getuid()) + "-";
    for (unsigned char c : Utf16ToUtf8(name)) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
            c == '_' || c == '-') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out.size() - 1 > NAME_MAX ? std::string() : out;
}

DWORD ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

// The live section of that name in this process; caller holds the name table's lock and keeps the result
// until after releasing it, so that a last reference never ends there.
std::shared_ptr<Section> LiveSection(NameTable& names, const std::string& name)
{
    auto entry = names.entries.find(name);
    return entry == names.entries.end() ? nullptr : entry->second.section.lock();
}

std::shared_ptr<Section> Register(NameTable& names, std::shared_ptr<Section> section)
{
    names.entries[section->name] = NameEntry{section, section.get()};
    return section;
}

// Opens an existing shared-memory object; null with the last error set.
std::shared_ptr<Section> OpenShared(NameTable& names, const std::string& name)
{
    int fd = shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
        SetLastError(ErrorFromErrno(errno));
        if (fd >= 0)
            close(fd);
        return nullptr;
    }
    return Register(names, std::make_shared<Section>(fd, uint64_t(info.st_size), true, name, false));
}

HANDLE NewHandle(std::shared_ptr<Section> section, bool mayWrite)
{
    return rk::InsertHandle(std::make_shared<MappingHandle>(std::move(section), mayWrite));
}

HANDLE CreateMapping(HANDLE file, DWORD protect, DWORD sizeHigh, DWORD sizeLow, LPCWSTR name)
{
    const uint64_t size = uint64_t(sizeHigh) << 32 | sizeLow;
    const DWORD page = protect & ~SEC_COMMIT;
    if (file != INVALID_HANDLE_VALUE)
        return Fail<void>(ERROR_INVALID_HANDLE);
    if ((page != PAGE_READWRITE && page != PAGE_READONLY) || size == 0)
        return Fail<void>(ERROR_INVALID_PARAMETER);
    if (size > uint64_t(std::numeric_limits<off_t>::max()))
        return Fail<void>(ERROR_NOT_ENOUGH_MEMORY);
    const bool writable = page == PAGE_READWRITE;

    if (!name || !*name) {
        int fd = memfd_create("rkqt-mapping", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, off_t(size)) != 0) {
            if (fd >= 0)
                close(fd);
            return Fail<void>(ERROR_NOT_ENOUGH_MEMORY);
        }
        HANDLE handle = NewHandle(std::make_shared<Section>(fd, size, writable, std::string(), false), writable);
        if (handle)
            SetLastError(ERROR_SUCCESS);
        return handle;
    }

    const std::string shmName = SharedMemoryName(name);
    if (shmName.empty())
        return Fail<void>(ERROR_FILENAME_EXCED_RANGE);
    std::shared_ptr<Section> section;
    bool existed = true;
    {
        NameTable& names = Names();
        std::lock_guard<std::mutex> lock(names.lock);
        section = LiveSection(names, shmName);
        if (!section) {
            int fd = shm_open(shmName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                existed = false;
                if (ftruncate(fd, off_t(size)) != 0) {
                    shm_unlink(shmName.c_str());
                    close(fd);
                    return Fail<void>(ERROR_NOT_ENOUGH_MEMORY);
                }
                section = Register(names, std::make_shared<Section>(fd, size, writable, shmName, true));
            } else if (errno == EEXIST) {
                section = OpenShared(names, shmName);  // made by another process
            } else {
                return Fail<void>(ErrorFromErrno(errno));
            }
        }
    }
    if (!section)
        return nullptr;
    HANDLE handle = NewHandle(section, section->writable);
    if (handle)
        SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

HANDLE OpenMapping(DWORD access, LPCWSTR name)
{
    if (!name || !*name)
        return Fail<void>(ERROR_INVALID_PARAMETER);
    const std::string shmName = SharedMemoryName(name);
    if (shmName.empty())
        return Fail<void>(ERROR_FILENAME_EXCED_RANGE);
    std::shared_ptr<Section> section;
    {
        NameTable& names = Names();
        std::lock_guard<std::mutex> lock(names.lock);
        section = LiveSection(names, shmName);
        if (!section)
            section = OpenShared(names, shmName);
    }
    return section ? NewHandle(section, (access & FILE_MAP_WRITE) != 0) : nullptr;
}

std::u16string FromLatin1(LPCSTR text)
{
    std::u16string wide;
    for (; text && *text; ++text)
        wide.push_back(char16_t(static_cast<unsigned char>(*text)));
    return wide;
}

}  // namespace

extern "C" HANDLE CreateFileMappingW(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD flProtect,
                                     DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCWSTR lpName)
{
    return CreateMapping(hFile, flProtect, dwMaximumSizeHigh, dwMaximumSizeLow, lpName);
}

extern "C" HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD flProtect,
                                     DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCSTR lpName)
{
    const std::u16string name = FromLatin1(lpName);
    return CreateMapping(hFile, flProtect, dwMaximumSizeHigh, dwMaximumSizeLow, lpName ? name.c_str() : nullptr);
}

extern "C" HANDLE OpenFileMappingW(DWORD dwDesiredAccess, BOOL, LPCWSTR lpName)
{
    return OpenMapping(dwDesiredAccess, lpName);
}

extern "C" HANDLE OpenFileMappingA(DWORD dwDesiredAccess, BOOL, LPCSTR lpName)
{
    const std::u16string name = FromLatin1(lpName);
    return OpenMapping(dwDesiredAccess, lpName ? name.c_str() : nullptr);
}

extern "C" LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                                DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap)
{
    auto handle = rk::ReferenceHandleAs<MappingHandle>(hFileMappingObject);
    if (!handle)
        return nullptr;  // ERROR_INVALID_HANDLE already set
    const bool write = (dwDesiredAccess & FILE_MAP_WRITE) != 0;
    if (dwDesiredAccess == FILE_MAP_COPY || !(dwDesiredAccess & (FILE_MAP_READ | FILE_MAP_WRITE)))
        return Fail<void>(ERROR_INVALID_PARAMETER);
    const Section& section = *handle->section;
    if (write && !(handle->mayWrite && section.writable))
        return Fail<void>(ERROR_ACCESS_DENIED);

    const uint64_t offset = uint64_t(dwFileOffsetHigh) << 32 | dwFileOffsetLow;
    if (offset % uint64_t(sysconf(_SC_PAGESIZE)) != 0)
        return Fail<void>(ERROR_MAPPED_ALIGNMENT);
    if (offset >= section.size || dwNumberOfBytesToMap > section.size - offset)
        return Fail<void>(ERROR_ACCESS_DENIED);
    const uint64_t length = dwNumberOfBytesToMap ? dwNumberOfBytesToMap : section.size - offset;
    if (length > std::numeric_limits<size_t>::max())
        return Fail<void>(ERROR_NOT_ENOUGH_MEMORY);

    void* base = mmap(nullptr, size_t(length), PROT_READ | (write ? PROT_WRITE : 0), MAP_SHARED, section.fd,
                      off_t(offset));
    if (base == MAP_FAILED)
        return Fail<void>(ERROR_NOT_ENOUGH_MEMORY);
    ViewTable& views = Views();
    std::lock_guard<std::mutex> lock(views.lock);
    views.views[base] = View{size_t(length), handle->section};
    return base;
}

extern "C" BOOL UnmapViewOfFile(LPCVOID lpBaseAddress)
{
    ViewTable& views = Views();
    std::unique_lock<std::mutex> lock(views.lock);
    auto found = views.views.find(lpBaseAddress);
    if (found == views.views.end()) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    View view = std::move(found->second);
    views.views.erase(found);
    lock.unlock();  // the section may end with the view; its end takes the name table's lock
    munmap(const_cast<void*>(lpBaseAddress), view.length);
    return TRUE;
}
