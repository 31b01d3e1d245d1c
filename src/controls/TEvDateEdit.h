#pragma once

// The date entry of the period windows: a masked edit (__/__/____ while focused) that holds a
// date, completes partial dates on leaving and opens the shared month calendar from its button.

#include <QDate>
#include <QLineEdit>

#include <functional>

class QToolButton;

namespace lumedra::controls {

// Typed dates are day/month/year; "." is taken for "/". Leaving completes the date from today
// ("15" -> the 15th of this month) or, with an impossible date and AssumeDefault off, keeps the
// focus (a click elsewhere is then swallowed, so no button acts on it). Enter completes the date
// the same way and then goes to the window, so its default button reacts; Esc goes to the window
// untouched. "C" opens the calendar while EnabledBtn is on. The empty date is a null QDate
// (DateText "00/00/0000"); the control then shows nothing. Alignment (QLineEdit::setAlignment)
// places the date while the control is not focused.
class TEvDateEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QDate DateValue READ DateValue WRITE setDateValue NOTIFY dataAlterada)
    Q_PROPERTY(QString DateText READ DateText WRITE setDateText NOTIFY dataAlterada)
    Q_PROPERTY(bool AssumeDefault READ AssumeDefault WRITE setAssumeDefault)
    Q_PROPERTY(bool AutoHideCalendar READ AutoHideCalendar WRITE setAutoHideCalendar)
    Q_PROPERTY(bool Century READ Century WRITE setCentury)
    Q_PROPERTY(int OverCentury READ OverCentury WRITE setOverCentury)
    Q_PROPERTY(bool ShowButton READ ShowButton WRITE setShowButton)
    Q_PROPERTY(bool EnabledBtn READ EnabledBtn WRITE setEnabledBtn)
    Q_PROPERTY(QString HintBtn READ HintBtn WRITE setHintBtn)
public:
    explicit TEvDateEdit(QWidget *parent = nullptr);

    QDate DateValue() const { return m_data; }
    void setDateValue(const QDate &data);
    QString DateText() const;
    void setDateText(const QString &texto);

    // On leaving with an impossible date: correct it (true) or keep the focus (false).
    bool AssumeDefault() const { return m_assumeDefault; }
    void setAssumeDefault(bool v) { m_assumeDefault = v; }
    // The calendar closes when another window is activated.
    bool AutoHideCalendar() const { return m_autoHideCalendar; }
    void setAutoHideCalendar(bool v) { m_autoHideCalendar = v; }
    // Four-digit years (dd/mm/yyyy) or two (dd/mm/yy).
    bool Century() const { return m_century; }
    void setCentury(bool v);
    // Pivot for two-digit years, 0 to 99 (0: always this century): with 50, "75" is 1975.
    int OverCentury() const { return m_overCentury; }
    void setOverCentury(int v) { m_overCentury = qBound(0, v, 99); }
    bool ShowButton() const { return m_showButton; }
    void setShowButton(bool v);
    bool EnabledBtn() const;
    void setEnabledBtn(bool v);
    QString HintBtn() const;
    void setHintBtn(const QString &dica);
    void setGlyph(const QIcon &figura);

    // Replaces the calendar when the button is clicked.
    std::function<void()> OnBtnClick;
    // Replaces the beep when an impossible date keeps the focus.
    std::function<void()> OnDateError;

    // Opens the program's one calendar under (or above) this control; it stays open, modal for the
    // application, until a day is chosen or it is closed.
    void ShowCalendar();

signals:
    // The date value changed, by typing, by the calendar or by code.
    void dataAlterada();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void textoMudou();
    void defineData(const QDate &data);
    void preparaMascara();
    void mostraData();
    // Completes the typed date; false (after the beep) when it is impossible and must be fixed.
    bool aceitaSaida();
    void recusaSaida();
    void posicionaBotao();
    void botaoClicado();
    QString mascara() const;
    QDate hoje() const { return QDate::currentDate(); }

    QDate m_data;
    bool m_assumeDefault = true;
    bool m_autoHideCalendar = true;
    bool m_century = true;
    int m_overCentury = 0;
    bool m_showButton = false;
    bool m_ajustandoMascara = false;
    bool m_cliqueDeFoco = false;
    QToolButton *m_botao;
};

} // namespace lumedra::controls
