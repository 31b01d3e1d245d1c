#include "Mensagens.h"

#include "Erro.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

#include <exception>

namespace lumedra::controls {

namespace {

Interceptador &interceptadorAtual()
{
    static Interceptador interceptador;
    return interceptador;
}

bool mostra(QWidget *pai, const Mensagem &m)
{
    if (interceptadorAtual())
        return interceptadorAtual()(m);
    // Whatever the work left behind, a box is answered with the normal cursor.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    switch (m.tipo) {
    case Mensagem::Informacao:
        QMessageBox::information(pai, m.titulo, m.texto);
        return true;
    case Mensagem::Aviso:
        QMessageBox::warning(pai, m.titulo, m.texto);
        return true;
    case Mensagem::Erro:
        QMessageBox::critical(pai, m.titulo, m.texto);
        return true;
    case Mensagem::Pergunta:
        return QMessageBox::question(pai, m.titulo, m.texto, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    }
    return false;
}

} // namespace

QString TituloAplicacao()
{
    return QStringLiteral("Módulo Ensino (Plano de Contas Audesp)");
}

void DefineFormatosBrasileiros()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void DefineInterceptador(Interceptador interceptador)
{
    interceptadorAtual() = std::move(interceptador);
}

void Informa(QWidget *pai, const QString &titulo, const QString &texto)
{
    mostra(pai, {Mensagem::Informacao, titulo, texto});
}

void Avisa(QWidget *pai, const QString &titulo, const QString &texto)
{
    mostra(pai, {Mensagem::Aviso, titulo, texto});
}

void MostraErro(QWidget *pai, const QString &titulo, const QString &texto)
{
    mostra(pai, {Mensagem::Erro, titulo, texto});
}

bool Pergunta(QWidget *pai, const QString &titulo, const QString &texto)
{
    return mostra(pai, {Mensagem::Pergunta, titulo, texto});
}

bool ExecutaAcao(QWidget *pai, const std::function<void()> &acao)
{
    QString texto;
    try {
        acao();
        return true;
    } catch (const lumedra::Erro &e) {
        texto = e.mensagem();
    } catch (const std::exception &e) {
        texto = QString::fromLocal8Bit(e.what());
    }
    MostraErro(pai, TituloAplicacao(), texto);
    return false;
}

} // namespace lumedra::controls
