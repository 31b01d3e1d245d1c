/*
 * Turns a text into one CSV field, quoting it only when a separator, quotation mark or line break
 * needs it, and puts an apostrophe before texts a spreadsheet would read as formulas.
 */
#include "CampoCsv.h"

namespace lumedra::dataset {

QString CampoCsv(const QString &texto, QChar separador)
{
    if (!texto.contains(separador) && !texto.contains(u'"') && !texto.contains(u'\n') &&
        !texto.contains(u'\r'))
        return texto;
    QString s = texto;
    // Doubled inside the quotes: a"b is written as "a""b".
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

QString NeutralizaFormula(const QString &texto)
{
    if (texto.isEmpty())
        return texto;
    switch (texto.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return u'\'' + texto;
    default:
        return texto;
    }
}

} // namespace lumedra::dataset
