#pragma once
// Quadro 6: the municipality's own tax revenues, the 25 % minimum they impose, and the own-resource
// expenses on elementary and early-childhood education, less gains and unapplied FUNDEB retention.

#include "PeriodoQuadro.h"
#include "Quantia.h"

#include <QSqlDatabase>
#include <QString>

namespace lumedra::dataset {
class TabelaLinhas;
}

namespace lumedra::statements {

struct Geradores;

class TEnsinoQ6
{
public:
    PeriodoQuadro periodo;
    // The Quadro 2 parameter handed to Quadro 2 (and Quadro 5) when they run here ("O" or "C").
    QString TIPOQ2 = QStringLiteral("O");

    // Tax revenue forecast for the year and realised up to the cut-off, unrounded, without the
    // retention to FUNDEB. Written by GeraQuadroA and kept for the whole run: B and C divide by them.
    dataset::Quantia ReceitaImpostosPrevista;
    dataset::Quantia ReceitaImpostosRealizada;

    // Tax revenues and the retention to FUNDEB, from Quadro 1 (cdsQ6A); sets the two totals.
    void GeraQuadroA(Geradores &Unidades, const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS);
    // The constitutional minimum, 25 % of the two totals (cdsQ6B).
    void GeraQuadroB(Geradores &Unidades, const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS) const;
    // Own-resource expenses, deductions and net expenses with their shares of the tax revenue
    // (cdsQ6C), from Quadros 1, 2 and 3 and Quadro 5's sub-tables B and C (run with this unit's
    // period settings, which they keep afterwards).
    void GeraQuadroC(Geradores &Unidades, const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS) const;
};

} // namespace lumedra::statements
