#include "Teclado.h"

#include "Janelas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QToolButton>

namespace lumedra::controls {

namespace {

// The platform's own look, with Alt alone moving the keyboard to the menu bar and the default
// button marked apart from the focused one.
class EstiloPrograma : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint dica, const QStyleOption *opcao, const QWidget *widget,
                  QStyleHintReturn *retorno) const override
    {
        if (dica == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(dica, opcao, widget, retorno);
    }

    // Enter's target wears a dark edge of its own, apart from the focus ring: with both looking
    // alike the user could not tell which button Enter presses.
    void drawControl(ControlElement elemento, const QStyleOption *opcao, QPainter *pintor,
                     const QWidget *widget) const override
    {
        QProxyStyle::drawControl(elemento, opcao, pintor, widget);
        const auto *botao = qstyleoption_cast<const QStyleOptionButton *>(opcao);
        if (elemento != CE_PushButtonBevel || botao == nullptr ||
            !(botao->features & QStyleOptionButton::DefaultButton) || !(botao->state & State_Enabled))
            return;
        pintor->save();
        pintor->setRenderHint(QPainter::Antialiasing);
        pintor->setPen(QPen(botao->palette.color(QPalette::WindowText), 2));
        pintor->setBrush(Qt::NoBrush);
        pintor->drawRoundedRect(QRectF(botao->rect).adjusted(1, 1, -1, -1), 3, 3);
        pintor->restore();
    }
};

class EnterNoBotao : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        if ((tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) ||
            (tecla->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *botao = qobject_cast<QAbstractButton *>(objeto);
        if (botao == nullptr || !botao->hasFocus() || !botao->isEnabled())
            return false;
        // A dialog's own buttons already answer Enter when they are (auto) default.
        if (const auto *b = qobject_cast<QPushButton *>(botao); b && (b->autoDefault() || b->isDefault()))
            return false;
        if (!qobject_cast<QPushButton *>(botao) && !qobject_cast<QToolButton *>(botao))
            return false;
        botao->animateClick();
        return true;
    }
};

} // namespace

void PreparaTeclado(QApplication &app)
{
    static QPointer<QObject> instalado; // once per application
    if (instalado)
        return;
    QStyle *base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new EstiloPrograma(base));
    instalado = new EnterNoBotao(&app);
    app.installEventFilter(instalado);
    PreparaJanelas(app);
}

} // namespace lumedra::controls
