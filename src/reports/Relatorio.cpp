// Layout of a banded report into pages.

#include "Relatorio.h"

#include "Fontes.h"
#include "Planilha.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace lumedra::reports {

using dataset::TabelaLinhas;

QVariant ContextoBanda::valor(const QString &campo) const
{
    if (!tabela || linha < 0 || linha >= tabela->quantidade())
        return {};
    return tabela->valorEm(linha, campo);
}

QString ContextoBanda::texto(const QString &campo) const
{
    const QVariant v = valor(campo);
    return v.isNull() ? QString() : v.toString();
}

Elemento Elemento::rotulo(const QString &nome, const QRectF &area, const QString &texto, const Fonte &fonte,
                          Alinhamento al)
{
    Elemento e;
    e.tipo = Tipo::Rotulo;
    e.nome = nome;
    e.area = area;
    e.texto = texto;
    e.fonte = fonte;
    e.alinhamento = al;
    return e;
}

Elemento Elemento::dado(const QString &campo, const QRectF &area, const Fonte &fonte, Alinhamento al,
                        const QString &formato)
{
    Elemento e;
    e.tipo = Tipo::Campo;
    e.nome = campo;
    e.campo = campo;
    e.area = area;
    e.fonte = fonte;
    e.alinhamento = al;
    e.formato = formato;
    return e;
}

Elemento Elemento::total(const QString &campo, const QRectF &area, const QString &formato, const Fonte &fonte)
{
    Elemento e = dado(campo, area, fonte, Alinhamento::Direita, formato);
    e.tipo = Tipo::Total;
    e.nome = QStringLiteral("TOTAL_") + campo;
    return e;
}

Elemento Elemento::linha(const QRectF &area, double espessura)
{
    Elemento e;
    e.tipo = Tipo::Linha;
    e.area = area;
    e.espessura = espessura;
    return e;
}

Elemento Elemento::caixa(const QRectF &area, const QColor &preenchimento, double borda)
{
    Elemento e;
    e.tipo = Tipo::Caixa;
    e.area = area;
    e.preenchimento = preenchimento;
    e.espessura = borda;
    return e;
}

Elemento *Banda::elemento(const QString &nome)
{
    for (Elemento &e : elementos)
        if (e.nome == nome)
            return &e;
    return nullptr;
}

void Banda::mostraRegiao(const QString &regiao, bool mostra)
{
    for (Elemento &e : elementos)
        if (e.regiao == regiao)
            e.visivel = mostra;
}

GeracaoCancelada::GeracaoCancelada() : Erro(QStringLiteral("Geração do relatório cancelada.")) {}

namespace {

const QString kPagina = QStringLiteral("{pagina}");
const QString kPaginas = QStringLiteral("{paginas}");

// Rows a total sums over: [inicio, fim) of the visible rows.
struct Escopo
{
    int inicio = 0;
    int fim = 0;
};

// A cell whose text is a figure the statement formatted itself: an amount ("1.234,56") or a
// percentage ("37,97 %").
bool FiguraEmTexto(const QVariant &v)
{
    if (v.isNull() || v.metaType().id() != QMetaType::QString)
        return false;
    static const QRegularExpression forma(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}( ?%)?$"));
    return forma.match(v.toString().trimmed()).hasMatch();
}

QString formata(const QVariant &v, const QString &formato)
{
    if (v.isNull())
        return {};
    if (!formato.isEmpty()) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            return dataset::FormataNumero(formato, d);
    }
    return v.toString();
}

void desloca(Pagina &p, const QPointF &d)
{
    for (TextoPagina &t : p.textos)
        t.area.translate(d);
    for (LinhaPagina &l : p.linhas)
        l.linha.translate(d);
    for (CaixaPagina &c : p.caixas)
        c.area.translate(d);
    for (ImagemPagina &i : p.imagens)
        i.area.translate(d);
}

void junta(Pagina &destino, const Pagina &origem)
{
    destino.caixas += origem.caixas;
    destino.imagens += origem.imagens;
    destino.linhas += origem.linhas;
    destino.textos += origem.textos;
}

QRectF encaixaImagem(const QRectF &area, const QSize &tamanho)
{
    if (tamanho.isEmpty())
        return area;
    QSizeF s = QSizeF(tamanho).scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.left() + (area.width() - s.width()) / 2, area.top() + (area.height() - s.height()) / 2,
                  s.width(), s.height());
}

double topoItem(const LinhaPagina &l)
{
    return qMin(l.linha.y1(), l.linha.y2());
}

double fimItem(const LinhaPagina &l)
{
    return qMax(l.linha.y1(), l.linha.y2());
}

// Where a band's content can be cut: under an item, where no text, box, picture or vertical rule
// reaches across. Ascending, up to and including `ate`; `extras` are further places to try.
QList<double> cortesLivres(const Pagina &p, double ate, const QList<double> &extras = {})
{
    QList<QPair<double, double>> faixas; // top, bottom of each item
    for (const TextoPagina &t : p.textos)
        faixas.append({t.area.top(), t.area.bottom()});
    for (const CaixaPagina &c : p.caixas)
        faixas.append({c.area.top(), c.area.bottom()});
    for (const ImagemPagina &i : p.imagens)
        faixas.append({i.area.top(), i.area.bottom()});
    for (const LinhaPagina &l : p.linhas)
        faixas.append({topoItem(l), fimItem(l)});
    QList<double> candidatos = extras;
    for (const auto &[topo, fim] : std::as_const(faixas))
        candidatos.append(fim);
    QList<double> cortes;
    for (const double fim : std::as_const(candidatos)) {
        if (fim > ate + 1e-6 || fim <= 1e-6)
            continue;
        const bool livre = std::none_of(faixas.begin(), faixas.end(), [fim](const auto &f) {
            return f.first < fim - 1e-6 && f.second > fim + 1e-6;
        });
        if (livre)
            cortes.append(fim);
    }
    cortes.append(ate);
    std::sort(cortes.begin(), cortes.end());
    cortes.erase(std::unique(cortes.begin(), cortes.end(), [](double a, double b) { return b - a < 1e-6; }),
                 cortes.end());
    return cortes;
}

bool temFigura(const Pagina &p)
{
    return std::any_of(p.textos.begin(), p.textos.end(), [](const TextoPagina &t) {
        bool ok = t.valor.isValid();
        if (!ok)
            NumeroTextoBr(t.texto, &ok);
        return ok;
    });
}

