#pragma once
// The statements' printed layouts: the frame every statement shares (entity block, annex label,
// period, title block with the unit, footer with the layout label and "Página N de M", signature
// regions in the summary) and the body of each statement, built over its row tables.

#include "Entidade.h"
#include "Relatorio.h"

#include <QMap>

#include <functional>
#include <utility>
#include <vector>

namespace lumedra::statements {
class ModuloQuadro;
}

namespace lumedra::reports {

// What the frame prints besides the rows; the report module fills it before printing.
struct MolduraQuadro
{
    QString periodo;        // "Período: 01/01/2021  até  31/03/2021", as imprime wrote it
    int grUnidIndex = 0;    // 0: "R$ 1"; any other value: "R$ 1000" (set when the report starts)
    QString versaoPlanilha; // appended to the layout label: " - Planilha - Versão 2021)"
    DadosEntidade entidade;
    // The entity's signature record (FAZ_/NOME_/CARGO_/CPF_ ESQUERDA, CENTRO, DIREITA): each region
    // whose FAZ_ flag is set prints. Null or without rows: the report prints without signatures.
    const dataset::TabelaLinhas *assinaturas = nullptr;
    // Captions the module sets after its generators (label name -> text), e.g. Quadro 5's
    // PP_VAAT_ARRECADADO.
    QMap<QString, QString> legendas;
    // The same values as the module holds them (ModuloQuadro::tabelaValores), so that a caption
    // printing one names its cell. Null: the captions print without one.
    const dataset::TabelaLinhas *valores = nullptr;
};

// What differs from one statement's frame to another's.
struct Cabecalhos
{
    QString anexo;
    QString titulo;
    QString subtitulo; // empty: no second title line
    Fonte fonteSubtitulo;
    QString rotuloVersao; // design caption of the layout label
    bool paisagem = true;
};

// The frame every statement shares: page header (entity block, annex label, period, title block
// with the unit), footer (layout label, "Página N de M"), the signature regions appended to the
// summary (so any other summary content must be in place first), page orientation.
void aplicaMoldura(DefinicaoRelatorio &d, const MolduraQuadro &m, const Cabecalhos &c);

// " - Planilha - Versão " + MEXER + ")".
QString VersaoPlanilha(const QString &mexer);

// The statements that have a printed layout so far.
QStringList QuadrosComLayout();

using TabelasQuadro = std::vector<std::pair<QString, const dataset::TabelaLinhas *>>;

// The report of a statement over its row tables (by the report's dataset names, e.g. "cdsQ1").
// Throws lumedra::Erro for a statement without layout or a missing table.
DefinicaoRelatorio LayoutQuadro(const QString &quadro, const TabelasQuadro &tabelas,
                                const MolduraQuadro &moldura);

// Quadro 1: "Receitas de Impostos" over cdsQ1.
DefinicaoRelatorio LayoutQuadro1(const dataset::TabelaLinhas &cdsQ1, const MolduraQuadro &moldura);

// Quadro 2: "Relatório das Receitas Vinculadas de Educação" over cdsQ2, with cdsFundeb in the summary.
DefinicaoRelatorio LayoutQuadro2(const dataset::TabelaLinhas &cdsQ2, const dataset::TabelaLinhas &cdsFundeb,
                                 const MolduraQuadro &moldura);
// Quadro 3: "Despesas com Educação" over cdsQ3.
DefinicaoRelatorio LayoutQuadro3(const dataset::TabelaLinhas &cdsQ3, const MolduraQuadro &moldura);
// Quadro 4: "Movimentação Financeira da Educação" over cdsQ4, parts 1 (bank) and 2 (sources).
DefinicaoRelatorio LayoutQuadro4(const dataset::TabelaLinhas &cdsQ4, const MolduraQuadro &moldura);
// Quadro 8: "Cálculo Estimado do Repasse Decendial no Trimestre" over cdsQ8, portrait.
DefinicaoRelatorio LayoutQuadro8(const dataset::TabelaLinhas &cdsQ8, const MolduraQuadro &moldura);
// Quadro 9: "Quadro Resumo da Aplicação Em Educação" over cdsQ9B, headed by cdsQ9A1 and cdsQ9A2 side
// by side (the module hands them split: SEQ up to 21, SEQ above 21).
DefinicaoRelatorio LayoutQuadro9(const dataset::TabelaLinhas &cdsQ9A1, const dataset::TabelaLinhas &cdsQ9A2,
                                 const dataset::TabelaLinhas &cdsQ9B, const MolduraQuadro &moldura);

// After a successful imprime: the module's tables, period and unit with the entity block laid
// out as pages. The entity is read from the module's connection; versaoPlanilha, when given, is the
// text the program built at start (otherwise it is built from the entity's exercise year); what the
// reader could not use (a logo that is no picture) is told through aviso.
// The report definition behind RelatorioDoModulo, for readers that need its groups.
DefinicaoRelatorio DefinicaoDoModulo(statements::ModuloQuadro &modulo,
                                     const dataset::TabelaLinhas *assinaturas = nullptr,
                                     const QString &versaoPlanilha = {},
                                     const std::function<void(const QString &)> &aviso = {});
ModeloPaginas RelatorioDoModulo(statements::ModuloQuadro &modulo,
                                const dataset::TabelaLinhas *assinaturas = nullptr,
                                const OpcoesGeracao &opcoes = {}, const QString &versaoPlanilha = {},
                                const std::function<void(const QString &)> &aviso = {});

} // namespace lumedra::reports
