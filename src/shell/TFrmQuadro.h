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

// What differs from one statement's window to another's.
struct DefinicaoJanelaQuadro
{
    QString quadro;  // "1" ... "9", "5.1"
    QString legenda; // "QUADRO 1"
    QString cabecalho;
    bool moduloPorImpressao = false; // Quadro 2: the module lives for one print only
    bool redimensionavel = false;
};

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

public slots:
    void cbMesRefChange(int indice);
    void BtnImprimirClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void criaModulo();
    void imprime();

    DefinicaoJanelaQuadro m_def;
    ContextoJanelas m_contexto;
    QString m_anoExercicio;
    std::unique_ptr<statements::ModuloQuadro> m_modulo;
    QComboBox *m_cbMesRef;
    controls::TEvDateEdit *m_evDataIni;
    controls::TEvDateEdit *m_evDataFim;
    QButtonGroup *m_grUnid;
    QPushButton *m_btnImprimir;
};

} // namespace lumedra::shell