// The items whose top lies in [de, ate), moved up by `de`.
Pagina recorta(const Pagina &p, double de, double ate)
{
    const auto dentro = [de, ate](double topo) {
        return topo >= de - 1e-6 && topo < ate - 1e-6;
    };
    Pagina r;
    for (const TextoPagina &t : p.textos)
        if (dentro(t.area.top()))
            r.textos.append(t);
    for (const CaixaPagina &c : p.caixas)
        if (dentro(c.area.top()))
            r.caixas.append(c);
    for (const ImagemPagina &i : p.imagens)
        if (dentro(i.area.top()))
            r.imagens.append(i);
    for (const LinhaPagina &l : p.linhas)
        if (dentro(topoItem(l)))
            r.linhas.append(l);
    desloca(r, QPointF(0, -de));
    return r;
}

// A sub-report stacked inside a band, in the band's coordinates: its top, the end of its title and
// the end of its rows and summary (a sub-report nested in that summary is a block of its own).
struct Bloco
{
    double topo = 0;
    double fimTitulo = 0;
    double fim = 0;
};

// A body part placed on the current page: where its items begin in the page's lists, its top, and
// the band that printed it.
struct Colocado
{
    qsizetype caixas = 0, imagens = 0, linhas = 0, textos = 0;
    double y = 0;
    Origem origem = Origem::Detalhe;
    int nivel = -1;
    int linha = -1;
    bool abreSub = false; // a part of the summary that opens with a sub-report (its own heading)
    bool total = false;   // a total of the lines above it (a group's footer, the summary's totals)
};

Colocado deBanda(Origem origem, int nivel = -1, int linha = -1)
{
    Colocado c;
    c.origem = origem;
    c.nivel = nivel;
    c.linha = linha;
    return c;
}

// The band that printed them, on the texts.
void marca(Pagina &p, const Colocado &origem)
{
    for (TextoPagina &t : p.textos) {
        t.origem = origem.origem;
        t.nivel = origem.nivel;
        t.linha = origem.linha;
    }
}

// Body parts taken off a page to go on the next one: the content at (0, 0), its height, its band.
struct Peca
{
    Pagina conteudo;
    double altura = 0;
    Colocado origem;
};

// Which group headers a new page prints again at its top.
enum class Repete
{
    Nada,
    Colunas, // the table's column headings (the summary goes on)
    Abertos  // the headers of the groups whose rows go on
};

// What a new page repeats above the parts taken along from `primeira` on: the open groups' headers
// above rows, nothing above a sub-report (it has its own heading), the column headings above the rest
// of the summary.
Repete repeteAoLevar(const Colocado &primeira)
{
    return primeira.origem != Origem::Resumo ? Repete::Abertos
           : primeira.abreSub                ? Repete::Nada
                                             : Repete::Colunas;
}

constexpr qsizetype kPendente = -2; // a group that has begun and placed nothing yet

class Diagramador
{
public:
    Diagramador(DefinicaoRelatorio &d, const OpcoesGeracao &op) : m_def(d), m_op(op) {}

    ModeloPaginas executa();

private:
    // The band's content laid out at (0, 0), and its height; inicioRegiao (when given) receives the
    // top of the first visible region item (the signatures), or -1; blocos the sub-reports in it.
    Pagina conteudo(Banda &b, const ContextoBanda &ctx, const TabelaLinhas *tabela, Escopo escopo,
                    double largura, double &altura, double *inicioRegiao = nullptr,
                    QList<Bloco> *blocos = nullptr);
    bool prepara(Banda &b, const ContextoBanda &ctx, Escopo escopo, Pagina &parte, double &altura);
    // A body band: handler, page break when it does not fit, then the band at the current position.
    void imprime(Banda &b, const ContextoBanda &ctx, Escopo escopo, const Colocado &origem);
    // A band of the page itself (header, footer, a header printed again): never breaks.
    void imprimeFixo(Banda &b, const ContextoBanda &ctx, Escopo escopo, const Colocado &origem);
    void coloca(Pagina &&conteudo, double y);
    // A body part at the current position; remembered so that a page break can take it along.
    void colocaNoCorpo(Pagina &&conteudo, double altura, Colocado origem);
    // The summary, split between its parts where it does not fit; the signature block never alone.
    void imprimeResumo(Banda &b, const ContextoBanda &ctx, Escopo escopo);
    // A report without rows: its notice and the signatures of its summary.
    void imprimeSemDados();
    // Where the parts to take along begin when the band of `altura` that follows them does not fit:
    // from `k` (the first part that goes in any case; m_colocados.size(): none), back over the
    // headings of row `linha`, and back to the start of a kept-together group that began on this
    // page when it fits on a fresh one with the band (abertos: the groups open now; otherwise the
    // last of each level).
    qsizetype inicioDoTransporte(qsizetype k, int linha, double altura, bool abertos) const;
    // The last part on the page that prints lines of figures, back over the totals that close them
    // and the parts without text; -1 when the page holds nothing else.
    qsizetype ultimasLinhas() const;
    // What a band that does not fit takes along to the next page (see inicioDoTransporte): a total
    // never opens a page alone, it takes its last lines with it.
    qsizetype inicioParaBanda(const Colocado &origem, double altura) const;
    // The body parts from `de` on, off the current page. The content comes back at (0, 0).
    QList<Peca> retira(qsizetype de);
    // A new page with the parts from `de` on taken along.
    void transporta(qsizetype de, Repete repete);
    QList<int> niveisRepetidos(Repete repete, qsizetype levadosDe) const;
    double alturaRepeticoes(int ateNivel) const;
    void novaPagina(Repete repete, qsizetype levadosDe = -1);
    void fechaPagina();
    ContextoBanda contexto(int linha) const;
    QVariant chave(int nivel, int linha) const;
    int fimDoGrupo(int nivel, int linha) const;

