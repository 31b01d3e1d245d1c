/*
 * Builds Quadro 9's two sub-tables from other statements' results. Each method runs the statements
 * it needs into local TabelaLinhas. Quadro 1 gets this object's `periodo` as an argument; for the
 * others, `periodo` is first copied into the shared unit inside `Unidades`, and the run happens
 * under a Gravacao::Contexto naming the quadro and table. Single values are then picked from those
 * tables by filter, either the first matching row or a filtered sum, and appended as rows to CDS.
 * Sub-table A stores each figure as printed text plus a number, with the Calculo that produced it;
 * sub-table B stores six rounded real columns per row.
 */
#include "TEnsinoQ9.h"

#include "Geradores.h"
#include "Gravacao.h"
#include "LinhasDespesa.h"
#include "TabelaLinhas.h"

#include <cmath>
#include <optional>

namespace lumedra::statements {

using dataset::Calculo;
using dataset::Quantia;
using dataset::TabelaLinhas;
using dataset::TipoCampo;

namespace {

// This order is shared by GeraQuadroB's field list, its `linha` and its `copia`: index i of every
// six-element Quantia array always refers to column kColunas[i].
const char *const kColunas[] = {"EMPENHADO",     "EMPENHADO_PER", "LIQUIDADO",
                                "LIQUIDADO_PER", "PAGO",          "PAGO_PER"};

} // namespace

void TEnsinoQ9::GeraQuadroA(Geradores &Unidades, const QSqlDatabase &Conexao, TabelaLinhas &CDS) const
{
    // Fields are added only when CDS has none, so a table that already has fields is appended to
    // as it stands.
    if (!CDS.temCampos()) {
        CDS.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Inteiro);
        CDS.adicionaCampo(QStringLiteral("SEQ"), TipoCampo::Inteiro);
        CDS.adicionaCampo(QStringLiteral("GRUPO"), TipoCampo::Texto, 100);
        CDS.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 100);
        CDS.adicionaCampo(QStringLiteral("VALOR"), TipoCampo::Texto, 25);
        CDS.adicionaCampo(QStringLiteral("VALOR_NUM"), TipoCampo::Real);
    }
    // A figure, rounded to cents once from its exact value and kept twice: as the currency text the
    // page prints (VALOR), with the computation that made it, and as a number for the machine
    // outputs (VALOR_NUM). A caption line has none.
    auto linha = [&CDS](int seq, const QString &grupo, const QString &titulo,
                        const std::optional<Calculo> &calculo) {
        CDS.anexa();
        CDS.defineValor(QStringLiteral("QUADRO"), 0);
        CDS.defineValor(QStringLiteral("SEQ"), seq);
        CDS.defineValor(QStringLiteral("GRUPO"), grupo);
        CDS.defineValor(QStringLiteral("TITULO"), titulo);
        // The rounding to cents is done here, once, on the calculation's exact value, so shares
        // such as 25 % or 70 % of a total are not rounded at an earlier step.
        if (calculo) {
            EscreveValorENumero(CDS, QStringLiteral("#,##0.00"),
                                dataset::ArredondaValor(2, dataset::ValorExato(*calculo)), *calculo);
        }
        CDS.grava();
    };

    // Tax revenues of Quadro 1: its formula rows PROPRIOS, TRANSFERÊNCIAS and TOTAL DE RECEITAS.
    TabelaLinhas q1;
    // PrimeiroValor reads the ACUMULADO column of the first Quadro 1 row matching each SEQ filter;
    // a SEQ with no row yields zero, as `copia` below relies on.
    Unidades.rodaQ1(periodo, Conexao, q1);
    const Quantia t1 = PrimeiroValor(q1, QStringLiteral(" (SEQ = 0002) "), QStringLiteral("ACUMULADO"));
    const Quantia t2 = PrimeiroValor(q1, QStringLiteral(" (SEQ = 0030) "), QStringLiteral("ACUMULADO"));
    const Quantia t = PrimeiroValor(q1, QStringLiteral(" (SEQ = 0050) "), QStringLiteral("ACUMULADO"));
    const QString impostos = QStringLiteral("RECEITAS DE IMPOSTOS");
    const QString constituicao = QStringLiteral("CONSTITUIÇÃO FEDERAL");
    linha(1, impostos, QStringLiteral("Impostos Próprios"), Calculo::soma(t1));
    linha(2, impostos, QStringLiteral("Transferências Constitucionais"), Calculo::soma(t2));
    linha(3, impostos, QStringLiteral("Total da Receita de Impostos"), Calculo::soma(t));
    // Rows 4 and 5 form one caption split over two lines; only the first line carries the 25 %
    // figure.
    linha(4, constituicao, QStringLiteral("Aplicação mímima de 25% das Receitas de"),
          Calculo::parte(t, 25, QStringLiteral("25 % do total da receita de impostos")));
    linha(5, constituicao, QStringLiteral("Impostos, conforme atigo 212"), std::nullopt);

    // FUNDEB receipts of Quadro 5.
    TabelaLinhas q5a;
    // The period is assigned just before the run, so Quadro 5 computes for this quadro's period;
    // the Contexto lives only inside the braces, for the duration of that one call.
    Unidades.q5.periodo = periodo;
    {
        const dataset::Gravacao::Contexto contexto(QStringLiteral("5"), QStringLiteral("cdsQ5A"));
        Unidades.q5.GeraQuadroA(Unidades, Conexao, q5a);
    }
    // Totals of stored amounts are exact, and so are their shares until the one rounding.
    const Quantia f1 = PrimeiroValor(q5a, QStringLiteral(" (ORDEM = 1)"), QStringLiteral("VALOR2"));
    const Quantia f2 = PrimeiroValor(q5a, QStringLiteral(" (ORDEM = 2)"), QStringLiteral("VALOR2"));
    const QString fundeb = QStringLiteral("FUNDEB");
    const QString lei14113 = QStringLiteral("LEI Nº 14.113, DE 25/12/2020");
    linha(10, fundeb, QStringLiteral("Transferências do Exercício"), Calculo::soma(f1));
    linha(11, fundeb, QStringLiteral("Aplicações Financeiras"), Calculo::soma(f2));
    // The FUNDEB total is computed here as f1 + f2 rather than read from Quadro 5, and the 70 %
    // and 90 % rows take their shares of that same sum.
    linha(
        12, fundeb, QStringLiteral("Total do FUNDEB"),
        Calculo::soma(f1 + f2, QStringLiteral("Transferências do exercício mais as aplicações financeiras")));
    linha(20, lei14113, QStringLiteral("Magistério - art.26 - mínimo 70%"),
          Calculo::parte(f1 + f2, 70, QStringLiteral("70 % do total do FUNDEB")));
    linha(21, lei14113, QStringLiteral("Aplicação total - art.25, §3º - mínima de 90%"),
          Calculo::parte(f1 + f2, 90, QStringLiteral("90 % do total do FUNDEB")));

    // Earlier years' balance of Quadro 5.1.
    TabelaLinhas q51a;
    Unidades.q51.periodo = periodo;
    {
        const dataset::Gravacao::Contexto contexto(QStringLiteral("5.1"), QStringLiteral("cdsQ51A"));
        Unidades.q51.GeraQuadroA(Unidades, Conexao, q51a);
    }
    const Quantia s1 = PrimeiroValor(q51a, QStringLiteral(" (ORDEM = 1)"), QStringLiteral("VALOR"));
    const Quantia s2 = PrimeiroValor(q51a, QStringLiteral(" (ORDEM = 2)"), QStringLiteral("VALOR"));
    const Quantia s = PrimeiroValor(q51a, QStringLiteral(" (ORDEM = 3)"), QStringLiteral("VALOR"));
    const QString fundef = QStringLiteral("FUNDEF");
    const QString lei9424 = QStringLiteral("LEI Nº 9424, de 24/12/96");
    linha(30, fundef, QStringLiteral("Saldo de Exer.Anteriores"), Calculo::soma(s1));
    linha(31, fundef, QStringLiteral("Aplicações Financeiras"), Calculo::soma(s2));
    linha(32, fundef, QStringLiteral("Total do FUNDEF"), Calculo::soma(s));
    linha(40, lei9424, QStringLiteral("Magistério - mínimo de 60%"),
          Calculo::parte(s, 60, QStringLiteral("60 % do total do FUNDEF")));
    // Row 41 shows the whole FUNDEF total again, as 100 % of the resources.
    linha(41, lei9424, QStringLiteral("Total - 100% dos recursos"), Calculo::soma(s));

    // Linked resources of Quadro 7, shown positive.
    TabelaLinhas q7;
    Unidades.q7.periodo = periodo;
    {
        const dataset::Gravacao::Contexto contexto(QStringLiteral("7"), QStringLiteral("cdsQ7"));
        Unidades.q7.GeraQuadro(Unidades, Conexao, q7);
    }
    // Only the sign is changed: a sum of -1 500.00 is shown as 1 500.00, and a positive or zero
    // sum passes through unchanged.
    const auto positiva = [](const Quantia &q) {
        return q.real() < 0 ? -q : q;
    };
    // somaFiltro adds up every Quadro 7 row with SEQ = 1, across all fund groups and links, into
    // one received amount; row 296 does the same for the carried-over balance.
    const auto r1 = positiva(q7.somaFiltro(QStringLiteral("ARRECADADO"), QStringLiteral(" SEQ = 1 ")));
    const auto r2 = positiva(q7.somaFiltro(QStringLiteral("SALDO_ANT"), QStringLiteral(" SEQ = 1 ")));
    const QString vinculados = QStringLiteral("RECURSOS VINCULADOS");
    linha(50, vinculados, QStringLiteral("Recebidos no Exercício"), Calculo::soma(r1));
    linha(51, vinculados, QStringLiteral("Saldo de Exer.Anteriores"), Calculo::soma(r2));
    linha(52, vinculados, QStringLiteral("Total de Rec.Vinculados"),
          Calculo::soma(r1 + r2,
                        QStringLiteral("Recebidos no exercício mais o saldo de exercícios anteriores")));
    linha(53, vinculados, QStringLiteral("APLICAÇÃO TOTAL DE 100% Eventual saldo não aplicado"),
          std::nullopt);
    linha(54, vinculados, QStringLiteral("deverá ser aplicado no exercício seguinte"), std::nullopt);

    // The sort by SEQ is set after all rows are written; sub-table B sets no order.
    CDS.defineOrdem(QStringLiteral("SEQ"));
}

