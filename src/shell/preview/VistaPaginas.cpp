// The continuous page view.

#include "VistaPaginas.h"

#include "Pintor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <optional>

namespace lumedra::shell {

namespace {

constexpr int Margem = 16; // px around the pages
constexpr int Espaco = 16; // px between two pages
// Each page's painted image is kept until more than this many pages have been drawn since it was
// last drawn; the oldest drawn is then dropped.
constexpr int ImagensGuardadas = 6;
// Translucent fills painted over the page image, so the text of a match stays readable under them.
const QColor CorOcorrencia(255, 230, 0, 110);
const QColor CorOcorrenciaAtual(255, 120, 0, 150);
// Colour of the frame around the marked figure.
const QColor CorFigura(0, 90, 200);
// mm around a figure's digits that still count as on them: a click just beside them is meant for them.
constexpr double FolgaFigura = 1.0;

} // namespace

// Renders one page to a pixmap whose buffer is `tamanho` times the device pixel ratio, while
// painting still uses logical pixels. For example, 794×1123 at ratio 2 gives a 1588×2246 buffer.
QPixmap DesenhaPagina(const reports::Pagina &pagina, const QSize &tamanho, double pixelsPorMm, double dpr)
{
    QPixmap imagem(tamanho * dpr);
    imagem.setDevicePixelRatio(dpr);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    reports::PintaPagina(pagina, pintor, pixelsPorMm);
    pintor.end();
    return imagem;
}

// Without pages, m_paginaAtual is -1, which areaPagina answers with an invalid rect, so recalcula
// keeps no scroll fraction.
VistaPaginas::VistaPaginas(const reports::ModeloPaginas &modelo, QWidget *parent)
    : QAbstractScrollArea(parent), m_modelo(modelo)
{
    // Always there, so fitting the width never makes the bar appear and the width change again.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    // Pixels per scroll-bar step.
    verticalScrollBar()->setSingleStep(24);
    horizontalScrollBar()->setSingleStep(24);
    setFocusPolicy(Qt::StrongFocus);
    m_paginaAtual = m_modelo.paginas.isEmpty() ? -1 : 0;
    recalcula();
}

// Ascending order is required: aumentaZoom takes the first level above the scale and diminuiZoom
// the last level below it.
const QList<double> &VistaPaginas::niveisZoom()
{
    static const QList<double> niveis{0.5, 0.75, 1, 1.5, 2};
    return niveis;
}

double VistaPaginas::pixelsPorMm() const
{
    return logicalDpiX() / 25.4 * m_escala;
}

void VistaPaginas::defineModoZoom(ModoZoom modo)
{
    m_modo = modo;
    recalcula();
    // A whole page is only whole when the view starts at its top.
    if (modo == ModoZoom::PaginaInteira && m_paginaAtual >= 0)
        irParaPagina(m_paginaAtual);
}

// Any value is accepted here; recalcula bounds it to 0.1–8, so 20 becomes 8.
void VistaPaginas::defineEscala(double escala)
{
    m_modo = ModoZoom::Fixo;
    m_escalaFixa = escala;
    recalcula();
}

// The 1e-3 tolerance keeps a scale of 0.9999 from stepping to 1 and seeming not to move. A fitted
// scale of 0.9 goes to 1, and at 2 or more nothing happens.
void VistaPaginas::aumentaZoom()
{
    for (double nivel : niveisZoom())
        if (nivel > m_escala + 1e-3)
            return defineEscala(nivel);
}

// Mirror of aumentaZoom, walking the levels from the largest down.
void VistaPaginas::diminuiZoom()
{
    const QList<double> &niveis = niveisZoom();
    for (auto i = niveis.crbegin(); i != niveis.crend(); ++i)
        if (*i < m_escala - 1e-3)
            return defineEscala(*i);
}

// Derives the scale from the mode, lays out every page's rect in content pixels, sizes the scroll
// bars and, when the scale changed, restores the view's relative place in the current page.
void VistaPaginas::recalcula()
{
    const QSize vista = viewport()->size();
    const QSizeF papel = m_modelo.papel; // mm, as oriented
    const double mmParaPx = logicalDpiX() / 25.4;
    // Scale at which the page plus both margins fills the width. With an 826 px view at 96 dpi and
    // 210 mm paper: (826 - 32) / (210 × 3.78) ≈ 1.0.
    const double larguraInteira = (vista.width() - 2.0 * Margem) / (papel.width() * mmParaPx);
    const double alturaInteira = (vista.height() - 2.0 * Margem) / (papel.height() * mmParaPx);
    double escala = m_escalaFixa;
    if (m_modo == ModoZoom::LarguraPagina)
        escala = larguraInteira;
    else if (m_modo == ModoZoom::PaginaInteira)
        escala = qMin(larguraInteira, alturaInteira);
    escala = qBound(0.1, escala, 8.0);

    // The current page keeps its place in the view when the scale changes.
    const QRect antes = areaPagina(m_paginaAtual);
    // How far down the current page the view's top is. With the page at 1000–2100 and the bar at
    // 1550, this is 0.5; after the change the bar goes to the new top plus half the new height.
    const double fracao = antes.isValid() && antes.height() > 0
                              ? double(verticalScrollBar()->value() - antes.top()) / antes.height()
                              : 0;

    // Only a change of scale discards the cached images and moves the view; a resize at the same
    // scale just relays the pages out.
    const bool mudou = !qFuzzyCompare(escala, m_escala);
    if (mudou) {
        m_escala = escala;
        m_imagens.clear();
        m_ordemImagens.clear();
    }
    const double k = pixelsPorMm();
    const QSize pagina(qRound(papel.width() * k), qRound(papel.height() * k));
    // Centred horizontally, but never closer than Margem to the left edge when the page is wider
    // than the view.
    const int x = qMax(Margem, (vista.width() - pagina.width()) / 2);
    m_paginas.clear();
    for (int i = 0; i < m_modelo.paginas.size(); ++i)
        m_paginas << QRect(QPoint(x, Margem + i * (pagina.height() + Espaco)), pagina);
    const int n = int(m_paginas.size());
    // Without pages the content has no height, and the vertical range becomes 0.
    m_tamanhoConteudo =
        QSize(pagina.width() + 2 * Margem, n == 0 ? 0 : 2 * Margem + n * pagina.height() + (n - 1) * Espaco);

    horizontalScrollBar()->setRange(0, qMax(0, m_tamanhoConteudo.width() - vista.width()));
    horizontalScrollBar()->setPageStep(vista.width());
    verticalScrollBar()->setRange(0, qMax(0, m_tamanhoConteudo.height() - vista.height()));
    verticalScrollBar()->setPageStep(vista.height());
    if (mudou) {
        const QRect depois = areaPagina(m_paginaAtual);
        if (depois.isValid()) {
            // While set, scrollContentsBy does not recompute the current page from the scroll, so
            // the page whose place is being restored stays current.
            m_navegando = true;
            verticalScrollBar()->setValue(depois.top() + qRound(fracao * depois.height()));
            m_navegando = false;
        }
        emit escalaMudou(m_escala);
    }
    viewport()->update();
}

// In content coordinates, not viewport ones. An invalid rect for any index out of range, including
// -1.
QRect VistaPaginas::areaPagina(int pagina) const
{
    return pagina >= 0 && pagina < m_paginas.size() ? m_paginas.at(pagina) : QRect();
}

// Puts the page's top Margem below the view's top, as far as the bar's range allows for the last
// pages. The current page is then set to it directly, not guessed from the scroll.
void VistaPaginas::irParaPagina(int pagina)
{
    if (m_paginas.isEmpty())
        return;
    pagina = qBound(0, pagina, int(m_paginas.size()) - 1);
    m_navegando = true;
    verticalScrollBar()->setValue(m_paginas.at(pagina).top() - Margem);
    m_navegando = false;
    mudaPaginaAtual(pagina);
}

void VistaPaginas::defineOcorrencias(const QList<Ocorrencia> &ocorrencias, int atual)
{
    m_ocorrencias = ocorrencias;
    // An index out of range means no current match, and then nothing scrolls.
    m_ocorrenciaAtual = atual >= 0 && atual < ocorrencias.size() ? atual : -1;
    if (m_ocorrenciaAtual >= 0) {
        const Ocorrencia &o = m_ocorrencias.at(m_ocorrenciaAtual);
        const double k = pixelsPorMm();
        const QRect pagina = areaPagina(o.pagina);
        // The match's box, in mm within its text, turned into content pixels by scaling and moving
        // it to its page's corner, which is what mostra compares against.
        const QRect area =
            QRectF(o.area.left() * k, o.area.top() * k, o.area.width() * k, o.area.height() * k)
                .toAlignedRect()
                .translated(pagina.topLeft());
        m_navegando = true;
        mostra(area.adjusted(-Margem, -Margem, Margem, Margem));
        m_navegando = false;
        mudaPaginaAtual(o.pagina);
    }
    viewport()->update();
}

VistaPaginas::Figura VistaPaginas::figuraEm(const QPoint &ponto) const
{
    // Viewport point to content point: the scroll values are added.
    const QPoint conteudo = ponto + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const double k = pixelsPorMm();
    for (int p = 0; p < m_paginas.size(); ++p) {
        const QRect r = m_paginas.at(p);
        // Only the page under the point is searched; a point in a margin or between pages yields
        // an invalid Figura.
        if (!r.contains(conteudo))
            continue;
        const QPointF mm = QPointF(conteudo - r.topLeft()) / k;
        const QList<reports::TextoPagina> &textos = m_modelo.paginas.at(p).textos;
        // The nearest figure whose box (a little widened) holds the point: neighbouring columns'
        // boxes may touch.
        Figura melhor;
        double distancia = 0;
        for (int t = 0; t < textos.size(); ++t) {
            const reports::TextoPagina &x = textos.at(t);
            // Only texts tied to a valid cell and with something printed count as figures.
            if (!x.celula.valida() || x.texto.isEmpty())
                continue;
            // The digits as painted at this zoom, not the whole column's box.
            const QRectF area = AreaOcorrencia(x, 0, int(x.texto.size()), k)
                                    .adjusted(-FolgaFigura, -FolgaFigura, FolgaFigura, FolgaFigura);
            if (!area.contains(mm))
                continue;
            // Distance to the widened box's centre decides between overlapping boxes.
            const double d = QLineF(area.center(), mm).length();
            if (!melhor.valida() || d < distancia) {
                melhor = {p, t};
                distancia = d;
            }
        }
        return melhor;
    }
    return {};
}

// Unlike areaPagina, the rect is in viewport coordinates, since the scroll offset is subtracted.
// It is empty for an invalid figure or indexes past the model.
QRect VistaPaginas::areaFigura(const Figura &figura) const
{
    if (!figura.valida() || figura.pagina >= m_paginas.size() ||
        figura.texto >= m_modelo.paginas.at(figura.pagina).textos.size())
        return {};
    const double k = pixelsPorMm();
    const reports::TextoPagina &t = m_modelo.paginas.at(figura.pagina).textos.at(figura.texto);
    const QRectF mm = AreaOcorrencia(t, 0, int(t.texto.size()), k);
    return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k)
        .toAlignedRect()
        .translated(m_paginas.at(figura.pagina).topLeft() -
                    QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

// An invalid figure clears the mark.
void VistaPaginas::marcaFigura(const Figura &figura)
{
    m_figura = figura;
    viewport()->update();
}

void VistaPaginas::mousePressEvent(QMouseEvent *event)
{
    // A left click beside every figure yields an invalid Figura and so clears the mark.
    if (event->button() == Qt::LeftButton)
        marcaFigura(figuraEm(event->position().toPoint()));
    QAbstractScrollArea::mousePressEvent(event);
}

void VistaPaginas::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Only a left double click on a figure is taken; anything else goes to the base class
    // untouched.
    const Figura f = event->button() == Qt::LeftButton ? figuraEm(event->position().toPoint()) : Figura{};
    if (!f.valida())
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    marcaFigura(f);
    event->accept();
    emit figuraAcionada(f.pagina, f.texto);
}

namespace {

// A figure of the pages and where it lies: pages one under the other, in mm.
struct Lugar
{
    VistaPaginas::Figura figura;
    double y = 0; // the page's place (its number times a height no page reaches) plus the top
    double x = 0;
    // The text's height; half of it is the tolerance for grouping texts into one line.
    double altura = 0;
};

// Every figure of every page in reading order. The list is rebuilt on each call, so it always
// matches the model.
QList<Lugar> lugaresDasFiguras(const reports::ModeloPaginas &modelo)
{
    QList<Lugar> r;
    for (int p = 0; p < modelo.paginas.size(); ++p) {
        const QList<reports::TextoPagina> &textos = modelo.paginas.at(p).textos;
        for (int t = 0; t < textos.size(); ++t) {
            const reports::TextoPagina &x = textos.at(t);
            if (x.celula.valida() && !x.texto.isEmpty())
                r.append({{p, t}, p * 10000.0 + x.area.top(), x.area.right(), x.area.height()});
        }
    }
    // Reading order: line by line, left to right; texts of one line may differ in their top a little.
    std::stable_sort(r.begin(), r.end(), [](const Lugar &a, const Lugar &b) { return a.y < b.y; });
    // Walks the sorted list; a line starts at `inicio` and takes each text whose y is less than
    // half the first text's height below it. Top 50 with height 4 takes y 51.9, while y 53 starts
    // a new line. Running to i == size flushes the last line.
    for (qsizetype i = 0, inicio = 0; i <= r.size(); ++i) {
        if (i < r.size() && r.at(i).y - r.at(inicio).y < r.at(inicio).altura * 0.5)
            continue;
        std::stable_sort(r.begin() + inicio, r.begin() + i,
                         [](const Lugar &a, const Lugar &b) { return a.x < b.x; });
        for (qsizetype j = inicio; j < i; ++j)
            r[j].y = r.at(inicio).y; // one line, one height
        inicio = i;
    }
    return r;
}

} // namespace

// The first figure in reading order whose top, in content pixels, is at or below the view's top.
// If every figure is above, it is the last one; with no figures, an invalid Figura.
VistaPaginas::Figura VistaPaginas::primeiraFiguraVisivel() const
{
    const QList<Lugar> lugares = lugaresDasFiguras(m_modelo);
    const int topo = verticalScrollBar()->value();
    const double k = pixelsPorMm();
    for (const Lugar &l : lugares) {
        const QRect pagina = m_paginas.value(l.figura.pagina);
        const double y =
            pagina.top() + m_modelo.paginas.at(l.figura.pagina).textos.at(l.figura.texto).area.top() * k;
        if (y >= topo)
            return l.figura;
    }
    return lugares.isEmpty() ? Figura{} : lugares.constLast().figura;
}

// Moves the mark in reading order or by line. An unmarked view starts at the first figure in
// sight, whatever the direction. Returns false when there is nowhere to go, which lets Tab leave
// the pages.
bool VistaPaginas::moveFigura(Direcao direcao)
{
    const QList<Lugar> lugares = lugaresDasFiguras(m_modelo);
    qsizetype atual = -1;
    for (qsizetype i = 0; i < lugares.size(); ++i)
        if (lugares.at(i).figura.pagina == m_figura.pagina && lugares.at(i).figura.texto == m_figura.texto)
            atual = i;
    Figura destino;
    if (atual < 0) {
        destino = primeiraFiguraVisivel();
    } else {
        const Lugar &de = lugares.at(atual);
        switch (direcao) {
        case Direcao::Proxima:
        // Right and Proxima both take the next figure in reading order, so Right at a line's end
        // goes to the next line's first figure.
        case Direcao::Direita:
            if (atual + 1 < lugares.size())
                destino = lugares.at(atual + 1).figura;
            break;
        case Direcao::Anterior:
        case Direcao::Esquerda:
            if (atual > 0)
                destino = lugares.at(atual - 1).figura;
            break;
        case Direcao::Acima:
        case Direcao::Abaixo: {
            // The nearest line that way, and on it the figure nearest the column.
            const bool abaixo = direcao == Direcao::Abaixo;
            std::optional<double> linha;
            for (const Lugar &l : lugares)
                if (abaixo ? l.y > de.y : l.y < de.y)
                    if (!linha || (abaixo ? l.y < *linha : l.y > *linha))
                        linha = l.y;
            double melhor = 0;
            for (const Lugar &l : lugares)
                if (linha && l.y == *linha && (!destino.valida() || qAbs(l.x - de.x) < melhor)) {
                    destino = l.figura;
                    melhor = qAbs(l.x - de.x);
                }
            break;
        }
        }
    }
    if (!destino.valida())
        return false;
    marcaFigura(destino);
    // areaFigura is in viewport coordinates; adding the scroll turns it back into content
    // coordinates for mostra.
    const QRect area =
        areaFigura(destino).translated(horizontalScrollBar()->value(), verticalScrollBar()->value());
    m_navegando = true;
    mostra(area.adjusted(-Margem, -Margem, Margem, Margem));
    m_navegando = false;
    mudaPaginaAtual(destino.pagina);
    viewport()->update();
    return true;
}

void VistaPaginas::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // With the mark cleared (a click beside the figures), Enter first shows which figure it
        // would open: the first in sight; the next Enter opens it.
        if (!m_figura.valida()) {
            marcaFigura(primeiraFiguraVisivel());
            if (m_figura.valida()) {
                event->accept();
                return;
            }
        } else {
            event->accept();
            emit figuraAcionada(m_figura.pagina, m_figura.texto);
            return;
        }
    }
    // The arrows move between figures; with Ctrl (or without figures) they scroll as before.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        const std::optional<Direcao> direcao = [&]() -> std::optional<Direcao> {
            switch (event->key()) {
            case Qt::Key_Left:
                return Direcao::Esquerda;
            case Qt::Key_Right:
                return Direcao::Direita;
            case Qt::Key_Up:
                return Direcao::Acima;
            case Qt::Key_Down:
                return Direcao::Abaixo;
            default:
                return std::nullopt;
            }
        }();
        if (direcao) {
            moveFigura(*direcao);
            event->accept();
            if (m_figura.valida())
                return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Runs after the base class's focus handling.
void VistaPaginas::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // As a spreadsheet has a current cell: the first figure in sight, until the user picks another.
    if (!m_figura.valida())
        marcaFigura(primeiraFiguraVisivel());
}

