/*
 * Text helpers for fixed-width numeric fields, the last day of a month, and the program's
 * four-part version text.
 */
#include "funcoes.h"

#include "Erro.h"

#include <QStringList>

namespace lumedra::funcoes {

// Only the space character counts as blank: an empty string is blank, and a tab is not.
bool TextoEmBranco(const QString &texto)
{
    for (QChar c : texto) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

bool EhDigito(const QString &caractere)
{
    return caractere.size() == 1 && caractere.at(0) >= QLatin1Char('0') &&
           caractere.at(0) <= QLatin1Char('9');
}

QString RepeteCaractere(int quantidade, QChar caractere)
{
    return quantidade > 0 ? QString(quantidade, caractere) : QString();
}

QString DireitaTexto(const QString &texto, int quantidade)
{
    if (texto.size() <= quantidade)
        return texto;
    return texto.right(qMax(quantidade, 0));
}

QString SoNumeros(const QString &texto)
{
    QString digitos;
    for (QChar c : texto) {
        if (EhDigito(QString(c)))
            digitos.append(c);
    }
    return digitos;
}

// Keeps only the digits, pads zeros on the left, then cuts from the left to the width: "12-3" at
// width 5 gives "00123", and "1234567" gives "34567".
QString FormataNumeroZeros(const QString &texto, int largura)
{
    const QString digitos = SoNumeros(texto);
    return DireitaTexto(RepeteCaractere(largura - int(digitos.size()), QLatin1Char('0')) + digitos, largura);
}

// Unlike FormataNumeroZeros it never truncates and keeps the sign: "-7" at width 4 gives "00-7".
QString CompletaZeros(const QString &texto, int largura)
{
    bool ok = false;
    const qlonglong numero = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw Erro(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return QString::number(numero).rightJustified(largura, QLatin1Char('0'));
}

QString UltimoCaractere(const QString &texto)
{
    return texto.isEmpty() ? QString() : texto.right(1).toUpper();
}

QDate UltimoDiaMes(int ano, int mes)
{
    // Example: year 2023, month 2 gives day 28. An invalid month yields an invalid date.
    const QDate primeiro(ano, mes, 1);
    return primeiro.addDays(primeiro.daysInMonth() - 1);
}

QString VersaoExe()
{
    // Always four numbers, whatever the build system left out ("8.21" reads 8.21.0.0).
    QStringList partes = QStringLiteral(LUMEDRA_VERSAO).split(QLatin1Char('.'));
    while (partes.size() < 4)
        partes.append(QStringLiteral("0"));
    // Parts beyond four are dropped: "1.2.3.4.5" reads 1.2.3.4.
    return partes.mid(0, 4).join(QLatin1Char('.'));
}

} // namespace lumedra::funcoes
