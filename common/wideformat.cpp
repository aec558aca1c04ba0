// Numbers are formatted by the C library one conversion at a time (their output is ASCII); strings and
// characters are handled here, because their width and precision count UTF-16 units.
#include "wideformat.h"

#include <cstdio>
#include <cstdint>

namespace {

enum class Length { None, Char, Short, Long, LongLong, Size, IntMax, PtrDiff, LongDouble, Int32, Int64, Wide };

struct Directive {
    std::string flags;
    int width = -1;
    int precision = -1;
    Length length = Length::None;
};

bool IsFlag(char16_t c) { return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0'; }

constexpr int kAbsent = -1;
constexpr int kMaxCount = 1000000;  // no text needs more; refusing it keeps allocations bounded

// Reads a decimal count or "*" (taken from the arguments, may be negative); kAbsent when there is none.
// Clears `ok` for a count beyond kMaxCount.
int ReadCount(LPCWSTR& p, va_list& args, bool& ok)
{
    int value = kAbsent;
    if (*p == u'*') {
        ++p;
        value = va_arg(args, int);
        if (value > kMaxCount || value < -kMaxCount)
            ok = false;
        return value;
    }
    while (*p >= u'0' && *p <= u'9') {
        value = (value < 0 ? 0 : value) * 10 + (*p++ - u'0');
        if (value > kMaxCount) {
            ok = false;
            return kAbsent;
        }
    }
    return value;
}

Length ReadLength(LPCWSTR& p)
{
    auto starts = [&p](std::u16string_view prefix) {
        if (std::u16string_view(p).substr(0, prefix.size()) != prefix)
            return false;
        p += prefix.size();
        return true;
    };
    if (starts(u"hh")) return Length::Char;
    if (starts(u"h")) return Length::Short;
    if (starts(u"ll")) return Length::LongLong;
    if (starts(u"l")) return Length::Long;
    if (starts(u"w")) return Length::Wide;
    if (starts(u"I64")) return Length::Int64;
    if (starts(u"I32")) return Length::Int32;
    if (starts(u"I")) return Length::Size;
    if (starts(u"z")) return Length::Size;
    if (starts(u"j")) return Length::IntMax;
    if (starts(u"t")) return Length::PtrDiff;
    if (starts(u"L")) return Length::LongDouble;
    return Length::None;
}

void Pad(std::u16string& out, const std::u16string& text, const Directive& directive)
{
    const size_t width = directive.width > 0 ? static_cast<size_t>(directive.width) : 0;
    const size_t fill = width > text.size() ? width - text.size() : 0;
    const bool left = directive.flags.find('-') != std::string::npos;
    if (!left)
        out.append(fill, u' ');
    out += text;
    if (left)
        out.append(fill, u' ');
}

void AppendString(std::u16string& out, std::u16string text, const Directive& directive)
{
    if (directive.precision >= 0 && text.size() > static_cast<size_t>(directive.precision))
        text.resize(static_cast<size_t>(directive.precision));
    Pad(out, text, directive);
}

std::u16string FromLatin1(const char* s)
{
    std::u16string text;
    for (; *s; ++s)
        text += static_cast<char16_t>(static_cast<unsigned char>(*s));
    return text;
}

// One numeric conversion through snprintf, with the argument already read at its C type.
template <class T>
void AppendNumber(std::u16string& out, const Directive& directive, const char* cLength, char conversion, T value)
{
    // Width and precision go in as "*" arguments, so the C format needs no number formatting of its own.
    std::string cFormat = "%" + directive.flags + "*.*";
    cFormat += cLength;
    cFormat += conversion;
    const int width = directive.width >= 0 ? directive.width : 0;
    const int precision = directive.precision;  // negative: none
    const int size = std::snprintf(nullptr, 0, cFormat.c_str(), width, precision, value);
    if (size <= 0)
        return;
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), cFormat.c_str(), width, precision, value);
    text.resize(static_cast<size_t>(size));
    out += FromLatin1(text.c_str());
}

void AppendSigned(std::u16string& out, const Directive& directive, char conversion, va_list& args)
{
    switch (directive.length) {
    case Length::Char: return AppendNumber(out, directive, "hh", conversion, static_cast<signed char>(va_arg(args, int)));
    case Length::Short: return AppendNumber(out, directive, "h", conversion, static_cast<short>(va_arg(args, int)));
    case Length::Long: return AppendNumber(out, directive, "l", conversion, va_arg(args, long));
    case Length::LongLong:
    case Length::Int64: return AppendNumber(out, directive, "ll", conversion, va_arg(args, long long));
    case Length::Size:
    case Length::PtrDiff: return AppendNumber(out, directive, "t", conversion, va_arg(args, ptrdiff_t));
    case Length::IntMax: return AppendNumber(out, directive, "j", conversion, va_arg(args, intmax_t));
    default: return AppendNumber(out, directive, "", conversion, va_arg(args, int));
    }
}

