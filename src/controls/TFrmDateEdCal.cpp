/*
 * Builds the single calendar window: a title strip with the month name, arrow and close buttons
 * over a 7 x 7 day grid. Everything shown derives from m_ativa: defineDataAtiva stores it,
 * retitles and repaints, and the grid asks dataDaCelula for each cell's date. abre ties the window
 * to a date edit, places it and shows it; confirma closes it and writes m_ativa back to that edit.
 * One event filter records the modifiers of arrow clicks and lets the strip, title and grid drag
 * the frameless window.
 */
#include "TFrmDateEdCal.h"

#include "Aparencia.h"
#include "TEvDateEdit.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

namespace lumedra::controls {

namespace {

// The grid is 7 x 25 = 175 by 7 x 15 = 105 pixels. Placed at (2, 25), it ends at 177 and 130,
// inside the 179 x 131 window and its one-pixel border.
constexpr int LarguraCelula = 25;
constexpr int AlturaCelula = 15;
constexpr int Colunas = 7;
constexpr int Linhas = 7;
// The title strip of the active calendar: RGB 43, 68, 83 with white text.
const QColor CorTituloAtivo(43, 68, 83);
const QColor CorTituloInativo(191, 205, 219);
const QColor CorTextoTituloInativo(67, 78, 84);

// Index 0 is Sunday, matching column 0 of the grid as laid out by primeiraCelula.
const char16_t *const NomesDias[Colunas] = {u"Dom", u"Seg", u"Ter", u"Qua", u"Qui", u"Sex", u"Sáb"};
const char16_t *const NomesMeses[12] = {u"Janeiro",  u"Fevereiro", u"Março",    u"Abril",
                                        u"Maio",     u"Junho",     u"Julho",    u"Agosto",
                                        u"Setembro", u"Outubro",   u"Novembro", u"Dezembro"};

QPointer<TFrmDateEdCal> calendarioDoPrograma;

QDate primeiraCelula(const QDate &ativa)
{
    const QDate primeiro(ativa.year(), ativa.month(), 1);
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), and % 7 turns Sunday into 0. A month starting
    // on a Wednesday (3) begins the grid three days earlier, on Sunday; one starting on Sunday
    // begins it on the 1st. Six rows of seven cover at most 6 + 31 = 37 days, so the whole month
    // always shows.
    return primeiro.addDays(-(primeiro.dayOfWeek() % 7));
}

} // namespace

// The 7 x 7 grid of the calendar: day names on the first row, six weeks under them.
class GradeCalendario : public QWidget
{
public:
    explicit GradeCalendario(TFrmDateEdCal *calendario) : QWidget(calendario), m_calendario(calendario)
    {
        setObjectName(QStringLiteral("StrGrid"));
        setFixedSize(Colunas * LarguraCelula, Linhas * AlturaCelula);
        setFocusPolicy(Qt::StrongFocus);
    }

