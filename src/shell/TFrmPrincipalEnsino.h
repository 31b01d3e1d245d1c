#pragma once
// The program's main window: an MDI frame with the teal top panel and its exit button, the left
// bar from which the statement list opens, the menu of settings and consultation, and the status
// bar with the entity, the user and the version.

#include "ContextoJanelas.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QMdiArea;
class QToolButton;

namespace lumedra::controls {
class TEvFocusColor;
}

namespace lumedra::shell {

class TFrmImprime;

class TFrmPrincipalEnsino : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFrmPrincipalEnsino(data::Tdm &tdm, QWidget *parent = nullptr);
    ~TFrmPrincipalEnsino() override;

    // "Configurar Assinaturas": made once, used by the menu and the signature question.
    QAction *AcDefineAssina() const { return m_acDefineAssina; }
    QMdiArea *areaMdi() const { return m_mdi; }
    // The statement list open now, or null.
    TFrmImprime *listaAberta() const;
    const ContextoJanelas &contexto() const { return m_contexto; }
    // Shows a reason in the status bar's message panel (refused periods and the like).
    void mostraAviso(const QString &texto);

    // The caption for a program directory: with the file "Lumedra2021" there, its modification
    // date and time (short date, a blank, hours:minutes:seconds) and the version are appended.
    static QString Legenda(const QString &diretorioPrograma, const QString &versao);

public slots:
    // "&Demonstrativos": completes missing bank accounts when the journal has such lines, then
    // opens a fresh statement list (closing the one open).
    void SpeedButton9Click();
    // The exit button: closes the list when one is open, otherwise the program.
    void SpeedButton1Click();
    void ConfiguraoparaoQuadro21Click();
    void AcDefineAssinaExecute();
    void ConsultaparaConferencia1Click();
    // The signature configuration opened on one entity's signatures ("0": the consolidated one).
    void AbreDefineAssina(const QString &codigoEntidade);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void montaMenu();
    QWidget *montaPainelSuperior();
    QWidget *montaBarraLateral();
    void montaBarraStatus();
    void abreLista();
    void defineTextoPainel(int painel, const QString &texto);

    ContextoJanelas m_contexto;
    QMdiArea *m_mdi = nullptr;
    QAction *m_acDefineAssina = nullptr;
    // The program's one focus colour: money green, the font left alone.
    controls::TEvFocusColor *EvFocusColor1 = nullptr;
    QLabel *m_paineis[5] = {};
    QLabel *m_aviso = nullptr;
    bool m_mostrada = false;
    QPointer<QWidget> m_focoAntesDoMenu; // where F10 took the keyboard from
};

} // namespace lumedra::shell
