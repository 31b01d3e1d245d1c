#pragma once
// Quadro 5: how the FUNDEB funds were received and applied up to the cut-off. It runs no SQL of its
// own: each sub-table sums columns of Quadro 1, 2 or 3 rows selected with a filter expression.

#include "PeriodoQuadro.h"
#include "Quantia.h"

#include <QSqlDatabase>
#include <QString>

namespace lumedra::dataset {
class TabelaLinhas;
}

namespace lumedra::statements {

struct Geradores;

class TEnsinoQ5
{
public:
    PeriodoQuadro periodo;
    // The Quadro 2 parameter handed to Quadro 2 when it runs here ("O" or "C").
    QString TIPOQ2 = QStringLiteral("O");

    // FUNDEB receipts forecast for the year and realised up to the cut-off, rounded to 2 decimals.
    // Written by GeraQuadroA and kept for the whole run: GeraQuadroC divides by them, so a caller
    // that runs GeraQuadroC alone gets the percentages of the latest GeraQuadroA (null before any).
    dataset::Quantia ReceitaFundebPrevista;
    dataset::Quantia ReceitaFundebRealizada;

    // FUNDEB receipts and the minimum applications they impose (cdsQ5A); sets the two totals.
    void GeraQuadroA(Geradores &Unidades, const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS);
    // Retentions to FUNDEB and the resulting gain or loss (cdsQ5B).
    void GeraQuadroB(Geradores &Unidades, const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS) const;
    // The FUNDEB expense table (cdsQ5C): budget, execution, deductions and net expenses.
    void GeraQuadroC(Geradores &Unidades, const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS) const;
    // The Union's VAAT complement applied in capital expenses (cdsQ5D) and in education (cdsQ5E).
    void GeraQuadroD(Geradores &Unidades, const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS) const;
    void GeraQuadroE(Geradores &Unidades, const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS) const;
    // The VAAT complement received up to the cut-off (ACUMULADO of the SEQ 23 row of the second
    // Quadro 2 generator), to 4 decimals; 0 when there is no such row.
    dataset::Quantia ARRECADADO_VAAT(Geradores &Unidades, const QSqlDatabase &Conexao) const;
};

} // namespace lumedra::statements
