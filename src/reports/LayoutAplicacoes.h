#pragma once
// The three application statements (FUNDEB, FUNDEF balances of earlier years, own resources) and
// the pieces they share besides the statement frame: the heading block of the expense part with its
// dotation/committed/liquidated/paid columns, and sub-reports whose rows break into groups.

#include "LayoutQuadros.h"

namespace lumedra::reports {

// Quadro 5: "Aplicações com Recursos do FUNDEB" over cdsQ5C, with cdsQ5A and cdsQ5B side by side
// above the expenses and cdsQ5D, cdsQ5E (the VAAT complement) in the summary. The VAAT amount is
// moldura.legendas["PP_VAAT_ARRECADADO"].
DefinicaoRelatorio LayoutQuadro5(const dataset::TabelaLinhas &cdsQ5A, const dataset::TabelaLinhas &cdsQ5B,
                                 const dataset::TabelaLinhas &cdsQ5C, const dataset::TabelaLinhas &cdsQ5D,
                                 const dataset::TabelaLinhas &cdsQ5E, const MolduraQuadro &moldura);

// Quadro 5.1: "Aplicações com Recursos do FUNDEF" over cdsQ51B, revenues cdsQ51A above, pending
// balance cdsQ51C in the summary.
DefinicaoRelatorio LayoutQuadro51(const dataset::TabelaLinhas &cdsQ51A, const dataset::TabelaLinhas &cdsQ51B,
                                  const dataset::TabelaLinhas &cdsQ51C, const MolduraQuadro &moldura);

// Quadro 6: "Aplicação dos Recursos Próprios em Ensino" over cdsQ6C, with the tax revenues cdsQ6A
// and the 25 % minimum cdsQ6B side by side above the expenses.
DefinicaoRelatorio LayoutQuadro6(const dataset::TabelaLinhas &cdsQ6A, const dataset::TabelaLinhas &cdsQ6B,
                                 const dataset::TabelaLinhas &cdsQ6C, const MolduraQuadro &moldura);

namespace aplicacoes {

inline const Fonte kCorpo{QStringLiteral("Roman 20cpi"), 8, false, false};
inline const Fonte kCorpoNegrito{QStringLiteral("Roman 20cpi"), 8, true, false};
inline const Fonte kTitulo9{QStringLiteral("Roman 20cpi"), 9, true, false};
inline const QString kMoeda = QStringLiteral("#,0.00;-#,0.00");
inline const QString kPercentual = QStringLiteral("0.00 %");

// Columns of the expense part, in mm from the left margin, for a page of usable width W.
struct ColunasDespesa
{
    explicit ColunasDespesa(double W);
    double larguraTitulo;
    double larguraValor = 30;
    double larguraPercentual = 16;
    // DOTACAO, DOTACAO_PER, EMPENHADO, EMPENHADO_PER, LIQUIDADO, LIQUIDADO_PER, PAGO, PAGO_PER
    QStringList campos;
    QList<double> x;
    double largura(int i) const { return i % 2 == 0 ? larguraValor : larguraPercentual; }
    QString formato(int i) const { return i % 2 == 0 ? kMoeda : kPercentual; }
};

// The heading block over the expense columns: a centred 9 pt bold title between two rules and the
// four three-line column heads. Placed at y; segue: it moves down with the sub-reports above it.
// Returns the bottom of the block.
double AdicionaBlocoDespesas(Banda &b, double y, double W, const QString &titulo, bool segue);
// A page that continues the expenses opens with the heading block alone (the group's header holds
// the revenue part above it too).
void RepeteBlocoDespesas(Grupo &quadro, double W, const QString &titulo);

// The revenue sub-tables' group heading, `w` wide: the group's text centred over a rule, the heads
// "Previsão Atualizada" and "Arrecadação / até o Período" at the right, a thinner rule under them.
// `nomes` name the three heads and the lower rule, for handlers that hide them.
Banda CabecalhoReceitas(double w, const QStringList &nomes);

// The expense tables' group caption: a rule and the field's text centred, kept with its rows.
Grupo GrupoTituloDespesas(double W);
// Their subgroup caption: the field's text centred over a thinner rule.
Grupo SubgrupoDespesas(double W);

// One level of grouping inside a sub-report: header before the first row of a group, footer after
// its last. Total elements of the footer (and header) sum the group's rows.
struct NivelSub
{
    QString campo;
    Banda cabecalho;
    Banda rodape;
};

// A sub-report over `tabela` whose rows break into the groups of `niveis` (outermost first). The
// report layer stacks a sub-report's title, details and summary; the groups are composed into each
// row's detail band here, with their own before-print handlers.
std::shared_ptr<DefinicaoRelatorio> SubRelatorioAgrupado(const dataset::TabelaLinhas &tabela,
                                                         const QList<NivelSub> &niveis, const Banda &detalhe);

// A SubRelatorio element at (x, y) of width w.
Elemento ElementoSub(const QString &nome, double x, double y, double w,
                     std::shared_ptr<DefinicaoRelatorio> sub);

} // namespace aplicacoes

} // namespace lumedra::reports
