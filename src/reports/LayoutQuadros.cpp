// The statements' layouts: the shared frame and the bodies.

#include "LayoutQuadros.h"

#include "LayoutAplicacoes.h"

#include "Fontes.h"

#include "ModuloQuadro.h"

using namespace Qt::StringLiterals;

namespace lumedra::reports {

using dataset::TabelaLinhas;

namespace {

// An entity text of the header kept inside its width whatever its length (names of 80 and addresses
// of 200 characters exist): it wraps at word boundaries in its own size, up to `linhas` lines, and
// only a text longer than that shrinks, down to 5 pt. `extra` receives how much taller than its box
// the text prints, for the items under it.
Elemento textoNaCaixa(const QString &nome, const QRectF &area, const QString &texto, Fonte fonte, int linhas,
                      double &extra)
{
    // Measures the text as wrapped at the box's width in a given font, so the loop below can test
    // each smaller size against the same width.
    const auto altura = [&](const Fonte &f) {
        return AlturaTextoQuebrado(f, texto, area.width());
    };
    // Lines counted, not millimetres compared: the wrapped height comes in whole measuring pixels.
    while (fonte.pontos > 5 && qRound(altura(fonte) / AlturaLinha(fonte)) > linhas)
        fonte.pontos = qMax(5.0, fonte.pontos - 0.5);
    // The font is now the largest size, in 0.5 pt steps down from the one passed, whose wrapped
    // text takes at most `linhas` lines, or 5 pt if no size does. For example, a 12 pt name that
    // wraps to three lines with `linhas` 2 is tried at 11.5, 11 and so on until it fits in two
    // lines.
    Elemento e = Elemento::rotulo(nome, area, texto, fonte);
    // The box grows only when the text at its final size is wider than the box, that is, when it
    // wraps. A text that fits on one line keeps its fixed box.
    e.estica = LarguraTexto(fonte, texto) > area.width();
    // Reported against one line's height, not against the box's: a name wrapped to two lines
    // reports one line's height, and a text that does not stretch reports 0.
    extra = e.estica ? qMax(0.0, altura(fonte) - AlturaLinha(fonte)) : 0;
    return e;
}

// Shared fonts and the amount format of the layouts in this file; `kMoeda` prints negatives with a
// leading minus.
const Fonte kCorpo{u"Roman 20cpi"_s, 8, false, false};
const Fonte kCorpoNegrito{u"Roman 20cpi"_s, 8, true, false};
const QString kMoeda = u"#,0.00;-#,0.00"_s;

// Builds a Fonte from its parts; regular and upright unless asked otherwise.
Fonte fonte(const QString &nome, double pontos, bool negrito = false, bool italico = false)
{
    return Fonte{nome, pontos, negrito, italico};
}

// Shorthand for a rectangle in mm: left, top, width, height.
QRectF r(double x, double y, double w, double h)
{
    return QRectF(x, y, w, h);
}

// Regions left, centre and right of the summary: a signature line and, under it, name, post and
// CPF of the position. Hidden until the report starts and finds the position's flag set.
void adicionaAssinaturas(Banda &resumo, double y, double largura, const TabelaLinhas *assinaturas)
{
    // `lados` gives the field suffixes and `regioes` the region names; index i pairs them. The
    // start hook in aplicaMoldura repeats both lists, so the order must stay the same in both
    // places.
    const QStringList lados{u"ESQUERDA"_s, u"CENTRO"_s, u"DIREITA"_s};
    const QStringList regioes{u"RegionESQ"_s, u"RegionCEN"_s, u"RegionDIR"_s};
    // Three equal columns across the usable width, one per signature position.
    const double w = largura / 3;
    const Fonte f = fonte(u"Draft 10cpi"_s, 8);
    for (int i = 0; i < 3; ++i) {
        const double x = i * w;
        QList<Elemento> itens;
        // The signature line is inset 12 mm on each side and sits 14 mm below `y`, which leaves
        // room above it for the signature itself.
        Elemento linha = Elemento::linha(r(x + 12, y + 14, w - 24, 0), 1.5);
        linha.nome = u"Linha"_s + regioes[i];
        itens << linha;
        // For example, on the left these are NOME_ESQUERDA, CARGO_ESQUERDA and CPF_ESQUERDA.
        const QStringList campos{u"NOME_"_s + lados[i], u"CARGO_"_s + lados[i], u"CPF_"_s + lados[i]};
        for (int j = 0; j < campos.size(); ++j) {
            // Stacked 4 mm apart from 15 mm below the line's band: at y+15, y+19 and y+23.
            Elemento e =
                Elemento::dado(campos[j], r(x + 2, y + 15 + j * 4, w - 4, 4), f, Alinhamento::Centro);
            // These fields read the signatures table, not the report's own table.
            e.tabela = assinaturas;
            itens << e;
        }
        // Each item is tagged with its region and starts hidden, so the start hook can show or
        // hide a whole position with a single call by region name.
        for (Elemento &e : itens) {
            e.regiao = regioes[i];
            e.visivel = false;
            e.segueConteudo = true;
            resumo.elementos << e;
        }
    }
    // The last field ends at y+27. The summary is made at least 1 mm taller than that, and a
    // taller summary is left as it is.
    resumo.altura = qMax(resumo.altura, y + 28);
}

} // namespace

// Adds the page header, the page footer and the signature regions to `d`, and installs the
// report's start hook. Header and footer items are appended, and the signatures go below whatever
// the summary already holds. Callers that fill the summary must therefore do so before calling,
// and callers that move footer items by name must do so after.
void aplicaMoldura(DefinicaoRelatorio &d, const MolduraQuadro &m, const Cabecalhos &c)
{
    // The orientation is set before the usable width is read, so W matches the page.
    d.paisagem = c.paisagem;
    const double W = d.larguraUtil();
    Banda &h = d.cabecalhoPagina;

    // The entity's logo sits in a fixed 20 by 17 mm box at the top left.
    Elemento logo;
    logo.tipo = Elemento::Tipo::Imagem;
    logo.nome = u"LOGO"_s;
    logo.area = r(0, 0, 20, 17);
    logo.imagem = m.entidade.logo;
    h.elementos << logo;
    // With a logo the texts start 23 mm in: 20 for the logo plus a 3 mm gap. Without one they
    // start at the left edge.
    const double xe = m.entidade.logo.isNull() ? 0 : 23;
    // The entity's texts end where the annex and the period begin. On the narrower portrait page the
    // period goes down to the line of the tax number, which is short, and the name and the address
    // take the width beside the annex label.
    const bool retrato = !c.paisagem;
    // In landscape both texts stop 92 mm short of the right edge, clear of the 90 mm annex and
    // period column. In portrait the name stops 25 mm short and the address takes the full width.
    // For example, in portrait with W 190 and a logo, the name gets 190 - 25 - 23 = 142 mm.
    const double larguraNome = (retrato ? W - 25 : W - 92) - xe;
    const double larguraEndereco = (retrato ? W : W - 92) - xe;
    double extraNome = 0;
    double extraEndereco = 0;
    // Bold 12 pt name, at most two lines before it shrinks.
    h.elementos << textoNaCaixa(u"CLNT1"_s, r(xe, 0, larguraNome, 6), m.entidade.CLNT1,
                                fonte(u"Draft 10cpi"_s, 12, true), 2, extraNome);
    // The address starts under the name, pushed down by the name's extra height.
    h.elementos << textoNaCaixa(u"ENDERE"_s, r(xe, 6.5 + extraNome, larguraEndereco, 4.5), m.entidade.ENDERE,
                                kCorpo, 2, extraEndereco);
    // What the name and the address take beyond one line each moves the rest of the header down.
    const double extra = extraNome + extraEndereco;
    // Tax number line: 11 mm down, plus whatever the two texts took beyond one line each.
    const double yCgc = 11 + extra;
    // The box is as wide as the tax number plus 3 mm, but never under 30 mm, so the year label
    // after it never overlaps it.
    const double wCgc = qMax(30.0, LarguraTexto(kCorpo, m.entidade.CGC) + 3);
    const QString rotuloAno = u"Ensino Exercício:"_s;
    const double wRotulo = LarguraTexto(kCorpo, rotuloAno) + 2;
    h.elementos << Elemento::rotulo(u"CGC"_s, r(xe, yCgc, wCgc, 4.5), m.entidade.CGC, kCorpo);
    h.elementos << Elemento::rotulo(u"RotuloExercicio"_s, r(xe + wCgc, yCgc, wRotulo, 4.5), rotuloAno,
                                    kCorpo);
    // The year follows its label, in a 15 mm box.
    h.elementos << Elemento::rotulo(u"MEXER"_s, r(xe + wCgc + wRotulo, yCgc, 15, 4.5), m.entidade.MEXER,
                                    kCorpo);

    h.elementos << Elemento::rotulo(u"Anexo"_s, r(W - 90, 0, 90, 4.5), c.anexo, fonte(u"Courier New"_s, 8),
                                    Alinhamento::Direita);
    // In portrait the period drops to the tax number's line, as the comment above explains; in
    // landscape it sits 5 mm down, under the annex label.
    h.elementos << Elemento::rotulo(u"ppPeriodo"_s, r(W - 90, retrato ? yCgc : 5, 90, 5), m.periodo,
                                    fonte(u"Roman 20cpi"_s, 9), Alinhamento::Direita);

    // Everything from here on moves down with `extra` too. For example, with no extra and no
    // subtitle: first rule at 18.5, title, y becomes 25.5, second rule at 25.5, header height 27.
    double y = 18.5 + extra;
    h.elementos << Elemento::linha(r(0, y, W, 0), 1);
    // The title is centred between 30 mm margins, which leaves the right 30 mm to the unit label.
    h.elementos << Elemento::rotulo(u"TITULO"_s, r(30, y + 1, W - 60, 6), c.titulo,
                                    fonte(u"Roman 20cpi"_s, 11, true), Alinhamento::Centro);
    // The start hook replaces this default unit text when the report starts.
    h.elementos << Elemento::rotulo(u"ppUnidade"_s, r(W - 30, y + 1, 30, 6), u"R$ 1"_s, kCorpoNegrito,
                                    Alinhamento::Direita);
    y += 7;
    // An empty subtitle adds no line and no height.
    if (!c.subtitulo.isEmpty()) {
        h.elementos << Elemento::rotulo(u"Subtitulo"_s, r(0, y, W, 5), c.subtitulo, c.fonteSubtitulo,
                                        Alinhamento::Centro);
        y += 5.5;
    }
    h.elementos << Elemento::linha(r(0, y, W, 0), 1);
    h.altura = y + 1.5;

    Banda &p = d.rodapePagina;
    p.altura = 6;
    p.elementos << Elemento::linha(r(0, 0.5, W, 0), 0.75);
    // The statement's caption followed by the spreadsheet version. LayoutQuadro8 looks this item
    // up by the name ppLabelVersao to move it, so the name must stay.
    p.elementos << Elemento::rotulo(u"ppLabelVersao"_s, r(0, 1.5, W - 45, 4),
                                    c.rotuloVersao + m.versaoPlanilha, fonte(u"Roman 20cpi"_s, 7));
    // The text carries {pagina} and {paginas} markers for the page number and the page count.
    p.elementos << Elemento::rotulo(u"Pagina"_s, r(W - 45, 1.5, 45, 4), u"Página {pagina} de {paginas}"_s,
                                    fonte(u"Roman 20cpi"_s, 7), Alinhamento::Direita);

    // The signatures start 2 mm below the summary's current height.
    adicionaAssinaturas(d.resumo, d.resumo.altura + 2, W, m.assinaturas);

    // The report's own start: the unit label, then the signature regions whose flags are set.
    const int unidade = m.grUnidIndex;
    // Plain copies of the unit index and the table pointer are captured, not the frame. The
    // signatures table must therefore stay alive until the report starts.
    const TabelaLinhas *assinaturas = m.assinaturas;
    d.antesDeImprimir = [unidade, assinaturas](DefinicaoRelatorio &rel) {
        if (Elemento *e = rel.cabecalhoPagina.elemento(u"ppUnidade"_s))
            e->texto = unidade != 0 ? u"R$ 1000"_s : u"R$ 1"_s;
        bool alguma = false;
        const QStringList lados{u"ESQUERDA"_s, u"CENTRO"_s, u"DIREITA"_s};
        const QStringList regioes{u"RegionESQ"_s, u"RegionCEN"_s, u"RegionDIR"_s};
        for (int i = 0; i < 3; ++i) {
            // Each position's flag is read from FAZ_<side> on the first row only. With no table,
            // or an empty one, every position stays hidden.
            const bool mostra = assinaturas && assinaturas->quantidade() > 0 &&
                                assinaturas->valorEm(0, u"FAZ_"_s + lados[i]).toBool();
            rel.resumo.mostraRegiao(regioes[i], mostra);
            alguma = alguma || mostra;
        }
        // Without signatures the summary keeps only what comes before them.
        if (!alguma) {
            // The height becomes the bottom of the lowest item outside any region. For example, in
            // Quadro 3 the total at y 1, 4 mm tall, leaves a summary of 5 mm. A summary with only
            // regioned items ends at 0.
            double fim = 0;
            for (const Elemento &e : std::as_const(rel.resumo.elementos))
                if (e.regiao.isEmpty())
                    fim = qMax(fim, e.area.bottom());
            rel.resumo.altura = fim;
        }
    };
}

namespace {

// The header texts of Quadro 1, the only one here with a bold italic subtitle.
Cabecalhos cabecalhosQuadro1()
{
    Cabecalhos c;
    c.anexo = u"Anexo I"_s;
    c.titulo = u"Receitas de Impostos"_s;
    c.subtitulo = u"Base de Cálculo para Aplicação no Ensino"_s;
    c.fonteSubtitulo = fonte(u"Roman 20cpi"_s, 10, true, true);
    c.rotuloVersao =
        u"Receitas de Impostos - Base de Cálculo para Aplicação no Ensino -  (Layout de acordo com "
        u"Quadro 1 - AUDESP)"_s;
    return c;
}

// Returns the first entry with this name and a non-null table, skipping null entries of the same
// name. The reference points to the caller's table, so the table must outlive the layout. When no
// entry matches, it throws an Erro naming the table, before any layout is built.
const TabelaLinhas &exigeTabela(const TabelasQuadro &tabelas, const QString &nome)
{
    for (const auto &[n, t] : tabelas)
        if (n == nome && t)
            return *t;
    throw Erro(u"A tabela %1 do demonstrativo não foi gerada."_s.arg(nome));
}

// A value column of a layout: field, left edge and width in mm.
struct Coluna
{
    QString campo;
    // Left edge in mm from the usable area's left.
    double x;
    double largura;
};

// Totals of the value columns on one line of a band (their scope is the band's: group or report).
void adicionaTotais(Banda &b, const QList<Coluna> &colunas, double y, const QString &formato, const Fonte &f)
{
    // Each total is named after its field, is 4 mm tall and is printed right aligned with the
    // given format and font.
    for (const Coluna &c : colunas)
        b.elementos << Elemento::total(c.campo, r(c.x, y, c.largura, 4), formato, f);
}

// Texts of the row's fields laid side by side: field name, x, width.
void adicionaCampos(Banda &b, const QList<Coluna> &campos, double y, const Fonte &f)
{
    // Data items on one line, each 4 mm tall with default alignment.
    for (const Coluna &c : campos)
        b.elementos << Elemento::dado(c.campo, r(c.x, y, c.largura, 4), f);
}

// Two-line column headings: (first line, second line, x, width, alignment).
struct Titulo2
{
    // Heading text of the top line; empty means no top item.
    QString linha1;
    // Heading text printed 3.5 mm below the top line; empty means none.
    QString linha2;
    double x;
    double largura;
    Alinhamento al = Alinhamento::Esquerda;
};

void adicionaTitulos(Banda &b, const QList<Titulo2> &titulos, double y)
{
    // Items are named Coluna1a, Coluna1b, Coluna2a and so on, counting headings from 1. The count
    // runs even when a line is skipped, so the names follow the heading's position in the list.
    int i = 0;
    for (const Titulo2 &t : titulos) {
        ++i;
        if (!t.linha1.isEmpty())
            b.elementos << Elemento::rotulo(u"Coluna%1a"_s.arg(i), r(t.x, y, t.largura, 4), t.linha1,
                                            kCorpoNegrito, t.al);
        if (!t.linha2.isEmpty())
            b.elementos << Elemento::rotulo(u"Coluna%1b"_s.arg(i), r(t.x, y + 3.5, t.largura, 4), t.linha2,
                                            kCorpoNegrito, t.al);
    }
}

// A page that goes on inside these groups names them again at its top, marked as continued, so its
// figures read without the page before: the group and the element of its header that names it.
void repeteLegendas(QList<std::pair<Grupo *, QString>> grupos)
{
    // The header must hold an item with this name, because the lookup's result is used without a
    // check. The pointers refer to items of d.grupos, so callers take them only after the last
    // group is appended, since appending can move the list's items.
    for (auto &[grupo, legenda] : grupos) {
        grupo->repeteLegenda = true;
        grupo->cabecalho.elemento(legenda)->sufixoContinuacao = u" (continuação)"_s;
    }
}

// A grouping level with both bands hidden; it breaks on `campo` without printing anything of its
// own.
Grupo grupoSemBandas(const QString &campo)
{
    Grupo g;
    g.campo = campo;
    g.cabecalho.visivel = false;
    g.rodape.visivel = false;
    return g;
}

} // namespace

// The version suffix added to each footer caption, built from the entity's year field when the
// caller gives no version.
QString VersaoPlanilha(const QString &mexer)
{
    return u" - Planilha - Versão "_s + mexer + u")"_s;
}

// The statements that LayoutQuadro can build; keep this list and the checks there in step.
QStringList QuadrosComLayout()
{
    return {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"5.1"_s, u"6"_s, u"8"_s, u"9"_s};
}

DefinicaoRelatorio LayoutQuadro1(const TabelaLinhas &cdsQ1, const MolduraQuadro &moldura)
{
    DefinicaoRelatorio d;
    d.tabela = &cdsQ1;
    aplicaMoldura(d, moldura, cabecalhosQuadro1());
    const double W = d.larguraUtil();
    const double wValor = 38;
    // Three 38 mm value columns flush right, so they start 114 mm before the right edge.
    const double xValores = W - 3 * wValor;

    // Each part (QUADRO) on a page of its own, under its column headings.
    Grupo quadro;
    quadro.campo = u"QUADRO"_s;
    // Each part starts on a new page, and its headings repeat on each page of the part.
    quadro.novaPagina = true;
    quadro.repeteCabecalho = true;
    Banda &h = quadro.cabecalho;
    h.altura = 10;
    h.elementos << Elemento::rotulo(u"Discriminacao"_s, r(0, 1, 100, 4), u"Discriminação"_s, kCorpoNegrito);
    const QStringList l1{u"Previsão Inicial"_s, u"Previsão Atualizada"_s, u"Arrecadação"_s};
    const QStringList l2{u"do Exercício"_s, u"do Exercício"_s, u"até o Período"_s};
    for (int i = 0; i < 3; ++i) {
        h.elementos << Elemento::rotulo(u"Coluna%1a"_s.arg(i + 1), r(xValores + i * wValor, 1, wValor, 4),
                                        l1[i], kCorpoNegrito, Alinhamento::Direita);
        h.elementos << Elemento::rotulo(u"Coluna%1b"_s.arg(i + 1), r(xValores + i * wValor, 4.5, wValor, 4),
                                        l2[i], kCorpoNegrito, Alinhamento::Direita);
    }
    h.elementos << Elemento::linha(r(0, 9, W, 0), 0.75);
    // A page that goes on inside a part names the part again under the headings: its first line is
    // the part's caption ("A) RECEITAS ...").
    Banda continuacao = h;
    Elemento parte = Elemento::dado(u"TITULO"_s, r(0, 10, xValores - 4, 4), kCorpoNegrito);
    parte.sufixoContinuacao = u" (continuação)"_s;
    continuacao.elementos << parte;
    continuacao.altura = 14.5;
    quadro.cabecalhoContinuacao = continuacao;
    d.grupos << quadro;

    Banda &det = d.detalhe;
    det.altura = 4;
    Elemento titulo = Elemento::dado(u"TITULO"_s, r(0, 0, xValores - 4, 4), kCorpo);
    titulo.estica = true;
    det.elementos << titulo;
    for (int i = 0; i < 3; ++i) {
        const QString campo = QStringList{u"PREV_INICIAL"_s, u"PREV_ATUAL"_s, u"ACUMULADO"_s}[i];
        det.elementos << Elemento::dado(campo, r(xValores + i * wValor, 0, wValor, 4), kCorpo,
                                        Alinhamento::Direita, kMoeda);
    }
    // A caption indented by ten blanks or more is a detail line (regular); the others head or total
    // a block and print bold, with their values.
    det.antesDeImprimir = [](Banda &b, const ContextoBanda &ctx) {
        // The first ten characters decide the weight. For example, a caption starting with ten
        // blanks prints regular, while "A) RECEITAS..." prints bold. The three amounts follow the
        // caption's weight.
        const bool negrito = !ctx.texto(u"TITULO"_s).left(10).trimmed().isEmpty();
        for (const QString &nome : {u"TITULO"_s, u"PREV_INICIAL"_s, u"PREV_ATUAL"_s, u"ACUMULADO"_s})
            if (Elemento *e = b.elemento(nome))
                e->fonte.negrito = negrito;
    };
    return d;
}

DefinicaoRelatorio LayoutQuadro2(const TabelaLinhas &cdsQ2, const TabelaLinhas &cdsFundeb,
                                 const MolduraQuadro &moldura)
{
    DefinicaoRelatorio d;
    d.tabela = &cdsQ2;
    Cabecalhos c;
    c.anexo = u"Anexo II"_s;
    c.titulo = u"Relatório das Receitas Vinculadas de Educação"_s;
    c.rotuloVersao = u"Receitas Vinculadas de Educação  -  (Layout de acordo com Quadro 2 - AUDESP)"_s;
    d.paisagem = c.paisagem;
    const double W = d.larguraUtil();
    const double wValor = 38;
    const double xValores = W - 3 * wValor;
    // The value columns' fields and edges, shared by the headings, the group totals, the detail
    // and the summary.
    const QList<Coluna> valores{{u"PREV_INICIAL"_s, xValores, wValor},
                                {u"PREV_ATUAL"_s, xValores + wValor, wValor},
                                {u"ACUMULADO"_s, xValores + 2 * wValor, wValor}};

    // QUADRO 1 (linked revenues) and QUADRO 2 (FUNDEB), each under its headings and section title.
    Grupo quadro;
    quadro.campo = u"QUADRO"_s;
    quadro.repeteCabecalho = true;
    Banda &h = quadro.cabecalho;
    adicionaTitulos(
        h,
        {{u"Fonte"_s, u"Recurso"_s, 0, 14},
         {u"Cód."_s, u"Aplic."_s, 14, 16},
         {u"Classificação Econômica da Receita"_s, {}, 31, 80},
         {u"Previsão Inicial"_s, u"do Exercício"_s, xValores, wValor, Alinhamento::Direita},
         {u"Previsão Atualizada"_s, u"do Exercício"_s, xValores + wValor, wValor, Alinhamento::Direita},
         {u"Arrecadação"_s, u"até o Período"_s, xValores + 2 * wValor, wValor, Alinhamento::Direita}},
        1);
    h.elementos << Elemento::linha(r(0, 9, W, 0), 0.75);
    h.elementos << Elemento::rotulo(u"ppLblTitulo"_s, r(0, 9.5, W, 5),
                                    u"RECEITAS VINCULADAS (EXCETO FUNDEB)"_s,
                                    fonte(u"Roman 20cpi"_s, 9, true), Alinhamento::Centro);
    h.elementos << Elemento::linha(r(0, 15, W, 0), 0.75);
    h.altura = 16;
    // Part "1" gets the linked revenues title; any other part value gets FUNDEB.
    h.antesDeImprimir = [](Banda &b, const ContextoBanda &ctx) {
        b.elemento(u"ppLblTitulo"_s)->texto =
            ctx.texto(u"QUADRO"_s) == u"1"_s ? u"RECEITAS VINCULADAS (EXCETO FUNDEB)"_s : u"FUNDEB"_s;
    };
    Banda &rq = quadro.rodape;
    rq.altura = 5;
    rq.elementos << Elemento::rotulo(u"Subtotal"_s, r(31, 0.5, 80, 4), u"SUBTOTAL DAS RECEITAS"_s,
                                     kCorpoNegrito);
    // The subtotal is totalled per QUADRO, one per part.
    adicionaTotais(rq, valores, 0.5, kMoeda, kCorpoNegrito);
    d.grupos << quadro;

    Grupo fonteRecurso;
    fonteRecurso.campo = u"FONGRUPO"_s;
    fonteRecurso.cabecalho.altura = 4.5;
    adicionaCampos(fonteRecurso.cabecalho, {{u"FONGRUPO"_s, 0, 14}, {u"FONGRUPODESC"_s, 14, xValores - 16}},
                   0.5, kCorpoNegrito);
    adicionaTotais(fonteRecurso.cabecalho, valores, 0.5, kMoeda, kCorpoNegrito);
    // Group order here is QUADRO 0, FONGRUPO 1, VINGRUPO 2 and VINCODIGO 3. The indices passed to
    // repeteLegendas below depend on this order.
    d.grupos << fonteRecurso << grupoSemBandas(u"VINGRUPO"_s);

    Grupo codigo;
    codigo.campo = u"VINCODIGO"_s;
    codigo.cabecalho.altura = 4;
    adicionaCampos(codigo.cabecalho,
                   {{u"VINGRUPO"_s, 14, 8}, {u"VINCODIGO"_s, 22, 8}, {u"VINCODIGONOME"_s, 31, xValores - 33}},
                   0, kCorpoNegrito);
    adicionaTotais(codigo.cabecalho, valores, 0, kMoeda, kCorpoNegrito);
    d.grupos << codigo;
    // The part's title under the repeated column headings, and the open source and link.
    d.grupos[0].cabecalho.elemento(u"ppLblTitulo"_s)->sufixoContinuacao = u" (continuação)"_s;
    // VINGRUPO has no header to repeat, so only groups 1 and 3 name themselves again.
    repeteLegendas({{&d.grupos[1], u"FONGRUPODESC"_s}, {&d.grupos[3], u"VINCODIGONOME"_s}});

    Banda &det = d.detalhe;
    det.altura = 4;
    adicionaCampos(
        det, {{u"FONGRUPO"_s, 0, 14}, {u"VINGRUPO"_s, 14, 8}, {u"VINCODIGO"_s, 22, 8}, {u"CODRE"_s, 31, 22}},
        0, kCorpo);
    // A fixed dash between the revenue code and its name.
    det.elementos << Elemento::rotulo(u"Traco"_s, r(53, 0, 3, 4), u"-"_s, kCorpo);
    Elemento nome = Elemento::dado(u"NOMRE"_s, r(56, 0, xValores - 58, 4), kCorpo);
    nome.estica = true;
    det.elementos << nome;
    for (const Coluna &c : valores)
        det.elementos << Elemento::dado(c.campo, r(c.x, 0, c.largura, 4), kCorpo, Alinhamento::Direita,
                                        kMoeda);

    // Summary: the grand total, then the FUNDEB complement listed by the sub-report, growing with it.
    Banda &res = d.resumo;
    res.elementos << Elemento::rotulo(u"Total"_s, r(31, 1, 40, 4), u"TOTAL:"_s, kCorpoNegrito);
    adicionaTotais(res, valores, 1, kMoeda, kCorpoNegrito);
    res.elementos << Elemento::linha(r(0, 5.5, W, 0), 0.75);
    // The FUNDEB complement is a sub-report over its own table, with a title between two rules,
    // one line per row and a closing note.
    auto sub = std::make_shared<DefinicaoRelatorio>();
    sub->tabela = &cdsFundeb;
    sub->titulo.altura = 9;
    sub->titulo.elementos << Elemento::linha(r(0, 1, W, 0), 0.75)
                          << Elemento::rotulo(u"TituloFundeb"_s, r(0, 2, W, 6),
                                              u"Receitas da Complementação do Fundeb (*)"_s,
                                              fonte(u"Roman 20cpi"_s, 12, true), Alinhamento::Centro)
                          << Elemento::linha(r(0, 8.5, W, 0), 0.75);
    sub->detalhe.altura = 4.5;
    const Fonte titulo9 = fonte(u"Roman 20cpi"_s, 9, true);
    sub->detalhe.elementos << Elemento::dado(u"TITULO"_s, r(0, 0, xValores - 2, 4.5), titulo9)
                           << Elemento::dado(
                                  u"ACUMULADO"_s,
                                  r(xValores + 2 * wValor, AjusteDeBase(kCorpo, titulo9, 4.5), wValor, 4.5),
                                  kCorpo, Alinhamento::Direita, kMoeda);
    sub->resumo.altura = 7;
    sub->resumo.elementos << Elemento::rotulo(
        u"NotaFundeb"_s, r(0, 1.5, W, 5),
        u"(*) Trata-se de detalhamento do quadro de receitas do Fundeb acima."_s,
        fonte(u"Roman 20cpi"_s, 10));
    Elemento e;
    e.tipo = Elemento::Tipo::SubRelatorio;
    e.nome = u"SubFundeb"_s;
    // The sub-report is placed at 7 mm with zero height.
    e.area = r(0, 7, W, 0);
    e.sub = sub;
    res.elementos << e;
    // Set before aplicaMoldura, so the signatures start at 9 mm, under the total and the
    // complement.
    res.altura = 7;
    aplicaMoldura(d, moldura, c);
    return d;
}

DefinicaoRelatorio LayoutQuadro3(const TabelaLinhas &cdsQ3, const MolduraQuadro &moldura)
{
    DefinicaoRelatorio d;
    d.tabela = &cdsQ3;
    Cabecalhos c;
    c.anexo = u"Anexo III"_s;
    c.titulo = u"Despesas com Educação"_s;
    c.subtitulo =
        u"Despesas Orçamentárias com Recursos Próprios, Vinculados, FUNDEF e FUNDEB do Exercício e de "
        u"Exercícios Anteriores"_s;
    c.fonteSubtitulo = fonte(u"Roman 20cpi"_s, 9, false, true);
    c.rotuloVersao = u"Despesas com Educação  -  (Layout de acordo com Quadro 3 - AUDESP)"_s;
    d.paisagem = c.paisagem;
    const double W = d.larguraUtil();
    const double wValor = 29;
    // Five 29 mm value columns flush right, starting 145 mm before the right edge.
    const double xValores = W - 5 * wValor;
    QList<Coluna> valores;
    const QStringList campos{u"INICIAL"_s, u"ATUALIZADO"_s, u"EMPENHADO"_s, u"LIQUIDADO"_s, u"PAGO"_s};
    for (int i = 0; i < campos.size(); ++i)
        valores << Coluna{campos[i], xValores + i * wValor, wValor};

    // The summary is filled before the frame, so the signatures land 2 mm under the total, at 7.5
    // mm.
    Banda &res = d.resumo;
    res.altura = 5.5;
    res.elementos << Elemento::rotulo(u"Total"_s, r(47, 1, 40, 4), u"TOTAL:"_s, kCorpoNegrito);
    adicionaTotais(res, valores, 1, kMoeda, kCorpoNegrito);
    // The frame comes first here because the column headings below are appended to its page
    // header, at its final height.
    aplicaMoldura(d, moldura, c);

    // The code columns as wide as their bold captions, so neighbouring captions never run together.
    const auto largura = [](double minimo, const QString &legenda) {
        // A code column is its minimum width or its bold caption's width plus 1.5 mm, whichever is
        // wider.
        return qMax(minimo, LarguraTexto(kCorpoNegrito, legenda) + 1.5);
    };
    const double wFuncao = largura(11, u"Função"_s);
    const double xSub = wFuncao;
    // Sized from "Função", the wider of the two lines of its "Sub / Função" heading.
    const double wSub = largura(10, u"Função"_s);
    const double xFonte = xSub + wSub;
    const double wFonte = largura(11, u"Recurso"_s);
    const double xAplic = xFonte + wFonte;
    // The application code column takes 15 mm: its group part is 7 mm and its code part 8 mm.
    const double xClass = xAplic + 15;

    // The column headings belong to the page header: every page repeats them.
    Banda &h = d.cabecalhoPagina;
    // The headings start just under the frame's header. For example, at 27 mm they print at 27.5
    // and 31, the rule falls at 35.5 and the header becomes 36.5 mm tall.
    const double y = h.altura;
    adicionaTitulos(h,
                    {{u"Função"_s, {}, 0, wFuncao},
                     {u"Sub"_s, u"Função"_s, xSub, wSub},
                     {u"Fonte"_s, u"Recurso"_s, xFonte, wFonte},
                     {u"Aplic."_s, u"Cód."_s, xAplic, 14},
                     {u"Classificação Econômica"_s, {}, xClass, 60},
                     {u"Dotação"_s, u"Inicial"_s, valores[0].x, wValor, Alinhamento::Direita},
                     {u"Dotação"_s, u"Atualizada"_s, valores[1].x, wValor, Alinhamento::Direita},
                     {u"Despesa"_s, u"Empenhada"_s, valores[2].x, wValor, Alinhamento::Direita},
                     {u"Despesa"_s, u"Liquidada"_s, valores[3].x, wValor, Alinhamento::Direita},
                     {u"Despesa"_s, u"Paga"_s, valores[4].x, wValor, Alinhamento::Direita}},
                    y + 0.5);
    h.elementos << Elemento::linha(r(0, y + 8.5, W, 0), 0.75);
    h.altura = y + 9.5;

    Grupo quadro;
    quadro.campo = u"QUADRO"_s;
    // Each QUADRO starts on a new page and opens with its caption and its totals.
    quadro.novaPagina = true;
    quadro.cabecalho.altura = 4.5;
    Elemento titulo = Elemento::dado(u"TITULO"_s, r(0, 0.5, xValores - 2, 4), kCorpoNegrito);
    titulo.estica = true;
    quadro.cabecalho.elementos << titulo;
    adicionaTotais(quadro.cabecalho, valores, 0.5, kMoeda, kCorpoNegrito);
    d.grupos << quadro;

    Grupo subfuncao;
    subfuncao.campo = u"SUBFUNCAO"_s;
    subfuncao.cabecalho.altura = 4;
    adicionaCampos(subfuncao.cabecalho,
                   {{u"SUBFUNCAO"_s, xSub, wSub}, {u"FUNCAONOME"_s, xFonte, xValores - xFonte - 2}}, 0,
                   kCorpoNegrito);
    adicionaTotais(subfuncao.cabecalho, valores, 0, kMoeda, kCorpoNegrito);
    d.grupos << subfuncao;

    Grupo fonteRecurso;
    fonteRecurso.campo = u"FONGRUPO"_s;
    fonteRecurso.cabecalho.altura = 4;
    adicionaCampos(fonteRecurso.cabecalho,
                   {{u"FONGRUPO"_s, xFonte, wFonte}, {u"FONGRUPODESC"_s, xAplic, xValores - xAplic - 2}}, 0,
                   kCorpo);
    adicionaTotais(fonteRecurso.cabecalho, valores, 0, kMoeda, kCorpo);
    // Group order is QUADRO 0, SUBFUNCAO 1, FONGRUPO 2, VINGRUPO 3 and VINCODIGO 4; the indices
    // below skip the silent 3.
    d.grupos << fonteRecurso << grupoSemBandas(u"VINGRUPO"_s);

    Grupo codigo;
    codigo.campo = u"VINCODIGO"_s;
    codigo.cabecalho.altura = 4;
    adicionaCampos(codigo.cabecalho,
                   {{u"VINGRUPO"_s, xAplic, 7},
                    {u"VINCODIGO"_s, xAplic + 7, 8},
                    {u"VINCODIGONOME"_s, xClass, xValores - xClass - 2}},
                   0, kCorpo);
    adicionaTotais(codigo.cabecalho, valores, 0, kMoeda, kCorpo);
    d.grupos << codigo;

    // A page that goes on inside a function, subfunction, source or link names them again at its top,
    // so its figures read without the page before.
    repeteLegendas({{&d.grupos[0], u"TITULO"_s},
                    {&d.grupos[1], u"FUNCAONOME"_s},
                    {&d.grupos[2], u"FONGRUPODESC"_s},
                    {&d.grupos[4], u"VINCODIGONOME"_s}});

    Banda &det = d.detalhe;
    det.altura = 4;
    // The shading box is switched on and off from one detail row to the next.
    Elemento sombra = Elemento::caixa(r(0, 0, W, 4), QColor(0xE9, 0xE9, 0xE9));
    sombra.nome = u"ppShape2"_s;
    // The shading stretches with the row when the name wraps.
    sombra.estica = true;
    det.elementos << sombra;
    adicionaCampos(det,
                   {{u"FUNCAO"_s, 0, wFuncao},
                    {u"SUBFUNCAO"_s, xSub, wSub},
                    {u"FONGRUPO"_s, xFonte, wFonte},
                    {u"VINGRUPO"_s, xAplic, 7},
                    {u"VINCODIGO"_s, xAplic + 7, 8},
                    {u"CATEC"_s, xClass, 20}},
                   0, kCorpo);
    det.elementos << Elemento::rotulo(u"Traco"_s, r(xClass + 20, 0, 3, 4), u"-"_s, kCorpo);
    Elemento nome = Elemento::dado(u"NOME"_s, r(xClass + 23, 0, xValores - xClass - 25, 4), kCorpo);
    nome.estica = true;
    det.elementos << nome;
    for (const Coluna &col : valores)
        det.elementos << Elemento::dado(col.campo, r(col.x, 0, col.largura, 4), kCorpo, Alinhamento::Direita,
                                        kMoeda);
    det.antesDeImprimir = [](Banda &b, const ContextoBanda &) {
        Elemento *e = b.elemento(u"ppShape2"_s);
        // Each row flips the box, so the shading falls on every other detail row whatever its
        // starting state.
        e->visivel = !e->visivel;
    };

    return d;
}

DefinicaoRelatorio LayoutQuadro4(const TabelaLinhas &cdsQ4, const MolduraQuadro &moldura)
{
    DefinicaoRelatorio d;
    d.tabela = &cdsQ4;
    Cabecalhos c;
    c.anexo = u"Anexo IV"_s;
    c.titulo = u"Movimentação Financeira da Educação"_s;
    c.rotuloVersao = u"Movimentação Financeira da Educação -  (Layout de acordo com Quadro 4 - AUDESP)"_s;
    aplicaMoldura(d, moldura, c);
    const double W = d.larguraUtil();
    const double wValor = 28;
    // Four 28 mm columns placed from the right edge; the last ends 6 mm short of W.
    const QList<Coluna> valores{{u"SALDO_ANT"_s, W - 126, wValor},
                                {u"ENTRADAS"_s, W - 92, wValor},
                                {u"SAIDAS"_s, W - 63, wValor},
                                {u"SALDO"_s, W - 34, wValor}};
    // Group totals print without sign: a balance's side is read from TIPOANT/TIPO on the rows.
    const QString semSinal = u"#,0.00;#,0.00"_s;
    // Every band hook below tests this field to tell the bank part ("1") from the sources part
    // ("2").
    const QString q = u"QUADRO"_s;

    Grupo quadro;
    quadro.campo = q;
    quadro.novaPagina = true;
    quadro.repeteCabecalho = true;
    Banda &h = quadro.cabecalho;
    h.elementos << Elemento::rotulo(u"ppLblQuadro"_s, r(0, 0.5, 150, 5), u"A) MOVIMENTAÇÃO BANCÁRIA"_s,
                                    fonte(u"Roman 20cpi"_s, 9, true));
    // The balance headings are 5 and 6 mm wider than their columns, so each also covers its 4 mm
    // D/C letter column. For example, the current balance spans W-34 to W.
    adicionaTitulos(h,
                    {{u"Classificação Contábil"_s, {}, 0, 79},
                     {u"Domicílio Bancário"_s, {}, 81, 75},
                     {u"Saldo Ex. Anterior"_s, u"Saldo D/"_s, valores[0].x, wValor + 5, Alinhamento::Direita},
                     {u"Movimento até o Trimestre"_s, {}, valores[1].x, 2 * wValor + 1, Alinhamento::Centro},
                     {u"Saldo Atual"_s, u"Valor D/"_s, valores[3].x, wValor + 6, Alinhamento::Direita}},
                    6);
    h.elementos << Elemento::rotulo(u"ppOrgao"_s, r(0, 9.5, 16, 4), u"Órgão"_s, kCorpoNegrito)
                << Elemento::rotulo(u"Codigo"_s, r(16, 9.5, 14, 4), u"Código"_s, kCorpoNegrito)
                << Elemento::rotulo(u"ppNome"_s, r(30, 9.5, 49, 4), u"Nome"_s, kCorpoNegrito);
    int i = 0;
    for (const auto &[texto, x, w, al] : QList<std::tuple<QString, double, double, Alinhamento>>{
             {u"Banco"_s, 81, 10, Alinhamento::Esquerda},
             {u"Agência"_s, 92, 12, Alinhamento::Esquerda},
             {u"Conta"_s, 105, 22, Alinhamento::Esquerda},
             {u"Nome"_s, 128, 28, Alinhamento::Esquerda},
             {u"Entradas"_s, valores[1].x, wValor, Alinhamento::Direita},
             {u"Saídas"_s, valores[2].x, wValor, Alinhamento::Direita}})
        h.elementos << Elemento::rotulo(u"Sub%1"_s.arg(++i), r(x, 9.5, w, 4), texto, kCorpoNegrito, al);
    h.elementos << Elemento::linha(r(0, 14, W, 0), 0.75);
    h.altura = 15;
    // Parts other than "1" and "2" keep whatever texts the header last had.
    h.antesDeImprimir = [q](Banda &b, const ContextoBanda &ctx) {
        const bool bancaria = ctx.texto(q) == u"1"_s;
        const bool fontes = ctx.texto(q) == u"2"_s;
        if (bancaria) {
            b.elemento(u"ppLblQuadro"_s)->texto = u"A) MOVIMENTAÇÃO BANCÁRIA"_s;
            b.elemento(u"ppOrgao"_s)->texto = u"Órgão"_s;
            b.elemento(u"ppNome"_s)->texto = u"Nome"_s;
        } else if (fontes) {
            b.elemento(u"ppLblQuadro"_s)->texto = u"B) MOVIMENTAÇÃO POR FONTE DE RECURSOS"_s;
            b.elemento(u"ppOrgao"_s)->texto = u"Fonte"_s;
            b.elemento(u"ppNome"_s)->texto = u"Órgão"_s;
        }
    };
    quadro.rodape.altura = 5;
    quadro.rodape.elementos << Elemento::rotulo(u"Total"_s, r(81, 0.5, 40, 4), u"TOTAL:"_s, kCorpoNegrito);
    // Each part's totals print without sign, like the group totals.
    adicionaTotais(quadro.rodape, valores, 0.5, semSinal, kCorpoNegrito);
    d.grupos << quadro;

    // Bands of one part only are hidden by the part's number (QUADRO 1 bank, 2 sources).
    auto soParte = [q](const QString &parte) {
        return [q, parte](Banda &b, const ContextoBanda &ctx) {
            b.visivel = ctx.texto(q) == parte;
        };
    };
    // A group header with the given fields and the four unsigned totals on one 4 mm line.
    auto grupoComTotais = [&](const QString &campo, const QList<Coluna> &campos, const Fonte &f) {
        Grupo g;
        g.campo = campo;
        g.cabecalho.altura = 4;
        adicionaCampos(g.cabecalho, campos, 0, f);
        adicionaTotais(g.cabecalho, valores, 0, semSinal, f);
        return g;
    };

    // The administration group has no field items, only the prepended label.
    Grupo adm = grupoComTotais(u"ADM"_s, {}, kCorpoNegrito);
    adm.cabecalho.elementos.prepend(
        Elemento::rotulo(u"ppAdm"_s, r(0, 0, 120, 4), u"ÓRGÃOS DA ADMINISTRAÇÃO DIRETA"_s, kCorpoNegrito));
    // Shown only in the bank part: "D" selects direct administration and any other value selects
    // indirect.
    adm.cabecalho.antesDeImprimir = [q](Banda &b, const ContextoBanda &ctx) {
        b.visivel = ctx.texto(q) == u"1"_s;
        if (b.visivel)
            b.elemento(u"ppAdm"_s)->texto = ctx.texto(u"ADM"_s) == u"D"_s
                                                ? u"ÓRGÃOS DA ADMINISTRAÇÃO DIRETA"_s
                                                : u"ÓRGÃOS DA ADMINISTRAÇÃO INDIRETA"_s;
    };
    d.grupos << adm;

    Grupo seq;
    seq.campo = u"SEQ"_s;
    seq.cabecalho.altura = 4;
    seq.cabecalho.elementos << Elemento::rotulo(u"ppSEQ"_s, r(0, 0, 200, 4), {}, kCorpoNegrito);
    // Shown only in the sources part, captioned with the row's GRUPO text.
    seq.cabecalho.antesDeImprimir = [q](Banda &b, const ContextoBanda &ctx) {
        b.visivel = ctx.texto(q) == u"2"_s;
        if (b.visivel)
            b.elemento(u"ppSEQ"_s)->texto = ctx.texto(u"GRUPO"_s);
    };
    d.grupos << seq;

    // The UG header shows in both parts, after its "Órgão:" label.
    Grupo ug = grupoComTotais(u"UG"_s, {{u"UG"_s, 12, 10}, {u"NOMEEMPRESA"_s, 22, 120}}, kCorpoNegrito);
    ug.cabecalho.elementos.prepend(
        Elemento::rotulo(u"RotuloOrgao"_s, r(0, 0, 12, 4), u"Órgão:"_s, kCorpoNegrito));
    d.grupos << ug;

    Grupo fonteRecurso = grupoComTotais(u"FONGRUPO"_s, {{u"FONGRUPO"_s, 0, 10}}, kCorpo);
    Elemento desc = Elemento::dado(u"FONGRUPODESC"_s, r(10, 0, valores[0].x - 12, 4), kCorpo);
    desc.estica = true;
    fonteRecurso.cabecalho.elementos << desc;
    fonteRecurso.cabecalho.antesDeImprimir = soParte(u"2"_s);
    d.grupos << fonteRecurso;

    Grupo grupo = grupoComTotais(u"GRUPO"_s, {{u"GRUPO"_s, 0, 150}}, kCorpo);
    // GRUPO and TITULO headers show only in the bank part.
    grupo.cabecalho.antesDeImprimir = soParte(u"1"_s);
    Grupo titulo = grupoComTotais(u"TITULO"_s, {{u"TITULO"_s, 4, 150}}, kCorpo);
    titulo.cabecalho.antesDeImprimir = soParte(u"1"_s);
    d.grupos << grupo << titulo;
    // The part's title under the repeated column headings, and every open group by its name.
    d.grupos[0].cabecalho.elemento(u"ppLblQuadro"_s)->sufixoContinuacao = u" (continuação)"_s;
    // The indices follow the order in which the groups were appended: ADM 1, SEQ 2, UG 3, FONGRUPO
    // 4, GRUPO 5 and TITULO 6.
    repeteLegendas({{&d.grupos[1], u"ppAdm"_s},
                    {&d.grupos[2], u"ppSEQ"_s},
                    {&d.grupos[3], u"NOMEEMPRESA"_s},
                    {&d.grupos[4], u"FONGRUPODESC"_s},
                    {&d.grupos[5], u"GRUPO"_s},
                    {&d.grupos[6], u"TITULO"_s}});

    Banda &det = d.detalhe;
    det.altura = 4;
    adicionaCampos(det, {{u"VINGRUPO"_s, 0, 8}, {u"VINCODIGO"_s, 8, 8}}, 0, kCorpo);
    det.elementos << Elemento::rotulo(u"Traco"_s, r(16, 0, 3, 4), u"-"_s, kCorpo);
    Elemento nomeVinculo = Elemento::dado(u"VINCODIGONOME"_s, r(19, 0, 61, 4), kCorpo);
    nomeVinculo.estica = true;
    det.elementos << nomeVinculo;
    adicionaCampos(
        det, {{u"BANCO"_s, 81, 10}, {u"AGENCIA"_s, 92, 12}, {u"CONTA"_s, 105, 22}, {u"CONTANOME"_s, 128, 28}},
        0, kCorpo);
    for (const Coluna &col : valores)
        det.elementos << Elemento::dado(col.campo, r(col.x, 0, col.largura, 4), kCorpo, Alinhamento::Direita,
                                        kMoeda);
    // Each balance's side letter prints 1 mm to the right of its amount, in a 4 mm box.
    det.elementos << Elemento::dado(u"TIPOANT"_s, r(valores[0].x + wValor + 1, 0, 4, 4), kCorpo)
                  << Elemento::dado(u"TIPO"_s, r(valores[3].x + wValor + 1, 0, 4, 4), kCorpo);
    return d;
}

// Chooses the layout by statement number and fetches its tables by name. A missing table throws
// from exigeTabela before any layout is built.
DefinicaoRelatorio LayoutQuadro(const QString &quadro, const TabelasQuadro &tabelas,
                                const MolduraQuadro &moldura)
{
    if (quadro == u"1"_s)
        return LayoutQuadro1(exigeTabela(tabelas, u"cdsQ1"_s), moldura);
    if (quadro == u"2"_s)
        return LayoutQuadro2(exigeTabela(tabelas, u"cdsQ2"_s), exigeTabela(tabelas, u"cdsFundeb"_s), moldura);
    if (quadro == u"3"_s)
        return LayoutQuadro3(exigeTabela(tabelas, u"cdsQ3"_s), moldura);
    if (quadro == u"4"_s)
        return LayoutQuadro4(exigeTabela(tabelas, u"cdsQ4"_s), moldura);
    if (quadro == u"5"_s)
        return LayoutQuadro5(exigeTabela(tabelas, u"cdsQ5A"_s), exigeTabela(tabelas, u"cdsQ5B"_s),
                             exigeTabela(tabelas, u"cdsQ5C"_s), exigeTabela(tabelas, u"cdsQ5D"_s),
                             exigeTabela(tabelas, u"cdsQ5E"_s), moldura);
    if (quadro == u"5.1"_s)
        return LayoutQuadro51(exigeTabela(tabelas, u"cdsQ51A"_s), exigeTabela(tabelas, u"cdsQ51B"_s),
                              exigeTabela(tabelas, u"cdsQ51C"_s), moldura);
    if (quadro == u"6"_s)
        return LayoutQuadro6(exigeTabela(tabelas, u"cdsQ6A"_s), exigeTabela(tabelas, u"cdsQ6B"_s),
                             exigeTabela(tabelas, u"cdsQ6C"_s), moldura);
    if (quadro == u"8"_s)
        return LayoutQuadro8(exigeTabela(tabelas, u"cdsQ8"_s), moldura);
    if (quadro == u"9"_s)
        return LayoutQuadro9(exigeTabela(tabelas, u"cdsQ9A1"_s), exigeTabela(tabelas, u"cdsQ9A2"_s),
                             exigeTabela(tabelas, u"cdsQ9B"_s), moldura);
    // Any other number, "7" for example, has no layout and throws.
    throw Erro(u"O Quadro %1 ainda não tem relatório impresso."_s.arg(quadro));
}

DefinicaoRelatorio DefinicaoDoModulo(statements::ModuloQuadro &modulo, const TabelaLinhas *assinaturas,
                                     const QString &versaoPlanilha,
                                     const std::function<void(const QString &)> &aviso)
{
    MolduraQuadro m;
    // Loads the entity's header data; a logo warning, when there is one, goes to `aviso` only if a
    // callback was given.
    m.entidade = CarregaEntidade(modulo.conexao(), modulo.VELK_EMPRESA);
    if (aviso && !m.entidade.avisoLogo.isEmpty())
        aviso(m.entidade.avisoLogo);
    m.periodo = modulo.periodo();
    m.grUnidIndex = modulo.grUnidIndex;
    // An explicit spreadsheet version wins; an empty one falls back to the suffix built from the
    // entity's year field.
    m.versaoPlanilha = versaoPlanilha.isEmpty() ? VersaoPlanilha(m.entidade.MEXER) : versaoPlanilha;
    m.assinaturas = assinaturas;
    m.legendas = modulo.legendas();
    m.valores = modulo.tabelaValores();
    TabelasQuadro tabelas;
    // Name and table pairs are copied from the module, in the module's order, for exigeTabela to
    // search.
    for (const auto &[nome, tabela] : modulo.tabelas())
        tabelas.emplace_back(nome, tabela);
    return LayoutQuadro(modulo.quadro(), tabelas, m);
}

ModeloPaginas RelatorioDoModulo(statements::ModuloQuadro &modulo, const TabelaLinhas *assinaturas,
                                const OpcoesGeracao &opcoes, const QString &versaoPlanilha,
                                const std::function<void(const QString &)> &aviso)
{
    // Builds the definition from the module and passes it straight to the page generator with the
    // caller's options.
    return GeraPaginas(DefinicaoDoModulo(modulo, assinaturas, versaoPlanilha, aviso), opcoes);
}

} // namespace lumedra::reports
