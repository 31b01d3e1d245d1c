#pragma once

// The month calendar the date edits open from their button: one window for the whole program,
// created at the first use and kept, always serving the date edit that opened it last.

#include <QDate>
#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace lumedra::controls {

class TEvDateEdit;
class GradeCalendario;

// 179 x 131, frameless, on top, modal for the application while open. A click picks a day (the
// grid follows into another month); a double click or Enter hands it to the date edit and closes;
// Esc or the close button close without change. The arrows move a month, with Shift a year and
// with Ctrl ten years. Names of days and months are Brazilian Portuguese on every machine.
class TFrmDateEdCal : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Largura = 179;
    static constexpr int Altura = 131;

    // The program's calendar, created on the first call.
    static TFrmDateEdCal *instancia();

    // Under the control, from its left edge less 2 pixels; right-aligned with it when it would pass
    // the right of `area`, above it when it would pass the bottom. Rectangles in screen coordinates.
    static QPoint posicao(const QRect &controle, const QRect &area);

    // Shows the month of the edit's date (today's when it has none) at the edit's position.
    void abre(TEvDateEdit *dono);

    QDate ActiveDate() const { return m_ativa; }
    TEvDateEdit *dono() const { return m_dono; }
    // "Janeiro/2021".
    QString titulo() const;
    // The date shown in a day cell (linha 1 to 6, coluna 0 = Sunday to 6).
    QDate dataDaCelula(int coluna, int linha) const;
    // Centre of a cell in the coordinates of the grid "StrGrid" (linha 0 holds the day names).
    QPoint centroDaCelula(int coluna, int linha) const;

    // Moves by `meses` months, the day reduced to the target month's last day when needed.
    void navega(int meses);
    void defineDataAtiva(const QDate &data);
    void confirma();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit TFrmDateEdCal();
    void pintaTitulo(bool ativo);
    void donoDestruido(QObject *objeto);
    int mesesDaSeta(int sentido) const;

    QDate m_ativa;
    QPointer<TEvDateEdit> m_dono;
    const QObject *m_donoObjeto = nullptr; // the same, for comparing while it is destroyed
    QWidget *m_panMonth;
    QLabel *m_titulo;
    QToolButton *m_anterior;
    QToolButton *m_seguinte;
    GradeCalendario *m_grade;
    Qt::KeyboardModifiers m_modificadoresDoClique;
    QPoint m_ultimoPonto;
    bool m_arrastando = false;
};

} // namespace lumedra::controls
