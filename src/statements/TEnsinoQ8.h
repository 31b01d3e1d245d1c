#pragma once
// Quadro 8: the estimated ten-day transfers of the quarter, the deposits into the education bank
// accounts against Quadro 1's total revenue, and whether they reached 25 % of it.

#include "PeriodoQuadro.h"

#include <QSqlDatabase>

namespace lumedra::dataset {
class TabelaLinhas;
}

namespace lumedra::statements {

struct Geradores;

class TEnsinoQ8
{
public:
    PeriodoQuadro periodo;

    // Runs Quadro 1 through the run's unit (after copying this unit's period settings into it) on
    // a temporary table, then writes four rows of captions and already formatted values.
    void GeraQuadro(Geradores &Unidades, const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS) const;
};

} // namespace lumedra::statements