bool VistaPaginas::focusNextPrevChild(bool next)
{
    // Tab goes through the figures; past the last (or before the first) it leaves the pages.
    if (hasFocus() && moveFigura(next ? Direcao::Proxima : Direcao::Anterior))
        return true;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// `area` is in content coordinates. Each axis scrolls only if the area sticks out on it, and the
// bar clamps values past its range.
void VistaPaginas::mostra(const QRect &area)
{
    // An area out of sight comes to the middle of the view, where the eye finds it.
    const QRect vista(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                      viewport()->size());
    if (area.top() < vista.top() || area.bottom() > vista.bottom())
        verticalScrollBar()->setValue(area.center().y() - vista.height() / 2);
    if (area.left() < vista.left() || area.right() > vista.right())
        horizontalScrollBar()->setValue(area.center().x() - vista.width() / 2);
}

// Emits only on a real change, so repeated scrolling within one page signals once.
void VistaPaginas::mudaPaginaAtual(int pagina)
{
    if (pagina == m_paginaAtual)
        return;
    m_paginaAtual = pagina;
    emit paginaAtualMudou(pagina);
}

// The page with the most visible pixels. At A4 96 dpi (pages 16–1138 and 1155–2277), a view from
// 900 to 1500 shows 238 px against 345 px, so page 1 wins. Ties keep the earlier page, and without
// pages the page is kept.
void VistaPaginas::atualizaPaginaAtual()
{
    // The page that takes most of the view.
    const int topo = verticalScrollBar()->value();
    const int base = topo + viewport()->height();
    int melhor = m_paginaAtual;
    int maior = -1;
    for (int i = 0; i < m_paginas.size(); ++i) {
        const int visivel = qMin(base, m_paginas.at(i).bottom()) - qMax(topo, m_paginas.at(i).top());
        if (visivel > maior) {
            maior = visivel;
            melhor = i;
        }
    }
    mudaPaginaAtual(melhor);
}

void VistaPaginas::scrollContentsBy(int dx, int dy)
{
    // Moves the painted pixels and repaints only the strip uncovered.
    viewport()->scroll(dx, dy);
    if (!m_navegando)
        atualizaPaginaAtual();
}

void VistaPaginas::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // In the fitting modes a new size means a new scale.
    recalcula();
}