    static QRect celula(int coluna, int linha)
    {
        return QRect(coluna * LarguraCelula, linha * AlturaCelula, LarguraCelula, AlturaCelula);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(fonteTahoma(10, false));
        const QDate ativa = m_calendario->ActiveDate();
        for (int coluna = 0; coluna < Colunas; ++coluna) {
            p.fillRect(celula(coluna, 0), palette().color(QPalette::Button));
            p.setPen(CorTituloAtivo);
            p.drawText(celula(coluna, 0), Qt::AlignCenter, QString::fromUtf16(NomesDias[coluna]));
        }
        p.setFont(fonteTahoma(11, false));
        for (int linha = 1; linha < Linhas; ++linha) {
            for (int coluna = 0; coluna < Colunas; ++coluna) {
                const QDate data = m_calendario->dataDaCelula(coluna, linha);
                QColor fundo = palette().color(QPalette::Base);
                QColor texto = palette().color(QPalette::Text);
                // The active date is drawn like the active title strip; days of the neighbouring
                // months in the first and last rows are greyed.
                if (data == ativa) {
                    fundo = CorTituloAtivo;
                    texto = Qt::white;
                } else if (data.month() != ativa.month()) {
                    texto = Qt::gray;
                }
                p.fillRect(celula(coluna, linha), fundo);
                p.setPen(texto);
                p.drawText(celula(coluna, linha), Qt::AlignCenter, QString::number(data.day()));
            }
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            escolhe(event->position().toPoint());
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // Confirms only when the point lies on a day cell; the day-name row and points outside the
        // grid are ignored.
        if (event->button() == Qt::LeftButton && escolhe(event->position().toPoint()))
            m_calendario->confirma();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_calendario->confirma();
            return;
        case Qt::Key_Escape:
            m_calendario->close();
            return;
        case Qt::Key_Left:
            m_calendario->defineDataAtiva(m_calendario->ActiveDate().addDays(-1));
            return;
        case Qt::Key_Right:
            m_calendario->defineDataAtiva(m_calendario->ActiveDate().addDays(1));
            return;
        case Qt::Key_Up:
            m_calendario->defineDataAtiva(m_calendario->ActiveDate().addDays(-7));
            return;
        case Qt::Key_Down:
            m_calendario->defineDataAtiva(m_calendario->ActiveDate().addDays(7));
            return;
        case Qt::Key_PageUp:
            m_calendario->navega(-1);
            return;
        case Qt::Key_PageDown:
            m_calendario->navega(1);
            return;
        default:
            QWidget::keyPressEvent(event);
        }
    }

private:
    bool escolhe(const QPoint &ponto)
    {
        // Integer division maps pixels to cells: a point at (60, 40) falls in column 2, row 2.
        const int coluna = ponto.x() / LarguraCelula, linha = ponto.y() / AlturaCelula;
        if (linha < 1 || linha >= Linhas || coluna < 0 || coluna >= Colunas)
            return false;
        m_calendario->defineDataAtiva(m_calendario->dataDaCelula(coluna, linha));
        return true;
    }

    TFrmDateEdCal *m_calendario;
};

// Created without a parent, so it is a top-level window of its own; the deleteLater at aboutToQuit
// ends it and empties the guard, and a later call would build a new one.
TFrmDateEdCal *TFrmDateEdCal::instancia()
{
    if (calendarioDoPrograma.isNull()) {
        calendarioDoPrograma = new TFrmDateEdCal;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, calendarioDoPrograma.data(),
                         &QObject::deleteLater);
    }
    return calendarioDoPrograma.data();
}

