// Narrow text as the hosts of this library expect it: Qt 4 read a plain `const char*` as Latin-1 unless an
// application chose another codec, while Qt 5 reads it as UTF-8. The members that take narrow text from
// the host read it through these helpers.
// Threading: any thread (as Qt's translation lookup).
#pragma once

#include <QString>

namespace rkw {

// The translation of `source` in `context` when an installed translator has one; otherwise `source`
// itself, read as Latin-1.
QString TranslateLatin1(const char* context, const char* source, const char* comment, int n = -1);

}  // namespace rkw
