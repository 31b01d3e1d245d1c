#pragma once
// The page model: what a laid-out report is, page by page, in millimetres from the paper's top left
// corner. Layout fills it, the painter draws it; tests read it instead of comparing pixels.

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

namespace lumedra::reports {

enum class Alinhamento
{
    Esquerda,
    Centro,
    Direita
};

// A font as the layouts name it ("Roman 20cpi", "Arial", ...); Fontes.h maps the name to an
// installed family when something is measured or painted.
struct Fonte
{
    QString nome = QStringLiteral("Roman 20cpi");
    double pontos = 8;
    bool negrito = false;
    bool italico = false;
};

// The band of the report that printed a text: readers of the model (tests, a spreadsheet) tell
// headings from rows by it.
enum class Origem
{
    Pagina,           // page header and footer
    Titulo,           // the report's title band
    CabecalhoGrupo,   // a group's header where the group starts
    ContinuacaoGrupo, // a group's header printed again at the top of a page that continues it
    Detalhe,
    RodapeGrupo,
    Resumo,
    SemDados // the notice of a report without rows
};

// Where a printed figure was read: the statement's row table by its name, the row counted from 0 in
// the table's own order (as the statement's outputs list its rows) and the field. What the page
// prints elsewhere (captions) names no table; a sum the layout makes names the rows it adds.
struct CelulaTabela
{
    QString tabela;
    int linha = -1;
    QString campo;
    int ate = -1; // a sum the layout makes of the field over rows [linha, ate); -1 for one cell

    bool valida() const { return !tabela.isEmpty() && linha >= 0 && !campo.isEmpty(); }
    bool operator==(const CelulaTabela &) const = default;
};

struct TextoPagina
{
    QString nome; // the layout element it came from (empty for the layer's own texts)
    QRectF area;  // mm
    QString texto;
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool quebraLinhas = false; // wrapped inside area (its height already fits the text)
    // A number the layer formatted (a field with a number format, a total): the value itself and the
    // pattern, so a spreadsheet gets the figure and not its text. Null for every other text.
    QVariant valor;
    QString formato;
    Origem origem = Origem::Pagina;
    int nivel = -1; // group level (0 outermost) of a group's header or footer
    int linha = -1; // the main table's row the band printed for; -1: none
    // The sub-report element that stacked it (the innermost one; empty: none), and the sub-report's
    // band: Titulo, Detalhe or Resumo.
    QString subRelatorio;
    Origem origemSub = Origem::Pagina;
    CelulaTabela celula; // a figure read from a row table: which one, so the preview can explain it
};

struct LinhaPagina
{
    QLineF linha;           // mm
    double espessura = 0.5; // pt
};

struct CaixaPagina
{
    QRectF area;               // mm
    QColor preenchimento;      // invalid: not filled
    double espessuraBorda = 0; // pt; 0: no border
};

struct ImagemPagina
{
    QRectF area; // mm, already fitted to the picture's proportions
    QImage imagem;
};

// One page; items paint in this order: boxes, images, lines, texts (shading stays under the text).
struct Pagina
{
    double topoCorpo = 0;           // mm: where the body starts, under the page header
    double fimCabecalhoColunas = 0; // mm: bottom of the column headings at the body's top (0: none)
    // mm: where the paged report starts a new page (a part that begins on a page of its own), in a
    // continuous layout, which goes on instead; a spreadsheet breaks its printed pages there.
    QList<double> quebras;
    QList<CaixaPagina> caixas;
    QList<ImagemPagina> imagens;
    QList<LinhaPagina> linhas;
    QList<TextoPagina> textos;

    // The texts in the order they were laid out (top to bottom, band by band).
    QStringList textosEmOrdem() const
    {
        QStringList r;
        for (const TextoPagina &t : textos)
            r << t.texto;
        return r;
    }
};

struct ModeloPaginas
{
    QSizeF papel{210, 297}; // mm, as the page is oriented (landscape: wider than tall)
    bool paisagem = false;
    QList<Pagina> paginas;
    // A continuous layout prints no page footer; its texts are kept here for a spreadsheet's printed
    // footer, "{pagina}" and "{paginas}" left in place for the program to fill at every page.
    QList<TextoPagina> rodape;
    QMarginsF margens; // mm
};

} // namespace lumedra::reports
