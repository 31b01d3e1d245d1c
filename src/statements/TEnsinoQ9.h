#pragma once
// Quadro 9: the summary of the minimum applications in education: the revenues on which the
// minimums are computed (sub-table A, amounts as formatted text) and the net expenses by kind of
// resource with their shares (sub-table B). Every figure comes from another statement.

#include "PeriodoQuadro.h"

#include <QSqlDatabase>

namespace lumedra::dataset {
class TabelaLinhas;
}

namespace lumedra::statements {

struct Geradores;

class TEnsinoQ9
{
public:
    PeriodoQuadro periodo;

    void GeraQuadroA(Geradores &Unidades, const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS) const;
    void GeraQuadroB(Geradores &Unidades, const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS) const;
};

} // namespace lumedra::statements
