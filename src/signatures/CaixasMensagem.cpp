/*
 * Sends the program's information and error messages to a receiver set with
 * DefineReceptorMensagens or, when none is set, to a modal QMessageBox under the given parent;
 * Informa and MostraErro both caption theirs with TituloAplicacao().
 */
#include "CaixasMensagem.h"

#include <QApplication>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace lumedra::signatures {

namespace {

ReceptorMensagens &receptorAtual()
{
    // A function-local static, so the receiver exists on first use; an empty std::function tests
    // false in mostra, which then falls back to real boxes.
    static ReceptorMensagens receptor;
    return receptor;
}

void mostra(QWidget *pai, const CaixaMensagem &m)
{
    if (receptorAtual()) {
        receptorAtual()(m);
        return;
    }
    if (m.tipo == CaixaMensagem::Erro)
        QMessageBox::critical(pai, m.titulo, m.texto);
    else
        QMessageBox::information(pai, m.titulo, m.texto);
}

} // namespace

void DefineReceptorMensagens(ReceptorMensagens receptor)
{
    receptorAtual() = std::move(receptor);
}

QString TituloAplicacao()
{
    return u"Módulo Ensino (Plano de Contas Audesp)"_s;
}

void Informa(QWidget *pai, const QString &texto)
{
    mostra(pai, {CaixaMensagem::Informacao, TituloAplicacao(), texto});
}

void MostraErro(QWidget *pai, const QString &texto)
{
    mostra(pai, {CaixaMensagem::Erro, TituloAplicacao(), texto});
}

} // namespace lumedra::signatures
