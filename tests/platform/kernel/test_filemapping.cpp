// Page-file-backed mappings: shared memory between handles, views and names, and their failures.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "filemapping.h"

namespace test_filemapping {

// A name unique to this process and test, so parallel test runs never meet.
std::u16string UniqueName(const char* tag)
{
    // The pid keeps names apart between processes and the tag keeps them apart between tests; tag
    // "share" in process 1234 gives "rk-fm-test-share-1234".
    std::string name = std::string("rk-fm-test-") + tag + "-" + std::to_string(getpid());
    // Widening char by char is only correct for ASCII, which the tags and digits are.
    return std::u16string(name.begin(), name.end());
}

TEST(FileMapping, TwoOpensOfANameShareMemory)
{
    const std::u16string name = UniqueName("share");
    // INVALID_HANDLE_VALUE as the file asks for a page-file-backed mapping of 8192 bytes, with the
    // high size word zero.
    HANDLE created = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8192, name.c_str());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    HANDLE opened = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());
    ASSERT_NE(opened, nullptr);
    // Asks for only 16 bytes but gets the existing mapping and ERROR_ALREADY_EXISTS.
    HANDLE again = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, name.c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));

    // Offset 0 with zero bytes maps the whole mapping.
    auto* writer = static_cast<char*>(MapViewOfFile(created, FILE_MAP_WRITE, 0, 0, 0));
    auto* reader = static_cast<char*>(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 0));
    // The second create got the existing mapping with its own size: the whole 8 KiB is there.
    auto* tail = static_cast<char*>(MapViewOfFile(again, FILE_MAP_READ, 0, 4096, 4096));
    ASSERT_NE(writer, nullptr);
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(tail, nullptr);
    // Two views of one mapping sit at different addresses yet show the same memory, as the reads
    // below prove.
    EXPECT_NE(writer, reader);
    strcpy(writer, "through one view");
    // Offset 4096 in the writer is offset 0 of the tail view, which starts at 4096.
    strcpy(writer + 4096, "page two");
    EXPECT_STREQ(reader, "through one view");
    EXPECT_STREQ(tail, "page two");

    // A view keeps the mapping, and so its name, alive after every handle is closed.
    EXPECT_TRUE(CloseHandle(created));
    EXPECT_TRUE(CloseHandle(opened));
    EXPECT_TRUE(CloseHandle(again));
    HANDLE reopened = OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str());
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(CloseHandle(reopened));
    for (void* view : {static_cast<void*>(writer), static_cast<void*>(reader), static_cast<void*>(tail)})
        EXPECT_TRUE(UnmapViewOfFile(view));

    // Gone with the last view: the name is free again.
    SetLastError(0);
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(FileMapping, UnnamedMappingSharesThroughItsHandle)
{
    // An unnamed 100-byte mapping; SEC_COMMIT may be combined with the protection.
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE | SEC_COMMIT, 0, 100, nullptr);
    ASSERT_NE(mapping, nullptr);
    // a maps exactly 100 bytes, while b maps the whole mapping through a zero length.
    auto* a = static_cast<int*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 100));
    auto* b = static_cast<int*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Index 3 of an int array is byte offset 12, well inside the 100 bytes.
    a[3] = 1234;
    EXPECT_EQ(b[3], 1234);
    EXPECT_TRUE(UnmapViewOfFile(a));
    EXPECT_TRUE(UnmapViewOfFile(b));
    EXPECT_TRUE(CloseHandle(mapping));
}

TEST(FileMapping, NamesAreSharedMemoryObjectsOfOtherProcesses)
{
    // What another process made under the documented shared-memory name.
    const std::u16string name = UniqueName("outside/%");
    // The expected object name is "/rkqt-<uid>-" followed by the mapping name; for uid 1000 and
    // pid 1234 this gives "/rkqt-1000-rk-fm-test-outside/%-1234".
    std::string encoded = "/rkqt-" + std::to_string(getuid()) + "-" + std::string(name.begin(), name.end());
    // The slash and the percent sign inside the name become "%2F" and "%25", giving
    // "/rkqt-1000-rk-fm-test-outside%2F%25-1234"; find("/%") matches only the tag's pair and not
    // the leading slash.
    encoded.replace(encoded.find("/%"), 2, "%2F%25");
    // O_EXCL guarantees that this test, acting as the other process, made the object itself.
    int fd = shm_open(encoded.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0) << encoded;
    ASSERT_EQ(ftruncate(fd, 4096), 0);
    // The six bytes include the terminating NUL, so the view reads back a C string.
    ASSERT_EQ(pwrite(fd, "hello", 6, 0), 6);

    HANDLE opened = OpenFileMappingA(FILE_MAP_READ, FALSE, std::string(name.begin(), name.end()).c_str());
    ASSERT_NE(opened, nullptr);
    auto* view = static_cast<char*>(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view, "hello");
    // Creating over the foreign object attaches to it instead of replacing it.
    HANDLE created = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name.c_str());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_TRUE(CloseHandle(opened));
    EXPECT_TRUE(CloseHandle(created));

    // This process did not create the name, so it leaves it in place.
    close(fd);
    // shm_unlink returns 0 only if the object still exists, so this shows the closes above did not
    // remove it.
    EXPECT_EQ(shm_unlink(encoded.c_str()), 0);
}

