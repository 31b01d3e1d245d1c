/*
 * Builds and fills the row tables that the expense sub-tables share: three field layouts, the
 * committed, liquidated and paid sums over filtered rows, a share of a total, one expense row
 * written with each figure's composition, and one value read from another statement's rows. The
 * field definers return early when the table already has fields, so calling them on every
 * generation keeps the layout it has. PrimeiroValor sets a filter on the table it reads and
 * removes it before returning, so afterwards the table has no filter.
 */
#include "LinhasDespesa.h"

#include "Gravacao.h"

namespace lumedra::statements {

using dataset::ArredondaValor;
using dataset::TabelaLinhas;
using dataset::TipoCampo;

void DefineCamposReceitas(TabelaLinhas &cds)
{
    // A table that already has fields is left alone, so a second call never adds the fields twice.
    if (cds.temCampos())
        return;
    cds.adicionaCampo(QStringLiteral("ORDEM"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("GRUPO"), TipoCampo::Texto, 80);
    cds.adicionaCampo(QStringLiteral("SUBGRUPO"), TipoCampo::Texto, 80);
    cds.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 80);
    cds.adicionaCampo(QStringLiteral("VALOR1"), TipoCampo::Real);
    cds.adicionaCampo(QStringLiteral("VALOR2"), TipoCampo::Real);
}

void DefineCamposDuasColunas(TabelaLinhas &cds)
{
    if (cds.temCampos())
        return;
    cds.adicionaCampo(QStringLiteral("ORDEM"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("GRUPO"), TipoCampo::Texto, 80);
    cds.adicionaCampo(QStringLiteral("COLUNA1"), TipoCampo::Texto, 80);
    cds.adicionaCampo(QStringLiteral("COLUNA2"), TipoCampo::Texto, 80);
    cds.adicionaCampo(QStringLiteral("VALOR1"), TipoCampo::Real);
    cds.adicionaCampo(QStringLiteral("VALOR2"), TipoCampo::Real);
}

void DefineCamposDespesa(TabelaLinhas &cds)
{
    if (cds.temCampos())
        return;
    cds.limpaCampos();
    cds.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("ORDEM"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("GRUPO"), TipoCampo::Texto, 255);
    cds.adicionaCampo(QStringLiteral("SUBGRUPO"), TipoCampo::Texto, 255);
    cds.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 255);
    // Each amount is followed by its share, because AnexaDespesa writes every amount's share to
    // the field named after it plus "_PER".
    for (const char *c : {"DOTACAO", "DOTACAO_PER", "EMPENHADO", "EMPENHADO_PER", "LIQUIDADO",
                          "LIQUIDADO_PER", "PAGO", "PAGO_PER"})
        cds.adicionaCampo(QLatin1String(c), TipoCampo::Real);
}

Execucao SomaExecucao(const TabelaLinhas &tabela, const QString &expressao)
{
    // Three separate filtered sums over the same selection, one per execution stage.
    return {tabela.somaFiltro(QStringLiteral("EMPENHADO"), expressao),
            tabela.somaFiltro(QStringLiteral("LIQUIDADO"), expressao),
            tabela.somaFiltro(QStringLiteral("PAGO"), expressao)};
}

QVariant Percentual(double valor, double total)
{
    // The division is done on exact values and only the result is rounded to two places. For
    // example, 250 of 1000 gives 25.00; a total of 0 gives a null QVariant, not zero.
    return total != 0
               ? QVariant(ArredondaValor(2, dataset::Exato::de(valor) / dataset::Exato::de(total) * 100))
               : QVariant();
}

void AnexaDespesa(TabelaLinhas &cds, const LinhaDespesa &l, const dataset::Quantia &totalDotacao,
                  const dataset::Quantia &totalExecucao, const QString &nomeDotacao,
                  const QString &nomeExecucao)
{
    using dataset::Calculo;
    // Opens a new row; every defineValor below writes into it until grava stores it.
    cds.anexa();
    cds.defineValor(QStringLiteral("QUADRO"), l.quadro);
    cds.defineValor(QStringLiteral("ORDEM"), l.ordem);
    cds.defineValor(QStringLiteral("GRUPO"), l.grupo);
    cds.defineValor(QStringLiteral("SUBGRUPO"), l.subgrupo);
    cds.defineValor(QStringLiteral("TITULO"), l.titulo);
    // Writes the rounded amount with its composition as a sum of rows, then its share under the
    // same field name plus "_PER", with its composition as amount ÷ the named total.
    auto escreve = [&cds](const QString &campo, const dataset::Quantia &valor, const dataset::Quantia &total,
                          const QString &nomeTotal) {
        cds.defineValor(campo, ArredondaValor(2, valor), Calculo::soma(valor));
        cds.defineValor(campo + QStringLiteral("_PER"), Percentual(valor, total),
                        Calculo::percentual(valor, total, nomeTotal));
    };
    // Without a budget, DOTACAO and DOTACAO_PER are left unset in this row.
    if (l.dotacao)
        escreve(QStringLiteral("DOTACAO"), *l.dotacao, totalDotacao, nomeDotacao);
    escreve(QStringLiteral("EMPENHADO"), l.execucao.empenhado, totalExecucao, nomeExecucao);
    escreve(QStringLiteral("LIQUIDADO"), l.execucao.liquidado, totalExecucao, nomeExecucao);
    escreve(QStringLiteral("PAGO"), l.execucao.pago, totalExecucao, nomeExecucao);
    cds.grava();
}

void EscreveValorENumero(TabelaLinhas &cds, const QString &formato, double valor,
                         const std::optional<dataset::Calculo> &calculo)
{
    const QString texto = dataset::FormataNumero(formato, valor);
    if (calculo)
        cds.defineValor(QStringLiteral("VALOR"), texto, *calculo);
    else
        cds.defineValor(QStringLiteral("VALOR"), texto);
    // While this object lives, the write of VALOR_NUM is not recorded as a figure; the composition
    // stays with the VALOR text written above.
    const dataset::Gravacao::Suspensao suspensao;
    cds.defineValor(QStringLiteral("VALOR_NUM"), valor);
}

dataset::Quantia PrimeiroValor(TabelaLinhas &tabela, const QString &expressao, const QString &campo)
{
    // Only row 0 of the filtered view is read.
    tabela.defineFiltro(expressao);
    dataset::Quantia valor;
    // When nothing is selected, the default-constructed Quantia is returned.
    if (tabela.quantidade() > 0)
        valor = dataset::Quantia::lida(tabela.valorEm(0, campo).toDouble(), tabela.origemEm(0), campo);
    tabela.removeFiltro();
    return valor;
}

} // namespace lumedra::statements
