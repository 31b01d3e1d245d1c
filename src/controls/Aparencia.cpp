/*
 * Paints the suite's shared pictures in code onto transparent pixmaps of the caller's size, and
 * hands out its shared colour and caption font. Each pixmap function opens its own QPainter on a
 * fresh QPixmap and takes every coordinate as a fraction of the requested size, so the picture
 * scales with it. No state is kept between calls; each call draws anew.
 */
#include "Aparencia.h"

#include <QPainter>
#include <QPainterPath>

namespace lumedra::controls {

QColor verdeDinheiro()
{
    return QColor(192, 220, 192);
}

QFont fonteTahoma(int pixels, bool negrito)
{
    // The style hint lets Qt fall back to another sans-serif face when this family is not
    // installed.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

QPixmap pixmapAmpulheta(const QSize &tamanho)
{
    QPixmap pm(tamanho);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = tamanho.width(), h = tamanho.height();
    // Margins as fractions of the size: for a 40×80 pixmap the glass runs from x 7.2 to 32.8 and
    // from y 6.4 to 73.6, with its waist at y 40.
    const qreal m = w * 0.18, topo = h * 0.08, base = h * 0.92, meio = h / 2;

    // Glass: two bulbs meeting at a narrow waist.
    QPainterPath vidro;
    vidro.moveTo(m, topo);
    vidro.lineTo(w - m, topo);
    // The right side curves in to a neck 10% of the width wide (w/2 ± 0.05w) and out again; the
    // left side then mirrors it back to the top.
    vidro.cubicTo(w - m, meio - h * 0.12, w / 2 + w * 0.05, meio - h * 0.04, w / 2 + w * 0.05, meio);
    vidro.cubicTo(w / 2 + w * 0.05, meio + h * 0.04, w - m, meio + h * 0.12, w - m, base);
    vidro.lineTo(m, base);
    vidro.cubicTo(m, meio + h * 0.12, w / 2 - w * 0.05, meio + h * 0.04, w / 2 - w * 0.05, meio);
    vidro.cubicTo(w / 2 - w * 0.05, meio - h * 0.04, m, meio - h * 0.12, m, topo);
    p.setPen(QPen(QColor(40, 60, 80), qMax(1.5, w / 40)));
    p.setBrush(QColor(235, 245, 255));
    p.drawPath(vidro);

    // Sand: what is left above and the heap below, with the falling thread between them.
    const QColor areia(214, 170, 70);
    p.setPen(Qt::NoPen);
    p.setBrush(areia);
    QPainterPath cima;
    cima.moveTo(m + w * 0.12, meio - h * 0.2);
    cima.lineTo(w - m - w * 0.12, meio - h * 0.2);
    cima.lineTo(w / 2, meio - h * 0.02);
    cima.closeSubpath();
    p.drawPath(cima);
    QPainterPath baixo;
    baixo.moveTo(m + w * 0.02, base - 1);
    baixo.quadTo(w / 2, base - h * 0.3, w - m - w * 0.02, base - 1);
    baixo.closeSubpath();
    p.drawPath(baixo);
    p.drawRect(QRectF(w / 2 - w * 0.015, meio, w * 0.03, h * 0.3));

    // Wooden caps.
    p.setBrush(QColor(120, 72, 32));
    const qreal tampa = h * 0.08;
    // Each cap overhangs the glass by 8% of the width on both sides and is centred on the glass's
    // top or bottom line.
    p.drawRoundedRect(QRectF(m - w * 0.08, topo - tampa / 2, w - 2 * m + w * 0.16, tampa), 2, 2);
    p.drawRoundedRect(QRectF(m - w * 0.08, base - tampa / 2, w - 2 * m + w * 0.16, tampa), 2, 2);
    return pm;
}

QPixmap pixmapCalendario(const QSize &tamanho, bool habilitado)
{
    QPixmap pm(tamanho);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const int w = tamanho.width(), h = tamanho.height();
    const QColor tinta = habilitado ? QColor(40, 40, 40) : QColor(150, 150, 150);
    const QColor faixa = habilitado ? QColor(180, 30, 30) : QColor(170, 170, 170);
    // For 16×16 the sheet is 13×12 at (1, 2); its band is max(2, 12/4) = 3 px tall, and the day
    // cells start at y 7, stepping 3.33 px across and 3 px down.
    const QRect folha(1, 2, w - 3, h - 4);
    p.setPen(tinta);
    p.setBrush(Qt::white);
    p.drawRect(folha);
    // The month's band across the top, then a grid of days.
    const int alturaFaixa = qMax(2, folha.height() / 4);
    p.fillRect(QRect(folha.left() + 1, folha.top() + 1, folha.width() - 1, alturaFaixa), faixa);
    const int colunas = 3, linhas = 2;
    const int x0 = folha.left() + 2, y0 = folha.top() + alturaFaixa + 2;
    const qreal passoX = (folha.width() - 3) / qreal(colunas), passoY = (folha.bottom() - y0) / qreal(linhas);
    for (int l = 0; l < linhas; ++l)
        for (int c = 0; c < colunas; ++c)
            p.fillRect(QRectF(x0 + c * passoX, y0 + l * passoY, qMax(1.0, passoX - 1), qMax(1.0, passoY - 1)),
                       tinta);
    return pm;
}

QPixmap pixmapSeta(const QSize &tamanho, bool direita)
{
    QPixmap pm(tamanho);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    const qreal w = tamanho.width(), h = tamanho.height();
    // A right arrow has its tip at 70% of the width and its base at 35%; a left one mirrors them
    // at 30% and 65%. Vertically it spans the middle half.
    const qreal ponta = direita ? w * 0.7 : w * 0.3, base = direita ? w * 0.35 : w * 0.65;
    const QPointF pontos[3] = {{base, h * 0.25}, {ponta, h * 0.5}, {base, h * 0.75}};
    p.drawPolygon(pontos, 3);
    return pm;
}

} // namespace lumedra::controls
