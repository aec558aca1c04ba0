// Reads the hive files line by line. Anything that does not parse is skipped rather than reported: the
// files are edited by hand and are read while a library loads, when there is nobody to report to.
#include "kernel/regfile.h"

#include <algorithm>
#include <charconv>

#include "registry.h"
#include "textconv.h"

namespace rk::registry {
namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

template <typename T>
std::optional<T> ParseUnsigned(std::string_view s)
{
    s = Trim(s);
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    T v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

template <typename T>
std::vector<uint8_t> LittleEndian(T v)
{
    std::vector<uint8_t> out(sizeof v);
    for (size_t i = 0; i < sizeof v; ++i)
        out[i] = uint8_t(v >> (8 * i));
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::optional<std::vector<uint8_t>> ParseBinary(std::string_view s)
{
    std::vector<uint8_t> out;
    int high = -1;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == ',' || c == '\r') {
            if (high >= 0)
                return std::nullopt;  // a lone digit
            continue;
        }
        int d = HexDigit(c);
        if (d < 0)
            return std::nullopt;
        if (high < 0) {
            high = d;
        } else {
            out.push_back(uint8_t(high << 4 | d));
            high = -1;
        }
    }
    if (high >= 0)
        return std::nullopt;
    return out;
}

std::vector<uint8_t> WideString(std::string_view utf8)
{
    std::u16string wide = Utf8ToUtf16(utf8);
    const auto* bytes = reinterpret_cast<const uint8_t*>(wide.c_str());
    return std::vector<uint8_t>(bytes, bytes + (wide.size() + 1) * sizeof(char16_t));
}

// "type:text" after a value's '='.
std::optional<Value> ParseValue(std::string_view typed)
{
    size_t colon = typed.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string type = FoldCase(Trim(typed.substr(0, colon)));
    std::string_view text = typed.substr(colon + 1);
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);

    if (type == "sz")
        return Value{REG_SZ, WideString(text)};
    if (type == "expand_sz")
        return Value{REG_EXPAND_SZ, WideString(text)};
    if (type == "dword") {
        if (auto v = ParseUnsigned<uint32_t>(text))
            return Value{REG_DWORD, LittleEndian(*v)};
    } else if (type == "qword") {
        if (auto v = ParseUnsigned<uint64_t>(text))
            return Value{REG_QWORD, LittleEndian(*v)};
    } else if (type == "binary") {
        if (auto bytes = ParseBinary(text))
            return Value{REG_BINARY, std::move(*bytes)};
    }
    return std::nullopt;
}

}  // namespace

std::string FoldCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    return out;
}

std::vector<std::string> SplitKeyPath(std::string_view path)
{
    std::vector<std::string> parts;
    while (!path.empty()) {
        size_t sep = path.find('\\');
        std::string_view part = path.substr(0, sep);
        if (!part.empty())
            parts.push_back(FoldCase(part));
        if (sep == std::string_view::npos)
            break;
        path.remove_prefix(sep + 1);
    }
    return parts;
}

std::optional<ValueMap> FindKey(std::string_view text, std::string_view hive,
                                const std::vector<std::string>& path)
{
    const std::string foldedHive = FoldCase(hive);
    bool found = path.empty();  // a hive's root key always exists
    bool inKey = false;
    ValueMap values;

    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);  // a byte-order mark left by an editor
    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string_view line = Trim(text.substr(0, eol));
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;

        if (line.front() == '[') {
            inKey = false;
            if (line.back() != ']')
                continue;
            std::vector<std::string> parts = SplitKeyPath(line.substr(1, line.size() - 2));
            if (parts.empty() || parts.front() != foldedHive || parts.size() - 1 < path.size())
                continue;
            if (!std::equal(path.begin(), path.end(), parts.begin() + 1))
                continue;
            found = true;
            inKey = parts.size() - 1 == path.size();
            continue;
        }

        size_t eq = line.find('=');
        if (!inKey || eq == std::string_view::npos)
            continue;
        std::string_view name = Trim(line.substr(0, eq));
        if (name.empty())
            continue;
        if (auto value = ParseValue(line.substr(eq + 1)))
            values[name == "@" ? std::string() : FoldCase(name)] = std::move(*value);
    }
    if (!found)
        return std::nullopt;
    return values;
}

}  // namespace rk::registry
