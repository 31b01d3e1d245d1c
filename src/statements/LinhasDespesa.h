#pragma once
// What the sub-tables of Quadros 5, 5.1 and 6 share: their fields, the committed, liquidated
// and paid sums over a selection of Quadro 3's rows, the shares of a revenue total, and the reading
// of one value from another statement's rows.

#include "TabelaLinhas.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace lumedra::statements {

// Sums and nets of stored amounts: exact cents.
struct Execucao
{
    dataset::Quantia empenhado;
    dataset::Quantia liquidado;
    dataset::Quantia pago;
};

// The revenue sub-tables (Quadros 5 and 6, table A): ORDEM, GRUPO, SUBGRUPO, TITULO (texts of 80),
// VALOR1, VALOR2; left as they are when the table has fields.
void DefineCamposReceitas(dataset::TabelaLinhas &cds);
// The two-column sub-tables (Quadros 5 and 6, table B): ORDEM, GRUPO, COLUNA1, COLUNA2 (texts of
// 80), VALOR1, VALOR2; left as they are when the table has fields.
void DefineCamposDuasColunas(dataset::TabelaLinhas &cds);

// QUADRO, ORDEM, GRUPO, SUBGRUPO, TITULO, DOTACAO, DOTACAO_PER, EMPENHADO, EMPENHADO_PER,
// LIQUIDADO, LIQUIDADO_PER, PAGO, PAGO_PER; left as they are when the table has fields.
void DefineCamposDespesa(dataset::TabelaLinhas &cds);

// The three execution sums over the rows the expression selects (nulls count 0); in a recorded run
// each carries the rows it was made of.
Execucao SomaExecucao(const dataset::TabelaLinhas &tabela, const QString &expressao);

// The share of a total in percent, from the unrounded amount, rounded to cents; null when the
// total is 0 (nothing to divide by).
QVariant Percentual(double valor, double total);

// One expense row: amounts rounded to cents, each with its share. DOTACAO and its share only when
// the row has a budget (`dotacao`), shared of `totalDotacao`; the execution of `totalExecucao`.
struct LinhaDespesa
{
    int quadro = 0;
    int ordem = 0;
    QString grupo;
    QString subgrupo;
    QString titulo;
    std::optional<dataset::Quantia> dotacao;
    Execucao execucao;
};
// Each figure is written with how it was computed: the amount as the sum of its rows, the share as
// that sum ÷ the total (named `nomeDotacao` / `nomeExecucao` in the composition) × 100.
void AnexaDespesa(dataset::TabelaLinhas &cds, const LinhaDespesa &linha, const dataset::Quantia &totalDotacao,
                  const dataset::Quantia &totalExecucao, const QString &nomeDotacao = {},
                  const QString &nomeExecucao = {});

// Quadros 8 and 9 keep a figure as the text the page prints (VALOR, in `formato`) and as a number
// for the machine outputs (VALOR_NUM), in the current row. The number is no figure of its own: the
// figure's composition (`calculo`, how the statement made it) stays with the text.
void EscreveValorENumero(dataset::TabelaLinhas &cds, const QString &formato, double valor,
                         const std::optional<dataset::Calculo> &calculo = std::nullopt);

// A field of the first row, in the table's order, that the expression selects; 0 when none is
// selected or the value is null, as a report reading the field would show it. In a recorded run it
// carries the row read.
dataset::Quantia PrimeiroValor(dataset::TabelaLinhas &tabela, const QString &expressao, const QString &campo);

} // namespace lumedra::statements