    DefinicaoRelatorio &m_def;
    const OpcoesGeracao &m_op;
    ModeloPaginas m_modelo;
    bool m_paginaAberta = false;
    double m_y = 0;
    double m_topoCorpo = 0;
    double m_limite = 0;
    bool m_corpoVazio = true;
    int m_contagemDetalhe = 0;
    int m_linhaAtual = -1;
    QList<Escopo> m_grupoAtual;
    QList<bool> m_grupoAtivo;
    // Per level: the part of m_colocados where its last group began on this page (-1: on an earlier
    // page or none yet; kPendente: begun, nothing placed yet).
    QList<qsizetype> m_inicioGrupo;
    bool m_noResumo = false; // after the last row: a new page still continues the table
    bool m_recolocando = false;
    QList<Colocado> m_colocados;
    // The band each rule of the current page came from: a rule right under another band's rule is
    // the same rule, kept once when the page closes.
    QList<int> m_bandaDaLinha;
    int m_bandas = 0;
    // Texts of captions that carry the page number or count: filled in by the second pass.
    QList<QPair<int, int>> m_numerados;
};

ContextoBanda Diagramador::contexto(int linha) const
{
    ContextoBanda c;
    c.relatorio = &m_def;
    c.tabela = m_def.tabela;
    c.linha = linha;
    c.linhaDetalhe = m_contagemDetalhe;
    c.pagina = int(m_modelo.paginas.size());
    return c;
}

QVariant Diagramador::chave(int nivel, int linha) const
{
    return m_def.tabela->valorEm(linha, m_def.grupos.at(nivel).campo);
}

int Diagramador::fimDoGrupo(int nivel, int linha) const
{
    const int n = m_def.tabela->quantidade();
    int j = linha + 1;
    for (; j < n; ++j) {
        bool igual = true;
        for (int g = 0; g <= nivel && igual; ++g)
            igual = chave(g, j) == chave(g, linha);
        if (!igual)
            break;
    }
    return j;
}

Pagina Diagramador::conteudo(Banda &b, const ContextoBanda &ctx, const TabelaLinhas *tabela, Escopo escopo,
                             double largura, double &altura, double *inicioRegiao, QList<Bloco> *blocos)
{
    if (inicioRegiao)
        *inicioRegiao = -1;
    Pagina p;
    altura = b.altura;
    if (b.sombreamento.isValid())
        p.caixas.append({QRectF(0, 0, largura, b.altura), b.sombreamento, 0});
    // Two rounds: the items in place first, then those that follow the content, moved down by what
    // the first round grew.
    QList<int> caixasEsticadas; // boxes that reach down to the band's final bottom
    double crescimento = 0;
    double fimDesenho = 0; // bottom of the items in place, as designed and as laid out
    double fimReal = 0;
    for (int rodada = 0; rodada < 2; ++rodada) {
        if (rodada == 1)
            crescimento = qMax(0.0, fimReal - fimDesenho);
        for (Elemento e : std::as_const(b.elementos)) {
            if (!e.visivel || e.segueConteudo != (rodada == 1))
                continue;
            // A header printed again names its group; its totals were given where the group began.
            if (ctx.continuacao && e.tipo == Elemento::Tipo::Total)
                continue;
            e.area.translate(0, crescimento);
            double fimItem = e.area.bottom();
            if (inicioRegiao && !e.regiao.isEmpty() && (*inicioRegiao < 0 || e.area.top() < *inicioRegiao))
                *inicioRegiao = e.area.top();
            switch (e.tipo) {
            case Elemento::Tipo::Rotulo:
            case Elemento::Tipo::Campo:
            case Elemento::Tipo::Total: {
                QString texto;
                QVariant numero;
                QString formato;
                CelulaTabela celula;
                if (e.tipo == Elemento::Tipo::Rotulo) {
                    texto = e.texto;
                    if (e.celula.valida() && e.valor.isValid()) {
                        numero = e.valor;
                        formato = e.formato;
                        celula = e.celula;
                    }
                } else if (e.tipo == Elemento::Tipo::Campo) {
                    const TabelaLinhas *fonte = e.tabela ? e.tabela : ctx.tabela;
                    const int linha = e.tabela ? 0 : ctx.linha;
                    const bool temLinha = fonte && linha >= 0 && linha < fonte->quantidade();
                    const QVariant v = temLinha ? fonte->valorEm(linha, e.campo) : QVariant();
                    texto = formata(v, e.formato);
                    bool ok = false;
                    const double d = v.isNull() || e.formato.isEmpty() ? 0 : v.toDouble(&ok);
                    if (ok) {
                        numero = d;
                        formato = e.formato;
                        celula = {fonte->nome(), linha, e.campo};
                    } else if (temLinha && FiguraEmTexto(v)) {
                        // A figure the statement holds already formatted (Quadros 8 and 9): the page
                        // prints its text, the preview still opens its composition.
                        celula = {fonte->nome(), linha, e.campo};
                    }
                } else if (tabela) {
                    // Exact cents: the workbook's cell holds the total the page prints.
                    dataset::Quantia soma;
                    for (int i = escopo.inicio; i < escopo.fim; ++i)
                        soma += dataset::Quantia::de(tabela->valorEm(i, e.campo).toDouble());
                    formato = e.formato.isEmpty() ? QStringLiteral("#,0.00;-#,0.00") : e.formato;
                    texto = dataset::FormataNumero(formato, soma);
                    numero = soma.real();
                    if (!tabela->nome().isEmpty() && escopo.fim > escopo.inicio)
                        celula = {tabela->nome(), escopo.inicio, e.campo, escopo.fim};
                }
                if (ctx.continuacao && !e.sufixoContinuacao.isEmpty())
                    texto += e.sufixoContinuacao;
                QRectF area = e.area;
                if (e.estica) {
                    // Wrapped texts are painted from their top: the first line goes down to the
                    // baseline a one-line text of the same box has, so a line keeps one baseline.
                    const double recuo = qMax(0.0, BaseNaCaixa(e.fonte, e.area.height(), false) -
                                                       BaseNaCaixa(e.fonte, e.area.height(), true));
                    area.setTop(e.area.top() + recuo);
                    area.setHeight(
                        qMax(e.area.height() - recuo, AlturaTextoQuebrado(e.fonte, texto, e.area.width())));
                    altura = qMax(altura, area.bottom());
                    fimItem = area.bottom();
                }
                TextoPagina t;
                t.nome = e.nome;
                t.area = area;
                t.texto = texto;
                t.fonte = e.fonte;
                t.alinhamento = e.alinhamento;
                t.quebraLinhas = e.estica;
                t.valor = numero;
                t.formato = formato;
                t.celula = celula;
                if (e.tipo == Elemento::Tipo::Rotulo && (texto.contains(kPagina) || texto.contains(kPaginas)))
                    t.nome = QStringLiteral("\x01") + t.nome; // marked for the second pass
                p.textos.append(t);
                break;
            }
            case Elemento::Tipo::Linha:
                p.linhas.append(
                    {QLineF(e.area.topLeft(), e.area.width() > 0 ? e.area.topRight() : e.area.bottomLeft()),
                     e.espessura});
                break;
            case Elemento::Tipo::Caixa:
                if (e.estica)
                    caixasEsticadas.append(int(p.caixas.size()));
                p.caixas.append({e.area, e.preenchimento, e.espessura});
                break;
            case Elemento::Tipo::Imagem:
                if (!e.imagem.isNull())
                    p.imagens.append({encaixaImagem(e.area, e.imagem.size()), e.imagem});
                break;
            case Elemento::Tipo::SubRelatorio: {
                if (!e.sub)
                    break;
                DefinicaoRelatorio &s = *e.sub;
                const TabelaLinhas *t = s.tabela;
                const int n = t ? t->quantidade() : 0;
                const QString nomeSub = e.nome.isEmpty() ? QStringLiteral("SubRelatorio") : e.nome;
                double y = e.area.top();
                int contagem = 0;
                double inicioInterno = -1; // top of the first sub-report nested in this one
                auto empilha = [&](Banda &banda, int linha, Origem origemSub) {
                    ContextoBanda c;
                    c.relatorio = &s;
                    c.tabela = t;
                    c.linha = linha;
                    c.linhaDetalhe = contagem;
                    c.pagina = ctx.pagina;
                    if (banda.antesDeImprimir)
                        banda.antesDeImprimir(banda, c);
                    if (!banda.visivel)
                        return;
                    double h = 0;
                    QList<Bloco> internos;
                    Pagina parte = conteudo(banda, c, t, Escopo{0, n}, e.area.width(), h, nullptr,
                                            blocos ? &internos : nullptr);
                    for (TextoPagina &x : parte.textos) {
                        if (x.subRelatorio.isEmpty()) {
                            x.subRelatorio = nomeSub;
                            x.origemSub = origemSub;
                        }
                    }
                    desloca(parte, QPointF(e.area.left(), y));
                    for (Bloco bloco : std::as_const(internos)) {
                        bloco.topo += y;
                        bloco.fimTitulo += y;
                        bloco.fim += y;
                        if (inicioInterno < 0 || bloco.topo < inicioInterno)
                            inicioInterno = bloco.topo;
                        blocos->append(bloco);
                    }
                    junta(p, parte);
                    y += h;
                };
                const double topo = y;
                empilha(s.titulo, n > 0 ? 0 : -1, Origem::Titulo);
                const double fimTitulo = y;
                for (int i = 0; i < n; ++i, ++contagem)
                    empilha(s.detalhe, i, Origem::Detalhe);
                empilha(s.resumo, n > 0 ? n - 1 : -1, Origem::Resumo);
                if (blocos)
                    blocos->append({topo, fimTitulo, inicioInterno >= 0 ? inicioInterno : y});
                altura = qMax(altura, y);
                fimItem = y;
                break;
            }
            }
            altura = qMax(altura, fimItem);
            if (rodada == 0) {
                fimDesenho = qMax(fimDesenho, e.area.bottom());
                fimReal = qMax(fimReal, fimItem);
            }
        }
    }
    // A band that grew keeps its shading (and its stretching boxes) over its whole height.
    if (b.sombreamento.isValid())
        p.caixas.first().area.setHeight(altura);
    for (int i : std::as_const(caixasEsticadas))
        p.caixas[i].area.setBottom(altura);
    return p;
}

