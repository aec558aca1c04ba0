// GUID creation and the braced text form, both ways.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "com.h"

// Gives googletest the braced text form of a GUID for its failure messages.
void PrintTo(const GUID& g, std::ostream* os) { *os << rk::GuidToString(g); }

namespace test_guid {

// Widens byte by byte, which is correct only for the ASCII text used in these tests.
std::u16string utf16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// GuidFromText runs at compile time here and takes the text without braces.
static_assert(rk::GuidFromText("00020400-0000-0000-C000-000000000046") == IID_IDispatch,
              "the text parser reads every field");
static_assert(rk::GuidFromText("1cf2b120-547d-101b-8e65-08002b2bd119") == IID_IErrorInfo,
              "the text parser takes lower case");

TEST(Guid, TextRoundTrip)
{
    struct Case {
        GUID guid;
        const char* text;
    };
    // The all-zero case, the all-F case and the case with distinct nibbles show any field that is
    // read or written in the wrong place or order.
    const Case cases[] = {
        {GUID_NULL, "{00000000-0000-0000-0000-000000000000}"},
        {IID_IUnknown, "{00000000-0000-0000-C000-000000000046}"},
        {IID_ICreateErrorInfo, "{22F03340-547D-101B-8E65-08002B2BD119}"},
        {{0x01234567, 0x89AB, 0xCDEF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}},
         "{01234567-89AB-CDEF-FEDC-BA9876543210}"},
        {{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
         "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 39 is the 38 characters of the braced form plus the NUL. The returned count includes
        // that NUL.
        OLECHAR buffer[39];
        ASSERT_EQ(StringFromGUID2(c.guid, buffer, 39), 39);
        EXPECT_EQ(std::u16string(buffer), utf16(c.text));
        EXPECT_EQ(rk::GuidToString(c.guid), c.text);

        LPOLESTR allocated = nullptr;
        // StringFromCLSID and StringFromIID allocate their result, which the caller frees with
        // CoTaskMemFree.
        ASSERT_EQ(StringFromCLSID(c.guid, &allocated), S_OK);
        EXPECT_EQ(std::u16string(allocated), utf16(c.text));
        CoTaskMemFree(allocated);
        ASSERT_EQ(StringFromIID(c.guid, &allocated), S_OK);
        EXPECT_EQ(std::u16string(allocated), utf16(c.text));
        CoTaskMemFree(allocated);

        GUID back{};
        EXPECT_EQ(CLSIDFromString(buffer, &back), S_OK);
        EXPECT_EQ(back, c.guid);
        // Resetting back means IIDFromString has to write every field itself.
        back = {};
        EXPECT_EQ(IIDFromString(buffer, &back), S_OK);
        EXPECT_EQ(back, c.guid);
    }
}

TEST(Guid, StringFromGuid2NeedsRoomForTheNul)
{
    OLECHAR buffer[40];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // One character short fails with 0 and writes nothing, as the untouched buffer[0] shows.
    EXPECT_EQ(StringFromGUID2(IID_IUnknown, buffer, 38), 0);
    EXPECT_EQ(buffer[0], u'#');
    EXPECT_EQ(StringFromGUID2(IID_IUnknown, nullptr, 39), 0);
    // A larger buffer still gets exactly 39 characters, so buffer[39] keeps its fill.
    EXPECT_EQ(StringFromGUID2(IID_IUnknown, buffer, 40), 39);
    EXPECT_EQ(buffer[38], 0);
    EXPECT_EQ(buffer[39], u'#');
}

TEST(Guid, ParsingAcceptsLowerCase)
{
    GUID g{};
    ASSERT_EQ(CLSIDFromString(u"{22f03340-547d-101b-8e65-08002b2bd119}", &g), S_OK);
    EXPECT_EQ(g, IID_ICreateErrorInfo);
}

TEST(Guid, MalformedTextIsRejected)
{
    // Each entry breaks one rule of the braced form. The ProgId shows that names are not looked
    // up.
    const char16_t* bad[] = {
        u"",
        u"{",
        u"00000000-0000-0000-C000-000000000046",    // no braces
        u"{00000000-0000-0000-C000-000000000046",   // no closing brace
        u"{00000000-0000-0000-C000-000000000046}x", // trailing text
        u"{00000000-0000-0000-C000-00000000004}",   // one digit short
        u"{00000000-0000-0000-C000-0000000000046}", // one digit long
        u"{0000000-00000-0000-C000-000000000046}",  // hyphen misplaced
        u"{00000000-0000-0000-C000+000000000046}",  // not a hyphen
        u"{0000000G-0000-0000-C000-000000000046}",  // not hexadecimal
        u"{00000000-0000-0000-C000-00000000004 }",
        u"Some.ProgId",
    };
    for (const char16_t* text : bad) {
        SCOPED_TRACE(std::string(text, text + std::char_traits<char16_t>::length(text)));
        GUID g = IID_IUnknown;
        // The same bad text gives CO_E_CLASSSTRING from CLSIDFromString but E_INVALIDARG from
        // IIDFromString.
        EXPECT_EQ(CLSIDFromString(text, &g), CO_E_CLASSSTRING);
        EXPECT_EQ(IIDFromString(text, &g), E_INVALIDARG);
    }
}

TEST(Guid, NullArguments)
{
    GUID g = IID_IUnknown;
    EXPECT_EQ(CLSIDFromString(nullptr, &g), S_OK);  // null text names GUID_NULL
    EXPECT_EQ(g, GUID_NULL);
    EXPECT_EQ(CLSIDFromString(u"{00000000-0000-0000-C000-000000000046}", nullptr), E_INVALIDARG);
    EXPECT_EQ(IIDFromString(u"{00000000-0000-0000-C000-000000000046}", nullptr), E_INVALIDARG);
    EXPECT_EQ(StringFromCLSID(g, nullptr), E_INVALIDARG);
    EXPECT_EQ(StringFromIID(g, nullptr), E_INVALIDARG);
    EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

TEST(Guid, CreatedGuidsAreRandomVersion4)
{
    GUID a{}, b{};
    ASSERT_EQ(CoCreateGuid(&a), S_OK);
    ASSERT_EQ(CoCreateGuid(&b), S_OK);
    EXPECT_NE(a, b);
    for (const GUID& g : {a, b}) {
        // The top nibble of Data3 holds the version, so 0x4xxx shifted right by 12 gives 4. The
        // top two bits of Data4[0] being 10 marks the standard variant.
        EXPECT_EQ(g.Data3 >> 12, 4);
        EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);
    }
}

}  // namespace test_guid
