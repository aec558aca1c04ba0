#include "bodies/helpers/qt4_type_numbers.h"

#include <QMetaType>
#include <QVariant>

#include <cstring>

namespace rkw {
namespace {

// The old numbers of the types that both numberings know; the GUI types are named by number, since only
// QtGui declares them.
struct Moved {
    int qt4;
    int qt5;
};
constexpr Moved kMoved[] = {
    {0, QMetaType::Void},         {75, QMetaType::QSizePolicy},  {76, QMetaType::QKeySequence},
    {77, QMetaType::QPen},        {78, QMetaType::QTextLength},  {79, QMetaType::QTextFormat},
    {80, QMetaType::QMatrix},     {81, QMetaType::QTransform},   {82, QMetaType::QMatrix4x4},
    {83, QMetaType::QVector2D},   {84, QMetaType::QVector3D},    {85, QMetaType::QVector4D},
    {86, QMetaType::QQuaternion}, {128, QMetaType::VoidStar},    {129, QMetaType::Long},
    {130, QMetaType::Short},      {131, QMetaType::Char},        {132, QMetaType::ULong},
    {133, QMetaType::UShort},     {134, QMetaType::UChar},       {135, QMetaType::Float},
    {136, QMetaType::QObjectStar}, {138, QMetaType::QVariant},
};

constexpr int kQt4UserType = 127;     // QVariant::UserType
constexpr int kQt4LastType = -1;      // QVariant::LastType, 0xffffffff
constexpr int kQt4LastGuiType = 86;   // QQuaternion

// Bool .. QEasingCurve and QFont .. QCursor kept their numbers.
bool SameNumber(int type)
{
    return (type >= QMetaType::Bool && type <= QMetaType::QEasingCurve) ||
           (type >= QMetaType::QFont && type <= QMetaType::QCursor);
}

// Names that the old nameToType read as types of its own (from earlier versions of Qt).
struct Alias {
    const char* name;
    int type;
};
constexpr Alias kAliases[] = {
    {"Q3CString", QVariant::ByteArray}, {"Q_LLONG", QVariant::LongLong}, {"Q_ULLONG", QVariant::ULongLong},
    {"QIconSet", QVariant::Icon},       {"UserType", kQt4UserType},
};

}  // namespace

int Qt4MetaType(int qt5)
{
    if (qt5 <= 0 || qt5 >= QMetaType::User || SameNumber(qt5))
        return qt5;
    for (const Moved& m : kMoved)
        if (m.qt5 == qt5)
            return m.qt4;
    return kQt4FirstUserType + qt5;
}

int Qt5MetaType(int qt4)
{
    if (qt4 >= QMetaType::User || SameNumber(qt4))
        return qt4;
    for (const Moved& m : kMoved)
        if (m.qt4 == qt4)
            return m.qt5;
    // Tested before subtracting, so that a number near INT_MIN does not overflow.
    if (qt4 > kQt4FirstUserType && Qt4MetaType(qt4 - kQt4FirstUserType) == qt4)
        return qt4 - kQt4FirstUserType;
    return QMetaType::UnknownType;
}

int Qt4VariantType(int qt5)
{
    if (qt5 == QMetaType::QVariant)
        return kQt4LastType;
    const int type = Qt4MetaType(qt5);
    return type >= kQt4FirstUserType ? kQt4UserType : type;
}

int Qt5VariantType(int qt4)
{
    if (qt4 == QVariant::Invalid)  // not void: as a variant type, 0 is Invalid in both numberings
        return QVariant::Invalid;
    if (qt4 == kQt4UserType)
        return QVariant::UserType;
    if (qt4 == kQt4LastType)
        return QMetaType::QVariant;
    return Qt5MetaType(qt4);
}

int Qt4DeclaredVariantType(int qt5)
{
    int type = Qt4VariantType(qt5);
    return type > kQt4LastGuiType && type != kQt4UserType ? kQt4UserType : type;
}

int Qt4NameToType(const char* name)
{
    if (!name || !*name)
        return QVariant::Invalid;
    for (const Alias& a : kAliases)
        if (std::strcmp(name, a.name) == 0)
            return a.type;
    int type = Qt4MetaType(QMetaType::type(name));
    return type <= kQt4LastGuiType ? type : kQt4UserType;
}

}  // namespace rkw