void Diagramador::coloca(Pagina &&parte, double y)
{
    desloca(parte, QPointF(m_def.margens.left(), y));
    Pagina &destino = m_modelo.paginas.last();
    const int pagina = int(m_modelo.paginas.size()) - 1;
    for (TextoPagina &t : parte.textos) {
        if (t.nome.startsWith(QLatin1Char('\x01'))) {
            t.nome.remove(0, 1);
            m_numerados.append({pagina, int(destino.textos.size())});
        }
        destino.textos.append(t);
    }
    destino.caixas += parte.caixas;
    destino.imagens += parte.imagens;
    destino.linhas += parte.linhas;
    ++m_bandas;
    for (qsizetype i = 0; i < parte.linhas.size(); ++i)
        m_bandaDaLinha.append(m_bandas);
}

// The band laid out for the row, after its handler; false when the handler hides it.
bool Diagramador::prepara(Banda &b, const ContextoBanda &ctx, Escopo escopo, Pagina &parte, double &altura)
{
    if (b.antesDeImprimir)
        b.antesDeImprimir(b, ctx);
    if (!b.visivel)
        return false;
    parte = conteudo(b, ctx, m_def.tabela, escopo, m_def.larguraUtil(), altura);
    return true;
}

void Diagramador::imprimeFixo(Banda &b, const ContextoBanda &ctx, Escopo escopo, const Colocado &origem)
{
    Pagina parte;
    double altura = 0;
    if (!prepara(b, ctx, escopo, parte, altura))
        return;
    if (origem.origem != Origem::Pagina)
        marca(parte, origem);
    coloca(std::move(parte), m_y);
    m_y += altura;
}

void Diagramador::imprime(Banda &b, const ContextoBanda &ctx, Escopo escopo, const Colocado &origem)
{
    Pagina parte;
    double altura = 0;
    if (!prepara(b, ctx, escopo, parte, altura))
        return;
    if (m_y + altura > m_limite + 1e-6 && !m_corpoVazio) {
        transporta(inicioParaBanda(origem, altura), Repete::Abertos);
        // The page number changed: lay the band out again for its new page.
        ContextoBanda c = ctx;
        c.pagina = int(m_modelo.paginas.size());
        parte = conteudo(b, c, m_def.tabela, escopo, m_def.larguraUtil(), altura);
    }
    colocaNoCorpo(std::move(parte), altura, origem);
}

