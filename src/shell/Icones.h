#pragma once
// The program's small pictures, drawn in code in the program's teal so they need no image plugin
// and scale with the screen.

#include <QIcon>

namespace lumedra::shell {

QIcon IconePrograma();
QIcon IconeSair();
QIcon IconeDemonstrativos();
QIcon IconeQuadro();
QIcon IconeAjuda();

} // namespace lumedra::shell
