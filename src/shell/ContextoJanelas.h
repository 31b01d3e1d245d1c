#pragma once
// What the windows opened from the main window share with it: the main data module, the action
// that opens the signature configuration, the spreadsheet-version text, the main window's status
// line, where silent refusals leave their reason, and the signature configuration opened on one
// entity (the answer "Sim" to the signature question).

#include <QString>

#include <functional>

class QAction;

namespace lumedra::data {
class Tdm;
}

namespace lumedra::shell {

struct ContextoJanelas
{
    data::Tdm &tdm;
    QAction *acDefineAssina = nullptr;
    // " - Planilha - Versão 2021)", built when the main window is first shown.
    QString versaoPlanilha;
    std::function<void(const QString &)> avisoStatus;
    // Opens the signature configuration modally on the entity of that code.
    std::function<void(const QString &codigoEntidade)> defineAssinaturas;
};

} // namespace lumedra::shell