TEST(FileMapping, BadRequestsFailWithTheirErrors)
{
    const std::u16string name = UniqueName("bad");
    // Its address serves as a handle value that the mapping code never issued.
    int notAHandle = 0;
    const struct {
        const char* what;
        HANDLE file;
        DWORD protect;
        DWORD sizeHigh, sizeLow;
        DWORD error;
    } creates[] = {
        {"file-backed", reinterpret_cast<HANDLE>(&notAHandle), PAGE_READWRITE, 0, 10, ERROR_INVALID_HANDLE},
        {"zero size", INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, 0, ERROR_INVALID_PARAMETER},
        {"execute", INVALID_HANDLE_VALUE, 0x40 /* PAGE_EXECUTE_READWRITE */, 0, 10, ERROR_INVALID_PARAMETER},
    };
    // Each create returns nullptr with the listed error; since none succeeds, the name stays free
    // and is reused below.
    for (const auto& c : creates) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_EQ(CreateFileMappingW(c.file, nullptr, c.protect, c.sizeHigh, c.sizeLow, name.c_str()), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    const std::u16string tooLong(300, u'x');
    // A 300-character name exceeds the allowed name length.
    EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 10, tooLong.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    // Sizes and offsets are multiples of the real page size, so the deliberate offset of 1 is the
    // only misaligned one.
    const long page = sysconf(_SC_PAGESIZE);
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, DWORD(2 * page), name.c_str());
    // This handle is opened with FILE_MAP_READ only, although the mapping itself is writable.
    HANDLE readOnlyHandle = OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str());
    HANDLE readOnlyMapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 10, nullptr);
    ASSERT_NE(mapping, nullptr);
    ASSERT_NE(readOnlyHandle, nullptr);
    ASSERT_NE(readOnlyMapping, nullptr);
    const struct {
        const char* what;
        HANDLE handle;
        DWORD access;
        DWORD offset;
        SIZE_T bytes;
        DWORD error;
    } views[] = {
        {"unknown handle", reinterpret_cast<HANDLE>(&notAHandle), FILE_MAP_READ, 0, 0, ERROR_INVALID_HANDLE},
        {"copy-on-write", mapping, FILE_MAP_COPY, 0, 0, ERROR_INVALID_PARAMETER},
        {"no access", mapping, 0, 0, 0, ERROR_INVALID_PARAMETER},
        {"unaligned offset", mapping, FILE_MAP_READ, 1, 0, ERROR_MAPPED_ALIGNMENT},
        {"past the end", mapping, FILE_MAP_READ, 0, SIZE_T(2 * page + 1), ERROR_ACCESS_DENIED},
        {"offset at the end", mapping, FILE_MAP_READ, DWORD(2 * page), 0, ERROR_ACCESS_DENIED},
        {"write through a read handle", readOnlyHandle, FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},
        {"write to a read-only mapping", readOnlyMapping, FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},
    };
    // Over the two-page mapping, 2*page+1 bytes run one byte past the end and an offset of exactly
    // 2*page leaves nothing to map; both fail with ERROR_ACCESS_DENIED, as do write requests
    // through the read-only handle or on the read-only mapping.
    for (const auto& c : views) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_EQ(MapViewOfFile(c.handle, c.access, 0, c.offset, c.bytes), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    int local = 0;
    // An address that was never a view is refused with ERROR_INVALID_ADDRESS.
    EXPECT_FALSE(UnmapViewOfFile(&local));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_ADDRESS));
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_TRUE(CloseHandle(readOnlyHandle));
    EXPECT_TRUE(CloseHandle(readOnlyMapping));
}

}  // namespace