void AppendUnsigned(std::u16string& out, const Directive& directive, char conversion, va_list& args)
{
    switch (directive.length) {
    case Length::Char:
        return AppendNumber(out, directive, "hh", conversion, static_cast<unsigned char>(va_arg(args, unsigned)));
    case Length::Short:
        return AppendNumber(out, directive, "h", conversion, static_cast<unsigned short>(va_arg(args, unsigned)));
    case Length::Long: return AppendNumber(out, directive, "l", conversion, va_arg(args, unsigned long));
    case Length::LongLong:
    case Length::Int64: return AppendNumber(out, directive, "ll", conversion, va_arg(args, unsigned long long));
    case Length::Size:
    case Length::PtrDiff: return AppendNumber(out, directive, "z", conversion, va_arg(args, size_t));
    case Length::IntMax: return AppendNumber(out, directive, "j", conversion, va_arg(args, uintmax_t));
    default: return AppendNumber(out, directive, "", conversion, va_arg(args, unsigned));
    }
}

bool AppendConversion(std::u16string& out, const Directive& directive, char16_t conversion, va_list& args)
{
    switch (conversion) {
    case u'd':
    case u'i':
        AppendSigned(out, directive, 'd', args);
        return true;
    case u'u':
    case u'o':
    case u'x':
    case u'X':
        AppendUnsigned(out, directive, static_cast<char>(conversion), args);
        return true;
    case u'e':
    case u'E':
    case u'f':
    case u'F':
    case u'g':
    case u'G':
    case u'a':
    case u'A':
        if (directive.length == Length::LongDouble)
            AppendNumber(out, directive, "L", static_cast<char>(conversion), va_arg(args, long double));
        else
            AppendNumber(out, directive, "", static_cast<char>(conversion), va_arg(args, double));
        return true;
    case u'p': {
        // Every digit of the address, as the Windows runtime prints it; the flags are not applied.
        const auto value = reinterpret_cast<uintptr_t>(va_arg(args, void*));
        Directive digits;
        digits.flags = "0";
        digits.width = static_cast<int>(2 * sizeof(void*));
        std::u16string text;
        AppendNumber(text, digits, "j", 'X', static_cast<uintmax_t>(value));
        AppendString(out, text, Directive{directive.flags, directive.width, -1, Length::None});
        return true;
    }
    case u'c':
    case u'C': {
        const bool narrow = directive.length == Length::Short || (conversion == u'C' && directive.length != Length::Long &&
                                                            directive.length != Length::Wide);
        const int value = va_arg(args, int);
        const char16_t unit = narrow ? static_cast<char16_t>(static_cast<unsigned char>(value))
                                     : static_cast<char16_t>(value);
        AppendString(out, std::u16string(1, unit), directive);
        return true;
    }
    case u's':
    case u'S': {
        const bool narrow = directive.length == Length::Short || (conversion == u'S' && directive.length != Length::Long &&
                                                            directive.length != Length::Wide);
        if (narrow) {
            const char* s = va_arg(args, const char*);
            AppendString(out, s ? FromLatin1(s) : u"(null)", directive);
        } else {
            const char16_t* s = va_arg(args, const char16_t*);
            AppendString(out, s ? std::u16string(s) : u"(null)", directive);
        }
        return true;
    }
    default:
        return false;  // includes %n: nothing here writes through an argument
    }
}

}  // namespace

bool FormatWideV(std::u16string& out, LPCWSTR format, va_list args)
{
    if (format == nullptr)
        return false;
    va_list ap;
    va_copy(ap, args);
    bool ok = true;
    for (LPCWSTR p = format; *p && ok;) {
        if (*p != u'%') {
            out += *p++;
            continue;
        }
        ++p;
        if (*p == u'%') {
            out += *p++;
            continue;
        }
        Directive directive;
        while (IsFlag(*p))
            directive.flags += static_cast<char>(*p++);
        const bool star = *p == u'*';
        directive.width = ReadCount(p, ap, ok);
        if (star && directive.width < 0) {  // a negative "*" width means left-justified
            directive.flags += '-';
            directive.width = -directive.width;
        }
        if (*p == u'.') {
            ++p;
            directive.precision = ReadCount(p, ap, ok);
            if (directive.precision < 0)  // a negative "*" precision counts as none; "." alone as 0
                directive.precision = directive.precision == kAbsent && p[-1] == u'.' ? 0 : kAbsent;
        }
        if (!ok)
            break;
        directive.length = ReadLength(p);
        if (*p == u'\0') {
            ok = false;
            break;
        }
        ok = AppendConversion(out, directive, *p++, ap);
    }
    va_end(ap);
    return ok;
}

bool FormatWide(std::u16string& out, LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    const bool ok = FormatWideV(out, format, args);
    va_end(args);
    return ok;
}