void Diagramador::colocaNoCorpo(Pagina &&parte, double altura, Colocado origem)
{
    const Pagina &p = m_modelo.paginas.last();
    origem.caixas = p.caixas.size();
    origem.imagens = p.imagens.size();
    origem.linhas = p.linhas.size();
    origem.textos = p.textos.size();
    origem.y = m_y;
    origem.total = !origem.abreSub &&
                   (origem.origem == Origem::RodapeGrupo || origem.origem == Origem::Resumo) &&
                   std::any_of(parte.textos.begin(), parte.textos.end(),
                               [](const TextoPagina &t) { return t.nome.startsWith(u"TOTAL_"); });
    marca(parte, origem);
    if (!m_recolocando) {
        for (qsizetype &inicio : m_inicioGrupo)
            if (inicio == kPendente)
                inicio = m_colocados.size();
    }
    m_colocados.append(origem);
    coloca(std::move(parte), m_y);
    m_y += altura;
    m_corpoVazio = false;
}

qsizetype Diagramador::inicioDoTransporte(qsizetype k, int linha, double altura, bool abertos) const
{
    // Back over the group headings printed for one row: they stay with what they head.
    const auto comCabecalhos = [this](qsizetype k, int linha) {
        while (k > 0 && m_colocados[k - 1].origem == Origem::CabecalhoGrupo &&
               m_colocados[k - 1].linha == linha)
            --k;
        return k;
    };
    const qsizetype inicial = k;
    k = comCabecalhos(k, linha);
    const bool noGrupo = k >= m_colocados.size() || m_colocados[k].origem != Origem::Resumo;
    for (int g = 0; noGrupo && g < m_def.grupos.size(); ++g) {
        if (!m_def.grupos[g].manterJunto || (abertos && !m_grupoAtivo[g]))
            continue;
        const qsizetype s = m_inicioGrupo[g];
        if (s < 0 || s >= k)
            continue;
        const qsizetype de = comCabecalhos(s, m_colocados[s].linha);
        // A group that opens the page gains nothing by moving; one taller than a page splits anyway.
        const double livre = m_limite - m_topoCorpo - alturaRepeticoes(g);
        if (de == 0 || m_y - m_colocados[de].y + altura > livre + 1e-6)
            continue;
        k = de;
        break;
    }
    // Never the whole page: rather the headings stay than the page goes empty.
    return k > 0 ? k : inicial;
}

qsizetype Diagramador::ultimasLinhas() const
{
    const Pagina &p = m_modelo.paginas.last();
    const auto textos = [&](qsizetype k) {
        return (k + 1 < m_colocados.size() ? m_colocados[k + 1].textos : p.textos.size()) -
               m_colocados[k].textos;
    };
    qsizetype k = m_colocados.size() - 1;
    while (k >= 0 && (textos(k) == 0 || m_colocados[k].total))
        --k;
    return k;
}

qsizetype Diagramador::inicioParaBanda(const Colocado &origem, double altura) const
{
    const bool total = origem.origem == Origem::RodapeGrupo || origem.origem == Origem::Resumo;
    const qsizetype k = total ? ultimasLinhas() : -1;
    if (k > 0)
        return inicioDoTransporte(k, m_colocados[k].linha, altura, true);
    return inicioDoTransporte(m_colocados.size(), origem.linha, altura, true);
}

double Diagramador::alturaRepeticoes(int ateNivel) const
{
    double h = 0;
    for (int g = 0; g < ateNivel; ++g) {
        const Grupo &grupo = m_def.grupos[g];
        if ((grupo.repeteCabecalho || grupo.repeteLegenda) && m_grupoAtual[g].fim > 0)
            h += grupo.cabecalhoContinuacao ? grupo.cabecalhoContinuacao->altura : grupo.cabecalho.altura;
    }
    return h;
}

QList<Peca> Diagramador::retira(qsizetype de)
{
    QList<Peca> r;
    if (de >= m_colocados.size())
        return r;
    Pagina &p = m_modelo.paginas.last();
    Colocado fim;
    fim.caixas = p.caixas.size();
    fim.imagens = p.imagens.size();
    fim.linhas = p.linhas.size();
    fim.textos = p.textos.size();
    fim.y = m_y;
    for (qsizetype k = de; k < m_colocados.size(); ++k) {
        const Colocado &c = m_colocados[k];
        const Colocado &seguinte = k + 1 < m_colocados.size() ? m_colocados[k + 1] : fim;
        Peca x;
        x.origem = c;
        x.altura = seguinte.y - c.y;
        x.conteudo.caixas = p.caixas.mid(c.caixas, seguinte.caixas - c.caixas);
        x.conteudo.imagens = p.imagens.mid(c.imagens, seguinte.imagens - c.imagens);
        x.conteudo.linhas = p.linhas.mid(c.linhas, seguinte.linhas - c.linhas);
        x.conteudo.textos = p.textos.mid(c.textos, seguinte.textos - c.textos);
        // Captions with the page number go back to being marked for the second pass.
        const int pagina = int(m_modelo.paginas.size()) - 1;
        for (qsizetype i = m_numerados.size() - 1; i >= 0; --i) {
            const auto [pg, indice] = m_numerados[i];
            if (pg == pagina && indice >= c.textos && indice < seguinte.textos) {
                x.conteudo.textos[indice - c.textos].nome.prepend(QLatin1Char('\x01'));
                m_numerados.removeAt(i);
            }
        }
        desloca(x.conteudo, QPointF(-m_def.margens.left(), -c.y));
        r.append(x);
    }
    const Colocado &c = m_colocados[de];
    p.caixas.resize(c.caixas);
    p.imagens.resize(c.imagens);
    p.linhas.resize(c.linhas);
    m_bandaDaLinha.resize(c.linhas);
    p.textos.resize(c.textos);
    m_y = c.y;
    m_colocados.resize(de);
    return r;
}

QList<int> Diagramador::niveisRepetidos(Repete repete, qsizetype levadosDe) const
{
    QList<int> r;
    for (int g = 0; g < m_def.grupos.size(); ++g) {
        const Grupo &grupo = m_def.grupos[g];
        if (m_grupoAtual[g].fim <= 0)
            continue;
        const qsizetype inicio = m_inicioGrupo[g];
        const bool comeca = inicio == kPendente || (levadosDe >= 0 && inicio >= levadosDe);
        if (repete == Repete::Colunas && grupo.repeteCabecalho)
            r << g;
        else if (repete == Repete::Abertos && (grupo.repeteCabecalho || grupo.repeteLegenda) && !comeca &&
                 (m_grupoAtivo[g] || m_noResumo))
            r << g;
    }
    return r;
}

