#pragma once
// Quadro 4: financial movement of education: previous balance, entries, exits and balance of
// each bank and cash account (section 1) and of the fund-group control accounts (section 2).

#include "PeriodoQuadro.h"

#include <QSqlDatabase>

namespace lumedra::dataset {
class TabelaLinhas;
}

namespace lumedra::statements {

class TEnsinoQ4
{
public:
    PeriodoQuadro periodo;

    void GeraQuadro(const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS) const;
};

} // namespace lumedra::statements
