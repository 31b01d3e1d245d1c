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

// Where the painter puts the baseline of a text's first line, in mm under the top of its box: a
// one-line text is centred in the box, a wrapped one starts at the box's top.
double BaseNaCaixa(const Fonte &fonte, double alturaCaixa, bool quebrado);
// The same on the page: the baseline of the text's first line, in mm from the paper's top.
double LinhaDeBase(const TextoPagina &texto);
// How far down a one-line box of `fonte` goes so that its text stands on the baseline a text of
// `referencia` has in a box of the same top and height (texts of two sizes on one line).
double AjusteDeBase(const Fonte &fonte, const Fonte &referencia, double alturaCaixa);

} // namespace lumedra::reports
