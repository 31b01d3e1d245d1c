#pragma once
// The one read of a run: CONDIA_TCE grouped by every column the statements' queries read, with
// its amounts summed in exact cents, and the look-up tables they join, into a Diario.

#include "Diario.h"

#include <QSqlDatabase>

#include <memory>

namespace lumedra::diario {

// Reads on the connection's current transaction. Throws NaoEntendido when the database's
// columns are not of the kinds the memory holds (amounts that are not exact, for one), and
// lumedra::Erro on a database error.
std::shared_ptr<Diario> LeDiario(const QSqlDatabase &db);

} // namespace lumedra::diario
