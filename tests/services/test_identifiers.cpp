// Identifiers built from free text.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "identifiers.h"
#include "oleauto.h"

namespace test_identifiers {

// Fills the buffer with '#' so any unwritten character shows, and copies start in as the
// identifier so far. After the append, the character at the new length must be the terminator the
// function wrote. maximum caps the total length including start: "save" plus "more words" with a
// maximum of 8 gives "saveMore".
std::u16string Built(LPCWSTR source, int maximum, std::u16string start = u"")
{
    std::u16string buffer(64, u'#');
    start.copy(buffer.data(), start.size());
    int length = static_cast<int>(start.size());
    AppendIdentifierWords(buffer.data(), &length, source, maximum);
    EXPECT_EQ(buffer[static_cast<size_t>(length)], u'\0');
    return buffer.substr(0, static_cast<size_t>(length));
}

// The cases show a leading capital followed by another capital being dropped, both in
// "CFileDialog" and in "OK". Non-ASCII letters end a word, and a leading digit is skipped.
TEST(Identifiers, WordsBecomeLowerCamelCase)
{
    const struct {
        const char16_t* source;
        int maximum;
        const char16_t* start;
        const char16_t* expected;
    } cases[] = {
        {u"Save As...", 20, u"", u"saveAs"},
        {u"&Open File", 20, u"", u"openFile"},
        {u"CFileDialog", 20, u"", u"filedialog"},  // a class prefix goes, inner capitals are lowered
        {u"OK", 20, u"", u"k"},
        {u"2nd try", 20, u"", u"ndTry"},            // no leading digit
        {u"v2 x", 20, u"", u"v2X"},
        {u"  hello  world  ", 20, u"", u"helloWorld"},
        {u"caf\u00e9 au lait", 20, u"", u"cafAuLait"},  // ASCII only
        {u"Save As", 3, u"", u"sav"},                   // never beyond the maximum
        {u"more words", 8, u"save", u"saveMore"},       // continues an identifier: the first word capitalised
        {u"...", 20, u"", u""},
        {nullptr, 20, u"", u""},
        {u"abc", 0, u"", u""},
    };
    for (const auto& c : cases) {
        // The row index, taken from the element's offset within cases.
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(Built(c.source, c.maximum, c.start), c.expected);
    }
    // Direct calls check the return value. Text with no usable characters gives false, an appended
    // word gives true, and a null buffer gives false.
    std::u16string buffer(8, u'#');
    int length = 0;
    EXPECT_FALSE(AppendIdentifierWords(buffer.data(), &length, u"?!", 5));
    EXPECT_TRUE(AppendIdentifierWords(buffer.data(), &length, u"x", 5));
    EXPECT_FALSE(AppendIdentifierWords(nullptr, &length, u"x", 5));
}

// Owns one BSTR per text, keeping null entries as null BSTRs, and frees them all on destruction.
struct Bstrs {
    std::vector<BSTR> values;
    explicit Bstrs(std::initializer_list<const char16_t*> texts)
    {
        for (const char16_t* text : texts)
            values.push_back(text ? SysAllocString(text) : nullptr);
    }
    ~Bstrs()
    {
        for (BSTR value : values)
            SysFreeString(value);
    }
};

// Alternatives are tried in order and the first one that adds characters is taken. nullptr, "ok"
// and "..." all add nothing after "k", so "Dialog" wins. With a maximum of 10, "saveAs" (6) plus
// "File" (4) exactly fills it and "Dialog" is cut.
TEST(Identifiers, UniqueIdentifiersFromAlternatives)
{
    const struct {
        const char16_t* text;
        std::initializer_list<const char16_t*> alternatives;
        int maximum;
        const char16_t* expected;
    } cases[] = {
        {u"OK", {u"Button"}, 20, u"kButton"},
        {u"OK", {nullptr, u"ok", u"...", u"Dialog", u"Other"}, 20, u"kDialog"},  // first that adds something
        {u"Save As", {u"File Dialog"}, 10, u"saveAsFile"},
        {u"", {u"Label"}, 20, u"label"},
        {u"...", {}, 20, u""},
        {u"Cancel", {u"Button"}, INT_MAX, u"cancelButton"},  // a huge maximum costs nothing more
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Bstrs alternatives(c.alternatives);
        BSTR out = nullptr;
        ASSERT_EQ(MakeUniqueIdentifier(c.text, alternatives.values, c.maximum, &out), S_OK);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::u16string(out, SysStringLen(out)), c.expected);
        SysFreeString(out);
    }
    // Preset to a non-null value, so the test sees the failure path set out to null.
    BSTR out = reinterpret_cast<BSTR>(1);
    Bstrs one({u"Button"});
    EXPECT_EQ(MakeIdentifier(u"OK", one.values[0], 0, &out), E_INVALIDARG);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(MakeIdentifier(nullptr, one.values[0], 5, &out), E_INVALIDARG);
    EXPECT_EQ(MakeIdentifier(u"OK", one.values[0], 5, nullptr), E_POINTER);
    // The maximum of 5 cuts "kButton" to "kButt": "k" plus four letters.
    ASSERT_EQ(MakeIdentifier(u"OK", one.values[0], 5, &out), S_OK);
    EXPECT_EQ(std::u16string(out), u"kButt");
    SysFreeString(out);
}

TEST(Identifiers, SeparatorsAndTypePrefixes)
{
    // '$', '+' and '.' become '_', and an existing '_' stays.
    BSTR name = SysAllocString(u"a$b+c.d_e");
    EXPECT_EQ(ReplaceNameSeparators(&name), S_OK);
    EXPECT_EQ(std::u16string(name), u"a_b_c_d_e");
    SysFreeString(name);
    BSTR none = nullptr;
    // A null BSTR and a null pointer to one are both accepted as nothing to do.
    EXPECT_EQ(ReplaceNameSeparators(&none), S_OK);
    EXPECT_EQ(ReplaceNameSeparators(nullptr), S_OK);
    std::u16string text = u"Qt.Core$1";
    ReplaceNameSeparators(text);
    EXPECT_EQ(text, u"Qt_Core_1");

    // The prefix letter goes only when an uppercase then a lowercase letter follow it, as in
    // "CButton". "CD", "Cxx" and "CBUTTON" are kept whole, and a different letter leaves the name
    // alone.
    const struct {
        const char16_t* name;
        char16_t letter;
        const char16_t* expected;
    } cases[] = {
        {u"CButton", u'C', u"Button"}, {u"CD", u'C', u"CD"},     {u"Cxx", u'C', u"Cxx"},
        {u"CBUTTON", u'C', u"CBUTTON"}, {u"IUnknown", u'I', u"Unknown"}, {u"IUnknown", u'C', u"IUnknown"},
        {u"", u'C', u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripTypePrefix(c.name, c.letter), c.expected);
}

}  // namespace
