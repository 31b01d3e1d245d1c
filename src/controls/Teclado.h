#pragma once
// The keyboard as an accountant used to desktop programs expects it, for the whole program: Enter
// on the focused button presses it (as Space does), and Alt pressed alone reaches the menu bar.

class QApplication;

namespace lumedra::controls {

// Once at start, before the windows are made (a menu bar reads the Alt setting when it is made).
void PreparaTeclado(QApplication &app);

} // namespace lumedra::controls
