/*
 * Builds the Quadro 5 sub-tables A, B, D and E. It runs the Quadro 1, 2 and 3 generators through
 * Geradores into local TabelaLinhas and sums their columns with filter expressions. Each row is
 * opened with anexa, filled with defineValor (a shown value plus the Calculo that explains it) and
 * committed with grava. GeraQuadroA has to run before GeraQuadroC, because it stores the FUNDEB
 * receipt totals that the expense table divides by. The VAAT tables D and E share geraVaat, which
 * reads the complement received through ARRECADADO_VAAT and relates each execution sum to it.
 */
#include "TEnsinoQ5.h"

#include "LinhasDespesa.h"

#include "Geradores.h"
#include "TabelaLinhas.h"

#include <cmath>
#include <optional>

namespace lumedra::statements {

using dataset::ArredondaValor;
using dataset::Calculo;
using dataset::Quantia;
using dataset::TabelaLinhas;
using dataset::TipoCampo;

namespace {

// Sets up the QUADRO, ORDEM and TITULO columns and six real columns for the VAAT tables.
void defineCamposVaat(TabelaLinhas &cds)
{
    // Fields are added only to a table that has none, so a second call on a table that is already
    // set up leaves its columns as they are.
    if (cds.temCampos())
        return;
    cds.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("ORDEM"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 255);
    // Each of the three execution stages gets a value column and a _PER share column.
    for (const char *c : {"EMPENHADO", "EMPENHADO_PER", "LIQUIDADO", "LIQUIDADO_PER", "PAGO", "PAGO_PER"})
        cds.adicionaCampo(QLatin1String(c), TipoCampo::Real);
}

// Appends one receipts or minimum-applications row with two amounts: the forecast column first,
// then the accumulated one, in the order GeraQuadroA passes them.
void anexaA(TabelaLinhas &cds, int ordem, const QString &grupo, const QString &subgrupo,
            const QString &titulo, const Calculo &valor1, const Calculo &valor2)
{
    // A share (the 70 % of the FUNDEB) is taken of the exact sum, then rounded.
    auto valor = [](const Calculo &c) {
        // ValorExato takes the unrounded figure that the Calculo holds, so the 70 % share of a
        // total of 100.05 is taken from 100.05 itself and rounded only once, from 70.035.
        return ArredondaValor(2, dataset::ValorExato(c));
    };
    cds.anexa();
    cds.defineValor(QStringLiteral("ORDEM"), ordem);
    cds.defineValor(QStringLiteral("GRUPO"), grupo);
    cds.defineValor(QStringLiteral("SUBGRUPO"), subgrupo);
    cds.defineValor(QStringLiteral("TITULO"), titulo);
    // The column gets the rounded value and the Calculo travels with it, so the row keeps how the
    // value was derived.
    cds.defineValor(QStringLiteral("VALOR1"), valor(valor1), valor1);
    cds.defineValor(QStringLiteral("VALOR2"), valor(valor2), valor2);
    cds.grava();
}

// Rounded to cents, then shown positive: retentions are booked as negative receipts. The rows keep
// their signs turned with it.
Quantia positivo(const Quantia &valor)
{
    const double arredondado = ArredondaValor(2, valor);
    // For example, -1234.5 is rounded to -1234.50 and returned as 1234.50, and the exact value is
    // negated too so the shown and exact values stay in step. A zero or positive amount passes
    // through with only the rounding.
    return arredondado < 0 ? Quantia::de(-arredondado, -valor) : Quantia::de(arredondado, valor);
}

// The link groups and codes through which the Union's VAAT complement arrives.
QString vinculosVaat()
{
    // The text is a filter expression for somaFiltro. GeraQuadroD and GeraQuadroE join it to their
    // own conditions with AND.
    return QStringLiteral(
        "(FONGRUPO = '05') AND ( (VINGRUPO = '260' AND VINCODIGO='702') OR (VINGRUPO = '261' AND "
        "VINCODIGO='002') OR (VINGRUPO = '262' AND VINCODIGO='002') OR (VINGRUPO = '263' AND "
        "VINCODIGO='002') OR (VINGRUPO = '271' AND VINCODIGO='002') OR (VINGRUPO = '272' AND "
        "VINCODIGO='002') OR (VINGRUPO = '273' AND VINCODIGO='002') OR (VINGRUPO = '274' AND "
        "VINCODIGO='002')  )");
}

// One row of the VAAT application: the Quadro 3 amounts of the filter and their share of the complement.
void geraVaat(const TEnsinoQ5 &q5, Geradores &Unidades, const QSqlDatabase &Conexao, TabelaLinhas &CDS,
              const QString &filtro, const QString &titulo)
{
    // The columns are defined on the first call only.
    defineCamposVaat(CDS);
    // The complement is read on every call, so D and E each run the complement generator
    // themselves.
    const Quantia vaat = q5.ARRECADADO_VAAT(Unidades, Conexao);

    TabelaLinhas q3;
    // Quadro 3 is run with an empty parameter. Its rows live only in this local table and are
    // dropped when the function returns.
    Unidades.rodaQ3(q5.periodo, Conexao, q3, QString());
    CDS.anexa();
    // QUADRO is always 5 and ORDEM always 1, so each call of D or E writes a single row.
    CDS.defineValor(QStringLiteral("QUADRO"), 5);
    CDS.defineValor(QStringLiteral("ORDEM"), 1);
    CDS.defineValor(QStringLiteral("TITULO"), titulo);
    for (const char *c : {"EMPENHADO", "LIQUIDADO", "PAGO"}) {
        const QString campo = QLatin1String(c);
        // The rows of the filter are summed for this stage. The exact sum goes into the Calculo
        // and the rounded sum into the column.
        const Quantia soma = q3.somaFiltro(campo, filtro);
        CDS.defineValor(campo, ArredondaValor(2, soma), Calculo::soma(soma));
        // Without a complement received there is no share to show: null, not a division by zero.
        CDS.defineValor(
            campo + QStringLiteral("_PER"), Percentual(soma, vaat),
            Calculo::percentual(soma, vaat, QStringLiteral("Complementação da União VAAT arrecadada")));
    }
    // The row is committed only after all six value columns are set.
    CDS.grava();
}

} // namespace

// Writes rows with ORDEM 1, 2, 4 and 5 (there is no ORDEM 3 row) and stores the two totals that
// GeraQuadroC later divides by.
void TEnsinoQ5::GeraQuadroA(Geradores &Unidades, const QSqlDatabase &Conexao, TabelaLinhas &CDS)
{
    DefineCamposReceitas(CDS);
    TabelaLinhas q2;
    // TIPOQ2 is handed on unchanged, so "O" or "C" picks which Quadro 2 run is summed.
    Unidades.rodaQ2(periodo, Conexao, q2, TIPOQ2);
    // Among the Quadro 2 rows with QUADRO = 2, SEQ 0003 selects the transfers and SEQ 0004 the
    // financial applications. Each group is summed for the forecast (PREV_ATUAL) and for the
    // accumulated (ACUMULADO) column.
    const QString transferencias = QStringLiteral("QUADRO = 2 AND SEQ = 0003");
    const QString aplicacoes = QStringLiteral("QUADRO = 2 AND SEQ = 0004");
    const dataset::Quantia p1 = q2.somaFiltro(QStringLiteral("PREV_ATUAL"), transferencias);
    const dataset::Quantia a1 = q2.somaFiltro(QStringLiteral("ACUMULADO"), transferencias);
    const dataset::Quantia p2 = q2.somaFiltro(QStringLiteral("PREV_ATUAL"), aplicacoes);
    const dataset::Quantia a2 = q2.somaFiltro(QStringLiteral("ACUMULADO"), aplicacoes);

    const QString receitas = QStringLiteral("RECEITAS DO FUNDEB");
    const QString minimas = QStringLiteral("APLICAÇÕES MÍNIMAS OBRIGATÓRIAS");
    anexaA(CDS, 1, receitas, QStringLiteral("RECEITAS"), QStringLiteral("Receitas de Transferências"),
           Calculo::soma(p1), Calculo::soma(a1));
    anexaA(CDS, 2, receitas, QStringLiteral("RECEITAS"), QStringLiteral("Receitas de Aplic. Financeiras"),
           Calculo::soma(p2), Calculo::soma(a2));
    const QString total = QStringLiteral("Transferências do FUNDEB mais as aplicações financeiras");
    // The total adds the exact amounts: 10.004 and 20.004 give 30.008, which anexaA rounds once
    // instead of adding 10.00 and 20.00.
    anexaA(CDS, 4, minimas, QStringLiteral("APLICAÇÕES"), QStringLiteral("TOTAL"),
           Calculo::soma(p1 + p2, total), Calculo::soma(a1 + a2, total));
    const QString magisterio = QStringLiteral("70 % das receitas do FUNDEB (transferências e aplicações)");
    anexaA(CDS, 5, minimas, QStringLiteral("APLICAÇÕES"), QStringLiteral("MAGISTÉRIO (70%)"),
           Calculo::parte(p1 + p2, 70, magisterio), Calculo::parte(a1 + a2, 70, magisterio));

    // Each stored total pairs the rounded figure with the sum it came from, so GeraQuadroC divides
    // by the amount shown on this table.
    ReceitaFundebPrevista = Quantia::de(ArredondaValor(2, p1 + p2), p1 + p2);
    ReceitaFundebRealizada = Quantia::de(ArredondaValor(2, a1 + a2), a1 + a2);
}

void TEnsinoQ5::GeraQuadroB(Geradores &Unidades, const QSqlDatabase &Conexao, TabelaLinhas &CDS) const
{
    // Sub-table B uses the two-column layout: two text columns and two values.
    DefineCamposDuasColunas(CDS);
    Quantia previstoRetido;
    dataset::Quantia retido;
    {
        // The braces drop q1 as soon as its sums are taken. The Quadro 1 rows with SEQ 0061 hold
        // the retentions, summed for the forecast and the accumulated column.
        TabelaLinhas q1;
        Unidades.rodaQ1(periodo, Conexao, q1);
        previstoRetido = q1.somaFiltro(QStringLiteral("PREV_ATUAL"), QStringLiteral("SEQ = 0061"));
        retido = q1.somaFiltro(QStringLiteral("ACUMULADO"), QStringLiteral("SEQ = 0061"));
    }
    dataset::Quantia recebido;
    {
        TabelaLinhas q2;
        Unidades.rodaQ2(periodo, Conexao, q2, TIPOQ2);
        // Transfers received up to the cut-off are the accumulated column of the same Quadro 2
        // rows that GeraQuadroA counts as transfers.
        recebido = q2.somaFiltro(QStringLiteral("ACUMULADO"), QStringLiteral("QUADRO = 2 AND SEQ = 0003"));
    }

    // Appends one two-column row. VALOR1 is left unset when valor1 is empty. Only VALOR2 is
    // rounded here, because callers pass VALOR1 already rounded by positivo.
    auto anexa = [&CDS](int ordem, const QString &grupo, const QVariant &coluna1, const QString &coluna2,
                        const std::optional<Quantia> &valor1, const Quantia &valor2) {
        CDS.anexa();
        CDS.defineValor(QStringLiteral("ORDEM"), ordem);
        CDS.defineValor(QStringLiteral("GRUPO"), grupo);
        CDS.defineValor(QStringLiteral("COLUNA1"), coluna1);
        CDS.defineValor(QStringLiteral("COLUNA2"), coluna2);
        if (valor1)
            CDS.defineValor(QStringLiteral("VALOR1"), double(*valor1), Calculo::soma(*valor1));
        CDS.defineValor(QStringLiteral("VALOR2"), ArredondaValor(2, valor2), Calculo::soma(valor2));
        CDS.grava();
    };
    // Both retention amounts go through positivo so that they show as positive.
    anexa(1, QStringLiteral("RETENÇÕES AO FUNDEB"), QStringLiteral("Prev. Atualizada"),
          QStringLiteral("Retido até Período"), positivo(previstoRetido), positivo(retido));
    anexa(2, QStringLiteral("APURAÇÃO DO RESULTADO DO FUNDEB ATÉ O PERÍODO"),
          QStringLiteral("Transferências Recebidas"), QStringLiteral("Retenções"), positivo(recebido),
          positivo(retido));
    // Gain or loss is judged on the exact difference: 0.10 + 0.20 received against 0.30 retained
    // is no gain.
    const double diferenca = ArredondaValor(2, recebido + retido);
    // The third row has a null COLUNA1 and no VALOR1. VALOR2 shows the rounded difference, and its
    // Calculo keeps the unrounded sum.
    anexa(3, QStringLiteral("Diferenças"), QVariant(),
          diferenca > 0 ? QStringLiteral("Recebido - Retido: (GANHO)")
                        : QStringLiteral("Recebido - Retido: (PERDA)"),
          std::nullopt, Quantia::de(diferenca, recebido + retido));
}

// Capital expenses: the VAAT link groups limited to economic categories 4.4 and 4.5, less the
// CATEC exclusions.
void TEnsinoQ5::GeraQuadroD(Geradores &Unidades, const QSqlDatabase &Conexao, TabelaLinhas &CDS) const
{
    geraVaat(
        *this, Unidades, Conexao, CDS,
        vinculosVaat() +
            QStringLiteral(" AND (CATEC LIKE '4.4.%' OR CATEC LIKE '4.5.%') AND (NOT CATEC LIKE "
                           "'_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND "
                           "(NOT CATEC LIKE '_._.91%') "),
        QStringLiteral("Complementação da União VAAT - Despesas de Capital"));
}

void TEnsinoQ5::GeraQuadroE(Geradores &Unidades, const QSqlDatabase &Conexao, TabelaLinhas &CDS) const
{
    geraVaat(
        *this, Unidades, Conexao, CDS,
        vinculosVaat() +
            QStringLiteral("  AND (SUBFUNCAO = '122' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO "
                           "= '367' OR SUBFUNCAO = '368')AND (NOT CATEC LIKE '_._.71%') AND (NOT CATEC "
                           "LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE "
                           "'_._.91%') OR (CATEC LIKE '3.1.91.13%')) "),
        QStringLiteral("Complementação da União VAAT"));
}

Quantia TEnsinoQ5::ARRECADADO_VAAT(Geradores &Unidades, const QSqlDatabase &Conexao) const
{
    TabelaLinhas complemento;
    // The complement generator fills its own local table, separate from the Quadro 2 run of
    // GeraQuadroA.
    Unidades.rodaQ2Complemento(periodo, Conexao, complemento);
    // Without a row of SEQ 23, the result is a default-constructed Quantia.
    if (!complemento.localiza({QStringLiteral("SEQ")}, {23}))
        return {};
    // A currency value: ten-thousandths, the nearest one (ties to even).
    const Quantia lido = complemento.quantia(QStringLiteral("ACUMULADO"));
    // For example, a read value of 10.12346 scales to 101234.6 and nearbyint gives 101235 in the
    // default rounding mode. The value shown is then 10.1235, and the read value is kept with it.
    return Quantia::de(std::nearbyint(lido * 10000.0) / 10000.0, lido);
}

} // namespace lumedra::statements
