#include "webobjecttypes.h"

#include <atomic>
#include <iterator>
#include <new>

#include "atl/atlbase.h"
#include "oleauto.h"

namespace {

using rkInprocHook::CWebTextTable;

constexpr CWebTextTable::Row kWebObjectTypes[] = {
    {u"PASSWORD", u"PasswordBox"}, {u"CHECKBOX", u"Checkbox"}, {u"IMAGE", u"ImageButton"},
    {u"RADIO", u"RadioButton"},    {u"RESET", u"ResetButton"}, {u"SUBMIT", u"SubmitButton"},
    {u"TEXT", u"Textbox"},         {u"BUTTON", u"Button"},     {u"FILE", u"File"},
    {u"TR", u"Row"},               {u"TBODY", u"Panel"},       {u"THEAD", u"Panel"},
    {u"TD", u"Cell"},              {u"TH", u"Cell"},           {u"A", u"Link"},
    {u"IMG", u"Image"},            {u"OBJECT", u"Object"},     {u"APPLET", u"Applet"},
    {u"EMBED", u"Object"},         {u"SELECT", u"Select"},     {u"TABLE", u"Table"},
    {u"TEXTAREA", u"Textarea"},    {u"MARQUEE", u"Marquee"},   {u"DIV", u"Panel"},
    {u"IFRAME", u"Frame"},         {u"FRAME", u"Frame"},       {u"FIELDSET", u"Fieldset"},
    {u"FORM", u"Form"},            {u"LEGEND", u"Legend"},     {u"CAPTION", u"Caption"},
    {u"LABEL", u"Label"},          {u"OPTION", u"Option"},     {u"AREA", u"Area"},
    {u"#TEXT", u"Text"},
};

constexpr CWebTextTable::Row kHtml5WebObjectTypes[] = {
    {u"ARTICLE", u"Article"},           {u"ASIDE", u"Aside"},
    {u"DETAILS", u"Details"},           {u"FIGCAPTION", u"Caption"},
    {u"FIGURE", u"Figure"},             {u"FOOTER", u"Footer"},
    {u"HEADER", u"Header"},             {u"HGROUP", u"HGroup"},
    {u"NAV", u"Nav"},                   {u"OUTPUT", u"Output"},
    {u"SECTION", u"Section"},           {u"SUMMARY", u"Summary"},
    {u"TIME", u"Time"},                 {u"AUDIO", u"Audio"},
    {u"CANVAS", u"Canvas"},             {u"METER", u"Meter"},
    {u"PROGRESS", u"Progress"},         {u"VIDEO", u"Video"},
    {u"SVG", u"SVG"},                   {u"MATH", u"Math"},
    {u"COLOR", u"ColorBox"},            {u"DATE", u"DateInput"},
    {u"DATETIME", u"DateTimeInput"},    {u"DATETIME-LOCAL", u"DateTimeInput"},
    {u"EMAIL", u"EmailInput"},          {u"MONTH", u"MonthInput"},
    {u"NUMBER", u"NumberInput"},        {u"RANGE", u"Slider"},
    {u"SEARCH", u"SearchBox"},          {u"TEL", u"PhoneInput"},
    {u"TIMEINPUT", u"TimeInput"},       {u"URL", u"URLInput"},
    {u"WEEK", u"WeekInput"},            {u"#DOCUMENT-FRAGMENT", u"ShadowRoot"},
};

constexpr int kClassic = 4, kHtml5 = 5, kOther = 0;
constexpr CWebTagClasses::Row kWebTagClasses[] = {
    {u"A", kClassic},        {u"INPUT", kClassic},    {u"BUTTON", kClassic},   {u"IMG", kClassic},
    {u"OBJECT", kClassic},   {u"APPLET", kClassic},   {u"EMBED", kClassic},    {u"SELECT", kClassic},
    {u"TABLE", kClassic},    {u"TEXTAREA", kClassic}, {u"MARQUEE", kClassic},  {u"LABEL", kClassic},
    {u"TD", kClassic},       {u"FRAME", kClassic},    {u"IFRAME", kClassic},   {u"TH", kClassic},
    {u"LEGEND", kClassic},   {u"CAPTION", kClassic},  {u"DIV", kClassic},      {u"FIELDSET", kClassic},
    {u"FORM", kClassic},
    {u"ARTICLE", kHtml5},    {u"ASIDE", kHtml5},      {u"DETAILS", kHtml5},    {u"FIGCAPTION", kHtml5},
    {u"FIGURE", kHtml5},     {u"FOOTER", kHtml5},     {u"HEADER", kHtml5},     {u"HGROUP", kHtml5},
    {u"NAV", kHtml5},        {u"OUTPUT", kHtml5},     {u"SECTION", kHtml5},    {u"SUMMARY", kHtml5},
    {u"TIME", kHtml5},       {u"AUDIO", kHtml5},      {u"CANVAS", kHtml5},     {u"METER", kHtml5},
    {u"PROGRESS", kHtml5},   {u"VIDEO", kHtml5},      {u"SVG", kHtml5},        {u"MATH", kHtml5},
    {u"MAP", kOther},        {u"OPTION", kOther},     {u"TR", kOther},         {u"SCRIPT", kOther},
    {u"STYLE", kOther},
};

std::atomic<const CWebObjectTypes*> g_webObjectTypes{nullptr};
std::atomic<const CHtml5WebObjectTypes*> g_html5WebObjectTypes{nullptr};
std::atomic<const CWebTagClasses*> g_webTagClasses{nullptr};

// A table is the process's own from its construction until its destruction.
template <class Table>
void Unregister(std::atomic<const Table*>& slot, const Table* table)
{
    const Table* expected = table;
    slot.compare_exchange_strong(expected, nullptr);
}

BSTR AllocOrThrow(const char16_t* text)
{
    BSTR copy = SysAllocString(text);
    if (copy == nullptr)
        ATL::AtlThrow(E_OUTOFMEMORY);
    return copy;
}

// The BSTR key of a name; a null name is a null key. Raises when the copy cannot be made.
ATL::CComBSTR KeyOf(LPCWSTR name)
{
    ATL::CComBSTR key(name);
    if (name != nullptr && key.m_str == nullptr)
        ATL::AtlThrow(E_OUTOFMEMORY);
    return key;
}

}  // namespace

