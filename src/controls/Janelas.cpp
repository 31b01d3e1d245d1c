#include "Janelas.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#ifdef LUMEDRA_COM_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

namespace lumedra::controls {

namespace {

std::function<void(QWidget *)> &ajudaAtual()
{
    static std::function<void(QWidget *)> ajuda;
    return ajuda;
}

// A window of its own that the user opens and closes (dialogs, message boxes, the preview); not a
// popup, a tooltip or the calendar that drops from a date edit.
bool janelaDoUsuario(const QObject *objeto)
{
    const auto *w = qobject_cast<const QWidget *>(objeto);
    if (w == nullptr || !w->isWindow())
        return false;
    const Qt::WindowType tipo = w->windowType();
    return tipo == Qt::Window || tipo == Qt::Dialog || tipo == Qt::Sheet;
}

void restaura(QWidget *janela)
{
    if (janela == nullptr || !janela->isMinimized())
        return;
    janela->setWindowState(janela->windowState() & ~Qt::WindowMinimized);
    janela->show();
}

class ComportamentoJanelas : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::KeyPress:
            return teclaAjuda(objeto, static_cast<QKeyEvent *>(evento));
        case QEvent::Show:
            if (janelaDoUsuario(objeto))
                guardaAbridor(static_cast<QWidget *>(objeto));
            break;
        case QEvent::Hide:
            if (janelaDoUsuario(objeto))
                devolveAoAbridor(static_cast<QWidget *>(objeto));
            break;
        case QEvent::WindowStateChange:
            if (janelaDoUsuario(objeto))
                naoEsconde(static_cast<QWidget *>(objeto));
            break;
        case QEvent::Destroy:
            m_abridores.remove(objeto);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool teclaAjuda(QObject *objeto, const QKeyEvent *tecla)
    {
        // The key reaches the platform's window object first, then the widget: the widget answers.
        auto *w = qobject_cast<QWidget *>(objeto);
        if (w == nullptr || tecla->key() != Qt::Key_F1 || !ajudaAtual() ||
            (tecla->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier)
            return false;
        ajudaAtual()(w->window());
        return true;
    }

    // The window that had the keyboard when this one appeared is where it goes back to.
    void guardaAbridor(QWidget *janela)
    {
        QWidget *abridor = QApplication::activeWindow();
        if (abridor == nullptr || abridor == janela)
            abridor = janela->parentWidget() ? janela->parentWidget()->window() : nullptr;
        if (abridor != nullptr && abridor != janela)
            m_abridores.insert(janela, abridor);
    }

    void devolveAoAbridor(QWidget *janela)
    {
        const QPointer<QWidget> abridor = m_abridores.take(janela);
        if (!abridor)
            return;
        // Only the window that held the keyboard hands it on; a window closed behind another does not.
        // Once more when the events of the closing have run: the platform may drop the activation
        // of a window whose dialog it is still taking down.
        const auto semDono = [janela = QPointer<QWidget>(janela)] {
            const QWidget *ativa = QApplication::activeWindow();
            return ativa == nullptr || ativa == janela || !ativa->isVisible();
        };
        if (semDono())
            DevolveTeclado(abridor);
        QTimer::singleShot(0, abridor, [abridor, semDono] {
            if (semDono())
                DevolveTeclado(abridor);
        });
    }

    // A window manager minimises a dialog together with the window it belongs to, which leaves the
    // screen empty while the dialog still holds the program: both come back at once. A window that
    // minimises on its own (the main window, the preview) is the user's choice.
    static void naoEsconde(QWidget *janela)
    {
        if (!janela->isMinimized())
            return;
        QWidget *modal = QApplication::activeModalWidget();
        if (qobject_cast<QDialog *>(modal) == nullptr || !(modal == janela || dono(modal, janela)))
            return;
        QTimer::singleShot(0, janela, [janela, modal = QPointer<QWidget>(modal)] {
            for (QWidget *w = janela; w != nullptr; w = pai(w))
                restaura(w);
            if (modal) {
                restaura(modal);
                modal->raise();
                DevolveTeclado(modal);
            }
        });
    }
    static QWidget *pai(const QWidget *janela)
    {
        return janela->parentWidget() ? janela->parentWidget()->window() : nullptr;
    }
    // Whether `janela` is one of the windows `dialogo` belongs to.
    static bool dono(const QWidget *dialogo, const QWidget *janela)
    {
        for (const QWidget *w = pai(dialogo); w != nullptr; w = pai(w))
            if (w == janela)
                return true;
        return false;
    }

    QHash<const QObject *, QPointer<QWidget>> m_abridores;
};

void centra(QWidget &janela)
{
    const QWidget *pai = janela.parentWidget() ? janela.parentWidget()->window() : nullptr;
    QRect referencia;
    QScreen *tela = nullptr;
    if (pai && pai->isVisible() && !pai->isMinimized()) {
        referencia = pai->frameGeometry();
        tela = QGuiApplication::screenAt(referencia.center());
    }
    if (tela == nullptr)
        tela = pai ? pai->screen() : janela.screen();
    if (tela == nullptr)
        tela = QGuiApplication::primaryScreen();
    if (tela == nullptr)
        return;
    const QRect area = tela->availableGeometry();
    if (!referencia.isValid() || !area.intersects(referencia))
        referencia = area;
    QRect r = janela.frameGeometry();
    r.moveCenter(referencia.center());
    // Inside the area, the top-left corner first: the title bar is what moves the window.
    r.moveLeft(qMax(area.left(), qMin(r.left(), area.right() + 1 - r.width())));
    r.moveTop(qMax(area.top(), qMin(r.top(), area.bottom() + 1 - r.height())));
    janela.move(r.topLeft());
}

// A window of fixed size may still change its size once shown (a layout finishing, a style sheet
// polished late): until it moves by another hand it is centred again, so its centre stays on its
// parent's. A window the user can resize is left where it is: dragging its edge is no settling.
class MantemCentro : public QObject
{
public:
    static constexpr const char *nome = "lumedra-mantem-centro";
    explicit MantemCentro(QWidget &janela) : QObject(&janela), m_janela(janela)
    {
        setObjectName(QLatin1String(nome));
        janela.installEventFilter(this);
    }
    void centraAgora()
    {
        centra(m_janela);
        m_posicao = m_janela.pos();
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == &m_janela && evento->type() == QEvent::Resize && m_janela.isVisible() &&
            m_janela.minimumSize() == m_janela.maximumSize() && m_janela.pos() == m_posicao)
            centraAgora();
        return false;
    }

private:
    QWidget &m_janela;
    QPoint m_posicao;
};

} // namespace