void TEnsinoQ9::GeraQuadroB(Geradores &Unidades, const QSqlDatabase &Conexao, TabelaLinhas &CDS) const
{
    if (!CDS.temCampos()) {
        CDS.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Inteiro);
        CDS.adicionaCampo(QStringLiteral("ORDEM"), TipoCampo::Inteiro);
        CDS.adicionaCampo(QStringLiteral("GRUPO"), TipoCampo::Texto, 255);
        CDS.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 255);
        for (const char *c : kColunas)
            CDS.adicionaCampo(QLatin1String(c), TipoCampo::Real);
    }
    // Sub-table B marks its rows QUADRO 2, where A uses 0; each of the six columns is rounded to
    // cents and carries a plain sum of its exact value as its calculation.
    auto linha = [&CDS](int ordem, const QString &grupo, const QString &titulo, const Quantia(&valores)[6]) {
        CDS.anexa();
        CDS.defineValor(QStringLiteral("QUADRO"), 2);
        CDS.defineValor(QStringLiteral("ORDEM"), ordem);
        CDS.defineValor(QStringLiteral("GRUPO"), grupo);
        CDS.defineValor(QStringLiteral("TITULO"), titulo);
        for (int i = 0; i < 6; ++i)
            CDS.defineValor(QLatin1String(kColunas[i]), dataset::ArredondaValor(2, valores[i]),
                            Calculo::soma(valores[i]));
        CDS.grava();
    };
    // The six columns of the first row a filter selects (0 for none).
    auto copia = [](TabelaLinhas &t, const QString &filtro, Quantia(&valores)[6]) {
        for (int i = 0; i < 6; ++i)
            valores[i] = PrimeiroValor(t, filtro, QLatin1String(kColunas[i]));
    };

    // Own resources: the three net rows of Quadro 6, percentages summed like the amounts.
    TabelaLinhas q6a, q6c;
    Unidades.q6.periodo = periodo;
    {
        const dataset::Gravacao::Contexto contexto(QStringLiteral("6"), QStringLiteral("cdsQ6A"));
        Unidades.q6.GeraQuadroA(Unidades, Conexao, q6a);
    }
    {
        const dataset::Gravacao::Contexto contexto(QStringLiteral("6"), QStringLiteral("cdsQ6C"));
        Unidades.q6.GeraQuadroC(Unidades, Conexao, q6c);
    }
    // Each column is summed separately over the rows with ORDEM 30, 31 and 32 of Quadro 6's table
    // C.
    Quantia proprios[6];
    for (int i = 0; i < 6; ++i)
        proprios[i] = q6c.somaFiltro(QLatin1String(kColunas[i]),
                                     QStringLiteral(" (ORDEM = 30) OR  (ORDEM = 31) OR  (ORDEM = 32) "));
    linha(1, QStringLiteral("Recursos Próprios - Ed. Básica"),
          QStringLiteral("Recursos Próprios - Ed. Básica"), proprios);

    // FUNDEB: the net rows of the Quadro 5 expense table, against this period's receipts.
    TabelaLinhas q5a, q5c;
    Unidades.q5.periodo = periodo;
    {
        const dataset::Gravacao::Contexto contexto(QStringLiteral("5"), QStringLiteral("cdsQ5A"));
        Unidades.q5.GeraQuadroA(Unidades, Conexao, q5a);
    }
    {
        const dataset::Gravacao::Contexto contexto(QStringLiteral("5"), QStringLiteral("cdsQ5C"));
        Unidades.q5.GeraQuadroC(Unidades, Conexao, q5c);
    }
    Quantia v[6];
    const QString fundeb = QStringLiteral("FUNDEB");
    // `v` is reused across rows; `copia` overwrites all six entries on every call, so no value
    // carries over from the row before.
    copia(q5c, QStringLiteral(" ORDEM = 31 "), v);
    linha(2, fundeb, QStringLiteral("Magistério"), v);
    copia(q5c, QStringLiteral(" ORDEM = 32 "), v);
    linha(3, fundeb, QStringLiteral("Outras"), v);
    copia(q5c, QStringLiteral(" ORDEM = 30 "), v);
    linha(3, fundeb, QStringLiteral("Total"), v);

    // Earlier years' FUNDEB funds: the net application of Quadro 5.1 (its rows 31 MAGISTÉRIO and
    // 30 TOTAL), computed for this period after its sub-table A.
    TabelaLinhas q51a, q51b;
    Unidades.q51.periodo = periodo;
    {
        const dataset::Gravacao::Contexto contexto(QStringLiteral("5.1"), QStringLiteral("cdsQ51A"));
        Unidades.q51.GeraQuadroA(Unidades, Conexao, q51a);
    }
    {
        const dataset::Gravacao::Contexto contexto(QStringLiteral("5.1"), QStringLiteral("cdsQ51B"));
        Unidades.q51.GeraQuadroB(Unidades, Conexao, q51b);
    }
    const QString anteriores = QStringLiteral("FUNDEF EXERC.ANTERIORES");
    // Quadro 5.1's table B is read here; its table A above is generated only so that it runs
    // first, for the same period.
    copia(q51b, QStringLiteral(" ORDEM = 31 "), v);
    linha(4, anteriores, QStringLiteral("Magistério"), v);
    copia(q51b, QStringLiteral(" ORDEM = 30 "), v);
    linha(5, anteriores, QStringLiteral("Total"), v);
}

} // namespace lumedra::statements