namespace rkInprocHook {

CWebTextTable::CWebTextTable(const Row* rows, size_t count)
{
    try {
        for (size_t i = 0; i < count; ++i) {
            BSTR key = AllocOrThrow(rows[i].key);
            BSTR text = SysAllocString(rows[i].text);
            if (text == nullptr) {
                SysFreeString(key);
                ATL::AtlThrow(E_OUTOFMEMORY);
            }
            m_texts.emplace(key, text);
        }
    } catch (...) {
        FreeAll();
        throw;
    }
}

CWebTextTable::~CWebTextTable() { FreeAll(); }

void CWebTextTable::FreeAll()
{
    for (const auto& entry : m_texts) {
        SysFreeString(entry.first);
        SysFreeString(entry.second);
    }
    m_texts.clear();
}

BSTR CWebTextTable::Find(BSTR key) const
{
    const auto found = m_texts.find(key);
    return found != m_texts.end() ? found->second : nullptr;
}

}  // namespace rkInprocHook

CWebObjectTypes::CWebObjectTypes() : CWebTextTable(kWebObjectTypes, std::size(kWebObjectTypes))
{
    g_webObjectTypes = this;
}
CWebObjectTypes::~CWebObjectTypes() { Unregister(g_webObjectTypes, this); }
const CWebObjectTypes* CWebObjectTypes::Instance() { return g_webObjectTypes; }

CHtml5WebObjectTypes::CHtml5WebObjectTypes() : CWebTextTable(kHtml5WebObjectTypes, std::size(kHtml5WebObjectTypes))
{
    g_html5WebObjectTypes = this;
}
CHtml5WebObjectTypes::~CHtml5WebObjectTypes() { Unregister(g_html5WebObjectTypes, this); }
const CHtml5WebObjectTypes* CHtml5WebObjectTypes::Instance() { return g_html5WebObjectTypes; }

CWebTagClasses::CWebTagClasses()
{
    try {
        for (const Row& row : kWebTagClasses)
            m_classes.emplace(AllocOrThrow(row.key), row.tagClass);
    } catch (...) {
        for (const auto& entry : m_classes)
            SysFreeString(entry.first);
        throw;
    }
    g_webTagClasses = this;
}

CWebTagClasses::~CWebTagClasses()
{
    Unregister(g_webTagClasses, this);
    for (const auto& entry : m_classes)
        SysFreeString(entry.first);
}

const CWebTagClasses* CWebTagClasses::Instance() { return g_webTagClasses; }

bool CWebTagClasses::Find(BSTR key, int* tagClass) const
{
    const auto found = m_classes.find(key);
    if (found == m_classes.end())
        return false;
    *tagClass = found->second;
    return true;
}

BSTR GetWebObjectType(BSTR* out, LPCWSTR name, bool includeHtml5)
{
    const ATL::CComBSTR key = KeyOf(name);
    BSTR type = nullptr;
    if (const CWebObjectTypes* classic = CWebObjectTypes::Instance())
        type = classic->Find(key);
    if (type == nullptr && includeHtml5)
        if (const CHtml5WebObjectTypes* html5 = CHtml5WebObjectTypes::Instance())
            type = html5->Find(key);
    BSTR result = type != nullptr ? SysAllocStringLen(type, SysStringLen(type)) : SysAllocString(u"TextNode");
    if (result == nullptr)
        ATL::AtlThrow(E_OUTOFMEMORY);
    if (out != nullptr)
        *out = result;
    return result;
}

int GetWebTagClass(LPCWSTR name, bool includeHtml5)
{
    const CWebTagClasses* classes = CWebTagClasses::Instance();
    int tagClass = 0;
    if (classes == nullptr || !classes->Find(KeyOf(name), &tagClass) || (tagClass == kHtml5 && !includeHtml5))
        return WEB_TAG_NONE;
    return tagClass <= 0 ? WEB_TAG_OTHER : WEB_TAG_CONTROL;
}