TFrmDateEdCal::TFrmDateEdCal()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_ativa(QDate::currentDate())
{
    setObjectName(QStringLiteral("FrmDateEdCal"));
    // While shown, application modality blocks input to every other window, which is why confirma
    // closes before handing the focus back.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(Largura, Altura);

    m_panMonth = new QWidget(this);
    m_panMonth->setObjectName(QStringLiteral("PanMonth"));
    m_panMonth->setGeometry(1, 1, Largura - 2, 23);
    m_panMonth->setAutoFillBackground(true);
    auto *faixa = new QHBoxLayout(m_panMonth);
    faixa->setContentsMargins(4, 1, 1, 1);
    faixa->setSpacing(1);

    m_titulo = new QLabel(m_panMonth);
    m_titulo->setObjectName(QStringLiteral("lblMes"));
    m_titulo->setFont(fonteTahoma(12, true));
    faixa->addWidget(m_titulo, 1);

    auto *setas = new QWidget(m_panMonth);
    setas->setObjectName(QStringLiteral("UpDownMonth"));
    auto *pares = new QHBoxLayout(setas);
    pares->setContentsMargins(0, 0, 0, 0);
    pares->setSpacing(0);
    m_anterior = new QToolButton(setas);
    m_anterior->setObjectName(QStringLiteral("BtnMesAnterior"));
    m_anterior->setIcon(pixmapSeta(QSize(12, 12), false));
    m_seguinte = new QToolButton(setas);
    m_seguinte->setObjectName(QStringLiteral("BtnMesSeguinte"));
    m_seguinte->setIcon(pixmapSeta(QSize(12, 12), true));
    for (QToolButton *seta : {m_anterior, m_seguinte}) {
        seta->setFixedSize(20, 20);
        // The arrows never take the focus, so it stays on the grid and the keys keep working after
        // a click.
        seta->setFocusPolicy(Qt::NoFocus);
        seta->setToolTip(QStringLiteral("Mês (Shift: ano; Ctrl: dez anos)"));
        // The modifiers held at the click choose the step.
        seta->installEventFilter(this);
        pares->addWidget(seta);
    }
    // clicked fires on release, after the event filter has stored the modifiers of that release,
    // so mesesDaSeta sees the keys held at the click.
    connect(m_anterior, &QToolButton::clicked, this, [this] { navega(mesesDaSeta(-1)); });
    connect(m_seguinte, &QToolButton::clicked, this, [this] { navega(mesesDaSeta(1)); });
    faixa->addWidget(setas);

    auto *fechar = new QToolButton(m_panMonth);
    fechar->setObjectName(QStringLiteral("BtnClose"));
    fechar->setText(QStringLiteral("×"));
    fechar->setToolTip(QStringLiteral("Fechar"));
    fechar->setFixedSize(20, 20);
    fechar->setFocusPolicy(Qt::NoFocus);
    connect(fechar, &QToolButton::clicked, this, &QWidget::close);
    faixa->addWidget(fechar);

    m_grade = new GradeCalendario(this);
    m_grade->move(2, 25);
    m_panMonth->installEventFilter(this);
    m_titulo->installEventFilter(this);
    m_grade->installEventFilter(this);

    pintaTitulo(false);
    defineDataAtiva(m_ativa);
}

QPoint TFrmDateEdCal::posicao(const QRect &controle, const QRect &area)
{
    int x = controle.left() - 2;
    // For a control from x 1800 to 1919 on an area ending at 1919, 1798 + 179 passes 1920, so x
    // becomes 1919 + 1 - 179 - 2 = 1739.
    if (x + Largura > area.right() + 1)
        x = controle.right() + 1 - Largura - 2;
    // bottom() + 1 is the first row under the control; the window starts 3 pixels above it,
    // overlapping the control's lower edge.
    int y = controle.bottom() + 1 - 3;
    if (y + Altura > area.bottom() + 1)
        y = controle.top() - 2 - Altura;
    return QPoint(x, y);
}

void TFrmDateEdCal::abre(TEvDateEdit *dono)
{
    m_dono = dono;
    m_donoObjeto = dono;
    // UniqueConnection avoids duplicates when the same edit opens the calendar again. Edits that
    // opened it earlier stay connected, which is why donoDestruido checks which object ended.
    connect(dono, &QObject::destroyed, this, &TFrmDateEdCal::donoDestruido, Qt::UniqueConnection);
    defineDataAtiva(dono->DateValue().isValid() ? dono->DateValue() : QDate::currentDate());
    const QRect controle(dono->mapToGlobal(QPoint(0, 0)), dono->size());
    // screen() can be null for a widget not yet placed on a screen; the primary screen then
    // supplies the area.
    QScreen *tela = dono->screen() ? dono->screen() : QGuiApplication::primaryScreen();
    move(posicao(controle, tela->availableGeometry()));
    show();
    raise();
    activateWindow();
    m_grade->setFocus(Qt::ActiveWindowFocusReason);
}

QString TFrmDateEdCal::titulo() const
{
    return QString::fromUtf16(NomesMeses[m_ativa.month() - 1]) + u'/' + QString::number(m_ativa.year());
}

QDate TFrmDateEdCal::dataDaCelula(int coluna, int linha) const
{
    // Row 1, column 0 is the first cell; each row adds seven days, so row 6, column 6 is 41 days
    // after it.
    return primeiraCelula(m_ativa).addDays((linha - 1) * Colunas + coluna);
}