void VistaPaginas::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return QAbstractScrollArea::wheelEvent(event);
    // One zoom level per wheel event, whatever the size of the delta.
    if (event->angleDelta().y() > 0)
        aumentaZoom();
    else if (event->angleDelta().y() < 0)
        diminuiZoom();
    event->accept();
}

QPixmap VistaPaginas::imagemPagina(int pagina, const QSize &tamanho)
{
    const auto guardada = m_imagens.constFind(pagina);
    // A cached image is reused only at the same logical size; a layout at another size repaints
    // it.
    if (guardada != m_imagens.constEnd() && guardada->deviceIndependentSize().toSize() == tamanho)
        return *guardada;
    const QPixmap imagem =
        DesenhaPagina(m_modelo.paginas.at(pagina), tamanho, pixelsPorMm(), devicePixelRatioF());
    m_imagens.insert(pagina, imagem);
    // Moves the page to the newest end of the order, keeping it there only once.
    m_ordemImagens.removeAll(pagina);
    m_ordemImagens << pagina;
    while (m_ordemImagens.size() > ImagensGuardadas)
        m_imagens.remove(m_ordemImagens.takeFirst());
    return imagem;
}

void VistaPaginas::paintEvent(QPaintEvent *event)
{
    QPainter pintor(viewport());
    const QPoint deslocamento(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const double k = pixelsPorMm();
    for (int i = 0; i < m_paginas.size(); ++i) {
        const QRect r = m_paginas.at(i).translated(deslocamento);
        // The extra 3 px take in the shadow, drawn offset by 3 px beneath the page.
        if (!r.adjusted(0, 0, 3, 3).intersects(event->rect()))
            continue; // only the pages in sight are drawn
        pintor.fillRect(r.translated(3, 3), QColor(0, 0, 0, 90));
        pintor.drawPixmap(r.topLeft(), imagemPagina(i, r.size()));
        for (int o = 0; o < m_ocorrencias.size(); ++o) {
            const Ocorrencia &oc = m_ocorrencias.at(o);
            if (oc.pagina != i)
                continue;
            const QRectF mm =
                AreaOcorrencia(m_modelo.paginas.at(i).textos.at(oc.texto), oc.inicio, oc.tamanho, k);
            // The match's mm box scaled to pixels and placed on this page's viewport corner.
            const QRectF a(r.left() + mm.left() * k, r.top() + mm.top() * k, mm.width() * k, mm.height() * k);
            const bool atual = o == m_ocorrenciaAtual;
            pintor.fillRect(a.adjusted(-1, -1, 1, 1), atual ? CorOcorrenciaAtual : CorOcorrencia);
            if (atual) {
                pintor.setPen(QPen(QColor(200, 60, 0), 1.5));
                pintor.drawRect(a.adjusted(-2, -2, 2, 2));
            }
        }
        if (m_figura.pagina == i) {
            pintor.setPen(QPen(CorFigura, 1.5));
            pintor.setBrush(Qt::NoBrush);
            // areaFigura is already in viewport coordinates, so no offset is applied here.
            pintor.drawRect(areaFigura(m_figura).adjusted(-2, -1, 2, 1));
        }
    }
}

} // namespace lumedra::shell
