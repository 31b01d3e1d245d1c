#pragma once
// How the program's windows behave under any window manager, or none: a fixed window is a dialog of
// the window that opens it and never hides the program, the keyboard goes back to the window that
// opened a modal one, F1 opens the help everywhere, and a window opens centred on its parent.

#include <QtCore/qnamespace.h>

#include <functional>

class QApplication;
class QWidget;

namespace lumedra::controls {

// The flags of a fixed window: a dialog (the platform makes it transient for its parent), a title
// and never a minimise button, since a window manager minimises a dialog with the window it belongs
// to; `redimensionavel` adds maximise and close, `ajuda` the help button where the platform draws one.
Qt::WindowFlags FlagsDialogo(bool redimensionavel, bool ajuda);

// Once at start: the keyboard back to the opener when a modal window closes, a minimised dialog
// restored with its program, F1 and Shift+F1 calling the help set by DefineAjuda.
void PreparaJanelas(QApplication &app);

// What F1 opens; receives the window the key was pressed in. Unset: F1 does nothing.
void DefineAjuda(std::function<void(QWidget *janela)> ajuda);

// Centres the window on its parent's window (on the screen when it has none), moved back inside the
// available area of that screen so that its title bar can always be reached.
void CentraNoPai(QWidget &janela);

// Gives the keyboard to the window and, within it, to the widget that had it last; without a window
// manager the platform needs the focus set explicitly.
void DevolveTeclado(QWidget *janela);

} // namespace lumedra::controls
