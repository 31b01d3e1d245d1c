// Pieces shared by the layouts of Quadros 5, 5.1 and 6.

#include "LayoutAplicacoes.h"

using namespace Qt::StringLiterals;

namespace lumedra::reports::aplicacoes {

using dataset::TabelaLinhas;

// The title column takes whatever the four value/percentage pairs of 30 + 16 mm leave. For W = 277
// that is 277 − 184 = 93 mm.
ColunasDespesa::ColunasDespesa(double W)
    : larguraTitulo(W - 4 * (30 + 16)), campos{u"DOTACAO"_s,       u"DOTACAO_PER"_s, u"EMPENHADO"_s,
                                               u"EMPENHADO_PER"_s, u"LIQUIDADO"_s,   u"LIQUIDADO_PER"_s,
                                               u"PAGO"_s,          u"PAGO_PER"_s}
{
    // x holds each field's left edge, laid out from the title column's right edge. For W = 277 the
    // edges are 93, 123, 139, 169, 185, 215, 231 and 261.
    double pos = larguraTitulo;
    for (int i = 0; i < campos.size(); ++i) {
        x << pos;
        pos += largura(i);
    }
}

// Elements sit at fixed offsets below y: rules at y, y+5.5 and y+17.5, the title at y+0.5, and
// head lines at y+6, y+9.5 and y+13. The block therefore takes 18 mm.
double AdicionaBlocoDespesas(Banda &b, double y, double W, const QString &titulo, bool segue)
{
    const ColunasDespesa c(W);
    QList<Elemento> itens;
    itens << Elemento::linha(QRectF(0, y, W, 0), 0.75);
    itens << Elemento::rotulo(u"TituloDespesas"_s, QRectF(0, y + 0.5, W, 5), titulo, kTitulo9,
                              Alinhamento::Centro);
    itens << Elemento::linha(QRectF(0, y + 5.5, W, 0), 0.75);
    const QStringList l1{u"Dotação Atualizada"_s, u"Despesa Empenhada"_s, u"Despesa Liquidada"_s,
                         u"Despesa Paga"_s};
    const QStringList l2{u"(para o Exercício)"_s, u"(até o Período)"_s, u"(até o Período)"_s,
                         u"(até o Período)"_s};
    for (int i = 0; i < 4; ++i) {
        // Head i spans value column 2i and percentage column 2i+1, so its two caption lines centre
        // over the pair.
        const double x = c.x[2 * i];
        const double w = c.larguraValor + c.larguraPercentual;
        itens << Elemento::rotulo(u"Cabeca%1a"_s.arg(i + 1), QRectF(x, y + 6, w, 4), l1[i], kCorpoNegrito,
                                  Alinhamento::Centro);
        itens << Elemento::rotulo(u"Cabeca%1b"_s.arg(i + 1), QRectF(x, y + 9.5, w, 4), l2[i], kCorpoNegrito,
                                  Alinhamento::Centro);
        itens << Elemento::rotulo(u"Cabeca%1Valor"_s.arg(i + 1), QRectF(x, y + 13, c.larguraValor, 4),
                                  u"Valor"_s, kCorpoNegrito, Alinhamento::Centro);
        itens << Elemento::rotulo(u"Cabeca%1Per"_s.arg(i + 1),
                                  QRectF(c.x[2 * i + 1], y + 13, c.larguraPercentual, 4), u"%"_s,
                                  kCorpoNegrito, Alinhamento::Centro);
    }
    itens << Elemento::linha(QRectF(0, y + 17.5, W, 0), 0.75);
    // segue is set on every element, rules included, so the whole block moves as one.
    for (Elemento &e : itens) {
        e.segueConteudo = segue;
        b.elementos << e;
    }
    // The band only grows here: a band already taller than the block keeps its height.
    b.altura = qMax(b.altura, y + 18);
    return y + 18;
}

void RepeteBlocoDespesas(Grupo &quadro, double W, const QString &titulo)
{
    Banda bloco;
    // Here the block is placed at the top of its own band with segue off, because this band holds
    // nothing above it.
    AdicionaBlocoDespesas(bloco, 0, W, titulo, false);
    // TituloDespesas is the name AdicionaBlocoDespesas gives the title, and the suffix is appended
    // to it on continuation pages.
    bloco.elemento(u"TituloDespesas"_s)->sufixoContinuacao = u" (continuação)"_s;
    quadro.repeteCabecalho = true;
    quadro.cabecalhoContinuacao = bloco;
}

namespace {

struct PartesSub
{
    QList<NivelSub> niveis;
    Banda detalhe;
};

} // namespace

std::shared_ptr<DefinicaoRelatorio> SubRelatorioAgrupado(const TabelaLinhas &tabela,
                                                         const QList<NivelSub> &niveis, const Banda &detalhe)
{
    auto sub = std::make_shared<DefinicaoRelatorio>();
    sub->tabela = &tabela;
    // The levels and detail are kept in one shared const object that the handler captures. Every
    // row therefore rebuilds its band from the same stored parts.
    const auto partes = std::make_shared<const PartesSub>(PartesSub{niveis, detalhe});
    // Each row's band is rebuilt from the parts: the headers of the groups that start at the row,
    // the row itself, the footers of the groups that end with it (innermost first).
    sub->detalhe.antesDeImprimir = [partes](Banda &b, const ContextoBanda &ctx) {
        const TabelaLinhas *t = ctx.tabela;
        const int i = ctx.linha;
        // Without a table n is 0, so no neighbouring row ever counts as being in the same group.
        const int n = t ? t->quantidade() : 0;
        const QList<NivelSub> &nv = partes->niveis;
        // Rows a and c are in one group of `nivel` when they agree on its field and the outer ones.
        auto mesmoGrupo = [&](int a, int c, int nivel) {
            // Indices outside the table end a group: row −1 comes before the first row, and row n
            // comes after the last.
            if (a < 0 || a >= n)
                return false;
            // Comparing the outer levels too means a new outer group always reopens the inner
            // ones. For example, with GRUPO values A, B and SUBGRUPO values X, X, the second row
            // still starts a new subgroup.
            for (int g = 0; g <= nivel; ++g)
                if (t->valorEm(a, nv[g].campo) != t->valorEm(c, nv[g].campo))
                    return false;
            return true;
        };
        QList<Elemento> elementos;
        double y = 0;
        // Each part arrives by value, so its handler can hide elements or change the height
        // without altering the stored parts. The elements are shifted down by the height stacked
        // so far.
        auto acrescenta = [&](Banda parte, int inicio, int fim) {
            if (parte.antesDeImprimir)
                parte.antesDeImprimir(parte, ctx);
            if (!parte.visivel)
                return;
            for (Elemento e : std::as_const(parte.elementos)) {
                if (e.tipo == Elemento::Tipo::Total) {
                    // The group's own sum: the layer would sum the whole sub-report.
                    dataset::Quantia soma;
                    // [inicio, fim) are the rows that are summed. For a group made of rows 2 to 4,
                    // inicio is 2 and fim is 5.
                    for (int k = inicio; k < fim; ++k)
                        soma += dataset::Quantia::de(t->valorEm(k, e.campo).toDouble());
                    e.tipo = Elemento::Tipo::Rotulo;
                    e.formato = e.formato.isEmpty() ? kMoeda : e.formato;
                    e.texto = dataset::FormataNumero(e.formato, soma);
                    // Still a figure: the preview opens the group's rows from it.
                    e.valor = soma.real();
                    // celula records the table and row range behind the figure. It is left unset
                    // for an unnamed table or an empty range.
                    if (!t->nome().isEmpty() && fim > inicio)
                        e.celula = {t->nome(), inicio, e.campo, fim};
                }
                e.area.translate(0, y);
                elementos << e;
            }
            y += parte.altura;
        };
        // With a negative row index no header or footer is composed, only the detail part.
        if (i >= 0) {
            // Headers go outermost first. A level opens when the previous row is outside its
            // group, and fim scans forward so a header total covers the whole group.
            for (int g = 0; g < nv.size(); ++g) {
                if (mesmoGrupo(i - 1, i, g))
                    continue;
                int fim = i + 1;
                while (mesmoGrupo(fim, i, g))
                    ++fim;
                acrescenta(nv[g].cabecalho, i, fim);
            }
        }
        // Totals placed in the detail part sum the whole table, over rows 0 to n.
        acrescenta(partes->detalhe, 0, n);
        if (i >= 0) {
            // Footers go innermost first. A level closes when the next row leaves its group, and
            // inicio scans back to the group's first row.
            for (int g = int(nv.size()) - 1; g >= 0; --g) {
                if (mesmoGrupo(i + 1, i, g))
                    continue;
                int inicio = i;
                while (mesmoGrupo(inicio - 1, i, g))
                    --inicio;
                acrescenta(nv[g].rodape, inicio, i + 1);
            }
        }
        b.elementos = elementos;
        // The height is the sum of the visible parts only. A hidden header or footer therefore
        // adds no space to the row.
        b.altura = y;
    };
    return sub;
}

Elemento ElementoSub(const QString &nome, double x, double y, double w,
                     std::shared_ptr<DefinicaoRelatorio> sub)
{
    Elemento e;
    e.tipo = Elemento::Tipo::SubRelatorio;
    e.nome = nome;
    e.area = QRectF(x, y, w, 0);
    e.sub = std::move(sub);
    return e;
}

Grupo GrupoTituloDespesas(double W)
{
    Grupo grupo;
    grupo.campo = u"GRUPO"_s;
    grupo.manterJunto = true;
    grupo.cabecalho.altura = 6;
    grupo.cabecalho.elementos << Elemento::linha(QRectF(0, 0.5, W, 0), 0.75)
                              << Elemento::dado(u"GRUPO"_s, QRectF(0, 1, W, 4.5), kTitulo9,
                                                Alinhamento::Centro);
    return grupo;
}

Grupo SubgrupoDespesas(double W)
{
    Grupo subgrupo;
    subgrupo.campo = u"SUBGRUPO"_s;
    subgrupo.cabecalho.altura = 6;
    subgrupo.cabecalho.elementos << Elemento::dado(u"SUBGRUPO"_s, QRectF(0, 0.5, W, 4.5), kTitulo9,
                                                   Alinhamento::Centro)
                                 << Elemento::linha(QRectF(0, 5.5, W, 0), 0.5);
    return subgrupo;
}

Banda CabecalhoReceitas(double w, const QStringList &nomes)
{
    // The value columns are 32 mm wide and end at the band's right edge, with 1 mm between them.
    // For w = 135, x1 = 70 and x2 = 103.
    const double wv = 32;
    const double x1 = w - 2 * wv - 1;
    const double x2 = w - wv;
    Banda h;
    h.altura = 14;
    h.elementos << Elemento::dado(u"GRUPO"_s, QRectF(0, 0.5, w, 4.5), kTitulo9, Alinhamento::Centro)
                << Elemento::linha(QRectF(0, 5.5, w, 0), 0.75)
                << Elemento::rotulo(nomes.value(0), QRectF(x1, 6, wv, 4), u"Previsão Atualizada"_s,
                                    kCorpoNegrito, Alinhamento::Direita)
                << Elemento::rotulo(nomes.value(1), QRectF(x2, 6, wv, 4), u"Arrecadação"_s, kCorpoNegrito,
                                    Alinhamento::Direita)
                << Elemento::rotulo(nomes.value(2), QRectF(x2, 9.5, wv, 4), u"até o Período"_s, kCorpoNegrito,
                                    Alinhamento::Direita);
    // linha() takes no name, so the name is set afterwards; this lets handlers hide the rule
    // together with the heads.
    Elemento linha = Elemento::linha(QRectF(0, 13.5, w, 0), 0.5);
    linha.nome = nomes.value(3);
    h.elementos << linha;
    return h;
}

} // namespace lumedra::reports::aplicacoes
