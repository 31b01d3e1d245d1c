#pragma once
// The one row builder behind every SQL-built statement: it runs the grouped query of one filter
// and merges each result row into the statement's row table, appending it or completing the
// row that an earlier filter made. What differs between statements is described as data.

#include "PeriodoQuadro.h"
#include "Quantia.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QSqlRecord;

namespace lumedra::dataset {
class TabelaLinhas;
}

namespace lumedra::statements {

// The shape of one statement's queries and rows.
struct FormaQuadro
{
    // SELECT list without the amount; "%VALOR%" marks where the amount expression goes.
    QString selecao;
    // FROM clause with its joins.
    QString origem;
    // GROUP BY and ORDER BY texts appended after the filter (either may be empty).
    QString agrupamento;
    QString ordenacao;
    // Descriptive fields of a new row and the result column each comes from.
    QList<QPair<QString, QString>> colunas;
    // A Null text in a result column is stored as an empty text, except in these fields.
    QStringList mantemNulo;
    bool nuloComoTextoVazio = true;
    // Every amount column; a new row has 0 in those its filter does not fill.
    QStringList colunasValor;
};

// What one filter does with each of its result rows.
struct PassoFiltro
{
    enum Efeito
    {
        Define,
        Subtrai
    };

    QString coluna;         // amount column written
    QString expressao;      // amount expression, e.g. "CAST(SUM(P.DEBIT)-SUM(P.CREDI) AS NUMERIC(14,2))"
    QString alias;          // its column alias
    QStringList chave;      // fields that find the row an earlier filter made; empty: always append
    Efeito efeito = Define; // on a found row: set the amount, or subtract it (deductions)
    // Run for every row written, with the amount as the database gave it (before division).
    std::function<void(dataset::TabelaLinhas &, double bruto, bool novaLinha)> complemento;
};

class ConstrutorLinhas
{
public:
    ConstrutorLinhas(const QSqlDatabase &conexao, dataset::TabelaLinhas &tabela, const FormaQuadro &forma,
                     const PeriodoQuadro &periodo);

    // Fields written on every row of the current statement line (QUADRO, SEQ, TITULO, ...).
    void defineConstantes(const QList<QPair<QString, QVariant>> &constantes);
    // A descriptive field the statement builds from the result row (Quadro 1's caption, the
    // revenue name looked up apart from the sums).
    void defineCalculado(const QString &campo, std::function<QVariant(const QSqlRecord &)> calculo);

    // Runs the filter's query and merges its rows.
    void executa(const PassoFiltro &passo, const QString &filtro);
    // A title row: the constants, every other field Null.
    void linhaTitulo();

    // Amount as every statement stores it: divided by the unit, then rounded to cents.
    static double converte(const QVariant &valor, int divisor);

private:
    struct Agrupamento
    {
        QStringList expressoes; // key expressions
        QList<int> colunas;     // their result columns
    };
    Agrupamento agrupamento(const PassoFiltro &passo) const;
    QString sql(const PassoFiltro &passo, const QString &filtro) const;
    QVariant valorDescritivo(const QString &campo, const QVariant &valor) const;

    QSqlDatabase m_conexao;
    dataset::TabelaLinhas &m_tabela;
    const FormaQuadro &m_forma;
    const PeriodoQuadro &m_periodo;
    QList<QPair<QString, QVariant>> m_constantes;
    QList<QPair<QString, std::function<QVariant(const QSqlRecord &)>>> m_calculados;
};

// A figure a statement reads with a query of its own, outside the row builder (one aggregate row):
// recorded as a group of its own and read into the figures written next. `sql` is the query's text
// from FROM on (FROM, joins, WHERE; no grouping), `parametros` the values of its "?" marks.
// Returns the amount in the unit, carrying that group's node.
dataset::Quantia GravaConsulta(const QString &descricao, const QString &expressao, const QString &sql,
                               const QVariantList &parametros, double bruto, int divisor);

// The amount expressions every statement uses, written here only. A NULL amount on a journal line
// counts as 0: each side is summed on its own, so one side left NULL in a whole group does not
// turn the other side's sum into NULL.
namespace valor {
inline QString debitos()
{
    return QStringLiteral("COALESCE(SUM(P.DEBIT),0)");
}
inline QString creditos()
{
    return QStringLiteral("COALESCE(SUM(P.CREDI),0)");
}
inline QString comoQuantia(const QString &soma)
{
    return QStringLiteral("CAST(") + soma + QStringLiteral(" AS NUMERIC(14,2))");
}
inline QString debitoMenosCredito()
{
    return comoQuantia(debitos() + QLatin1Char('-') + creditos());
}
inline QString creditoMenosDebito()
{
    return comoQuantia(creditos() + QLatin1Char('-') + debitos());
}
} // namespace valor

} // namespace lumedra::statements
