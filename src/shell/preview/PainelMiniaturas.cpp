// Page thumbnails.

#include "PainelMiniaturas.h"

#include "VistaPaginas.h"

#include <QPainter>
#include <QScrollBar>

namespace lumedra::shell {

namespace {

// Every thumbnail is this wide; its height follows the paper's proportions, so all icons share one
// size.
constexpr int LarguraMiniatura = 120; // px
constexpr int DesenhosPorVez = 4;     // thumbnails drawn per idle turn, so input stays responsive

} // namespace

PainelMiniaturas::PainelMiniaturas(const reports::ModeloPaginas &modelo, QWidget *parent)
    : QListWidget(parent), m_modelo(modelo)
{
    // A model without a paper size is shown as A4 portrait: 120 px wide gives 120 × 297 / 210 ≈
    // 169.7, so icons of 120 × 170.
    const QSizeF papel = modelo.papel.isEmpty() ? QSizeF(210, 297) : modelo.papel;
    const QSize icone(LarguraMiniatura, qRound(LarguraMiniatura * papel.height() / papel.width()));
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(6);
    setIconSize(icone);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every item has the border, so marking one moves nothing; the mark is its colour.
    setStyleSheet(QStringLiteral("QListWidget::item { border: 3px solid transparent; }"
                                 "QListWidget::item:selected { border-color: palette(highlight);"
                                 " background: transparent; color: palette(text); }"));
    // The horizontal scroll bar is off, so the panel is made wide enough for the icon, the 6 px
    // spacing on each side, the vertical scroll bar, both frame edges and 8 px to spare.
    setFixedWidth(icone.width() + 2 * 6 + verticalScrollBar()->sizeHint().width() + 2 * frameWidth() + 8);

    // Each page starts as a white placeholder of the icon's size; desenhaPendentes replaces it
    // later, and m_desenhadas keeps one flag per page.
    QPixmap branca(icone);
    branca.fill(Qt::white);
    for (int i = 0; i < modelo.paginas.size(); ++i) {
        auto *item = new QListWidgetItem(QIcon(branca), QString::number(i + 1), this);
        item->setTextAlignment(Qt::AlignHCenter);
        item->setToolTip(QStringLiteral("Página %1").arg(i + 1));
    }
    m_desenhadas = QList<bool>(modelo.paginas.size(), false);

    // A zero-interval single-shot timer runs once the pending events are handled; starting it
    // again before it fires only restarts it, so several triggers give one run.
    m_pendentes.setSingleShot(true);
    m_pendentes.setInterval(0);
    connect(&m_pendentes, &QTimer::timeout, this, &PainelMiniaturas::desenhaPendentes);
    // The row is -1 when there is no current item; only a real page is passed on.
    connect(this, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (linha >= 0)
            emit paginaEscolhida(linha);
    });
}

void PainelMiniaturas::marcaPagina(int pagina)
{
    // Blocked so that following the view's page does not emit paginaEscolhida and send the view
    // back to the page.
    const QSignalBlocker bloqueio(this);
    setCurrentRow(pagina);
    // item() is null for a row out of range, such as -1 or any row of an empty model; the scroll
    // is then skipped.
    if (QListWidgetItem *i = item(pagina))
        scrollToItem(i);
}

void PainelMiniaturas::desenha(int pagina)
{
    const QSize tamanho = iconSize();
    // The scale is pixels per mm: a 120 px icon on 210 mm paper gives about 0.571.
    QPixmap imagem = DesenhaPagina(m_modelo.paginas.at(pagina), tamanho,
                                   tamanho.width() / m_modelo.papel.width(), devicePixelRatioF());
    QPainter pintor(&imagem);
    pintor.setPen(Qt::gray);
    // Inset by half a pixel so that the 1 px grey frame falls wholly inside the picture.
    pintor.drawRect(QRectF(0, 0, tamanho.width(), tamanho.height()).adjusted(0.5, 0.5, -0.5, -0.5));
    pintor.end();
    QIcon icone(imagem);
    icone.addPixmap(imagem, QIcon::Selected); // the current page is framed, not tinted
    item(pagina)->setIcon(icone);
    m_desenhadas[pagina] = true;
}

void PainelMiniaturas::desenhaPendentes()
{
    // Those in sight first; then the rest, a few per turn of the event loop.
    int feitas = 0;
    const QRect vista = viewport()->rect();
    // First pass: only pages whose item intersects the viewport; feitas caps both passes together
    // at DesenhosPorVez.
    for (int i = 0; i < count() && feitas < DesenhosPorVez; ++i)
        if (!m_desenhadas.at(i) && visualItemRect(item(i)).intersects(vista)) {
            desenha(i);
            ++feitas;
        }
    // Second pass: whatever the cap leaves goes to the undrawn pages in page order.
    for (int i = 0; i < count() && feitas < DesenhosPorVez; ++i)
        if (!m_desenhadas.at(i)) {
            desenha(i);
            ++feitas;
        }
    // The timer is started again only while a page remains undrawn, so the work ends by itself.
    if (feitas > 0 && m_desenhadas.contains(false))
        m_pendentes.start();
}

// Showing, resizing and scrolling can each bring undrawn items into sight, so each of them starts
// the timer.
void PainelMiniaturas::showEvent(QShowEvent *event)
{
    QListWidget::showEvent(event);
    m_pendentes.start();
}

void PainelMiniaturas::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    m_pendentes.start();
}

void PainelMiniaturas::scrollContentsBy(int dx, int dy)
{
    QListWidget::scrollContentsBy(dx, dy);
    m_pendentes.start();
}

} // namespace lumedra::shell
