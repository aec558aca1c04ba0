// The payload of date events: a DATE as VarBstrFromDate writes it, in the en-US form whatever the locale.
//
// Threading: pure function, any thread.
#pragma once

#include "wintypes.h"

// result (initialised by the caller) becomes VT_BSTR with the DATE's text (midnight gives the date
// alone), or stays VT_DATE with the value when it has no text.
void DateText(DATE value, VARIANT* result);
