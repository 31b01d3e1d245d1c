#include "TEnsinoQ6.h"

#include "LinhasDespesa.h"

#include "Geradores.h"
#include "Gravacao.h"
#include "TabelaLinhas.h"

#include <optional>

namespace lumedra::statements {

using dataset::ArredondaValor;
using dataset::Calculo;
using dataset::Quantia;
using dataset::TabelaLinhas;
using dataset::TipoCampo;

namespace {

// Filters over the rows of Quadro 3: budget and execution of early-childhood education (1, 2) and
// of elementary education (3, 4). The execution filter of early childhood holds its two link-group
// alternatives in one pair of parentheses of their own: AND binds tighter than OR, and without it
// the category exclusions would reach only the second alternative, letting retirements and
// pensions of link groups 200 and 312 count as own-resource education.
// The query texts break only between clauses, never inside a word, so they read as written.
// clang-format off
const QString kFiltros[] = {
    // 1
    QStringLiteral("    ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND ((SUBFUNCAO = '365') "
                   "OR (SUBFUNCAO = '367') OR (SUBFUNCAO = '122')) AND (CATEC <> '3.1.90.01*') "
                   "AND (CATEC <> '3.1.90.03*') AND ((NOT CATEC LIKE '_._.71%') "
                   "AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') "
                   "AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%')))) "),
    // 2
    QStringLiteral("   (FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') "
                   "AND (     ((VINGRUPO  IN ('200','312') AND ((SUBFUNCAO = '122') "
                   "OR (SUBFUNCAO = '365')))   "
                   "OR ((VINGRUPO  IN ('210','211','212','213','240', '241','312') AND ((SUBFUNCAO = '122') "
                   "OR (SUBFUNCAO = '365')   OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '367') "
                   "OR (SUBFUNCAO = '368'))))) AND (CATEC <> '3.1.90.01*') AND (CATEC <> '3.1.90.03*') "
                   "AND (CATEC <> '3.1.90.05.02*') AND (CATEC <> '3.1.90.05.22') "
                   "AND (CATEC <> '3.1.90.05.25') AND (CATEC <> '3.1.90.05.27') "
                   "AND (CATEC <> '3.1.90.91.09') AND (CATEC <> '3.1.90.91.10') "
                   "AND (CATEC <> '3.1.90.91.15') AND (CATEC <> '3.1.90.91.16') "
                   "AND (CATEC <> '3.1.90.91.23') AND (CATEC <> '3.1.90.91.28') "
                   "AND (CATEC <> '3.1.90.91.30') AND (CATEC <> '3.1.90.91.36') "
                   "AND (CATEC <> '3.1.90.91.45') AND (CATEC <> '3.1.90.91.47') "
                   "AND (CATEC <> '3.1.90.91.53') AND (CATEC <> '3.1.90.91.54') "
                   "AND (CATEC <> '3.1.90.91.56') AND (CATEC <> '3.1.90.91.57') "
                   "AND (CATEC <> '3.1.90.91.58') AND (CATEC <> '3.1.90.91.59') "
                   "AND (CATEC <> '3.1.90.92.03') AND (CATEC <> '3.1.90.92.31') "
                   "AND (CATEC <> '3.1.90.92.59') AND (CATEC <> '3.1.90.94.03') "
                   "AND (CATEC <> '3.1.90.94.13') AND (CATEC <> '3.1.91.13.10')  "
                   "AND (CATEC <> '3.3.90.47.12')  AND ((NOT CATEC LIKE '_._.71%') "
                   "AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') "
                   "AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%') "
                   "OR (CATEC LIKE '3.3.91.39.44%')))) "),
    // 3
    QStringLiteral("    ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND ((SUBFUNCAO = '361') "
                   "OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '368')) AND (CATEC <> '3.1.90.01*') "
                   "AND (CATEC <> '3.1.90.03*') AND ((NOT CATEC LIKE '_._.71%') "
                   "AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') "
                   "AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%')))) "),
    // 4
    QStringLiteral("   ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') "
                   "AND (     ((VINGRUPO  = '200') AND ((SUBFUNCAO = '361') OR (SUBFUNCAO = '366') "
                   "OR (SUBFUNCAO = '367')))   OR (((VINGRUPO  = '220') OR (VINGRUPO  = '221')) "
                   "AND ((SUBFUNCAO = '122') OR (SUBFUNCAO = '361')   OR (SUBFUNCAO = '366') "
                   "OR (SUBFUNCAO = '367') OR (SUBFUNCAO = '368')))   OR ((VINGRUPO  = '312') "
                   "AND (SUBFUNCAO = '361')) ) AND (CATEC <> '3.1.90.01*') AND (CATEC <> '3.1.90.03*') "
                   "AND (CATEC <> '3.1.90.05.02*') AND (CATEC <> '3.1.90.05.22') "
                   "AND (CATEC <> '3.1.90.05.25') AND (CATEC <> '3.1.90.05.27') "
                   "AND (CATEC <> '3.1.90.91.09') AND (CATEC <> '3.1.90.91.10') "
                   "AND (CATEC <> '3.1.90.91.15') AND (CATEC <> '3.1.90.91.16') "
                   "AND (CATEC <> '3.1.90.91.23') AND (CATEC <> '3.1.90.91.28') "
                   "AND (CATEC <> '3.1.90.91.30') AND (CATEC <> '3.1.90.91.36') "
                   "AND (CATEC <> '3.1.90.91.45') AND (CATEC <> '3.1.90.91.47') "
                   "AND (CATEC <> '3.1.90.91.53') AND (CATEC <> '3.1.90.91.54') "
                   "AND (CATEC <> '3.1.90.91.56') AND (CATEC <> '3.1.90.91.57') "
                   "AND (CATEC <> '3.1.90.91.58') AND (CATEC <> '3.1.90.91.59') "
                   "AND (CATEC <> '3.1.90.92.03') AND (CATEC <> '3.1.90.92.31') "
                   "AND (CATEC <> '3.1.90.92.59') AND (CATEC <> '3.1.90.94.03') "
                   "AND (CATEC <> '3.1.90.94.13') AND (CATEC <> '3.1.91.13.10')  "
                   "AND (CATEC <> '3.3.90.47.12')  AND ((NOT CATEC LIKE '_._.71%') "
                   "AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') "
                   "AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%') "
                   "OR (CATEC LIKE '3.3.91.39.44%')))) "),

};
// clang-format on

Execucao iguais(const Quantia &c)
{
    return {c, c, c};
}

// Positive whatever the sign, the rows' signs turned with it.
Quantia positivo(const Quantia &valor)
{
    return valor < 0 ? -valor : valor;
}

QString nomePrevista()
{
    return QStringLiteral(
        "Receita de impostos prevista (próprios e transferências, sem a retenção ao FUNDEB)");
}

QString nomeRealizada()
{
    return QStringLiteral(
        "Receita de impostos realizada (próprios e transferências, sem a retenção ao FUNDEB)");
}

} // namespace

void TEnsinoQ6::GeraQuadroA(Geradores &Unidades, const QSqlDatabase &Conexao, TabelaLinhas &CDS)
{
    DefineCamposReceitas(CDS);
    TabelaLinhas q1;
    Unidades.rodaQ1(periodo, Conexao, q1);

    const QString grupo = QStringLiteral("RECEITAS DE IMPOSTOS");
    struct Linha
    {
        QString subgrupo, titulo, filtro;
    };
    // Quadro 1's formula rows of own taxes, federal and state transfers and the retention to FUNDEB;
    // all but the first carry ORDEM 2.
    const Linha linhas[] = {
        {QStringLiteral("RECEITAS"), QStringLiteral("Próprios"), QStringLiteral(" SEQ = 0002 ")},
        {QStringLiteral("RECEITAS"), QStringLiteral("Transferências da União"), QStringLiteral("SEQ = 0031")},
        {QStringLiteral("RECEITAS"), QStringLiteral("Transferências do Estado"),
         QStringLiteral("SEQ = 0040")},
        {QStringLiteral("RETENÇÃO"), QStringLiteral("Retenções ao FUNDEB"), QStringLiteral("SEQ = 0061")},
    };
    Quantia prevista;
    Quantia realizada;
    for (int i = 0; i < 4; ++i) {
        const Linha &l = linhas[i];
        const dataset::Quantia p = q1.somaFiltro(QStringLiteral("PREV_ATUAL"), l.filtro);
        const dataset::Quantia a = q1.somaFiltro(QStringLiteral("ACUMULADO"), l.filtro);
        CDS.anexa();
        CDS.defineValor(QStringLiteral("ORDEM"), i == 0 ? 1 : 2);
        CDS.defineValor(QStringLiteral("GRUPO"), grupo);
        CDS.defineValor(QStringLiteral("SUBGRUPO"), l.subgrupo);
        CDS.defineValor(QStringLiteral("TITULO"), l.titulo);
        CDS.defineValor(QStringLiteral("VALOR1"), ArredondaValor(2, p), Calculo::soma(p));
        CDS.defineValor(QStringLiteral("VALOR2"), ArredondaValor(2, a), Calculo::soma(a));
        CDS.grava();
        // The retention is shown but is no part of the tax revenue.
        // Part B's shares and part C's percentages are taken of these totals, which print nowhere:
        // they are made of the rows written here.
        if (i < 3) {
            prevista += CDS.quantia(QStringLiteral("VALOR1"));
            realizada += CDS.quantia(QStringLiteral("VALOR2"));
        }
    }
    ReceitaImpostosPrevista = prevista;
    ReceitaImpostosRealizada = realizada;
}

void TEnsinoQ6::GeraQuadroB(Geradores &, const QSqlDatabase &, TabelaLinhas &CDS) const
{
    DefineCamposDuasColunas(CDS);
    CDS.anexa();
    CDS.defineValor(QStringLiteral("ORDEM"), 1);
    CDS.defineValor(QStringLiteral("GRUPO"), QStringLiteral("APLICAÇÃO MÍNIMA CONSTITUCIONAL"));
    CDS.defineValor(QStringLiteral("COLUNA1"), QStringLiteral("Prev. Atualizada (no Exer)"));
    CDS.defineValor(QStringLiteral("COLUNA2"), QStringLiteral("Até Período (Arrec.)"));
    const QString regra = QStringLiteral("25 % da receita de impostos (próprios e transferências, sem a "
                                         "retenção ao FUNDEB)");
    for (const auto &[campo, receita] : {std::pair{QStringLiteral("VALOR1"), ReceitaImpostosPrevista},
                                         std::pair{QStringLiteral("VALOR2"), ReceitaImpostosRealizada}}) {
        const Calculo parte = Calculo::parte(receita, 25, regra);
        CDS.defineValor(campo, ArredondaValor(2, dataset::ValorExato(parte)), parte);
    }
    CDS.grava();
}

void TEnsinoQ6::GeraQuadroC(Geradores &Unidades, const QSqlDatabase &Conexao, TabelaLinhas &CDS) const
{
    DefineCamposDespesa(CDS);

    // Appends one row; DOTACAO (and its share) only where the row has a budget.
    auto anexa = [&](int ordem, const QString &grupo, const QString &subgrupo, const QString &titulo,
                     std::optional<Quantia> dotacao, const Execucao &e) {
        AnexaDespesa(CDS, {6, ordem, grupo, subgrupo, titulo, dotacao, e}, ReceitaImpostosPrevista,
                     ReceitaImpostosRealizada, nomePrevista(), nomeRealizada());
    };

    const QString totais = QStringLiteral("DESPESAS TOTAIS");
    const QString total = QStringLiteral("TOTAL");
    const QString deducoes = QStringLiteral("DEDUÇÕES");
    const QString ganhos = QStringLiteral("(-) Ganhos de Aplicações Financeiras");
    {
        TabelaLinhas q3;
        Unidades.rodaQ3(periodo, Conexao, q3, QString());
        anexa(2, totais, total, QStringLiteral("EDUCAÇÃO INFANTIL"),
              q3.somaFiltro(QStringLiteral("ATUALIZADO"), kFiltros[0]), SomaExecucao(q3, kFiltros[1]));
        anexa(1, totais, total, QStringLiteral("ENSINO FUNDAMENTAL"),
              q3.somaFiltro(QStringLiteral("ATUALIZADO"), kFiltros[2]), SomaExecucao(q3, kFiltros[3]));
    }
    {
        // The retention to FUNDEB, shown positive whatever the sign Quadro 1 gives it.
        TabelaLinhas q1;
        Unidades.rodaQ1(periodo, Conexao, q1);
        const Quantia previsto =
            positivo(q1.somaFiltro(QStringLiteral("PREV_ATUAL"), QStringLiteral("SEQ = 0061")));
        const Quantia retido =
            positivo(q1.somaFiltro(QStringLiteral("ACUMULADO"), QStringLiteral("SEQ = 0061")));
        anexa(3, totais, total, QStringLiteral("RETENÇÃO AO FUNDEB"), previsto, iguais(retido));
    }
    {
        TabelaLinhas q2;
        Unidades.rodaQ2(periodo, Conexao, q2, TIPOQ2);
        const Quantia infantil = q2.somaFiltro(
            QStringLiteral("ACUMULADO"),
            QStringLiteral(
                " (SEQ = 0002) AND (FONGRUPO = '01') AND ((VINGRUPO = '211') OR (VINGRUPO = '241')) "
                "AND (CODRE LIKE '1321%')"));
        anexa(20, deducoes, QStringLiteral("ENSINO INFANTIL"), ganhos, std::nullopt, iguais(infantil));
        const Quantia fundamental =
            q2.somaFiltro(QStringLiteral("ACUMULADO"),
                          QStringLiteral(" (SEQ = 0002) AND (FONGRUPO = '01') AND ((VINGRUPO = '221') ) "));
        anexa(10, deducoes, QStringLiteral("ENSINO FUNDAMENTAL"), ganhos, std::nullopt, iguais(fundamental));
    }

    // FUNDEB received, retained and spent, from Quadro 5 run for this statement's period. Its
    // expense table's shares are not read, so it needs no run of Quadro 5's receipts first.
    Quantia recebido;
    Quantia retencoes;
    Quantia diferenca;
    Execucao fundeb;
    Unidades.q5.periodo = periodo;
    Unidades.q5.TIPOQ2 = TIPOQ2;
    {
        TabelaLinhas q5b;
        {
            const dataset::Gravacao::Contexto contexto(QStringLiteral("5"), QStringLiteral("cdsQ5B"));
            Unidades.q5.GeraQuadroB(Unidades, Conexao, q5b);
        }
        recebido = PrimeiroValor(q5b, QStringLiteral(" (ORDEM = 2) "), QStringLiteral("VALOR1"));
        retencoes = PrimeiroValor(q5b, QStringLiteral(" (ORDEM = 2) "), QStringLiteral("VALOR2"));
        diferenca = PrimeiroValor(q5b, QStringLiteral(" (ORDEM = 3) "), QStringLiteral("VALOR2"));
    }
    {
        TabelaLinhas q5c;
        {
            const dataset::Gravacao::Contexto contexto(QStringLiteral("5"), QStringLiteral("cdsQ5C"));
            Unidades.q5.GeraQuadroC(Unidades, Conexao, q5c);
        }
        const QString linhaTotal = QStringLiteral(" (QUADRO = 5) AND (ORDEM = 1) ");
        fundeb = {PrimeiroValor(q5c, linhaTotal, QStringLiteral("EMPENHADO")),
                  PrimeiroValor(q5c, linhaTotal, QStringLiteral("LIQUIDADO")),
                  PrimeiroValor(q5c, linhaTotal, QStringLiteral("PAGO"))};
    }

    // FUNDEB retained and not returned in applications: on a gain the retention is the base, on a
    // loss (or no difference) the transfers received; what the FUNDEB expenses did not cover.
    const Quantia base = diferenca > 0 ? retencoes : recebido;
    // Nothing to deduct where the expenses cover the base: the row is 0 and says why, its two amounts
    // kept (with factor 0) so the composition shows what was compared.
    auto naoAplicado = [base](const Quantia &aplicado) {
        if (base.real() > aplicado.real())
            return base - aplicado;
        std::vector<dataset::TermoQuantia> comparadas = (base - aplicado).termos();
        for (dataset::TermoQuantia &t : comparadas)
            t.sinal = 0;
        return Quantia().comTermos(std::move(comparadas));
    };
    // Its shares come from the unrounded amounts; row 32 subtracts the amounts as stored.
    const Execucao naoAplicadoBruto{naoAplicado(fundeb.empenhado), naoAplicado(fundeb.liquidado),
                                    naoAplicado(fundeb.pago)};
    const Execucao retidoNaoAplicado = naoAplicadoBruto;
    const QString naoAplicadoTitulo = QStringLiteral("FUNDEB RETIDO E NÃO APLICADO NO RETORNO");
    anexa(25, deducoes, naoAplicadoTitulo, naoAplicadoTitulo, std::nullopt, naoAplicadoBruto);

    // Net rows from the stored (rounded) amounts of the rows posted so far.
    const TabelaLinhas copia = CDS;
    auto menos = [](const Execucao &a, const Execucao &b) {
        return Execucao{a.empenhado - b.empenhado, a.liquidado - b.liquidado, a.pago - b.pago};
    };
    const QString liquidas = QStringLiteral("DESPESAS LÍQUIDAS");
    anexa(31, liquidas, total, QStringLiteral("EDUCAÇÃO INFANTIL"), std::nullopt,
          menos(SomaExecucao(copia, QStringLiteral("(ORDEM = 2)")),
                SomaExecucao(copia, QStringLiteral(" (ORDEM = 20)"))));
    anexa(30, liquidas, total, QStringLiteral("ENSINO FUNDAMENTAL"), std::nullopt,
          menos(SomaExecucao(copia, QStringLiteral(" (ORDEM = 1)")),
                SomaExecucao(copia, QStringLiteral(" (ORDEM = 10)"))));
    anexa(32, liquidas, total, QStringLiteral("RETENÇÃO AO FUNDEB"), std::nullopt,
          menos(SomaExecucao(copia, QStringLiteral(" (ORDEM = 3)")), retidoNaoAplicado));
}

} // namespace lumedra::statements
