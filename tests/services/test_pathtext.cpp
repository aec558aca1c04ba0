// Leaf names, masked URL parameters, lines and text pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oleauto.h"
#include "pathtext.h"

namespace test_pathtext {

// Take returns this text for a null BSTR, so an expectation can tell a null result from an empty
// string.
const std::u16string kNull = u"(null)";

// Takes ownership of text: it copies SysStringLen characters, so embedded nulls survive, and then
// frees the BSTR; a null input gives kNull.
std::u16string Take(BSTR text)
{
    std::u16string value = text != nullptr ? std::u16string(text, SysStringLen(text)) : kNull;
    SysFreeString(text);
    return value;
}

TEST(LeafNames, OfPathsAndUrls)
{
    // The leaf ends at '?', '#' or '&'. Dropping the extension removes only the part after the
    // last dot, and only a dot inside the leaf counts: "a.b/c" keeps "c" and "archive.tar.gz"
    // keeps "archive.tar". A path ending in a slash or a null path gives a null result, while an
    // empty path gives an empty string.
    const struct {
        const char16_t* path;
        bool dropExtension;
        std::u16string leaf;
    } cases[] = {
        {u"c:\\dir\\file.txt", true, u"file"},     {u"c:\\dir\\file.txt", false, u"file.txt"},
        {u"dir/page.html?x=1", false, u"page.html"}, {u"dir/page.html?x=1", true, u"page"},
        {u"dir/", false, kNull},                     {u"dir/", true, kNull},
        {u"a.b/c", true, u"c"},                      {u"archive.tar.gz", true, u"archive.tar"},
        {u"http://host/x#frag", false, u"x"},        {u"name&more", false, u"name"},
        {u"plain", true, u"plain"},                  {u"", false, u""},
        {nullptr, false, kNull},
    };
    for (const auto& c : cases) {
        // Reports the index of the failing case.
        SCOPED_TRACE(&c - cases);
        // Preset to a non-null value so each expectation holds only if GetLeafName writes its
        // result, a null result included.
        BSTR out = reinterpret_cast<BSTR>(1);
        GetLeafName(&out, c.path, c.dropExtension);
        EXPECT_EQ(Take(out), c.leaf);
    }
    GetLeafName(nullptr, u"a/b", false);  // nowhere to put it: nothing
}

// Allocates one BSTR per name; MaskUrlParameters takes them over and empties the vector, so the
// test frees none of them.
std::vector<BSTR> Names(std::initializer_list<const char16_t*> names)
{
    std::vector<BSTR> list;
    for (const char16_t* name : names)
        list.push_back(SysAllocString(name));
    return list;
}

TEST(UrlMasking, ListedParametersLoseTheirValues)
{
    // Names match without regard to case. A value runs up to the next '&', so "a=1=2" becomes
    // "a=*", and a parameter without '=' is kept. '?' and ';' start the parameters but '#' does
    // not, so "b" after "#a=1?" is still masked. A "*" name replaces everything from the start of
    // the parameters with "*", and a URL with no parameters is left as it is. An empty or null URL
    // gives a null result.
    const struct {
        const char16_t* url;
        std::initializer_list<const char16_t*> names;
        std::u16string expected;
    } cases[] = {
        {u"/find?name=bob&city=paris&x=1", {u"city"}, u"/find?name=bob&city=*&x=1"},
        {u"/p?Name=a&city=b&n=c", {u"name", u"CITY"}, u"/p?Name=*&city=*&n=c"},
        {u"/p?a=1", {u"*"}, u"/p*"},
        {u"/p;x=1", {u"b", u"*"}, u"/p*"},
        {u"/plain", {u"*"}, u"/plain"},
        {u"/p?", {u"a"}, u"/p?"},
        {u"/p", {u"a"}, u"/p"},
        {u"/p?a=1=2&a", {u"a"}, u"/p?a=*&a"},
        {u"/p#a=1?b=2", {u"b"}, u"/p#a=1?b=*"},
        {u"/p?a=1", {}, u"/p?a=1"},
        {u"", {u"a"}, kNull},
        {nullptr, {u"a"}, kNull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        std::vector<BSTR> names = Names(c.names);
        BSTR out = reinterpret_cast<BSTR>(1);
        MaskUrlParameters(c.url, names, &out);
        EXPECT_EQ(Take(out), c.expected);
        // Every case, success or not, consumes the names.
        EXPECT_TRUE(names.empty()) << "the names are consumed";
    }
    // Even with no place for the result the names are consumed.
    std::vector<BSTR> names = Names({u"a"});
    MaskUrlParameters(u"/p?a=1", names, nullptr);
    EXPECT_TRUE(names.empty());

    // Parameter names count with their first 255 characters.
    const std::u16string longName(300, u'n');
    // Only the first 255 of the 300 characters are listed, yet the whole 300-character parameter
    // is masked.
    names = Names({longName.substr(0, 255).c_str()});
    BSTR out = nullptr;
    MaskUrlParameters((u"/p?" + longName + u"=secret").c_str(), names, &out);
    EXPECT_EQ(Take(out), u"/p?" + longName + u"=*");
}

TEST(Lines, LastLineFirstEmptyLinesDropped)
{
    const struct {
        std::u16string text;
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"a\n\nb", {u"b", u"a"}},
        {u"one\r\ntwo\r\n", {u"two\r", u"one\r"}},
        {u"\n\n", {}},
        {u"single", {u"single"}},
        {u"", {}},
    };
    // Only '\n' splits, so "\r" stays on each line. Lines come back last first, and empty lines
    // are dropped: "a\n\nb" gives "b" then "a".
    for (const auto& c : cases) {
        BSTR text = SysAllocStringLen(c.text.data(), static_cast<UINT>(c.text.size()));
        // The stale element is absent from every expected list, so SplitLines replaces what the
        // vector held before.
        std::vector<BSTR> lines = {SysAllocString(u"left from before")};
        SplitLines(text, lines);
        std::vector<std::u16string> got;
        // Take frees each line as it is read.
        for (BSTR line : lines)
            got.push_back(Take(line));
        EXPECT_EQ(got, c.lines);
        SysFreeString(text);
    }
    std::vector<BSTR> lines;
    // A null text leaves the vector empty.
    SplitLines(nullptr, lines);
    EXPECT_TRUE(lines.empty());
}

TEST(TextPieces, StopAtTheEnd)
{
    // TextPiece takes count characters from index start and stops at the end of the text. A start
    // past the end or a null text gives an empty string. TextFrom behaves the same from start to
    // the end.
    EXPECT_EQ(TextPiece(u"abcdef", 1, 3), u"bcd");
    EXPECT_EQ(TextPiece(u"abc", 1, 10), u"bc");
    EXPECT_EQ(TextPiece(u"abc", 5, 1), u"");
    EXPECT_EQ(TextPiece(nullptr, 0, 1), u"");
    EXPECT_EQ(TextFrom(u"abcdef", 4), u"ef");
    EXPECT_EQ(TextFrom(u"abc", 3), u"");
    EXPECT_EQ(TextFrom(u"abc", 99), u"");
}

}  // namespace
