// The en-US string order. Each text becomes a sort key: one element per sorted character holding three
// weights (the character's base, its accents, and its case, width and kana form), and the hyphens and
// apostrophes apart. Keys compare weight by weight, all bases first, then all accents, then all forms,
// then the hyphens and apostrophes, so that an accent or a capital decides only between texts whose
// letters are otherwise the same.
#include "variant/collation.h"

#include "oleauto.h"

#include <vector>

namespace rk::oleauto {

namespace {

// The first weight: the group a character sorts in, then its place in the group.
enum Group : uint32_t {
    kSymbols = 1,     // blanks, punctuation and signs
    kDigits = 2,
    kLatin = 3,       // a to z, and the letters that carry an accent on one of them
    kLatinOther = 4,  // Latin letters of their own (þ, ŋ, ...), by code point
    kGreek = 5,
    kCyrillic = 6,
    kOther = 7,       // everything else, by code point
};
constexpr uint32_t weight(Group group, uint32_t place) { return uint32_t(group) << 16 | place; }

// The third weight: what sets apart forms of one character.
enum Form : uint8_t { kUpper = 1, kWide = 2, kKatakana = 4 };

// ASCII symbols in their sort order; the other symbols of Latin-1 follow them by code point.
constexpr std::u16string_view kSymbolOrder = u"\t\n\v\f\r !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";

// Accents, in the order they sort after the bare letter: acute, grave, breve, circumflex, caron, ring,
// diaeresis, double acute, tilde, dot above, stroke, cedilla, ogonek, macron, middle dot, and the marks of
// the dotless i and the long s.
constexpr std::u16string_view kAccentCodes = u"agbcvrdhtosekm.x";

// Combining marks that put one of those accents on the letter before them.
struct CombiningAccent {
    char16_t mark;
    char16_t code;
};
constexpr CombiningAccent kCombiningAccents[] = {
    {0x301, u'a'}, {0x300, u'g'}, {0x306, u'b'}, {0x302, u'c'}, {0x30C, u'v'}, {0x30A, u'r'}, {0x308, u'd'},
    {0x30B, u'h'}, {0x303, u't'}, {0x307, u'o'}, {0x327, u'e'}, {0x328, u'k'}, {0x304, u'm'},
};

// U+00C0 to U+017F: the base letter of each character (its case is the character's) and its accent.
// '*' stands for the letters of kExpansions, '?' for a letter of its own, '.' for a symbol; '-' is no accent.
constexpr std::u16string_view kLatinBases =
    u"AAAAAA*CEEEEIIII" u"DNOOOOO.OUUUUY?*" u"aaaaaa*ceeeeiiii" u"dnooooo.ouuuuy?y"
    u"AaAaAaCcCcCcCcDd" u"DdEeEeEeEeEeGgGg" u"GgGgHhHhIiIiIiIi" u"Ii**JjKk?LlLlLlL"
    u"lLlNnNnNn???OoOo" u"Oo**RrRrRrSsSsSs" u"SsTtTtTtUuUuUuUu" u"UuUuWwYyYZzZzZzs";
constexpr std::u16string_view kLatinAccents =
    u"gactdr-egacdgacd" u"stgactd-sgacda--" u"gactdr-egacdgacd" u"stgactd-sgacda-d"
    u"mmbbkkaaccoovvvv" u"ssmmbbookkvvccbb" u"ooeeccssttmmbbkk" u"ox--ccee-aaeevv."
    u".ssaaeevv---mmbb" u"hh--aaeevvaaccee" u"vveevvssttmmbbrr" u"hhkkccccdaaoovvx";
constexpr char16_t kLatinFirst = 0xC0;
static_assert(kLatinBases.size() == 0x180 - kLatinFirst && kLatinAccents.size() == kLatinBases.size());

struct Expansion {
    char16_t character;
    char16_t letters[3];
};
constexpr Expansion kExpansions[] = {
    {0xC6, u"AE"}, {0xE6, u"ae"}, {0xDF, u"ss"}, {0x132, u"IJ"}, {0x133, u"ij"}, {0x152, u"OE"}, {0x153, u"oe"},
};

// Upper case for the scripts whose case pairs sit at fixed distances; other characters are left alone.
char16_t upperCase(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return char16_t(c - 0x20);
    if (c == 0xFF)
        return 0x178;
    // Latin Extended-A alternates upper and lower case, switching parity at 0x139 and again at 0x14A.
    if ((c >= 0x100 && c <= 0x137 && c != 0x131) || (c >= 0x14A && c <= 0x177))
        return char16_t(c & ~1u);
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1u) ? c : char16_t(c - 1);
    if (c >= 0x3B1 && c <= 0x3C9)
        return c == 0x3C2 ? char16_t(0x3A3) : char16_t(c - 0x20);  // final sigma folds to sigma
    if (c >= 0x430 && c <= 0x44F)
        return char16_t(c - 0x20);
    if (c >= 0x450 && c <= 0x45F)
        return char16_t(c - 0x50);
    return c;
}

uint8_t caseOf(char16_t c) { return upperCase(c) == c ? kUpper : 0; }

uint32_t accentId(char16_t code)
{
    const size_t at = kAccentCodes.find(code);
    return at == std::u16string_view::npos ? 0 : uint32_t(at + 1);
}

// Characters that do not sort at all.
bool isIgnorable(char16_t c, ULONG flags)
{
    return (c < 0x20 && !(c >= u'\t' && c <= u'\r')) || (c >= 0x7F && c <= 0x9F) || c == 0xAD ||
           (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF ||
           (c == 0x640 && (flags & NORM_IGNOREKASHIDA));
}

struct Element {
    uint32_t base;
    uint32_t accents;
    uint8_t form;
};

struct SortKey {
    std::vector<Element> elements;
    std::vector<std::pair<size_t, char16_t>> hyphens;  // position in the text, character
};

class KeyBuilder {
public:
    KeyBuilder(ULONG flags) : m_flags(flags) {}

    SortKey build(std::u16string_view text)
    {
        SortKey key;
        for (size_t i = 0; i < text.size(); ++i)
            add(key, i, text[i]);
        return key;
    }

private:
    void add(SortKey& key, size_t position, char16_t c)
    {
        uint8_t form = 0;
        if (c >= 0xFF01 && c <= 0xFF5E) {  // full-width ASCII
            c = char16_t(c - 0xFEE0);
            form = kWide;
        } else if (c == 0x3000) {  // ideographic space
            c = u' ';
            form = kWide;
        } else if (c >= 0x30A1 && c <= 0x30F6) {  // katakana sorts with its hiragana
            c = char16_t(c - 0x60);
            form = kKatakana;
        }
        if (isIgnorable(c, m_flags))
            return;
        const bool symbol = c < 0x80 ? !isAsciiLetterOrDigit(c) : (c < 0xC0 || c == 0xD7 || c == 0xF7);
        if (symbol && (m_flags & NORM_IGNORESYMBOLS))
            return;
        if (c == u'-' || c == u'\'') {
            key.hyphens.emplace_back(position, c);
            return;
        }
        if (c >= 0x300 && c <= 0x36F) {
            addMark(key, c);
            return;
        }
        if (symbol) {
            const size_t rank = kSymbolOrder.find(c);
            push(key, weight(kSymbols, rank != std::u16string_view::npos ? uint32_t(rank) : 0x100u + c), 0, form);
        } else if (c >= u'0' && c <= u'9') {
            push(key, weight(kDigits, c - u'0'), 0, form);
        } else if (c < 0x80) {
            push(key, latinLetter(c), 0, form | caseOf(c));
        } else if (c >= kLatinFirst && c < 0x180) {
            addLatin(key, c, form);
        } else if (c >= 0x391 && c <= 0x3C9) {
            push(key, weight(kGreek, upperCase(c)), 0, form | caseOf(c));
        } else if (c >= 0x400 && c <= 0x45F) {
            push(key, weight(kCyrillic, upperCase(c)), 0, form | caseOf(c));
        } else {
            push(key, weight(kOther, upperCase(c)), 0, form | caseOf(c));
        }
    }

    static bool isAsciiLetterOrDigit(char16_t c)
    {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    }

    static uint32_t latinLetter(char16_t c) { return weight(kLatin, upperCase(c) - u'A'); }

    void addLatin(SortKey& key, char16_t c, uint8_t form)
    {
        const char16_t base = kLatinBases[c - kLatinFirst];
        if (base == u'*') {
            for (const Expansion& e : kExpansions)
                if (e.character == c)
                    for (const char16_t* letter = e.letters; *letter; ++letter)
                        push(key, latinLetter(*letter), 0, form | caseOf(*letter));
        } else if (base == u'?') {
            push(key, weight(kLatinOther, upperCase(c)), 0, form | caseOf(c));
        } else {
            push(key, latinLetter(base), accentId(kLatinAccents[c - kLatinFirst]), form | caseOf(base));
        }
    }

    // A combining mark adds its accent to the character before it.
    void addMark(SortKey& key, char16_t mark)
    {
        if (m_flags & NORM_IGNORENONSPACE)
            return;
        uint32_t id = 0x20u + (mark - 0x300u);  // marks without a precomposed counterpart sort after those
        for (const CombiningAccent& a : kCombiningAccents)
            if (a.mark == mark)
                id = accentId(a.code);
        if (key.elements.empty())
            push(key, weight(kOther, mark), 0, 0);
        else
            key.elements.back().accents = key.elements.back().accents * 0x80u + id;
    }

    void push(SortKey& key, uint32_t base, uint32_t accents, uint8_t form)
    {
        key.elements.push_back({base, (m_flags & NORM_IGNORENONSPACE) ? 0 : accents, uint8_t(form & formMask())});
    }

    uint8_t formMask() const
    {
        uint8_t mask = kUpper | kWide | kKatakana;
        if (m_flags & NORM_IGNORECASE)  // every difference of form but kana
            mask &= uint8_t(~(kUpper | kWide));
        if (m_flags & NORM_IGNOREWIDTH)
            mask &= uint8_t(~kWide);
        if (m_flags & NORM_IGNOREKANATYPE)
            mask &= uint8_t(~kKatakana);
        return mask;
    }

    ULONG m_flags;
};

template <typename T>
int compareValues(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// Compares one weight of every element, then the numbers of elements.
template <typename Weight>
int compareLevel(const std::vector<Element>& a, const std::vector<Element>& b, Weight weightOf)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (const int c = compareValues(weightOf(a[i]), weightOf(b[i])))
            return c;
    return compareValues(a.size(), b.size());
}

}  // namespace

int compareLinguistic(std::u16string_view left, std::u16string_view right, ULONG flags)
{
    KeyBuilder builder(flags);
    const SortKey a = builder.build(left);
    const SortKey b = builder.build(right);
    if (const int c = compareLevel(a.elements, b.elements, [](const Element& e) { return e.base; }))
        return c;
    if (const int c = compareLevel(a.elements, b.elements, [](const Element& e) { return e.accents; }))
        return c;
    if (const int c = compareLevel(a.elements, b.elements, [](const Element& e) { return e.form; }))
        return c;
    return compareValues(a.hyphens, b.hyphens);
}

}  // namespace rk::oleauto
