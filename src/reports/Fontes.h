#pragma once
// The one place where the printer and Windows font names of the layouts become fonts installed on
// this platform, and where texts are measured (in millimetres, independent of any screen).

#include "ModeloPagina.h"

#include <QFont>

namespace lumedra::reports {

// The installed family a layout font name stands for ("Roman 20cpi" -> a condensed serif,
// "Draft 10cpi" and "Courier New" -> a monospaced face, "Arial" -> a sans face).
QString FamiliaInstalada(const QString &nomeLayout);

// The font with the installed family, bold/italic, at fonte.pontos points.
QFont FonteInstalada(const Fonte &fonte);

// Width in mm of one line of text.
double LarguraTexto(const Fonte &fonte, const QString &texto);
// Height in mm of one line of the font (ascent + descent + leading).
double AlturaLinha(const Fonte &fonte);
// Height in mm of the text wrapped at word boundaries inside larguraMm (at least one line).
double AlturaTextoQuebrado(const Fonte &fonte, const QString &texto, double larguraMm);

} // namespace lumedra::reports
