/*
 * Reads and writes day/month/year date text. normaliza first strips everything but digits and
 * separators and pads the text to dd/mm/yyyy. valor and completa then split that result into day,
 * month and year with decodifica. valor rejects a day that does not exist, while completa fills
 * any zero part from today and clamps what overflows. formata writes a date back in the same
 * layout.
 */
#include "TextoData.h"

#include <QStringList>

namespace lumedra::controls::textoData {

namespace {

struct Partes
{
    int dia = 0;
    int mes = 0;
    int ano = 0;
};

QString ultimosDois(const QString &parte)
{
    // Pads or cuts to two digits: "" gives "00", "3" gives "03", "123" gives "23".
    return (QStringLiteral("00") + parte).right(2);
}

Partes decodifica(const QString &normalizado)
{
    const QStringList partes = normalizado.split(Separador);
    Partes p;
    p.dia = partes.value(0).toInt();
    p.mes = partes.value(1).toInt();
    p.ano = partes.value(2).toInt();
    return p;
}

bool valida(const Partes &p)
{
    // The month is range-checked before it builds the QDate whose daysInMonth bounds the day; for
    // example, 31/04 fails.
    return p.dia != 0 && p.mes >= 1 && p.mes <= 12 && p.ano != 0 &&
           p.dia <= QDate(p.ano, p.mes, 1).daysInMonth();
}

} // namespace

QString normaliza(const QString &texto, int overCentury, const QDate &hoje)
{
    QString limpo;
    for (const QChar c : texto)
        if (c.isDigit() || c == Separador)
            limpo += c;
    limpo += Separador;
    limpo += Separador;
    const QStringList partes = limpo.split(Separador);

    QString ano = partes.value(2);
    if (ano.isEmpty())
        ano = QStringLiteral("0000");
    // A short year takes its century from today, or from a hundred years ago above the pivot.
    int referencia = hoje.year();
    // With overCentury 50 and today in 2024, "75" exceeds the pivot, so the prefix comes from 1924
    // and the year becomes "1975"; "21" stays with 2024 and becomes "2021".
    if (overCentury != 0 && ano.size() < 3 && ano.toInt() > overCentury)
        referencia -= 100;
    if (ano.size() < 4)
        ano = QString::number(referencia).left(4 - ano.size()) + ano;
    ano = ano.left(4);

    // "15" gives "15/00/0000": the missing month and year stay zero for completa to fill.
    return ultimosDois(partes.value(0)) + Separador + ultimosDois(partes.value(1)) + Separador + ano;
}

bool emBranco(const QString &texto)
{
    for (const QChar c : texto)
        if (c >= u'1' && c <= u'9')
            return false;
    return true;
}

QDate valor(const QString &texto, int overCentury, const QDate &hoje)
{
    // Zeros alone, as formata writes an empty date, count as blank.
    if (emBranco(texto))
        return {};
    const Partes p = decodifica(normaliza(texto, overCentury, hoje));
    return valida(p) ? QDate(p.ano, p.mes, p.dia) : QDate();
}

QDate completa(const QString &texto, int overCentury, const QDate &hoje)
{
    Partes p = decodifica(normaliza(texto, overCentury, hoje));
    if (p.ano == 0)
        p.ano = hoje.year();
    if (p.mes == 0)
        p.mes = hoje.month();
    // The month is clamped before daysInMonth needs a valid month: 31/13 becomes 31/12.
    p.mes = qMin(p.mes, 12);
    if (p.dia == 0)
        p.dia = hoje.day();
    p.dia = qMin(p.dia, QDate(p.ano, p.mes, 1).daysInMonth());
    return QDate(p.ano, p.mes, p.dia);
}

QString formata(const QDate &data, bool century)
{
    if (!data.isValid())
        return century ? QStringLiteral("00/00/0000") : QStringLiteral("00/00/00");
    return data.toString(century ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy"));
}

} // namespace lumedra::controls::textoData