void Diagramador::novaPagina(Repete repete, qsizetype levadosDe)
{
    const QList<int> niveis = niveisRepetidos(repete, levadosDe);
    if (m_paginaAberta)
        fechaPagina();
    m_modelo.paginas.append(Pagina());
    m_bandaDaLinha.clear();
    m_paginaAberta = true;
    const QSizeF tamanho = m_def.tamanhoPagina();
    m_limite = m_op.continuo ? std::numeric_limits<double>::max()
                             : tamanho.height() - m_def.margens.bottom() -
                                   (m_def.rodapePagina.visivel ? m_def.rodapePagina.altura : 0);
    m_y = m_def.margens.top();
    imprimeFixo(m_def.cabecalhoPagina, contexto(m_linhaAtual),
                Escopo{0, m_def.tabela ? m_def.tabela->quantidade() : 0}, deBanda(Origem::Pagina));
    m_topoCorpo = m_y;
    m_modelo.paginas.last().topoCorpo = m_y;
    m_corpoVazio = true;
    m_colocados.clear();
    for (qsizetype &inicio : m_inicioGrupo)
        if (inicio != kPendente)
            inicio = -1;
    // The headers of the groups the page continues, as continuations.
    for (int g : niveis) {
        Grupo &grupo = m_def.grupos[g];
        Banda &banda = grupo.cabecalhoContinuacao ? *grupo.cabecalhoContinuacao : grupo.cabecalho;
        ContextoBanda c = contexto(m_grupoAtual[g].inicio);
        c.continuacao = true;
        imprimeFixo(banda, c, m_grupoAtual[g], deBanda(Origem::ContinuacaoGrupo, g, m_grupoAtual[g].inicio));
    }
    if (!niveis.isEmpty())
        m_modelo.paginas.last().fimCabecalhoColunas = m_y;
}

void Diagramador::transporta(qsizetype de, Repete repete)
{
    const QList<qsizetype> inicios = m_inicioGrupo;
    QList<Peca> pecas = retira(de);
    novaPagina(repete, de);
    const qsizetype base = m_colocados.size();
    m_recolocando = true;
    for (Peca &x : pecas)
        colocaNoCorpo(std::move(x.conteudo), x.altura, x.origem);
    m_recolocando = false;
    for (int g = 0; g < inicios.size(); ++g)
        if (inicios[g] >= de)
            m_inicioGrupo[g] = base + inicios[g] - de;
    // Column headings taken along to the page's top are the headings of that page.
    Pagina &p = m_modelo.paginas.last();
    for (qsizetype k = base; p.fimCabecalhoColunas == 0 && k < m_colocados.size(); ++k) {
        const Colocado &c = m_colocados[k];
        if (c.origem != Origem::CabecalhoGrupo)
            break;
        if (m_def.grupos[c.nivel].repeteCabecalho)
            p.fimCabecalhoColunas = k + 1 < m_colocados.size() ? m_colocados[k + 1].y : m_y;
    }
}

void Diagramador::imprimeResumo(Banda &b, const ContextoBanda &ctx, Escopo escopo)
{
    if (b.antesDeImprimir)
        b.antesDeImprimir(b, ctx);
    if (!b.visivel)
        return;
    m_noResumo = true;
    double altura = 0;
    double inicioRegiao = -1;
    QList<Bloco> blocos;
    Pagina parte =
        conteudo(b, ctx, m_def.tabela, escopo, m_def.larguraUtil(), altura, &inicioRegiao, &blocos);
    const auto abreSub = [&](double de, double ate) {
        return std::any_of(blocos.begin(), blocos.end(),
                           [&](const Bloco &x) { return x.topo >= de - 1e-6 && x.topo < ate - 1e-6; });
    };
    const auto resumo = [](bool abre) {
        Colocado c = deBanda(Origem::Resumo);
        c.abreSub = abre;
        return c;
    };
    if (m_y + altura <= m_limite + 1e-6 || m_corpoVazio) {
        colocaNoCorpo(std::move(parte), altura, resumo(abreSub(0, altura)));
        return;
    }
    // The figures part by part, each on the page where it fits; rules, gaps, captions and headings
    // (parts without a figure) go with the part that follows them. A sub-report that fits on a page
    // is one part.
    const double fimFiguras = inicioRegiao >= 0 ? inicioRegiao : altura;
    const double corpo = m_limite - m_topoCorpo;
    const auto cabe = [corpo](const Bloco &x) {
        return x.fim - x.topo <= corpo + 1e-6;
    };
    QList<double> fins;
    for (const Bloco &x : std::as_const(blocos))
        fins << x.topo << x.fim;
    QList<double> cortes = cortesLivres(parte, fimFiguras, fins);
    cortes.removeIf([&](double c) {
        return std::any_of(blocos.begin(), blocos.end(),
                           [&](const Bloco &x) { return cabe(x) && c > x.topo + 1e-6 && c < x.fim - 1e-6; });
    });
    double de = 0;
    for (qsizetype c = 0; c < cortes.size(); ++c) {
        double ate = cortes[c];
        Pagina fatia = recorta(parte, de, ate);
        if (!temFigura(fatia))
            continue;
        // The rules right under the figures close them: they stay on their page.
        for (qsizetype j = c + 1; j < cortes.size(); ++j) {
            const Pagina regua = recorta(parte, cortes[j - 1], cortes[j]);
            if (!regua.textos.isEmpty() || !regua.caixas.isEmpty() || !regua.imagens.isEmpty())
                break;
            if (!regua.linhas.isEmpty()) {
                c = j;
                ate = cortes[j];
            }
        }
        fatia = recorta(parte, de, ate);
        const bool abre = abreSub(de, ate);
        if (m_y + (ate - de) > m_limite + 1e-6 && !m_corpoVazio) {
            // A sub-report longer than a page goes on under its title again.
            const auto longo = std::find_if(blocos.begin(), blocos.end(), [de](const Bloco &x) {
                return x.topo < de - 1e-6 && x.fim > de + 1e-6 && x.fimTitulo > x.topo;
            });
            const bool continua = longo != blocos.end();
            const bool total = !abre && !continua &&
                               std::any_of(fatia.textos.begin(), fatia.textos.end(),
                                           [](const TextoPagina &t) { return t.nome.startsWith(u"TOTAL_"); });
            const qsizetype linhas = total ? ultimasLinhas() : -1;
            if (linhas > 0)
                transporta(inicioDoTransporte(linhas, m_colocados[linhas].linha, ate - de, false),
                           repeteAoLevar(m_colocados[linhas]));
            else
                novaPagina(abre || continua ? Repete::Nada : Repete::Colunas);
            if (continua)
                colocaNoCorpo(recorta(parte, longo->topo, longo->fimTitulo), longo->fimTitulo - longo->topo,
                              resumo(true));
        }
        colocaNoCorpo(std::move(fatia), ate - de, resumo(abre));
        de = ate;
    }
    const double resto = altura - de;
    if (inicioRegiao < 0) {
        // The rest: on a page of its own only when it prints text (closing rules alone never).
        Pagina fim = recorta(parte, de, altura + 1);
        if (m_y + resto > m_limite + 1e-6 && !m_corpoVazio) {
            if (fim.textos.isEmpty())
                return;
            novaPagina(Repete::Colunas);
        }
        colocaNoCorpo(std::move(fim), resto, resumo(false));
        return;
    }
    // The signature block whole, under at least the last lines of figures (and what those keep with
    // them: their headings, their group kept together).
    if (m_y + resto > m_limite + 1e-6) {
        const Pagina &p = m_modelo.paginas.last();
        qsizetype k = m_colocados.size() - 1;
        const auto textos = [&](qsizetype k) {
            return (k + 1 < m_colocados.size() ? m_colocados[k + 1].textos : p.textos.size()) -
                   m_colocados[k].textos;
        };
        while (k > 0 && textos(k) == 0)
            --k;
        // Lines, not a total alone: the total stays with the lines it closes.
        if (const qsizetype linhas = ultimasLinhas(); linhas > 0)
            k = linhas;
        if (k > 0) {
            k = inicioDoTransporte(k, m_colocados[k].linha, resto, false);
            transporta(k, repeteAoLevar(m_colocados[k]));
        } else {
            novaPagina(Repete::Nada);
        }
    }
    colocaNoCorpo(recorta(parte, de, altura + 1), resto, resumo(false));
}

