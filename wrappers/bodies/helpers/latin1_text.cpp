#include "bodies/helpers/latin1_text.h"

#include <QCoreApplication>

namespace rkw {
namespace {

// Qt's substitution of a count for "%n" in a translated text.
QString WithCount(QString text, int n)
{
    return n >= 0 ? text.replace(QLatin1String("%n"), QString::number(n)) : text;
}

}  // namespace

QString TranslateLatin1(const char* context, const char* source, const char* comment, int n)
{
    QString translated = QCoreApplication::translate(context, source, comment, n);
    // Without a translation Qt gives the source read as UTF-8: give it read as Latin-1 instead.
    if (source && translated == WithCount(QString::fromUtf8(source), n))
        return WithCount(QString::fromLatin1(source), n);
    return translated;
}

}  // namespace rkw
