#pragma once

// How the date edit reads what the user typed: day/month/year in that order, with shortcuts
// ("3/2/21", "15", "5.3") normalised to dd/mm/yyyy and completed from today's date.

#include <QDate>
#include <QString>

namespace lumedra::controls::textoData {

// The separator of every date text: Brazilian dates whatever the machine's locale.
inline constexpr QChar Separador = u'/';

// Day and month padded to two digits, the year completed to four from `hoje` ("21" -> 2021;
// with overCentury 50, "75" -> 1975): always "dd/mm/yyyy", whatever the text held besides.
QString normaliza(const QString &texto, int overCentury, const QDate &hoje);

// No digit from 1 to 9: nothing was typed.
bool emBranco(const QString &texto);

// The date the text names, or a null date when it is blank or names no existing day.
QDate valor(const QString &texto, int overCentury, const QDate &hoje);

// The date a text leaves behind when the user moves on: a missing year, month or day comes from
// `hoje`, a month above 12 becomes December and a day past the month's end its last day.
QDate completa(const QString &texto, int overCentury, const QDate &hoje);

// dd/mm/yyyy (dd/mm/yy without the century); the empty date is 00/00/0000 (00/00/00).
QString formata(const QDate &data, bool century);

} // namespace lumedra::controls::textoData
