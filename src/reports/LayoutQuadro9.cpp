// Quadro 9, the summary of the minimum applications in education: the revenues and minimum amounts
// in two halves side by side (rows up to SEQ 21 left, the rest right), then the net expenses by kind
// of resource with their percentages.

#include "LayoutQuadros.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace lumedra::reports {

using dataset::TabelaLinhas;

namespace {

const Fonte kCorpo{u"Roman 20cpi"_s, 8, false, false};
const Fonte kNegrito9{u"Roman 20cpi"_s, 9, true, false};
const double kAlturaTituloMetade = 9;

// One half of the revenue summary: a sub-report over `tabela` grouped on GRUPO. Sub-reports stack
// their detail rows only, so the group's header (GRUPO with the head "Valor") and its closing rule
// are part of the detail band, shown on the first and last row of each GRUPO.
std::shared_ptr<DefinicaoRelatorio> metade(const TabelaLinhas &tabela, double largura, bool comTitulo)
{
    auto s = std::make_shared<DefinicaoRelatorio>();
    s->tabela = &tabela;
    // Both halves open with a title band of one height, so their rows start level; only the left
    // one carries the caption.
    s->titulo.altura = kAlturaTituloMetade;
    if (comTitulo)
        s->titulo.elementos << Elemento::linha(QRectF(0, 1, largura, 0), 0.75)
                            << Elemento::rotulo(u"TituloReceitas"_s, QRectF(0, 2, largura, 6),
                                                u"Receitas e Aplicações Mínimas"_s,
                                                Fonte{u"Roman 20cpi"_s, 11, true, false},
                                                Alinhamento::Centro);

    const double wValor = 32;
    const double xValor = largura - wValor;
    Banda &det = s->detalhe;
    Elemento grupo = Elemento::dado(u"GRUPO"_s, QRectF(), kNegrito9);
    grupo.nome = u"CabecalhoGRUPO"_s;
    det.elementos << grupo
                  << Elemento::rotulo(u"CabecalhoValor"_s, QRectF(), u"Valor"_s, kNegrito9,
                                      Alinhamento::Direita)
                  << Elemento::dado(u"TITULO"_s, QRectF(), kCorpo)
                  << Elemento::dado(u"VALOR"_s, QRectF(), kCorpo, Alinhamento::Direita);
    Elemento regua = Elemento::linha(QRectF(), 0.5);
    regua.nome = u"RodapeGRUPO"_s;
    det.elementos << regua;
    det.antesDeImprimir = [largura, xValor, wValor](Banda &b, const ContextoBanda &ctx) {
        const QString g = ctx.texto(u"GRUPO"_s);
        const int n = ctx.tabela ? ctx.tabela->quantidade() : 0;
        const auto grupoEm = [&](int i) {
            const QVariant v = ctx.tabela->valorEm(i, u"GRUPO"_s);
            return v.isNull() ? QString() : v.toString();
        };
        const bool abre = ctx.linha <= 0 || grupoEm(ctx.linha - 1) != g;
        const bool fecha = ctx.linha + 1 >= n || grupoEm(ctx.linha + 1) != g;
        double y = 0;
        Elemento *cab = b.elemento(u"CabecalhoGRUPO"_s);
        Elemento *valor = b.elemento(u"CabecalhoValor"_s);
        cab->visivel = valor->visivel = abre;
        if (abre) {
            cab->area = QRectF(0, 1, xValor - 2, 4.5);
            valor->area = QRectF(xValor, 1, wValor, 4.5);
            y = 5.5;
        }
        b.elemento(u"TITULO"_s)->area = QRectF(2, y, xValor - 4, 4);
        b.elemento(u"VALOR"_s)->area = QRectF(xValor, y, wValor, 4);
        y += 4;
        Elemento *regua = b.elemento(u"RodapeGRUPO"_s);
        regua->visivel = fecha;
        if (fecha) {
            regua->area = QRectF(0, y + 0.5, largura, 0);
            y += 1.5;
        }
        b.altura = y;
    };
    return s;
}

Elemento subRelatorio(const QString &nome, const QRectF &area, std::shared_ptr<DefinicaoRelatorio> sub)
{
    Elemento e;
    e.tipo = Elemento::Tipo::SubRelatorio;
    e.nome = nome;
    e.area = area;
    e.sub = std::move(sub);
    return e;
}

} // namespace

