#include "events/datetext.h"

#include "oleauto.h"

void DateText(DATE value, VARIANT* result)
{
    VariantClear(result);
    result->vt = VT_DATE;
    result->date = value;
    VariantChangeType(result, result, 0, VT_BSTR);
}
