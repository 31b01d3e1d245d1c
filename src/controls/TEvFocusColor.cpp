/*
 * Highlights whichever qualifying widget holds the keyboard focus and restores its look
 * afterwards, using one process-wide record of the highlighted widget and the palette and font it
 * had. Every focus change in the application, and most setters here, lead to
 * DoActiveControlChange. It first restores the recorded widget, then decides whether the newly
 * focused one is highlighted, records its look and applies Color and Font. The widget's destroyed
 * signal wipes the record, so nothing is restored on a dead widget.
 */
#include "TEvFocusColor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

namespace lumedra::controls {

namespace {

// The highlighted control and its own look, one for the whole program.
struct Destaque
{
    QPointer<QWidget> controle;
    // Whether the palette had been set on the widget itself (Qt::WA_SetPalette) rather than
    // inherited; this chooses between putting paleta back and returning to inheritance.
    bool tinhaPaleta = false;
    QPalette paleta;
    bool tinhaFonte = false;
    QFont fonte;
};

Destaque &destaque()
{
    // A function-local static: every TEvFocusColor instance reads and writes this same record.
    static Destaque d;
    return d;
}

void restaura()
{
    Destaque &d = destaque();
    if (QWidget *w = d.controle.data()) {
        // An empty palette or font puts the control back to inheriting its parent's.
        w->setPalette(d.tinhaPaleta ? d.paleta : QPalette());
        w->setFont(d.tinhaFonte ? d.fonte : QFont());
        w->update();
    }
    d = Destaque();
}

bool emPopup(const QWidget *w)
{
    return w != nullptr && w->window()->windowType() == Qt::Popup;
}

} // namespace

TEvFocusColor::TEvFocusColor(QObject *parent)
    : QObject(parent), m_color(QApplication::palette().color(QPalette::ToolTipBase)),
      m_font(parent && parent->isWidgetType() ? static_cast<QWidget *>(parent)->window()->font()
                                              : QApplication::font())
{
    connect(qApp, &QApplication::focusChanged, this, &TEvFocusColor::focoMudou);
}

TEvFocusColor::~TEvFocusColor()
{
    destaque() = Destaque();
}

void TEvFocusColor::setChangeColor(bool v)
{
    // These setters re-run the whole restore-and-highlight pass, so a change shows at once on the
    // control that has the focus.
    m_changeColor = v;
    DoActiveControlChange();
}

void TEvFocusColor::setChangeFont(bool v)
{
    m_changeFont = v;
    DoActiveControlChange();
}

void TEvFocusColor::setColor(const QColor &cor)
{
    m_color = cor;
    DoActiveControlChange();
}

void TEvFocusColor::setFont(const QFont &fonte)
{
    m_font = fonte;
    DoActiveControlChange();
}

void TEvFocusColor::setSpecialControls(const QStringList &nomes)
{
    m_specialControls = nomes;
    DoActiveControlChange();
}

bool TEvFocusColor::IsFocusControl(const QWidget *controle) const
{
    if (controle == nullptr)
        return false;
    // Each test returns the kind's bit of m_controls as a bool: with the default 0x1F a QTreeView
    // gives 0x1F & 0x20 = 0, so it is not highlighted.
    if (qobject_cast<const QTextEdit *>(controle))
        return m_controls & fcRichEdit;
    if (qobject_cast<const QPlainTextEdit *>(controle))
        return m_controls & fcMemo;
    if (qobject_cast<const QLineEdit *>(controle) || qobject_cast<const QAbstractSpinBox *>(controle))
        return m_controls & fcEdit;
    if (qobject_cast<const QComboBox *>(controle))
        return m_controls & fcComboBox;
    if (qobject_cast<const QListView *>(controle))
        return m_controls & fcListBox;
    if (qobject_cast<const QTreeView *>(controle))
        return m_controls & fcTreeView;
    if (qobject_cast<const QTableView *>(controle))
        return m_controls & fcListView;
    // className is the most derived class declaring Q_OBJECT, so a subclass must be listed under
    // its own name.
    return m_specialControls.contains(QString::fromLatin1(controle->metaObject()->className()));
}

void TEvFocusColor::focoMudou(QWidget *, QWidget *agora)
{
    // A combo box's open list takes the focus for a moment: the combo box stays highlighted.
    if (emPopup(agora))
        return;
    DoActiveControlChange();
}

void TEvFocusColor::controleDestruido(QObject *controle)
{
    // A widget announces its end before its guards are cleared: forget it now, so that the focus
    // leaving it while it is taken down restores nothing on it.
    Destaque &d = destaque();
    if (d.controle.isNull() || d.controle.data() == controle)
        d = Destaque();
}

void TEvFocusColor::DoActiveControlChange()
{
    // Restoring first means a widget that no longer qualifies loses the highlight. It also means
    // that re-highlighting the same widget after a setting changed records its original look, not
    // the highlighted one.
    restaura();
    QWidget *w = QApplication::focusWidget();
    if (emPopup(w) || !IsFocusControl(w) || (!m_changeColor && !m_changeFont))
        return;
    // SkipTag 0 turns the test off. A widget without the property reads as 0, so with SkipTag 7
    // only a widget whose Tag is 7 is skipped.
    bool muda = m_skipTag == 0 || w->property(PropriedadeTag).toInt() != m_skipTag;
    // The callback is asked only when the tag allowed the change, so it can veto a highlight but
    // not force one.
    if (muda && OnChangeControl)
        OnChangeControl(this, w, muda);
    if (!muda)
        return;

    Destaque &d = destaque();
    // UniqueConnection keeps repeated visits to the same widget from stacking connections.
    connect(w, &QObject::destroyed, this, &TEvFocusColor::controleDestruido, Qt::UniqueConnection);
    d.controle = w;
    d.tinhaPaleta = w->testAttribute(Qt::WA_SetPalette);
    d.paleta = w->palette();
    d.tinhaFonte = w->testAttribute(Qt::WA_SetFont);
    d.fonte = w->font();

    if (m_changeColor) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, m_color);
        if (qobject_cast<QComboBox *>(w))
            p.setColor(QPalette::Button, m_color);
        w->setPalette(p);
    }
    if (m_changeFont)
        w->setFont(m_font);
    w->update();
}

} // namespace lumedra::controls
