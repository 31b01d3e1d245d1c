#pragma once

// Paints the input control that has the keyboard focus in a highlight colour (and optionally a
// highlight font) and gives the control back its own look when the focus moves on.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

namespace lumedra::controls {

// One instance serves the whole program: it follows QApplication::focusChanged. The colour goes
// through the control's palette (Base; Button too for combo boxes) and the control's own palette
// and font are put back as they were, inherited or set. A control whose dynamic property "Tag"
// (an int; Qt widgets have no tag of their own) equals SkipTag is left alone. A control destroyed
// while highlighted is simply forgotten. Focus moving into a pop-up (a combo box's open list)
// keeps the highlight where it is.
class TEvFocusColor : public QObject
{
    Q_OBJECT
public:
    // The kinds of control that are highlighted, matched in this order:
    // fcRichEdit QTextEdit; fcMemo QPlainTextEdit; fcEdit QLineEdit (the date edit included) and
    // spin boxes; fcComboBox QComboBox; fcListBox QListView (not a QTreeView or QTableView);
    // fcTreeView QTreeView; fcListView QTableView (multi-column lists); then SpecialControls.
    enum TEvFocusControl
    {
        fcEdit = 0x01,
        fcMemo = 0x02,
        fcComboBox = 0x04,
        fcListBox = 0x08,
        fcRichEdit = 0x10,
        fcTreeView = 0x20,
        fcListView = 0x40,
    };
    Q_DECLARE_FLAGS(TEvFocusControls, TEvFocusControl)

    // The property read by SkipTag.
    static constexpr const char *PropriedadeTag = "Tag";

    // Defaults: ChangeColor and ChangeFont on, Color the tool-tip background, Font the parent
    // window's font (the application's without one), the first five kinds, SkipTag 0 (none).
    explicit TEvFocusColor(QObject *parent = nullptr);
    // Forgets the highlighted control without restoring it.
    ~TEvFocusColor() override;

    bool ChangeColor() const { return m_changeColor; }
    void setChangeColor(bool v);
    bool ChangeFont() const { return m_changeFont; }
    void setChangeFont(bool v);
    QColor Color() const { return m_color; }
    void setColor(const QColor &cor);
    QFont Font() const { return m_font; }
    void setFont(const QFont &fonte);
    qint32 SkipTag() const { return m_skipTag; }
    void setSkipTag(qint32 tag) { m_skipTag = tag; }
    QStringList SpecialControls() const { return m_specialControls; }
    // Class names (QMetaObject::className, e.g. "QCheckBox") highlighted besides the kinds.
    void setSpecialControls(const QStringList &nomes);
    TEvFocusControls Controls() const { return m_controls; }
    void setControls(TEvFocusControls tipos) { m_controls = tipos; }

    // Asked before a control is highlighted; clearing `muda` leaves it as it is.
    std::function<void(TEvFocusColor *sender, QWidget *novo, bool &muda)> OnChangeControl;

    bool IsFocusControl(const QWidget *controle) const;
    // Restores the highlighted control and highlights the focused one, with the current settings.
    void DoActiveControlChange();

private:
    void focoMudou(QWidget *antes, QWidget *agora);
    void controleDestruido(QObject *controle);

    bool m_changeColor = true;
    bool m_changeFont = true;
    QColor m_color;
    QFont m_font;
    qint32 m_skipTag = 0;
    QStringList m_specialControls;
    TEvFocusControls m_controls = TEvFocusControls(fcEdit | fcMemo | fcComboBox | fcListBox | fcRichEdit);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TEvFocusColor::TEvFocusControls)

} // namespace lumedra::controls
