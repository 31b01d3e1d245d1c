#pragma once
// Quadro 3: education expenses (function 12) by typical and atypical sub-functions, fund group,
// link and category, with appropriations and the amounts committed, liquidated and paid.

#include "PeriodoQuadro.h"

#include <QSqlDatabase>

namespace lumedra::dataset {
class TabelaLinhas;
}

namespace lumedra::statements {

class TEnsinoQ3
{
public:
    PeriodoQuadro periodo;

    // QUADRO "3" builds the printed statement; any other text (the other statements pass an
    // empty one) leaves category 3.3.90.47.12 and the modalities 71, 73 and 74 out of the
    // committed, liquidated and paid amounts.
    void GeraQuadro(const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS, const QString &QUADRO) const;
};

} // namespace lumedra::statements
