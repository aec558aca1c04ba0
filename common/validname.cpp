#include "validname.h"

#include <new>

#include <QChar>

#include "oleauto.h"

namespace rkInprocHook {

void MakeValidIdentifier(std::u16string& name)
{
    if (name.empty()) {
        name = u"not_valid_name";
        return;
    }
    if (!QChar(name[0]).isLetter())
        name[0] = u'z';
    for (char16_t& c : name) {
        const QChar ch(c);
        if (!ch.isLetter() && !ch.isDigit())
            c = u'_';
    }
}

HRESULT MakeValidIdentifierBstr(BSTR* name)
{
    if (name == nullptr)
        return E_POINTER;
    BSTR valid = nullptr;
    try {
        std::u16string text;
        if (*name != nullptr) {
            const std::u16string_view all(*name, SysStringLen(*name));
            text = all.substr(0, all.find(u'\0'));
        }
        MakeValidIdentifier(text);
        valid = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    } catch (const std::bad_alloc&) {
    }
    if (valid == nullptr)
        return E_OUTOFMEMORY;
    SysFreeString(*name);
    *name = valid;
    return S_OK;
}

}  // namespace rkInprocHook
