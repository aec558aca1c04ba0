// Type numbers as the hosts of this library know them. Qt 5 renumbered part of the built-in types: `void`
// went from 0 to 43, the C scalars, `QObject*` and `QVariant` from 128..138 to 31..41, the GUI types from
// `QKeySequence` on moved one down and `QSizePolicy` to 121; the first user type moved from 256 to 1024 and
// `QVariant::UserType` from 127 to 1024. The members that take or give a type number translate it here, so
// that the host sees the numbers of the Qt it was written against.
//
// A type that Qt 5 builds in and the old numbering lacks (QUuid, QModelIndex, the JSON types, ...) gets the
// free old user number 256 + its number; a user type keeps its number (1024 and up is a user number in both).
// Threading: pure functions of their arguments.
#pragma once

namespace rkw {

// The first user type number of the old numbering; every number below it counted as registered.
inline constexpr int kQt4FirstUserType = 256;

// A QMetaType number: from Qt 5's numbering, and back (0, unknown, for a number that names no type here).
int Qt4MetaType(int qt5);
int Qt5MetaType(int qt4);

// A QVariant::Type value: as QMetaType, but every user type is UserType (127 there), and QVariant itself
// has the variant type LastType (0xffffffff).
int Qt4VariantType(int qt5);
int Qt5VariantType(int qt4);

// The variant type of a declared type (a property's type): a built-in type beyond the last GUI type had
// none of its own and was UserType.
int Qt4DeclaredVariantType(int qt5);

// QVariant::nameToType in the old numbering, with the old alias names.
int Qt4NameToType(const char* name);

}  // namespace rkw
