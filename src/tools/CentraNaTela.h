#pragma once
// The tools' windows open in the middle of the screen, wherever the main window is.

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace lumedra::tools {

inline void CentraNaTela(QWidget &janela)
{
    QScreen *tela = janela.screen() ? janela.screen() : QGuiApplication::primaryScreen();
    if (tela == nullptr)
        return;
    QRect r = janela.frameGeometry();
    r.moveCenter(tela->availableGeometry().center());
    janela.move(r.topLeft());
}

} // namespace lumedra::tools