QPoint TFrmDateEdCal::centroDaCelula(int coluna, int linha) const
{
    return GradeCalendario::celula(coluna, linha).center();
}

void TFrmDateEdCal::navega(int meses)
{
    // addMonths keeps the day when it exists and otherwise takes the target month's last day.
    defineDataAtiva(m_ativa.addMonths(meses));
}

void TFrmDateEdCal::defineDataAtiva(const QDate &data)
{
    // An invalid date leaves the date, the title and the grid as they were.
    if (!data.isValid())
        return;
    m_ativa = data;
    m_titulo->setText(titulo());
    m_grade->update();
}

void TFrmDateEdCal::confirma()
{
    // Closing comes first, so the application-modal window no longer blocks the edit's window when
    // that window is activated and focused.
    close();
    if (m_dono.isNull())
        return;
    m_dono->setDateValue(m_ativa);
    m_dono->activateWindow();
    m_dono->setFocus(Qt::OtherFocusReason);
    m_dono->selectAll();
}

void TFrmDateEdCal::donoDestruido(QObject *objeto)
{
    // A modal calendar left without its date edit would only be in the way. A widget signals its
    // destruction before its guards are cleared, hence the comparison, made on the plain object:
    // what is being destroyed is no longer a date edit.
    if (m_dono.isNull() || m_donoObjeto == objeto) {
        m_dono = nullptr;
        m_donoObjeto = nullptr;
        close();
    }
}

int TFrmDateEdCal::mesesDaSeta(int sentido) const
{
    // Ctrl is tested first and wins when both are held: Ctrl+Shift on the next arrow gives 120
    // months.
    if (m_modificadoresDoClique & Qt::ControlModifier)
        return sentido * 120;
    if (m_modificadoresDoClique & Qt::ShiftModifier)
        return sentido * 12;
    return sentido;
}

void TFrmDateEdCal::pintaTitulo(bool ativo)
{
    QPalette pal = m_panMonth->palette();
    // The strip fills its background with Window; the title label, its child, takes WindowText
    // from the strip's palette.
    pal.setColor(QPalette::Window, ativo ? CorTituloAtivo : CorTituloInativo);
    pal.setColor(QPalette::WindowText, ativo ? QColor(Qt::white) : CorTextoTituloInativo);
    m_panMonth->setPalette(pal);
}

void TFrmDateEdCal::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    pintaTitulo(isActiveWindow());
    // isVisible keeps a deactivation caused by the closing itself from closing again. Without a
    // live edit, or with AutoHideCalendar off, the calendar stays open.
    if (!isActiveWindow() && isVisible() && m_dono && m_dono->AutoHideCalendar())
        close();
}

bool TFrmDateEdCal::eventFilter(QObject *objeto, QEvent *event)
{
    const bool seta = objeto == m_anterior || objeto == m_seguinte;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (seta) {
            m_modificadoresDoClique = mouse->modifiers();
        } else if (mouse->button() == Qt::LeftButton) {
            // A left press starts a drag and the release ends it. The point is kept in global
            // coordinates, so moving the window does not shift the reference.
            m_arrastando = event->type() == QEvent::MouseButtonPress;
            m_ultimoPonto = mouse->globalPosition().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        // Dragging the title strip or the grid carries the window along.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!seta && m_arrastando && (mouse->buttons() & Qt::LeftButton)) {
            const QPoint ponto = mouse->globalPosition().toPoint();
            // The window moves by the pointer's travel: from (500, 300) to (510, 305) it moves 10
            // right and 5 down.
            move(pos() + ponto - m_ultimoPonto);
            m_ultimoPonto = ponto;
        }
        break;
    }
    default:
        break;
    }
    // The base filter does not consume events, so the grid still picks days and the arrows still
    // click.
    return QWidget::eventFilter(objeto, event);
}

void TFrmDateEdCal::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace lumedra::controls
