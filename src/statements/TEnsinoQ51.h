#pragma once
// Quadro 5.1: the FUNDEB funds left over from earlier years: what there was to apply in the year,
// what was spent with them up to the cut-off (less inactive staff) and the balance still pending.

#include "PeriodoQuadro.h"
#include "Quantia.h"

#include <QSqlDatabase>
#include <QString>

namespace lumedra::dataset {
class TabelaLinhas;
}

namespace lumedra::statements {

struct Geradores;

class TEnsinoQ51
{
public:
    PeriodoQuadro periodo;
    // The Quadro 2 parameter handed to Quadro 2 when it runs here ("O" or "C").
    QString TIPOQ2 = QStringLiteral("O");

    // Kept for the whole run: GeraQuadroA writes the total to apply, GeraQuadroB the net committed
    // amount; the later sub-tables read them (a caller running only GeraQuadroA leaves the second
    // one as an earlier run set it).
    dataset::Quantia ReceitaAAplicar;
    dataset::Quantia AplicadoNoExercicio;

    // Carried-over balance (journal up to 31 January of the year), its financial income (Quadro 2)
    // and their total (cdsQ51A, ordered by ORDEM); sets ReceitaAAplicar. Throws lumedra::Erro when
    // AnoExercicio is not a year.
    void GeraQuadroA(Geradores &Unidades, const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS);
    // Budget, execution, inactive-staff deductions and net expenses of the carried-over link
    // groups, from Quadro 3 (cdsQ51B); sets AplicadoNoExercicio.
    void GeraQuadroB(Geradores &Unidades, const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS);
    // The balance pending application (cdsQ51C); reads only the two totals.
    void GeraQuadroC(Geradores &Unidades, const QSqlDatabase &Conexao, dataset::TabelaLinhas &CDS) const;
};

} // namespace lumedra::statements
