// Checks of a host's numbers and pointers that Qt takes on trust: the member bodies make them before the
// native call, so that a value Qt would misuse (divide by, index with, overflow with) is refused instead.
// The generator emits them from the rows' check tags (tools/wrappergen/checks.py, member_bodies.py); the
// hand-written bodies of the same functions call them too.
//
// Threading: nothing here keeps state.
#pragma once

#include <QAbstractItemModel>
#include <QItemSelection>
#include <QMetaObject>

#include <climits>
#include <cstddef>

#include "wintypes.h"

class QTextDocument;
class QTextLayout;
class QTextLine;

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

// Whether `count` elements of `size` bytes from `first` lie in memory that this process can read: the host
// gives where its array starts, and Qt reads to the end that the count says.
bool ReadableArray(const void* first, long long count, std::size_t size);

// Whether an index is the invalid index (a model's root) or an index of the model. A model takes the pointer
// that an index holds for its own node, and many read it without asking whose index it is. A null model (a
// view that shows none) has the root alone.
inline bool BelongsTo(const QModelIndex& index, const QAbstractItemModel* model)
{
    return !index.isValid() || index.model() == model;
}

inline bool BelongsTo(const QPersistentModelIndex& index, const QAbstractItemModel* model)
{
    return !index.isValid() || index.model() == model;
}

// The same for every index of a list, and for both corners of every range of a selection.
bool BelongsTo(const QModelIndexList& indexes, const QAbstractItemModel* model);
bool BelongsTo(const QItemSelection& selection, const QAbstractItemModel* model);

// Whether an index is a valid index of the model: some models read the node of any index they are given,
// the root's included.
inline bool IsIndexOf(const QModelIndex& index, const QAbstractItemModel* model)
{
    return index.isValid() && index.model() == model;
}

// The argument array of a qt_metacall on a class with meta-object `meta`: E_POINTER for a missing or
// unreadable array, or for a pointer that the call reads or writes through and that is missing or does not
// stand on memory of the value's size that Qt can read (the parameters of an invoked method of the class)
// or write (its result, the value of one of its properties, the numbers of a type registration). A call,
// method or property that the class does not have reads nothing and passes.
HRESULT CheckMetaCall(const QMetaObject& meta, int call, int id, void* const* argv);

// Whether beginLayout has prepared the layout's data, which Qt reads without a test when it makes or ends
// the lines.
bool LayoutBegun(const QTextLayout& layout);
// The same for the layout that a line belongs to (a line of no layout has none): Qt lays a line out again
// from that data when it is given a number of columns.
bool LayoutBegun(const QTextLine& line);

// The number of text objects that a document's formats know: the indexes that QTextDocument::object can
// make an object for.
int TextObjectCount(const QTextDocument& document);

}  // namespace rkw
