// Texts published for windows in named shared memory: publish, replace, read and absent, names, argument
// checks, and mappings whose size another publisher chose.
#include <QWidget>

#include <cstring>
#include <string>
#include <thread>

#include "filemapping.h"
#include "oleauto.h"
#include "support/qt_test_app.h"
#include "windowstrings.h"

namespace test_windowstrings {

// winId() makes Qt create the widget's native window, so the handle returned is a real HWND that
// the window-string calls accept.
HWND Hwnd(QWidget& widget) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(widget.winId())); }

struct OwnedBstr {
    // SysAllocStringLen keeps the exact length, so an empty text still gives a non-null BSTR of
    // length zero, which the "empty, not null" check relies on.
    explicit OwnedBstr(const std::u16string& text) : value(SysAllocStringLen(text.data(), UINT(text.size()))) {}
    ~OwnedBstr() { SysFreeString(value); }
    BSTR value;
};

// What a reader on another thread gets: the HRESULT and the text ("(null)" for a null BSTR).
std::pair<HRESULT, std::u16string> Read(HWND window, LPCWSTR prefix)
{
    std::pair<HRESULT, std::u16string> result;
    std::thread([&] {
        // Starts non-null, so a null result for an absent text shows that ReadWindowString itself
        // wrote null.
        BSTR text = reinterpret_cast<BSTR>(1);
        result.first = ReadWindowString(window, prefix, &text);
        result.second = text != nullptr ? std::u16string(text, SysStringLen(text)) : u"(null)";
        SysFreeString(text);
    }).join();
    return result;
}

class WindowStrings : public testing::Test {
protected:
    // Built before the widgets and alive for each whole test; without one, publishing fails, as
    // PublishingNeedsTheRegistry shows.
    CWindowStringMappings registry;
    QWidget first, second;
};

TEST_F(WindowStrings, PublishReplaceReadAndAbsent)
{
    const HWND a = Hwnd(first), b = Hwnd(second);
    OwnedBstr abc(u"abc"), xy(u"xy"), empty(u""), other(u"other prefix"), otherWindow(u"other window");
    // Before anything is published, a read gives S_FALSE and a null text rather than an error.
    EXPECT_EQ(Read(a, u"Tip"), std::make_pair(S_FALSE, std::u16string(u"(null)")));

    EXPECT_EQ(PublishWindowString(a, u"Tip", abc.value), S_OK);
    EXPECT_EQ(Read(a, u"Tip"), std::make_pair(S_OK, std::u16string(u"abc")));
    // Publishing again for the same window and prefix replaces the text instead of adding a second
    // one.
    EXPECT_EQ(PublishWindowString(a, u"Tip", xy.value), S_OK);
    EXPECT_EQ(Read(a, u"Tip"), std::make_pair(S_OK, std::u16string(u"xy")));
    EXPECT_EQ(PublishWindowString(a, u"Name", other.value), S_OK);
    EXPECT_EQ(PublishWindowString(b, u"Tip", otherWindow.value), S_OK);
    EXPECT_EQ(Read(a, u"Tip"), std::make_pair(S_OK, std::u16string(u"xy")));
    EXPECT_EQ(Read(a, u"Name"), std::make_pair(S_OK, std::u16string(u"other prefix")));
    EXPECT_EQ(Read(b, u"Tip"), std::make_pair(S_OK, std::u16string(u"other window")));
    EXPECT_EQ(Read(a, u"tip"), std::make_pair(S_FALSE, std::u16string(u"(null)"))) << "names are exact";

    EXPECT_EQ(PublishWindowString(a, u"Empty", empty.value), S_OK);
    EXPECT_EQ(Read(a, u"Empty"), std::make_pair(S_OK, std::u16string()));  // empty, not null
}

