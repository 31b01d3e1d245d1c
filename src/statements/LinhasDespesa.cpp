#include "LinhasDespesa.h"

#include "Gravacao.h"

namespace lumedra::statements {

using dataset::ArredondaValor;
using dataset::TabelaLinhas;
using dataset::TipoCampo;

void DefineCamposReceitas(TabelaLinhas &cds)
{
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
    for (const char *c : {"DOTACAO", "DOTACAO_PER", "EMPENHADO", "EMPENHADO_PER", "LIQUIDADO",
                          "LIQUIDADO_PER", "PAGO", "PAGO_PER"})
        cds.adicionaCampo(QLatin1String(c), TipoCampo::Real);
}

Execucao SomaExecucao(const TabelaLinhas &tabela, const QString &expressao)
{
    return {tabela.somaFiltro(QStringLiteral("EMPENHADO"), expressao),
            tabela.somaFiltro(QStringLiteral("LIQUIDADO"), expressao),
            tabela.somaFiltro(QStringLiteral("PAGO"), expressao)};
}

QVariant Percentual(double valor, double total)
{
    return total != 0
               ? QVariant(ArredondaValor(2, dataset::Exato::de(valor) / dataset::Exato::de(total) * 100))
               : QVariant();
}

void AnexaDespesa(TabelaLinhas &cds, const LinhaDespesa &l, double totalDotacao, double totalExecucao)
{
    cds.anexa();
    cds.defineValor(QStringLiteral("QUADRO"), l.quadro);
    cds.defineValor(QStringLiteral("ORDEM"), l.ordem);
    cds.defineValor(QStringLiteral("GRUPO"), l.grupo);
    cds.defineValor(QStringLiteral("SUBGRUPO"), l.subgrupo);
    cds.defineValor(QStringLiteral("TITULO"), l.titulo);
    if (l.dotacao) {
        cds.defineValor(QStringLiteral("DOTACAO"), ArredondaValor(2, *l.dotacao));
        cds.defineValor(QStringLiteral("DOTACAO_PER"), Percentual(*l.dotacao, totalDotacao));
    }
    cds.defineValor(QStringLiteral("EMPENHADO"), ArredondaValor(2, l.execucao.empenhado));
    cds.defineValor(QStringLiteral("EMPENHADO_PER"), Percentual(l.execucao.empenhado, totalExecucao));
    cds.defineValor(QStringLiteral("LIQUIDADO"), ArredondaValor(2, l.execucao.liquidado));
    cds.defineValor(QStringLiteral("LIQUIDADO_PER"), Percentual(l.execucao.liquidado, totalExecucao));
    cds.defineValor(QStringLiteral("PAGO"), ArredondaValor(2, l.execucao.pago));
    cds.defineValor(QStringLiteral("PAGO_PER"), Percentual(l.execucao.pago, totalExecucao));
    cds.grava();
}

void EscreveValorENumero(TabelaLinhas &cds, const QString &formato, double valor)
{
    cds.defineValor(QStringLiteral("VALOR"), dataset::FormataNumero(formato, valor));
    const dataset::Gravacao::Suspensao suspensao;
    cds.defineValor(QStringLiteral("VALOR_NUM"), valor);
}

double PrimeiroValor(TabelaLinhas &tabela, const QString &expressao, const QString &campo)
{
    tabela.defineFiltro(expressao);
    const double valor = tabela.quantidade() > 0 ? tabela.valorEm(0, campo).toDouble() : 0.0;
    tabela.removeFiltro();
    return valor;
}

} // namespace lumedra::statements
