/*
 * A line edit that holds a QDate in m_data and keeps it in step with its text. Every text change
 * is reparsed through textoData::valor, and defineData emits dataAlterada only when the date
 * changes. The input mask is applied only while the control has the focus (preparaMascara);
 * unfocused, paintEvent draws the held date alone. Leaving goes through aceitaSaida, which
 * completes or refuses the typed date; a refusal pulls the focus back and may swallow the click
 * that caused it. The button inside the right edge opens the shared TFrmDateEdCal unless
 * OnBtnClick is set.
 */
#include "TEvDateEdit.h"

#include "Aparencia.h"
#include "TFrmDateEdCal.h"
#include "TextoData.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace lumedra::controls {

namespace {

// Swallows the click that tried to take the focus from an impossible date, up to its release, so
// the button under the mouse (e.g. "&Imprimir") never acts on a date the user still has to fix.
class EngoleClique : public QObject
{
public:
    using QObject::QObject;

protected:
    // Installed on the whole application. Returning true keeps press, double-click and move from
    // every widget; the release is swallowed too and schedules the filter's deletion, which
    // removes it from the application.
    bool eventFilter(QObject *objeto, QEvent *event) override
    {
        // Only widgets: the window below must see the release to end its own mouse grab.
        if (!objeto->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return true;
        case QEvent::MouseButtonRelease:
            deleteLater();
            return true;
        default:
            return false;
        }
    }
};

} // namespace

TEvDateEdit::TEvDateEdit(QWidget *parent) : QLineEdit(parent), m_botao(new QToolButton(this))
{
    m_botao->setObjectName(QStringLiteral("FButton"));
    // A button that takes no focus can be clicked without moving the focus out of the text, so it
    // does not set off the leaving check.
    m_botao->setFocusPolicy(Qt::NoFocus);
    m_botao->setCursor(Qt::ArrowCursor);
    m_botao->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QIcon figura;
    figura.addPixmap(pixmapCalendario(QSize(16, 16), true), QIcon::Normal);
    figura.addPixmap(pixmapCalendario(QSize(16, 16), false), QIcon::Disabled);
    m_botao->setIcon(figura);
    m_botao->hide();
    connect(m_botao, &QToolButton::clicked, this, &TEvDateEdit::botaoClicado);
    connect(this, &QLineEdit::textChanged, this, &TEvDateEdit::textoMudou);
}

void TEvDateEdit::setDateValue(const QDate &data)
{
    // Any invalid date is stored as the null QDate, so defineData treats every "no date" value as
    // equal.
    defineData(data.isValid() ? data : QDate());
    mostraData();
}

QString TEvDateEdit::DateText() const
{
    return textoData::formata(m_data, m_century);
}

void TEvDateEdit::setDateText(const QString &texto)
{
    setDateValue(textoData::valor(texto, m_overCentury, hoje()));
}

void TEvDateEdit::setCentury(bool v)
{
    if (m_century == v)
        return;
    m_century = v;
    if (!inputMask().isEmpty()) {
        // The mask is rewritten only while one is set. Signals are blocked so textoMudou does not
        // reparse the text mid-change; mostraData then writes the date in the new width.
        const QSignalBlocker bloqueio(this);
        setInputMask(mascara());
    }
    mostraData();
}

void TEvDateEdit::setShowButton(bool v)
{
    m_showButton = v;
    m_botao->setVisible(v);
    posicionaBotao();
    update();
}

bool TEvDateEdit::EnabledBtn() const
{
    return m_botao->isEnabled();
}

void TEvDateEdit::setEnabledBtn(bool v)
{
    m_botao->setEnabled(v);
}

QString TEvDateEdit::HintBtn() const
{
    return m_botao->toolTip();
}

void TEvDateEdit::setHintBtn(const QString &dica)
{
    m_botao->setToolTip(dica);
}

void TEvDateEdit::setGlyph(const QIcon &figura)
{
    m_botao->setIcon(figura);
}

void TEvDateEdit::ShowCalendar()
{
    TFrmDateEdCal::instancia()->abre(this);
}

QString TEvDateEdit::mascara() const
{
    return m_century ? QStringLiteral("00/00/0000;_") : QStringLiteral("00/00/00;_");
}

void TEvDateEdit::textoMudou()
{
    // Each keystroke reparses the whole text, so a half-typed date sets m_data to whatever valor
    // returns for it.
    if (!m_ajustandoMascara)
        defineData(textoData::valor(text(), m_overCentury, hoje()));
}

void TEvDateEdit::defineData(const QDate &data)
{
    if (data == m_data)
        return;
    m_data = data;
    emit dataAlterada();
}

void TEvDateEdit::preparaMascara()
{
    if (!inputMask().isEmpty())
        return;
    // Changing the mask rewrites the text: callers see neither the steps nor a change of value.
    m_ajustandoMascara = true;
    {
        const QSignalBlocker bloqueio(this);
        clear();
        // The text is cleared before the mask is set, so the mask does not take in the old free
        // text; the date is then written in the mask's format.
        setInputMask(mascara());
        if (m_data.isValid())
            setText(textoData::formata(m_data, m_century));
    }
    m_ajustandoMascara = false;
}

void TEvDateEdit::mostraData()
{
    m_ajustandoMascara = true;
    {
        const QSignalBlocker bloqueio(this);
        // With no date the mask is removed too, so an unfocused empty control holds no placeholder
        // characters.
        if (!m_data.isValid()) {
            setInputMask(QString());
            clear();
        } else {
            setText(textoData::formata(m_data, m_century));
        }
    }
    m_ajustandoMascara = false;
    if (hasFocus()) {
        preparaMascara();
        selectAll();
    }
    update();
}