void Diagramador::imprimeSemDados()
{
    // The summary's sub-reports hold rows of their own (a complement received with no revenue of the
    // main table): they print, and the signatures under them; the totals of the empty table do not.
    {
        Banda resumo = m_def.resumo;
        ContextoBanda ctx = contexto(-1);
        if (resumo.antesDeImprimir)
            resumo.antesDeImprimir(resumo, ctx);
        resumo.antesDeImprimir = nullptr;
        double topo = -1;
        for (const Elemento &e : std::as_const(resumo.elementos))
            if (e.visivel && e.tipo == Elemento::Tipo::SubRelatorio && e.sub && e.sub->tabela &&
                e.sub->tabela->quantidade() > 0 && (topo < 0 || e.area.top() < topo))
                topo = e.area.top();
        if (resumo.visivel && topo >= 0) {
            resumo.elementos.removeIf([topo](const Elemento &e) {
                return e.tipo == Elemento::Tipo::Total ||
                       (e.regiao.isEmpty() && !e.segueConteudo && e.area.top() < topo - 1e-6);
            });
            for (Elemento &e : resumo.elementos)
                e.area.translate(0, -topo);
            resumo.altura = qMax(0.0, resumo.altura - topo);
            imprimeResumo(resumo, ctx, Escopo{});
            return;
        }
    }
    // Nothing to print: a notice in the report's own type, then the signatures: an annex handed in
    // is signed whether or not it has rows.
    const double h = AlturaLinha(m_def.fonteSemDados);
    Pagina aviso;
    TextoPagina t;
    t.nome = QStringLiteral("SemDados");
    t.area = QRectF(0, 8, m_def.larguraUtil(), h);
    t.texto = m_def.mensagemSemDados;
    t.fonte = m_def.fonteSemDados;
    t.alinhamento = Alinhamento::Centro;
    aviso.textos.append(t);
    colocaNoCorpo(std::move(aviso), 8 + h + 4, deBanda(Origem::SemDados));

    Banda assinaturas = m_def.resumo;
    ContextoBanda ctx = contexto(-1);
    if (assinaturas.antesDeImprimir)
        assinaturas.antesDeImprimir(assinaturas, ctx);
    assinaturas.antesDeImprimir = nullptr;
    assinaturas.elementos.removeIf([](const Elemento &e) { return e.regiao.isEmpty() || !e.visivel; });
    if (!assinaturas.visivel || assinaturas.elementos.isEmpty())
        return;
    double topo = std::numeric_limits<double>::max();
    for (const Elemento &e : std::as_const(assinaturas.elementos))
        topo = qMin(topo, e.area.top());
    for (Elemento &e : assinaturas.elementos) {
        e.area.translate(0, -topo);
        e.segueConteudo = false;
    }
    assinaturas.altura = qMax(0.0, assinaturas.altura - topo);
    imprimeResumo(assinaturas, ctx, Escopo{});
}

void Diagramador::fechaPagina()
{
    // A rule right under another band's rule along the same span would print as a double line: it is
    // the same rule, kept once (the upper, as heavy as the heavier).
    Pagina &pg = m_modelo.paginas.last();
    QList<LinhaPagina> linhas;
    QList<int> bandas;
    for (qsizetype i = 0; i < pg.linhas.size(); ++i) {
        const LinhaPagina &l = pg.linhas[i];
        const bool horizontal = l.linha.dy() == 0 && l.linha.dx() != 0;
        qsizetype mesma = -1;
        for (qsizetype j = 0; horizontal && mesma < 0 && j < linhas.size(); ++j) {
            const LinhaPagina &o = linhas[j];
            if (bandas[j] != m_bandaDaLinha.value(i) && o.linha.dy() == 0 &&
                std::abs(o.linha.y1() - l.linha.y1()) < 1.6 && std::abs(o.linha.x1() - l.linha.x1()) < 0.5 &&
                std::abs(o.linha.x2() - l.linha.x2()) < 0.5)
                mesma = j;
        }
        if (mesma >= 0) {
            linhas[mesma].espessura = qMax(linhas[mesma].espessura, l.espessura);
        } else {
            linhas.append(l);
            bandas.append(m_bandaDaLinha.value(i));
        }
    }
    pg.linhas = linhas;
    if (m_op.continuo) {
        m_modelo.papel.setHeight(m_y + m_def.margens.bottom());
        m_paginaAberta = false;
        Banda &b = m_def.rodapePagina;
        if (b.antesDeImprimir)
            b.antesDeImprimir(b, contexto(m_linhaAtual));
        if (b.visivel) {
            double altura = 0;
            Pagina rodape = conteudo(b, contexto(m_linhaAtual), m_def.tabela,
                                     Escopo{0, m_def.tabela ? m_def.tabela->quantidade() : 0},
                                     m_def.larguraUtil(), altura);
            for (TextoPagina &t : rodape.textos) {
                if (t.nome.startsWith(QLatin1Char('\x01')))
                    t.nome.remove(0, 1);
                m_modelo.rodape.append(t);
            }
        }
        return;
    }
    const QSizeF tamanho = m_def.tamanhoPagina();
    const double y = tamanho.height() - m_def.margens.bottom() - m_def.rodapePagina.altura;
    const double guardado = m_y;
    m_y = y;
    imprimeFixo(m_def.rodapePagina, contexto(m_linhaAtual),
                Escopo{0, m_def.tabela ? m_def.tabela->quantidade() : 0}, deBanda(Origem::Pagina));
    m_y = guardado;
    m_paginaAberta = false;
    if (m_op.progresso && !m_op.progresso(int(m_modelo.paginas.size())))
        throw GeracaoCancelada();
}

