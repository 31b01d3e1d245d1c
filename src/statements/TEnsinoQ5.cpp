#include "TEnsinoQ5.h"

#include "LinhasDespesa.h"

#include "Geradores.h"
#include "TabelaLinhas.h"

#include <cmath>

namespace lumedra::statements {

using dataset::ArredondaValor;
using dataset::TabelaLinhas;
using dataset::TipoCampo;

namespace {

void defineCamposVaat(TabelaLinhas &cds)
{
    if (cds.temCampos())
        return;
    cds.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("ORDEM"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 255);
    for (const char *c : {"EMPENHADO", "EMPENHADO_PER", "LIQUIDADO", "LIQUIDADO_PER", "PAGO", "PAGO_PER"})
        cds.adicionaCampo(QLatin1String(c), TipoCampo::Real);
}

void anexaA(TabelaLinhas &cds, int ordem, const QString &grupo, const QString &subgrupo,
            const QString &titulo, const dataset::Exato &valor1, const dataset::Exato &valor2)
{
    cds.anexa();
    cds.defineValor(QStringLiteral("ORDEM"), ordem);
    cds.defineValor(QStringLiteral("GRUPO"), grupo);
    cds.defineValor(QStringLiteral("SUBGRUPO"), subgrupo);
    cds.defineValor(QStringLiteral("TITULO"), titulo);
    cds.defineValor(QStringLiteral("VALOR1"), ArredondaValor(2, valor1));
    cds.defineValor(QStringLiteral("VALOR2"), ArredondaValor(2, valor2));
    cds.grava();
}

// Rounded to cents, then shown positive: retentions are booked as negative receipts.
double positivo(double valor)
{
    const double arredondado = ArredondaValor(2, valor);
    return arredondado < 0 ? -arredondado : arredondado;
}

// The link groups and codes through which the Union's VAAT complement arrives.
QString vinculosVaat()
{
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
    defineCamposVaat(CDS);
    const double vaat = q5.ARRECADADO_VAAT(Unidades, Conexao);

    TabelaLinhas q3;
    Unidades.rodaQ3(q5.periodo, Conexao, q3, QString());
    CDS.anexa();
    CDS.defineValor(QStringLiteral("QUADRO"), 5);
    CDS.defineValor(QStringLiteral("ORDEM"), 1);
    CDS.defineValor(QStringLiteral("TITULO"), titulo);
    for (const char *c : {"EMPENHADO", "LIQUIDADO", "PAGO"}) {
        const QString campo = QLatin1String(c);
        const double soma = q3.somaFiltro(campo, filtro);
        CDS.defineValor(campo, ArredondaValor(2, soma));
        // Without a complement received there is no share to show: null, not a division by zero.
        CDS.defineValor(
            campo + QStringLiteral("_PER"),
            vaat != 0 ? QVariant(ArredondaValor(2, dataset::Exato::de(soma) / dataset::Exato::de(vaat) * 100))
                      : QVariant());
    }
    CDS.grava();
}

} // namespace

void TEnsinoQ5::GeraQuadroA(Geradores &Unidades, const QSqlDatabase &Conexao, TabelaLinhas &CDS)
{
    DefineCamposReceitas(CDS);
    TabelaLinhas q2;
    Unidades.rodaQ2(periodo, Conexao, q2, TIPOQ2);
    const QString transferencias = QStringLiteral("QUADRO = 2 AND SEQ = 0003");
    const QString aplicacoes = QStringLiteral("QUADRO = 2 AND SEQ = 0004");
    const dataset::Quantia p1 = q2.somaFiltro(QStringLiteral("PREV_ATUAL"), transferencias);
    const dataset::Quantia a1 = q2.somaFiltro(QStringLiteral("ACUMULADO"), transferencias);
    const dataset::Quantia p2 = q2.somaFiltro(QStringLiteral("PREV_ATUAL"), aplicacoes);
    const dataset::Quantia a2 = q2.somaFiltro(QStringLiteral("ACUMULADO"), aplicacoes);

    const QString receitas = QStringLiteral("RECEITAS DO FUNDEB");
    const QString minimas = QStringLiteral("APLICAÇÕES MÍNIMAS OBRIGATÓRIAS");
    anexaA(CDS, 1, receitas, QStringLiteral("RECEITAS"), QStringLiteral("Receitas de Transferências"), p1,
           a1);
    anexaA(CDS, 2, receitas, QStringLiteral("RECEITAS"), QStringLiteral("Receitas de Aplic. Financeiras"), p2,
           a2);
    anexaA(CDS, 4, minimas, QStringLiteral("APLICAÇÕES"), QStringLiteral("TOTAL"), p1 + p2, a1 + a2);
    anexaA(CDS, 5, minimas, QStringLiteral("APLICAÇÕES"), QStringLiteral("MAGISTÉRIO (70%)"),
           dataset::Exato(p1 + p2) * 70 / 100, dataset::Exato(a1 + a2) * 70 / 100);

    ReceitaFundebPrevista = ArredondaValor(2, p1 + p2);
    ReceitaFundebRealizada = ArredondaValor(2, a1 + a2);
}

void TEnsinoQ5::GeraQuadroB(Geradores &Unidades, const QSqlDatabase &Conexao, TabelaLinhas &CDS) const
{
    DefineCamposDuasColunas(CDS);
    dataset::Quantia previstoRetido;
    dataset::Quantia retido;
    {
        TabelaLinhas q1;
        Unidades.rodaQ1(periodo, Conexao, q1);
        previstoRetido = q1.somaFiltro(QStringLiteral("PREV_ATUAL"), QStringLiteral("SEQ = 0061"));
        retido = q1.somaFiltro(QStringLiteral("ACUMULADO"), QStringLiteral("SEQ = 0061"));
    }
    dataset::Quantia recebido;
    {
        TabelaLinhas q2;
        Unidades.rodaQ2(periodo, Conexao, q2, TIPOQ2);
        recebido = q2.somaFiltro(QStringLiteral("ACUMULADO"), QStringLiteral("QUADRO = 2 AND SEQ = 0003"));
    }

    auto anexa = [&CDS](int ordem, const QString &grupo, const QVariant &coluna1, const QString &coluna2,
                        const QVariant &valor1, double valor2) {
        CDS.anexa();
        CDS.defineValor(QStringLiteral("ORDEM"), ordem);
        CDS.defineValor(QStringLiteral("GRUPO"), grupo);
        CDS.defineValor(QStringLiteral("COLUNA1"), coluna1);
        CDS.defineValor(QStringLiteral("COLUNA2"), coluna2);
        CDS.defineValor(QStringLiteral("VALOR1"), valor1);
        CDS.defineValor(QStringLiteral("VALOR2"), ArredondaValor(2, valor2));
        CDS.grava();
    };
    anexa(1, QStringLiteral("RETENÇÕES AO FUNDEB"), QStringLiteral("Prev. Atualizada"),
          QStringLiteral("Retido até Período"), positivo(previstoRetido), positivo(retido));
    anexa(2, QStringLiteral("APURAÇÃO DO RESULTADO DO FUNDEB ATÉ O PERÍODO"),
          QStringLiteral("Transferências Recebidas"), QStringLiteral("Retenções"), positivo(recebido),
          positivo(retido));
    // Gain or loss is judged on the exact difference: 0.10 + 0.20 received against 0.30 retained
    // is no gain.
    const double diferenca = ArredondaValor(2, recebido + retido);
    anexa(3, QStringLiteral("Diferenças"), QVariant(),
          diferenca > 0 ? QStringLiteral("Recebido - Retido: (GANHO)")
                        : QStringLiteral("Recebido - Retido: (PERDA)"),
          QVariant(), diferenca);
}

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

double TEnsinoQ5::ARRECADADO_VAAT(Geradores &Unidades, const QSqlDatabase &Conexao) const
{
    TabelaLinhas complemento;
    Unidades.rodaQ2Complemento(periodo, Conexao, complemento);
    if (!complemento.localiza({QStringLiteral("SEQ")}, {23}))
        return 0;
    // A currency value: ten-thousandths, the nearest one (ties to even).
    return std::nearbyint(complemento.valorReal(QStringLiteral("ACUMULADO")) * 10000.0) / 10000.0;
}

} // namespace lumedra::statements
