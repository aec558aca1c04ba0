// The web object type of an HTML element by its tag name (for an INPUT element, by its type), and the
// class of a tag: classic, HTML5 or other.
//
// Three tables serve the lookups: CWebObjectTypes (classic HTML), CHtml5WebObjectTypes (the HTML5
// additions) and CWebTagClasses. Keys are upper-case names matched exactly, code unit by code unit. Each
// table is a process object of the library, built at load and freed at unload; the process's table of
// each kind is the one constructed last that still lives, and a lookup without it finds nothing.
//
// Threading: the tables are only read between load and unload; lookups may run on any thread.
#pragma once

#include <unordered_map>

#include "bstrkeys.h"
#include "wintypes.h"

enum WebTagClass : int {
    WEB_TAG_NONE = 0,     // not a tag the tables know (or HTML5 when HTML5 is not asked for)
    WEB_TAG_CONTROL = 1,  // a classic tag, or an HTML5 one when HTML5 is asked for
    WEB_TAG_OTHER = 2,    // MAP, OPTION, TR, SCRIPT, STYLE
};

// *out (when given) and the result: a new BSTR with the web object type of the name: from the classic
// table, else (with includeHtml5) from the HTML5 table, else "TextNode". Raises
// ATL::CAtlException(E_OUTOFMEMORY) when the BSTR cannot be made.
BSTR GetWebObjectType(BSTR* out, LPCWSTR name, bool includeHtml5);

// The class of the tag: WEB_TAG_NONE for a tag no table holds and for an HTML5 tag without
// includeHtml5, WEB_TAG_OTHER for the tags of class 0, WEB_TAG_CONTROL for the others.
int GetWebTagClass(LPCWSTR name, bool includeHtml5);

namespace rkInprocHook {

// A table from upper-case names to BSTR texts, built from constant rows. Construction raises
// ATL::CAtlException(E_OUTOFMEMORY) when a BSTR cannot be allocated.
class CWebTextTable {
public:
    struct Row {
        const char16_t* key;
        const char16_t* text;
    };
    // The text of the key (owned by the table), or null.
    BSTR Find(BSTR key) const;
    size_t Size() const { return m_texts.size(); }

protected:
    CWebTextTable(const Row* rows, size_t count);
    ~CWebTextTable();
    CWebTextTable(const CWebTextTable&) = delete;
    CWebTextTable& operator=(const CWebTextTable&) = delete;

private:
    void FreeAll();

    std::unordered_map<BSTR, BSTR, BstrKeyHash, BstrKeyEqual> m_texts;
};

}  // namespace rkInprocHook

class CWebObjectTypes : public rkInprocHook::CWebTextTable {
public:
    CWebObjectTypes();
    ~CWebObjectTypes();
    static const CWebObjectTypes* Instance();
};

class CHtml5WebObjectTypes : public rkInprocHook::CWebTextTable {
public:
    CHtml5WebObjectTypes();
    ~CHtml5WebObjectTypes();
    static const CHtml5WebObjectTypes* Instance();
};

class CWebTagClasses {
public:
    struct Row {
        const char16_t* key;
        int tagClass;  // 4 classic, 5 HTML5, 0 other
    };
    CWebTagClasses();
    ~CWebTagClasses();
    CWebTagClasses(const CWebTagClasses&) = delete;
    CWebTagClasses& operator=(const CWebTagClasses&) = delete;
    static const CWebTagClasses* Instance();

    // False when the key is not in the table.
    bool Find(BSTR key, int* tagClass) const;
    size_t Size() const { return m_classes.size(); }

private:
    std::unordered_map<BSTR, int, rkInprocHook::BstrKeyHash, rkInprocHook::BstrKeyEqual> m_classes;
};