DefinicaoRelatorio LayoutQuadro9(const TabelaLinhas &cdsQ9A1, const TabelaLinhas &cdsQ9A2,
                                 const TabelaLinhas &cdsQ9B, const MolduraQuadro &moldura)
{
    DefinicaoRelatorio d;
    d.tabela = &cdsQ9B;
    Cabecalhos c;
    c.anexo = u"Anexo IX"_s;
    c.titulo = u"Quadro Resumo da Aplicação Em Educação"_s;
    c.rotuloVersao =
        u"Quadro Resumo da Aplicação Em Educação Receitas e Aplicações Mínimas  -  (Layout de acordo com "
        u"Quadro 9 - AUDESP) "_s;
    aplicaMoldura(d, moldura, c);
    const double W = d.larguraUtil();

    // The revenue summary heads the expense part: both halves in the header of the QUADRO group,
    // which grows to the taller of the two.
    const double meio = 6;
    const double wMetade = (W - meio) / 2;
    Grupo quadro;
    quadro.campo = u"QUADRO"_s;
    quadro.cabecalho.altura = 2;
    quadro.cabecalho.elementos << subRelatorio(u"SubQ9A1"_s, QRectF(0, 0, wMetade, 0),
                                               metade(cdsQ9A1, wMetade, true))
                               << subRelatorio(u"SubQ9A2"_s, QRectF(wMetade + meio, 0, wMetade, 0),
                                               metade(cdsQ9A2, wMetade, false));
    quadro.rodape.visivel = false;
    d.grupos << quadro;

    // Expenses by kind of resource: amounts and their percentages for the committed, settled and
    // paid stages.
    const double wValor = 30;
    const double wPer = 20;
    struct Coluna
    {
        QString campo;
        QString cabecalho;
        QString formato;
        double largura;
    };
    const QList<Coluna> colunas{{u"EMPENHADO"_s, u"Empenhado"_s, u"#,0.00;-#,0.00"_s, wValor},
                                {u"EMPENHADO_PER"_s, u"%"_s, u"0.00 %"_s, wPer},
                                {u"LIQUIDADO"_s, u"Liquidado"_s, u"#,0.00;-#,0.00"_s, wValor},
                                {u"LIQUIDADO_PER"_s, u"%"_s, u"0.00 %"_s, wPer},
                                {u"PAGO"_s, u"Pago"_s, u"#,0.00;-#,0.00"_s, wValor},
                                {u"PAGO_PER"_s, u"%"_s, u"0.00 %"_s, wPer}};
    double xValores = W;
    for (const Coluna &col : colunas)
        xValores -= col.largura;

    Grupo grupo;
    grupo.campo = u"GRUPO"_s;
    Banda &h = grupo.cabecalho;
    h.altura = 6.5;
    h.elementos << Elemento::dado(u"GRUPO"_s, QRectF(0, 1.5, xValores - 2, 4.5), kNegrito9);
    double x = xValores;
    int i = 0;
    for (const Coluna &col : colunas) {
        h.elementos << Elemento::rotulo(u"Coluna%1"_s.arg(++i), QRectF(x, 1.5, col.largura, 4.5),
                                        col.cabecalho, kNegrito9, Alinhamento::Direita);
        x += col.largura;
    }
    grupo.rodape.altura = 1.5;
    grupo.rodape.elementos << Elemento::linha(QRectF(0, 0.5, W, 0), 0.5);
    // A group that goes on over a page names itself and its column heads again there.
    grupo.repeteLegenda = true;
    grupo.cabecalho.elemento(u"GRUPO"_s)->sufixoContinuacao = u" (continuação)"_s;
    d.grupos << grupo;

    // Each line of expenses stays on one page with whatever belongs to it.
    Grupo titulo;
    titulo.campo = u"TITULO"_s;
    titulo.manterJunto = true;
    titulo.cabecalho.visivel = false;
    titulo.rodape.visivel = false;
    d.grupos << titulo;

    Banda &det = d.detalhe;
    det.altura = 4;
    Elemento t = Elemento::dado(u"TITULO"_s, QRectF(2, 0, xValores - 4, 4), kCorpo);
    t.estica = true;
    det.elementos << t;
    x = xValores;
    for (const Coluna &col : colunas) {
        det.elementos << Elemento::dado(col.campo, QRectF(x, 0, col.largura, 4), kCorpo, Alinhamento::Direita,
                                        col.formato);
        x += col.largura;
    }
    return d;
}

} // namespace lumedra::reports
