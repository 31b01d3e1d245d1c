#pragma once
// The error every layer of the core raises: a Portuguese message for the user, carried up to
// the window or the command line, which shows it (a message box, or standard error and an
// exit status). Database errors carry the driver's text.

#include <QString>
#include <stdexcept>

namespace lumedra {

class Erro : public std::runtime_error
{
public:
    explicit Erro(const QString &mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem)
    {}
    const QString &mensagem() const noexcept { return m_mensagem; }

private:
    QString m_mensagem;
};

} // namespace lumedra
