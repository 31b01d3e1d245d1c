// The FUNDEB expense table of Quadro 5 (cdsQ5C): budget and execution on the typical education
// sub-functions, the retirement and pension deductions, and the net expenses, with their shares.

#include "Geradores.h"
#include "TEnsinoQ5.h"

#include "LinhasDespesa.h"
#include "TabelaLinhas.h"

#include <array>

namespace lumedra::statements {

using dataset::ArredondaValor;
using dataset::TabelaLinhas;
using dataset::TipoCampo;

namespace {

// The budget and execution filters over Quadro 3's rows, numbered as the rows below name them.
const std::array<QString, 12> kFiltros = {
    QStringLiteral(
        "(    (            (FONGRUPO = '02' OR FONGRUPO = '05')        AND (SUBFUNCAO = '361' OR "
        "SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')        AND "
        "(CATEC = '3.1.90.11*' OR CATEC = '3.1.90.13*' OR CATEC = '3.1.90.92*' OR CATEC = '3.1.90.96*' "
        "OR CATEC = '3.1.91.13*' OR CATEC = '3.1.90.04*' OR CATEC = '3.1.90.16*')       AND ((NOT CATEC "
        "LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC "
        "LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%')))     ) OR     (            (FONGRUPO = '02' OR "
        "FONGRUPO = '05')        AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR "
        "SUBFUNCAO = '367' OR SUBFUNCAO = '368')        AND ((NOT CATEC = '3.1.90.11*') AND (NOT CATEC "
        "= '3.1.90.13*') AND (NOT CATEC = '3.1.90.92*') AND (NOT CATEC = '3.1.90.96*') AND (NOT CATEC = "
        "'3.1.91.13*') AND (NOT CATEC = '3.1.90.04*') AND (NOT CATEC = '3.1.90.16*'))        AND ((NOT "
        "CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT "
        "CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%')))     ) )"),
    QStringLiteral(
        "(    (     (FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '261' OR VINGRUPO = '271' OR "
        "VINGRUPO = '272') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR "
        "SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC LIKE '_.1.%') AND ((NOT CATEC LIKE "
        "'_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE "
        "'_._.91%') OR (CATEC LIKE '3.1.91.13%'))) AND (NOT CATEC LIKE '_._.__.91%')     ) OR     (     "
        "(FONGRUPO  = '02' OR FONGRUPO = '05') AND (VINGRUPO  = '260' OR VINGRUPO = '262' OR VINGRUPO = "
        "'263' OR VINGRUPO = '273' OR VINGRUPO = '274') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR "
        "SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')AND ((NOT CATEC LIKE '_._.71%') "
        "AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') "
        "OR (CATEC LIKE '3.1.91.13%')))     ) )"),
    QStringLiteral(
        "    (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR "
        "SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC = '3.1.90.11*' OR "
        "CATEC = '3.1.90.13*' OR CATEC = '3.1.90.92*' OR CATEC = '3.1.90.96*' OR CATEC = '3.1.91.13*' "
        "OR CATEC = '3.1.90.04*' OR CATEC = '3.1.90.16*')AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC "
        "LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE "
        "'3.1.91.13%'))) "),
    QStringLiteral(
        "    (FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '261' OR VINGRUPO = '271' OR VINGRUPO "
        "= '272' )AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' "
        "OR SUBFUNCAO = '368') AND (CATEC LIKE '_.1.%') AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC "
        "LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE "
        "'3.1.91.13%'))) AND (NOT CATEC LIKE '_._.__.91%') "),
    QStringLiteral(
        "    (FONGRUPO = '02' OR FONGRUPO = '05') AND SUBFUNCAO IN ('361','365','366','367','368') AND "
        "((NOT CATEC = '3.1.90.11*') AND (NOT CATEC = '3.1.90.13*') AND (NOT CATEC = '3.1.90.92*') AND "
        "(NOT CATEC = '3.1.90.96*') AND (NOT CATEC = '3.1.91.13*') AND (NOT CATEC = '3.1.90.04*') AND "
        "(NOT CATEC = '3.1.90.16*')) AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND "
        "(NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%'))) "),
    QStringLiteral(
        "    (FONGRUPO  = '02' OR FONGRUPO = '05') AND (VINGRUPO  = '260' OR VINGRUPO = '262' OR "
        "VINGRUPO = '263' OR VINGRUPO = '273' OR VINGRUPO = '274') AND (SUBFUNCAO = '361' OR SUBFUNCAO "
        "= '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')AND ((NOT CATEC LIKE "
        "'_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE "
        "'_._.91%') OR (CATEC LIKE '3.1.91.13%'))) "),
    QStringLiteral(
        "(FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '261' OR VINGRUPO = '271' OR VINGRUPO = "
        "'272' ) AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' "
        "OR SUBFUNCAO = '368') AND (CATEC = '3.1.90.01*')"),
    QStringLiteral(
        "(FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '261' OR VINGRUPO = '271' OR VINGRUPO = "
        "'272' ) AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' "
        "OR SUBFUNCAO = '368') AND (CATEC = '3.1.90.03*')"),
    QStringLiteral(
        "(FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '261' OR VINGRUPO = '271' OR VINGRUPO = "
        "'272' )  AND(SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' "
        "OR SUBFUNCAO = '368') AND ((CATEC = '3.1.90.05.22') OR (CATEC = '3.1.90.05.25') OR (CATEC = "
        "'3.1.90.05.27') OR (CATEC = '3.1.90.91.09') OR (CATEC = '3.1.90.91.10') OR (CATEC = "
        "'3.1.90.91.15') OR (CATEC = '3.1.90.91.16') OR (CATEC = '3.1.90.91.23') OR (CATEC = "
        "'3.1.90.91.28') OR (CATEC = '3.1.90.91.30') OR (CATEC = '3.1.90.91.36') OR (CATEC = "
        "'3.1.90.91.45') OR (CATEC = '3.1.90.91.47') OR (CATEC = '3.1.90.91.53') OR (CATEC = "
        "'3.1.90.91.54')  OR (CATEC = '3.1.90.91.56') OR (CATEC = '3.1.90.91.57') OR (CATEC = "
        "'3.1.90.91.58') OR (CATEC = '3.1.90.91.59') OR (CATEC = '3.1.90.92.03') OR (CATEC = "
        "'3.1.90.92.03') OR (CATEC = '3.1.90.92.31') OR (CATEC = '3.1.90.92.59')  OR (CATEC = "
        "'3.1.90.94.03') OR (CATEC = '3.1.90.94.13') OR (CATEC = '3.1.91.13.10') OR (CATEC = "
        "'3.1.91.13.12') OR (CATEC = '3.1.91.13.21') OR (CATEC = '3.1.91.13.23') OR (CATEC = "
        "'3.1.91.92.06') OR (CATEC = '3.1.91.92.10')  OR (CATEC = '3.1.91.92.18') OR (CATEC = "
        "'3.1.91.92.22'))"),
    QStringLiteral(
        "(FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '260' OR VINGRUPO = '262' OR VINGRUPO = "
        "'273' OR VINGRUPO = '274')  AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' "
        "OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC = '3.1.90.01*')"),
    QStringLiteral(
        "(FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '262' OR VINGRUPO = '260' OR VINGRUPO = "
        "'273' OR VINGRUPO = '274')  AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' "
        "OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC = '3.1.90.03*')"),
    QStringLiteral(
        "(FONGRUPO = '02' OR FONGRUPO = '05')  AND (VINGRUPO = '262' OR VINGRUPO = '260' OR VINGRUPO = "
        "'273' OR VINGRUPO = '274')  AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' "
        "OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND ((CATEC = '3.1.90.05.22') OR (CATEC = "
        "'3.1.90.05.25') OR (CATEC = '3.1.90.05.27') OR (CATEC = '3.1.90.91.09') OR (CATEC = "
        "'3.1.90.91.10') OR (CATEC = '3.1.90.91.15') OR (CATEC = '3.1.90.91.16') OR (CATEC = "
        "'3.1.90.91.23') OR (CATEC = '3.1.90.91.28') OR (CATEC = '3.1.90.91.30') OR (CATEC = "
        "'3.1.90.91.36') OR (CATEC = '3.1.90.91.45') OR (CATEC = '3.1.90.91.47') OR (CATEC = "
        "'3.1.90.91.53') OR (CATEC = '3.1.90.91.54')  OR (CATEC = '3.1.90.91.56') OR (CATEC = "
        "'3.1.90.91.57') OR (CATEC = '3.1.90.91.58') OR (CATEC = '3.1.90.91.59') OR (CATEC = "
        "'3.1.90.92.03') OR (CATEC = '3.1.90.92.03') OR (CATEC = '3.1.90.92.31') OR (CATEC = "
        "'3.1.90.92.59')  OR (CATEC = '3.1.90.94.03') OR (CATEC = '3.1.90.94.13') OR (CATEC = "
        "'3.1.91.13.10') OR (CATEC = '3.1.91.13.12') OR (CATEC = '3.1.91.13.21') OR (CATEC = "
        "'3.1.91.13.23') OR (CATEC = '3.1.91.92.06') OR (CATEC = '3.1.91.92.10')  OR (CATEC = "
        "'3.1.91.92.18') OR (CATEC = '3.1.91.92.22'))"),
};

// One gross or deduction row of the expense table. The text fields point to null-terminated UTF-16
// literals that are read with QString::fromUtf16.
struct LinhaTabela
{
    // The ORDEM written to the row. The net filters of kLiquidas select rows by this number.
    int ordem;
    const char16_t *grupo;
    const char16_t *subgrupo;
    const char16_t *titulo;
    int orcamento; // budget filter (0: none)
    int execucao;  // execution filter
};

// Nine rows: three totals with a budget filter, then three deductions for each of the two groups.
// Each filter number is a 1-based index into kFiltros. Unlike sub-table B of Quadro 5.1, the other
// inactive-staff rows here have an ORDEM of their own (12 and 22), which keeps them out of the
// deduction filters.
const LinhaTabela kLinhas[] = {
    {1, u"DESPESAS TOTAIS", u"", u"TOTAL", 1, 2},
    {2, u"DESPESAS TOTAIS", u"", u"MAGISTÉRIO", 3, 4},
    {3, u"DESPESAS TOTAIS", u"", u"OUTRAS", 5, 6},
    {10, u"DEDUÇÕES", u"MAGISTÉRIO", u"(-) Desp.c/ Aposent. (3.1.90.01.00)", 0, 7},
    {11, u"DEDUÇÕES", u"MAGISTÉRIO", u"(-) Desp.c/ Pensões (3.1.90.03.00)", 0, 8},
    {12, u"DEDUÇÕES", u"MAGISTÉRIO", u"(-) Outras Despesas com Inativos", 0, 9},
    {20, u"DEDUÇÕES", u"OUTRAS", u"(-) Desp.c/ Aposent. (3.1.90.01.00)", 0, 10},
    {21, u"DEDUÇÕES", u"OUTRAS", u"(-) Desp.c/ Pensões (3.1.90.03.00)", 0, 11},
    {22, u"DEDUÇÕES", u"OUTRAS", u"(-) Outras Despesas com Inativos", 0, 12},
};

// Net expenses: the rows added and the deductions subtracted. The other inactive-staff rows (12
// and 22) are shown for information only and stay out of the net figures.
struct LinhaLiquida
{
    // The ORDEM of the net row, from 30 to 32.
    int ordem;
    const char16_t *titulo;
    // A filter over ORDEM that selects the gross row.
    const char16_t *soma;
    // A filter over ORDEM that selects the deduction rows to subtract.
    const char16_t *deducoes;
};

// The net filters name only ORDEM values up to 21, so a net row from 30 to 32 never matches the
// filters of the net rows written after it.
const LinhaLiquida kLiquidas[] = {
    {30, u"TOTAL", u"(ORDEM = 1)", u" (ORDEM = 10 OR ORDEM = 11 OR ORDEM = 20 OR ORDEM = 21)"},
    {31, u"MAGISTÉRIO", u" (ORDEM = 2)", u"(ORDEM = 10 OR ORDEM = 11)"},
    {32, u"OUTRAS", u"(ORDEM = 3)", u"(ORDEM = 20 OR ORDEM = 21)"},
};

// The name that labels the forecast receipt total passed to AnexaDespesa.
QString nomePrevista()
{
    return QStringLiteral("Receita do FUNDEB prevista (transferências e aplicações)");
}

// The name that labels the realised receipt total passed to AnexaDespesa.
QString nomeRealizada()
{
    return QStringLiteral("Receita do FUNDEB realizada (transferências e aplicações)");
}

} // namespace

// Reads ReceitaFundebPrevista and ReceitaFundebRealizada, so the shares refer to this period only
// when GeraQuadroA has run for it earlier in the run.
void TEnsinoQ5::GeraQuadroC(Geradores &Unidades, const QSqlDatabase &Conexao, TabelaLinhas &CDS) const
{
    // Sets up the expense columns that AnexaDespesa fills.
    DefineCamposDespesa(CDS);
    TabelaLinhas q3;
    // Quadro 3 is run here with an empty parameter, and every gross and deduction row sums this
    // local table.
    Unidades.rodaQ3(periodo, Conexao, q3, QString());

    for (const LinhaTabela &l : kLinhas) {
        std::optional<dataset::Quantia> dotacao;
        // Only rows with a budget filter get a budget amount. at() maps filter n to element n-1
        // and throws std::out_of_range for any number outside 1 to 12.
        if (l.orcamento != 0)
            dotacao = q3.somaFiltro(QStringLiteral("ATUALIZADO"), kFiltros.at(l.orcamento - 1));
        // Each row carries the quadro number 5. Both FUNDEB receipt totals are passed with the
        // names that label them, so every row gets its shares against those totals.
        AnexaDespesa(CDS,
                     {5, l.ordem, QString::fromUtf16(l.grupo), QString::fromUtf16(l.subgrupo),
                      QString::fromUtf16(l.titulo), dotacao, SomaExecucao(q3, kFiltros.at(l.execucao - 1))},
                     ReceitaFundebPrevista, ReceitaFundebRealizada, nomePrevista(), nomeRealizada());
    }

    // The net rows work on the amounts as stored (in cents), so that they add up on the report.
    for (const LinhaLiquida &l : kLiquidas) {
        // Sums CDS itself, not a copy. The rows appended by earlier passes of this loop have ORDEM
        // 30 or 31, which no filter names, so they add nothing.
        const Execucao bruto = SomaExecucao(CDS, QString::fromUtf16(l.soma));
        const Execucao deducoes = SomaExecucao(CDS, QString::fromUtf16(l.deducoes));
        // For example, TOTAL with 5000.00 committed and 400.00 in rows 10, 11, 20 and 21 gives
        // 4600.00 committed net. Liquidated and paid are subtracted the same way, and no budget
        // value is written.
        AnexaDespesa(CDS,
                     {5,
                      l.ordem,
                      QStringLiteral("DESPESAS LÍQUIDAS"),
                      QString(),
                      QString::fromUtf16(l.titulo),
                      std::nullopt,
                      {bruto.empenhado - deducoes.empenhado, bruto.liquidado - deducoes.liquidado,
                       bruto.pago - deducoes.pago}},
                     ReceitaFundebPrevista, ReceitaFundebRealizada, nomePrevista(), nomeRealizada());
    }
}

} // namespace lumedra::statements
