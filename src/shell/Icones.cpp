/*
 * Draws the program's icons in code with QPainter. desenha creates a transparent square pixmap of
 * the requested side and scales the painter so that each drawing lambda always works in 64 × 64
 * units. Each public function chooses a pixel size and paints simple shapes in teal, white or
 * blue.
 */
#include "Icones.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace lumedra::shell {

namespace {

// The teal shared by the icons below.
const QColor teal(0, 123, 123);

// Draws on a 64 x 64 canvas, scaled to the size asked for.
QIcon desenha(int lado, const std::function<void(QPainter &)> &pinta)
{
    QPixmap pixmap(lado, lado);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // For lado 32 the factor is 0.5, so a 4-unit pen comes out 2 px wide.
    p.scale(lado / 64.0, lado / 64.0);
    pinta(p);
    // The painter is ended before the pixmap is wrapped in the icon.
    p.end();
    return QIcon(pixmap);
}

} // namespace

QIcon IconePrograma()
{
    return desenha(64, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(teal);
        // A 60-unit rounded square inset 2 units from each edge, as the icon's background.
        p.drawRoundedRect(2, 2, 60, 60, 10, 10);
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({QPointF(14, 46), QPointF(32, 18), QPointF(50, 46)}));
        p.fillRect(16, 46, 32, 5, Qt::white);
    });
}

QIcon IconeSair()
{
    return desenha(64, [](QPainter &p) {
        // The icon has no background of its own; with the default empty brush the rectangle below
        // is only an outline.
        p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawRect(10, 8, 26, 48);
        p.drawLine(28, 32, 56, 32);
        p.drawLine(46, 22, 56, 32);
        p.drawLine(46, 42, 56, 32);
    });
}

QIcon IconeDemonstrativos()
{
    return desenha(64, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(12, 4, 40, 56, 4, 4);
        p.setBrush(teal);
        p.drawRect(18, 40, 7, 12);
        p.drawRect(29, 28, 7, 24);
        p.drawRect(40, 16, 7, 36);
    });
}

QIcon IconeQuadro()
{
    // Drawn at 32 px, yet the coordinates are still in 64 units.
    return desenha(32, [](QPainter &p) {
        p.setPen(QPen(teal, 4));
        p.setBrush(Qt::white);
        p.drawRect(10, 4, 44, 56);
        p.drawLine(18, 20, 46, 20);
        p.drawLine(18, 32, 46, 32);
        p.drawLine(18, 44, 36, 44);
    });
}

QIcon IconeAjuda()
{
    return desenha(48, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(21, 101, 192));
        p.drawEllipse(4, 4, 56, 56);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setBold(true);
        // A pixel size of 40 units; at 48 px it scales to 30 px.
        f.setPixelSize(40);
        p.setFont(f);
        p.drawText(QRect(4, 4, 56, 56), Qt::AlignCenter, QStringLiteral("?"));
    });
}

} // namespace lumedra::shell
