// Quadro 5.1, the FUNDEF/FUNDEB balances of earlier years: what there was to apply (cdsQ51A), what
// was spent with it by group (cdsQ51B) and, in the summary, the balance still pending (cdsQ51C).

#include "LayoutAplicacoes.h"

using namespace Qt::StringLiterals;

namespace lumedra::reports {

using dataset::TabelaLinhas;
using namespace aplicacoes;

namespace {

// A list of captions with one bold amount each, in the value column of the expense part.
std::shared_ptr<DefinicaoRelatorio> subValores(const TabelaLinhas &tabela, double W)
{
    const ColunasDespesa col(W);
    auto sub = std::make_shared<DefinicaoRelatorio>();
    sub->tabela = &tabela;
    sub->detalhe.altura = 4.5;
    sub->detalhe.elementos << Elemento::dado(u"TITULO"_s, QRectF(2, 0.25, col.x[0] - 4, 4), kCorpoNegrito)
                           << Elemento::dado(u"VALOR"_s, QRectF(col.x[0], 0.25, col.larguraValor, 4),
                                             kCorpoNegrito, Alinhamento::Direita, kMoeda);
    return sub;
}

} // namespace

DefinicaoRelatorio LayoutQuadro51(const TabelaLinhas &cdsQ51A, const TabelaLinhas &cdsQ51B,
                                  const TabelaLinhas &cdsQ51C, const MolduraQuadro &moldura)
{
    DefinicaoRelatorio d;
    d.tabela = &cdsQ51B;
    Cabecalhos c;
    c.anexo = u"Anexo V.1"_s;
    c.titulo = u"Aplicações com Recursos do FUNDEF"_s;
    c.subtitulo = u"Saldo de Exercícios Anteriores"_s;
    c.fonteSubtitulo = Fonte{u"Roman 20cpi"_s, 11, false, false};
    c.rotuloVersao =
        u"Aplicação com Recursos do FUNDEF - Saldo de Exercícios Anteriores  -  (Layout de acordo "
        u"com Quadro 5.1 - AUDESP)"_s;
    d.paisagem = c.paisagem;
    const double W = d.larguraUtil();
    const ColunasDespesa col(W);

    // The revenues not yet applied, across the page, then the expense heads under them.
    auto receitas = subValores(cdsQ51A, W);
    receitas->titulo.altura = 6.5;
    receitas->titulo.elementos << Elemento::linha(QRectF(0, 0.5, W, 0), 0.75)
                               << Elemento::rotulo(u"TituloReceitas"_s, QRectF(0, 1, W, 5),
                                                   u"RECEITAS DE EXERCÍCIOS ANTERIORES NÃO APLICADAS"_s,
                                                   kTitulo9, Alinhamento::Centro);
    Grupo quadro;
    quadro.campo = u"QUADRO"_s;
    quadro.cabecalho.elementos << ElementoSub(u"SubQ51A"_s, 0, 0, W, receitas);
    AdicionaBlocoDespesas(quadro.cabecalho, 2, W, u"DESPESAS COM RECURSOS DO FUNDEF"_s, true);
    RepeteBlocoDespesas(quadro, W, u"DESPESAS COM RECURSOS DO FUNDEF"_s);
    d.grupos << quadro;

    d.grupos << GrupoTituloDespesas(W);

    // Printed for every subgroup, a blank one included: an empty centred line over the rule.
    d.grupos << SubgrupoDespesas(W);

    Banda &det = d.detalhe;
    det.altura = 4;
    det.elementos << Elemento::dado(u"TITULO"_s, QRectF(0, 0, col.larguraTitulo, 4), kCorpo,
                                    Alinhamento::Centro);
    for (int i = 0; i < col.campos.size(); ++i)
        det.elementos << Elemento::dado(col.campos[i], QRectF(col.x[i], 0, col.largura(i), 4), kCorpo,
                                        Alinhamento::Direita, col.formato(i));

    // Summary: the pending balance opened by two rules, then the signatures.
    auto saldo = subValores(cdsQ51C, W);
    saldo->titulo.altura = 2.5;
    saldo->titulo.elementos << Elemento::linha(QRectF(0, 0.5, W, 0), 0.75)
                            << Elemento::linha(QRectF(0, 1.5, W, 0), 0.75);
    d.resumo.elementos << ElementoSub(u"SubQ51C"_s, 0, 1, W, saldo);
    d.resumo.altura = 1;
    aplicaMoldura(d, moldura, c);
    return d;
}

} // namespace lumedra::reports
