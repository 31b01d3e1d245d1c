// Quadro 6, the application of the municipality's own resources: tax revenues and the retention to
// FUNDEB (cdsQ6A) beside the 25 % constitutional minimum (cdsQ6B), then the own-resource expenses,
// deductions and net expenses (cdsQ6C) with group and subgroup totals.

#include "LayoutAplicacoes.h"

using namespace Qt::StringLiterals;

namespace lumedra::reports {

using dataset::TabelaLinhas;
using namespace aplicacoes;

namespace {

// Revenues print without sign: the retention is a deduction by its caption, and the totals net it.
const QString kSemSinal = u"#,0.00;#,0.00"_s;
const QString kRetidoNaoAplicado = u"FUNDEB RETIDO E NÃO APLICADO NO RETORNO"_s;

// Groups whose rows carry no appropriation: deductions and net expenses are execution figures only.
bool semDotacao(const ContextoBanda &ctx)
{
    const QString grupo = ctx.texto(u"GRUPO"_s).trimmed();
    return grupo == u"DEDUÇÕES"_s || grupo == u"DESPESAS LÍQUIDAS"_s;
}

void escondeDotacao(Banda &b, const ContextoBanda &ctx)
{
    const bool mostra = !semDotacao(ctx);
    for (const QString &nome : {u"DOTACAO"_s, u"DOTACAO_PER"_s, u"TOTAL_DOTACAO"_s, u"TOTAL_DOTACAO_PER"_s})
        if (Elemento *e = b.elemento(nome))
            e->visivel = mostra;
}

// cdsQ6A: tax revenues per group, the subtotal of the revenues proper and the net total.
std::shared_ptr<DefinicaoRelatorio> subReceitas(const TabelaLinhas &cdsQ6A, double w)
{
    const double wv = 32;
    const double x1 = w - 2 * wv - 1;
    const double x2 = w - wv;
    NivelSub grupo;
    grupo.campo = u"GRUPO"_s;
    grupo.cabecalho = CabecalhoReceitas(w, {u"Cabeca1"_s, u"Cabeca2a"_s, u"Cabeca2b"_s, QString()});
    Banda &f = grupo.rodape;
    f.altura = 5;
    f.elementos << Elemento::rotulo(u"ReceitasLiquidas"_s, QRectF(2, 0.5, x1 - 4, 4), u"Receitas Líquidas"_s,
                                    kCorpoNegrito)
                << Elemento::total(u"VALOR1"_s, QRectF(x1, 0.5, wv, 4), kSemSinal, kCorpoNegrito)
                << Elemento::total(u"VALOR2"_s, QRectF(x2, 0.5, wv, 4), kSemSinal, kCorpoNegrito);

    NivelSub subgrupo;
    subgrupo.campo = u"SUBGRUPO"_s;
    subgrupo.cabecalho.visivel = false;
    Banda &s = subgrupo.rodape;
    s.altura = 5;
    s.elementos << Elemento::linha(QRectF(x1, 0.3, w - x1, 0), 0.5)
                << Elemento::rotulo(u"Subtotal"_s, QRectF(2, 0.5, x1 - 4, 4), u"Subtotal"_s, kCorpoNegrito)
                << Elemento::total(u"VALOR1"_s, QRectF(x1, 0.5, wv, 4), kSemSinal, kCorpoNegrito)
                << Elemento::total(u"VALOR2"_s, QRectF(x2, 0.5, wv, 4), kSemSinal, kCorpoNegrito);
    // Only the revenues proper get a subtotal; the retention is a single row.
    s.antesDeImprimir = [](Banda &b, const ContextoBanda &ctx) {
        b.visivel = ctx.texto(u"SUBGRUPO"_s) == u"RECEITAS"_s;
    };

    Banda det;
    det.altura = 4;
    det.elementos << Elemento::dado(u"TITULO"_s, QRectF(2, 0, x1 - 4, 4), kCorpo)
                  << Elemento::dado(u"VALOR1"_s, QRectF(x1, 0, wv, 4), kCorpo, Alinhamento::Direita,
                                    kSemSinal)
                  << Elemento::dado(u"VALOR2"_s, QRectF(x2, 0, wv, 4), kCorpo, Alinhamento::Direita,
                                    kSemSinal);
    return SubRelatorioAgrupado(cdsQ6A, {grupo, subgrupo}, det);
}

// cdsQ6B: the 25 % minimum, captions over values, closed by its caption.
std::shared_ptr<DefinicaoRelatorio> subMinimo(const TabelaLinhas &cdsQ6B, double w)
{
    const double wv = 45;
    const double x1 = w - 2 * wv - 1;
    const double x2 = w - wv;
    NivelSub grupo;
    grupo.campo = u"GRUPO"_s;
    grupo.cabecalho.altura = 6;
    grupo.cabecalho.elementos << Elemento::dado(u"GRUPO"_s, QRectF(0, 0.5, w, 4.5), kTitulo9,
                                                Alinhamento::Centro)
                              << Elemento::linha(QRectF(0, 5.5, w, 0), 0.75);
    grupo.rodape.altura = 5;
    grupo.rodape.elementos << Elemento::rotulo(u"Total25"_s, QRectF(2, 0.5, x1 - 4, 4.5), u"TOTAL (25%)"_s,
                                               kTitulo9);
    Banda det;
    det.altura = 8.5;
    det.elementos << Elemento::dado(u"COLUNA1"_s, QRectF(x1, 0, wv, 4), kCorpoNegrito, Alinhamento::Direita)
                  << Elemento::dado(u"COLUNA2"_s, QRectF(x2, 0, wv, 4), kCorpoNegrito, Alinhamento::Direita)
                  << Elemento::dado(u"VALOR1"_s, QRectF(x1, 4, wv, 4), kCorpo, Alinhamento::Direita, kMoeda)
                  << Elemento::dado(u"VALOR2"_s, QRectF(x2, 4, wv, 4), kCorpo, Alinhamento::Direita, kMoeda);
    return SubRelatorioAgrupado(cdsQ6B, {grupo}, det);
}

} // namespace

DefinicaoRelatorio LayoutQuadro6(const TabelaLinhas &cdsQ6A, const TabelaLinhas &cdsQ6B,
                                 const TabelaLinhas &cdsQ6C, const MolduraQuadro &moldura)
{
    DefinicaoRelatorio d;
    d.tabela = &cdsQ6C;
    Cabecalhos c;
    c.anexo = u"Anexo VI"_s;
    c.titulo = u"Aplicação dos Recursos Próprios em Ensino"_s;
    c.rotuloVersao =
        u"Aplicação dos Recursos Próprios em Ensino  -  (Layout de acordo com Quadro 6 - AUDESP)"_s;
    d.paisagem = c.paisagem;
    const double W = d.larguraUtil();
    const ColunasDespesa col(W);
    const double meia = W / 2 - 3;

    Grupo quadro;
    quadro.campo = u"QUADRO"_s;
    quadro.cabecalho.elementos << ElementoSub(u"SubQ6A"_s, 0, 1, meia, subReceitas(cdsQ6A, meia))
                               << ElementoSub(u"SubQ6B"_s, W - meia, 1, meia, subMinimo(cdsQ6B, meia));
    AdicionaBlocoDespesas(quadro.cabecalho, 3, W, u"DESPESAS PRÓPRIAS EM EDUCAÇÃO"_s, true);
    RepeteBlocoDespesas(quadro, W, u"DESPESAS PRÓPRIAS EM EDUCAÇÃO"_s);
    d.grupos << quadro;

    // Each group opens with its caption and, on the next line, its totals (computed ahead); the
    // percentage totals are sums of the rows' percentages.
    Grupo grupo;
    grupo.campo = u"GRUPO"_s;
    grupo.manterJunto = true;
    Banda &gh = grupo.cabecalho;
    gh.altura = 10;
    gh.elementos << Elemento::linha(QRectF(0, 0.5, W, 0), 0.75)
                 << Elemento::dado(u"GRUPO"_s, QRectF(0, 1, W, 4.5), kTitulo9, Alinhamento::Centro)
                 << Elemento::rotulo(u"TotalGrupo"_s, QRectF(2, 5.5, col.larguraTitulo - 4, 4), u"TOTAL"_s,
                                     kCorpoNegrito);
    for (int i = 0; i < col.campos.size(); ++i)
        gh.elementos << Elemento::total(col.campos[i], QRectF(col.x[i], 5.5, col.largura(i), 4),
                                        col.formato(i), kCorpoNegrito);
    gh.antesDeImprimir = [](Banda &b, const ContextoBanda &ctx) {
        b.visivel = ctx.texto(u"GRUPO"_s).trimmed() != u"RETIDO"_s;
        escondeDotacao(b, ctx);
    };
    grupo.rodape.visivel = false;
    d.grupos << grupo;

    Grupo subgrupo;
    subgrupo.campo = u"SUBGRUPO"_s;
    Banda &sh = subgrupo.cabecalho;
    sh.altura = 4.5;
    sh.elementos << Elemento::dado(u"SUBGRUPO"_s, QRectF(2, 0.25, col.larguraTitulo - 4, 4), kCorpoNegrito);
    for (int i = 0; i < col.campos.size(); ++i)
        sh.elementos << Elemento::total(col.campos[i], QRectF(col.x[i], 0.25, col.largura(i), 4),
                                        col.formato(i), kCorpoNegrito);
    // Totals and net expenses are single rows: a subgroup line would only repeat them.
    sh.antesDeImprimir = [](Banda &b, const ContextoBanda &ctx) {
        const QString grupo = ctx.texto(u"GRUPO"_s).trimmed();
        b.visivel = grupo != u"DESPESAS LÍQUIDAS"_s && grupo != u"DESPESAS TOTAIS"_s &&
                    !ctx.texto(u"SUBGRUPO"_s).trimmed().isEmpty();
        escondeDotacao(b, ctx);
    };
    d.grupos << subgrupo;

    Banda &det = d.detalhe;
    det.altura = 4.5;
    det.elementos << Elemento::dado(u"TITULO"_s, QRectF(4, 0, col.larguraTitulo - 6, 4), kCorpo);
    for (int i = 0; i < col.campos.size(); ++i)
        det.elementos << Elemento::dado(col.campos[i], QRectF(col.x[i], 0, col.largura(i), 4), kCorpo,
                                        Alinhamento::Direita, col.formato(i));
    det.elementos << Elemento::linha(QRectF(0, 4.2, W, 0), 0.25);
    // The FUNDEB retained and not returned is one amount, already shown by its subgroup's line.
    det.antesDeImprimir = [](Banda &b, const ContextoBanda &ctx) {
        b.visivel = ctx.texto(u"SUBGRUPO"_s).trimmed() != kRetidoNaoAplicado;
        escondeDotacao(b, ctx);
    };

    aplicaMoldura(d, moldura, c);
    return d;
}

} // namespace lumedra::reports
