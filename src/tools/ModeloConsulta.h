#pragma once
// The consultation's rows as a table model for the grid: the Brazilian formats (1.234,56 and
// dd/mm/yyyy) as the display text, the raw value as the sort role, so a column click sorts numbers
// and dates as such.

#include "ConsultaContas.h"

#include <QAbstractTableModel>

namespace lumedra::tools {

class ModeloConsulta : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The role a sort proxy reads: the amount as a number, the date as a date.
    static constexpr int PapelOrdenacao = Qt::UserRole + 1;

    explicit ModeloConsulta(QObject *parent = nullptr);

    void defineResultado(ResultadoConsulta resultado);
    void limpa() { defineResultado({}); }
    const ResultadoConsulta &resultado() const { return m_resultado; }

    // 1.234,56 whatever the machine's locale.
    static QString FormataValor(double valor);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ResultadoConsulta m_resultado;
};

} // namespace lumedra::tools
