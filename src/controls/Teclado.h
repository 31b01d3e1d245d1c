#pragma once
// The keyboard as an accountant used to desktop programs expects it, for the whole program: Enter
// on the focused button presses it (as Space does), Alt pressed alone reaches the menu bar, and the
// windows behave as Janelas.h says (F1, the keyboard back after a modal window).

class QApplication;

namespace lumedra::controls {

// Once at start, before the windows are made (a menu bar reads the Alt setting when it is made).
void PreparaTeclado(QApplication &app);

} // namespace lumedra::controls