ModeloPaginas Diagramador::executa()
{
    if (m_def.antesDeImprimir)
        m_def.antesDeImprimir(m_def);
    m_modelo.papel = m_def.tamanhoPagina();
    m_modelo.paisagem = m_def.paisagem;
    m_modelo.margens = m_def.margens;

    const int n = m_def.tabela ? m_def.tabela->quantidade() : 0;
    const int niveis = int(m_def.grupos.size());
    m_grupoAtual.fill(Escopo{}, niveis);
    m_grupoAtivo.fill(false, niveis);
    m_inicioGrupo.fill(-1, niveis);
    QList<bool> jaHouve(niveis, false);

    m_linhaAtual = n > 0 ? 0 : -1;
    novaPagina(Repete::Nada);
    if (n == 0) {
        imprimeSemDados();
    } else {
        // A report without a title band leaves the body empty for the first group's headings.
        if (m_def.titulo.altura > 0 || !m_def.titulo.elementos.isEmpty())
            imprime(m_def.titulo, contexto(0), Escopo{0, n}, deBanda(Origem::Titulo));
        for (int i = 0; i < n; ++i) {
            int quebra = niveis;
            if (i == 0) {
                quebra = 0;
            } else {
                for (int g = 0; g < niveis; ++g) {
                    if (chave(g, i) != chave(g, i - 1)) {
                        quebra = g;
                        break;
                    }
                }
                m_linhaAtual = i - 1;
                // The groups stay open until their footers are all placed: a footer that takes the
                // last lines to a new page names their groups there.
                for (int g = niveis - 1; g >= quebra; --g)
                    imprime(m_def.grupos[g].rodape, contexto(i - 1), m_grupoAtual[g],
                            deBanda(Origem::RodapeGrupo, g, i - 1));
                for (int g = quebra; g < niveis; ++g)
                    m_grupoAtivo[g] = false;
            }
            m_linhaAtual = i;
            for (int g = quebra; g < niveis; ++g) {
                Grupo &grupo = m_def.grupos[g];
                m_grupoAtual[g] = Escopo{i, fimDoGrupo(g, i)};
                if (grupo.novaPagina && jaHouve[g] && !m_corpoVazio) {
                    if (m_op.continuo)
                        m_modelo.paginas.last().quebras << m_y;
                    else
                        novaPagina(Repete::Abertos);
                }
                jaHouve[g] = true;
                m_inicioGrupo[g] = kPendente;
                const qsizetype paginas = m_modelo.paginas.size();
                const bool noTopo = m_corpoVazio;
                imprime(grupo.cabecalho, contexto(i), m_grupoAtual[g], deBanda(Origem::CabecalhoGrupo, g, i));
                if (grupo.repeteCabecalho && (noTopo || paginas != m_modelo.paginas.size()) &&
                    m_modelo.paginas.last().fimCabecalhoColunas == 0)
                    m_modelo.paginas.last().fimCabecalhoColunas = m_y;
                m_grupoAtivo[g] = true;
            }
            imprime(m_def.detalhe, contexto(i), Escopo{0, n}, deBanda(Origem::Detalhe, -1, i));
            ++m_contagemDetalhe;
        }
        m_linhaAtual = n - 1;
        for (int g = niveis - 1; g >= 0; --g)
            imprime(m_def.grupos[g].rodape, contexto(n - 1), m_grupoAtual[g],
                    deBanda(Origem::RodapeGrupo, g, n - 1));
        m_grupoAtivo.fill(false);
        imprimeResumo(m_def.resumo, contexto(n - 1), Escopo{0, n});
    }
    fechaPagina();

    // Second pass: the page count is known now, on every page.
    const QString total = QString::number(m_modelo.paginas.size());
    for (const auto &[pagina, indice] : std::as_const(m_numerados)) {
        QString &texto = m_modelo.paginas[pagina].textos[indice].texto;
        texto.replace(kPagina, QString::number(pagina + 1));
        texto.replace(kPaginas, total);
    }
    return m_modelo;
}

} // namespace

namespace {

// Sub-reports are held by pointer: the copy gets its own, so handlers never touch the caller's.
void clonaSubRelatorios(QList<Banda *> bandas)
{
    for (Banda *b : bandas) {
        for (Elemento &e : b->elementos) {
            if (!e.sub)
                continue;
            e.sub = std::make_shared<DefinicaoRelatorio>(*e.sub);
            DefinicaoRelatorio &s = *e.sub;
            clonaSubRelatorios({&s.titulo, &s.detalhe, &s.resumo});
        }
    }
}

} // namespace

ModeloPaginas GeraPaginas(const DefinicaoRelatorio &definicao, const OpcoesGeracao &opcoes)
{
    DefinicaoRelatorio copia = definicao;
    QList<Banda *> bandas{&copia.cabecalhoPagina, &copia.titulo, &copia.detalhe, &copia.resumo,
                          &copia.rodapePagina};
    for (Grupo &g : copia.grupos) {
        bandas << &g.cabecalho << &g.rodape;
        if (g.cabecalhoContinuacao)
            bandas << &*g.cabecalhoContinuacao;
    }
    clonaSubRelatorios(bandas);
    Diagramador d(copia, opcoes);
    return d.executa();
}

} // namespace lumedra::reports
