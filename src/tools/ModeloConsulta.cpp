/*
 * Serves the consultation result held in m_resultado to the grid. defineResultado swaps a new
 * result in inside a model reset. data answers the display role with formatted text and
 * PapelOrdenacao with the raw value. The column count and the header titles both come from
 * CamposConsulta, and the column past the eighth is the amount.
 */
#include "ModeloConsulta.h"

#include <QLocale>

namespace lumedra::tools {

ModeloConsulta::ModeloConsulta(QObject *parent) : QAbstractTableModel(parent) {}

void ModeloConsulta::defineResultado(ResultadoConsulta resultado)
{
    // The reset around the move makes attached views and the sort proxy drop their indexes before
    // the rows change, so none of them reads a row that is gone.
    beginResetModel();
    m_resultado = std::move(resultado);
    endResetModel();
}

QString ModeloConsulta::FormataValor(double valor)
{
    // Built once, on the first call; 'f' with two decimals turns 1234.5 into "1.234,50".
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return brasil.toString(valor, 'f', 2);
}

int ModeloConsulta::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_resultado.linhas.size());
}

int ModeloConsulta::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(CamposConsulta().size());
}

QVariant ModeloConsulta::data(const QModelIndex &index, int role) const
{
    // The row check keeps at() on the vector inside its bounds.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LinhaConsulta &l = m_resultado.linhas.at(size_t(index.row()));
    const int ultima = columnCount() - 1;
    if (role == Qt::TextAlignmentRole)
        return index.column() == ultima ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole && role != PapelOrdenacao)
        return {};
    const bool exibe = role == Qt::DisplayRole;
    switch (index.column()) {
    case 0:
        return l.BALCO;
    case 1:
        // A null date gives an empty variant for both roles, so it shows blank.
        if (l.DATAE.isNull())
            return {};
        return exibe ? QVariant(l.DATAE.date().toString(QStringLiteral("dd/MM/yyyy"))) : QVariant(l.DATAE);
    case 2:
        return l.FUNCAO;
    case 3:
        return l.SUBFUNCAO;
    case 4:
        return l.FONGRUPO;
    case 5:
        return l.VINGRUPO;
    case 6:
        return l.VINCODIGO;
    case 7:
        return l.CATEC;
    case 8:
        return l.NOME;
    default:
        // The display text comes from EMPENHADO(); the sort role gives the integer
        // empenhadoCentavos, so the proxy compares numbers, not formatted text.
        return exibe ? QVariant(FormataValor(l.EMPENHADO())) : QVariant(l.empenhadoCentavos);
    }
}

QVariant ModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return CamposConsulta().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace lumedra::tools
