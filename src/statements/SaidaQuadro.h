#pragma once
// A computed statement written for other programs: one JSON document with every row table of the
// statement in the order the report reads it, or one CSV file per table. Amounts and percentages
// are plain decimals with two places (one writer for every output: dataset::TextoQuantia), integers
// as integers, never an exponent; nulls as null (JSON) or nothing (CSV).

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <utility>
#include <vector>

namespace lumedra::dataset {
class TabelaLinhas;
}

namespace lumedra::statements {

struct SaidaQuadro
{
    QString quadro;
    QString de;  // "dd/mm/yyyy"
    QString ate; // "dd/mm/yyyy"
    int unidade = 1;
    std::vector<std::pair<QString, const dataset::TabelaLinhas *>> tabelas;
    QVariantMap valores;
    // With the figures' compositions: a JSON object written as "origem" after "valores".
    QString origem;
};

// {"quadro":"5","de":"...","ate":"...","unidade":1,"tabelas":{"cdsQ5A":[{...}]},"valores":{...}}
QByteArray EscreveJson(const SaidaQuadro &saida);
// A header row with the field names, then the rows. Dados: comma-separated, decimal point (for programs).
// Planilha: semicolon-separated, decimal comma, UTF-8 with a byte-order mark, as Brazilian spreadsheet
// programs open a file on a double click.
enum class EstiloCsv
{
    Dados,
    Planilha
};
QByteArray EscreveCsv(const dataset::TabelaLinhas &tabela, EstiloCsv estilo = EstiloCsv::Dados);
// Any other table the program exports (a composition, the conference), written as the statements'
// CSVs are: a header of `colunas`, then each row with as many fields. A double is an amount, written
// with two places (the Planilha style with its decimal comma), but in the columns `decimais` (a
// share's factor) with the places it needs; an integer as itself; a null or invalid value as an
// empty field; any other value as a text, kept from being run as a formula.
QByteArray EscreveCsvLinhas(const QStringList &colunas, const QList<QVariantList> &linhas,
                            EstiloCsv estilo = EstiloCsv::Dados, const QStringList &decimais = {});
// A number that is no amount (a factor, a rounding term) as the outputs write it: with two places
// when it is held to cents ("0.25", "-1.00"), else the shortest plain decimal that reads back to the
// same double; never an exponent.
QString NumeroDecimal(double valor);
// An amount or a percentage in JSON: dataset::TextoQuantia's plain decimal with two places, null
// for a value that is no number.
QString QuantiaJson(double valor);
// A text as a JSON string, quotes included.
QString TextoJson(const QString &texto);

} // namespace lumedra::statements
