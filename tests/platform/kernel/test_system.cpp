// System information, version, address-space queries and the local heap.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "kernel.h"

namespace test_system {

// The expected architecture follows the pointer size: 8 bytes gives AMD64, anything else INTEL.
TEST(SystemInfo, DescribesThisWordSizeAndMachine)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(info.wProcessorArchitecture,
              sizeof(void*) == 8 ? PROCESSOR_ARCHITECTURE_AMD64 : PROCESSOR_ARCHITECTURE_INTEL);
    // Page size and processor count must match what sysconf reports.
    EXPECT_EQ(info.dwPageSize, DWORD(sysconf(_SC_PAGESIZE)));
    EXPECT_EQ(info.dwNumberOfProcessors, DWORD(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_NE(info.dwActiveProcessorMask, 0u);
    EXPECT_LT(info.lpMinimumApplicationAddress, info.lpMaximumApplicationAddress);

    // Only the page size is compared in general; the native architecture is checked only in 64-bit
    // builds.
    SYSTEM_INFO native;
    GetNativeSystemInfo(&native);
    EXPECT_EQ(native.dwPageSize, info.dwPageSize);
    if (sizeof(void*) == 8) {
        EXPECT_EQ(native.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
    }
}

TEST(Version, IsNoWindowsVersion)
{
    OSVERSIONINFOEXW info{};
    // The size names the extended struct, so the call may fill the extended fields through the
    // base-struct pointer.
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)));
    EXPECT_EQ(info.dwMajorVersion, 0u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    const DWORD windowsPlatforms[] = {VER_PLATFORM_WIN32s, VER_PLATFORM_WIN32_WINDOWS, VER_PLATFORM_WIN32_NT,
                                      3};
    for (DWORD windows : windowsPlatforms)
        EXPECT_NE(info.dwPlatformId, windows);
    // rfind with position 0 matches only at the start, so this checks that szCSDVersion begins
    // with "Linux ".
    EXPECT_EQ(std::u16string(info.szCSDVersion).rfind(u"Linux ", 0), 0u);

    OSVERSIONINFOW small{};
    // A size four bytes short of the struct must fail with ERROR_INSUFFICIENT_BUFFER rather than
    // fill part of it.
    small.dwOSVersionInfoSize = sizeof small - 4;
    EXPECT_FALSE(GetVersionExW(&small));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_FALSE(GetVersionExW(nullptr));
}

TEST(VirtualQuery, DescribesMappedAndFreeRanges)
{
    const size_t page = sysconf(_SC_PAGESIZE);
    // Three pages with the middle one given up: a committed page, a free one and a read-only one.
    void* mapped = mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* base = static_cast<char*>(mapped);
    // Unmapping the middle page splits the range into a writable page, a free page and a page made
    // read-only below.
    munmap(base + page, page);
    mprotect(base + 2 * page, page, PROT_READ);

    MEMORY_BASIC_INFORMATION info;
    ASSERT_EQ(VirtualQuery(base + 10, &info, sizeof info), sizeof info);
    // An address inside a page reports the page start as BaseAddress: base + 10 gives base.
    EXPECT_EQ(info.BaseAddress, base);
    EXPECT_EQ(info.State, MEM_COMMIT);
    EXPECT_EQ(info.Protect, PAGE_READWRITE);
    EXPECT_EQ(info.Type, MEM_PRIVATE);
    // Only a lower bound, as the region may join neighbouring mappings with the same attributes.
    EXPECT_GE(info.RegionSize, page);

    ASSERT_EQ(VirtualQuery(base + page + 1, &info, sizeof info), sizeof info);
    EXPECT_EQ(info.BaseAddress, base + page);
    EXPECT_EQ(info.State, MEM_FREE);
    // Exactly one page, because the mapped pages on both sides bound the free range.
    EXPECT_EQ(info.RegionSize, page);

    ASSERT_EQ(VirtualQuery(base + 2 * page, &info, sizeof info), sizeof info);
    EXPECT_EQ(info.Protect, PAGE_READONLY);
    // The middle page is already gone, so the two remaining pages are freed one at a time.
    munmap(base, page);
    munmap(base + 2 * page, page);
}

// User-mode emulators (the i386 tests run under one) list their guest's code pages as read-only.
bool UnderEmulator()
{
    // The first line of /proc/self/status names the running program; a name containing "qemu-"
    // marks the emulator.
    std::ifstream status("/proc/self/status");
    std::string line;
    std::getline(status, line);
    return line.find("qemu-") != std::string::npos;
}

TEST(VirtualQuery, CodeLiesInItsModulesImage)
{
    MEMORY_BASIC_INFORMATION info;
    const void* code = reinterpret_cast<const void*>(&GetTickCount);
    ASSERT_EQ(VirtualQuery(code, &info, sizeof info), sizeof info);
    EXPECT_EQ(info.Type, MEM_IMAGE);
    EXPECT_EQ(info.Protect, UnderEmulator() ? PAGE_READONLY : PAGE_EXECUTE_READ);
    // The module handle of the platform library equals the allocation base of its image, so the
    // code address falls inside it.
    EXPECT_EQ(info.AllocationBase, GetModuleHandleW(u"librkplatform.so"));

    // A buffer one byte too small and a null buffer both give 0 instead of a partial description.
    EXPECT_EQ(VirtualQuery(code, &info, sizeof info - 1), 0u);
    EXPECT_EQ(VirtualQuery(code, nullptr, sizeof info), 0u);
}

// The probes answer for any address without a fault: a range is good only when every byte is readable.
TEST(MemoryProbes, ReadAndCodeTests)
{
    const size_t page = sysconf(_SC_PAGESIZE);
    void* mapped = mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* base = static_cast<char*>(mapped);
    munmap(base + page, page);                // a hole between two pages
    mprotect(base + 2 * page, page, PROT_NONE);  // and a page that cannot be read
    const int onStack = 7;
    // 10000 bytes on the heap, larger than a single probe, so the range is checked in several
    // pieces.
    const std::vector<char> large(10000);

    const struct {
        const char* name;
        const void* address;
        UINT_PTR size;
        BOOL bad;
    } reads[] = {
        {"one word on the stack", &onStack, sizeof onStack, FALSE},
        {"a whole page", base, page, FALSE},
        {"a range running into the hole", base + page - 4, 8, TRUE},
        {"the hole", base + page, 1, TRUE},
        {"a page without access", base + 2 * page, 4, TRUE},
        {"null", nullptr, 1, TRUE},
        {"nothing at null", nullptr, 0, FALSE},
        {"a range that wraps", base, ~UINT_PTR(0), TRUE},
        {"a heap block larger than one probe", large.data(), large.size(), FALSE},
    };
    // A size of 0 is good even at null, while a size that wraps past the end of the address space
    // is bad.
    for (const auto& c : reads)
        EXPECT_EQ(IsBadReadPtr(c.address, c.size), c.bad) << c.name;

    const struct {
        const char* name;
        const void* address;
        BOOL bad;
    } code[] = {
        {"a platform function", reinterpret_cast<const void*>(&GetTickCount), FALSE},
        {"a C library function", reinterpret_cast<const void*>(&sysconf), FALSE},
        {"data on the stack", &onStack, TRUE},
        {"anonymous memory", base, TRUE},
        {"the hole", base + page, TRUE},
        {"null", nullptr, TRUE},
    };
    // Only mapped executable code counts as good; readable data on the stack or in anonymous
    // memory does not.
    for (const auto& c : code)
        EXPECT_EQ(IsBadCodePtr(reinterpret_cast<FARPROC>(const_cast<void*>(c.address))), c.bad) << c.name;

    // ReadProcessMemory copies up to the first unreadable byte.
    std::memcpy(base + page - 4, "abcd", 4);
    char copy[8] = {};
    SIZE_T copied = 99;
    EXPECT_TRUE(ReadProcessMemory(GetCurrentProcess(), base + page - 4, copy, 4, &copied));
    EXPECT_EQ(copied, 4u);
    EXPECT_EQ(std::string(copy, 4), "abcd");
    SetLastError(0);
    // Eight bytes from base + page - 4 run into the hole: the call fails with ERROR_PARTIAL_COPY
    // and reports at most the 4 readable bytes.
    EXPECT_FALSE(ReadProcessMemory(GetCurrentProcess(), base + page - 4, copy, 8, &copied));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PARTIAL_COPY));
    EXPECT_LE(copied, 4u);
    EXPECT_FALSE(ReadProcessMemory(GetCurrentProcess(), base + page, copy, 1, &copied));
    EXPECT_EQ(copied, 0u);
    // A handle other than the current process's is rejected with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(ReadProcessMemory(reinterpret_cast<HANDLE>(0x1234), base, copy, 1, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    munmap(base, page);
    munmap(base + 2 * page, page);
}

TEST(LocalHeap, FixedBlocksOnly)
{
    // LPTR yields a fixed, zero-filled block, checked byte by byte.
    auto* zeroed = static_cast<unsigned char*>(LocalAlloc(LPTR, 64));
    ASSERT_NE(zeroed, nullptr);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(zeroed[i], 0);
    // LocalFree returns null on success.
    EXPECT_EQ(LocalFree(zeroed), nullptr);
    // A zero-byte request still returns a block, which must be freed.
    HLOCAL empty = LocalAlloc(LMEM_FIXED, 0);
    EXPECT_NE(empty, nullptr);
    LocalFree(empty);
    // Moveable blocks are refused with ERROR_INVALID_PARAMETER.
    EXPECT_EQ(LocalAlloc(LMEM_MOVEABLE, 8), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(LocalFree(nullptr), nullptr);
}

}  // namespace
