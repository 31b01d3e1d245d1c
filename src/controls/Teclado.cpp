#include "Teclado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QToolButton>

namespace lumedra::controls {

namespace {

// The platform's own look, with Alt alone moving the keyboard to the menu bar.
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
}

} // namespace lumedra::controls
