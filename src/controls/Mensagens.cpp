/*
 * Shows the program's message boxes through one path: Informa, Avisa, MostraErro and Pergunta each
 * build a Mensagem and pass it to mostra. mostra hands it to the installed interceptor if there is
 * one, and otherwise builds the box with CriaCaixa and runs it modally. CriaCaixa splits the
 * "\nDetalhe: " part out of the text and the detail, then fills a framed plain-text box with
 * Portuguese buttons, widened to its title. ExecutaAcao turns any std::exception an action throws
 * into MostraErro. The interceptor is the only state shared between calls.
 */
#include "Mensagens.h"

#include "Erro.h"
#include "Janelas.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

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
    // With an interceptor set, no box is built and its answer is returned for every kind of
    // message; only Pergunta's callers read it.
    if (interceptadorAtual())
        return interceptadorAtual()(m);
    // Whatever the work left behind, a box is answered with the normal cursor.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // Both pointers are taken before exec, while the box does not yet hold the focus; QPointer
    // becomes null if either widget is destroyed while the box is open.
    QPointer<QWidget> foco = QApplication::focusWidget();
    QPointer<QWidget> janela = foco ? foco->window() : pai ? pai->window() : nullptr;
    const std::unique_ptr<QMessageBox> caixa = CriaCaixa(pai, m);
    const bool sim = caixa->exec() == QMessageBox::Yes;
    // Without a window manager nobody gives the keyboard back to the window the box covered.
    if (janela && janela->isVisible()) {
        DevolveTeclado(janela);
        if (foco)
            foco->setFocus(Qt::OtherFocusReason);
    }
    return m.tipo == Mensagem::Pergunta ? sim : true;
}

// The program's frame colour: teal, as the windows' title strips.
class CaixaMensagem : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void paintEvent(QPaintEvent *evento) override
    {
        QMessageBox::paintEvent(evento);
        QPainter p(this);
        p.setPen(QPen(QColor(0, 127, 127), 2));
        p.setBrush(Qt::NoBrush);
        // The 2 px pen is centred on its path, so the rectangle is pulled in by 1 px to keep the
        // whole stroke inside the box.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

const QString marcaDetalhe = QStringLiteral("\nDetalhe: ");

QString junta(const QStringList &partes)
{
    // Parts are trimmed and empty ones dropped, so {"Falhou. ", "  "} gives "Falhou." with no
    // trailing newline.
    QStringList cheias;
    for (const QString &parte : partes)
        if (!parte.trimmed().isEmpty())
            cheias << parte.trimmed();
    return cheias.join(QLatin1Char('\n'));
}

// A window manager cuts a title longer than the window ("Módulo Ensin… ntas Audesp)"): the box is made
// at least as wide as its title, with room for the title bar's icon and buttons.
void larguraDoTitulo(QMessageBox &caixa)
{
    auto *grade = qobject_cast<QGridLayout *>(caixa.layout());
    if (grade == nullptr || caixa.windowTitle().isEmpty())
        return;
    QFont fonte = caixa.font();
    fonte.setBold(true);
    // Example: a title 300 px wide in the bold font asks for 460 px; on a screen 1000 px wide the
    // cap of 900 leaves it at 460.
    int largura = QFontMetrics(fonte).horizontalAdvance(caixa.windowTitle()) + 160;
    if (const QScreen *tela = caixa.screen())
        largura = qMin(largura, tela->availableGeometry().width() * 9 / 10);
    // The spacer goes in a new last row spanning all columns, so it sets the grid's minimum width
    // without moving any existing item.
    grade->addItem(new QSpacerItem(largura, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grade->rowCount(),
                   0, 1, grade->columnCount());
}

QString textoDoErro(const std::exception &e)
{
    if (const auto *erro = dynamic_cast<const lumedra::Erro *>(&e))
        return erro->mensagem();
    // Any other exception's what() is decoded with the local 8-bit encoding.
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
    // The sentences of the message and of its detail first; what the engine said under them.
    const TextoSeparado texto = SeparaDetalhe(m.texto);
    const TextoSeparado detalhe = SeparaDetalhe(m.detalhe);
    // Example: texto "Não foi possível abrir.\nDetalhe: no such table" with an empty detalhe gives
    // the sentence "Não foi possível abrir." with "no such table" under it. When neither string
    // holds the marker, texto and detalhe are used unchanged.
    const bool separado = !texto.detalhe.isEmpty() || !detalhe.detalhe.isEmpty();
    const QString frase = separado ? junta({texto.frase, detalhe.frase}) : m.texto;
    const QString sob = separado ? junta({texto.detalhe, detalhe.detalhe}) : m.detalhe;
    std::unique_ptr<QMessageBox> caixa =
        std::make_unique<CaixaMensagem>(icone, m.titulo, frase, QMessageBox::NoButton, pai);
    caixa->setTextFormat(Qt::PlainText);
    caixa->setInformativeText(sob);
    // setTextFormat covers only the main label, so the informative label is found by the object
    // name Qt gives it and set to plain text as well.
    if (auto *rotulo = caixa->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        rotulo->setTextFormat(Qt::PlainText);
    if (m.tipo == Mensagem::Pergunta) {
        caixa->addButton(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
        caixa->addButton(QMessageBox::No)->setText(QStringLiteral("&Não"));
        caixa->setDefaultButton(QMessageBox::No);
        caixa->setEscapeButton(QMessageBox::No);
    } else {
        caixa->addButton(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    }
    larguraDoTitulo(*caixa);
    return caixa;
}

TextoSeparado SeparaDetalhe(const QString &texto)
{
    const qsizetype marca = texto.indexOf(marcaDetalhe);
    if (marca < 0)
        return {texto, {}};
    // Only the first marker splits: for "A\nDetalhe: B\nDetalhe: C" the sentence is "A" and the
    // detail "B\nDetalhe: C".
    return {texto.left(marca), texto.mid(marca + marcaDetalhe.size())};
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
    // Only std::exception and its subclasses are caught; anything else leaves ExecutaAcao.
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
