#include "qtutils/mnemonic.h"

QString StripMnemonic(const QString& text)
{
    const QChar amp('&');
    QString result = text;
    int c = result.indexOf(amp);
    while (c >= 0) {
        if (c + 1 < result.size() && result.at(c + 1) == amp) {
            c = result.indexOf(amp, c + 1);  // the first of "&&": the pair is collapsed at the end
            continue;
        }
        if (c > 0 && result.at(c - 1) == amp) {
            c = result.indexOf(amp, c + 1);  // the second of "&&"
            continue;
        }
        result.remove(c, 1);
        c = result.indexOf(amp, c);
    }
    return result.replace(QStringLiteral("&&"), QStringLiteral("&"));
}