TEST_F(WindowStrings, NamesAndArguments)
{
    // The name is the prefix, then "W", then the number in decimal, then a fixed suffix; 1234 and
    // "Tip" give "TipW1234RK14", and a negative number keeps its minus sign.
    EXPECT_EQ(MakeWindowStringMappingName(1234, u"Tip"), "TipW1234RK14");
    EXPECT_EQ(MakeWindowStringMappingName(-5, u""), "W-5RK14");
    EXPECT_EQ(MakeWindowStringMappingName(1, u"caf\u00e9"), "caf\xe9W1RK14");
    EXPECT_EQ(MakeWindowStringMappingName(1, u"\u20ac"), "") << "outside Latin-1";
    // 250 prefix characters plus "W1RK14" come to 256, one over the limit, so no name is made.
    EXPECT_EQ(MakeWindowStringMappingName(1, std::u16string(250, u'p').c_str()), "") << "over 255 characters";
    EXPECT_EQ(MakeWindowStringMappingName(1, nullptr), "");

    const HWND window = Hwnd(first);
    const HWND notAWindow = reinterpret_cast<HWND>(0x7654321);
    OwnedBstr text(u"t");
    BSTR read = nullptr;
    const struct {
        const char* name;
        HWND window;
        LPCWSTR prefix;
        BSTR text;
        BSTR* out;
        HRESULT readResult;
    } cases[] = {
        {"not a window", notAWindow, u"Tip", text.value, &read, E_INVALIDARG},
        {"null prefix", window, nullptr, text.value, &read, E_INVALIDARG},
        {"prefix outside Latin-1", window, u"\u20ac", text.value, &read, E_INVALIDARG},
        {"null text, null out pointer", window, u"Tip", nullptr, nullptr, E_POINTER},
    };
    // Publishing fails with E_INVALIDARG in every case, even for a null text; reading fails with
    // E_POINTER only when the out pointer is null.
    for (const auto& c : cases) {
        EXPECT_EQ(PublishWindowString(c.window, c.prefix, c.text), E_INVALIDARG) << c.name;
        EXPECT_EQ(ReadWindowString(c.window, c.prefix, c.out), c.readResult) << c.name;
    }
    // None of the failing reads wrote to the out pointer.
    EXPECT_EQ(read, nullptr);
}

TEST(WindowStringsWithoutRegistry, PublishingNeedsTheRegistry)
{
    QWidget window;
    OwnedBstr text(u"t");
    EXPECT_EQ(PublishWindowString(Hwnd(window), u"Tip", text.value), E_UNEXPECTED);
}

// A mapping of the name that someone else made first keeps its size: the text is cut to it, and a mapping
// without any zero character is read up to its end, never beyond.
TEST_F(WindowStrings, MappingsOfAnotherSizeStayInBounds)
{
    const HWND window = Hwnd(first);
    // The number is the handle cut to int, so this test makes the mapping under the same name that
    // publishing looks for, before publishing does.
    const int number = static_cast<int>(reinterpret_cast<uintptr_t>(window));
    const std::string name = MakeWindowStringMappingName(number, u"Small");
    // Only 4 bytes are asked for; the publisher opens this existing mapping, so the 5000-character
    // text must be cut to fit it, and the read returns a leading part of it.
    HANDLE small = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4, name.c_str());
    ASSERT_NE(small, nullptr);
    const std::u16string longText(5000, u'L');
    OwnedBstr text(longText);
    EXPECT_EQ(PublishWindowString(window, u"Small", text.value), S_OK);
    const auto cut = Read(window, u"Small");
    EXPECT_EQ(cut.first, S_OK);
    EXPECT_LT(cut.second.size(), longText.size());
    EXPECT_EQ(cut.second, longText.substr(0, cut.second.size()));
    CloseHandle(small);

    const std::string fullName = MakeWindowStringMappingName(number, u"Full");
    HANDLE full = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8192, fullName.c_str());
    ASSERT_NE(full, nullptr);
    void* view = MapViewOfFile(full, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    // 4096 UTF-16 characters fill all 8192 bytes, so the reader must stop at the mapping's end and
    // return exactly 4096 characters.
    std::fill_n(static_cast<char16_t*>(view), 4096, u'x');  // no zero character anywhere
    UnmapViewOfFile(view);
    EXPECT_EQ(Read(window, u"Full"), std::make_pair(S_OK, std::u16string(4096, u'x')));
    CloseHandle(full);
}

}  // namespace
