// Module resources registered at load and found through the Windows resource calls.
#include <gtest/gtest.h>

#include "kernel.h"
#include "resources.h"

namespace test_resources {

// Registered with sizeof kManifest - 1, so the terminating NUL is not part of the resource and its
// size is 11.
const char kManifest[] = "<manifest/>";
// Registered whole as RCDATA 101 and again as the first two bytes only under CUSTOM 7, so one
// buffer backs two resources of different sizes.
const BYTE kBlob[] = {1, 2, 3, 4, 5};

// Two fake modules: any distinct addresses serve as module handles.
int g_moduleA, g_moduleB;
// Resources are keyed by these handles, so any two distinct addresses give two independent
// modules.
HMODULE ModuleA() { return &g_moduleA; }
HMODULE ModuleB() { return &g_moduleB; }

// Each test starts with the same three resources in module A and none in B, because TearDown
// withdraws both modules whether or not a test registered anything under B.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT failing in SetUp stops SetUp, and the test body is then skipped.
        ASSERT_TRUE(RegisterModuleResource(ModuleA(), RT_RCDATA, MAKEINTRESOURCEW(101), kBlob, sizeof kBlob));
        ASSERT_TRUE(RegisterModuleResource(ModuleA(), RT_MANIFEST, u"App.Manifest", kManifest,
                                           sizeof kManifest - 1));
        ASSERT_TRUE(RegisterModuleResource(ModuleA(), u"CUSTOM", MAKEINTRESOURCEW(7), kBlob, 2));
    }
    void TearDown() override
    {
        UnregisterModuleResources(ModuleA());
        UnregisterModuleResources(ModuleB());
    }
};

// Note the argument order: FindResourceW takes the name before the type.
TEST_F(ResourcesTest, FoundResourcesGiveTheirBytes)
{
    const struct {
        LPCWSTR type;
        LPCWSTR name;
        const void* data;
        DWORD size;
    } cases[] = {
        {RT_RCDATA, MAKEINTRESOURCEW(101), kBlob, sizeof kBlob},
        {RT_MANIFEST, u"App.Manifest", kManifest, sizeof kManifest - 1},
        {RT_MANIFEST, u"app.MANIFEST", kManifest, sizeof kManifest - 1},  // names ignore case
        {u"custom", MAKEINTRESOURCEW(7), kBlob, 2},                        // so do type names
    };
    for (const auto& c : cases) {
        HRSRC found = FindResourceW(ModuleA(), c.name, c.type);
        ASSERT_NE(found, nullptr);
        HGLOBAL loaded = LoadResource(ModuleA(), found);
        ASSERT_NE(loaded, nullptr);
        // The pointer compared is the registered one, not a copy, so a registered buffer must stay
        // alive until its module is unregistered.
        EXPECT_EQ(LockResource(loaded), c.data);
        EXPECT_EQ(SizeofResource(ModuleA(), found), c.size);
        // FreeResource on a loaded resource returns FALSE here, as the test expects.
        EXPECT_FALSE(FreeResource(loaded));
    }
}

TEST_F(ResourcesTest, MissingResourcesSayWhatIsMissing)
{
    // Module B gets a resource so that it is a known module: asking it for RCDATA reports a
    // missing type, while the unknown handle below reports missing data.
    ASSERT_TRUE(RegisterModuleResource(ModuleB(), RT_STRING, MAKEINTRESOURCEW(1), kBlob, 1));
    const struct {
        HMODULE module;
        LPCWSTR type;
        LPCWSTR name;
        DWORD error;
    } cases[] = {
        {ModuleA(), RT_RCDATA, MAKEINTRESOURCEW(102), ERROR_RESOURCE_NAME_NOT_FOUND},
        {ModuleA(), RT_RCDATA, u"101", ERROR_RESOURCE_NAME_NOT_FOUND},  // a string is not the integer id
        {ModuleA(), RT_BITMAP, MAKEINTRESOURCEW(101), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {ModuleB(), RT_RCDATA, MAKEINTRESOURCEW(101), ERROR_RESOURCE_TYPE_NOT_FOUND},  // another module's
        {reinterpret_cast<HMODULE>(0x1000), RT_RCDATA, MAKEINTRESOURCEW(101), ERROR_RESOURCE_DATA_NOT_FOUND},
        {ModuleA(), nullptr, MAKEINTRESOURCEW(101), ERROR_INVALID_PARAMETER},
        {ModuleA(), RT_RCDATA, nullptr, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        // Clearing the error first ensures each expected code comes from this call and not from an
        // earlier one.
        SetLastError(0);
        EXPECT_EQ(FindResourceW(c.module, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST_F(ResourcesTest, RegistrationRulesAndWithdrawal)
{
    // A second registration under an existing module, type and id fails even with a different
    // size.
    EXPECT_FALSE(RegisterModuleResource(ModuleA(), RT_RCDATA, MAKEINTRESOURCEW(101), kBlob, 1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(RegisterModuleResource(nullptr, RT_RCDATA, MAKEINTRESOURCEW(1), kBlob, 1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(RegisterModuleResource(ModuleA(), RT_RCDATA, MAKEINTRESOURCEW(1), nullptr, 1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    // The same id under another module is a different resource.
    ASSERT_TRUE(RegisterModuleResource(ModuleB(), RT_RCDATA, MAKEINTRESOURCEW(101), kManifest, 3));
    HRSRC a = FindResourceW(ModuleA(), MAKEINTRESOURCEW(101), RT_RCDATA);
    HRSRC b = FindResourceW(ModuleB(), MAKEINTRESOURCEW(101), RT_RCDATA);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // B's RCDATA 101 resolves to B's own buffer, not to A's kBlob.
    EXPECT_EQ(LockResource(LoadResource(ModuleB(), b)), kManifest);

    // Withdrawing one module's resources invalidates its handles and leaves the other's.
    UnregisterModuleResources(ModuleA());
    EXPECT_EQ(FindResourceW(ModuleA(), MAKEINTRESOURCEW(101), RT_RCDATA), nullptr);
    // A handle found before its module was withdrawn is rejected with ERROR_INVALID_HANDLE, and
    // SizeofResource then returns 0.
    EXPECT_EQ(LoadResource(ModuleA(), a), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SizeofResource(ModuleA(), a), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SizeofResource(ModuleB(), b), 3u);
}

// Without the fixture, this test registers and withdraws its own resource; a null module in the
// lookup calls resolves to the handle GetModuleHandleW(nullptr) returns.
TEST(Resources, NullModuleIsTheMainProgram)
{
    HMODULE program = GetModuleHandleW(nullptr);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(RegisterModuleResource(program, RT_RCDATA, MAKEINTRESOURCEW(1), kBlob, sizeof kBlob));
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_RCDATA);
    EXPECT_EQ(LockResource(LoadResource(nullptr, found)), kBlob);
    UnregisterModuleResources(program);
}

}  // namespace
