// Layout of a banded report into pages.

#include "Relatorio.h"

#include "Fontes.h"
#include "Planilha.h"

#include <QHash>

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

class Diagramador
{
public:
    Diagramador(DefinicaoRelatorio &d, const OpcoesGeracao &op) : m_def(d), m_op(op) {}

    ModeloPaginas executa();

private:
    // The band's content laid out at (0, 0), and its height; inicioRegiao (when given) receives the
    // top of the first visible region item (the signatures), or -1.
    Pagina conteudo(Banda &b, const ContextoBanda &ctx, const TabelaLinhas *tabela, Escopo escopo,
                    double largura, double &altura, double *inicioRegiao = nullptr);
    // Handler, page break when the band does not fit, then the band at the current position.
    void imprime(Banda &b, const ContextoBanda &ctx, Escopo escopo, bool quebraPermitida = true);
    void coloca(Pagina &&conteudo, double y);
    // A body part at the current position; remembered so the signatures can take it along.
    void colocaNoCorpo(Pagina &&conteudo, double altura);
    // The summary, split between its parts where it does not fit; the signature block never alone.
    void imprimeResumo(Banda &b, const ContextoBanda &ctx, Escopo escopo);
    // Takes the last body parts off the current page, back to one that prints text; empty when that
    // would leave the page without body. The content comes back at (0, 0).
    Pagina retiraUltimas(double &altura);
    void novaPagina();
    void fechaPagina();
    ContextoBanda contexto(int linha) const;
    QVariant chave(int nivel, int linha) const;
    int fimDoGrupo(int nivel, int linha) const;
    double alturaEstimadaGrupo(int nivel, int inicio, int fim) const;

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
    bool m_reimprimindo = false;
    bool m_noResumo = false; // after the last row: a new page still continues the table
    // Body parts placed on the current page: item counts before each and its top and height.
    struct Colocado
    {
        qsizetype caixas, imagens, linhas, textos;
        double y;
    };
    QList<Colocado> m_colocados;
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

double Diagramador::alturaEstimadaGrupo(int nivel, int inicio, int fim) const
{
    // Design heights: good enough to decide whether a group should move to a fresh page.
    const Grupo &g = m_def.grupos.at(nivel);
    double h = (g.cabecalho.visivel ? g.cabecalho.altura : 0) + (g.rodape.visivel ? g.rodape.altura : 0);
    if (nivel + 1 < m_def.grupos.size()) {
        for (int i = inicio; i < fim; i = fimDoGrupo(nivel + 1, i))
            h += alturaEstimadaGrupo(nivel + 1, i, fimDoGrupo(nivel + 1, i));
    } else if (m_def.detalhe.visivel) {
        h += m_def.detalhe.altura * (fim - inicio);
    }
    return h;
}

Pagina Diagramador::conteudo(Banda &b, const ContextoBanda &ctx, const TabelaLinhas *tabela, Escopo escopo,
                             double largura, double &altura, double *inicioRegiao)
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
                if (e.tipo == Elemento::Tipo::Rotulo) {
                    texto = e.texto;
                } else if (e.tipo == Elemento::Tipo::Campo) {
                    const QVariant v =
                        e.tabela ? (e.tabela->quantidade() > 0 ? e.tabela->valorEm(0, e.campo) : QVariant())
                                 : ctx.valor(e.campo);
                    texto = formata(v, e.formato);
                    bool ok = false;
                    const double d = v.isNull() || e.formato.isEmpty() ? 0 : v.toDouble(&ok);
                    if (ok) {
                        numero = d;
                        formato = e.formato;
                    }
                } else if (tabela) {
                    double soma = 0;
                    for (int i = escopo.inicio; i < escopo.fim; ++i)
                        soma += tabela->valorEm(i, e.campo).toDouble();
                    formato = e.formato.isEmpty() ? QStringLiteral("#,0.00;-#,0.00") : e.formato;
                    texto = dataset::FormataNumero(formato, soma);
                    numero = soma;
                }
                QRectF area = e.area;
                if (e.estica) {
                    area.setHeight(
                        qMax(e.area.height(), AlturaTextoQuebrado(e.fonte, texto, e.area.width())));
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
                double y = e.area.top();
                int contagem = 0;
                auto empilha = [&](Banda &banda, int linha) {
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
                    Pagina parte = conteudo(banda, c, t, Escopo{0, n}, e.area.width(), h);
                    desloca(parte, QPointF(e.area.left(), y));
                    junta(p, parte);
                    y += h;
                };
                empilha(s.titulo, n > 0 ? 0 : -1);
                for (int i = 0; i < n; ++i, ++contagem)
                    empilha(s.detalhe, i);
                empilha(s.resumo, n > 0 ? n - 1 : -1);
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
    // A band's rule right under the previous band's closing rule along the same span would print
    // as a double line: it is the same rule, kept once (the heavier).
    const qsizetype anteriores = destino.linhas.size();
    for (const LinhaPagina &l : std::as_const(parte.linhas)) {
        const bool horizontal = l.linha.dy() == 0 && l.linha.dx() != 0;
        auto mesma = std::find_if(
            destino.linhas.begin(), destino.linhas.begin() + anteriores, [&](const LinhaPagina &o) {
                return horizontal && o.linha.dy() == 0 && std::abs(o.linha.y1() - l.linha.y1()) < 1.6 &&
                       std::abs(o.linha.x1() - l.linha.x1()) < 0.5 &&
                       std::abs(o.linha.x2() - l.linha.x2()) < 0.5;
            });
        if (mesma != destino.linhas.begin() + anteriores)
            mesma->espessura = qMax(mesma->espessura, l.espessura);
        else
            destino.linhas.append(l);
    }
}

void Diagramador::imprime(Banda &b, const ContextoBanda &ctx, Escopo escopo, bool quebraPermitida)
{
    if (b.antesDeImprimir)
        b.antesDeImprimir(b, ctx);
    if (!b.visivel)
        return;
    double altura = 0;
    Pagina parte = conteudo(b, ctx, m_def.tabela, escopo, m_def.larguraUtil(), altura);
    if (quebraPermitida && m_y + altura > m_limite + 1e-6 && !m_corpoVazio) {
        novaPagina();
        // The page number changed: lay the band out again for its new page.
        ContextoBanda c = ctx;
        c.pagina = int(m_modelo.paginas.size());
        parte = conteudo(b, c, m_def.tabela, escopo, m_def.larguraUtil(), altura);
    }
    if (quebraPermitida) {
        colocaNoCorpo(std::move(parte), altura);
    } else {
        coloca(std::move(parte), m_y);
        m_y += altura;
    }
}

void Diagramador::colocaNoCorpo(Pagina &&parte, double altura)
{
    const Pagina &p = m_modelo.paginas.last();
    m_colocados.append({p.caixas.size(), p.imagens.size(), p.linhas.size(), p.textos.size(), m_y});
    coloca(std::move(parte), m_y);
    m_y += altura;
    m_corpoVazio = false;
}

Pagina Diagramador::retiraUltimas(double &altura)
{
    Pagina r;
    altura = 0;
    Pagina &p = m_modelo.paginas.last();
    qsizetype k = m_colocados.size() - 1;
    qsizetype fimTextos = p.textos.size();
    while (k > 0 && m_colocados[k].textos == fimTextos) {
        fimTextos = m_colocados[k].textos;
        --k;
    }
    if (k <= 0)
        return r;
    const Colocado c = m_colocados[k];
    r.caixas = p.caixas.mid(c.caixas);
    r.imagens = p.imagens.mid(c.imagens);
    r.linhas = p.linhas.mid(c.linhas);
    r.textos = p.textos.mid(c.textos);
    p.caixas.resize(c.caixas);
    p.imagens.resize(c.imagens);
    p.linhas.resize(c.linhas);
    p.textos.resize(c.textos);
    // Captions with the page number go back to being marked for the second pass.
    const int pagina = int(m_modelo.paginas.size()) - 1;
    for (qsizetype i = m_numerados.size() - 1; i >= 0; --i) {
        if (m_numerados[i].first == pagina && m_numerados[i].second >= c.textos) {
            r.textos[m_numerados[i].second - c.textos].nome.prepend(QLatin1Char('\x01'));
            m_numerados.removeAt(i);
        }
    }
    desloca(r, QPointF(-m_def.margens.left(), -c.y));
    altura = m_y - c.y;
    m_y = c.y;
    m_colocados.resize(k);
    return r;
}

namespace {

double topoItem(const LinhaPagina &l)
{
    return qMin(l.linha.y1(), l.linha.y2());
}

double fimItem(const LinhaPagina &l)
{
    return qMax(l.linha.y1(), l.linha.y2());
}

// Where a band's content can be cut: under an item, where no text, box, picture or vertical rule
// reaches across. Ascending, up to and including `ate`.
QList<double> cortesLivres(const Pagina &p, double ate)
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
    QList<double> cortes;
    for (const auto &[topo, fim] : std::as_const(faixas)) {
        if (fim > ate + 1e-6 || fim <= 1e-6)
            continue;
        const bool livre = std::none_of(faixas.begin(), faixas.end(), [fim = fim](const auto &f) {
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

} // namespace

void Diagramador::imprimeResumo(Banda &b, const ContextoBanda &ctx, Escopo escopo)
{
    if (b.antesDeImprimir)
        b.antesDeImprimir(b, ctx);
    if (!b.visivel)
        return;
    m_noResumo = true;
    double altura = 0;
    double inicioRegiao = -1;
    Pagina parte = conteudo(b, ctx, m_def.tabela, escopo, m_def.larguraUtil(), altura, &inicioRegiao);
    if (m_y + altura <= m_limite + 1e-6 || m_corpoVazio) {
        colocaNoCorpo(std::move(parte), altura);
        return;
    }
    // The figures part by part, each on the page where it fits; rules, gaps, captions and headings
    // (parts without a figure) go with the part that follows them.
    const double fimFiguras = inicioRegiao >= 0 ? inicioRegiao : altura;
    double de = 0;
    for (double ate : cortesLivres(parte, fimFiguras)) {
        Pagina fatia = recorta(parte, de, ate);
        if (!temFigura(fatia))
            continue;
        if (m_y + (ate - de) > m_limite + 1e-6 && !m_corpoVazio)
            novaPagina();
        colocaNoCorpo(std::move(fatia), ate - de);
        de = ate;
    }
    const double resto = altura - de;
    if (inicioRegiao < 0) {
        // The rest: on a page of its own only when it prints text (closing rules alone never).
        Pagina fim = recorta(parte, de, altura + 1);
        if (m_y + resto > m_limite + 1e-6 && !m_corpoVazio) {
            if (fim.textos.isEmpty())
                return;
            novaPagina();
        }
        colocaNoCorpo(std::move(fim), resto);
        return;
    }
    // The signature block whole, under at least the last lines of figures.
    if (m_y + resto > m_limite + 1e-6) {
        double hLevadas = 0;
        Pagina levadas = retiraUltimas(hLevadas);
        novaPagina();
        if (hLevadas > 0)
            colocaNoCorpo(std::move(levadas), hLevadas);
    }
    colocaNoCorpo(recorta(parte, de, altura + 1), resto);
}

void Diagramador::novaPagina()
{
    if (m_paginaAberta)
        fechaPagina();
    m_modelo.paginas.append(Pagina());
    m_paginaAberta = true;
    const QSizeF tamanho = m_def.tamanhoPagina();
    m_limite = m_op.continuo ? std::numeric_limits<double>::max()
                             : tamanho.height() - m_def.margens.bottom() -
                                   (m_def.rodapePagina.visivel ? m_def.rodapePagina.altura : 0);
    m_y = m_def.margens.top();
    imprime(m_def.cabecalhoPagina, contexto(m_linhaAtual),
            Escopo{0, m_def.tabela ? m_def.tabela->quantidade() : 0}, false);
    m_topoCorpo = m_y;
    m_modelo.paginas.last().topoCorpo = m_y;
    m_corpoVazio = true;
    m_colocados.clear();
    if (!m_reimprimindo) {
        m_reimprimindo = true;
        // The column headings of the groups in course; after the last row, of the table that the
        // totals and the rest of the summary continue.
        for (int g = 0; g < m_def.grupos.size(); ++g) {
            if ((m_grupoAtivo.value(g) || (m_noResumo && m_grupoAtual[g].fim > 0)) &&
                m_def.grupos[g].repeteCabecalho) {
                imprime(m_def.grupos[g].cabecalho, contexto(m_grupoAtual[g].inicio), m_grupoAtual[g], false);
                m_modelo.paginas.last().fimCabecalhoColunas = m_y;
            }
        }
        m_reimprimindo = false;
    }
}

void Diagramador::fechaPagina()
{
    if (m_op.continuo) {
        m_modelo.papel.setHeight(m_y + m_def.margens.bottom());
        m_paginaAberta = false;
        return;
    }
    const QSizeF tamanho = m_def.tamanhoPagina();
    const double y = tamanho.height() - m_def.margens.bottom() - m_def.rodapePagina.altura;
    const double guardado = m_y;
    m_y = y;
    imprime(m_def.rodapePagina, contexto(m_linhaAtual),
            Escopo{0, m_def.tabela ? m_def.tabela->quantidade() : 0}, false);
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

    const int n = m_def.tabela ? m_def.tabela->quantidade() : 0;
    const int niveis = int(m_def.grupos.size());
    m_grupoAtual.fill(Escopo{}, niveis);
    m_grupoAtivo.fill(false, niveis);
    QList<bool> jaHouve(niveis, false);

    m_linhaAtual = n > 0 ? 0 : -1;
    novaPagina();
    if (n == 0) {
        // Nothing to print: a blank page that says so, inside the page's own header and footer.
        const Fonte fonte{QStringLiteral("Arial"), 10, true, false};
        const double h = AlturaLinha(fonte);
        TextoPagina t;
        t.nome = QStringLiteral("SemDados");
        t.area = QRectF(m_def.margens.left(), m_topoCorpo + (m_limite - m_topoCorpo - h) / 2,
                        m_def.larguraUtil(), h);
        t.texto = m_def.mensagemSemDados;
        t.fonte = fonte;
        t.alinhamento = Alinhamento::Centro;
        m_modelo.paginas.last().textos.append(t);
    } else {
        imprime(m_def.titulo, contexto(0), Escopo{0, n});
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
                for (int g = niveis - 1; g >= quebra; --g) {
                    imprime(m_def.grupos[g].rodape, contexto(i - 1), m_grupoAtual[g]);
                    m_grupoAtivo[g] = false;
                }
            }
            m_linhaAtual = i;
            for (int g = quebra; g < niveis; ++g) {
                Grupo &grupo = m_def.grupos[g];
                m_grupoAtual[g] = Escopo{i, fimDoGrupo(g, i)};
                if (grupo.novaPagina && jaHouve[g] && !m_corpoVazio && !m_op.continuo)
                    novaPagina();
                if (grupo.manterJunto && !m_corpoVazio) {
                    const double h = alturaEstimadaGrupo(g, i, m_grupoAtual[g].fim);
                    if (m_y + h > m_limite && h <= m_limite - m_topoCorpo)
                        novaPagina();
                }
                jaHouve[g] = true;
                const qsizetype paginas = m_modelo.paginas.size();
                const bool noTopo = m_corpoVazio;
                imprime(grupo.cabecalho, contexto(i), m_grupoAtual[g]);
                if (grupo.repeteCabecalho && (noTopo || paginas != m_modelo.paginas.size()) &&
                    m_modelo.paginas.last().fimCabecalhoColunas == 0)
                    m_modelo.paginas.last().fimCabecalhoColunas = m_y;
                m_grupoAtivo[g] = true;
            }
            imprime(m_def.detalhe, contexto(i), Escopo{0, n});
            ++m_contagemDetalhe;
        }
        m_linhaAtual = n - 1;
        for (int g = niveis - 1; g >= 0; --g) {
            imprime(m_def.grupos[g].rodape, contexto(n - 1), m_grupoAtual[g]);
            m_grupoAtivo[g] = false;
        }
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
    for (Grupo &g : copia.grupos)
        bandas << &g.cabecalho << &g.rodape;
    clonaSubRelatorios(bandas);
    Diagramador d(copia, opcoes);
    return d.executa();
}

} // namespace lumedra::reports
