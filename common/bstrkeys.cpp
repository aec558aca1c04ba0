#include "bstrkeys.h"

#include "oleauto.h"

namespace rkInprocHook {

int CompareBstr(BSTR a, BSTR b)
{
    if (a == b)
        return 0;
    if (a == nullptr)
        return -1;
    if (b == nullptr)
        return 1;
    const UINT lengthA = SysStringLen(a), lengthB = SysStringLen(b);
    for (UINT i = 0; i < lengthA && i < lengthB; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return lengthA < lengthB ? -1 : lengthA > lengthB ? 1 : 0;
}

size_t HashBstr(BSTR text)
{
    size_t hash = 0;
    const UINT length = SysStringLen(text);
    for (UINT i = 0; i < length; ++i)
        hash = hash * 31 + text[i];
    return hash;
}

}  // namespace rkInprocHook
