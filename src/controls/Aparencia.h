#pragma once

// Colours, fonts and small pictures the in-house widgets share, drawn here so that no picture
// file has to travel with the program.

#include <QColor>
#include <QFont>
#include <QPixmap>

namespace lumedra::controls {

// The suite's "money green" (RGB 192, 220, 192): wait window and focused controls.
QColor verdeDinheiro();

// The sans-serif face installed here for the suite's Tahoma captions.
QFont fonteTahoma(int pixels, bool negrito);

// An hourglass for the wait window, drawn to the given size.
QPixmap pixmapAmpulheta(const QSize &tamanho);

// A small month calendar for the date edit's button.
QPixmap pixmapCalendario(const QSize &tamanho, bool habilitado);

// A small filled triangle pointing left or right, for the calendar's month arrows.
QPixmap pixmapSeta(const QSize &tamanho, bool direita);

} // namespace lumedra::controls
