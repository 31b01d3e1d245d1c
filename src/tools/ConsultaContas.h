#pragma once
// The account consultation: the journal's expense entries grouped by account, date, function,
// subfunction, source group, application and economic category, with the amount committed
// (credits minus debits), filtered by what the user typed, and their grand total.

#include "Erro.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <vector>

namespace lumedra::tools {

// What the user typed; an empty text (or a null date) adds no condition.
struct FiltroConsulta
{
    QString conta;     // account prefix (BALCO)
    QString catec;     // commitment's category prefix (DESPES.CATEC)
    QDate de;          // first day; both dates or none
    QDate ate;         // last day
    QString funcao;    // function, a whole number
    QString sub1;      // lowest subfunction, a whole number
    QString sub2;      // highest subfunction, a whole number
    QString fon;       // source group prefix
    QString vinGrupo;  // application group prefix
    QString vinCodigo; // application code prefix
};

// A filter that cannot be searched (a letter in the function or in a subfunction): the message
// says which field and what it must hold.
class FiltroInvalido : public lumedra::Erro
{
public:
    using Erro::Erro;
};

// The statement with every typed value as a bound parameter, in the order of its markers.
struct ComandoConsulta
{
    QString sql;
    QVariantList parametros;
};

// Throws FiltroInvalido (a letter in a number field, reversed dates).
ComandoConsulta MontaConsulta(const FiltroConsulta &filtro);

struct LinhaConsulta
{
    QString BALCO;
    QDateTime DATAE; // null when the journal line has no date
    QString FUNCAO;
    QString SUBFUNCAO;
    QString FONGRUPO;
    QString VINGRUPO;
    QString VINCODIGO;
    QString CATEC;
    QString NOME;
    qint64 empenhadoCentavos = 0; // NUMERIC(14,2) read as whole cents: sums stay exact

    double EMPENHADO() const { return double(empenhadoCentavos) / 100.0; }
};

struct ResultadoConsulta
{
    std::vector<LinhaConsulta> linhas;
    qint64 totalCentavos = 0; // SUM(EMPENHADO)

    double TOTAL() const { return double(totalCentavos) / 100.0; }
};

// The field names in the grid's order.
const QStringList &CamposConsulta();

// Runs the consultation on an open connection; throws FiltroInvalido before touching the
// database, lumedra::Erro with the driver's text when the statement fails.
ResultadoConsulta ConsultaContas(const QSqlDatabase &db, const FiltroConsulta &filtro);

// For spreadsheets: UTF-8 with a byte-order mark, ";" between fields, decimal comma, dates
// dd/mm/yyyy, a header row with the field names; with linhaTotal, a last row "TOTAL" with the
// total under EMPENHADO (the window's CSV, which is read as the grid is). A text that a spreadsheet
// would take as a formula begins with an apostrophe; the amounts are numbers, as they are.
QByteArray EscreveCsvConsulta(const ResultadoConsulta &resultado, bool linhaTotal = false);
// {"linhas":[{"BALCO":"...","DATAE":"dd/mm/yyyy",...,"EMPENHADO":1234.5}],"registros":N,"total":X}
QByteArray EscreveJsonConsulta(const ResultadoConsulta &resultado);

} // namespace lumedra::tools
