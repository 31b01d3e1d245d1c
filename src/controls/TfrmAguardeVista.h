#pragma once

// The borderless notice shown while a statement is generated or the journal is completed: it
// shows the busy cursor, keeps painting while the work reports progress and blocks user input.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace lumedra::controls {

// Application-modal, frameless, 400 x 100, centred. Showing it sets the busy cursor and paints at
// once; hiding or destroying it restores the cursor exactly once, so
// `TfrmAguardeVista w; w.show(); work();` leaves no busy cursor behind when work throws.
class TfrmAguardeVista : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmAguardeVista(QWidget *parent = nullptr);
    ~TfrmAguardeVista() override;

    // Writes the message, shows the bar at passo of total (total <= 0: a moving bar without end)
    // and lets the window repaint; user input stays queued until the work is over.
    void defineProgresso(const QString &mensagem, int passo, int total);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void centraNaTela();
    void pintaAgora();
    void restauraCursor();

    QLabel *m_caption;
    QLabel *m_mensagem;
    QProgressBar *m_progresso;
    bool m_cursorPosto = false;
};

} // namespace lumedra::controls
