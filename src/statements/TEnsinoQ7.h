#pragma once
// Quadro 7: linked resources other than FUNDEB and FUNDEF, per fund group and link: received,
// carried-over balance, committed, liquidated, paid and available, merged from Quadros 2, 3 and 4.

#include "PeriodoQuadro.h"

#include <QSqlDatabase>
#include <QString>

namespace lumedra::dataset {
class TabelaLinhas;
}

namespace lumedra::statements {

struct Geradores;

class TEnsinoQ7
{
public:
    PeriodoQuadro periodo;
    // The Quadro 2 parameter handed to Quadro 2 when it runs here ("O" or "C").
    QString TIPOQ2 = QStringLiteral("O");

    // Runs Quadros 2, 4, 3 and 4 again through the run's units (after copying this unit's period
    // settings into each) on temporary tables, and merges their rows into CDS. No sort order.
    // When the run reuses base statements, the second Quadro 4 is a copy of the first.
    void GeraQuadro(Geradores &Unidades, const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS) const;
};

} // namespace lumedra::statements