Qt::WindowFlags FlagsDialogo(bool redimensionavel, bool ajuda)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (redimensionavel)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    if (ajuda)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint;
    return flags;
}

void PreparaJanelas(QApplication &app)
{
    static QPointer<QObject> instalado; // once per application
    if (instalado)
        return;
    instalado = new ComportamentoJanelas(&app);
    app.installEventFilter(instalado);
}

void DefineAjuda(std::function<void(QWidget *janela)> ajuda)
{
    ajudaAtual() = std::move(ajuda);
}

void CentraNoPai(QWidget &janela)
{
    auto *guarda = dynamic_cast<MantemCentro *>(
        janela.findChild<QObject *>(QLatin1String(MantemCentro::nome), Qt::FindDirectChildrenOnly));
    if (guarda == nullptr)
        guarda = new MantemCentro(janela);
    guarda->centraAgora();
}

void DevolveTeclado(QWidget *janela)
{
    if (janela == nullptr)
        return;
    janela = janela->window();
    if (!janela->isVisible() || janela->isMinimized())
        return;
    janela->activateWindow();
#ifdef LUMEDRA_COM_XCB
    // Qt asks for the focus with the time of the last event it saw; the server has moved the focus
    // since (the closed window gave it to the root) and refuses an older request, so the keyboard
    // stayed nowhere until a click. The server's current time is never refused.
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // Other platforms may answer for X11 too (offscreen does) without being the X server's client.
    if (x11 != nullptr && x11->connection() != nullptr && QGuiApplication::platformName() == u"xcb") {
        xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, xcb_window_t(janela->winId()),
                            XCB_CURRENT_TIME);
        xcb_flush(x11->connection());
    }
#endif
    if (QWidget *foco = janela->focusWidget())
        foco->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace lumedra::controls