bool TEvDateEdit::aceitaSaida()
{
    const QString texto = text();
    if (textoData::emBranco(texto)) {
        // Nothing typed: the control goes back to holding no date, without the mask's remains.
        const QSignalBlocker bloqueio(this);
        setInputMask(QString());
        clear();
        return true;
    }
    const QDate digitada = textoData::valor(texto, m_overCentury, hoje());
    // Without m_assumeDefault an unparseable text is refused; with it, textoData::completa builds
    // a date from what was typed.
    if (!digitada.isValid() && !m_assumeDefault)
        return false;
    const QDate completa = digitada.isValid() ? digitada : textoData::completa(texto, m_overCentury, hoje());
    // This setText is not blocked, so textoMudou reparses the formatted text; defineData then
    // makes sure m_data is the completed date.
    setText(textoData::formata(completa, m_century));
    defineData(completa);
    return true;
}

void TEvDateEdit::recusaSaida()
{
    if (OnDateError)
        OnDateError();
    else
        QApplication::beep();
    selectAll();
}

void TEvDateEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The application focuses on the press, before mousePressEvent: remember it was that click.
    m_cliqueDeFoco = event->reason() == Qt::MouseFocusReason;
    preparaMascara();
    selectAll();
    update();
}

void TEvDateEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window taking over (the calendar, a message) is no leaving: the typing goes on there
    // when the user comes back.
    const bool trocaDeJanela =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (!trocaDeJanela && !aceitaSaida()) {
        recusaSaida();
        // Only while a mouse button is still down: the filter eats the rest of that click, up to
        // its release.
        if (event->reason() == Qt::MouseFocusReason && QGuiApplication::mouseButtons() != Qt::NoButton)
            qApp->installEventFilter(new EngoleClique(this));
        // Queued, because the focus change that raised this event is still under way; the check
        // drops the refocus if the window closed or lost activation meanwhile.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isVisible() && window()->isActiveWindow()) {
                    setFocus(Qt::OtherFocusReason);
                    selectAll();
                }
            },
            Qt::QueuedConnection);
    }
    update();
}

void TEvDateEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The window's default button acts on the completed date, never on half a date.
        if (!aceitaSaida()) {
            recusaSaida();
            event->accept();
            return;
        }
        // An ignored key goes on to the parent, where a dialog's default button can act; on
        // refusal the key is accepted so it stops here.
        event->ignore();
        return;
    case Qt::Key_Escape:
        event->ignore();
        return;
    case Qt::Key_C:
        // Any modifier but Shift (Ctrl+C, for instance) falls through to normal handling; a plain
        // c or C opens the calendar and is never typed.
        if (event->modifiers() & ~Qt::ShiftModifier)
            break;
        if (EnabledBtn())
            ShowCalendar();
        event->accept();
        return;
    case Qt::Key_Period: {
        // A '.' goes on as the separator key and character, so either can be typed; the original
        // event takes the copy's acceptance.
        QKeyEvent separador(event->type(), Qt::Key_Slash, event->modifiers(), QString(textoData::Separador));
        QLineEdit::keyPressEvent(&separador);
        event->setAccepted(separador.isAccepted());
        return;
    }
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void TEvDateEdit::mousePressEvent(QMouseEvent *event)
{
    // The focusing click, or a click on an unfocused control, only selects all; m_cliqueDeFoco
    // makes its drag and release be swallowed so they cannot undo that selection.
    if (m_cliqueDeFoco || !hasFocus()) {
        // The click that focuses the control selects the whole date, ready to be typed over.
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        selectAll();
        m_cliqueDeFoco = true;
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void TEvDateEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (m_cliqueDeFoco) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void TEvDateEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_cliqueDeFoco) {
        m_cliqueDeFoco = false;
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEvDateEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Not focused: the held date alone, without the mask's placeholders.
    QPainter p(this);
    QStyleOptionFrame opcao;
    initStyleOption(&opcao);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opcao, &p, this);
    if (!m_data.isValid())
        return;
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &opcao, this);
    // The text margins keep the date clear of the button's area, with 2 px more on each side.
    area = area.marginsRemoved(textMargins()).adjusted(2, 0, -2, 0);
    const QPalette::ColorGroup grupo = isEnabled() ? QPalette::Active : QPalette::Disabled;
    p.setPen(isEnabled() ? palette().color(grupo, QPalette::Text) : QColor(Qt::gray));
    p.setFont(font());
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    p.drawText(area, int(horizontal | Qt::AlignVCenter), DateText());
}

void TEvDateEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    posicionaBotao();
}

void TEvDateEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        posicionaBotao();
}

void TEvDateEdit::posicionaBotao()
{
    QStyleOptionFrame opcao;
    initStyleOption(&opcao);
    const int moldura = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, this);
    // Example: a height of 22 with a 2 px frame gives an 18 px square at (width − 20, 2), its icon
    // about three quarters of that.
    const int lado = qMax(0, height() - 2 * moldura);
    m_botao->setGeometry(width() - moldura - lado, moldura, lado, lado);
    m_botao->setIconSize(QSize(lado, lado) * 3 / 4);
    // The right text margin equals the button's side only while the button is shown, so typed text
    // never runs under it.
    setTextMargins(0, 0, m_showButton ? lado : 0, 0);
}

void TEvDateEdit::botaoClicado()
{
    if (OnBtnClick)
        OnBtnClick();
    else
        ShowCalendar();
}

} // namespace lumedra::controls
