#pragma once
// "Índices da educação": the legal minimums month by month up to a chosen day, a chart per
// indicator over a table of month-ends by indicator and stage, each figure as its statement prints
// it for 01/01 to that month-end. A double click on a point or a cell opens the figure's composition;
// the charts go to PDF (the one-page report) or PNG, the table to a spreadsheet or CSV.

#include "ContextoJanelas.h"
#include "IndicesEducacao.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace lumedra::shell {

class TFrmIndices : public QWidget
{
    Q_OBJECT
public:
    // `ano`: the exercise year; the day starts at its last day.
    TFrmIndices(const ContextoJanelas &contexto, int ano, QWidget *parent = nullptr);
    ~TFrmIndices() override;

    // Computes the figures up to the day and unit chosen, under the wait window; a refused period
    // or an error is told in a box. False when nothing was computed.
    bool calcula();
    const std::optional<statements::ResultadoIndices> &resultado() const { return m_resultado; }
    // The composition of the figure of one indicator (index in the result's series), month-end and
    // stage; null when it could not open (told in a box).
    QWidget *abreComposicao(int serie, int mes, int etapa);

    void exportaPdf(const QString &arquivo);
    void exportaPng(const QString &arquivo);
    // A workbook when the name ends in ".xlsx", CSV otherwise.
    void exportaTabela(const QString &arquivo);

private:
    void mostra();
    void escolheEExporta(int tipo);

    ContextoJanelas m_contexto;
    QDateEdit *m_ate;
    QComboBox *m_unidade;
    QLabel *m_situacao;
    QWidget *m_graficos;
    QGridLayout *m_grade;
    QTableView *m_tabela;
    QStandardItemModel *m_modelo;
    QList<QPushButton *> m_exportacoes;
    std::optional<statements::ResultadoIndices> m_resultado;
};

// Opens the window over the exercise year of the connection's entity, or tells why not.
TFrmIndices *AbreIndices(const ContextoJanelas &contexto, QWidget *pai);

} // namespace lumedra::shell
