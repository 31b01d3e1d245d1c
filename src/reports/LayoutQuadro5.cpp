// Quadro 5, the application of the FUNDEB funds: receipts and minimum applications (cdsQ5A) beside
// the retentions and the resulting gain or loss (cdsQ5B), the FUNDEB expenses by group (cdsQ5C),
// and in the summary the Union's VAAT complement spent on capital (cdsQ5D) and infancy (cdsQ5E).

#include "LayoutAplicacoes.h"

using namespace Qt::StringLiterals;

namespace lumedra::reports {

using dataset::TabelaLinhas;
using namespace aplicacoes;

namespace {

// The header and footer handlers compare GRUPO's text with this caption exactly. Any other text
// gets value heads and a total.
const QString kMinimas = u"APLICAÇÕES MÍNIMAS OBRIGATÓRIAS"_s;

// cdsQ5A: FUNDEB receipts with their forecast and realised values and a total per group. The
// minimum applications are shares of those receipts, not receipts: no value heads, no total.
std::shared_ptr<DefinicaoRelatorio> subReceitas(const TabelaLinhas &cdsQ5A, double w)
{
    // These match CabecalhoReceitas' columns. For w = 135 the values sit at 70 and 103, and the
    // caption runs from 2 to 68 mm.
    const double wv = 32;
    const double x1 = w - 2 * wv - 1;
    const double x2 = w - wv;
    NivelSub grupo;
    grupo.campo = u"GRUPO"_s;
    grupo.cabecalho = CabecalhoReceitas(w, {u"ppLabel2"_s, u"ppLabel3"_s, u"ppLabel4"_s, u"ppLine6"_s});
    Banda &h = grupo.cabecalho;
    h.antesDeImprimir = [](Banda &b, const ContextoBanda &ctx) {
        // The names listed here must be the ones passed to CabecalhoReceitas just above, or the
        // wrong elements would be hidden.
        const bool cabecas = ctx.texto(u"GRUPO"_s) != kMinimas;
        for (const QString &nome : {u"ppLabel2"_s, u"ppLabel3"_s, u"ppLabel4"_s, u"ppLine6"_s})
            b.elemento(nome)->visivel = cabecas;
        // Without its heads the band closes under the group's caption.
        if (!cabecas)
            b.altura = 6;
    };
    Banda &f = grupo.rodape;
    f.altura = 5;
    // SubRelatorioAgrupado turns the two totals into the sums of VALOR1 and VALOR2 over the
    // group's rows alone.
    f.elementos << Elemento::rotulo(u"TotalReceita"_s, QRectF(2, 0.5, x1 - 4, 4), u"Total da Receita"_s,
                                    kCorpoNegrito)
                << Elemento::total(u"VALOR1"_s, QRectF(x1, 0.5, wv, 4), kMoeda, kCorpoNegrito)
                << Elemento::total(u"VALOR2"_s, QRectF(x2, 0.5, wv, 4), kMoeda, kCorpoNegrito);
    // A hidden footer adds none of its 5 mm to the composed row, so the minimum-application group
    // closes flush.
    f.antesDeImprimir = [](Banda &b, const ContextoBanda &ctx) {
        b.visivel = ctx.texto(u"GRUPO"_s) != kMinimas;
    };

    Banda det;
    det.altura = 4;
    det.elementos << Elemento::dado(u"TITULO"_s, QRectF(2, 0, x1 - 4, 4), kCorpo)
                  << Elemento::dado(u"VALOR1"_s, QRectF(x1, 0, wv, 4), kCorpo, Alinhamento::Direita, kMoeda)
                  << Elemento::dado(u"VALOR2"_s, QRectF(x2, 0, wv, 4), kCorpo, Alinhamento::Direita, kMoeda);
    return SubRelatorioAgrupado(cdsQ5A, {grupo}, det);
}

// cdsQ5B: retentions and the result; each row a pair of captions over a pair of values.
std::shared_ptr<DefinicaoRelatorio> subRetencoes(const TabelaLinhas &cdsQ5B, double w)
{
    // The wider 45 mm value columns give x1 = 44 and x2 = 90 for w = 135.
    const double wv = 45;
    const double x1 = w - 2 * wv - 1;
    const double x2 = w - wv;
    NivelSub grupo;
    grupo.campo = u"GRUPO"_s;
    grupo.cabecalho.altura = 6;
    grupo.cabecalho.elementos << Elemento::dado(u"GRUPO"_s, QRectF(0, 0.5, w, 4.5), kTitulo9,
                                                Alinhamento::Centro)
                              << Elemento::linha(QRectF(0, 5.5, w, 0), 0.75);
    Banda det;
    // The 8.5 mm height holds a 4 mm caption line, a 4 mm value line under it, and a 0.5 mm gap.
    det.altura = 8.5;
    det.elementos << Elemento::dado(u"COLUNA1"_s, QRectF(x1, 0, wv, 4), kCorpoNegrito, Alinhamento::Direita)
                  << Elemento::dado(u"COLUNA2"_s, QRectF(x2, 0, wv, 4), kCorpoNegrito, Alinhamento::Direita)
                  << Elemento::dado(u"VALOR1"_s, QRectF(x1, 4, wv, 4), kCorpo, Alinhamento::Direita, kMoeda)
                  << Elemento::dado(u"VALOR2"_s, QRectF(x2, 4, wv, 4), kCorpo, Alinhamento::Direita, kMoeda);
    return SubRelatorioAgrupado(cdsQ5B, {grupo}, det);
}

// cdsQ5D / cdsQ5E: the VAAT complement's application against its legal minimum share.
std::shared_ptr<DefinicaoRelatorio> subVaat(const TabelaLinhas &tabela, double W, const QString &titulo,
                                            const QString *arrecadado, const TabelaLinhas *valores,
                                            const QString &rotuloMinimo, const QString &minimo)
{
    // Only columns 2 to 7 are used: committed, liquidated and paid. The dotation pair's width
    // stays empty after the title column.
    const ColunasDespesa c(W);
    const Fonte f10{u"Roman 20cpi"_s, 10, false, false};
    const Fonte f10n{u"Roman 20cpi"_s, 10, true, false};
    auto sub = std::make_shared<DefinicaoRelatorio>();
    sub->tabela = &tabela;
    Banda &t = sub->titulo;
    t.elementos << Elemento::linha(QRectF(0, 1, W, 0), 0.75)
                << Elemento::rotulo(u"TituloVaat"_s, QRectF(0, 1.5, W, 5.5), titulo, f10n,
                                    Alinhamento::Centro)
                << Elemento::linha(QRectF(0, 7.5, W, 0), 0.75);
    // y tracks the next free line of the title band, starting just under the second rule at 7.5
    // mm.
    double y = 8;
    // Only the capital share passes the collected amount. Without it the title band is 5 mm
    // shorter.
    if (arrecadado) {
        Elemento valor = Elemento::rotulo(u"PP_VAAT_ARRECADADO"_s, QRectF(110, y, 45, 5), *arrecadado, f10n,
                                          Alinhamento::Centro);
        // The figure opens its composition from the module's cell of it.
        if (valores && valores->quantidade() > 0 && valores->indiceCampo(valor.nome) >= 0) {
            valor.valor = valores->valorEm(0, valor.nome);
            valor.formato = u"#,0.00"_s;
            valor.celula = {valores->nome(), 0, valor.nome};
        }
        t.elementos << Elemento::rotulo(u"RotuloArrecadado"_s, QRectF(0, y, 110, 5),
                                        u"Total da Complementação da União VAAT arrecadado"_s, f10)
                    << valor;
        y += 5;
    }
    t.elementos << Elemento::rotulo(u"RotuloMinimo"_s, QRectF(0, y, 110, 5), rotuloMinimo, f10)
                << Elemento::rotulo(u"Minimo"_s, QRectF(110, y, 45, 5), minimo, f10n, Alinhamento::Centro);
    y += 5.5;
    const QStringList l1{u"Despesa Empenhada"_s, u"Despesa Liquidada"_s, u"Despesa Paga"_s};
    for (int i = 0; i < 3; ++i) {
        // col takes the values 2, 4 and 6, picking the committed, liquidated and paid value
        // columns.
        const int col = 2 * (i + 1);
        const double w = c.larguraValor + c.larguraPercentual;
        t.elementos << Elemento::rotulo(u"Cabeca%1a"_s.arg(i + 1), QRectF(c.x[col], y, w, 4), l1[i],
                                        kCorpoNegrito, Alinhamento::Centro)
                    << Elemento::rotulo(u"Cabeca%1b"_s.arg(i + 1), QRectF(c.x[col], y + 3.5, w, 4),
                                        u"(até o Período)"_s, kCorpoNegrito, Alinhamento::Centro)
                    << Elemento::rotulo(u"Cabeca%1Valor"_s.arg(i + 1),
                                        QRectF(c.x[col], y + 7, c.larguraValor, 4), u"Valor"_s, kCorpoNegrito,
                                        Alinhamento::Centro)
                    << Elemento::rotulo(u"Cabeca%1Per"_s.arg(i + 1),
                                        QRectF(c.x[col + 1], y + 7, c.larguraPercentual, 4), u"%"_s,
                                        kCorpoNegrito, Alinhamento::Centro);
    }
    t.elementos << Elemento::linha(QRectF(0, y + 11.5, W, 0), 0.5);
    // With the collected line, y is 18.5 here and the title band is 30.5 mm. Without it, y is 13.5
    // and the band is 25.5 mm.
    t.altura = y + 12;

    Banda &d = sub->detalhe;
    d.altura = 4;
    d.elementos << Elemento::dado(u"TITULO"_s, QRectF(0, 0, c.larguraTitulo, 4), kCorpo, Alinhamento::Centro);
    // Starting at index 2 leaves out DOTACAO and DOTACAO_PER. Values are centred and percentages
    // right-aligned, as in the main detail.
    for (int i = 2; i < c.campos.size(); ++i)
        d.elementos << Elemento::dado(c.campos[i], QRectF(c.x[i], 0, c.largura(i), 4), kCorpo,
                                      i % 2 == 0 ? Alinhamento::Centro : Alinhamento::Direita, c.formato(i));

    // The summary holds only a closing rule at 0.5 mm.
    sub->resumo.altura = 1.5;
    sub->resumo.elementos << Elemento::linha(QRectF(0, 0.5, W, 0), 0.75);
    return sub;
}

} // namespace

DefinicaoRelatorio LayoutQuadro5(const TabelaLinhas &cdsQ5A, const TabelaLinhas &cdsQ5B,
                                 const TabelaLinhas &cdsQ5C, const TabelaLinhas &cdsQ5D,
                                 const TabelaLinhas &cdsQ5E, const MolduraQuadro &moldura)
{
    DefinicaoRelatorio d;
    // cdsQ5C drives the report's rows; the other four tables enter only through sub-reports.
    d.tabela = &cdsQ5C;
    Cabecalhos c;
    c.anexo = u"Anexo V"_s;
    c.titulo = u"Aplicações com Recursos do FUNDEB"_s;
    c.rotuloVersao = u"Aplicação com Recursos do FUNDEB  -  (Layout de acordo com Quadro 5 - AUDESP)"_s;
    d.paisagem = c.paisagem;
    // larguraUtil is read after paisagem is set, as the width is computed from the definition.
    const double W = d.larguraUtil();
    const ColunasDespesa col(W);
    // Each revenue sub-report takes half the width less 3 mm, leaving a 6 mm gap. For W = 277,
    // meia is 135.5, and the right one starts at 141.5.
    const double meia = W / 2 - 3;

    // The revenue part, once: receipts at the left, retentions at the right, the expense heads
    // under whichever of the two runs longer.
    Grupo quadro;
    // The revenue part and the expense heads live in this outermost group's header, so they print
    // when QUADRO's value changes.
    quadro.campo = u"QUADRO"_s;
    quadro.cabecalho.elementos << ElementoSub(u"SubQ5A"_s, 0, 1, meia, subReceitas(cdsQ5A, meia))
                               << ElementoSub(u"SubQ5B"_s, W - meia, 1, meia, subRetencoes(cdsQ5B, meia));
    // The block is placed at 3 mm with segue on, so it moves down below the revenue sub-reports
    // that start at 1 mm.
    AdicionaBlocoDespesas(quadro.cabecalho, 3, W, u"DESPESAS COM RECURSOS DO FUNDEB"_s, true);
    // Continuation pages repeat only the expense heading block, its title followed by "
    // (continuação)".
    RepeteBlocoDespesas(quadro, W, u"DESPESAS COM RECURSOS DO FUNDEB"_s);
    d.grupos << quadro;

    d.grupos << GrupoTituloDespesas(W);

    Grupo subgrupo = SubgrupoDespesas(W);
    // A row whose SUBGRUPO is blank or only spaces prints no subgroup caption and goes straight to
    // its rows.
    subgrupo.cabecalho.antesDeImprimir = [](Banda &b, const ContextoBanda &ctx) {
        b.visivel = !ctx.texto(u"SUBGRUPO"_s).trimmed().isEmpty();
    };
    d.grupos << subgrupo;

    Banda &det = d.detalhe;
    det.altura = 4;
    det.elementos << Elemento::dado(u"TITULO"_s, QRectF(0, 0, col.larguraTitulo, 4), kCorpo,
                                    Alinhamento::Centro);
    // Unlike the VAAT sub-reports, all eight fields are printed here, dotation included.
    for (int i = 0; i < col.campos.size(); ++i)
        det.elementos << Elemento::dado(col.campos[i], QRectF(col.x[i], 0, col.largura(i), 4), kCorpo,
                                        i % 2 == 0 ? Alinhamento::Centro : Alinhamento::Direita,
                                        col.formato(i));

    // Summary: the capital-expense share of the VAAT complement, the infancy share under it (held
    // in the first one's summary so that it follows however long the first runs), the signatures.
    const QString arrecadado = moldura.legendas.value(u"PP_VAAT_ARRECADADO"_s, u"0.00"_s);
    // The infancy share gets no collected amount and no values table, so its title shows only the
    // minimum line.
    auto infantil =
        subVaat(cdsQ5E, W,
                u"Recursos recebidos a título de Complementação da União VAAT - Aplicação em "
                u"Educação Infantil - art. 28 "
                u"Lei 14.113/2020"_s,
                nullptr, nullptr, u"Percentual mínimo de aplicação - Educação Infantil"_s, u"50%"_s);
    auto capital = subVaat(cdsQ5D, W,
                           u"Recursos recebidos a título de Complementação da União VAAT - Aplicação em "
                           u"Despesas de Capital - art. "
                           u"27 Lei 14.113/2020"_s,
                           &arrecadado, moldura.valores,
                           u"Percentual mínimo de aplicação - Despesa de Capital"_s, u"15%"_s);
    // The infancy sub-report sits in capital's summary, 3 mm down, below capital's closing rule at
    // 0.5 mm.
    capital->resumo.elementos << ElementoSub(u"SubQ5E"_s, 0, 3, W, infantil);
    d.resumo.elementos << ElementoSub(u"SubQ5D"_s, 0, 2, W, capital);
    d.resumo.altura = 2;
    // The frame and the headings in c are applied once all bands and groups are built.
    aplicaMoldura(d, moldura, c);
    return d;
}

} // namespace lumedra::reports
