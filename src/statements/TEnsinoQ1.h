#pragma once
// Quadro 1: tax revenues and transfers forming the base of the education minimum (part A) and
// the deductions of transfers withheld to form FUNDEB (part B), per revenue code.

#include "PeriodoQuadro.h"

#include <QSqlDatabase>

namespace lumedra::dataset {
class TabelaLinhas;
}

namespace lumedra::statements {

class TEnsinoQ1
{
public:
    PeriodoQuadro periodo;

    void GeraQuadro(const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS) const;
};

// The revenue names join on RECTAB.CODRENUMERO, the digits of the dotted code, rebuilt before
// each print of Quadro 1 in a transaction of its own (throws data::ErroBanco).
void AtualizaChaveReceitas(QSqlDatabase db);

} // namespace lumedra::statements
