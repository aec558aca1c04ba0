// Pointer tests bounded by the application address range of the snapshot taken at load.
#include <sys/mman.h>

#include <gtest/gtest.h>

#include "pointertests.h"
#include "sysutils.h"

namespace test_pointertests {

TEST(PointerTests, BoundedByTheApplicationRange)
{
    // Fills the snapshot that SystemInfoSnapshot returns, and the test reads that snapshot for the
    // application address range.
    CaptureSystemInfo();
    const SYSTEM_INFO& system = SystemInfoSnapshot();
    // A page with no access lies inside the range but cannot be read, so the probe, not the range,
    // must reject it.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    const int data = 1;
    // These point one byte outside each end of the snapshot's range.
    const auto* belowRange = static_cast<const char*>(system.lpMinimumApplicationAddress) - 1;
    const auto* aboveRange = static_cast<const char*>(system.lpMaximumApplicationAddress) + 1;
    const void* code = reinterpret_cast<const void*>(&CaptureSystemInfo);

    // Data is readable but not code. The address of a function passes both checks. Every other
    // case fails both.
    const struct {
        const char* name;
        const void* p;
        bool badRead;
        bool badCode;
    } cases[] = {
        {"data", &data, false, true},
        {"code", code, false, false},
        {"a page without access", page, true, true},
        {"below the application range", belowRange, true, true},
        {"above the application range", aboveRange, true, true},
        {"null", nullptr, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsBadReadPointer(c.p, sizeof(int)), c.badRead);
        EXPECT_EQ(IsBadCodePointer(c.p), c.badCode);
        // Unbounded, the range decides nothing: below and above it only the probe answers.
        EXPECT_EQ(IsBadReadPointerUnbounded(c.p, sizeof(int)), IsBadReadPtr(c.p, sizeof(int)) != FALSE);
        // The function pointer goes through const_cast and reinterpret_cast only to fit
        // IsBadCodePtr's FARPROC parameter.
        EXPECT_EQ(IsBadCodePointerUnbounded(c.p),
                  IsBadCodePtr(reinterpret_cast<FARPROC>(const_cast<void*>(c.p))) != FALSE);
    }
    munmap(page, 4096);
}

}  // namespace
