// Web object types and tag classes, looked up in the tables the library builds at load.
#include <gtest/gtest.h>

#include <string>

#include "oleauto.h"
#include "webobjecttypes.h"

namespace test_webobjecttypes {

// Asks for the type with an output pointer, checks that the returned string is the one stored
// there, copies it by its length and frees it, so the caller frees nothing.
std::u16string TypeOf(LPCWSTR name, bool includeHtml5)
{
    BSTR out = nullptr;
    BSTR result = GetWebObjectType(&out, name, includeHtml5);
    EXPECT_EQ(out, result);
    std::u16string text(result, SysStringLen(result));
    SysFreeString(result);
    return text;
}

// The library's tables, in their load order.
class WebTables : public testing::Test {
protected:
    // Members of the fixture, so the tables exist only for TEST_F tests and are built anew for
    // each of them.
    CWebTagClasses tagClasses;
    CWebObjectTypes objectTypes;
    CHtml5WebObjectTypes html5ObjectTypes;
};

TEST_F(WebTables, ObjectTypes)
{
    // Both type tables hold 34 entries; names missing from a table, including empty and null ones,
    // come back as TextNode.
    EXPECT_EQ(objectTypes.Size(), 34u);
    EXPECT_EQ(html5ObjectTypes.Size(), 34u);
    const struct {
        const char16_t* name;
        const char16_t* classic;  // without HTML5
        const char16_t* html5;    // with HTML5
    } cases[] = {
        {u"PASSWORD", u"PasswordBox", u"PasswordBox"},
        {u"INPUT", u"TextNode", u"TextNode"},  // a tag class only; its types are the input types
        {u"ARTICLE", u"TextNode", u"Article"},
        {u"RANGE", u"TextNode", u"Slider"},
        {u"DATETIME-LOCAL", u"TextNode", u"DateTimeInput"},
        {u"#DOCUMENT-FRAGMENT", u"TextNode", u"ShadowRoot"},
        {u"OPTION", u"Option", u"Option"},
        {u"EMBED", u"Object", u"Object"},
        {u"div", u"TextNode", u"TextNode"},  // exact keys
        {u"DIV", u"Panel", u"Panel"},
        {u"#TEXT", u"Text", u"Text"},
        {u"", u"TextNode", u"TextNode"},
        {nullptr, u"TextNode", u"TextNode"},
    };
    // Each name is looked up without and with HTML5; keys match exactly, so lowercase div misses
    // while DIV gives Panel.
    for (const auto& c : cases) {
        EXPECT_EQ(TypeOf(c.name, false), c.classic);
        EXPECT_EQ(TypeOf(c.name, true), c.html5);
    }
    // A null output pointer still returns the string, which the caller must free.
    BSTR withoutOut = GetWebObjectType(nullptr, u"TD", false);  // the result alone
    EXPECT_EQ(std::u16string(withoutOut), u"Cell");
    SysFreeString(withoutOut);
}

TEST_F(WebTables, TagClasses)
{
    EXPECT_EQ(tagClasses.Size(), 46u);
    const struct {
        const char16_t* name;
        int classic;
        int html5;
    } cases[] = {
        {u"TD", WEB_TAG_CONTROL, WEB_TAG_CONTROL},  {u"INPUT", WEB_TAG_CONTROL, WEB_TAG_CONTROL},
        {u"TR", WEB_TAG_OTHER, WEB_TAG_OTHER},      {u"STYLE", WEB_TAG_OTHER, WEB_TAG_OTHER},
        {u"VIDEO", WEB_TAG_NONE, WEB_TAG_CONTROL},  {u"MATH", WEB_TAG_NONE, WEB_TAG_CONTROL},
        {u"SPAN", WEB_TAG_NONE, WEB_TAG_NONE},      {u"td", WEB_TAG_NONE, WEB_TAG_NONE},
        {nullptr, WEB_TAG_NONE, WEB_TAG_NONE},
    };
    // Tag classes match case exactly as well; VIDEO and MATH count as controls only when HTML5 is
    // included.
    for (const auto& c : cases) {
        EXPECT_EQ(GetWebTagClass(c.name, false), c.classic);
        EXPECT_EQ(GetWebTagClass(c.name, true), c.html5);
    }
}

TEST(WebTablesAbsent, LookupsFindNothing)
{
    // Without the fixture no table exists, so names the tables know fall back to TextNode and
    // WEB_TAG_NONE.
    EXPECT_EQ(TypeOf(u"PASSWORD", true), u"TextNode");
    EXPECT_EQ(GetWebTagClass(u"TD", true), WEB_TAG_NONE);
}

}  // namespace
