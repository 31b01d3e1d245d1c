#include "Mensagens.h"

#include "Erro.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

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
    QPointer<QWidget> foco = QApplication::focusWidget();
    QPointer<QWidget> janela = foco ? foco->window() : pai ? pai->window() : nullptr;
    const std::unique_ptr<QMessageBox> caixa = CriaCaixa(pai, m);
    const bool sim = caixa->exec() == QMessageBox::Yes;
    // Without a window manager nobody gives the keyboard back to the window the box covered.
    if (janela && janela->isVisible()) {
        janela->activateWindow();
        if (foco)
            foco->setFocus(Qt::OtherFocusReason);
    }
    return m.tipo == Mensagem::Pergunta ? sim : true;
}

QString textoDoErro(const std::exception &e)
{
    if (const auto *erro = dynamic_cast<const lumedra::Erro *>(&e))
        return erro->mensagem();
    return QString::fromLocal8Bit(e.what());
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

std::unique_ptr<QMessageBox> CriaCaixa(QWidget *pai, const Mensagem &m)
{
    QMessageBox::Icon icone = QMessageBox::Information;
    switch (m.tipo) {
    case Mensagem::Informacao:
        break;
    case Mensagem::Aviso:
        icone = QMessageBox::Warning;
        break;
    case Mensagem::Erro:
        icone = QMessageBox::Critical;
        break;
    case Mensagem::Pergunta:
        icone = QMessageBox::Question;
        break;
    }
    auto caixa = std::make_unique<QMessageBox>(icone, m.titulo, m.texto, QMessageBox::NoButton, pai);
    caixa->setInformativeText(m.detalhe);
    if (m.tipo == Mensagem::Pergunta) {
        caixa->addButton(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
        caixa->addButton(QMessageBox::No)->setText(QStringLiteral("&Não"));
        caixa->setDefaultButton(QMessageBox::No);
        caixa->setEscapeButton(QMessageBox::No);
    } else {
        caixa->addButton(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    }
    return caixa;
}

void MostraErro(QWidget *pai, const QString &titulo, const QString &texto, const QString &detalhe)
{
    mostra(pai, {Mensagem::Erro, titulo, texto, detalhe});
}

bool Pergunta(QWidget *pai, const QString &titulo, const QString &texto)
{
    return mostra(pai, {Mensagem::Pergunta, titulo, texto});
}

bool ExecutaAcao(QWidget *pai, const std::function<void()> &acao)
{
    return ExecutaAcao(pai, QString(), acao);
}

bool ExecutaAcao(QWidget *pai, const QString &oQueFalhou, const std::function<void()> &acao)
{
    QString texto;
    try {
        acao();
        return true;
    } catch (const std::exception &e) {
        texto = textoDoErro(e);
    }
    if (oQueFalhou.isEmpty())
        MostraErro(pai, TituloAplicacao(), texto);
    else
        MostraErro(pai, TituloAplicacao(), oQueFalhou, texto);
    return false;
}

} // namespace lumedra::controls
