#pragma once
// The period window of one statement: a quarter or two dates and the value unit, then "&Imprimir"
// hands them to the statement's report module and opens the preview of what it printed. One class
// serves the nine statements of the list; a small table holds what differs between them.

#include "ContextoJanelas.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;

namespace lumedra::controls {
class TEvDateEdit;
}
namespace lumedra::statements {
class ModuloQuadro;
}

namespace lumedra::shell {

// How a window is framed: a single border and no title-bar buttons; sizeable with the maximise and
// close buttons; sizeable with a help button. None has a minimise button: a dialog minimised by a
// window manager takes the main window with it.
enum class BordaJanela
{
    Simples,
    Redimensionavel,
    RedimensionavelComAjuda
};

// What differs from one statement's window to another's.
struct DefinicaoJanelaQuadro
{
    QString quadro;  // "1" ... "9", "5.1"
    QString legenda; // "QUADRO 1"
    QString cabecalho;
    bool moduloPorImpressao = false; // Quadro 2: the module lives for one print only
    BordaJanela borda = BordaJanela::Simples;
};

// The window flags of a border.
Qt::WindowFlags FlagsJanela(BordaJanela borda);

// The folder the preview proposes for a statement's PDF: the user's documents folder, or the home
// folder where there is none.
QString PastaRelatorios();

// The table of the nine windows; throws lumedra::Erro for a statement without one.
const DefinicaoJanelaQuadro &DefinicaoJanela(const QString &quadro);

class TFrmQuadro : public QDialog
{
    Q_OBJECT
public:
    TFrmQuadro(const QString &quadro, const ContextoJanelas &contexto, QWidget *parent = nullptr);
    ~TFrmQuadro() override;

    const DefinicaoJanelaQuadro &definicao() const { return m_def; }
    QString AnoExercicio() const { return m_anoExercicio; }
    // The module while the window holds one (Quadro 2: only during a print).
    statements::ModuloQuadro *modulo() const { return m_modulo.get(); }
    // Why the module could not be made when the window was shown (the window then closes and
    // cannot print); empty when it was.
    QString falhaModulo() const { return m_falhaModulo; }

public slots:
    void cbMesRefChange(int indice);
    void BtnImprimirClick();

protected:
    void showEvent(QShowEvent *event) override;
    // The title bar's help button (Quadros 8 and 9) opens the program's help.
    bool event(QEvent *event) override;

private:
    void FormShow();
    void criaModulo();
    bool preparaModulo(); // the window's module made at show; false after telling why not
    void imprime();

    DefinicaoJanelaQuadro m_def;
    ContextoJanelas m_contexto;
    QString m_anoExercicio;
    // Shared with the previews it printed: a preview explains its figures from the run that printed
    // them, so a print while one is open gets a module of its own.
    std::shared_ptr<statements::ModuloQuadro> m_modulo;
    QString m_falhaModulo;
    QComboBox *m_cbMesRef;
    controls::TEvDateEdit *m_evDataIni;
    controls::TEvDateEdit *m_evDataFim;
    QButtonGroup *m_grUnid;
    QPushButton *m_btnImprimir;
};

} // namespace lumedra::shell
