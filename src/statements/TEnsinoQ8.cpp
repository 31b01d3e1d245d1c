#include "TEnsinoQ8.h"

#include "BancoNativo.h"
#include "Conexoes.h"
#include "ConstrutorLinhas.h"
#include "Execucao.h"
#include "Geradores.h"
#include "LinhasDespesa.h"
#include "TabelaLinhas.h"

#include <optional>

namespace lumedra::statements {

using dataset::ArredondaValor;
using dataset::TabelaLinhas;
using dataset::TipoCampo;

namespace {

void defineCampos(TabelaLinhas &cds)
{
    if (cds.temCampos())
        return;
    cds.limpaCampos();
    cds.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("SEQ"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 255);
    cds.adicionaCampo(QStringLiteral("VALOR"), TipoCampo::Texto, 25);
    cds.adicionaCampo(QStringLiteral("VALOR_NUM"), TipoCampo::Real);
}

// A row with its figure, already rounded, as printed text (`formato`) and as a number, made as
// `calculo` says; none when `formato` is empty.
void anexaLinha(TabelaLinhas &cds, int seq, const QString &titulo, const QString &formato = {},
                double valor = 0, const std::optional<dataset::Calculo> &calculo = std::nullopt)
{
    cds.anexa();
    cds.defineValor(QStringLiteral("QUADRO"), 0);
    cds.defineValor(QStringLiteral("SEQ"), seq);
    cds.defineValor(QStringLiteral("TITULO"), titulo);
    if (!formato.isEmpty())
        EscreveValorENumero(cds, formato, valor, calculo);
    cds.grava();
}

} // namespace

void TEnsinoQ8::GeraQuadro(Geradores &Unidades, const QSqlDatabase &Conexao, TabelaLinhas &CDS) const
{
    defineCampos(CDS);

    // Revenue: Quadro 1's "TOTAL DE RECEITAS", already in the unit and rounded.
    dataset::Quantia receita;
    {
        TabelaLinhas q1;
        Unidades.rodaQ1(periodo, Conexao, q1);
        q1.defineFiltro(QStringLiteral(" (SEQ = 0050) "));
        if (q1.primeiro())
            receita = q1.quantia(QStringLiteral("ACUMULADO"));
    }
    anexaLinha(CDS, 1, QStringLiteral("Valor da Receita Arrecadada"), QStringLiteral("#,##0.00"),
               ArredondaValor(2, receita), dataset::Calculo::soma(receita));

    // Transfers: deposits of the year into the bank accounts whose link (the account record's
    // first, else the journal line's) belongs to group 2.
    // The query texts break only between clauses, never inside a word, so they read as written.
    // clang-format off
    const QString expressao = valor::comoQuantia(valor::debitos());
    const QString origem =
        QStringLiteral(
            "FROM CONDIA_TCE P     LEFT JOIN DESCON C       ON C.CONTA     = P.CONTA     "
            "LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = P.FONGRUPO     "
            "LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = COALESCE(C.VINGRUPO, P.VINGRUPO,'000') "
            "AND V.VINCODIGO = COALESCE(C.VINCODIGO, P.VINCODIGO,'000')     "
            "LEFT JOIN TABEMPRESA E   ON E.EMPRESA   = P.UG WHERE ((P.BALCO LIKE '111110200') "
            "OR (P.BALCO LIKE '1111106%') OR (P.BALCO LIKE '111111900') OR (P.BALCO LIKE '111113000'))  "
            "AND (P.IE > 3 AND P.IE < 33) AND (P.DATAE <= ") +
        periodo.DataFinalSQL + QStringLiteral(") ") +
        QStringLiteral(" AND (COALESCE(C.VINGRUPO, P.VINGRUPO) LIKE '2%') ");
    const QString sql = QStringLiteral("SELECT     ") + expressao + QStringLiteral(" AS \"ENTRADAS\" ") + origem;
    // clang-format on
    // The run's journal in memory answers first, the database otherwise.
    double entradas = 0;
    if (const auto memoria = diario::Execucao::tenta(Conexao, sql)) {
        entradas = memoria->isEmpty() ? 0.0 : memoria->first().value(0).toDouble();
    } else {
        const QList<QSqlRecord> linhas = data::LinhasConsulta(Conexao, sql);
        entradas = linhas.isEmpty() ? 0.0 : linhas.first().value(0).toDouble();
    }
    const dataset::Quantia consultado =
        GravaConsulta(QStringLiteral("Depósitos do ano nas contas bancárias de vínculo do grupo 2"),
                      expressao, origem, {}, entradas, periodo.DivisorUnidade);
    const dataset::Exato repasses = dataset::Exato::de(entradas) / periodo.DivisorUnidade;
    anexaLinha(CDS, 2, QStringLiteral("VALOR DOS REPASSES"), QStringLiteral("#,##0.00"),
               ArredondaValor(2, repasses), dataset::Calculo::soma(consultado));
    // The percentage divides the transfers before the unit's rounding: that is the numerator's value.
    std::vector<dataset::TermoQuantia> deRepasses = consultado.termos();
    for (dataset::TermoQuantia &t : deRepasses)
        t.valor = repasses.real();
    const dataset::Quantia numerador = dataset::Quantia::de(repasses.real()).comTermos(std::move(deRepasses));

    // A zero revenue never divides: the percentage is 0 and the index is not reached.
    double percentual = 0;
    if (!repasses.zero() && receita != 0)
        percentual = ArredondaValor(2, repasses / dataset::Exato(receita) * 100);
    anexaLinha(
        CDS, 3, QStringLiteral("PERCENTUAL DE REPASSE"), QStringLiteral("0.00 %"), percentual,
        dataset::Calculo::percentual(numerador, receita, QStringLiteral("Valor da receita arrecadada")));
    anexaLinha(CDS, 3,
               percentual >= 25 ? QStringLiteral("REPASSE ATENDEU O INDICE DE 25%")
                                : QStringLiteral("REPASSE NÃO ATENDEU O INDICE DE 25%"));
}

} // namespace lumedra::statements
