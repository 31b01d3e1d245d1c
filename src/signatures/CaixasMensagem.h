#pragma once
// The message boxes of the signature windows. A caller without a display (a test) installs a
// receiver that gets each message instead of a modal box nobody would close.

#include <QString>

#include <functional>

class QWidget;

namespace lumedra::signatures {

struct CaixaMensagem
{
    enum Tipo
    {
        Informacao,
        Erro
    };
    Tipo tipo;
    QString titulo;
    QString texto;
};

using ReceptorMensagens = std::function<void(const CaixaMensagem &)>;
// Unset (the default): real boxes.
void DefineReceptorMensagens(ReceptorMensagens receptor);

// "Módulo Ensino (Plano de Contas Audesp)", the caption of the program's plain messages.
QString TituloAplicacao();

void Informa(QWidget *pai, const QString &texto);
void MostraErro(QWidget *pai, const QString &texto);

} // namespace lumedra::signatures
