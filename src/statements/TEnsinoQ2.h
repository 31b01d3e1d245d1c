#pragma once
// Quadro 2: revenues linked to education (section 1 other than FUNDEB, section 2 FUNDEB) per
// fund group, link, revenue and category; and the Union's FUNDEB complement (VAAF and VAAT).

#include "PeriodoQuadro.h"

#include <QSqlDatabase>

namespace lumedra::dataset {
class TabelaLinhas;
}

namespace lumedra::statements {

class TEnsinoQ2
{
public:
    PeriodoQuadro periodo;

    // `tipo` is the Quadro 2 parameter ("O" or "C"); the rows are the same whatever its value.
    void GeraQuadro(const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS, const QString &tipo) const;
    // The complement table (the report's cdsFundeb): rows 22 (VAAF) and 23 (VAAT).
    void GeraQuadro2(const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS) const;
};

} // namespace lumedra::statements
