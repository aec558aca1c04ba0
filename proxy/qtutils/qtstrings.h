// Text between Qt and the host: QString to BSTR and back.
//
// Threading: pure functions, any thread.
#pragma once

#include <QString>

#include "wintypes.h"

// A new BSTR the caller frees, holding the text up to its first U+0000; null for an empty text (or one
// that starts with U+0000).
BSTR QStringToBSTR(const QString& text);
// Every unit of the BSTR, embedded U+0000 included; a null BSTR gives an empty string.
QString BSTRToQString(BSTR text);
