/*
 * Builds the three Quadro 5.1 sub-tables, which must run in the order A, B, C. GeraQuadroA stores
 * ReceitaAAplicar; GeraQuadroB uses it as the denominator of every share and stores
 * AplicadoNoExercicio; GeraQuadroC subtracts the second total from the first. Sub-table A is the
 * only one that queries the journal directly, with a bound date parameter, and it also sums a
 * Quadro 2 column. Sub-table B sums the Quadro 3 rows through the numbered filters of kFiltros,
 * then derives net rows from the rows it has just appended. Every row is written with anexa,
 * defineValor and grava, and each value is paired with a Calculo recording how it was obtained.
 */
#include "TEnsinoQ51.h"

#include "BancoNativo.h"
#include "Conexoes.h"
#include "ConstrutorLinhas.h"
#include "Erro.h"
#include "Execucao.h"
#include "Geradores.h"
#include "LinhasDespesa.h"
#include "TabelaLinhas.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>

#include <optional>

namespace lumedra::statements {

using dataset::ArredondaValor;
using dataset::TabelaLinhas;
using dataset::TipoCampo;

namespace {

// Budget filters (DOTACAO over ATUALIZADO) and execution filters (EMPENHADO, LIQUIDADO, PAGO) over
// the rows of Quadro 3, numbered as the rows below name them.
// The query texts break only between clauses, never inside a word, so they read as written.
// clang-format off
const QString kFiltros[] = {
    // 1
    QStringLiteral(" (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361')"),
    // 2
    QStringLiteral(" (VINGRUPO = '251*' OR VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*') "),
    // 3
    QStringLiteral(
        " (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361') AND (CATEC = '3.1.90.11*' "
        "OR CATEC = '3.1.90.13*' OR CATEC = '3.1.90.96*' OR CATEC = '3.1.90.92*' OR CATEC = '3.1.91.13*' "
        "OR CATEC = '3.1.90.04*' OR CATEC = '3.1.90.16*') AND ((NOT CATEC LIKE '_._.71%') "
        "AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') "
        "OR (CATEC LIKE '3.1.91.13%'))) "),
    // 4
    QStringLiteral(
        " (FONGRUPO = '02' OR FONGRUPO = '05')  AND (SUBFUNCAO = '361')  AND (VINGRUPO = '251*')  "
        "AND (CATEC LIKE '_.1.%')  AND (NOT CATEC LIKE '_._.__.91%')  AND ((NOT CATEC LIKE '_._.71%') "
        "AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') "
        "OR (CATEC LIKE '3.1.91.13%'))) "),
    // 5
    QStringLiteral(
        " (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361*') AND (NOT CATEC = '3.1.90.11*') "
        "AND (NOT CATEC = '3.1.90.13*') AND (NOT CATEC = '3.1.90.96*') AND (NOT CATEC = '3.1.90.92*') "
        "AND (NOT CATEC = '3.1.91.13*') AND (NOT CATEC = '3.1.90.04*') AND (NOT CATEC = '3.1.90.16*')  "
        "AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') "
        "AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%'))) "),
    // 6
    QStringLiteral(" (VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*') "),
    // 7
    QStringLiteral(
        " (FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '251*')  AND ((CATEC = '3.1.90.01*') "
        "OR (CATEC = '3.1.90.92.31*'))"),
    // 8
    QStringLiteral(
        " (FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '251*')  AND (CATEC = '3.1.90.03*')"),
    // 9
    QStringLiteral(
        " (FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '251*')  AND ((CATEC = '3.1.90.05.21') "
        "OR (CATEC = '3.1.90.05.22') OR (CATEC = '3.1.90.05.23') OR (CATEC = '3.1.90.05.25')  "
        "OR (CATEC = '3.1.90.05.27') OR (CATEC = '3.1.90.91.10') OR (CATEC = '3.1.90.91.16') "
        "OR (CATEC = '3.1.90.91.30')  OR (CATEC = '3.1.90.91.36') OR (CATEC = '3.1.90.91.47') "
        "OR (CATEC = '3.1.90.91.54') OR (CATEC = '3.1.90.91.57')  OR (CATEC = '3.1.90.91.59') "
        "OR (CATEC = '3.1.90.94.13') OR (CATEC = '3.1.91.13.10') OR (CATEC = '3.1.91.13.12')  "
        "OR (CATEC = '3.1.91.13.21') OR (CATEC = '3.1.91.13.23') OR (CATEC = '3.1.91.92.06') "
        "OR (CATEC = '3.1.91.92.10')  OR (CATEC = '3.1.91.92.18') OR (CATEC = '3.1.91.92.22'))"),
    // 10
    QStringLiteral(
        " (FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '252*' OR VINGRUPO = '250*' "
        "OR VINGRUPO = '253*')  AND (CATEC = '3.1.90.01*')"),
    // 11
    QStringLiteral(
        " (VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*')  AND (CATEC = '3.1.90.03*')"),
    // 12
    QStringLiteral(
        " (FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '252*' OR VINGRUPO = '250*' "
        "OR VINGRUPO = '253*')  AND ((CATEC = '3.1.90.05.21') OR (CATEC = '3.1.90.05.22') "
        "OR (CATEC = '3.1.90.05.23') OR (CATEC = '3.1.90.05.25')  OR (CATEC = '3.1.90.05.27') "
        "OR (CATEC = '3.1.90.91.10') OR (CATEC = '3.1.90.91.16') OR (CATEC = '3.1.90.91.30')  "
        "OR (CATEC = '3.1.90.91.36') OR (CATEC = '3.1.90.91.47') OR (CATEC = '3.1.90.91.54') "
        "OR (CATEC = '3.1.90.91.57')  OR (CATEC = '3.1.90.91.59') OR (CATEC = '3.1.90.94.13') "
        "OR (CATEC = '3.1.91.13.10') OR (CATEC = '3.1.91.13.12')  OR (CATEC = '3.1.91.13.21') "
        "OR (CATEC = '3.1.91.13.23') OR (CATEC = '3.1.91.92.06') OR (CATEC = '3.1.91.92.10')  "
        "OR (CATEC = '3.1.91.92.18') OR (CATEC = '3.1.91.92.22'))"),

};
// clang-format on

const QString &filtro(int numero)
{
    // numero is 1-based and must lie between 1 and 12, the count of kFiltros. The array is indexed
    // with no range check.
    return kFiltros[numero - 1];
}

// Gives a table the ORDEM, TITULO and VALOR columns used by sub-tables A and C.
void defineCamposValor(TabelaLinhas &cds)
{
    // A table that already has fields keeps them, so a call on a table that is already set up adds
    // nothing.
    if (cds.temCampos())
        return;
    cds.limpaCampos();
    cds.adicionaCampo(QStringLiteral("ORDEM"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 80);
    cds.adicionaCampo(QStringLiteral("VALOR"), TipoCampo::Real);
}

// Appends one ORDEM/TITULO/VALOR row. The column gets the value rounded to 2 decimals, and the
// Calculo gets the exact amount with the optional rule text saying how it was formed.
void anexaValor(TabelaLinhas &cds, int ordem, const QString &titulo, const dataset::Quantia &valor,
                const QString &regra = {})
{
    cds.anexa();
    cds.defineValor(QStringLiteral("ORDEM"), ordem);
    cds.defineValor(QStringLiteral("TITULO"), titulo);
    cds.defineValor(QStringLiteral("VALOR"), ArredondaValor(2, valor), dataset::Calculo::soma(valor, regra));
    cds.grava();
}

// 31 January of the exercise year, the day up to which the carried-over balance is read. The year
// comes from the client register and goes into the query as a bound value, never as text.
QDateTime fimDoSaldoAnterior(const QString &anoExercicio)
{
    // After trimming, the text must be exactly four digits. Surrounding spaces are accepted; a
    // two-digit year or any other text throws Erro, quoting the value as it was given.
    static const QRegularExpression ano(QStringLiteral("^\\d{4}$"));
    const QString texto = anoExercicio.trimmed();
    if (!ano.match(texto).hasMatch())
        throw Erro(QStringLiteral("Ano do exercício inválido para o Quadro 5.1: \"%1\".").arg(anoExercicio));
    // The bound is midnight at the start of that day, and the query compares it with P.DATAE <= ?.
    return QDateTime(QDate(texto.toInt(), 1, 31), QTime(0, 0));
}

// The name given to both share denominators of sub-table B.
QString aAplicar()
{
    return QStringLiteral("Total das receitas a aplicar no exercício");
}

} // namespace

void TEnsinoQ51::GeraQuadroA(Geradores &Unidades, const QSqlDatabase &Conexao, TabelaLinhas &CDS)
{
    defineCamposValor(CDS);

    // The balance the earlier years left in the FUNDEB link groups: the opening entries (IE up to 3)
    // of January, whatever the cut-off of the period. Memory holds DATAE only against the period's
    // last day, so this one query reads the database (inside the run's snapshot all the same).
    diario::Execucao::contaNoBanco(Conexao, QStringLiteral("Quadro 5.1 A: DATAE comparado com 31/01"));
    // The FROM/WHERE text is kept apart so that the same text is both executed and handed to
    // GravaConsulta, and the recorded query matches the one run. It selects account prefix 89211,
    // CDFUNCAO 12, IE up to 3 and link groups 250 to 253.
    const QString origem =
        QStringLiteral("FROM CONDIA_TCE P WHERE (P.BALCO LIKE '89211%')   AND (P.CDFUNCAO = 12)   AND "
                       "(P.DATAE <= ?)   AND (P.IE <= 3)   AND (P.VINGRUPO LIKE '250%' OR P.VINGRUPO LIKE "
                       "'251%' OR P.VINGRUPO LIKE '252%' OR P.VINGRUPO LIKE '253%') ");
    // The single placeholder takes the date from fimDoSaldoAnterior, which throws before any query
    // runs when the year is not valid.
    const QVariantList parametros = {fimDoSaldoAnterior(periodo.AnoExercicio)};
    const QList<QSqlRecord> q = data::LinhasConsulta(Conexao,
                                                     QStringLiteral("SELECT ") + valor::debitoMenosCredito() +
                                                         QStringLiteral(" AS \"SALDO\" ") + origem,
                                                     parametros);
    // An empty result gives a balance of 0. Otherwise the first column of the first record is
    // read.
    const double bruto = q.isEmpty() ? 0.0 : q.first().value(0).toDouble();
    // The balance in the statement's unit, rounded once, carrying the query it came from.
    const dataset::Quantia saldo = GravaConsulta(
        QStringLiteral("Saldo de exercícios anteriores nos vínculos do FUNDEB (lançamentos de abertura)"),
        valor::debitoMenosCredito(), origem, parametros, bruto, periodo.DivisorUnidade);

    dataset::Quantia rendimentos;
    {
        TabelaLinhas q2;
        Unidades.rodaQ2(periodo, Conexao, q2, TIPOQ2);
        // The accumulated financial income of the Quadro 2 rows with QUADRO = 1, SEQ 0002 and link
        // group 253.
        rendimentos = q2.somaFiltro(QStringLiteral("ACUMULADO"),
                                    QStringLiteral("QUADRO = 1 AND SEQ = 0002 AND VINGRUPO = '253*'"));
    }

    anexaValor(CDS, 1, QStringLiteral("SALDO REMANESCENTE DE EXERCÍCIOS ANTERIORES"), saldo);
    anexaValor(CDS, 2, QStringLiteral("RECEITA DE APLICAÇÕES FINANCEIRAS NO EXERCÍCIO"), rendimentos);
    // Row 3 is the exact sum of the two amounts, rounded once inside anexaValor.
    anexaValor(CDS, 3, QStringLiteral("TOTAL DAS RECEITAS A APLICAR NO EXERCÍCIO"), saldo + rendimentos,
               QStringLiteral("Saldo remanescente de exercícios anteriores mais a receita de aplicações "
                              "financeiras"));
    // The same sum as row 3, kept for the shares of GeraQuadroB and for GeraQuadroC.
    ReceitaAAplicar = saldo + rendimentos;
    // The table is ordered by ORDEM only after all three rows are written.
    CDS.defineOrdem(QStringLiteral("ORDEM"));
}

void TEnsinoQ51::GeraQuadroB(Geradores &Unidades, const QSqlDatabase &Conexao, TabelaLinhas &CDS)
{
    // Sets up the expense columns that AnexaDespesa fills.
    DefineCamposDespesa(CDS);
    TabelaLinhas q3;
    // Quadro 3 is run with an empty parameter, and every gross and deduction row below sums this
    // local table.
    Unidades.rodaQ3(periodo, Conexao, q3, QString());

    const QString aplicacao = QStringLiteral("APLICAÇÃO NO EXERCÍCIO");
    const QString deducoes = QStringLiteral("DEDUÇÕES");
    const QString magisterio = QStringLiteral("MAGISTÉRIO");
    const QString outras = QStringLiteral("OUTRAS");
    const QString aposentados = QStringLiteral("(-) Desp.c/ Aposent. (3.1.90.01.00)");
    const QString pensoes = QStringLiteral("(-) Desp.c/ Pensões (3.1.90.03.00)");
    const QString inativos = QStringLiteral("(-) Outras Despesas com Inativos");

    // One row of the table. orcamento and execucao are filter numbers handed to filtro.
    struct Linha
    {
        int ordem;
        QString grupo, subgrupo, titulo;
        int orcamento; // 0: no budget column
        // The filter number summed by SomaExecucao for the committed, liquidated and paid stages.
        int execucao;
    };
    // The other inactive-staff rows share the ORDEM of the pension row before them, so the net rows,
    // which select deductions by ORDEM, subtract them as well.
    const Linha linhas[] = {
        {1, aplicacao, QString(), QStringLiteral("TOTAL"), 1, 2},
        {2, aplicacao, QString(), magisterio, 3, 4},
        {3, aplicacao, QString(), outras, 5, 6},
        {10, deducoes, magisterio, aposentados, 0, 7},
        {11, deducoes, magisterio, pensoes, 0, 8},
        {11, deducoes, magisterio, inativos, 0, 9},
        {20, deducoes, outras, aposentados, 0, 10},
        {21, deducoes, outras, pensoes, 0, 11},
        {21, deducoes, outras, inativos, 0, 12},
    };
    // A row gets a budget sum over ATUALIZADO only when it has a budget filter. Otherwise dotacao
    // stays empty and no budget value is written.
    for (const Linha &l : linhas) {
        std::optional<dataset::Quantia> dotacao;
        if (l.orcamento != 0)
            dotacao = q3.somaFiltro(QStringLiteral("ATUALIZADO"), filtro(l.orcamento));
        // The quadro number 5 goes first. Both share denominators are ReceitaAAplicar, named by
        // aAplicar, so this sub-table relies on GeraQuadroA having run first.
        AnexaDespesa(
            CDS, {5, l.ordem, l.grupo, l.subgrupo, l.titulo, dotacao, SomaExecucao(q3, filtro(l.execucao))},
            ReceitaAAplicar, ReceitaAAplicar, aAplicar(), aAplicar());
    }

    // Net rows: the stored (rounded) amounts of the rows posted so far, less their deductions.
    const TabelaLinhas copia = CDS;
    struct Liquida
    {
        int ordem;
        QString titulo, bruto, deducao;
    };
    const Liquida liquidas[] = {
        {30, QStringLiteral("TOTAL"), QStringLiteral("(ORDEM = 1)"),
         QStringLiteral(" (ORDEM = 10 OR ORDEM = 11 OR ORDEM = 20 OR ORDEM = 21)")},
        {31, magisterio, QStringLiteral(" (ORDEM = 2)"), QStringLiteral("(ORDEM = 10 OR ORDEM = 11)")},
        {32, outras, QStringLiteral("(ORDEM = 3)"), QStringLiteral("(ORDEM = 20 OR ORDEM = 21)")},
    };
    // The sums read copia, the table as it stood after the nine rows, so a net row appended in
    // this loop never enters the sums of a later net row.
    for (const Liquida &l : liquidas) {
        const Execucao bruto = SomaExecucao(copia, l.bruto);
        const Execucao deducao = SomaExecucao(copia, l.deducao);
        // For example, TOTAL with 1000.00 committed, less rows 10, 11 (both rows with ORDEM 11),
        // 20 and 21 totalling 150.00, gives 850.00 committed net. Liquidated and paid are
        // subtracted the same way.
        const Execucao liquida{bruto.empenhado - deducao.empenhado, bruto.liquidado - deducao.liquidado,
                               bruto.pago - deducao.pago};
        // Net rows are written with no budget value.
        AnexaDespesa(
            CDS,
            {5, l.ordem, QStringLiteral("DESPESAS LÍQUIDAS"), QString(), l.titulo, std::nullopt, liquida},
            ReceitaAAplicar, ReceitaAAplicar, aAplicar(), aAplicar());
        // Only the TOTAL net row sets AplicadoNoExercicio, to its committed amount, which
        // GeraQuadroC then reads.
        if (l.ordem == 30)
            AplicadoNoExercicio = liquida.empenhado;
    }
}

void TEnsinoQ51::GeraQuadroC(Geradores &, const QSqlDatabase &, TabelaLinhas &CDS) const
{
    // The row is appended to whatever rows CDS already has. The columns are created only if the
    // table has none.
    defineCamposValor(CDS);
    anexaValor(CDS, 1, QStringLiteral("SALDO PENDENTE DE APLICAÇÃO"), ReceitaAAplicar - AplicadoNoExercicio,
               QStringLiteral("Total das receitas a aplicar menos a despesa líquida empenhada no exercício"));
}

} // namespace lumedra::statements
