// Checks of a host's numbers and pointers that Qt takes on trust: the member bodies make them before the
// native call, so that a value Qt would misuse (divide by, index with, overflow with) is refused instead.
// The generator emits them from the rows' check tags (tools/wrappergen/checks.py, member_bodies.py); the
// hand-written bodies of the same functions call them too.
//
// Threading: nothing here keeps state.
#pragma once

#include <QMetaObject>

#include <climits>

#include "wintypes.h"

class QTextDocument;

namespace rkw {

// A base that Qt's number-to-text conversions can write digits in: 2 to 36. Qt divides by any other.
inline bool IsNumberBase(int base)
{
    return base >= 2 && base <= 36;
}

// The largest precision whose digits can fit one string: Qt sizes an int buffer of the precision plus the
// digits before the point (up to 309 for a double) and builds the text as a QString of at most 2^30 units.
constexpr int kLargestPrecision = INT_MAX / 2 - 1024;

inline bool PrecisionFits(int precision)
{
    return precision <= kLargestPrecision;
}

// Whether `length` units inserted at `position` end within an int, as Qt computes the new size.
inline bool InsertionFits(int position, long long length)
{
    return position < 0 || length < 0 || position <= INT_MAX - length;
}

// The argument array of a qt_metacall on a class with meta-object `meta`: E_POINTER for a missing array, or
// for a missing pointer that the call reads (the parameters of an invoked method of the class, the value of
// one of its properties, the two numbers of a type registration). A call, method or property that the class
// does not have reads nothing and passes.
HRESULT CheckMetaCall(const QMetaObject& meta, int call, int id, void* const* argv);

// The number of text objects that a document's formats know: the indexes that QTextDocument::object can
// make an object for.
int TextObjectCount(const QTextDocument& document);

}  // namespace rkw
