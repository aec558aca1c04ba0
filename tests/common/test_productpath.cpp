// The folder and PATH rules of the product path, on their own; the published environment of a real
// load is tested in test_module.cpp.
#include <gtest/gtest.h>

#include "productpath.h"
#include "textconv.h"

namespace test_productpath {

// Only a last folder named exactly "extensions", in any case, is replaced by its parent; names
// that merely contain the word stay. A library at the root gives "/", and a bare file name gives
// an empty folder.
TEST(ProductPath, FolderIsTheLibraryFolderOrTheParentOfAnExtensionsFolder)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/Product/Bin/lib.so", "/opt/Product/Bin"},
        {"/opt/Product/Bin/EXTENSIONS/lib.so", "/opt/Product/Bin"},
        {"/opt/Product/Bin/extensions2/lib.so", "/opt/Product/Bin/extensions2"},
        {"/opt/Product/Bin/MyExtensions/lib.so", "/opt/Product/Bin/MyExtensions"},
        {"/extensions/lib.so", "/"},
        {"/lib.so", "/"},
        {"lib.so", ""},
    };
    for (const auto& [modulePath, folder] : cases)
        EXPECT_EQ(Utf16ToUtf8(GetProductFolder(Utf8ToUtf16(modulePath))), folder) << modulePath;
}

// Entries are compared whole and with case: a prefix, a suffix or a differently cased entry does
// not count, so the folder goes in front. Empty entries are kept as they are.
TEST(ProductPath, PathGainsTheFolderUnlessAnEntryIsExactlyIt)
{
    const std::u16string folder = u"/opt/Bin";
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"/bin", u"/opt/Bin:/bin"},
        {u"/opt/Bin", u"/opt/Bin"},
        {u"/bin:/opt/Bin", u"/bin:/opt/Bin"},
        {u"/bin:/opt/Bin:/sbin", u"/bin:/opt/Bin:/sbin"},
        {u"/opt/Bin/sub:/x/opt/Bin", u"/opt/Bin:/opt/Bin/sub:/x/opt/Bin"},
        {u"/opt/bin", u"/opt/Bin:/opt/bin"},
        {u"/bin::", u"/opt/Bin:/bin::"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(PrependToSearchPath(path, folder), expected) << Utf16ToUtf8(path);
}

}  // namespace
