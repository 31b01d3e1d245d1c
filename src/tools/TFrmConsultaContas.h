#pragma once
// The account consultation window: ten filter fields, the grid of the journal's expense entries
// grouped as the statements read them, their total, and the result saved as CSV.

#include "ConsultaContas.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStatusBar;
class QTableView;

namespace lumedra::data {
class Tdm;
}
namespace lumedra::controls {
class TEvDateEdit;
}

namespace lumedra::tools {

class ModeloConsulta;

class TFrmConsultaContas : public QDialog
{
    // Reads through the main data module's connection and changes nothing. Enter and Down move to
    // the next filter field, Up to the previous one.
    Q_OBJECT
public:
    explicit TFrmConsultaContas(data::Tdm &tdm, QWidget *parent = nullptr);

    FiltroConsulta filtro() const;
    const ResultadoConsulta &resultado() const;

public slots:
    void BitBtn1Click();
    void BtnSalvarCsvClick();
    // Writes the result as the grid shows it, in the grid's order (a column clicked sorts it) and
    // ending with the total, as CSV; returns false after telling the user why it failed.
    bool SalvaCsv(const QString &arquivo);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void edSub1Exit();
    QLineEdit *criaCampo(const QString &nome, const QString &rotulo, int x, int y, int largura,
                         bool azul = false);
    void mostraTotal();

    data::Tdm &m_tdm;
    QWidget *m_topo; // the filter fields and the two buttons, laid out as designed
    QLineEdit *edConta;
    QLineEdit *edCatec;
    controls::TEvDateEdit *evDtINI;
    controls::TEvDateEdit *EvDtFIM;
    QLineEdit *edFuncao;
    QLineEdit *edSub1;
    QLineEdit *edSub2;
    QLineEdit *edFon;
    QLineEdit *edVinGrupo;
    QLineEdit *edVinGodigo;
    QPushButton *BitBtn1;
    QPushButton *BtnSalvarCsv;
    QTableView *DBGrid1;
    QLabel *TOTAL;
    QStatusBar *StatusBar1;
    ModeloConsulta *cdsConsulta;
    QSortFilterProxyModel *m_ordenacao;
};

} // namespace lumedra::tools
