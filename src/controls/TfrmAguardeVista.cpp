#include "TfrmAguardeVista.h"

#include "Aparencia.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

namespace lumedra::controls {

TfrmAguardeVista::TfrmAguardeVista(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAguardeVista"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(400, 100);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, verdeDinheiro());
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    auto *imagem = new QLabel(this);
    imagem->setObjectName(QStringLiteral("Image1"));
    imagem->setGeometry(10, 8, 76, 77);
    imagem->setPixmap(pixmapAmpulheta(QSize(76, 77)));

    m_caption = new QLabel(QStringLiteral("Aguarde..."), this);
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    m_caption->setFont(fonteTahoma(16, true));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setGeometry(96, 18, 290, 26);

    m_mensagem = new QLabel(QStringLiteral("..."), this);
    m_mensagem->setObjectName(QStringLiteral("Lmens1"));
    m_mensagem->setFont(fonteTahoma(11, false));
    m_mensagem->setAlignment(Qt::AlignCenter);
    // Two lines under the caption: what is being read, in words, is seldom short.
    m_mensagem->setWordWrap(true);
    m_mensagem->setGeometry(96, 46, 290, 34);

    m_progresso = new QProgressBar(this);
    m_progresso->setObjectName(QStringLiteral("Progress"));
    m_progresso->setGeometry(4, 82, 392, 14);
    m_progresso->setTextVisible(false);
    m_progresso->hide();
}

TfrmAguardeVista::~TfrmAguardeVista()
{
    // The base destructor hides without calling hideEvent: give the cursor back here.
    restauraCursor();
}

void TfrmAguardeVista::defineProgresso(const QString &mensagem, int passo, int total)
{
    // Whatever does not fit the two lines ends in "…": the start says what it is.
    const QFontMetrics medida(m_mensagem->font());
    m_mensagem->setText(medida.horizontalAdvance(mensagem) <= 2 * m_mensagem->width() - 40
                            ? mensagem
                            : medida.elidedText(mensagem, Qt::ElideRight, 2 * m_mensagem->width() - 40));
    m_mensagem->setToolTip(mensagem);
    if (total > 0) {
        m_progresso->setRange(0, total);
        m_progresso->setValue(qBound(0, passo, total));
    } else {
        m_progresso->setRange(0, 0);
    }
    m_progresso->show();
    pintaAgora();
}

void TfrmAguardeVista::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_cursorPosto) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursorPosto = true;
    }
    centraNaTela();
    pintaAgora();
}

void TfrmAguardeVista::hideEvent(QHideEvent *event)
{
    restauraCursor();
    QWidget::hideEvent(event);
}

void TfrmAguardeVista::paintEvent(QPaintEvent *)
{
    // Without a frame the window needs an edge of its own to stand out from what lies behind it.
    QPainter p(this);
    p.setPen(verdeDinheiro().darker(160));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TfrmAguardeVista::centraNaTela()
{
    QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (tela == nullptr)
        return;
    QRect r = frameGeometry();
    r.moveCenter(tela->availableGeometry().center());
    move(r.topLeft());
}

void TfrmAguardeVista::pintaAgora()
{
    if (!isVisible())
        return;
    repaint();
    // Keeps the window painted and the desktop's liveness checks answered while the work runs on
    // this thread; clicks and keys wait until the work is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmAguardeVista::restauraCursor()
{
    if (!m_cursorPosto)
        return;
    m_cursorPosto = false;
    QApplication::restoreOverrideCursor();
}

} // namespace lumedra::controls
