#pragma once
// The banded report: a definition (page, bands, groups over a row table, before-print handlers)
// and the layout that turns it into a page model in two passes, so every page knows the count.
//
// Bands are laid out top to bottom: page header on every page, title once, then per row the
// headers of the groups that break, the detail, the footers of the groups that end, and after the
// last row the summary; the page footer closes every page. A band never splits across pages, except
// the summary: it breaks between its parts, keeps its signature block whole and on the page of at
// least the last lines of figures, and a page it continues repeats the table's column headings.
//
// Where a page turns, what must not stay behind goes along to the next page: a group heading never
// ends a page without its first line under it, a group kept together that fits on a page is never
// split, and a sub-report of the summary moves whole (one longer than a page goes on under its title
// again). A page that continues a group opens with the group's header again where the group asks
// for it (column headings, or the captions of the open groups marked as continued).

#include "Erro.h"
#include "ModeloPagina.h"
#include "TabelaLinhas.h"

#include <QMarginsF>

#include <functional>
#include <memory>
#include <optional>

namespace lumedra::reports {

struct DefinicaoRelatorio;
struct Banda;

// What a before-print handler sees: the report being laid out (its bands may be changed, and the
// changes stay for the rest of the layout), the table and the row the band prints for.
struct ContextoBanda
{
    DefinicaoRelatorio *relatorio = nullptr;
    const dataset::TabelaLinhas *tabela = nullptr;
    int linha = -1;        // visible row of tabela; -1 where no row applies (page bands, empty report)
    int linhaDetalhe = -1; // 0-based count of detail bands printed so far (for alternate shading)
    int pagina = 1;
    bool continuacao = false; // a group's header printed again at the top of a page that continues it

    QVariant valor(const QString &campo) const;
    QString texto(const QString &campo) const;
};

// One item of a band, placed in mm relative to the band's top left corner.
struct Elemento
{
    enum class Tipo
    {
        Rotulo,      // fixed text; "{pagina}" and "{paginas}" become the page number and count
        Campo,       // a field of the current row (or of `tabela`'s first row when set)
        Total,       // sum of `campo` over the band's scope: its group's rows, else all rows
        Linha,       // a horizontal rule along the top of `area` (or vertical when width is 0)
        Caixa,       // a box, filled and/or bordered
        Imagem,      // a picture fitted in `area` keeping its proportions
        SubRelatorio // all rows of another definition, stacked inside `area`'s width
    };

    Tipo tipo = Tipo::Rotulo;
    QString nome;
    QRectF area;
    QString texto;   // Rotulo: the caption
    QString campo;   // Campo, Total
    QString formato; // numbers: FormataNumero's patterns ("#,0.00;-#,0.00", "0.00 %", ...)
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool visivel = true;
    bool estica = false;        // texts wrap inside the width and the band grows; boxes reach its bottom
    QString regiao;             // elements of one region are shown and hidden together
    bool segueConteudo = false; // moves down by what the stretching items above it grew
    QString sufixoContinuacao;  // Rotulo, Campo: appended where the band prints as a continuation
    // Rotulo: a figure a layout computed and prints as a caption (a sub-report group's total), with
    // its value and the cells that make it, so the page still names them.
    QVariant valor;
    CelulaTabela celula;
    QColor preenchimento;                          // Caixa
    double espessura = 0.5;                        // Linha, Caixa border (pt)
    QImage imagem;                                 // Imagem
    const dataset::TabelaLinhas *tabela = nullptr; // Campo from another table's first row
    std::shared_ptr<DefinicaoRelatorio> sub;       // SubRelatorio

    static Elemento rotulo(const QString &nome, const QRectF &area, const QString &texto,
                           const Fonte &fonte = {}, Alinhamento al = Alinhamento::Esquerda);
    static Elemento dado(const QString &campo, const QRectF &area, const Fonte &fonte = {},
                         Alinhamento al = Alinhamento::Esquerda, const QString &formato = {});
    static Elemento total(const QString &campo, const QRectF &area, const QString &formato,
                          const Fonte &fonte = {});
    static Elemento linha(const QRectF &area, double espessura = 0.5);
    static Elemento caixa(const QRectF &area, const QColor &preenchimento, double borda = 0);
};

struct Banda
{
    double altura = 0; // mm: the least height; stretching texts and sub-reports make it taller
    bool visivel = true;
    QColor sombreamento; // fills the whole band width when valid
    QList<Elemento> elementos;
    // Runs before each print of the band; may switch visibility, captions, bold, shading.
    std::function<void(Banda &, const ContextoBanda &)> antesDeImprimir;

    Elemento *elemento(const QString &nome); // nullptr when absent
    void mostraRegiao(const QString &regiao, bool visivel);
};

// A group breaks whenever its field changes from one row to the next (or an outer group breaks).
struct Grupo
{
    QString campo;
    Banda cabecalho;
    Banda rodape;
    bool novaPagina = false;  // every group after the first starts on a new page
    bool manterJunto = false; // a group that fits on one page never splits across two
    // The header prints again at the top of a page that continues the group, without its totals
    // (ContextoBanda::continuacao): column headings (repeteCabecalho) also on a page that continues
    // the table's summary; the caption of an open group (repeteLegenda) only where its rows go on.
    bool repeteCabecalho = false;
    bool repeteLegenda = false;
    // Printed there instead of the header, when set (the column heads of a header that holds more).
    std::optional<Banda> cabecalhoContinuacao;
};

struct DefinicaoRelatorio
{
    QSizeF papel{210, 297}; // mm, portrait measures; paisagem swaps them
    bool paisagem = false;
    QMarginsF margens{6.35, 6.35, 6.35, 6.35};     // mm
    const dataset::TabelaLinhas *tabela = nullptr; // the main rows, read in their visible order

    Banda cabecalhoPagina;
    Banda titulo;        // once, under the page header of the first page
    QList<Grupo> grupos; // outermost first
    Banda detalhe;
    Banda resumo;
    Banda rodapePagina;

    // A report without rows prints this notice, then the signatures of its summary.
    QString mensagemSemDados = QStringLiteral("Nenhum dado para imprimir.");
    Fonte fonteSemDados{QStringLiteral("Roman 20cpi"), 10, true, false};
    // Runs once before the layout starts (unit label, signature regions, ...).
    std::function<void(DefinicaoRelatorio &)> antesDeImprimir;

    QSizeF tamanhoPagina() const { return paisagem ? papel.transposed() : papel; }
    double larguraUtil() const { return tamanhoPagina().width() - margens.left() - margens.right(); }
};

// The user stopped the report while it was being laid out.
class GeracaoCancelada : public lumedra::Erro
{
public:
    GeracaoCancelada();
};

struct OpcoesGeracao
{
    // Called after each page is laid out, with its number; returning false cancels the report
    // (GeraPaginas then throws GeracaoCancelada).
    std::function<bool(int pagina)> progresso;
    // One page as tall as the content, without page footer: the report as one continuous sheet.
    bool continuo = false;
};

// Lays the report out. The definition is copied: handlers change the copy, never the caller's.
// An empty main table gives one page with the page bands, mensagemSemDados and the signatures.
ModeloPaginas GeraPaginas(const DefinicaoRelatorio &definicao, const OpcoesGeracao &opcoes = {});

} // namespace lumedra::reports
